// The link resolution against the local server: the requests it sends, the
// prefix, the one redirect it follows and the replies that end it.
#include "frontend/network/url_resolution.h"
#include "testing/refusing_port.h"

#include "frontend/network/tests/http_test_server.h"
#include "frontend/network/tests/network_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ending = HttpTestServer::Ending;

// Puts the location into the reply verbatim, so a case can pass an absolute address, a bare path
// or a scheme in capitals. The blank line ends the header and no body follows.
std::string found(const std::string& location) {
    return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\n\r\n";
}

// Gives each test its own server, with an empty log and a port of its own, on top of the short
// time-outs and the fresh home folder that NetworkTest sets up. A test routes its replies first,
// then resolves a path and compares both the answer and the requests the server logged.
class UrlResolution : public NetworkTest {
  protected:
    // Starts a request and polls it to its end. A refused start records a failure and returns 0
    // with address untouched; any final status other than 1 leaves address empty, because waitFor
    // copies the text for status 1 alone.
    int32_t resolve(const std::string& path, std::string& address, const char* userAgent = nullptr) {
        AdRequest* request = BXIRequestURLResolution(userAgent, server.host().c_str(), path.c_str());
        if (!request) {
            ADD_FAILURE() << "no request for " << path;
            return 0;
        }
        const auto start = std::chrono::steady_clock::now();
        const int32_t status = waitFor(request, BXICheckURLResolution, address);
        elapsed = std::chrono::steady_clock::now() - start;
        return status;
    }

    // Takes the text between the first two blanks of each logged request: in "GET /hop HTTP/1.1"
    // these stand at 3 and 8, which gives "/hop". The whole request is then checked against one
    // rebuilt from that path, so callers need to compare paths alone. The rebuilt one carries the
    // default User-Agent line, so a test that sends another must compare the raw requests itself.
    std::vector<std::string> requestedPaths() const {
        std::vector<std::string> paths;
        for (const std::string& request : server.requests()) {
            const size_t start = request.find(' ') + 1;
            paths.push_back(request.substr(start, request.find(' ', start) - start));
            EXPECT_EQ(request, server.expectedRequest(paths.back(), testUserAgentLine));
        }
        return paths;
    }

    HttpTestServer server;
    // The polling time of the latest resolve() that got a request; the start call itself is not
    // counted.
    std::chrono::steady_clock::duration elapsed{};
};

TEST_F(UrlResolution, RepliesGiveTheirAddressAfterTheRequestsThePeerExpects) {
    const std::string self = "http://" + server.host();
    const std::string body(20 * 1024 * 1024, 'b'); // never read: only the header counts
    const std::string prefix = "http://click.example/go";
    const struct {
        const char* what;
        std::string path;
        std::string reply;
        std::string address;
        std::vector<std::string> requests;
    } cases[] = {
        {"a prefix and no redirect",
         "/click",
         "HTTP/1.1 200 OK\r\nVA-QUILNPrefix: " + prefix + "\r\nContent-Length: 20971520\r\n\r\n" + body,
         prefix + "?" + server.host() + "/click",
         {"/click"}},
        {"neither prefix nor redirect",
         "/plain",
         "HTTP/1.1 404 Not Found\r\n\r\n",
         server.host() + "/plain",
         {"/plain"}},
        {"a prefix line of another case",
         "/case",
         "HTTP/1.1 200 OK\r\nva-quilnprefix: " + prefix + "\r\n\r\n",
         server.host() + "/case",
         {"/case"}},
        {"two redirects: the second is read, not followed",
         "/twice",
         found(self + "/hop"),
         server.host() + "/final",
         {"/twice", "/hop"}},
        {"a host-only Location", "/hostonly", found("HTTP://other.example"), "other.example", {"/hostonly"}},
        {"a relative Location is not followed",
         "/relative",
         found("/elsewhere"),
         server.host() + "/relative",
         {"/relative"}},
        {"an empty path asks for /", "", "HTTP/1.1 200 OK\r\n\r\n", server.host(), {"/"}},
        {"a path with blanks and stray percents goes out encoded, a %XX as it is",
         "/a b%41%zz\"<{|}>\x80#",
         "HTTP/1.1 200 OK\r\n\r\n",
         server.host() + "/a b%41%zz\"<{|}>\x80#",
         {"/a%20b%41%25zz%22%3C%7B%7C%7D%3E%80%23"}},
    };
    // Serves the second step of the two-redirect case. Its lower-case "location" must still be
    // honoured, whereas the prefix line counts only in its exact case. Following this redirect too
    // would add "/final" to the logged paths and fail the comparison.
    server.route("/hop", {"HTTP/1.1 301 Moved\r\nVA-QUILNPrefix: " + prefix + "\r\nlocation: " + self +
                          "/final\r\n\r\n"});
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.what);
        // The server looks a path up exactly as it arrives, so the route is keyed by the encoded
        // form the client sends, not by the text handed to resolve().
        if (!sample.path.empty())
            server.route(sample.requests.front(), {sample.reply});
        else
            server.route("/", {sample.reply});
        // The log grows over all cases, so the paths of this one start at the old size. The server
        // logs a request before it answers, so every request is in the log once resolve() returns.
        const size_t before = server.requests().size();
        std::string address;
        ASSERT_EQ(resolve(sample.path, address), 1);
        const std::vector<std::string> paths = requestedPaths();
        EXPECT_EQ(std::vector<std::string>(paths.begin() + long(before), paths.end()), sample.requests);
        if (std::string(sample.what).rfind("two redirects", 0) == 0)
            EXPECT_EQ(address, prefix + "?" + sample.address); // the prefix of the second reply
        else
            EXPECT_EQ(address, sample.address);
    }
}

