// The interface click of the game's buttons: "SNDS" record 201 of the game
// archive, centred on the listener. The sound controller plays it; the
// application hands it in through clickSoundPlayer (none: silent).
#pragma once

#include <cstdint>

class ResourceFile;

class SoundEffectPlayer {
  public:
    virtual ~SoundEffectPlayer() = default;
    // The sound record of (tag handle, sound) in the archive at cell position (x, y, z).
    virtual void playEffect(ResourceFile* archive, int32_t tagHandle, uint16_t sound, int32_t x, int32_t y,
                            int32_t z) = 0;
};

// Not owned; null plays nothing.
extern SoundEffectPlayer* clickSoundPlayer;

constexpr uint16_t clickSoundId = 201;
constexpr int32_t listenerPosition = 7;

// Looks up "SNDS" in the game archive (on every press, as the buttons do)
// and plays the click through clickSoundPlayer.
void playClickSound();
