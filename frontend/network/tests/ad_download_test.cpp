// The advertisement download against the local server: the exact requests,
// the status, the delivered file and the cache for every kind of reply.
#include "frontend/network/ad_download.h"
#include "testing/refusing_port.h"

#include "frontend/network/tests/http_test_server.h"
#include "frontend/network/tests/network_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Ending = HttpTestServer::Ending;

// Runs whole advertisement downloads against a local HTTP server and checks the status, the
// requests the server saw and the files left under home. Each test routes paths to prepared
// replies, starts a request with BXIRequestAdvertisement and polls BXICheckAdvertisement until it
// answers something other than 0. Only one download can run at a time, so a test has to see one
// end before it starts the next. The server keeps its list of requests for the whole test, which
// is why later checks count from a remembered size.
std::string gifReply() {
    const std::string gif = animatedGif();
    return "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\nContent-Length: " + std::to_string(gif.size()) +
           "\r\n\r\n" + gif;
}

// Location goes out exactly as given, so callers can also pass relative or malformed addresses.
// The length of 0 makes the reply complete without a body.
std::string redirectTo(const std::string& location) {
    return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
}

// Splits the picture into chunks of 16 bytes, the last one possibly shorter, and adds the optional
// parts a reader has to skip: an extension after the first size and a trailer line after the last
// chunk.
std::string chunkedGifReply() {
    const std::string gif = animatedGif();
    std::string reply = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (size_t at = 0; at < gif.size(); at += 16) {
        const std::string piece = gif.substr(at, 16);
        char size[16];
        // Chunk sizes are hexadecimal, so a full piece of 16 bytes is announced as 10.
        std::snprintf(size, sizeof size, "%zx", piece.size());
        reply += std::string(size) + (at == 0 ? ";name=first" : "") + "\r\n" + piece + "\r\n";
    }
    return reply + "0\r\nX-Trailer: yes\r\n\r\n";
}

class AdDownload : public NetworkTest {
  protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // The host text includes the port. The redirect needs the full address because a Location
        // without a scheme and host ends the download with an error.
        const std::string self = "http://" + server.host();
        server.route("/ad.gif", {gifReply()});
        server.route("/rotate", {redirectTo(self + "/ad.gif")});
        server.route("/chunked.gif", {chunkedGifReply()});
    }

    // Runs one download to its end; the elapsed time in elapsed.
    int32_t download(const std::string& path, uint32_t flags, std::string& result) {
        const auto start = std::chrono::steady_clock::now();
        AdRequest* request = BXIRequestAdvertisement(nullptr, server.host().c_str(), path.c_str(), flags);
        if (!request) {
            ADD_FAILURE() << "no request for " << path;
            // The check answers 0 while a download is still running, so this value cannot be
            // mistaken for a final status.
            return 0;
        }
        const int32_t status = waitFor(request, BXICheckAdvertisement, result);
        // Covers the time from before the request to the final answer, retries and redirects
        // included.
        elapsed = std::chrono::steady_clock::now() - start;
        return status;
    }

    // Compares against everything the server has received since the test began, so a second call
    // must list the earlier paths again.
    void expectRequests(const std::vector<std::string>& paths) {
        const std::vector<std::string> requests = server.requests();
        // Must stop on a mismatch, since the loop below indexes requests by the positions in
        // paths.
        ASSERT_EQ(requests.size(), paths.size());
        for (size_t i = 0; i < paths.size(); ++i)
            EXPECT_EQ(requests[i], server.expectedRequest(paths[i], testUserAgentLine)) << "request " << i;
    }

    // Asks the code under test for the name, so it cannot reveal a wrong mapping; the redirect
    // test spells one name out for that.
    std::string cacheName(const std::string& path) const {
        char name[260];
        BXIAdCacheName(server.host().c_str(), path.c_str(), name, sizeof name);
        return name;
    }

    // Built with the fixture, so its port is already known when SetUp writes it into the redirect.
    HttpTestServer server;
    std::chrono::steady_clock::duration elapsed{};
};

TEST_F(AdDownload, GifWithLengthIsDeliveredAsTheWholeReplyInATemporaryFile) {
    std::string result;
    // Handing out the cache file means nothing without the cache.
    ASSERT_EQ(download("/ad.gif", adHandOutCacheFile, result), 1);
    expectRequests({"/ad.gif"});
    EXPECT_EQ(fs::path(result).parent_path(), home / "temp");
    // The file holds the reply as it came, status line and header included, so whoever reads the
    // picture must first skip to the blank line.
    EXPECT_EQ(fileContents(result), gifReply());
    EXPECT_FALSE(fs::exists(home / "ads"));
}

