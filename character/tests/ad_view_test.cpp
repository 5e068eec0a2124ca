// The advertisement panel against the local HTTP server of the network tests:
// the host's addresses, the download polled on idle passes, the picture
// shown and animating by the set clock, the click that resolves the link and
// starts a stand-in browser, the window kept on the screen, and the files a
// download can leave.
#include "character/ad_view.h"
#include "character/ad_window.h"
#include "testing/refusing_port.h"

#include "core/preferences.h"
#include "frontend/network/http_reply.h"
#include "frontend/network/tests/http_test_server.h"
#include "frontend/network/tests/network_fixture.h"
#include "frontend/network/url_resolution.h"
#include "frontend/services/front_trace.h"
#include "resources/tests/gif_test_support.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_shell.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using gif_test::Bytes;

constexpr uint32_t red = 0xff0000;
constexpr uint32_t blue = 0x0000ff;

// Frames of one colour each (0 red, 1 blue), a tenth of a second apiece.
std::string gifOfFrames(int32_t width, int32_t height, std::initializer_list<uint8_t> colours) {
    gif_test::GifSpec spec;
    spec.width = width;
    spec.height = height;
    spec.globalTable = {0xff, 0, 0, 0, 0, 0xff, 0, 0xff, 0, 0xff, 0xff, 0xff};
    for (uint8_t index : colours) {
        gif_test::FrameSpec frame =
            gif_test::frameOf(0, 0, width, height, Bytes(static_cast<size_t>(width * height), index));
        frame.control = true;
        frame.delay = 10;
        frame.minimumCodeSize = 2;
        spec.frames.push_back(frame);
    }
    const Bytes bytes = gif_test::buildGif(spec);
    return std::string(bytes.begin(), bytes.end());
}

// Red, then blue.
std::string twoFrameGif(int32_t width, int32_t height) {
    return gifOfFrames(width, height, {0, 1});
}

std::string okReply(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class AdPanelTest : public NetworkTest {
  protected:
    void SetUp() override {
        NetworkTest::SetUp();
        fs::create_directories(home / "temp");
        prefs.advertisementWindow[0] = 100;
        prefs.advertisementWindow[1] = 50;
        adCursorNormal = 1;
        server.route("/ad.gif", {okReply(twoFrameGif(32, 16))});
        server.route("/go", {"HTTP/1.1 200 OK\r\nVA-QUILNPrefix: http://click.example/c\r\n\r\n"});
        window = std::make_unique<AdWindow>();
    }
    void TearDown() override {
        window.reset();
        NetworkTest::TearDown();
    }

    std::string address(const std::string& path) const { return "http://" + server.host() + path; }

    // Idle passes, as the game thread runs them, until done() holds.
    template <typename Done> bool runUntil(Done done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "gave up after 30 s; the front end's trace:\n" << KeptTrace::text();
                return false;
            }
            screen.pass();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The host's '8' for the test picture, run until the picture shows.
    AdView* showPicture(const std::string& path = "/ad.gif") {
        window->setTexts(address(path).c_str(), address("/go").c_str());
        EXPECT_TRUE(runUntil([this] { return window->adView() && window->adState() == AdWindow::adClosed; }));
        return window->adView();
    }

    // The window's border pressed at its top-left corner and dropped at
    // (x, y), a pass for each step; then the pointer rests on the bare screen.
    void dropBorderAt(int32_t x, int32_t y) {
        screen.press(101, 51);
        screen.pass();
        screen.movePointer(x, y);
        screen.pass();
        screen.release(x, y);
        screen.pass();
        screen.movePointer(400, 300);
        screen.pass();
    }

    void passes(int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            screen.pass();
    }

    toolkit_test::ToolkitScreen screen;
    HttpTestServer server;
    std::unique_ptr<AdWindow> window;
};

TEST_F(AdPanelTest, AddressesSplitIntoHostAndPathAndOverlongOrHostlessOnesAreRefused) {
    const std::string longest(adAddressTextSize - 1, 'h');
    const struct {
        std::string address;
        const char* host; // null: the message is refused
        std::string path;
    } cases[] = {
        {"http://ads.example/pic/a.gif", "ads.example", "/pic/a.gif"},
        {"ads.example:81/a.gif", "ads.example:81", "/a.gif"}, // no "//": the host is the start
        {"//h/x//y", "h", "/x//y"},
        {"http://ads.example", "ads.example", "/"}, // no path: the root
        {"http://" + longest + "/p", longest.c_str(), "/p"},
        {"http://" + longest + "h/p", nullptr, ""},
        {"http://h" + std::string(adAddressTextSize - 1, '/'), "h", std::string(adAddressTextSize - 1, '/')},
        {"http://h" + std::string(adAddressTextSize, '/'), nullptr, ""},
        {"http:///a.gif", nullptr, ""},
        {"", nullptr, ""},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.address);
        window->closeAdView();
        window->setTexts("old.example/picture", "old.example/link");
        window->closeAdView();
        window->setTexts(sample.address.c_str(), "link.example/go");
        if (!sample.host) {
            EXPECT_EQ(window->adState(), AdWindow::adClosed);
            EXPECT_STREQ(window->pictureHostText(), "old.example");
            EXPECT_STREQ(window->linkPathText(), "/link");
            continue;
        }
        EXPECT_EQ(window->adState(), AdWindow::adRequesting);
        EXPECT_STREQ(window->pictureHostText(), sample.host);
        EXPECT_EQ(window->picturePathText(), sample.path);
        EXPECT_STREQ(window->linkHostText(), "link.example");
        EXPECT_STREQ(window->linkPathText(), "/go");
    }
    window->closeAdView();
}

