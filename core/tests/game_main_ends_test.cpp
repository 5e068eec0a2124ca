// The game's main routine on a saved preferences file whose switches are off:
// what the start-up applies of them before the loop runs, and what the exit
// writes back (the container windows' places among it); and the host's letters through the application's own
// wiring.
#include "core/host_call_recorder.h"
#include "core/ignored_letters.h"
#include "core/key_set.h"
#include "core/morvane_app.h"
#include "core/preferences.h"
#include "core/sound_controller.h"
#include "frontend/services/client_size.h"
#include "frontend/services/surface.h"
#include "frontend/sound/sound_call_recorder.h"
#include "graphics/grafmap.h"
#include "persistence_test_support.h"
#include "platform/bxicom/bxicom.h"
#include "platform/presenter.h"
#include "platform/registry.h"
#include "support/spawned_host.h"
#include "toolkit/callback.h"
#include "toolkit/event_manager.h"
#include "toolkit/vx_widget.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs atStart as the loop is about to run, on the application's own parser;
// every receiver but the application's is the recorder. The loop then ends
// by the host's exit letter, or after 10 s, far beyond its first turn.
class StartRunningScreen final : public GameScreen {
  public:
    void createCursors() override {}
    void buildMainPanel(MorvaneApp&) override {}
    void installMapTick() override {}
    void openMenuWindow() override {}
    void showMainWindow() override {}
    void restoreInputMode() override {}
    void clearMarks() override {}
    void attachReader(HostConnection*, HostByteSink& parser) override {
        atStart(parser);
        eventManager->addIdleTask(&watchdog);
    }
    void detachReader() override { eventManager->removeIdleTask(&watchdog); }
    void destroyMainWindow() override {}
    void deleteCursors() override {}
    void deletePanel() override {}
    void deleteMapTick() override {}
    MapMessageSink& mapSink() override { return letters; }
    PanelMessageSink& panelSink() override { return letters; }
    MessageTextSink* messageText() override { return nullptr; }
    const CreatureNames* creatureNames() override { return nullptr; }

    std::function<void(HostByteSink&)> atStart;
    HostCallRecorder letters;

    class Watchdog final : public Callback {
      public:
        void invoke(VXWidget*, const InputEvent*) override {
            if (!forced && std::chrono::steady_clock::now() > end) {
                forced = true;
                postAppMessage(morvaneApp, quitMessage);
            }
        }
        const std::chrono::steady_clock::time_point end =
            std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool forced = false;
    } watchdog;
};

class RecordedHoldings final : public GameHoldings {
  public:
    explicit RecordedHoldings(HostCallRecorder& letters) : letters(letters) {}
    void saveAndCloseWindows() override {}
    HoldingsMessageSink& holdingsSink() override { return letters; }
    HostCallRecorder& letters;
};

// Records the sack window open at (40, 50) as the holdings do at exit.
class SackOpenHoldings final : public GameHoldings {
  public:
    void saveAndCloseWindows() override {
        prefs.sackWindow.open = 1;
        prefs.sackWindow.x = 40;
        prefs.sackWindow.y = 50;
    }
    HoldingsMessageSink& holdingsSink() override { return letters; }
    IgnoredHoldingsLetters letters;
};

class RecordedCharacter final : public GameCharacter {
  public:
    explicit RecordedCharacter(HostCallRecorder& letters) : letters(letters) {}
    CharacterMessageSink& characterSink() override { return letters; }
    HostCallRecorder& letters;
};

void feed(HostByteSink& parser, const std::vector<uint8_t>& bytes) {
    for (const uint8_t byte : bytes)
        parser.feed(byte);
}

class GameMainSwitches : public persistence_test::InOwnFolder {
  protected:
    void SetUp() override {
        InOwnFolder::SetUp();
        platform::registryClear();
        screenWidth = 800;
        screenHeight = 600;
        setClientAreaSize(800, 600);
        setSurfacePresenter(&presenter);
        setApplicationActive(true);
        ASSERT_EQ(StartGraphics(600, 800, 24, nullptr), 1);
        ASSERT_EQ(InitGraphics(), 0);
        musicStarted = false;
        areaCode = 0;
    }
    void TearDown() override {
        setSurfacePresenter(nullptr);
        setTooltipsEnabled(1);
        prefs.setDefaults();
        InOwnFolder::TearDown();
    }
    platform::RecordingPresenter presenter;
    SoundCallRecorder sound;
};