// The bounds come from shortTimeouts: 600 ms for a receive, 2500 ms for the whole request. The
// trickle sends a byte every 50 ms and would need over 50 s; each byte comes well within the
// receive time-out, so only the request's deadline can end it.
TEST_F(UrlResolution, HostileRepliesEndWithinTheirBound) {
    const std::string self = "http://" + server.host();
    const BoundedReply cases[] = {
        {"a header that breaks off", {"HTTP/1.1 200 OK\r\nX-A: b\r\n"}, adStatusConnectFailed, 600},
        {"a stall", {"HTTP/1.1 200 OK\r\n", Ending::stall}, adStatusTimedOut, 600},
        {"a trickle",
         {"HTTP/1.1 200 OK\r\n" + std::string(1000, 'x'), Ending::trickle},
         adStatusTimedOut,
         2500},
        {"a Location of 300 characters",
         {found(self + "/" + std::string(300 - self.size() - 1, 'a'))},
         adStatusRefused,
         600},
        {"a prefix of 300 characters",
         {"HTTP/1.1 200 OK\r\nVA-QUILNPrefix: " + std::string(300, 'p') + "\r\n\r\n"},
         adStatusRefused,
         600},
        {"one header line without end: the header's size bound",
         {"HTTP/1.1 200 OK\r\nX-Pad: ", Ending::endless, std::string(100, 'p'), 0},
         adStatusRefused,
         600},
        {"header lines without end, fast: the header's size bound", HttpTestServer::endlessHeaderLines(0),
         adStatusRefused, 600},
        {"header lines without end, slowly: the deadline", HttpTestServer::endlessHeaderLines(10),
         adStatusTimedOut, 2500},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.what);
        // Replaces the reply of the previous case under the same path.
        server.route("/case", sample.reply);
        const size_t before = server.requests().size();
        std::string address;
        EXPECT_EQ(resolve("/case", address), sample.status);
        // The extra 1500 ms allows for a loaded machine, yet 600 + 1500 = 2100 stays below 2500: a
        // request that should end at the receive time-out but runs on to its deadline still fails
        // here.
        EXPECT_LT(elapsed, std::chrono::milliseconds(sample.boundMilliseconds + 1500));
        // One request each: a refused Location is not followed, and no failure is tried again.
        EXPECT_EQ(server.requests().size(), before + 1);
    }
}

// Servers send "Set-Cookie" lines past the line length: the rest of one is
// read as further lines, and the prefix and the redirect after it count.
TEST_F(UrlResolution, LongHeaderLinesAreReadInPiecesAndTheLinesAfterThemCount) {
    const std::string prefix = "http://click.example/go";
    server.route("/final", {"HTTP/1.1 200 OK\r\n\r\n"});
    for (size_t length : longHeaderLineLengths) {
        SCOPED_TRACE(length);
        // Here the prefix comes with the redirect itself and the final reply has none, so it must
        // be carried over to the address of the second request. If the tail of a cut cookie line
        // passed for the blank line that ends the header, both lines after it would be lost and
        // the address would end in "/long".
        server.route("/long", {"HTTP/1.1 302 Found\r\n" + longCookieLine(length) + "VA-QUILNPrefix: " +
                               prefix + "\r\nLocation: http://" + server.host() + "/final\r\n\r\n"});
        const size_t before = server.requests().size();
        std::string address;
        ASSERT_EQ(resolve("/long", address), 1);
        EXPECT_EQ(address, prefix + "?" + server.host() + "/final");
        const std::vector<std::string> paths = requestedPaths();
        EXPECT_EQ(std::vector<std::string>(paths.begin() + long(before), paths.end()),
                  (std::vector<std::string>{"/long", "/final"}));
    }
}

