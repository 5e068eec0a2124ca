// A small FLIC writer for the player's tests.
#include "resources/tests/flic_writer.h"

#include "platform/little_endian.h"
#include "resources/flic_player.h"
#include "resources/tests/archive_test_support.h"

#include <stdexcept>

namespace image_test {
namespace {

using archive_test::putU16;
using archive_test::putU32;

// Equal bytes from start, at most limit of them.
int32_t equalRun(const uint8_t* bytes, int32_t start, int32_t end, int32_t limit) {
    // The count starts at 1 without looking at end, so callers must pass a start that lies inside
    // the range.
    int32_t length = 1;
    while (start + length < end && length < limit && bytes[start + length] == bytes[start])
        ++length;
    return length;
}

// Packets of one line of byte runs: fills for three or more equal bytes, else copies.
void encodeRunLine(const uint8_t* row, int32_t width, Bytes& out) {
    for (int32_t x = 0; x < width;) {
        // The cap of 127 keeps the count within a signed byte, whose sign tells fills from copies.
        // A stretch of 130 equal bytes becomes a fill of 127 and then a fill of 3.
        const int32_t run = equalRun(row, x, width, 127);
        if (run >= 3) {
            out.push_back(static_cast<uint8_t>(run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        int32_t length = 0;
        // The copy grows until three equal bytes begin, so that they can become a fill of their
        // own. For 5 6 7 7 7 it stops at length 2, giving the copy FE 05 06 and then the fill 03
        // 07.
        while (x + length < width && length < 127 && equalRun(row, x + length, width, 3) < 3)
            ++length;
        if (length == 0)
            length = 1;
        // In byte runs a negative count means a copy and a positive one a fill. encodeLineDelta
        // and encodeWordDelta use the opposite signs.
        out.push_back(static_cast<uint8_t>(-length));
        out.insert(out.end(), row + x, row + x + length);
        x += length;
    }
}

} // namespace

Bytes flicFrameBytes(const FlicFrame& frame) {
    Bytes chunks;
    for (const FlicChunk& chunk : frame) {
        // A chunk's size field counts its own header as well as its data, so an empty chunk still
        // has the size of a header.
        putU32(chunks, static_cast<uint32_t>(flicChunkHeaderSize + chunk.data.size()));
        putU16(chunks, chunk.type);
        chunks.insert(chunks.end(), chunk.data.begin(), chunk.data.end());
    }
    Bytes bytes;
    // The frame's size covers its header and all its chunks, which is why the chunks are laid out
    // before the header is written.
    putU32(bytes, static_cast<uint32_t>(flicFrameHeaderSize + chunks.size()));
    putU16(bytes, flicFrameMagic);
    putU16(bytes, static_cast<uint32_t>(frame.size()));
    // Pads the fields written so far with zeros up to the full header size, so that the chunks
    // begin where a reader expects them.
    bytes.resize(flicFrameHeaderSize, 0);
    bytes.insert(bytes.end(), chunks.begin(), chunks.end());
    return bytes;
}

Bytes flicFileBytes(uint16_t magic, uint16_t width, uint16_t height, uint16_t frameCount,
                    const std::vector<FlicFrame>& frames) {
    Bytes body;
    uint32_t secondFrame = 0;
    for (const FlicFrame& frame : frames) {
        const Bytes bytes = flicFrameBytes(frame);
        body.insert(body.end(), bytes.begin(), bytes.end());
        // Right after the first frame is appended, the end of the body is where the second frame
        // starts. The header size makes the value nonzero, so later frames don't overwrite it.
        // With a single frame it is the end of the file, and with none it stays 0.
        if (secondFrame == 0)
            secondFrame = static_cast<uint32_t>(flicHeaderSize + body.size());
    }
    Bytes file(flicHeaderSize, 0);
    storeU32(file.data(), static_cast<uint32_t>(flicHeaderSize + body.size()));
    storeU16(file.data() + 4, magic);
    storeU16(file.data() + 6, frameCount);
    storeU16(file.data() + 8, width);
    storeU16(file.data() + 10, height);
    storeU16(file.data() + 12, 8);
    // The speed field has a different unit in each format: an FLI counts 1/70 seconds and an FLC
    // milliseconds, so 5 and 70 are nearly the same pace.
    storeU32(file.data() + 16, magic == flicMagicFli ? 5 : 70);
    if (magic == flicMagicFlc) {
        storeU32(file.data() + 80, flicHeaderSize);
        storeU32(file.data() + 84, secondFrame);
    }
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

Bytes encodeColorMap(const Bytes& colours) {
    Bytes out;
    // The packet count comes first, then the packet: entries to skip, number of colours, and the
    // colours. The size of colours must be a multiple of three, for 1 to 256 entries.
    putU16(out, 1);
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(colours.size() / 3)); // 256 colours are written as 0
    out.insert(out.end(), colours.begin(), colours.end());
    return out;
}

Bytes encodeByteRun(const Bytes& pixels, int32_t width, int32_t height) {
    Bytes out;
    for (int32_t y = 0; y < height; ++y) {
        // The line's packet count is left at 0. The end of a line follows from the width instead,
        // since encodeRunLine's packets cover exactly width pixels.
        out.push_back(0);
        encodeRunLine(pixels.data() + size_t(y) * width, width, out);
    }
    return out;
}

Bytes encodeLineDelta(const Bytes& before, const Bytes& after, int32_t width, int32_t height) {
    auto rowChanged = [&](int32_t y) {
        for (int32_t x = 0; x < width; ++x)
            if (before[size_t(y) * width + x] != after[size_t(y) * width + x])
                return true;
        return false;
    };
    int32_t first = 0;
    while (first < height && !rowChanged(first))
        ++first;
    // For equal pictures first has reached height, so this loop doesn't run, last stays below
    // first, and the output is just two zero words.
    int32_t last = height - 1;
    while (last >= first && !rowChanged(last))
        --last;
    Bytes out;
    putU16(out, first < height ? first : 0);
    putU16(out, first < height ? last - first + 1 : 0);
    // An unchanged line between two changed ones still needs its place, and takes a single packet
    // count byte of 0.
    for (int32_t y = first; y <= last; ++y) {
        const uint8_t* old = before.data() + size_t(y) * width;
        const uint8_t* row = after.data() + size_t(y) * width;
        Bytes packets;
        int32_t packetCount = 0;
        for (int32_t x = 0;;) {
            // x is where the previous packet ended and changed is the next differing pixel. Equal
            // pixels at the end of a line need no packet.
            int32_t changed = x;
            while (changed < width && old[changed] == row[changed])
                ++changed;
            if (changed == width)
                break;
            // A skip is one byte, so wider gaps are bridged by packets that skip 255 and carry
            // nothing. A gap of 600 takes two of them and leaves a skip of 90 for the real packet.
            for (; changed - x > 255; x += 255, ++packetCount) {
                packets.push_back(255);
                packets.push_back(0);
            }
            int32_t length = 0;
            while (changed + length < width && length < 127 && old[changed + length] != row[changed + length])
                ++length;
            packets.push_back(static_cast<uint8_t>(changed - x));
            // Only a changed stretch that is equal throughout becomes a fill, marked by a negative
            // count. A stretch such as 7 7 7 8 is copied whole.
            if (equalRun(row, changed, changed + length, 127) == length && length >= 3) {
                packets.push_back(static_cast<uint8_t>(-length));
                packets.push_back(row[changed]);
            } else {
                packets.push_back(static_cast<uint8_t>(length));
                packets.insert(packets.end(), row + changed, row + changed + length);
            }
            ++packetCount;
            x = changed + length;
        }
        if (packetCount > 255)
            throw std::length_error("too many packets on a line");
        out.push_back(static_cast<uint8_t>(packetCount));
        out.insert(out.end(), packets.begin(), packets.end());
    }
    return out;
}

Bytes encodeWordDelta(const Bytes& before, const Bytes& after, int32_t width, int32_t height) {
    if (width % 2 != 0)
        throw std::invalid_argument("word deltas of odd widths need the last-byte word");
    // x is a byte offset into the line, not a word index, so the callers below step it by two.
    auto wordAt = [width](const Bytes& pixels, int32_t y, int32_t x) {
        return loadU16(pixels.data() + size_t(y) * width + x);
    };
    Bytes lines;
    int32_t lineCount = 0;
    int32_t skipped = 0;
    for (int32_t y = 0; y < height; ++y) {
        Bytes packets;
        int32_t packetCount = 0;
        for (int32_t x = 0;;) {
            int32_t changed = x;
            // Pixels are compared in pairs, so one changed pixel also rewrites its neighbour. With
            // an even width, changed lands exactly on width at the end.
            while (changed < width && wordAt(before, y, changed) == wordAt(after, y, changed))
                changed += 2;
            if (changed == width)
                break;
            // 254 is the largest even skip a byte can hold, which keeps x on a word boundary. A
            // gap of 300 becomes a skip of 254 and one of 46.
            for (; changed - x > 254; x += 254, ++packetCount) {
                packets.push_back(254);
                packets.push_back(0);
            }
            int32_t words = 0;
            while (changed + 2 * words < width && words < 127 &&
                   wordAt(before, y, changed + 2 * words) != wordAt(after, y, changed + 2 * words))
                ++words;
            int32_t same = 1;
            while (same < words && wordAt(after, y, changed + 2 * same) == wordAt(after, y, changed))
                ++same;
            packets.push_back(static_cast<uint8_t>(changed - x));
            // The count is in words, not bytes. A fill pays from two equal words on, since it
            // stores the word once.
            if (same == words && words >= 2) {
                packets.push_back(static_cast<uint8_t>(-words));
                putU16(packets, wordAt(after, y, changed));
            } else {
                packets.push_back(static_cast<uint8_t>(words));
                const uint8_t* row = after.data() + size_t(y) * width;
                packets.insert(packets.end(), row + changed, row + changed + 2 * words);
            }
            ++packetCount;
            x = changed + 2 * words;
        }
        if (packetCount == 0) {
            ++skipped;
            continue;
        }
        // The skip is written only when a changed line follows, so unchanged lines at the bottom
        // leave no trace. As a negative word it can be told from a packet count: three skipped
        // lines give 0xFFFD.
        if (skipped > 0)
            putU16(lines, static_cast<uint16_t>(-skipped));
        skipped = 0;
        putU16(lines, static_cast<uint32_t>(packetCount));
        lines.insert(lines.end(), packets.begin(), packets.end());
        // Skip words are not counted, only lines that carry packets. The total stands before the
        // lines in the chunk, so they are collected separately first.
        ++lineCount;
    }
    Bytes out;
    putU16(out, static_cast<uint32_t>(lineCount));
    out.insert(out.end(), lines.begin(), lines.end());
    return out;
}

} // namespace image_test
