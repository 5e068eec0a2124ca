// A small FLIC writer for the player's tests: file and frame layout, and
// encoders for the chunk types the player decodes.
#pragma once

#include <cstdint>
#include <vector>

namespace image_test {

using Bytes = std::vector<uint8_t>;

struct FlicChunk {
    uint16_t type;
    Bytes data;
};
using FlicFrame = std::vector<FlicChunk>;

// A frame: its 16-byte header, then each chunk with its 6-byte header.
Bytes flicFrameBytes(const FlicFrame& frame);
// A whole file: the 128-byte header, then the frames. frameCount is what the
// header says (the ring frame is not counted); an FLC's header points at its
// first and second frames.
Bytes flicFileBytes(uint16_t magic, uint16_t width, uint16_t height, uint16_t frameCount,
                    const std::vector<FlicFrame>& frames);

// One packet of count colours from entry 0 (red, green, blue each).
Bytes encodeColorMap(const Bytes& colours);
// Byte runs of a whole picture: runs of three or more equal bytes, else copies.
Bytes encodeByteRun(const Bytes& pixels, int32_t width, int32_t height);
// The lines from the first to the last one that changed, as byte packets.
Bytes encodeLineDelta(const Bytes& before, const Bytes& after, int32_t width, int32_t height);
// Word packets of the changed lines, unchanged lines skipped; even widths.
Bytes encodeWordDelta(const Bytes& before, const Bytes& after, int32_t width, int32_t height);

} // namespace image_test
