// Loads and stores of one pixel at each grafmap depth, for the loops that are
// instantiated per depth.
#pragma once

#include "platform/little_endian.h"

#include <cstdint>

struct Pixels8 {
    static constexpr int32_t bytes = 1;
    static constexpr uint32_t mask = 0xFFu;
    static uint32_t load(const uint8_t* p) { return p[0]; }
    static void store(uint8_t* p, uint32_t value) { p[0] = static_cast<uint8_t>(value); }
};

// Little-endian, whatever the host.
struct Pixels16 {
    static constexpr int32_t bytes = 2;
    static constexpr uint32_t mask = 0xFFFFu;
    static uint32_t load(const uint8_t* p) { return loadU16(p); }
    static void store(uint8_t* p, uint32_t value) { storeU16(p, static_cast<uint16_t>(value)); }
};

// Blue, green, red: the colour 0xRRGGBB with its lowest byte first.
struct Pixels24 {
    static constexpr int32_t bytes = 3;
    static constexpr uint32_t mask = 0xFFFFFFu;
    static uint32_t load(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16); }
    static void store(uint8_t* p, uint32_t value) {
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
    }
};

// Runs action with the pixel type of a depth (a Pixels8, Pixels16 or Pixels24
// value); other depths run nothing.
template <class Action> void withPixelType(int32_t bitsPerPixel, Action&& action) {
    switch (bitsPerPixel) {
    case 8:
        action(Pixels8{});
        break;
    case 16:
        action(Pixels16{});
        break;
    case 24:
        action(Pixels24{});
        break;
    default:
        break;
    }
}
