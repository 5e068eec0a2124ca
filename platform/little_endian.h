// Little-endian loads and stores of fixed-width fields, whatever the host.
#pragma once

#include <cstdint>

// Combines single bytes by shifts, so the pointer needs no alignment: 0x34, 0x12 gives 0x1234.
inline uint16_t loadU16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

inline uint32_t loadU32(const uint8_t* bytes) {
    // Widened before shifting: a byte promotes to signed int, where 0x80 << 24 would reach the
    // sign bit.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

inline void storeU16(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

// Needs four writable bytes; each cast keeps the low eight bits, and loadU32 restores the value.
inline void storeU32(uint8_t* bytes, uint32_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
    bytes[2] = static_cast<uint8_t>(value >> 16);
    bytes[3] = static_cast<uint8_t>(value >> 24);
}