TEST_F(AdPanelTest, TheHostsPictureIsShownAnimatedAndAClickOpensTheResolvedAddress) {
    BrowserStandIn browser(testFolder("browser"));
    AdView* view = showPicture();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], server.expectedRequest("/ad.gif", testUserAgentLine));

    // The saved reply's header is cut off; the window stands where the
    // preferences say, the picture inside its border of 4.
    EXPECT_TRUE(view->isMapped());
    EXPECT_EQ(view->windowX(), 100);
    EXPECT_EQ(view->windowY(), 50);
    EXPECT_EQ(view->imageWidthShown(), 32);
    EXPECT_EQ(view->imageHeightShown(), 16);
    EXPECT_EQ(screen.pixel(104, 54), red);
    EXPECT_EQ(screen.pixel(135, 69), red);
    EXPECT_NE(screen.pixel(103, 54), red);

    // The next frame is due a tenth of a second later.
    screen.advanceTicks(9);
    passes(2);
    EXPECT_EQ(screen.pixel(120, 60), red);
    screen.advanceTicks(1);
    passes(1);
    EXPECT_EQ(screen.pixel(104, 54), blue);
    EXPECT_EQ(screen.pixel(135, 69), blue);
    screen.advanceTicks(10);
    passes(1);
    EXPECT_EQ(screen.pixel(120, 60), red);

    screen.click(120, 60);
    EXPECT_EQ(window->adState(), AdWindow::adFinished);
    EXPECT_EQ(browser.recorded(std::chrono::seconds(0)), "");
    ASSERT_TRUE(runUntil([view] { return view->clickStateNow() == AdView::clickDone; }));
    EXPECT_EQ(browser.recorded(), "http://click.example/c?" + server.host() + "/go\n");
    EXPECT_STREQ(view->resolvedText(), ("http://click.example/c?" + server.host() + "/go").c_str());
    passes(1);
    EXPECT_EQ(adCursorNormal, 1);

    // For ten seconds a click starts nothing, but still asks for a new picture later.
    const size_t requestsSoFar = server.requests().size();
    screen.click(120, 60);
    screen.advanceTicks(AdView::clickRestDelay - 1);
    passes(3);
    EXPECT_EQ(view->clickStateNow(), AdView::clickDone);
    screen.advanceTicks(1);
    passes(1);
    EXPECT_EQ(view->clickStateNow(), AdView::clickReady);
    EXPECT_EQ(server.requests().size(), requestsSoFar);

    // A minute after the picture was shown the next comes from the cache, of
    // the same size: the window is not rebuilt.
    const AdFrame* frame = view->frameWidget();
    screen.advanceTicks(AdWindow::refetchDelay - AdView::clickRestDelay);
    passes(1);
    EXPECT_EQ(window->adState(), AdWindow::adRequesting);
    ASSERT_TRUE(runUntil([this] { return window->adState() == AdWindow::adClosed; }));
    EXPECT_EQ(window->adView(), view);
    EXPECT_EQ(view->frameWidget(), frame);
    EXPECT_TRUE(view->isMapped());
    EXPECT_EQ(server.requests().size(), requestsSoFar);
    EXPECT_EQ(screen.pixel(104, 54), red);
}

