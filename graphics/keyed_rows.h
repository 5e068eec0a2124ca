// Keyed row copies: a tile drawn through a mask picture into a wider grafmap,
// leaving out the pixels that the mask marks with the key value.
#pragma once

#include <cstdint>

// The mask value that marks a pixel to leave out.
constexpr uint32_t maskKey24 = 0x010101;
constexpr uint32_t maskKey16 = 0x0101;

// Source and mask hold rows x width packed pixels; destination rows lie
// rowLength pixels apart.
void CopyRowKeyed24(uint8_t* destination, const uint8_t* source, const uint8_t* mask, int32_t rows,
                    int32_t width, int32_t rowLength);
void CopyRowKeyed16(uint8_t* destination, const uint8_t* source, const uint8_t* mask, int32_t rows,
                    int32_t width, int32_t rowLength);
