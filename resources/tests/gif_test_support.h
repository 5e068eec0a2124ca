// Test helpers for the GIF codec: a plain LZW encoder and GIF writer made
// from the format's description, a loaded image that frees itself, and the
// outside programs (ImageMagick, Pillow, gifsicle) that make and read files.
#pragma once

#include "resources/gif_decoder.h"
#include "resources/tests/image_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gif_test {

using Bytes = std::vector<uint8_t>;
using archive_test::putU16;
using archive_test::putU32;
using image_test::fileBytes;
using image_test::run;
using image_test::writeFileBytes;

// Codes of any width, least significant bit first, cut into data sub-blocks.
class CodeWriter {
  public:
    // After each call fewer than 8 bits stay in bits, so a code of up to 12 bits always fits. The
    // code is not masked to width: a value too large for it would run into the code that follows.
    // For example put(256, 9) emits 0x00 and keeps a single 1 bit; put(5, 9) then emits 0x0B,
    // which is 5 << 1 with that bit below it.
    void put(uint32_t code, int32_t width) {
        bits |= uint64_t{code} << count;
        count += width;
        while (count >= 8) {
            bytes.push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    Bytes subBlocks() {
        // A last partial byte is filled up with zero bits at its high end.
        if (count > 0)
            bytes.push_back(static_cast<uint8_t>(bits));
        bits = 0;
        count = 0;
        Bytes blocks;
        // 300 bytes become a block of 255 and one of 45, each behind its length byte, then the 0
        // that ends the list. The collected bytes are not cleared, so this is meant to be called
        // once, after the last put.
        for (size_t at = 0; at < bytes.size(); at += 255) {
            const size_t size = std::min<size_t>(255, bytes.size() - at);
            blocks.push_back(static_cast<uint8_t>(size));
            blocks.insert(blocks.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
        }
        blocks.push_back(0);
        return blocks;
    }

  private:
    Bytes bytes;
    uint64_t bits = 0;
    int32_t count = 0;
};

// A plain GIF LZW encoder: a clear code first, a new clear when the table is
// full, the end code last; the data sub-blocks with their terminator.
inline Bytes encodeLzw(const Bytes& pixels, int32_t minimumCodeSize) {
    CodeWriter writer;
    // Codes below clear stand for single pixels, clear + 1 is the end code and clear + 2 the first
    // free entry. Pixel values must therefore stay below clear, or they would be written as
    // control codes.
    const uint32_t clear = 1u << minimumCodeSize;
    int32_t width = minimumCodeSize + 1;
    uint32_t next = clear + 2;
    std::map<uint32_t, uint32_t> table;
    writer.put(clear, width);
    if (!pixels.empty()) {
        uint32_t prefix = pixels[0];
        for (size_t i = 1; i < pixels.size(); ++i) {
            // A string is known by the code of its beginning plus one more pixel. With a minimum
            // code size of 2, the pixels 1 1 1 1 give the codes 4 (clear), 1, 6, 1 and 5 (end),
            // where 6 is the entry made for the pair 1 1.
            const uint32_t key = prefix << 8 | pixels[i];
            auto found = table.find(key);
            if (found != table.end()) {
                prefix = found->second;
                continue;
            }
            writer.put(prefix, width);
            if (next < 4096) {
                table[key] = next;
                // The decoder widens its codes one code later, when it adds this entry.
                if (next == 1u << width && width < 12)
                    ++width;
                ++next;
            } else {
                // The clear code still goes out at the old width, since the decoder goes back to
                // short codes only after reading it.
                writer.put(clear, width);
                table.clear();
                width = minimumCodeSize + 1;
                next = clear + 2;
            }
            prefix = pixels[i];
        }
        // The loop leaves the last string unwritten. The decoder adds an entry on reading this
        // code too, so the end code may have to be one bit wider although no entry is made here:
        // with next at 512 and a width of 9 it takes 10 bits.
        writer.put(prefix, width);
        if (next < 4096 && next == 1u << width && width < 12)
            ++width;
    }
    writer.put(clear + 1, width);
    Bytes data{static_cast<uint8_t>(minimumCodeSize)};
    const Bytes blocks = writer.subBlocks();
    data.insert(data.end(), blocks.begin(), blocks.end());
    return data;
}

// The table-size field for a table of count (a power of two from 2 to 256) entries.
inline uint8_t tableSizeField(size_t count) {
    uint8_t field = 0;
    // A field of n means 2 << n entries: 2 entries give 0, 4 give 1 and 256 give 7.
    while ((2u << field) < count)
        ++field;
    return field;
}

struct FrameSpec {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    Bytes pixels;     // row order
    Bytes localTable; // red, green, blue triples; empty for none
    bool interlaced = false;
    // Without this no graphic control extension is written, and disposal, delay and transparent
    // have no effect.
    bool control = false;
    int32_t disposal = 0;
    int32_t delay = 0;
    // A negative index means no transparent colour.
    int32_t transparent = -1;
    int32_t minimumCodeSize = 8;
};

struct GifSpec {
    int32_t width = 0;
    int32_t height = 0;
    Bytes globalTable; // triples; empty for none
    int32_t background = 0;
    std::vector<FrameSpec> frames;
    // Exactly the first three characters are written, so the string must have at least three.
    const char* version = "89a";
};

inline Bytes rowsInInterlaceOrder(const FrameSpec& frame) {
    Bytes ordered;
    // First row and step of each pass. For 10 rows the order is 0 8, 4, 2 6, 1 3 5 7 9; a pass
    // that starts below a short frame adds nothing. The frame must hold width * height pixels, as
    // rows are copied without a check.
    const int32_t passes[4][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    for (const auto& pass : passes)
        for (int32_t y = pass[0]; y < frame.height; y += pass[1])
            ordered.insert(ordered.end(), frame.pixels.begin() + y * frame.width,
                           frame.pixels.begin() + (y + 1) * frame.width);
    return ordered;
}

inline Bytes buildGif(const GifSpec& spec) {
    Bytes bytes{'G',
                'I',
                'F',
                static_cast<uint8_t>(spec.version[0]),
                static_cast<uint8_t>(spec.version[1]),
                static_cast<uint8_t>(spec.version[2])};
    putU16(bytes, spec.width);
    putU16(bytes, spec.height);
    const bool global = !spec.globalTable.empty();
    // 0x80 announces the table and the low three bits give its size: 256 colours make 0xF7.
    // Without a table the whole byte is 0.
    bytes.push_back(global ? static_cast<uint8_t>(0x80 | 0x70 | tableSizeField(spec.globalTable.size() / 3))
                           : 0);
    bytes.push_back(static_cast<uint8_t>(spec.background));
    bytes.push_back(0);
    bytes.insert(bytes.end(), spec.globalTable.begin(), spec.globalTable.end());
    for (const FrameSpec& frame : spec.frames) {
        if (frame.control) {
            // The disposal sits above the transparency bit: disposal 2 with a transparent colour
            // gives 9.
            const uint8_t packed =
                static_cast<uint8_t>(frame.disposal << 2 | (frame.transparent >= 0 ? 1 : 0));
            bytes.insert(bytes.end(), {0x21, 0xF9, 4, packed});
            putU16(bytes, frame.delay);
            // The index byte has a fixed place in the block, so it is written as 0 when there is
            // no transparent colour; the low bit of packed tells the two apart.
            bytes.push_back(static_cast<uint8_t>(frame.transparent >= 0 ? frame.transparent : 0));
            bytes.push_back(0);
        }
        bytes.push_back(0x2C);
        putU16(bytes, frame.left);
        putU16(bytes, frame.top);
        putU16(bytes, frame.width);
        putU16(bytes, frame.height);
        const bool local = !frame.localTable.empty();
        bytes.push_back(
            static_cast<uint8_t>((local ? 0x80 | tableSizeField(frame.localTable.size() / 3) : 0) |
                                 (frame.interlaced ? 0x40 : 0)));
        bytes.insert(bytes.end(), frame.localTable.begin(), frame.localTable.end());
        // The pixel count is not compared with the frame's width and height, so a frame that is
        // not interlaced can carry too few or too many pixels.
        const Bytes data =
            encodeLzw(frame.interlaced ? rowsInInterlaceOrder(frame) : frame.pixels, frame.minimumCodeSize);
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    bytes.push_back(0x3B);
    return bytes;
}

// count triples of a grey ramp, each step apart.
inline Bytes greyTable(int32_t count, int32_t step = 1) {
    Bytes table;
    for (int32_t i = 0; i < count; ++i)
        table.insert(table.end(), 3, static_cast<uint8_t>(i * step));
    return table;
}

inline Bytes text(const std::string& value) {
    return Bytes(value.begin(), value.end());
}

inline FrameSpec frameOf(int32_t left, int32_t top, int32_t width, int32_t height, Bytes pixels) {
    FrameSpec frame;
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    frame.pixels = std::move(pixels);
    return frame;
}

inline uint8_t* heapCopy(const Bytes& bytes) {
    // malloc(0) may return null, so empty input still asks for one byte. The caller owns the
    // block.
    auto* copy = static_cast<uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    return copy;
}

// A gifImage loaded from bytes; it frees what the decoder hung on it.
struct LoadedGif {
    // The braces initialise the image, so the destructor can run even when nothing was loaded.
    gifImage image{};
    bool loaded = false;
    LoadedGif() = default;
    // A copy would hold the same pointers, and both destructors would release them.
    LoadedGif(const LoadedGif&) = delete;
    LoadedGif& operator=(const LoadedGif&) = delete;
    ~LoadedGif() { freeGifImage(&image); }

    int32_t bytesPerPixel() const { return (image.flags & gifTrueColour) ? 3 : 1; }
    size_t planeSize() const {
        return static_cast<size_t>(image.width) * static_cast<size_t>(image.height) *
               static_cast<size_t>(bytesPerPixel());
    }
    Bytes plane(int32_t which = 0) const {
        // Planes lie one after another in work: a true-colour picture of 2 x 2 takes 12 bytes, so
        // plane 1 starts at byte 12. The result is a copy, which later frames do not change.
        const uint8_t* start = image.work + which * planeSize();
        return Bytes(start, start + planeSize());
    }
    // The pointers still belong to the image and must not be used after it is gone.
    std::vector<const gifFrame*> frames() const {
        std::vector<const gifFrame*> list;
        for (const gifFrameNode* node = image.head; node; node = node->next)
            list.push_back(node->frame);
        return list;
    }
};

// Composes the first frame and steps through the rest, keeping each picture.
inline std::vector<Bytes> playAll(LoadedGif& gif, const uint8_t* background = nullptr) {
    std::vector<Bytes> pictures;
    // This runs whatever the frame count is, so the image must have loaded. The background is
    // passed only to the steps after it; three frames mean this call and two advances.
    gifComposeFrame(&gif.image, nullptr);
    pictures.push_back(gif.plane());
    for (uint32_t i = 1; i < gif.image.frameCount; ++i) {
        gifAdvanceFrame(&gif.image, background);
        pictures.push_back(gif.plane());
    }
    return pictures;
}

// Loads bytes with the given flags and, when given, a target palette of
// red-green-blue triples (stored in the order flags select).
inline std::unique_ptr<LoadedGif> loadGif(const Bytes& bytes, uint8_t flags,
                                          const Bytes& targetTriples = {}) {
    // LoadedGif can be neither copied nor moved, hence the pointer. It is never null: after a
    // failed read the caller finds loaded false.
    auto gif = std::make_unique<LoadedGif>();
    gif->image.flags = flags;
    gif->image.input = heapCopy(bytes);
    gif->image.inputSize = static_cast<int32_t>(bytes.size());
    if (!targetTriples.empty()) {
        const auto count = static_cast<int32_t>(targetTriples.size() / 3);
        gif->image.palette = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(count) * 4));
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t* triple = &targetTriples[static_cast<size_t>(i) * 3];
            // Palette entries take 4 bytes against 3 in the source, the last one 0. The triple 10,
            // 20, 30 is stored as 30, 20, 10, 0 when blue comes first.
            uint8_t* entry = gif->image.palette + i * 4;
            const bool blueFirst = flags & gifBlueGreenRed;
            entry[0] = blueFirst ? triple[2] : triple[0];
            entry[1] = triple[1];
            entry[2] = blueFirst ? triple[0] : triple[2];
            entry[3] = 0;
        }
        gif->image.paletteCount = count;
    }
    // The flags, input and palette must be set before this call, which takes nothing but the
    // image.
    gif->loaded = readGifImage(&gif->image);
    return gif;
}

} // namespace gif_test