TEST_F(AdDownload, RedirectToAGifIsCachedAndAWarmCacheCostsOneRequest) {
    std::string cold, warm;
    ASSERT_EQ(download("/rotate", adUseCache | adHandOutCacheFile, cold), 1);
    expectRequests({"/rotate", "/ad.gif"});
    // The file is named after the address that delivered the picture, not after /rotate, where the
    // request began.
    const std::string name = cacheName("/ad.gif");
    EXPECT_EQ(name, "_127-0-0-1I" + std::to_string(server.port) + "_ad-gif");
    EXPECT_EQ(cold, (home / "ads" / name).string());
    EXPECT_EQ(fileContents(cold), gifReply());
    EXPECT_TRUE(namesIn(home / "temp").empty()); // handed out from the cache, the download removed

    ASSERT_EQ(download("/rotate", adUseCache | adHandOutCacheFile, warm), 1);
    // The warm run has to ask /rotate again to learn where it leads. Once it knows the address is
    // /ad.gif it takes the cached file, so no second request for the picture appears.
    expectRequests({"/rotate", "/ad.gif", "/rotate"});
    EXPECT_EQ(warm, cold);
    EXPECT_EQ(namesIn(home / "ads"), std::set<std::string>{name});
}

TEST_F(AdDownload, CachedGifWithoutHandOutIsCopiedWithoutAnyConnection) {
    std::string first, second;
    ASSERT_EQ(download("/ad.gif", adUseCache, first), 1);
    ASSERT_EQ(download("/ad.gif", adUseCache, second), 1);
    expectRequests({"/ad.gif"});
    // Without adHandOutCacheFile each caller gets a separate copy in temp, so removing one leaves
    // the cached file and the other copy alone.
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(second).parent_path(), home / "temp");
    EXPECT_EQ(fileContents(second), gifReply());
    EXPECT_EQ(fileContents(home / "ads" / cacheName("/ad.gif")), gifReply());
}

