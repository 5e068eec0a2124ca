// The client's connection and reader against the scripted host over loopback,
// with the communication library loaded from the home folder as at start-up.
#include "core/host_connection.h"
#include "core/host_reader.h"
#include "core/host_stream_parser.h"
#include "core/sound_controller.h"
#include "frontend/services/registry_settings.h"

#include "frontend/sound/sound_call_recorder.h"
#include "platform/bxicom/bxicom.h"
#include "platform/idle_wait.h"
#include "platform/registry.h"
#include "sound_test_support.h"
#include "support/host_framing.h"
#include "support/spawned_host.h"
#include "toolkit/event_manager.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct RecordingParser : HostByteSink {
    void feed(uint8_t byte) override { bytes += static_cast<char>(byte); }
    std::string bytes;
};

// One home folder for the test process, holding system/libbxicom.so, so that
// every test loads the same copy of the library; removed when the process ends.
struct HomeFolder {
    HomeFolder() : folder(fs::absolute("hostlink-home-" + std::to_string(::getpid()))) {
        fs::create_directories(folder / "system");
        fs::copy_file(BXICOM_LIBRARY_FILE, folder / "system" / "libbxicom.so",
                      fs::copy_options::overwrite_existing);
    }
    ~HomeFolder() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
};

const fs::path& homeFolder() {
    static const HomeFolder home;
    return home.folder;
}

fs::path testFile(const std::string& name) {
    return homeFolder() / (::testing::UnitTest::GetInstance()->current_test_info()->name() + ("-" + name));
}

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The scripted host as a child process; its first output line names the port.
class ScriptedHost {
  public:
    explicit ScriptedHost(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--timeout", "30"});
        const scripted_host::SpawnedHost spawned = scripted_host::spawnHost(SCRIPTED_HOST_FILE, arguments);
        child = spawned.pid;
        EXPECT_GT(child, 0);
        EXPECT_NE(spawned.port, 0);
        address = "127.0.0.1:" + std::to_string(spawned.port);
        ::setenv(bxiCommAddressVariable, address.c_str(), 1);
    }
    ~ScriptedHost() {
        if (child > 0) {
            ::kill(child, SIGTERM);
            ::waitpid(child, nullptr, 0);
        }
    }
    // The host's exit code, -1 when it did not end within 20 seconds.
    int exitCode() {
        const auto end = Clock::now() + std::chrono::seconds(20);
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (Clock::now() > end)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        child = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string address;

  private:
    pid_t child = 0;
};

// The reader as the game runs it: an idle task of the toolkit's main loop on
// a headless screen, removed from the loop before it is deleted.
class ReaderInMainLoop {
  public:
    ReaderInMainLoop(HostConnection& connection, HostByteSink& parser)
        : reader(new HostReader(&connection, parser)) {
        eventManager->addIdleTask(reader.get());
    }
    ~ReaderInMainLoop() { eventManager->removeIdleTask(reader.get()); }

    // Runs passes of the main loop until done answers true; false after 20 seconds.
    template <typename Done> bool runUntil(Done done) {
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (Clock::now() > end)
                return false;
            screen.pass();
        }
        return true;
    }

  private:
    toolkit_test::ToolkitScreen screen;
    std::unique_ptr<HostReader> reader;
};

// Waits until the file holds at least count bytes.
std::string waitForLog(const fs::path& file, size_t count) {
    const auto end = Clock::now() + std::chrono::seconds(20);
    std::string bytes;
    while ((bytes = contentsOf(file)).size() < count && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return bytes;
}

std::string escaped(const std::string& bytes) {
    std::string text;
    char hex[5];
    for (unsigned char c : bytes) {
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        text += hex;
    }
    return text;
}

class HostLink : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::registryClear();
        platform::registryWrite("FRONTEND", "home", homeFolder().string());
    }
};

// The start-up sends: version text, then the first command.
void sendOpening(HostConnection& connection) {
    connection.sendString("V3.36R\n\r");
    connection.sendByte(2).sendString("\r");
}

