// The browser launch against a stand-in xdg-open on PATH that records the
// arguments it was given.
#include "frontend/network/browser_launch.h"

#include "frontend/network/tests/network_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// Launches addresses through BXILaunchDefaultBrowser and checks what reached a recording
// replacement for xdg-open. SetUp creates the replacement in a test folder and TearDown removes it
// again. Accepted addresses are compared with the recorded argument, refused ones must leave no
// record, and the return value tells success, 1, from refusal, -2, and a missing program, -1.
class BrowserLaunch : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = testFolder("browser");
        browser = std::make_unique<BrowserStandIn>(folder);
        record = browser->record;
    }
    void TearDown() override { browser.reset(); }

    std::string recorded() const { return browser->recorded(); }

    fs::path folder, record;
    std::unique_ptr<BrowserStandIn> browser;
};

TEST_F(BrowserLaunch, AcceptedAddressesReachXdgOpenAsOneArgument) {
    const struct {
        const char* url;
        const char* argument;
    } cases[] = {
        {"http://click.example/go?127.0.0.1:80/a&b=c;d", "http://click.example/go?127.0.0.1:80/a&b=c;d"},
        {"HTTPS://secure.example/x", "HTTPS://secure.example/x"},
        {"ads.example:8080/page?x=$(id)", "http://ads.example:8080/page?x=$(id)"},
        {"ads.example/page", "http://ads.example/page"},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.url);
        // Removes the record of the previous address, so that an old one cannot satisfy the check.
        fs::remove(record);
        EXPECT_EQ(BXILaunchDefaultBrowser(nullptr, sample.url), 1);
        EXPECT_EQ(recorded(), std::string(sample.argument) + "\n");
    }
}

TEST_F(BrowserLaunch, OtherSchemesQuotesBlanksAndLongAddressesAreRefused) {
    // The prefix alone has 17 characters, so the address is 17 over the limit.
    const std::string tooLong = "http://a.example/" + std::string(browserAddressLimit, 'x');
    for (const std::string url :
         {"file:///etc/passwd", "FILE:/etc/passwd", "javascript:alert(1)", "morvane-launcher://run",
          "mailto:a@b.example", "http://a.example/\"x", "http://a.example/'x", "http://a.example/ x",
          "http://a.example/\tx", "http://", "//a.example/x", "", tooLong.c_str()}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(BXILaunchDefaultBrowser("http", url.c_str()), -2);
    }
    EXPECT_EQ(BXILaunchDefaultBrowser("http", nullptr), -2);
    // A stand-in launched writes its record before it ends: once this
    // process has no child left, none was launched if there is no record.
    EXPECT_TRUE(test_support::waitUntil([] {
        siginfo_t child{};
        // WNOWAIT leaves an ended child in place for whoever launched it. The call fails with
        // ECHILD only when no child is left, which is the state waited for.
        return ::waitid(P_ALL, 0, &child, WEXITED | WNOHANG | WNOWAIT) != 0 && errno == ECHILD;
    }));
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(BrowserLaunch, MissingXdgOpenIsSaidOnStandardError) {
    ::setenv("PATH", (folder / "empty").c_str(), 1);
    ::testing::internal::CaptureStderr();
    // The address is acceptable, so the answer is -1 and not the -2 of a refusal.
    EXPECT_EQ(BXILaunchDefaultBrowser(nullptr, "http://a.example/"), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "morvane: cannot open http://a.example/ in a browser: xdg-open is not on PATH\n");
}

} // namespace