TEST_F(AdDownload, ChunkedGifIsStoredDechunkedBehindItsHeader) {
    std::string result;
    ASSERT_EQ(download("/chunked.gif", adUseCache | adHandOutCacheFile, result), 1);
    expectRequests({"/chunked.gif"});
    const std::string file = fileContents(result);
    const size_t blank = file.find("\r\n\r\n");
    ASSERT_NE(blank, std::string::npos);
    // The header is stored as received and still says chunked, although the body behind it is
    // already joined. A reader of the file must not decode the chunks again.
    EXPECT_EQ(file.substr(0, blank + 4), "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    EXPECT_EQ(file.substr(blank + 4), animatedGif());
}

TEST_F(AdDownload, CacheFolderThatIsALinkIsNotWrittenAndTheAdComesFromTheFallbackFile) {
    fs::create_directories(home / "elsewhere");
    fs::create_directory_symlink(home / "elsewhere", home / "ads");
    std::string result;
    ASSERT_EQ(download("/ad.gif", adUseCache | adHandOutCacheFile, result), 1);
    EXPECT_EQ(result, (home / "temp" / "_dummy.ad").string());
    EXPECT_EQ(fileContents(result), gifReply());
    EXPECT_TRUE(namesIn(home / "elsewhere").empty());
    // Nothing else is left in temp, so the file first downloaded to has been renamed or removed.
    EXPECT_EQ(namesIn(home / "temp"), std::set<std::string>{"_dummy.ad"});
}

// A reply without a length ends at the close; a reset in its body is no end
// but a failed attempt: it is tried again, and nothing cut off is cached.
TEST_F(AdDownload, ResetInABodyWithoutLengthIsRetriedAndTheCacheKeepsWhatItHad) {
    const std::string header = "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\n\r\n";
    const std::string whole = header + animatedGif();
    // The extra text lets the last check tell the replaced file from the first one.
    const std::string newer = header + animatedGif() + "newer";
    // Breaks the connection after a complete header and 20 bytes of the picture. With no length
    // given, only the reset tells this from a finished body.
    const HttpTestServer::Reply cutByReset{header + animatedGif().substr(0, 20), Ending::reset};
    const fs::path cached = home / "ads" / cacheName("/banner");
    std::string result;

    server.route("/banner", {whole});
    ASSERT_EQ(download("/banner", adUseCache | adHandOutCacheFile, result), 1);
    ASSERT_EQ(fileContents(cached), whole);

    server.route("/banner", cutByReset);
    EXPECT_EQ(download("/banner", adUseCache | adHandOutCacheFile, result), adStatusTooManyAttempts);
    // One request filled the cache, one was the first try of the second download, and the rest are
    // its repeats. /banner is asked for again although its file is cached, unlike /ad.gif in the
    // tests above.
    EXPECT_EQ(server.requests().size(), size_t(1 + 1 + adCutReplyLimit));
    EXPECT_EQ(fileContents(cached), whole);
    EXPECT_EQ(namesIn(home / "ads"), std::set<std::string>{cached.filename().string()});
    EXPECT_TRUE(namesIn(home / "temp").empty());

    server.routeInTurn("/banner", {cutByReset, {newer}});
    const size_t before = server.requests().size();
    ASSERT_EQ(download("/banner", adUseCache | adHandOutCacheFile, result), 1);
    // The cut reply costs one request and the repeat, which gets the newer reply, the second.
    EXPECT_EQ(server.requests().size(), before + 2);
    EXPECT_EQ(result, cached.string());
    EXPECT_EQ(fileContents(cached), newer);
}

// Replies a server may give that must end the download, each within its bound
// and leaving no file behind.
struct HostileCase {
    const char* what;
    std::string reply;
    Ending ending;
    int32_t status;
    int requests;          // how many times the path is asked for
    int boundMilliseconds; // the bound that must end it (of shortTimeouts)
};

// Builds the table without knowing the server's port, so PORT stands in the addresses until the
// test replaces it. Only a self-redirect and replies cut short are asked for again; timeouts,
// refusals and bad statuses end the download after one request.
std::vector<HostileCase> hostileCases() {
    // 20971520 bytes, which is 1400000 in hexadecimal, the size the single-chunk case announces.
    const std::string body20MB(20 * 1024 * 1024, 'x');
    const std::string self = "http://127.0.0.1:PORT";
    return {
        {"a redirect to itself", redirectTo(self + "/case"), Ending::close, adStatusTooManyAttempts,
         1 + adRedirectLimit, 2500},
        {"headers without the blank line", "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\n", Ending::close,
         adStatusTooManyAttempts, 1 + adCutReplyLimit, 2500},
        {"a body shorter than its length", "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\nGIF89a",
         Ending::close, adStatusTooManyAttempts, 1 + adCutReplyLimit, 2500},
        {"a stall after the request", "", Ending::stall, adStatusTimedOut, 1, 600},
        {"a stall inside the header", "HTTP/1.1 200 OK\r\nContent-", Ending::stall, adStatusTimedOut, 1, 600},
        {"a trickle slower than the whole download may take",
         "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(1000, 'x'), Ending::trickle,
         adStatusTimedOut, 1, 2500},
        {"a relative Location", redirectTo("/ad.gif"), Ending::close, adStatusLocationWithoutSlashes, 1, 600},
        {"a host-only Location", redirectTo(self), Ending::close, adStatusLocationWithoutPath, 1, 600},
        {"a Location of 300 characters", redirectTo(self + "/" + std::string(300 - self.size() - 1, 'a')),
         Ending::close, adStatusRefused, 1, 600},
        {"a Location with a control byte", redirectTo(self + "/a\tb.gif"), Ending::close, adStatusRefused, 1,
         600},
        {"a 404", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", Ending::close,
         adStatusNotSuccess, 1, 600},
        {"a 300 without a Location", "HTTP/1.1 300 Multiple Choices\r\nContent-Length: 2\r\n\r\nno",
         Ending::close, adStatusNotSuccess, 1, 600},
        {"no status line", "GIF89a\r\n\r\n", Ending::close, adStatusNotSuccess, 1, 600},
        {"20 MB with its length", "HTTP/1.1 200 OK\r\nContent-Length: 20971520\r\n\r\n" + body20MB,
         Ending::close, adStatusRefused, 1, 600},
        {"20 MB up to the close", "HTTP/1.1 200 OK\r\n\r\n" + body20MB, Ending::close, adStatusRefused, 1,
         2500},
        {"20 MB in one chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1400000\r\n" + body20MB,
         Ending::close, adStatusRefused, 1, 600},
        {"a chunk size that is not hexadecimal",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", Ending::stall, adStatusRefused, 1,
         600},
    };
}

TEST_F(AdDownload, HostileRepliesEndWithTheirStatusWithinTheirBoundAndLeaveNoFile) {
    for (HostileCase& hostile : hostileCases()) {
        SCOPED_TRACE(hostile.what);
        // Searches from the start after each replacement. It ends because the port is only digits
        // and cannot form PORT again.
        for (size_t at; (at = hostile.reply.find("PORT")) != std::string::npos;)
            hostile.reply.replace(at, 4, std::to_string(server.port));
        server.route("/case", {hostile.reply, hostile.ending});
        // Requests of the earlier cases are still in the list, so this case's own begin at this
        // index.
        const size_t before = server.requests().size();
        std::string result;
        EXPECT_EQ(download("/case", adUseCache | adHandOutCacheFile, result), hostile.status);
        // Adds 1500 milliseconds of slack to the bound: a case with 600 must end in under 2100.
        EXPECT_LT(elapsed, std::chrono::milliseconds(hostile.boundMilliseconds + 1500));
        const std::vector<std::string> requests = server.requests();
        ASSERT_EQ(requests.size() - before, size_t(hostile.requests));
        for (size_t i = before; i < requests.size(); ++i)
            EXPECT_EQ(requests[i], server.expectedRequest("/case", testUserAgentLine));
        EXPECT_TRUE(namesIn(home / "temp").empty());
        // The download was allowed to use the cache, so an empty folder shows that no failed reply
        // was stored.
        EXPECT_TRUE(namesIn(home / "ads").empty());
    }
}

// A server that never stops sending: the header's size bound ends a fast
// one, the whole request's deadline a slow one, whatever keeps coming.
TEST_F(AdDownload, RepliesWithoutEndEndByTheHeaderBoundOrTheDeadline) {
    const std::string chunkedStart = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // The same endless data ends in two ways. Sent without a pause it soon passes the size bound
    // and is refused; sent slowly it stays under that bound until the deadline for the whole
    // request stops it. The trailer cases first send a complete one-byte body and the closing zero
    // chunk, so it is the part after the body that never ends.
    const BoundedReply cases[] = {
        {"header lines without end, fast", HttpTestServer::endlessHeaderLines(0), adStatusRefused, 600},
        {"header lines without end, slowly", HttpTestServer::endlessHeaderLines(10), adStatusTimedOut, 2500},
        {"one header line without end: the header's size bound",
         {"HTTP/1.1 200 OK\r\nX-Pad: ", Ending::endless, std::string(100, 'p'), 0},
         adStatusRefused,
         600},
        {"chunk trailers without end, fast",
         {chunkedStart + "1\r\nG\r\n0\r\n", Ending::endless, "X-Trailer: 0123456789\r\n", 0},
         adStatusRefused,
         600},
        {"chunk trailers without end, slowly",
         {chunkedStart + "1\r\nG\r\n0\r\n", Ending::endless, "X-Trailer: 0123456789\r\n", 10},
         adStatusTimedOut,
         2500},
        {"small chunks without end",
         {chunkedStart, Ending::endless, "1\r\nx\r\n", 5},
         adStatusTimedOut,
         2500},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.what);
        server.route("/case", sample.reply);
        std::string result;
        EXPECT_EQ(download("/case", adUseCache | adHandOutCacheFile, result), sample.status);
        EXPECT_LT(elapsed, std::chrono::milliseconds(sample.boundMilliseconds + 1500));
        EXPECT_TRUE(namesIn(home / "temp").empty());
    }
}

