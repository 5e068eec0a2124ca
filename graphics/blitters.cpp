// The blitters: one loop per transfer mode, format pair and walk, chosen once
// per call from a table; block moves and fills wherever the mode allows.
#include "graphics/blitters.h"

#include "graphics/colour_lookup.h"
#include "graphics/keyed_copy.h"
#include "graphics/pattern_span.h"
#include "graphics/pixel_access.h"
#include "graphics/raster_ops.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

// Draws a rectangle from one pixel buffer into another. Each public blitter wraps runBlitter for
// one format pair and walk; runBlitter turns the skips into a RowBlock of byte strides and jumps
// through a table indexed by the mode. blitRows deals with the outline copy and the keyed 24-bit
// copies for the whole block, and passes the other drawing modes row by row to blitRow, which cuts
// transparent and keyed rows into runs or tests pixel by pixel. outlineCutSide affects the outline
// copy alone.
int32_t outlineCutSide = outlineEverySide;

namespace {

// Conversions of a raw source pixel into the destination's format.
struct Unchanged {
    // True lets the row code work on raw bytes and use block moves instead of converting each
    // pixel.
    static constexpr bool identity = true;
    static uint32_t apply(uint32_t pixel) { return pixel; }
};
struct PaletteToColour {
    static constexpr bool identity = false;
    static uint32_t apply(uint32_t index) {
        const colorEntry& entry = colorTable[index];
        // Red lands in the top byte, the layout that ColorToIndex and ColorTo16 expect.
        return static_cast<uint32_t>(entry.red) << 16 | static_cast<uint32_t>(entry.green) << 8 | entry.blue;
    }
};
struct ColourToPalette {
    static constexpr bool identity = false;
    // A colour the palette does not hold becomes index 0, not the nearest entry.
    static uint32_t apply(uint32_t colour) { return ColorToIndex(colour); }
};
struct ColourToSixteen {
    static constexpr bool identity = false;
    static uint32_t apply(uint32_t colour) { return ColorTo16(colour); }
};
// Five bits per channel become the top five bits of eight.
struct SixteenToColour {
    static constexpr bool identity = false;
    static uint32_t apply(uint32_t pixel) {
        // For example 0x7E08 holds 31, 16 and 8 and becomes 0xF88040. The low three bits stay 0,
        // so full white comes out as 0xF8F8F8.
        return (pixel >> 10 & 0x1Fu) << 19 | (pixel >> 5 & 0x1Fu) << 11 | (pixel & 0x1Fu) << 3;
    }
};

// Carries formats and conversion as types, so each pair gets loops of its own and no format is
// tested per pixel.
template <class From, class To, class Convert> struct FormatPair {
    using Source = From;
    using Destination = To;
    static constexpr bool identity = Convert::identity;
    static uint32_t convert(uint32_t raw) { return Convert::apply(raw); }
};

// One call, its skips turned into strides between the lowest addresses of
// consecutive rows.
struct RowBlock {
    uint8_t* destination;
    const uint8_t* source;
    int32_t width;
    int32_t rows;
    // Both strides are in bytes and may be negative, when the rows are walked upwards.
    ptrdiff_t sourceStride;
    ptrdiff_t destinationStride;
    // Compared with raw source pixels at equal depths, and with converted pixels otherwise.
    uint32_t key;
    uint32_t outline;
};

// A plain mode on bytes: every mode 0 to 15 works bit by bit, so at equal
// depths it applies to a row's bytes whatever the pixel size.
template <int32_t mode, RowWalk walk>
void combineBytes(uint8_t* destination, const uint8_t* source, size_t count) {
    if constexpr (mode == 0) {
        // memmove copes with a source and destination that overlap within the row, so this mode
        // needs no separate loop for each walk.
        std::memmove(destination, source, count);
    } else if constexpr (mode == 14) {
        // The source is not read.
        for (size_t i = 0; i < count; ++i)
            destination[i] = static_cast<uint8_t>(~destination[i]);
    } else if constexpr (walk == RowWalk::leftToRight) {
        for (size_t i = 0; i < count; ++i)
            destination[i] = static_cast<uint8_t>(rasterCombineOp<mode>(source[i], destination[i]));
    } else {
        // Starting at the highest byte keeps source bytes unspoilt until they are read when the
        // destination overlaps the source at a higher address. The test comes before the
        // decrement, so the unsigned index ends at 0.
        for (size_t i = count; i-- > 0;)
            destination[i] = static_cast<uint8_t>(rasterCombineOp<mode>(source[i], destination[i]));
    }
}

// Plain mode 0 to 15 over count pixels from the lowest addresses given.
template <class Pair, int32_t mode, RowWalk walk>
void combineRun(uint8_t* destination, const uint8_t* source, int32_t count) {
    using Source = typename Pair::Source;
    using Destination = typename Pair::Destination;
    if constexpr (mode == 8 || mode == 12) {
        // The source is not read: a block store of 0 or of every bit.
        storePatternSpan<Destination>(destination, static_cast<size_t>(count),
                                      solidPeriod<Destination>(mode == 8 ? 0 : Destination::mask));
    } else if constexpr (mode == 10) {
        // The destination keeps its pixels.
    } else if constexpr (mode == 14 || Pair::identity) {
        // Inversion ignores the source, so mode 14 may come here even when the formats differ; the
        // byte count is therefore taken from the destination's pixel size.
        combineBytes<mode, walk>(destination, source, static_cast<size_t>(count) * Destination::bytes);
    } else {
        for (int32_t k = 0; k < count; ++k) {
            // With a count of 3, the right-to-left walk visits 2, 1, 0.
            const int32_t i = walk == RowWalk::leftToRight ? k : count - 1 - k;
            uint8_t* out = destination + i * Destination::bytes;
            const uint32_t s = Pair::convert(Source::load(source + i * Source::bytes));
            const uint32_t d = Destination::load(out);
            // The operands are 32 bits wide, so an inverting operation can set bits above the
            // pixel; the mask cuts the result back to the destination's format.
            Destination::store(out, rasterCombineOp<mode>(s, d) & Destination::mask);
        }
    }
}

// Draws one row by family of mode: 0 to 15 combine the whole row, 16 to 31 apply the plain mode to
// runs of source pixels, and the keyed copies store source pixels unchanged apart from format
// conversion. The family is settled at compile time, so each instance holds one branch.
template <class Pair, int32_t mode, RowWalk walk>
void blitRow(uint8_t* destination, const uint8_t* source, int32_t width, uint32_t key,
             const RunFinder<typename Pair::Source>& runs) {
    using Source = typename Pair::Source;
    using Destination = typename Pair::Destination;
    if constexpr (mode < 16) {
        combineRun<Pair, mode, walk>(destination, source, width);
    } else if constexpr (mode < 32) {
        // Transparent forms: source pixels of raw value 0 are left out.
        runs.template forEachRun<walk>(source, width, RunOf::otherPixels, [&](int32_t first, int32_t count) {
            // Subtracting 16 gives the plain mode: 22 combines as mode 6, but only over the runs
            // found. Both pointers advance by the same pixel count, each scaled by its own pixel
            // size.
            combineRun<Pair, mode - 16, walk>(destination + first * Destination::bytes,
                                              source + first * Source::bytes, count);
        });
    } else if constexpr (Pair::identity) {
        // Modes 32 and 34 of the 8 and 16 bit pairs come here; blitRows sends the 24-bit ones to
        // KeyedCopy24. The finder already holds the key, so the key argument is not needed in this
        // branch.
        runs.template forEachRun<walk>(
            source, width, mode == blitKeyOnlyCopy ? RunOf::keyPixels : RunOf::otherPixels,
            [&](int32_t first, int32_t count) {
                std::memmove(destination + first * Destination::bytes, source + first * Source::bytes,
                             static_cast<size_t>(count) * Destination::bytes);
            });
    } else {
        // The key is compared after conversion, so each pixel converts once.
        for (int32_t k = 0; k < width; ++k) {
            const int32_t i = walk == RowWalk::leftToRight ? k : width - 1 - k;
            const uint32_t s = Pair::convert(Source::load(source + i * Source::bytes));
            // In mode 34 the right side is true, so pixels equal to the key are stored; in mode 32
            // it is false, so the pixels that differ are stored.
            if ((s == key) == (mode == blitKeyOnlyCopy))
                Destination::store(destination + i * Destination::bytes, s);
        }
    }
}

// Mode 36: the keyed copy, then a one-pixel border in the outline colour on
// the outermost pixels of the copied shape, first along rows, then columns.
template <class Pixel> void outlineRows(const RowBlock& block) {
    constexpr int32_t bytes = Pixel::bytes;
    const int32_t width = block.width;
    const int32_t cut = outlineCutSide;
    // Both passes judge the shape by the source, so border pixels already stored in a separate
    // destination cannot change what counts as inside.
    auto inside = [&block](const uint8_t* pixel) { return Pixel::load(pixel) != block.key; };
    auto rowEdgeKept = [cut, width](int32_t column) {
        return !((cut == outlineCutLeft && column == 0) || (column == width - 1 && cut == outlineCutRight));
    };

    for (int32_t row = 0; row < block.rows; ++row) {
        const uint8_t* source = block.source + row * block.sourceStride;
        uint8_t* destination = block.destination + row * block.destinationStride;
        bool inRun = false;
        for (int32_t column = 0; column < width; ++column) {
            const uint8_t* in = source + column * bytes;
            if (inside(in)) {
                // The pixel is copied first and the outline replaces it at the ends of a run. For
                // a run over columns 2 to 5, column 2 is outlined on entry, and column 5 when
                // column 6 proves to be outside.
                Pixel::store(destination + column * bytes, Pixel::load(in));
                if (!inRun) {
                    inRun = true;
                    if (rowEdgeKept(column))
                        Pixel::store(destination + column * bytes, block.outline);
                }
            } else if (inRun) {
                inRun = false;
                if (rowEdgeKept(column))
                    Pixel::store(destination + (column - 1) * bytes, block.outline);
            }
        }
        // A run that reaches the last column meets no outside pixel, so the loop never closes it
        // and its right end is outlined here.
        if (cut != outlineCutRight && inRun)
            Pixel::store(destination + (width - 1) * bytes, block.outline);
    }

    // This pass copies nothing and adds just the upper and lower ends of each column's runs. It
    // must follow the row pass, whose copying would otherwise overwrite these border pixels.
    for (int32_t column = 0; column < width; ++column) {
        bool inRun = false;
        for (int32_t row = 0; row < block.rows; ++row) {
            const uint8_t* in = block.source + row * block.sourceStride + column * bytes;
            uint8_t* out = block.destination + row * block.destinationStride + column * bytes;
            const bool edgeKept = !(cut == outlineCutTop && row == 0);
            if (inside(in)) {
                if (!inRun) {
                    inRun = true;
                    if (edgeKept)
                        Pixel::store(out, block.outline);
                }
            } else if (inRun) {
                inRun = false;
                // The run ended one row earlier, so one stride is taken back; this holds for
                // negative strides too.
                if (edgeKept)
                    Pixel::store(out - block.destinationStride, block.outline);
            }
        }
        // As with rows, a run still open after the last row gets its end here.
        if (cut != outlineCutBottom && inRun)
            Pixel::store(block.destination + (block.rows - 1) * block.destinationStride + column * bytes,
                         block.outline);
    }
}

// Picks the loop for the whole block at compile time. The modes that write nothing must be caught
// before the general branch: there 24 would store 0 over the runs, and 33, 35 and 37 would act as
// keyed copies.
template <class Pair, int32_t mode, RowWalk walk> void blitRows(const RowBlock& block) {
    using Source = typename Pair::Source;
    if constexpr (mode == blitOutlineCopy) {
        // Only the equal-depth members of 24 and 16 bits outline, left to right.
        if constexpr (Pair::identity && Source::bytes > 1 && walk == RowWalk::leftToRight)
            outlineRows<Source>(block);
    } else if constexpr (mode == 10 || mode == 24 || mode == 26 || mode == 33 || mode == 35 || mode == 37) {
        // Nothing is written.
    } else if constexpr (Pair::identity && std::is_same_v<Source, Pixels24> &&
                         (mode == 16 || mode == blitKeyedCopy || mode == blitKeyOnlyCopy)) {
        // The map's tiles: a keyed copy by groups of pixels. The plain
        // transparent copy is the keyed copy with the key 0.
        const KeyedCopy24 copier(mode == 16 ? 0 : block.key);
        // Mode 34 copies the pixels equal to the key; 16 and 32 copy the others.
        const RunOf kind = mode == blitKeyOnlyCopy ? RunOf::keyPixels : RunOf::otherPixels;
        for (int32_t row = 0; row < block.rows; ++row)
            copier.copyRow<walk>(block.destination + row * block.destinationStride,
                                 block.source + row * block.sourceStride, block.width, kind);
    } else {
        // The transparent forms leave out source pixels of value 0; the keyed
        // copies compare with the key.
        const RunFinder<Source> runs(mode < 32 ? 0 : block.key);
        for (int32_t row = 0; row < block.rows; ++row)
            blitRow<Pair, mode, walk>(block.destination + row * block.destinationStride,
                                      block.source + row * block.sourceStride, block.width, block.key, runs);
    }
}

using RowLoop = void (*)(const RowBlock&);

template <class Pair, RowWalk walk, int32_t... modes>
constexpr std::array<RowLoop, blitModeCount> loopTable(std::integer_sequence<int32_t, modes...>) {
    // Expands to one instance per mode in ascending order, so the entry at position n draws mode
    // n.
    return {&blitRows<Pair, modes, walk>...};
}

template <class Pair, RowWalk walk>
void runBlitter(int32_t mode, uint8_t* destination, const uint8_t* source, int32_t width, int32_t rows,
                int32_t sourceSkip, int32_t destinationSkip, uint32_t keyColour, uint32_t outlineColour) {
    static constexpr std::array<RowLoop, blitModeCount> loops =
        loopTable<Pair, walk>(std::make_integer_sequence<int32_t, blitModeCount>{});
    // Keeps the mode inside the table, and a width or row count of 0 or less from reaching loops
    // that take sizes as unsigned.
    if (mode < 0 || mode >= blitModeCount || width <= 0 || rows <= 0)
        return;
    constexpr ptrdiff_t sourceBytes = Pair::Source::bytes;
    constexpr ptrdiff_t destinationBytes = Pair::Destination::bytes;
    // The loops address each row from its lowest pixel: a reverse member is
    // given the last pixel of its first row.
    const bool forward = walk == RowWalk::leftToRight;
    // A reverse call with a width of 4 in 24 bits steps back 3 pixels, 9 bytes, to reach the row's
    // lowest address.
    const ptrdiff_t lead = forward ? 0 : width - 1;
    const ptrdiff_t rowPixels = forward ? width : -width;
    RowBlock block;
    block.destination = destination - lead * destinationBytes;
    block.source = source - lead * sourceBytes;
    block.width = width;
    block.rows = rows;
    // The skip counts from the position after a row's last pixel, so the row's own length is
    // added. With a width of 4 and 24 bits, a forward skip of 2 gives (4 + 2) * 3 = 18 bytes, and
    // a reverse skip of -2 gives (-4 - 2) * 3 = -18.
    block.sourceStride = (rowPixels + sourceSkip) * sourceBytes;
    block.destinationStride = (rowPixels + destinationSkip) * destinationBytes;
    // An 8-bit destination compares with the key's low byte.
    block.key = destinationBytes == 1 ? keyColour & 0xFFu : keyColour;
    block.outline = outlineColour;
    loops[static_cast<size_t>(mode)](block);
}

using Pair8To8 = FormatPair<Pixels8, Pixels8, Unchanged>;
using Pair8To24 = FormatPair<Pixels8, Pixels24, PaletteToColour>;
using Pair24To8 = FormatPair<Pixels24, Pixels8, ColourToPalette>;
using Pair24To24 = FormatPair<Pixels24, Pixels24, Unchanged>;
using Pair24To16 = FormatPair<Pixels24, Pixels16, ColourToSixteen>;
using Pair16To24 = FormatPair<Pixels16, Pixels24, SixteenToColour>;
using Pair16To16 = FormatPair<Pixels16, Pixels16, Unchanged>;

} // namespace