TEST_F(GameMainSwitches, SavedSwitchesOffAreAppliedAtStartAndTheExitMarkIsClearedInTheFile) {
    Preferences saved;
    saved.setDefaults();
    saved.music = 0;
    saved.soundEffects = 0;
    saved.tooltips = 0;
    saved.exitMark = 5;
    uint8_t bytes[preferencesRecordSize];
    saved.toBytes(bytes);
    persistence_test::writeFileBytes("morvane.prm", {bytes, bytes + preferencesRecordSize});

    sound.deviceUp = false; // plain sample output: effects off stop it
    StartRunningScreen screen;
    uint32_t musicVolume = 99, effectsVolume = 99;
    uint16_t tooltipsOn = 99;
    int32_t hotKeysOff = 99;
    const int32_t hotKeysBefore = hotKeysDisabled;
    screen.atStart = [&](HostByteSink&) {
        hotKeysOff = hotKeysDisabled;
        ASSERT_NE(soundController, nullptr);
        musicVolume = soundController->musicVolume;
        effectsVolume = soundController->effectsVolume;
        tooltipsOn = tooltips.enabled;
        postAppMessage(morvaneApp, quitMessage);
    };
    SackOpenHoldings holdings;
    AbsentCharacter character;
    testing::internal::CaptureStderr();
    EXPECT_EQ(gameMain(GameParts{screen, holdings, character}), 0);
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(musicVolume, 0u);
    EXPECT_EQ(effectsVolume, 0u);
    EXPECT_EQ(tooltipsOn, 0);
    EXPECT_EQ(hotKeysOff, 1); // Alt+X and Alt+C do nothing in the game
    hotKeysDisabled = hotKeysBefore;
    // The music player was stopped and never set to a volume, the samples killed.
    const std::vector<std::string>& calls = sound.calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "BXIPlayMusic(null)"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "BXISetMusicVolume(127)"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "BXISoundKill(2)"), calls.end());

    const std::vector<uint8_t> file = persistence_test::fileBytes("morvane.prm");
    ASSERT_EQ(file.size(), preferencesRecordSize);
    EXPECT_EQ(file[0x54] | file[0x55] << 8, 0); // the exit mark
    EXPECT_EQ(file[0x5e] | file[0x5f] << 8, 0); // the switches stay off
    EXPECT_EQ(file[0x60] | file[0x61] << 8, 0);
    EXPECT_EQ(file[0x62] | file[0x63] << 8, 0);
    // The sack window's place, written as its window closed, is in the file.
    EXPECT_EQ(file[0x2a] | file[0x2b] << 8, 1);
    EXPECT_EQ(file[0x2c] | file[0x2d] << 8, 40);
    EXPECT_EQ(file[0x2e] | file[0x2f] << 8, 50);
}