// Servers send "Set-Cookie" lines past the line length: they are skipped,
// a "Location:" after one is followed, and the picture's header is kept.
TEST_F(AdDownload, LongHeaderLinesAreReadInPiecesAndDeliverThePicture) {
    const std::string gif = animatedGif();
    for (size_t length : longHeaderLineLengths) {
        SCOPED_TRACE(length);
        const std::string cookie = longCookieLine(length);
        // The long line stands before Content-Length here and before Location in the redirect, so
        // a reader that lost its place in it would miss the line it needs.
        const std::string picture = "HTTP/1.1 200 OK\r\n" + cookie +
                                    "Content-Length: " + std::to_string(gif.size()) + "\r\n\r\n" + gif;
        server.route("/hop", {"HTTP/1.1 302 Found\r\n" + cookie + "Location: http://" + server.host() +
                              "/long.gif\r\nContent-Length: 0\r\n\r\n"});
        server.route("/long.gif", {picture});
        const size_t before = server.requests().size();
        std::string result;
        // No cache flag, so each length really fetches both replies and the count below is always
        // two.
        ASSERT_EQ(download("/hop", 0, result), 1);
        const std::vector<std::string> requests = server.requests();
        ASSERT_EQ(requests.size(), before + 2);
        EXPECT_EQ(requests[before + 1], server.expectedRequest("/long.gif", testUserAgentLine));
        // The cookie line must come through at full length, although it was read in pieces.
        EXPECT_EQ(fileContents(result), picture);
    }
}

