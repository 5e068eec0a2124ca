// Helpers of the sound tests: a game archive of sound records, and a
// receiver of the host's letters that hands the sound letters to the game's
// sound controller as the application does (and records every other letter).
#pragma once

#include "core/game_archive.h"
#include "core/host_call_recorder.h"
#include "core/preferences.h"
#include "core/sound_controller.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sound_test {

// Writes the records as "SNDS" into a new archive base (.dat and .ndx, in
// place of any a test before left there) and opens it read-only as the
// game's archive, its sound type resolved.
inline void openSoundArchive(const std::string& base,
                             const std::map<uint16_t, std::vector<uint8_t>>& records) {
    std::remove((base + ".dat").c_str());
    std::remove((base + ".ndx").c_str());
    {
        ResourceFile written(base, ArchiveAccess::writable);
        ASSERT_EQ(written.isOpen(), 1) << base;
        written.addType("SNDS");
        for (const auto& [id, bytes] : records)
            ASSERT_EQ(written.writeRecordByTag(id, bytes.data(), static_cast<uint32_t>(bytes.size()), "SNDS",
                                               WriteMode::addOnly, 0),
                      0);
    }
    gameArchive = std::make_unique<ResourceFile>(base, ArchiveAccess::readOnly);
    archiveTagHandles[static_cast<int32_t>(ArchiveTag::snds)] = gameArchive->findType("SNDS");
}

// The game's sound state as at program start: default preferences, no area
// announced, the music never started and no controller.
inline void resetGameSound() {
    soundController.reset();
    prefs.setDefaults();
    musicStarted = false;
    areaCode = 0;
}

class SoundLetterSink : public HostCallRecorder {
  public:
    void playEffect(int32_t sound, int x, int y, int z) override { playGameSound(sound, x, y, z); }
    void playMusic(const char* track) override {
        if (soundController)
            soundController->playMusic(track);
    }
    void stopSound() override {
        if (soundController)
            soundController->stop();
    }
    bool soundEffectsOn() override { return prefs.soundEffects != 0; }
    bool musicOn() override { return prefs.music != 0; }
    void setAreaCode(int32_t code) override { areaCode = code; }
};

} // namespace sound_test
