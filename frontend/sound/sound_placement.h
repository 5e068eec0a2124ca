// How an effect's place and the music's volume become the mixer's settings.
#pragma once

#include <cstdint>

// The listener hears an effect from angle degrees (0 ahead, 90 to the right,
// 270 to the left) and at a distance of 0 (at the ear) to 255 (far).
struct MixerPlacement {
    int16_t angle = 0;
    uint8_t distance = 0;
};

// (x, y, z) in the listener's distance units, x to the right and z ahead. The
// loudness falls with the distance d as 1 / (1 + 0.0125 x (d - 1)) beyond one
// unit (the game's rolloff over a minimum distance of 1).
MixerPlacement placeEffect(int32_t x, int32_t y, int32_t z);

// The mixer's music volume (0 to 128) for a volume of 0 to 255.
int mixerMusicVolume(int32_t volume);
