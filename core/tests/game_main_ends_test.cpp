// The game's main routine on a saved preferences file whose switches are off:
// what the start-up applies of them before the loop runs, and what the exit
// writes back.
#include "core/host_call_recorder.h"
#include "core/ignored_letters.h"
#include "core/morvane_app.h"
#include "core/preferences.h"
#include "core/sound_controller.h"
#include "frontend/services/client_size.h"
#include "frontend/services/surface.h"
#include "frontend/sound/sound_call_recorder.h"
#include "graphics/grafmap.h"
#include "persistence_test_support.h"
#include "platform/presenter.h"
#include "platform/registry.h"
#include "toolkit/vx_widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Notes the sound and tooltip switches as the loop is about to run, then
// ends the loop.
class SwitchNotingScreen final : public GameScreen {
  public:
    void createCursors() override {}
    void buildMainPanel(MorvaneApp&) override {}
    void installMapTick() override {}
    void openMenuWindow() override {}
    void showMainWindow() override {}
    void restoreInputMode() override {}
    void clearMarks() override {}
    void attachReader(HostConnection*, HostByteSink&) override {
        ASSERT_NE(soundController, nullptr);
        musicVolume = soundController->musicVolume;
        effectsVolume = soundController->effectsVolume;
        tooltipsOn = tooltips.enabled;
        postAppMessage(morvaneApp, quitMessage);
    }
    void detachReader() override {}
    void destroyMainWindow() override {}
    void deleteCursors() override {}
    void deletePanel() override {}
    void deleteMapTick() override {}
    MapMessageSink& mapSink() override { return letters; }
    PanelMessageSink& panelSink() override { return letters; }
    MessageTextSink* messageText() override { return nullptr; }
    const CreatureNames* creatureNames() override { return nullptr; }

    uint32_t musicVolume = 99, effectsVolume = 99;
    uint16_t tooltipsOn = 99;
    HostCallRecorder letters;
};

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
    SwitchNotingScreen screen;
    AbsentHoldings holdings;
    AbsentCharacter character;
    testing::internal::CaptureStderr();
    EXPECT_EQ(gameMain(GameParts{screen, holdings, character}), 0);
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(screen.musicVolume, 0u);
    EXPECT_EQ(screen.effectsVolume, 0u);
    EXPECT_EQ(screen.tooltipsOn, 0);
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
}

} // namespace