TEST_F(HostLink, HostSeesTheVersionTheFirstCommandAndChainedSendsInOrder) {
    const fs::path session = testFile("session.txt"), log = testFile("sent.log");
    std::ofstream(session) << "# a greeting and a redraw\nD\\nWelcome\\0\n\nr\n";
    ScriptedHost host({"--session", session.string(), "--log", log.string()});
    HostConnection connection(1, 2400);
    ASSERT_NE(HostConnection::arrivalEvent(), 0);
    sendOpening(connection);
    RecordingParser parser;
    ReaderInMainLoop loop(connection, parser);
    // The ready letter answers the first command, then the session plays.
    const std::string greeting = std::string("B") + "D\nWelcome" + '\0' + "r";
    ASSERT_TRUE(loop.runUntil([&] { return parser.bytes.size() >= greeting.size(); }));
    EXPECT_EQ(parser.bytes, greeting);

    connection.sendByte(2).sendString("look g\r");
    ASSERT_TRUE(loop.runUntil([&] { return parser.bytes.size() > greeting.size(); }));
    EXPECT_EQ(parser.bytes, greeting + "B");
    const std::string expected = std::string("V3.36R\n\r\x02\r") + "\x02\x6c\x6f\x6f\x6b\x20\x67\x0d";
    EXPECT_EQ(waitForLog(log, expected.size()), expected);
}

// The game loop's idle wait ends at once while host bytes wait, until the
// reader has taken them all.
TEST_F(HostLink, BytesFromTheHostEndTheIdleWaitUntilTheReaderTakesThem) {
    const fs::path session = testFile("session.txt");
    std::ofstream(session) << "D\\nWelcome\\0\n";
    ScriptedHost host({"--session", session.string()});
    HostConnection connection(1, 2400);
    sendOpening(connection);
    const std::string greeting = std::string("B") + "D\nWelcome" + '\0';
    RecordingParser parser;
    HostReader reader(&connection, parser);
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (parser.bytes.size() < greeting.size() && Clock::now() < end) {
        if (!platform::idleWaitUntilNextTick())
            continue;
        // Woken by the arrival, which stays signalled for the reader: a wait
        // of ten seconds ends before its time.
        EXPECT_TRUE(platform::idleWaitTicks(1000));
        reader.poll();
    }
    EXPECT_EQ(parser.bytes, greeting);
    // Once the reader has taken everything the waits last to their tick. A
    // wake-up left from before, or an arrival signalled just after the reader
    // took its bytes, ends a wait or two more, until the reader's next poll
    // resets the event.
    bool quiet = false;
    for (int pass = 0; pass < 20 && !quiet; ++pass) {
        quiet = !platform::idleWaitUntilNextTick();
        reader.poll();
    }
    EXPECT_TRUE(quiet) << "nothing more waits";
    EXPECT_EQ(parser.bytes, greeting);
}

TEST_F(HostLink, MegabyteCutAtRandomPointsArrivesWholeAndInOrderAndTheHostClosingEndsCleanly) {
    const fs::path session = testFile("session.txt");
    std::mt19937 random(77);
    std::string expected = "B", text;
    while (expected.size() < (1u << 20)) {
        std::string message(1 + random() % 3000, 0);
        for (char& c : message)
            c = static_cast<char>(random());
        expected += message;
        text += escaped(message) + "\n";
    }
    std::ofstream(session, std::ios::binary) << text;
    ScriptedHost host({"--session", session.string(), "--cut", "99", "--close"});
    HostConnection connection(1, 2400);
    sendOpening(connection);
    RecordingParser parser;
    ReaderInMainLoop loop(connection, parser);
    ASSERT_TRUE(loop.runUntil([&] { return parser.bytes.size() >= expected.size(); }));
    EXPECT_EQ(parser.bytes.size(), expected.size());
    EXPECT_TRUE(parser.bytes == expected);
    EXPECT_EQ(host.exitCode(), 0);

    // The host is gone: sends do nothing and nothing more arrives.
    connection.sendByte(2).sendString("look\r");
    int passes = 0;
    loop.runUntil([&] { return ++passes > 50; });
    EXPECT_EQ(parser.bytes.size(), expected.size());
}

TEST_F(HostLink, WithoutAHostTheConnectionHasNoEventAndEndsCleanly) {
    std::string address;
    {
        ScriptedHost gone({});
        address = gone.address;
    }
    ::setenv(bxiCommAddressVariable, address.c_str(), 1);
    testing::internal::CaptureStderr();
    {
        HostConnection connection(1, 2400);
        EXPECT_EQ(HostConnection::arrivalEvent(), 0);
        sendOpening(connection);
        RecordingParser parser;
        HostReader reader(&connection, parser);
        for (int pass = 0; pass < 100; ++pass)
            reader.poll();
        EXPECT_EQ(parser.bytes, "");
    }
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("cannot connect to the host at " + address), std::string::npos) << shown;
}

