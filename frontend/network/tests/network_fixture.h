// The home folder, settings and short time-outs shared by the network tests,
// and a tiny animated GIF to serve.
#pragma once

#include "frontend/network/ad_cache.h"
#include "frontend/network/ad_request.h"
#include "frontend/network/tcp_socket.h"
#include "frontend/network/tests/http_test_server.h"
#include "frontend/services/front_trace.h"
#include "frontend/services/registry_settings.h"
#include "platform/registry.h"
#include "testing/wait_until.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>

// Two frames of one pixel, looping: header, screen with a two-colour table,
// the looping extension, then per frame a delay, an image and its data.
inline std::string animatedGif() {
    const unsigned char bytes[] = {
        'G',  'I',  'F', '8',  '9',  'a',  1,   0,   1,   0,   0x80, 0,   0,             // 1x1, 2 colours
        0,    0,    0,   0xff, 0xff, 0xff,                                               // black, white
        0x21, 0xff, 11,  'N',  'E',  'T',  'S', 'C', 'A', 'P', 'E',  '2', '.',  '0',     // looping
        3,    1,    0,   0,    0,                                                        //
        0x21, 0xf9, 4,   0,    10,   0,    0,   0,                                       // 0.1 s
        0x2c, 0,    0,   0,    0,    1,    0,   1,   0,   0,   2,    2,   0x44, 0x01, 0, // pixel 0
        0x21, 0xf9, 4,   0,    10,   0,    0,   0,                                       // 0.1 s
        0x2c, 0,    0,   0,    0,    1,    0,   1,   0,   0,   2,    2,   0x4c, 0x01, 0, // pixel 1
        0x3b};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A folder of the running test's own in the working folder: tests of this
// binary run at the same time in one working folder.
inline std::filesystem::path testFolder(const std::string& kind) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        std::filesystem::absolute(kind + "-" + test->test_suite_name() + "." + test->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string fileContents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

// A stand-in xdg-open first on PATH that records the arguments it was given,
// one a line; PATH comes back when it goes.
class BrowserStandIn {
  public:
    explicit BrowserStandIn(const std::filesystem::path& folder) : record(folder / "arguments") {
        std::filesystem::create_directories(folder / "bin");
        // Written aside and renamed, so that a reader never sees half of it.
        writeFile(folder / "bin" / "xdg-open",
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.string() +
                      ".part'\nmv '" + record.string() + ".part' '" + record.string() + "'\n");
        std::filesystem::permissions(folder / "bin" / "xdg-open", std::filesystem::perms::owner_all);
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", ((folder / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    }
    ~BrowserStandIn() { ::setenv("PATH", oldPath.c_str(), 1); }
    BrowserStandIn(const BrowserStandIn&) = delete;
    BrowserStandIn& operator=(const BrowserStandIn&) = delete;

    // The recorded arguments, once the stand-in has written them (empty
    // when it did not run within a few seconds).
    std::string recorded(std::chrono::milliseconds patience = test_support::loadedMachineBound) const {
        test_support::waitUntil([this] { return std::filesystem::exists(record); }, patience);
        return fileContents(record);
    }

    const std::filesystem::path record;

  private:
    std::string oldPath;
};

// A "Set-Cookie" header line of length characters without its line break,
// as servers send them past the header's line length.
inline std::string longCookieLine(size_t length) {
    const std::string name = "Set-Cookie: ";
    return name + std::string(length - name.size(), 'c') + "\r\n";
}

// The lengths of long header lines the tests read: at the line length, one
// past it on either side of its carriage return, and well past it.
constexpr size_t longHeaderLineLengths[] = {1022, 1023, 1024, 1500};

// A reply of the test server that must end a request with status within
// its bound (of NetworkTest::shortTimeouts).
struct BoundedReply {
    const char* what;
    HttpTestServer::Reply reply;
    int32_t status;
    int boundMilliseconds;
};

// The User-Agent line every request of these tests carries.
constexpr const char* testUserAgentLine = "User-Agent: VXR-Net QUILN (4.12)\r\n";

// The front end's trace lines of the running test, kept so that a test that
// gives up can say what the front end refused.
class KeptTrace {
  public:
    static void keep(const char* line) {
        std::lock_guard<std::mutex> guard(lock());
        lines().emplace_back(line);
    }
    static void clear() {
        std::lock_guard<std::mutex> guard(lock());
        lines().clear();
    }
    static bool has(const std::string& part) {
        std::lock_guard<std::mutex> guard(lock());
        for (const auto& line : lines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    static std::string text() {
        std::lock_guard<std::mutex> guard(lock());
        std::string all;
        for (const auto& line : lines())
            all += "  " + line + "\n";
        return all.empty() ? "  (nothing traced)\n" : all;
    }

  private:
    static std::mutex& lock() {
        static std::mutex keeper;
        return keeper;
    }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> kept;
        return kept;
    }
};

// A home folder of the test's own directly under /tmp, whatever TMPDIR says,
// so that the 260-byte path limit leaves room for the longest cache names;
// it goes with the test.
class ShortHome {
  public:
    ShortHome() {
        char pattern[] = "/tmp/ah-XXXXXX";
        if (::mkdtemp(pattern))
            path = pattern;
    }
    ~ShortHome() {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    ShortHome(const ShortHome&) = delete;
    ShortHome& operator=(const ShortHome&) = delete;

    std::filesystem::path path;
};

class NetworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::registryClear();
        forgetFrontendCaches();
        forgetAdCacheLimits();
        forgetResolvedHosts();
        KeptTrace::clear();
        setFrontTraceSink(KeptTrace::keep);
        ASSERT_FALSE(shortHome.path.empty()) << "no folder could be made under /tmp";
        home = shortHome.path;
        ASSERT_EQ(BXISetRegStr("FRONTEND", "home", home.c_str()), 0);
        ASSERT_EQ(BXISetRegStr("FRONTEND", "version", "4.12"), 0);
        setNetworkTimeouts(shortTimeouts);
    }
    void TearDown() override {
        setNetworkTimeouts(NetworkTimeouts{});
        setFrontTraceSink(nullptr);
    }

    // Polls as the game thread does until the first non-zero answer.
    template <typename Check> int32_t waitFor(AdRequest* request, Check check, std::string& result) {
        char buffer[255] = {};
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            const int32_t answer = check(request, buffer, int32_t(sizeof buffer));
            if (answer != 0) {
                result = answer == 1 ? buffer : "";
                return answer;
            }
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "the request never ended; the front end's trace:\n" << KeptTrace::text();
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // A request of a worker that may still be ending its last one: asked
    // again until it starts (null when it never does).
    template <typename Start> AdRequest* startWhenFree(Start start) {
        AdRequest* request = nullptr;
        test_support::waitUntil([&] { return (request = start()) != nullptr; },
                                test_support::loadedMachineBound, std::chrono::milliseconds(1));
        return request;
    }

    // Short enough for a fast suite, long enough for a loaded machine.
    const NetworkTimeouts shortTimeouts{1000, 600, 2500};
    ShortHome shortHome;
    std::filesystem::path home;
};