// Makes ordinary functions whose signature matches BlitterEntry, so blitterFor can hand out their
// addresses.
#define DEFINE_BLITTER(name, pair, walk)                                                                     \
    void name(int32_t mode, uint8_t* destination, const uint8_t* source, int32_t width, int32_t rows,        \
              int32_t sourceSkip, int32_t destinationSkip, uint32_t keyColour, uint32_t outlineColour) {     \
        runBlitter<pair, walk>(mode, destination, source, width, rows, sourceSkip, destinationSkip,          \
                               keyColour, outlineColour);                                                    \
    }
DEFINE_BLITTER(Blit8To8, Pair8To8, RowWalk::leftToRight)
DEFINE_BLITTER(Blit8To8Rev, Pair8To8, RowWalk::rightToLeft)
DEFINE_BLITTER(Blit8To24, Pair8To24, RowWalk::leftToRight)
DEFINE_BLITTER(Blit8To24Rev, Pair8To24, RowWalk::rightToLeft)
DEFINE_BLITTER(Blit24To8, Pair24To8, RowWalk::leftToRight)
DEFINE_BLITTER(Blit24To8Rev, Pair24To8, RowWalk::rightToLeft)
DEFINE_BLITTER(Blit24To24, Pair24To24, RowWalk::leftToRight)
DEFINE_BLITTER(Blit24To24Rev, Pair24To24, RowWalk::rightToLeft)
DEFINE_BLITTER(Blit24To16, Pair24To16, RowWalk::leftToRight)
DEFINE_BLITTER(Blit24To16Rev, Pair24To16, RowWalk::rightToLeft)
DEFINE_BLITTER(Blit16To24, Pair16To24, RowWalk::leftToRight)
DEFINE_BLITTER(Blit16To24Rev, Pair16To24, RowWalk::rightToLeft)
DEFINE_BLITTER(Blit16To16, Pair16To16, RowWalk::leftToRight)
DEFINE_BLITTER(Blit16To16Rev, Pair16To16, RowWalk::rightToLeft)
#undef DEFINE_BLITTER

BlitterEntry blitterFor(int32_t sourceBits, int32_t destinationBits, RowWalk walk) {
    struct Members {
        int32_t sourceBits, destinationBits;
        BlitterEntry leftToRight, rightToLeft;
    };
    // A new depth pair needs its two functions above and a row here; without the row the lookup
    // answers null.
    static constexpr Members members[] = {
        {8, 8, Blit8To8, Blit8To8Rev},       {8, 24, Blit8To24, Blit8To24Rev},
        {24, 8, Blit24To8, Blit24To8Rev},    {24, 24, Blit24To24, Blit24To24Rev},
        {24, 16, Blit24To16, Blit24To16Rev}, {16, 24, Blit16To24, Blit16To24Rev},
        {16, 16, Blit16To16, Blit16To16Rev},
    };
    for (const Members& member : members)
        if (member.sourceBits == sourceBits && member.destinationBits == destinationBits)
            return walk == RowWalk::leftToRight ? member.leftToRight : member.rightToLeft;
    return nullptr;
}