TEST_F(HostLink, WithoutTheLibrarySendsDoNothingAndNothingIsRead) {
    const fs::path emptyHome = testFile("empty-home");
    fs::create_directories(emptyHome / "system");
    const std::string tooLong = "/" + std::string(250, 'h');
    const std::string missing = (emptyHome / "system/libbxicom.so").string();
    const struct {
        const char* name;
        const char* home; // null: not configured
        std::string said; // the line on standard error
    } cases[] = {
        {"NoHomeConfigured", nullptr, ""},
        {"HomeWithoutTheLibrary", emptyHome.c_str(), "morvane: no communication library: " + missing + ": "},
        {"PathLongerThanItsBuffer", tooLong.c_str(), ""},
    };
    for (const auto& c : cases) {
        platform::registryClear();
        forgetFrontendCaches();
        if (c.home)
            platform::registryWrite("FRONTEND", "home", c.home);
        testing::internal::CaptureStderr();
        HostConnection connection(1, 2400);
        const std::string shown = testing::internal::GetCapturedStderr();
        if (c.said.empty()) {
            EXPECT_EQ(shown, "") << c.name;
        } else {
            EXPECT_EQ(shown.rfind(c.said, 0), 0u) << shown;
            EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
        }
        EXPECT_EQ(HostConnection::arrivalEvent(), 0) << c.name;
        sendOpening(connection);
        uint8_t buffer[16];
        EXPECT_EQ(connection.read(buffer, sizeof buffer), 0) << c.name;
        RecordingParser parser;
        HostReader reader(&connection, parser);
        reader.poll();
        EXPECT_EQ(parser.bytes, "") << c.name;
    }
}

TEST_F(HostLink, ScriptedHostRefusesAClientWhoseOpeningIsWrong) {
    ScriptedHost host({});
    HostConnection connection(1, 2400);
    connection.sendString("V3.35R\n\r");
    EXPECT_EQ(host.exitCode(), 1);
}

// The sound letters of a session reach the sound controller through the
// reader and the parser: the effect at its place, then the area's track.
TEST_F(HostLink, SoundLettersOfASessionPlayTheEffectAndTheAreaMusic) {
    const fs::path session = testFile("session.txt");
    std::ofstream(session) << "S\\x00\\x0b\\xb9\\x00\\x05\\x07\nS\\x01\\x00\\x01\\x00\\x00\\x00\n";
    const std::vector<uint8_t> effect(300, 0x5A);
    sound_test::resetGameSound();
    sound_test::openSoundArchive(testFile("sounds").string(), {{3001, effect}});
    SoundCallRecorder services;
    soundController = std::make_unique<SoundController>();
    services.calls.clear();

    ScriptedHost host({"--session", session.string()});
    HostConnection connection(1, 2400);
    sendOpening(connection);
    sound_test::SoundLetterSink sink;
    HostStreamParser parser(sink.sinks());
    HostByteSinkFor<HostStreamParser> bytes(parser);
    {
        ReaderInMainLoop loop(connection, bytes);
        EXPECT_TRUE(loop.runUntil([&] { return services.calls.size() >= 3; }));
    }
    EXPECT_EQ(services.calls, (std::vector<std::string>{"BXIPlayEffect(300 bytes, -60, 0, 0)",
                                                        "BXIPlayMusic(null)", "BXIPlayMusic(\"town\")"}));
    EXPECT_EQ(services.lastImage, effect);
    EXPECT_EQ(areaCode, 1);
    sound_test::resetGameSound();
    closeGameArchive();
}

TEST(ScriptedHostSession, ReadsOneMessagePerLineWithEscapes) {
    const struct {
        const char* text;
        std::vector<std::string> messages;
        const char* error;
    } cases[] = {
        {"D\\nHi\\0\nr\n", {std::string("D\nHi") + '\0', "r"}, ""},
        {"# comment\n\n\\x23 not a comment\r\n", {"# not a comment"}, ""},
        {"a\\\\b\\t\\r\\xFf", {"a\\b\t\r\xff"}, ""},
        {"ok\nbad \\q\n", {}, "line 2: bad escape"},
        {"short \\x4", {}, "line 1: bad escape"},
        {"ends in \\", {}, "line 1: bad escape"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(scripted_host::parseSession(c.text, error), c.messages) << c.text;
        EXPECT_EQ(error.substr(0, std::strlen(c.error)), c.error) << c.text;
    }
}

} // namespace