TEST_F(AdDownload, UnreachableHostEndsWithConnectFailure) {
    const RefusingPort refusing;
    // Starts the request directly because the download helper always asks the test server.
    AdRequest* request = BXIRequestAdvertisement(
        nullptr, ("127.0.0.1:" + std::to_string(refusing.port)).c_str(), "/ad.gif", adUseCache);
    ASSERT_NE(request, nullptr);
    std::string result;
    // The final status comes from the check; starting the request succeeds, since connecting
    // happens later.
    EXPECT_EQ(waitFor(request, BXICheckAdvertisement, result), adStatusConnectFailed);
    EXPECT_TRUE(namesIn(home / "temp").empty());
}

TEST_F(AdDownload, HostOrPathThatCouldSlipInAHeaderIsRefusedBeforeAnyRequest) {
    const struct {
        const char* host;
        const char* path;
    } refused[] = {
        {"127.0.0.1\r\nX-Injected: 1", "/ad.gif"},
        {"127.0.0.1", "/ad.gif HTTP/1.1\r\nX-Injected: 1"},
        {"127.0.0.1", "/ad\n.gif"},
        {"127.0.0.1", "/ad\x01.gif"},
        {nullptr, "/ad.gif"},
    };
    // Refusal is a null request with no status to collect. The row with byte 1 shows that control
    // bytes other than line ends are refused too.
    for (const auto& text : refused)
        EXPECT_EQ(BXIRequestAdvertisement(nullptr, text.host, text.path, 0), nullptr);
    // 260 characters with the slash.
    const std::string longPath = "/" + std::string(259, 'p');
    EXPECT_EQ(BXIRequestAdvertisement(nullptr, server.host().c_str(), longPath.c_str(), 0), nullptr);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AdDownload, OneDownloadRunsAtATime) {
    server.route("/slow", {"", Ending::stall});
    AdRequest* first = BXIRequestAdvertisement(nullptr, server.host().c_str(), "/slow", 0);
    ASSERT_NE(first, nullptr);
    // The stalled download still holds the only place, so even a good address gets null.
    EXPECT_EQ(BXIRequestAdvertisement(nullptr, server.host().c_str(), "/ad.gif", 0), nullptr);
    std::string result;
    // Waiting for the timeout frees the place; without it the next download would be refused.
    EXPECT_EQ(waitFor(first, BXICheckAdvertisement, result), adStatusTimedOut);
    EXPECT_EQ(download("/ad.gif", 0, result), 1);
}

TEST_F(AdDownload, CancelEndsAStalledDownloadAndItsWorkerCleansUp) {
    server.route("/slow", {"HTTP/1.1 200 OK\r\n", Ending::stall});
    // Longer timeouts, so that an end within the 10 seconds checked below can only come from the
    // cancel.
    setNetworkTimeouts({1000, 20000, 30000});
    AdRequest* request = BXIRequestAdvertisement(nullptr, server.host().c_str(), "/slow", 0);
    ASSERT_NE(request, nullptr);
    // Cancels only once the server has the request, so the worker is caught waiting for the rest
    // of the reply and not before it has connected.
    ASSERT_TRUE(test_support::waitUntil([&] { return !server.requests().empty(); }));
    const auto start = std::chrono::steady_clock::now();
    BXICancelAdvertisement(request);
    // The worker ends and lets a new download start, well before its
    // receive would have timed out; its file is gone.
    AdRequest* next = nullptr;
    // A new request is refused while the old worker lives, so trying until one is accepted is how
    // the test sees the worker end. next keeps the accepted request.
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return (next = BXIRequestAdvertisement(nullptr, server.host().c_str(), "/ad.gif", 0)); }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    std::string result;
    EXPECT_EQ(waitFor(next, BXICheckAdvertisement, result), 1);
    // Only the new download's file is there, so the cancelled one took its own away.
    EXPECT_EQ(namesIn(home / "temp"), std::set<std::string>{fs::path(result).filename().string()});
}

TEST_F(AdDownload, ResultLongerThanTheCallersBufferIsRefusedNotCut) {
    AdRequest* request = BXIRequestAdvertisement(nullptr, server.host().c_str(), "/ad.gif", 0);
    ASSERT_NE(request, nullptr);
    char small[8];
    int32_t answer;
    ASSERT_TRUE(test_support::waitUntil(
        [&] { return (answer = BXICheckAdvertisement(request, small, sizeof small)) != 0; }));
    EXPECT_EQ(answer, adStatusRefused);
}

} // namespace
