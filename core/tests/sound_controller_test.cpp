// The game's sound controller against recording sound services: its start-up,
// effects read from the archive and placed around the listener, the area
// music, the effect and music switches, shutdown, and the host's sound letter
// through the real parser.
#include "core/sound_controller.h"

#include "core/host_stream_parser.h"
#include "core/preferences.h"
#include "frontend/services/registry_settings.h"
#include "frontend/sound/sound_call_recorder.h"
#include "persistence_test_support.h"
#include "platform/registry.h"
#include "sound_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Calls = std::vector<std::string>;

namespace {

// Checks the sound controller by comparing the front-end sound calls it causes, kept as text by a
// recorder, with expected lists. The fixture prepares an archive holding one sound and a home
// folder in the registry, and taken() hands over the calls made since it was last asked. Two
// recorder switches choose the start-up outcome: positioned effects, plain sample output or no
// sound at all. They must be set before the controller is constructed, because its constructor
// does the starting. The last test reaches the same controller through bytes fed to the host
// stream parser.
const std::vector<uint8_t> clickSound = {0xFF, 0xFB, 0x90, 0x64, 's', 'o', 'u', 'n', 'd', 0, 1, 2};
// The recorder logs a buffer by its length, here "12 bytes"; the content is compared separately
// through lastImage.
const std::string clickSize = std::to_string(clickSound.size()) + " bytes";
// 3001 is 0x0BB9, the two bytes that the sound letters at the end of the file carry.
constexpr uint16_t clickId = 3001;
// Not put into the archive, so looking it up fails.
constexpr uint16_t missingId = 3002;
// The home folder keeps its forward slashes and the game's part is appended with backslashes,
// including a closing one.
const std::string musicFolder = "/home/player\\games\\morvane2\\music\\";
const std::string sampleFolder = "/home/player\\games\\morvane2\\samples\\";

// Gives each test its own folder, registry content and sound archive, with the game's global sound
// state reset before and after.
class SoundControllerTest : public persistence_test::InOwnFolder {
  protected:
    void SetUp() override {
        InOwnFolder::SetUp();
        platform::registryClear();
        // Settings remembered from an earlier test must go before the new home is written, or the
        // folders could be built from the old one.
        forgetFrontendCaches();
        platform::registryWrite("FRONTEND", "home", "/home/player");
        sound_test::resetGameSound();
        sound_test::openSoundArchive("sounds", {{clickId, clickSound}});
    }
    void TearDown() override {
        // Undoes the set-up in reverse: sound first, then the archive, then the working folder.
        // The recorder is a fixture member and still exists at this point.
        sound_test::resetGameSound();
        closeGameArchive();
        InOwnFolder::TearDown();
    }
    // Makes the game's controller and forgets the start-up's calls.
    void start() {
        // Tests that examine the start-up calls themselves construct the controller directly
        // instead.
        soundController = std::make_unique<SoundController>();
        services.calls.clear();
    }
    // The calls since the last look.
    Calls taken() {
        // Copying and then clearing means each expectation sees only the calls of the step before
        // it, so an empty list proves that the step was silent.
        Calls calls = services.calls;
        services.calls.clear();
        return calls;
    }
    SoundCallRecorder services;
};

// Init is called with 1 when positioned effects are available, against 3 in the tests where the
// device is down.
TEST_F(SoundControllerTest, StartUpWithPositionedEffectsEnablesMusicAndSetsTheFoldersUnderTheHome) {
    soundController = std::make_unique<SoundController>();
    EXPECT_EQ(taken(),
              (Calls{"BXISoundStartup()", "BXISoundInit(1)", "BXISetMusicPath(\"" + musicFolder + "\")",
                     "BXISetSamplePath(\"" + sampleFolder + "\")"}));
    EXPECT_EQ(soundAvailable(soundController.get()), 1u);
    EXPECT_EQ(soundController->directSound, 1u);
    EXPECT_EQ(soundController->effectsVolume, 127u);
    EXPECT_EQ(soundController->musicVolume, 127u);

    soundController->shutdown();
    EXPECT_EQ(taken(), (Calls{"BXIAAPlayCleanupWait()", "BXISoundRelease()"}));
    EXPECT_EQ(soundAvailable(soundController.get()), 0u);
    soundController.reset(); // the destructor's shutdown finds nothing left to stop
    EXPECT_EQ(taken(), Calls{});
}

// The listener stands at cell 7, 7, and an offset is the distance from it times 30. Cell 9, 3
// gives (9 - 7) * 30 = 60 and (3 - 7) * 30 = -120.
TEST_F(SoundControllerTest, EffectsArePlacedThirtyUnitsPerCellFromTheListener) {
    start();
    const struct {
        int x, z;
        std::string position;
    } places[] = {
        {7, 7, "0, 0, 0"}, // an interface click: at the listener, no pan
        {0, 7, "-210, 0, 0"},
        {9, 3, "60, 0, -120"},
    };
    for (const auto& place : places) {
        // The last argument has no influence on the position; 99 would stand out in the expected
        // text if it did.
        playGameSound(clickId, place.x, place.z, 99);
        EXPECT_EQ(taken(), Calls{"BXIPlayEffect(" + clickSize + ", " + place.position + ")"});
        EXPECT_EQ(services.lastImage, clickSound);
    }
    playGameSound(missingId, 7, 7, 7);
    EXPECT_EQ(taken(), Calls{});
    // Not the archive's sound type: nothing is found.
    soundController->playEffect(gameArchive.get(), clickId, -1, 7, 7, 7);
    // A null archive is likewise passed over without a sound call.
    soundController->playEffect(nullptr, clickId, 0, 7, 7, 7);
    EXPECT_EQ(taken(), Calls{});
}

// Without the device, effects go to the sample output with no position, so cell 3, 9 sounds the
// same as 7, 7. The 2 in the play call is the number that the kill call names when effects are
// switched off.
TEST_F(SoundControllerTest, WithoutPositionedEffectsTheSampleOutputPlaysAndEffectsOffKillIt) {
    services.deviceUp = false;
    soundController = std::make_unique<SoundController>();
    EXPECT_EQ(taken(),
              (Calls{"BXISoundStartup()", "BXISoundInit(3)", "BXISetMusicPath(\"" + musicFolder + "\")",
                     "BXISetSamplePath(\"" + sampleFolder + "\")"}));
    EXPECT_EQ(soundController->directSound, 0u);
    playGameSound(clickId, 3, 9, 7);
    EXPECT_EQ(taken(), Calls{"BXISoundPlayBuffer(" + clickSize + ", 2)"});

    setSoundEffects(0);
    EXPECT_EQ(taken(), Calls{"BXISoundKill(2)"});
    EXPECT_EQ(prefs.soundEffects, 0);
    playGameSound(clickId, 7, 7, 7);
    EXPECT_EQ(taken(), Calls{});
    setSoundEffects(1);
    // Switching on stores the full volume of 127, not the 1 that was passed.
    EXPECT_EQ(prefs.soundEffects, 127);
    playGameSound(clickId, 7, 7, 7);
    EXPECT_EQ(taken(), Calls{"BXISoundPlayBuffer(" + clickSize + ", 2)"});

    soundController.reset();
    // This output is closed by a single shutdown call, not by the cleanup and release pair used
    // for positioned effects.
    EXPECT_EQ(taken(), Calls{"BXISoundShutdown()"});
}

// Unlike the sample output, switching off sends no kill call here; it only keeps later effects
// from starting.
TEST_F(SoundControllerTest, EffectsOffWithPositionedEffectsOnlyMutes) {
    start();
    setSoundEffects(0);
    EXPECT_EQ(taken(), Calls{});
    playGameSound(clickId, 7, 7, 7);
    EXPECT_EQ(taken(), Calls{});
}

TEST_F(SoundControllerTest, AFailedStartIgnoresEveryRequestAndStillUpdatesThePreferences) {
    services.deviceUp = false;
    // With this off, the start ends after the init call: the music and sample folders are not set,
    // and the controller reports sound as unavailable.
    services.initEnables = false;
    soundController = std::make_unique<SoundController>();
    EXPECT_EQ(taken(), (Calls{"BXISoundStartup()", "BXISoundInit(3)"}));
    EXPECT_EQ(soundAvailable(soundController.get()), 0u);

    // An area is set so that switching music on further down would have a track to start; only the
    // volume call may appear.
    areaCode = 1;
    playGameSound(clickId, 7, 7, 7);
    soundController->playMusic("town");
    EXPECT_EQ(taken(), Calls{});
    // The switches still reach the front end's stop and volume calls.
    setSoundEffects(0);
    setMusic(0);
    EXPECT_EQ(taken(), (Calls{"BXISoundKill(2)", "BXIPlayMusic(null)"}));
    EXPECT_EQ(prefs.soundEffects, 0);
    EXPECT_EQ(prefs.music, 0);
    setMusic(1);
    EXPECT_EQ(taken(), Calls{"BXISetMusicVolume(127)"});
    EXPECT_EQ(prefs.music, 127);
    // Nothing was started, so the destructor has nothing to release.
    soundController.reset();
    EXPECT_EQ(taken(), Calls{});
}

// No area has been announced, so switching music on sets the volume but has no track to choose.
TEST_F(SoundControllerTest, MusicOnBeforeAnyAreaPlaysNothing) {
    start();
    setMusic(1);
    EXPECT_EQ(taken(), Calls{"BXISetMusicVolume(127)"});
}

TEST_F(SoundControllerTest, MusicOffStopsTheTrackAndOnAgainRestartsTheAreasTrack) {
    start();
    areaCode = 2;
    setMusic(1);
    // The very first track stops the music player once before it plays.
    EXPECT_EQ(taken(), (Calls{"BXISetMusicVolume(127)", "BXIPlayMusic(null)", "BXIPlayMusic(\"dungeon\")"}));
    setMusic(0);
    EXPECT_EQ(taken(), Calls{"BXIPlayMusic(null)"});
    EXPECT_EQ(prefs.music, 0);
    // A track requested while music is off is dropped, not remembered: switching on again plays
    // "dungeon", which comes from area 2, and not "town".
    soundController->playMusic("town");
    EXPECT_EQ(taken(), Calls{});
    setMusic(1);
    // The extra stop is missing this time because it comes only before the first track.
    EXPECT_EQ(taken(), (Calls{"BXISetMusicVolume(127)", "BXIPlayMusic(\"dungeon\")"}));
    EXPECT_EQ(prefs.music, 127);
}

// No controller is made here, so the switches must cope with a null one and still store 0 or 127.
TEST_F(SoundControllerTest, SwitchesWithoutAControllerSetOnlyThePreferences) {
    areaCode = 3;
    setMusic(0);
    setSoundEffects(0);
    EXPECT_EQ(prefs.music, 0);
    EXPECT_EQ(prefs.soundEffects, 0);
    setMusic(1);
    setSoundEffects(1);
    EXPECT_EQ(prefs.music, 127);
    EXPECT_EQ(prefs.soundEffects, 127);
    EXPECT_EQ(taken(), Calls{});
}

// The host's sound letter through the real parser: kind 0 plays the record
// at the host's second and third position bytes, any other kind announces
// the area and plays its track while music is on.
TEST_F(SoundControllerTest, SoundLetterPlaysTheEffectAndTheAreaMusic) {
    start();
    sound_test::SoundLetterSink sink;
    HostStreamParser parser(sink.sinks());
    // Hands the parser one byte at a time, as a stream would, and returns the sound calls that
    // resulted.
    const auto feed = [&](std::vector<uint8_t> bytes) {
        for (uint8_t byte : bytes)
            parser.feed(byte);
        return taken();
    };
    // After the letter come the kind, the record number with its high byte first (0x0BB9 is 3001)
    // and three position bytes. The first, 0x63, is unused; 5 and 9 give (5 - 7) * 30 = -60 and (9
    // - 7) * 30 = 60.
    EXPECT_EQ(feed({'S', 0x00, 0x0B, 0xB9, 0x63, 5, 9}),
              Calls{"BXIPlayEffect(" + clickSize + ", -60, 0, 60)"});
    EXPECT_EQ(feed({'S', 0x01, 0x00, 0x03, 1, 2, 3}),
              (Calls{"BXIPlayMusic(null)", "BXIPlayMusic(\"fight\")"}));
    EXPECT_EQ(areaCode, 3);
    // Area 7 starts no track, yet the area code must still change.
    EXPECT_EQ(feed({'S', 0x01, 0x00, 0x07, 1, 2, 3}), Calls{});
    EXPECT_EQ(areaCode, 7);

    // Set directly and not through the switches, so no stop calls are made.
    prefs.music = 0;
    prefs.soundEffects = 0;
    // Two letters in a row: an area letter of kind 2 and an effect. Both are silent, but the area
    // is still noted, which lets the switch below start the track of area 4.
    EXPECT_EQ(feed({'S', 0x02, 0x00, 0x04, 0, 0, 0, 'S', 0x00, 0x0B, 0xB9, 7, 7, 7}), Calls{});
    EXPECT_EQ(areaCode, 4);
    setMusic(1);
    EXPECT_EQ(taken(), (Calls{"BXISetMusicVolume(127)", "BXIPlayMusic(\"forest\")"}));
    EXPECT_EQ(feed({'e'}), Calls{});
}

} // namespace