TEST_F(AdPanelTest, AFailedResolutionOpensNoBrowserAndRestoresTheCursor) {
    BrowserStandIn browser(testFolder("browser"));
    server.route("/go", {"HTTP/1.1 200 OK\r\nVA-QUILNPrefix: " + std::string(300, 'p') + "\r\n\r\n"});
    AdView* view = showPicture();
    ASSERT_NE(view, nullptr);
    screen.click(120, 60);
    passes(1);
    EXPECT_EQ(adCursorNormal, 0);
    ASSERT_TRUE(runUntil([view] { return view->clickStateNow() == AdView::clickDone; }));
    passes(1);
    EXPECT_EQ(adCursorNormal, 1);
    EXPECT_EQ(browser.recorded(std::chrono::milliseconds(300)), "");
}

std::atomic<int> failedOpens{0};

void countFailedOpens(const char* line) {
    if (std::strncmp(line, "Failed to open address", 22) == 0)
        ++failedOpens;
}

uint32_t resolvesNothing(const char*) {
    return 0;
}

// Whatever way a download fails, the server (or the name service) is not
// asked again for a minute: no storm of requests against a failing host.
TEST_F(AdPanelTest, EveryFailedDownloadWaitsAMinuteBeforeTheNextRequest) {
    const RefusingPort refusing;
    const std::string refused = "127.0.0.1:" + std::to_string(refusing.port);
    server.route("/moved", {"HTTP/1.1 302 Found\r\nLocation: nowhere\r\n\r\n"});
    server.route("/ftp", {"HTTP/1.1 302 Found\r\nLocation: ftp://" + refused + "/a.gif\r\n\r\n"});
    server.route("/missing.gif", {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"});
    const struct {
        const char* what;
        std::string picture;
    } cases[] = {
        {"a host that refuses the connection", "http://" + refused + "/a.gif"},
        {"a name that does not resolve", "http://nowhere.invalid/a.gif"},
        {"a redirect without //", address("/moved")},
        {"a redirect to a host that refuses", address("/ftp")},
        {"a 404", address("/missing.gif")},
    };
    setHostResolver(resolvesNothing);
    setFrontTraceSink(countFailedOpens);
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.what);
        window->setTexts(sample.picture.c_str(), address("/go").c_str());
        ASSERT_TRUE(runUntil([this] { return window->adState() == AdWindow::adFinished; }));
        EXPECT_EQ(window->adView(), nullptr);
        const size_t requests = server.requests().size();
        const int opens = failedOpens.load();
        screen.advanceTicks(AdWindow::refetchDelay - 1);
        passes(20);
        EXPECT_EQ(window->adState(), AdWindow::adFinished);
        EXPECT_EQ(server.requests().size(), requests);
        EXPECT_EQ(failedOpens.load(), opens);
        screen.advanceTicks(1);
        passes(1);
        EXPECT_EQ(window->adState(), AdWindow::adRequesting);
        window->closeAdView();
    }
    setFrontTraceSink(nullptr);
    setHostResolver(nullptr);
}