// A request nobody will poll again is let go, running or ended: the worker
// of a running one ends at once, and either is freed (LeakSanitizer checks).
TEST_F(UrlResolution, ACancelLetsGoOfARunningOrAnEndedRequest) {
    // With a minute for both the receive and the request, the stalled one cannot time out by
    // itself during the test, so only the cancel can free its worker early.
    setNetworkTimeouts({1000, 60000, 60000});
    server.route("/stall", {"HTTP/1.1 200 OK\r\n", Ending::stall});
    server.route("/quick", {"HTTP/1.1 200 OK\r\n\r\n"});
    for (const char* path : {"/stall", "/quick"}) {
        SCOPED_TRACE(path);
        const size_t before = server.requests().size();
        AdRequest* request = BXIRequestURLResolution(nullptr, server.host().c_str(), path);
        ASSERT_NE(request, nullptr);
        // Once the request is in the server's log, its worker has connected and sent it, so the
        // cancel of "/stall" meets a request under way.
        ASSERT_TRUE(test_support::waitUntil([&] { return server.requests().size() > before; }));
        // The quick one has ended: its worker has handed over its status.
        if (std::string(path) == "/quick") {
            // Reads the status directly instead of polling with BXICheckURLResolution, so that the
            // cancel meets an ended request whose answer nobody has collected.
            ASSERT_TRUE(test_support::waitUntil([&] { return request->status.load() != adStatusRunning; }));
        }
        const auto start = std::chrono::steady_clock::now();
        BXICancelURLResolution(request);
        // The cancelled worker may still be winding down, and a start is refused until it has, so
        // the start is repeated. The old request must not be touched after the cancel.
        AdRequest* next = startWhenFree(
            [this] { return BXIRequestURLResolution(nullptr, server.host().c_str(), "/quick"); });
        ASSERT_NE(next, nullptr);
        // Well before the minute that the stalled one would have waited.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        std::string address;
        EXPECT_EQ(waitFor(next, BXICheckURLResolution, address), 1);
    }
}

// The given line brings its own line break and takes the place of the default line.
TEST_F(UrlResolution, AGivenUserAgentLineReplacesTheDefaultUnchanged) {
    server.route("/ua", {"HTTP/1.1 200 OK\r\n\r\n"});
    std::string address;
    ASSERT_EQ(resolve("/ua", address, "User-Agent: Probe/1\r\n"), 1);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], server.expectedRequest("/ua", "User-Agent: Probe/1\r\n"));
}

TEST_F(UrlResolution, WithoutAVersionTheUserAgentSaysUnknown) {
    platform::registryClear();
    // The cleared registry loses the home folder as well as the version, so the home is set again
    // and the version left out. The caches are dropped along with it, as in SetUp, so that no
    // value read earlier lives on.
    forgetFrontendCaches();
    ASSERT_EQ(BXISetRegStr("FRONTEND", "home", home.c_str()), 0);
    server.route("/ua", {"HTTP/1.1 200 OK\r\n\r\n"});
    std::string address;
    ASSERT_EQ(resolve("/ua", address), 1);
    ASSERT_EQ(server.requests().size(), 1u);
    // The parentheses double because "(Unknown)" stands where the version would, inside the pair
    // that surrounds "4.12" in the usual line.
    EXPECT_EQ(server.requests()[0],
              server.expectedRequest("/ua", "User-Agent: VXR-Net QUILN ((Unknown))\r\n"));
}

// A line break in the host or the path would start a header line of its own, such as "X: y", so
// the start itself answers null. An unreachable host is different: the request starts, and the
// failure arrives through polling.
TEST_F(UrlResolution, RefusedTextsAndAnUnreachableHost) {
    EXPECT_EQ(BXIRequestURLResolution(nullptr, "h\r\nX: y", "/"), nullptr);
    EXPECT_EQ(BXIRequestURLResolution(nullptr, "h", "/\n"), nullptr);
    const RefusingPort refusing;
    AdRequest* request =
        BXIRequestURLResolution(nullptr, ("127.0.0.1:" + std::to_string(refusing.port)).c_str(), "/click");
    ASSERT_NE(request, nullptr);
    std::string address;
    EXPECT_EQ(waitFor(request, BXICheckURLResolution, address), adStatusConnectFailed);
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
