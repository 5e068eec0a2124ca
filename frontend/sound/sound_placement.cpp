// Effect placement and music volume on the mixer's scales.
#include "frontend/sound/sound_placement.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Turns a position around the listener into an angle and a distance byte, and a volume into a
// linear music level, with no state kept between calls.
constexpr double rolloffFactor = 0.0125;
constexpr double minimumDistance = 1.0;
constexpr double maximumDistance = 100000.0;

} // namespace

MixerPlacement placeEffect(int32_t x, int32_t y, int32_t z) {
    MixerPlacement placement;
    if (x != 0 || z != 0) {
        const double degrees = std::atan2(double(x), double(z)) * 180.0 / std::numbers::pi;
        // Rounding can reach 360, as 359.7 does, and the remainder brings that back to 0. For x =
        // -60, z = 0 the angle is -90, stored as 270.
        placement.angle = static_cast<int16_t>(std::lround(degrees < 0 ? degrees + 360.0 : degrees) % 360);
    }
    const double distance =
        std::min(std::sqrt(double(x) * x + double(y) * y + double(z) * z), maximumDistance);
    if (distance > minimumDistance) {
        // At distance 241 the gain is 1 / (1 + 3) = 0.25, which gives 191.
        const double gain =
            minimumDistance / (minimumDistance + rolloffFactor * (distance - minimumDistance));
        // The mixer scales by (255 - distance) / 255; 255 would be silence.
        placement.distance = static_cast<uint8_t>(std::clamp(std::lround(255.0 * (1.0 - gain)), 0L, 254L));
    }
    return placement;
}

int mixerMusicVolume(int32_t volume) {
    if (volume <= 0)
        return 0;
    // Volume 50 gives 1000 hundredths, 10 decibels, so 128 x 0.316 rounds to 40.
    const double hundredthsBelow = 20.0 * (100 - std::min(volume, 100));
    const double amplitude = std::pow(10.0, -hundredthsBelow / 100.0 / 20.0);
    return static_cast<int>(std::lround(MIX_MAX_VOLUME * amplitude));
}