// A view closed while its click's resolution runs lets the request go: its
// worker ends at once and frees it (LeakSanitizer sees no record left), so
// that the next resolution can start.
TEST_F(AdPanelTest, AViewClosedDuringAResolutionLetsTheRequestGo) {
    BrowserStandIn browser(testFolder("browser"));
    server.route("/stall", {"HTTP/1.1 200 OK\r\n", HttpTestServer::Ending::stall});
    // Left alone, the stalled resolution would wait a minute.
    setNetworkTimeouts({1000, 60000, 60000});
    window->setTexts(address("/ad.gif").c_str(), address("/stall").c_str());
    ASSERT_TRUE(runUntil([this] { return window->adView() && window->adState() == AdWindow::adClosed; }));
    AdView* view = window->adView();
    screen.click(120, 60);
    ASSERT_TRUE(runUntil([view] { return view->clickStateNow() == AdView::clickResolving; }));
    ASSERT_TRUE(runUntil([this] { return server.requests().size() == 2; }));
    window->closeAdView();
    EXPECT_EQ(adCursorNormal, 1);

    const auto start = std::chrono::steady_clock::now();
    AdRequest* next =
        startWhenFree([this] { return BXIRequestURLResolution(nullptr, server.host().c_str(), "/go"); });
    ASSERT_NE(next, nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    std::string resolved;
    EXPECT_EQ(waitFor(next, BXICheckURLResolution, resolved), 1);
    EXPECT_EQ(resolved, "http://click.example/c?" + server.host() + "/go");
    EXPECT_EQ(browser.recorded(std::chrono::milliseconds(100)), "");
}

TEST_F(AdPanelTest, AClickDuringADownloadLetsItGoAndTheNextWaitsAMinute) {
    ASSERT_NE(showPicture(), nullptr);
    server.route("/slow",
                 {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nGIF", HttpTestServer::Ending::stall});
    // Left alone, the stalled download would wait a minute for its bytes.
    setNetworkTimeouts({1000, 60000, 60000});
    window->setTexts(address("/slow").c_str(), address("/go").c_str());
    ASSERT_TRUE(runUntil([this] { return window->adState() == AdWindow::adDownloading; }));
    ASSERT_TRUE(runUntil([this] { return server.requests().size() == 2; }));
    screen.click(120, 60);
    EXPECT_EQ(window->adState(), AdWindow::adFinished);
    // The cancelled worker removes its file and frees its request at once.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!namesIn(home / "temp").empty() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(namesIn(home / "temp"), std::set<std::string>{});
    EXPECT_EQ(window->adState(), AdWindow::adFinished);
}

TEST_F(AdPanelTest, AWindowDroppedPartlyOffTheScreenStaysUntilTheSkipRunsOutThenComesBack) {
    AdView* view = showPicture();
    ASSERT_NE(view, nullptr);
    // The border, not the picture, drags the window.
    screen.press(101, 51);
    screen.pass();
    EXPECT_TRUE(view->frameWidget()->isDragging());
    EXPECT_EQ(window->adState(), AdWindow::adClosed);
    screen.movePointer(781, 61);
    screen.pass();
    screen.release(781, 61);
    screen.pass();
    EXPECT_FALSE(view->frameWidget()->isDragging());
    EXPECT_EQ(view->windowX(), 780);
    EXPECT_EQ(view->windowY(), 60);

    passes(AdView::dropSkipCount);
    EXPECT_EQ(view->windowX(), 780);
    EXPECT_EQ(prefs.advertisementWindow[0], 100);
    passes(1);
    EXPECT_EQ(view->windowX(), 780);
    EXPECT_EQ(prefs.advertisementWindow[0], 780);
    EXPECT_EQ(prefs.advertisementWindow[1], 60);
    passes(1);
    // The client area answers 801: 801 - 32 - 10.
    EXPECT_EQ(view->windowX(), 759);
    EXPECT_EQ(view->windowY(), 60);
    EXPECT_EQ(prefs.advertisementWindow[0], 759);
    EXPECT_EQ(screen.pixel(763, 64), red);
}

// The game's loop sleeps while no idle task is due. A still picture's window
// dropped partly off the screen must keep the loop awake through the skipped
// ticks, the write of its place and the pull back, and then let it rest.
TEST_F(AdPanelTest, ADroppedStillPictureComesBackWhileOnlyDuePassesRun) {
    server.route("/still.gif", {okReply(gifOfFrames(32, 16, {0}))});
    AdView* view = showPicture("/still.gif");
    ASSERT_NE(view, nullptr);
    dropBorderAt(781, 61);
    ASSERT_EQ(view->windowX(), 780);

    constexpr int32_t limit = 200;
    int32_t duePasses = 0;
    while (duePasses < limit && eventManager->ticksUntilNextTask(screen.ticks()) <= idleDueNow) {
        screen.pass();
        ++duePasses;
    }
    EXPECT_LT(duePasses, limit); // then the loop rests
    EXPECT_EQ(view->windowX(), 759);
    EXPECT_EQ(view->windowY(), 60);
    EXPECT_EQ(prefs.advertisementWindow[0], 759);
    EXPECT_EQ(prefs.advertisementWindow[1], 60);
    EXPECT_EQ(screen.pixel(763, 64), red);
    EXPECT_NE(screen.pixel(758, 64), red);
}

TEST_F(AdPanelTest, PlacesOffTheScreenAreBroughtBackAndAPictureLargerThanTheScreenStandsAtTheCorner) {
    const struct {
        int16_t x, y;
        int32_t width, height;
        int32_t shownX, shownY;
    } cases[] = {
        {-20, -5, 32, 16, 0, 0},
        {790, 590, 32, 16, 759, 575},
        {10, 20, 900, 16, 0, 0}, // wider than the client area
        // The client area answers 801 by 601: a picture that ends on its
        // last column and row stays, one more is brought back.
        {769, 585, 32, 16, 769, 585},
        {770, 586, 32, 16, 759, 575},
        {-1, -1, 32, 16, 0, 0},
        {10, 20, 802, 16, 0, 0}, // one column wider than the client area
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(std::to_string(sample.x) + "," + std::to_string(sample.y));
        const std::string path = "/" + std::to_string(sample.width) + ".gif";
        server.route(path, {okReply(twoFrameGif(sample.width, sample.height))});
        prefs.advertisementWindow[0] = static_cast<uint16_t>(sample.x);
        prefs.advertisementWindow[1] = static_cast<uint16_t>(sample.y);
        AdView* view = showPicture(path);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->windowX(), sample.shownX);
        EXPECT_EQ(view->windowY(), sample.shownY);
        window->closeAdView();
        EXPECT_EQ(static_cast<int16_t>(prefs.advertisementWindow[0]), sample.shownX);
        EXPECT_EQ(static_cast<int16_t>(prefs.advertisementWindow[1]), sample.shownY);
    }
}

TEST_F(AdPanelTest, TheMainWindowsClosingWritesTheAdvertisementWindowsPlace) {
    AdView* view = showPicture();
    ASSERT_NE(view, nullptr);
    view->frame()->moveTo(300, 200);
    view->skipTicks(AdView::dropSkipCount);
    window->destroyWindow();
    EXPECT_FALSE(view->isMapped());
    EXPECT_EQ(prefs.advertisementWindow[0], 300);
    EXPECT_EQ(prefs.advertisementWindow[1], 200);
}

class AdFileTest : public AdPanelTest {
  protected:
    fs::path put(const std::string& name, const std::string& bytes) {
        const fs::path file = folder / name;
        writeFile(file, bytes);
        return file;
    }
    fs::path folder = testFolder("files");
};

TEST_F(AdFileTest, ASavedHeaderIsCutOnlyBeforeGifAndEveryLookStaysInTheFile) {
    const std::string gif = twoFrameGif(8, 4);
    AdView view(*window, put("first", gif).c_str(), "h", "/p");
    ASSERT_TRUE(view.isLoaded());
    const AdFrame* frame = view.frameWidget();
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"a GIF", gif, true},
        {"a saved reply", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n" + gif, true},
        {"a blank line after a zero byte", std::string("X\0\r\n\r\n", 6) + gif, false},
        {"no GIF after the blank line", "HTTP/1.1 200 OK\r\n\r\nPNG" + gif.substr(3), false},
        {"the file ends inside GIF", "H\r\n\r\nGI", false},
        {"the file ends at the blank line", "H\r\n\r\n", false},
        {"an empty file", "", false},
        {"a GIF cut short", gif.substr(0, gif.size() / 2), false},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        EXPECT_EQ(view.setAd(put("case", sample.bytes).c_str(), "h", "/p"), sample.loads);
        EXPECT_EQ(view.isLoaded(), sample.loads);
        // A picture that cannot be read leaves the window as it was.
        EXPECT_EQ(view.frameWidget(), frame);
        EXPECT_TRUE(view.isMapped());
    }
    EXPECT_FALSE(view.setAd((folder / "missing").c_str(), "h", "/p"));
    // More than a download can leave is not read.
    const fs::path large = put("large", "");
    fs::resize_file(large, replyHeaderLimit + replyBodyLimit + 1);
    EXPECT_FALSE(view.setAd(large.c_str(), "h", "/p"));
    view.destroyWindow();
}

TEST_F(AdFileTest, APictureOfAnotherSizeRebuildsTheWindowAtItsKeptPlace) {
    AdView view(*window, put("small", twoFrameGif(8, 4)).c_str(), "h", "/p");
    view.frame()->moveTo(200, 150);
    passes(1);
    EXPECT_EQ(view.frameWidget()->bounds().width(), 16);
    ASSERT_TRUE(view.setAd(put("large", twoFrameGif(40, 20)).c_str(), "h", "/p"));
    EXPECT_TRUE(view.isMapped());
    EXPECT_EQ(view.windowX(), 200);
    EXPECT_EQ(view.windowY(), 150);
    EXPECT_EQ(view.frameWidget()->bounds().width(), 48);
    EXPECT_EQ(view.picture()->bounds().width(), 40);
    view.refreshPicture();
    EXPECT_EQ(screen.pixel(204 + 39, 154 + 19), red);
    view.destroyWindow();
}

} // namespace