// The application's own answers and work for the parser: the switches it
// reads, the area code, the catalogue's answer, the abilities list, the host
// masks, the sound it plays where the host says, and the exit letter's quit.
TEST_F(GameMainSwitches, HostLettersReachTheApplicationsOwnWiring) {
    std::filesystem::create_directories("data");
    persistence_test::writeFileBytes("click.bin", {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(persistence_test::runTool("resarc", "create data/morvane > /dev/null"));
    ASSERT_TRUE(persistence_test::runTool("resarc", "put data/morvane SNDS 3001 click.bin > /dev/null"));
    keySet = KeySet();
    hostPrefsLatch.reset();

    StartRunningScreen screen;
    std::vector<std::string> before, after;
    int32_t area = -1;
    uint32_t latched = 0;
    uint8_t previousFlags = 0, flags = 0xff;
    int16_t macros = -1;
    std::vector<std::string> soundCalls;
    screen.atStart = [&](HostByteSink& parser) {
        prefs.music = 0;
        prefs.soundEffects = 127;
        prefs.advertisementsOn = 1;
        sound.calls.clear();
        // Before the first map the advertisement is dropped, after it shown.
        feed(parser, {'8', 0x00, 'a', 0, 'b', 0});
        before = screen.letters.calls;
        feed(parser, {'r', '8', 0x00, 'a', 0, 'b', 0});
        // An effect at the host's place, an area without its music; a
        // catalogue message that takes the 'b' as its parameter.
        feed(parser, {'S', 0x00, 0x0B, 0xB9, 1, 2, 3, 'S', 0x01, 0x00, 0x03, 1, 2, 3});
        feed(parser, {'d', 0x01, 0x05, 'b', 0x00});
        feed(parser, {'F', 0x2D, 'Z', 'a', 'p', '-', '3', ':', 0x05, 0x0A, 0xFF, 0x00});
        feed(parser, {'F', 0x48, 0x00, 0x08, 5, 0, 0, 0, 2, 0, 0, 0});
        after = screen.letters.calls;
        area = areaCode;
        latched = hostPrefsLatch.get();
        macros = keySet.macroCount;
        previousFlags = keySet.previousAbilityFlags[2];
        flags = keySet.abilityFlags[2];
        soundCalls = sound.calls;
        feed(parser, {'e'});
    };
    RecordedHoldings holdings(screen.letters);
    RecordedCharacter character(screen.letters);
    testing::internal::CaptureStderr();
    EXPECT_EQ(gameMain(GameParts{screen, holdings, character}), 0);
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(std::count(before.begin(), before.end(), "setAdTexts(\"a\", \"b\")"), 0);
    EXPECT_EQ(std::count(after.begin(), after.end(), "setAdTexts(\"a\", \"b\")"), 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), "setHostReady(false)"), 0);
    EXPECT_EQ(soundCalls, std::vector<std::string>{"BXIPlayEffect(8 bytes, -150, 0, -120)"});
    EXPECT_EQ(area, 3);
    EXPECT_EQ(macros, 1);
    EXPECT_EQ(previousFlags, 0x04); // ability 9 known when the list ended
    EXPECT_EQ(flags, 0x04);
    EXPECT_EQ(latched, 5u);
    EXPECT_FALSE(screen.watchdog.forced) << "the exit letter ends the loop";
    keySet = KeySet();
}

// The game's own start-up on a live host: the version text first and
// without the prefix, then the first command, the prefix byte and "\r"
// alone; and nothing more by the exit.
TEST_F(GameMainSwitches, TheHostHearsTheVersionThenThePrefixAndACarriageReturn) {
    std::filesystem::create_directories("system");
    std::filesystem::copy_file(BXICOM_LIBRARY_FILE, "system/libbxicom.so");
    platform::registryWrite("FRONTEND", "home", std::filesystem::current_path().string());
    const std::string log = (std::filesystem::current_path() / "sent.log").string();
    const scripted_host::SpawnedHost host =
        scripted_host::spawnHost(SCRIPTED_HOST_FILE, {"--timeout", "30", "--log", log});
    ASSERT_GT(host.pid, 0);
    ::setenv(bxiCommAddressVariable, ("127.0.0.1:" + std::to_string(host.port)).c_str(), 1);

    StartRunningScreen screen;
    screen.atStart = [](HostByteSink&) { postAppMessage(morvaneApp, quitMessage); };
    AbsentHoldings holdings;
    AbsentCharacter character;
    testing::internal::CaptureStderr();
    EXPECT_EQ(gameMain(GameParts{screen, holdings, character}), 0);
    testing::internal::GetCapturedStderr();

    // The host logs what it hears as it hears it.
    const std::string expected("V3.36R\n\r\x02\r");
    std::string heard;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (heard.size() < expected.size() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::ifstream in(log, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        heard = bytes.str();
    }
    ::kill(host.pid, SIGTERM);
    ::waitpid(host.pid, nullptr, 0);
    EXPECT_EQ(heard, expected);
}
} // namespace
