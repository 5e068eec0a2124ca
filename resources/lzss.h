// The LZSS coder of the GIF cache form: a 4096-byte ring that starts as
// spaces, groups of a flag byte and eight literals or (position, length) pairs.
#pragma once

#include <cstdint>

constexpr int32_t lzssRingSize = 4096;
constexpr int32_t lzssMaxMatch = 18;
// A match this long or shorter goes out as literals.
constexpr int32_t lzssMatchThreshold = 2;
// The first write position; the ring before it holds spaces.
constexpr int32_t lzssStartPosition = lzssRingSize - lzssMaxMatch;

// Codes inputLength bytes into output (outputCapacity bytes). Answers the
// code length, or inputLength + 1 when the code would grow longer than the
// input or than the output buffer; the encoder stops there.
int32_t lzssEncode(const uint8_t* input, uint8_t* output, int32_t inputLength, int32_t outputCapacity);

// Decodes codeLength bytes of code into output, never more than
// outputCapacity bytes. Answers the number of bytes output; a group cut
// short by the end of the code ends the output there. Bytes of output past
// the answer (and within the capacity) may be overwritten.
int32_t lzssDecode(const uint8_t* code, uint8_t* output, int32_t codeLength, int32_t outputCapacity);
