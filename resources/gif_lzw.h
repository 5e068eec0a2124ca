// The GIF variant of LZW: variable-length codes, least significant bit
// first, from 3 up to 12 bits, with clear and end codes.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t gifLzwMinimumCodeSizeLow = 2;
constexpr int32_t gifLzwMinimumCodeSizeHigh = 8;
constexpr int32_t gifLzwMaxCodes = 4096;

// Decodes the codes in data (the image's data sub-blocks joined) into up to
// pixelCount pixels. The end code, the end of the data or a code past the
// table ends the output; answers the number of pixels written.
size_t decodeGifLzw(int32_t minimumCodeSize, const uint8_t* data, size_t dataSize, uint8_t* pixels,
                    size_t pixelCount);
