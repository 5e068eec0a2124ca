// Effect places and music volumes on the mixer's scales.
#include "frontend/sound/sound_placement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct PlacementCase {
    int32_t x, y, z;
    int angle;
    int distance;
};

// The game places effects at 30 units per map cell from the listener.
const PlacementCase placements[] = {
    {0, 0, 0, 0, 0},                                      // at the listener: neither turned nor quieter
    {1, 0, 0, 90, 0},                                     // within the minimum distance: full loudness
    {30, 0, 0, 90, 68},                                   // one cell right: 1 / (1 + 0.0125 x 29)
    {-210, 0, 0, 270, 184},                               // seven cells left
    {0, 0, 60, 0, 108},                                   // two cells ahead
    {0, 0, -30, 180, 68},                                 // one cell behind
    {-210, 0, -210, 225, 201}, {0, 0, 100000000, 0, 254}, // beyond the far end the mixer is never silenced
};

TEST(SoundPlacement, AngleFromAheadClockwiseAndDistanceFromTheRolloff) {
    for (const PlacementCase& row : placements) {
        const MixerPlacement placement = placeEffect(row.x, row.y, row.z);
        EXPECT_EQ(placement.angle, row.angle) << row.x << ", " << row.z;
        EXPECT_EQ(placement.distance, row.distance) << row.x << ", " << row.z;
    }
}

TEST(SoundPlacement, MusicVolumeIsTwentyHundredthsOfADecibelPerStepBelowAHundred) {
    const struct {
        int32_t volume;
        int mixer;
    } volumes[] = {
        {0, 0},     {-5, 0},                // silence
        {127, 128}, {255, 128}, {100, 128}, // full
        {50, 40},                           // -10 dB
        {1, 13},                            // -19.8 dB
    };
    for (const auto& row : volumes)
        EXPECT_EQ(mixerMusicVolume(row.volume), row.mixer) << row.volume;
}

} // namespace
