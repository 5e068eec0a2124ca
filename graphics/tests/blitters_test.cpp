// The blitters against a plain pixel-by-pixel model of the transfer modes,
// and their own cases: transparency, key colours, fills, outlines, keyed rows.
#include "graphics/blitters.h"

#include "graphics/colour_lookup.h"
#include "graphics/keyed_rows.h"
#include "graphics/tests/kernel_fixture.h"
#include "graphics/tests/palette_loader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// ---- The model, written from the tables of modes and conversions ----------

uint32_t maskOf(int32_t bits) {
    // Any depth other than 8 or 16 takes the 24-bit mask. A 16-bit pixel keeps bit 15 here,
    // although the conversion to 24 bits ignores it.
    return bits == 8 ? 0xFFu : bits == 16 ? 0xFFFFu : 0xFFFFFFu;
}

// The lowest byte comes first, so the bytes 56 34 12 in hex load as 0x123456. Going byte by byte
// lets three-byte pixels start at any address.
uint32_t loadPixel(const uint8_t* p, int32_t bits) {
    uint32_t value = 0;
    for (int32_t i = 0; i < bits / 8; ++i)
        value |= static_cast<uint32_t>(p[i]) << (8 * i);
    return value;
}

// Writes exactly bits / 8 bytes and drops the higher bits of value, so storing a 24-bit pixel
// leaves the first byte of its neighbour alone.
void storePixel(uint8_t* p, int32_t bits, uint32_t value) {
    for (int32_t i = 0; i < bits / 8; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Packs the entry with red in the top byte, the same layout that loadPixel gives a 24-bit pixel,
// so the two can be compared directly.
uint32_t paletteColour(uint32_t index) {
    const colorEntry& e = colorTable[index];
    return static_cast<uint32_t>(e.red) << 16 | static_cast<uint32_t>(e.green) << 8 | e.blue;
}

// The first palette entry of exactly this colour, else 0.
uint32_t firstIndexOf(uint32_t colour) {
    // The ascending search settles duplicates: entries 3 and 9 share a colour in these tests, so 9
    // is not returned for it. A result of 0 means either that entry 0 matched or that nothing did.
    for (uint32_t i = 0; i < 256; ++i)
        if (paletteColour(i) == colour)
            return i;
    return 0;
}

// Handles the depth pairs listed in members. Equal depths return the raw value untouched, so bit
// 15 of a 16-bit pixel survives a plain copy.
uint32_t modelConvert(uint32_t raw, int32_t from, int32_t to) {
    if (from == to)
        return raw;
    if (from == 8)
        return paletteColour(raw);
    if (from == 16) {
        // Each five-bit channel moves to the top of its byte and the low three bits stay 0. For
        // example 0x2A5B splits into 10, 18 and 27 and becomes 0x5090D8.
        const uint32_t red = raw >> 10 & 31, green = raw >> 5 & 31, blue = raw & 31;
        return red << 3 << 16 | green << 3 << 8 | blue << 3;
    }
    if (to == 8)
        return firstIndexOf(raw);
    // Keeps the top five bits of each channel by truncation, without rounding: 0xABCDEF gives 21,
    // 25 and 29, packed as 0x573D. Bit 15 of the result is 0.
    return (raw >> 19 & 31) << 10 | (raw >> 11 & 31) << 5 | (raw >> 3 & 31);
}

// The sixteen modes are the sixteen possible bitwise functions of source and destination. Within
// modes 0 to 7, adding 4 inverts the source: mode 3 is ~s & d and mode 7 is s & d. Modes 8 and 12
// ignore both operands.
uint32_t modelCombine(int32_t mode, uint32_t s, uint32_t d, uint32_t mask) {
    uint32_t result = 0;
    switch (mode) {
    case 0:
        result = s;
        break;
    case 1:
        result = s | d;
        break;
    case 2:
        result = s ^ d;
        break;
    case 3:
        result = ~s & d;
        break;
    case 4:
        result = ~s;
        break;
    case 5:
        result = ~s | d;
        break;
    case 6:
        result = ~s ^ d;
        break;
    case 7:
        result = s & d;
        break;
    case 8:
        result = 0;
        break;
    case 9:
        result = s | ~d;
        break;
    case 10:
        result = d;
        break;
    case 11:
        result = s & ~d;
        break;
    case 12:
        result = mask;
        break;
    case 13:
        result = ~s | ~d;
        break;
    case 14:
        result = ~d;
        break;
    case 15:
        result = ~s & ~d;
        break;
    }
    // Inversion also sets the bits above the pixel's depth, so they are cut off here: for an 8-bit
    // source of 5, mode 4 yields 0xFFFFFFFA, which becomes 0xFA.
    return result & mask;
}

// Pairs a blitter with what the model needs to imitate it: the depths choose the conversion, and
// the walk chooses the step, the first pixel and the set of overlapping layouts.
struct Member {
    const char* name;
    BlitterEntry entry;
    int32_t sourceBits, destinationBits;
    RowWalk walk;
};

// Each depth pair appears twice, once for each walk. The table drives the comparison with the
// model and also the check of blitterFor, so a new blitter entered here is covered by both.
const Member members[] = {
    {"Blit8To8", Blit8To8, 8, 8, RowWalk::leftToRight},
    {"Blit8To8Rev", Blit8To8Rev, 8, 8, RowWalk::rightToLeft},
    {"Blit8To24", Blit8To24, 8, 24, RowWalk::leftToRight},
    {"Blit8To24Rev", Blit8To24Rev, 8, 24, RowWalk::rightToLeft},
    {"Blit24To8", Blit24To8, 24, 8, RowWalk::leftToRight},
    {"Blit24To8Rev", Blit24To8Rev, 24, 8, RowWalk::rightToLeft},
    {"Blit24To24", Blit24To24, 24, 24, RowWalk::leftToRight},
    {"Blit24To24Rev", Blit24To24Rev, 24, 24, RowWalk::rightToLeft},
    {"Blit24To16", Blit24To16, 24, 16, RowWalk::leftToRight},
    {"Blit24To16Rev", Blit24To16Rev, 24, 16, RowWalk::rightToLeft},
    {"Blit16To24", Blit16To24, 16, 24, RowWalk::leftToRight},
    {"Blit16To24Rev", Blit16To24Rev, 16, 24, RowWalk::rightToLeft},
    {"Blit16To16", Blit16To16, 16, 16, RowWalk::leftToRight},
    {"Blit16To16Rev", Blit16To16Rev, 16, 16, RowWalk::rightToLeft},
};

// The call as a blitter receives it.
struct Call {
    int32_t mode;
    // The address of the first pixel visited, which for a right-to-left walk is the last column of
    // a row and for upward copies lies in the bottom row.
    uint8_t* destination;
    const uint8_t* source;
    // Both skips count pixels, not bytes, and are added after the walk along a row. They may be
    // negative.
    int32_t width, rows, sourceSkip, destinationSkip;
    // The key is in the destination's format, because it is compared with the converted pixel and
    // not with the raw source.
    uint32_t key, outline;
};

// Mode 36 as its steps read: the row pass, then the column pass.
void modelOutline(const Member& m, const Call& c) {
    // In the passes below a cut of 1 concerns the first row, 2 the last row, 3 the first column
    // and 4 the last column; other values leave no side open.
    const int32_t bits = m.sourceBits, bytes = bits / 8, cut = outlineCutSide;
    // A forward walk covers width pixels before the skip is added, so their sum is the distance
    // between rows. For bottom-up copies it is negative, and row 0 is then the first row walked,
    // not the top one.
    const ptrdiff_t sourceStride = (c.sourceSkip + c.width) * bytes;
    const ptrdiff_t destinationStride = (c.destinationSkip + c.width) * bytes;
    auto source = [&](int32_t row, int32_t column) { return c.source + row * sourceStride + column * bytes; };
    auto destination = [&](int32_t row, int32_t column) {
        return c.destination + row * destinationStride + column * bytes;
    };
    // The source is read afresh on each call. When source and destination overlap, the answer can
    // depend on what has already been written, so the order of reads and writes in both passes is
    // part of the model.
    auto inside = [&](int32_t row, int32_t column) {
        return (loadPixel(source(row, column), bits) & maskOf(bits)) != c.key;
    };
    // Copies the shape and borders the two ends of each horizontal run. A run in columns 1 to 3 of
    // a wider row gets the outline at 1, when it is entered, and at 3, when column 4 turns out to
    // be outside.
    for (int32_t r = 0; r < c.rows; ++r) {
        bool in = false;
        for (int32_t col = 0; col < c.width; ++col) {
            // Spares the border at the cut edge. With cut 4 this covers a run that starts in the
            // last column and also one that ends just before it, whose closing pixel keeps its
            // copy in this pass.
            const bool exception = (cut == 3 && col == 0) || (col == c.width - 1 && cut == 4);
            if (inside(r, col)) {
                storePixel(destination(r, col), bits, loadPixel(source(r, col), bits));
                if (!in) {
                    in = true;
                    // The pixel has just been copied, and the outline replaces that copy. When the
                    // border is spared, the copied value is what remains.
                    if (!exception)
                        storePixel(destination(r, col), bits, c.outline);
                }
            } else if (in) {
                in = false;
                // The end of a run is only noticed one column late, hence col - 1. That index
                // cannot be negative, since in is set only by an earlier column of the same row.
                if (!exception)
                    storePixel(destination(r, col - 1), bits, c.outline);
            }
        }
        // A run that reaches the last column meets no outside pixel to close it, so its border is
        // drawn after the loop, unless that side is cut.
        if (cut != 4 && in)
            storePixel(destination(r, c.width - 1), bits, c.outline);
    }
    // The second pass copies nothing. It only adds the border at the top and bottom of each
    // vertical run, over the pixels left by the row pass.
    for (int32_t col = 0; col < c.width; ++col) {
        bool in = false;
        for (int32_t r = 0; r < c.rows; ++r) {
            if (inside(r, col)) {
                if (!in) {
                    in = true;
                    if (!(cut == 1 && r == 0))
                        storePixel(destination(r, col), bits, c.outline);
                }
            } else if (in) {
                in = false;
                if (!(cut == 1 && r == 0))
                    storePixel(destination(r - 1, col), bits, c.outline);
            }
        }
        // As with the rows, a run still open at the last row is closed here, unless the bottom is
        // cut.
        if (cut != 2 && in)
            storePixel(destination(c.rows - 1, col), bits, c.outline);
    }
}

// Pixel by pixel in the member's direction, the skips added after each row.
void modelBlit(const Member& m, const Call& c) {
    const bool sameFormat = m.sourceBits == m.destinationBits;
    if (c.mode == 36) {
        // For every other member mode 36 is expected to change nothing, so the model returns
        // without writing and the comparison then demands an untouched destination.
        if (sameFormat && m.sourceBits != 8 && m.walk == RowWalk::leftToRight)
            modelOutline(m, c);
        return;
    }
    const int32_t sourceBytes = m.sourceBits / 8, destinationBytes = m.destinationBits / 8;
    const int32_t step = m.walk == RowWalk::leftToRight ? 1 : -1;
    const uint32_t mask = maskOf(m.destinationBits);
    // For an 8-bit destination only the low byte of the key counts. Otherwise a key such as
    // 0x5A5A03 could not equal any converted index.
    const uint32_t key = m.destinationBits == 8 ? c.key & 0xFF : c.key;
    const uint8_t* s = c.source;
    uint8_t* d = c.destination;
    // The pointers are carried from pixel to pixel and row to row as a blitter's call describes
    // them, not computed from coordinates. This gives overlapping copies a definite order of reads
    // and writes.
    for (int32_t row = 0; row < c.rows; ++row) {
        for (int32_t i = 0; i < c.width; ++i, s += step * sourceBytes, d += step * destinationBytes) {
            const uint32_t raw = loadPixel(s, m.sourceBits) & maskOf(m.sourceBits);
            const uint32_t converted = modelConvert(raw, m.sourceBits, m.destinationBits);
            const uint32_t old = loadPixel(d, m.destinationBits);
            // Modes 16 to 31 repeat 0 to 15 but pass over source pixels that are 0, judged on the
            // raw value before conversion. Modes 24 and 26 write nothing at all. Mode 32 copies
            // all but the key and 34 only the key; 33, 35 and higher values fall through every
            // branch.
            if (c.mode < 16)
                storePixel(d, m.destinationBits, modelCombine(c.mode, converted, old, mask));
            else if (c.mode < 32 && raw != 0 && c.mode != 24 && c.mode != 26)
                storePixel(d, m.destinationBits, modelCombine(c.mode - 16, converted, old, mask));
            else if ((c.mode == 32 && converted != key) || (c.mode == 34 && converted == key))
                storePixel(d, m.destinationBits, converted);
        }
        // The skip is not multiplied by step: its sign already allows for the direction of the
        // walk.
        s += c.sourceSkip * sourceBytes;
        d += c.destinationSkip * destinationBytes;
    }
}

// ---- Buffers and layouts ---------------------------------------------------

// Where a copy lies in its buffers: grafmap-like blocks of rows, with a
// margin of guard bytes on either side.
struct Layout {
    const char* name;
    // The positions below name the top left corner of the block for both walks; callFor moves to
    // the corner where the copy starts.
    int32_t width, rows;
    int32_t sourceX, sourceY, destinationX, destinationY;
    bool sharedBuffer; // source and destination in one block (equal depths only)
    bool upwards;      // rows from the last up: negative skips
};

// Separate destinations are wider than sources, so that the two skips differ.
constexpr int32_t bufferWidth = 23, destinationWidth = 29, bufferHeight = 9, guardBytes = 16;

// Each block must fit its buffer, 23 by 9 pixels for the source and 29 by 9 for the destination.
// The full-width row sits in source row 8, the last one, and has a source skip of 0 but a
// destination skip of 6.
const Layout separateLayouts[] = {
    {"odd width, top down", 7, 5, 2, 1, 9, 3, false, false},
    {"odd width, bottom up", 7, 5, 2, 1, 9, 3, false, true},
    {"one column", 1, 6, 4, 2, 0, 0, false, false},
    {"one row, full width", bufferWidth, 1, 0, 8, 0, 0, false, false},
    {"wide block, bottom up", 19, 8, 3, 0, 1, 1, false, true},
};
// Overlapping copies inside one block, each in the direction that reads every
// source pixel before it is written: sources right of their destinations for
// the forward members, left of them for the reverse ones, and rows from the
// bottom up where the source lies above.
const Layout forwardOverlaps[] = {
    {"shifted left by one", 13, 4, 4, 2, 3, 2, true, false},
    {"up and left", 11, 5, 6, 3, 2, 1, true, false},
    {"down and left, bottom up", 11, 5, 6, 1, 2, 3, true, true},
};
// In the first layout source columns 3 to 15 go to 4 to 16. Walking from the right, column 15 is
// read and sent to 16 before column 14 overwrites it.
const Layout reverseOverlaps[] = {
    {"shifted right by one", 13, 4, 3, 2, 4, 2, true, false},
    {"down and right, bottom up", 11, 5, 2, 1, 6, 3, true, true},
    {"up and right", 11, 5, 2, 3, 6, 1, true, false},
};

struct Buffer {
    int32_t bits, width;
    std::vector<uint8_t> bytes;
    // The vector starts zeroed, and rows are packed without padding. A 24-bit source buffer takes
    // 32 guard bytes and 621 pixel bytes.
    Buffer(int32_t bitsPerPixel, int32_t pixelsPerRow)
        : bits(bitsPerPixel), width(pixelsPerRow),
          bytes(2 * guardBytes + pixelsPerRow * bufferHeight * bitsPerPixel / 8) {}
    // Pixel (0, 0) begins at byte 16, just past the leading guard.
    uint8_t* pixel(int32_t x, int32_t y) { return bytes.data() + guardBytes + (y * width + x) * (bits / 8); }
};

// Skips and first pixels as a copy chooses them for its walk and its rows.
Call callFor(const Layout& l, RowWalk walk, Buffer& source, Buffer& destination, int32_t mode, uint32_t key,
             uint32_t outline) {
    const bool forward = walk == RowWalk::leftToRight;
    // A right-to-left walk starts at the right end of the row, width - 1 columns into the block.
    const int32_t column = forward ? 0 : l.width - 1;
    const int32_t row = l.upwards ? l.rows - 1 : 0;
    // The skip must turn the end of one row into the start of the next. For 7 pixels in a 23-pixel
    // row, a forward walk needs 16 going down and -30 going up; a reverse walk needs 30 going down
    // and -16 going up. Each time the net move is one row of 23.
    auto skip = [&](int32_t w) {
        return forward ? (l.upwards ? -(w + l.width) : w - l.width)
                       : (l.upwards ? -(w - l.width) : w + l.width);
    };
    return Call{mode,
                destination.pixel(l.destinationX + column, l.destinationY + row),
                source.pixel(l.sourceX + column, l.sourceY + row),
                l.width,
                l.rows,
                skip(source.width),
                skip(destination.width),
                key,
                outline};
}

class Blitters : public StartedKernel {
  protected:
    void SetUp() override {
        // The base set-up comes first, so that nothing it does to the palette can replace the one
        // loaded below.
        StartedKernel::SetUp();
        // Entry 9 repeats entry 3, so lookups must find the first index.
        std::array<uint32_t, colorTableSize> colours;
        for (size_t i = 0; i < colours.size(); ++i)
            colours[i] = kernel_test::scatteredColour(i == 9 ? 3 : i);
        kernel_test::loadPalette(colours);
    }

    // Source pixels drawn from 0, the key's source value and others, so that
    // every mode meets transparent, keyed and plain pixels in runs.
    void fillSource(Buffer& buffer, uint32_t keySource) {
        // Of ten equally likely picks, three repeat the previous pixel, two give 0, two give the
        // key and three give another value.
        std::uniform_int_distribution<int> pick(0, 9);
        const size_t pixels = static_cast<size_t>(buffer.width) * bufferHeight;
        // Starting from 0 makes an opening repeat a transparent pixel.
        uint32_t previous = 0;
        for (size_t i = 0; i < pixels; ++i) {
            uint32_t value;
            const int choice = pick(generator);
            if (choice < 3)
                value = previous; // runs
            else if (choice < 5)
                value = 0;
            else if (choice < 7)
                value = keySource;
            else
                value = otherPixel(buffer.bits);
            previous = value;
            // A plain running index reaches every pixel because rows have no padding. The guard
            // bytes of a source stay 0.
            storePixel(buffer.bytes.data() + guardBytes + i * (buffer.bits / 8), buffer.bits, value);
        }
    }
    uint32_t otherPixel(int32_t bits) {
        // A random 24-bit colour would almost never be in a palette of 256 entries and would
        // convert to index 0, so about half of these pixels are taken from the palette itself.
        if (bits == 24 && generator() % 2)
            return paletteColour(generator() % 256); // found by the 24-to-8 lookup
        return static_cast<uint32_t>(generator()) & maskOf(bits);
    }
    // The guards are filled as well, so a stray write outside the rows shows up as a changed byte
    // unless it happens to store the same value.
    void fillRandom(Buffer& buffer) {
        for (uint8_t& byte : buffer.bytes)
            byte = static_cast<uint8_t>(generator());
    }
    // The raw source value whose converted pixel serves as the key.
    uint32_t keySourceFor(int32_t bits) { return bits == 8 ? 3 : bits == 16 ? 0x2A5Bu : paletteColour(3); }

    // Runs one member and the model on copies of the same buffers and
    // compares every byte, guards included.
    void expectModel(const Member& m, const Layout& l, int32_t mode) {
        Buffer source(m.sourceBits, bufferWidth), destination(m.destinationBits, destinationWidth);
        // The key starts as a source value that fillSource plants often, then goes through the
        // model's conversion, because keys are compared after it. From 8 to 8 bits, index 3
        // becomes the key 0x5A5A03, whose upper bytes must have no effect.
        const uint32_t keySource = keySourceFor(m.sourceBits);
        fillSource(source, keySource);
        if (l.sharedBuffer)
            destination = source;
        else
            fillRandom(destination);
        // An 8-bit destination compares only the key's low byte.
        const uint32_t key = modelConvert(keySource, m.sourceBits, m.destinationBits) |
                             (m.destinationBits == 8 ? 0x5A5A00u : 0u);
        const uint32_t outline = static_cast<uint32_t>(generator()) & maskOf(m.destinationBits);

        // Copied before either side runs, so that the blitter and the model start from identical
        // bytes.
        Buffer modelSource = source, modelDestination = destination;
        // For a shared layout the target is the source buffer itself, so both pointers of the call
        // lead into one block and the overlap is real.
        Buffer& blitTarget = l.sharedBuffer ? source : destination;
        Buffer& modelTarget = l.sharedBuffer ? modelSource : modelDestination;
        const Call call = callFor(l, m.walk, source, blitTarget, mode, key, outline);
        const Call model = callFor(l, m.walk, modelSource, modelTarget, mode, key, outline);

        m.entry(call.mode, call.destination, call.source, call.width, call.rows, call.sourceSkip,
                call.destinationSkip, call.key, call.outline);
        modelBlit(m, model);

        // Only the first difference is reported, to keep one fault from flooding the output. The
        // index is given relative to pixel (0, 0), so a negative number is a byte in the leading
        // guard.
        for (size_t i = 0; i < blitTarget.bytes.size(); ++i) {
            if (blitTarget.bytes[i] != modelTarget.bytes[i]) {
                ADD_FAILURE() << m.name << " mode " << mode << " cut side " << outlineCutSide << ", "
                              << l.name << ": byte " << static_cast<int>(i) - guardBytes << " is "
                              << int{blitTarget.bytes[i]} << ", the model wrote "
                              << int{modelTarget.bytes[i]};
                return;
            }
        }
        // With separate buffers this catches a blitter that writes to its source. With a shared
        // one it repeats the comparison above.
        EXPECT_EQ(source.bytes, modelSource.bytes) << m.name << " mode " << mode << ": the source changed";
    }

    // The fixed seed makes each test repeatable. The sequence runs on from call to call, so adding
    // or removing a mode or layout changes the pixels that later calls receive.
    std::mt19937 generator{20240611};
};

TEST_F(Blitters, EveryModeOfEveryMemberMatchesThePixelModel) {
    for (const Member& m : members) {
        std::vector<const Layout*> layouts;
        for (const Layout& l : separateLayouts)
            layouts.push_back(&l);
        // Overlapping layouts need one block with one pixel size. Members of equal depth therefore
        // run eight layouts, the others five.
        if (m.sourceBits == m.destinationBits)
            for (const Layout& l : m.walk == RowWalk::leftToRight ? forwardOverlaps : reverseOverlaps)
                layouts.push_back(&l);
        for (int32_t mode = 0; mode < blitModeCount; ++mode) {
            for (const Layout* l : layouts) {
                const int32_t lastCut = mode == blitOutlineCopy ? outlineCutRight : outlineEverySide;
                // The loop counts in the global that modelOutline reads. Only the outline mode
                // goes through the cut sides; the other modes run once with none.
                for (outlineCutSide = outlineEverySide; outlineCutSide <= lastCut; ++outlineCutSide)
                    expectModel(m, *l, mode);
                // The loop leaves the global one past its last value, so it has to be put back
                // before anything else draws an outline.
                outlineCutSide = outlineEverySide;
            }
        }
    }
}

// ---- The members' own cases ------------------------------------------------

// A packed block of pixels of one depth, with a port-free blit call on it.
struct Pixels {
    int32_t bits, width, height;
    std::vector<uint8_t> bytes;
    // Pixels without a given value stay 0. There must not be more values than w * h, since nothing
    // checks the count.
    Pixels(int32_t bitsPerPixel, int32_t w, int32_t h, const std::vector<uint32_t>& values = {})
        : bits(bitsPerPixel), width(w), height(h), bytes(static_cast<size_t>(w * h * bitsPerPixel / 8)) {
        for (size_t i = 0; i < values.size(); ++i)
            storePixel(bytes.data() + i * (bits / 8), bits, values[i]);
    }
    uint32_t at(int32_t x, int32_t y) const {
        return loadPixel(bytes.data() + (y * width + x) * (bits / 8), bits);
    }
    std::vector<uint32_t> values() const {
        std::vector<uint32_t> all;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                all.push_back(at(x, y));
        return all;
    }
};

// Both skips are 0, so source and destination must have the same width. The call starts at the
// first pixel, which suits only the left-to-right members.
void blitWhole(BlitterEntry entry, int32_t mode, Pixels& destination, const Pixels& source, uint32_t key = 0,
               uint32_t outline = 0) {
    entry(mode, destination.bytes.data(), source.bytes.data(), source.width, source.height, 0, 0, key,
          outline);
}

TEST_F(Blitters, TransparentCopyLeavesIndexZeroOutEvenWhenItsColourIsVisible) {
    // If entry 0 were black, a skipped index could not be told from a skipped colour.
    ASSERT_NE(paletteColour(0), 0u);
    const Pixels source(8, 3, 1, {0, 5, 0});
    Pixels transparent(24, 3, 1, {0x111111, 0x222222, 0x333333});
    Pixels plain = transparent;
    blitWhole(Blit8To24, 16, transparent, source);
    blitWhole(Blit8To24, 0, plain, source);
    EXPECT_EQ(transparent.values(), (std::vector<uint32_t>{0x111111, paletteColour(5), 0x333333}));
    EXPECT_EQ(plain.values(), (std::vector<uint32_t>{paletteColour(0), paletteColour(5), paletteColour(0)}));
}

TEST_F(Blitters, KeyedModesCopyAllButTheKeyOrOnlyTheKey) {
    // The 0 checks that the keyed copy does not also treat zero as transparent, and 0x010102 that
    // a near match is not the key. The 7 marks pixels left unwritten.
    const std::vector<uint32_t> pixels = {0x010101, 0xABCDEF, 0x010101, 0x000000, 0x010102};
    const Pixels source(24, 5, 1, pixels);
    const std::vector<uint32_t> before = {7, 7, 7, 7, 7};
    Pixels keyed(24, 5, 1, before), keyOnly(24, 5, 1, before);
    blitWhole(Blit24To24, blitKeyedCopy, keyed, source, 0x010101);
    blitWhole(Blit24To24, blitKeyOnlyCopy, keyOnly, source, 0x010101);
    EXPECT_EQ(keyed.values(), (std::vector<uint32_t>{7, 0xABCDEF, 7, 0x000000, 0x010102}));
    EXPECT_EQ(keyOnly.values(), (std::vector<uint32_t>{0x010101, 7, 0x010101, 7, 7}));
}

TEST_F(Blitters, FillModesIgnoreTheSourceAndTheirTransparentFormWritesNothing) {
    struct Case {
        int32_t mode;
        uint32_t expected;
    };
    // No source pixel is 0, so the unchanged destination under 24 and 26 cannot come from ordinary
    // transparency.
    const Case cases[] = {{8, 0x000000}, {12, 0xFFFFFF}, {24, 0x123456}, {26, 0x123456}};
    for (const Case& c : cases) {
        const Pixels source(24, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
        Pixels destination(24, 4, 2, std::vector<uint32_t>(8, 0x123456));
        blitWhole(Blit24To24, c.mode, destination, source);
        EXPECT_EQ(destination.values(), std::vector<uint32_t>(8, c.expected)) << "mode " << c.mode;
    }
}

TEST_F(Blitters, OutlineOfALonePixelIsTheOutlineColourAlone) {
    // The value 1 is the key, so the centre is a run of one pixel in both directions. Its copied
    // red is replaced as soon as the run is entered.
    const Pixels source(24, 3, 3, {1, 1, 1, 1, 0xFF0000, 1, 1, 1, 1});
    Pixels destination(24, 3, 3, std::vector<uint32_t>(9, 0x404040));
    blitWhole(Blit24To24, blitOutlineCopy, destination, source, 1, 0x00FF00);
    std::vector<uint32_t> expected(9, 0x404040);
    expected[4] = 0x00FF00;
    EXPECT_EQ(destination.values(), expected);
}

TEST_F(Blitters, OutlineBordersTheShapeExceptOnTheCutSide) {
    // A 4 x 4 square of shape in a 6 x 6 block, touching the edge that the
    // cut side names; the pixels listed keep their copied value.
    struct Case {
        const char* name;
        int32_t cut;
        int32_t left, top; // the square's corner
        std::vector<std::pair<int, int>> unbordered;
    };
    // With the top cut, the square covers rows and columns 0 to 3. Its sides and bottom are
    // bordered, which leaves columns 1 and 2 of rows 0 to 2. The bottom right corner case has runs
    // that end at the block's edge and are still bordered.
    const Case cases[] = {
        {"every side, inner square", outlineEverySide, 1, 1, {{2, 2}, {3, 2}, {2, 3}, {3, 3}}},
        {"every side, square in the bottom right corner",
         outlineEverySide,
         2,
         2,
         {{3, 3}, {4, 3}, {3, 4}, {4, 4}}},
        {"cut top, square on the top row",
         outlineCutTop,
         0,
         0,
         {{1, 0}, {2, 0}, {1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {"cut bottom, square on the bottom row",
         outlineCutBottom,
         1,
         2,
         {{2, 3}, {3, 3}, {2, 4}, {3, 4}, {2, 5}, {3, 5}}},
        {"cut left, square on the first column",
         outlineCutLeft,
         0,
         0,
         {{0, 1}, {0, 2}, {1, 1}, {2, 1}, {1, 2}, {2, 2}}},
        {"cut right, square on the last column",
         outlineCutRight,
         2,
         1,
         {{3, 2}, {4, 2}, {5, 2}, {3, 3}, {4, 3}, {5, 3}}},
    };
    for (const Case& c : cases) {
        // The background 0 is the key. Each shape pixel is different, 0x100000 plus its index, so
        // a pixel copied to the wrong place is noticed.
        std::vector<uint32_t> shape(36, 0);
        for (int y = c.top; y < c.top + 4; ++y)
            for (int x = c.left; x < c.left + 4; ++x)
                shape[static_cast<size_t>(y * 6 + x)] = 0x100000u + static_cast<uint32_t>(y * 6 + x);
        const Pixels source(24, 6, 6, shape);
        Pixels destination(24, 6, 6, std::vector<uint32_t>(36, 0x404040));
        outlineCutSide = c.cut;
        blitWhole(Blit24To24, blitOutlineCopy, destination, source, 0, 0xEEEEEE);
        // Restored straight after the blit, so the cut does not carry over into another test.
        outlineCutSide = outlineEverySide;
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                const bool inShape = x >= c.left && x < c.left + 4 && y >= c.top && y < c.top + 4;
                bool kept = false;
                for (const auto& [ux, uy] : c.unbordered)
                    kept = kept || (ux == x && uy == y);
                const uint32_t expected = !inShape ? 0x404040
                                          : kept   ? shape[static_cast<size_t>(y * 6 + x)]
                                                   : 0xEEEEEE;
                EXPECT_EQ(destination.at(x, y), expected) << c.name << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(Blitters, ReverseCopyOfARowShiftedRightByOneIsNotSmeared) {
    // Walking forwards would write 0x10 into column 1 before reading it, and go on to fill the
    // whole row with 0x10.
    Pixels row(24, 6, 1, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60});
    // Source columns 0 to 4 onto columns 1 to 5, from the last pixel backwards.
    Blit24To24Rev(0, row.bytes.data() + 5 * 3, row.bytes.data() + 4 * 3, 5, 1, 0, 0, 0, 0);
    EXPECT_EQ(row.values(), (std::vector<uint32_t>{0x10, 0x10, 0x20, 0x30, 0x40, 0x50}));
}

TEST_F(Blitters, ReverseMembersDrawNoOutline) {
    // The key passed below is 0, so all three pixels belong to the shape and the untouched
    // destination is not the key's doing. Byte 6 is the start of the third pixel, where a reverse
    // walk begins.
    const Pixels source(24, 3, 1, {5, 6, 7});
    Pixels destination(24, 3, 1, {1, 1, 1});
    Blit24To24Rev(blitOutlineCopy, destination.bytes.data() + 6, source.bytes.data() + 6, 3, 1, 0, 0, 0, 9);
    EXPECT_EQ(destination.values(), (std::vector<uint32_t>{1, 1, 1}));
}

TEST_F(Blitters, ModesOutsideTheTableWriteNothing) {
    const Pixels source(8, 4, 1, {1, 2, 3, 4});
    for (const int32_t mode : {-1, 38, 1000}) {
        Pixels destination(8, 4, 1, {9, 9, 9, 9});
        blitWhole(Blit8To8, mode, destination, source);
        EXPECT_EQ(destination.values(), (std::vector<uint32_t>{9, 9, 9, 9})) << "mode " << mode;
    }
}

TEST_F(Blitters, DepthPairsWithoutABlitterHaveNone) {
    EXPECT_EQ(blitterFor(8, 16, RowWalk::leftToRight), nullptr);
    EXPECT_EQ(blitterFor(16, 8, RowWalk::rightToLeft), nullptr);
    EXPECT_EQ(blitterFor(32, 32, RowWalk::leftToRight), nullptr);
    // The lookup must also return exactly the function listed for each depth pair and walk.
    for (const Member& m : members)
        EXPECT_EQ(blitterFor(m.sourceBits, m.destinationBits, m.walk), m.entry) << m.name;
}

// ---- Keyed rows ------------------------------------------------------------

TEST(KeyedRows, MaskedPixelsKeepTheDestinationAndRowsAdvanceByTheRowLength) {
    struct Case {
        int32_t bits;
        void (*copy)(uint8_t*, const uint8_t*, const uint8_t*, int32_t, int32_t, int32_t);
        uint32_t key;
    };
    const Case cases[] = {{24, CopyRowKeyed24, 0x010101}, {16, CopyRowKeyed16, 0x0101}};
    for (const Case& c : cases) {
        // A 3 x 2 tile into a grafmap 5 pixels wide, at column 1.
        const Pixels source(c.bits, 3, 2, {0x11, 0x12, 0x13, 0x21, 0x22, 0x23});
        // A mask pixel equal to the key keeps the destination; any other value lets the source
        // through, even 0 or the key plus one. The first row therefore copies only 0x12, the
        // second 0x21 and 0x23.
        const Pixels mask(c.bits, 3, 2, {c.key, 0, c.key, 5, c.key, c.key + 1});
        Pixels destination(c.bits, 5, 3, std::vector<uint32_t>(15, 0x77));
        // The numbers are 2 rows, 3 pixels per row and a destination row of 5 pixels. The third
        // destination row must stay 0x77, which shows that the copy stops after two.
        c.copy(destination.bytes.data() + c.bits / 8, source.bytes.data(), mask.bytes.data(), 2, 3, 5);
        EXPECT_EQ(destination.values(), (std::vector<uint32_t>{0x77, 0x77, 0x12, 0x77, 0x77, //
                                                               0x77, 0x21, 0x77, 0x23, 0x77, //
                                                               0x77, 0x77, 0x77, 0x77, 0x77}))
            << c.bits << " bits";
    }
}

} // namespace
