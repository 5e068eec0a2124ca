// The row loops that transfer a text mask (one byte per pixel, 1 ink and
// 0 paper) into a grafmap, per pixel type and transfer mode: a plain loop for
// every mode, and beside it a loop that handles eight pixels as whole words
// for opaque and transparent text, the modes the system draws with.
#pragma once

#include "graphics/pattern_span.h"
#include "graphics/pixel_access.h"
#include "graphics/raster_ops.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The word loops lay pixels and mask bytes out in memory order.
static_assert(std::endian::native == std::endian::little);

// One piece of the mask to transfer: grafmap rows and the piece's place in
// them, the mask byte of its top-left pixel and the mask's row length.
struct MaskPiece {
    uint8_t* const* rows;
    int32_t left, top, width, height;
    const uint8_t* mask;
    int64_t maskStride;
    uint32_t pen, back;
};

// The transfer modes: the pixel an ink or a paper mask byte gives for the
// destination pixel d.
struct OpaqueText {
    uint32_t pen, back;
    OpaqueText(uint32_t pen, uint32_t back, uint32_t) : pen(pen), back(back) {}
    uint32_t ink(uint32_t) const { return pen; }
    uint32_t paper(uint32_t) const { return back; }
};

struct TransparentText {
    uint32_t pen;
    TransparentText(uint32_t pen, uint32_t, uint32_t) : pen(pen) {}
    uint32_t ink(uint32_t) const { return pen; }
    uint32_t paper(uint32_t d) const { return d; }
};

// 8 bits: the mask byte itself is the source of the combiner.
template <int32_t op> struct MaskSourceText {
    uint32_t mask;
    MaskSourceText(uint32_t, uint32_t, uint32_t mask) : mask(mask) {}
    uint32_t ink(uint32_t d) const { return rasterCombineOp<op>(1, d) & mask; }
    uint32_t paper(uint32_t d) const { return rasterCombineOp<op>(0, d) & mask; }
};

// 16 and 24 bits: the pen colour is combined with ink pixels only.
template <int32_t op> struct PenOnInkText {
    uint32_t pen, mask;
    PenOnInkText(uint32_t pen, uint32_t, uint32_t mask) : pen(pen), mask(mask) {}
    uint32_t ink(uint32_t d) const { return rasterCombineOp<op>(pen, d) & mask; }
    uint32_t paper(uint32_t d) const { return d; }
};

// Pixel by pixel, every mode.
template <class Pixel, class Mode> void transferPiecePlain(const MaskPiece& piece) {
    const Mode mode(piece.pen, piece.back, Pixel::mask);
    const uint8_t* mask = piece.mask;
    for (int32_t row = 0; row < piece.height; ++row, mask += piece.maskStride) {
        uint8_t* out = piece.rows[piece.top + row] + static_cast<ptrdiff_t>(piece.left) * Pixel::bytes;
        for (int32_t x = 0; x < piece.width; ++x, out += Pixel::bytes) {
            const uint32_t d = Pixel::load(out);
            const uint32_t select = 0u - mask[x];
            Pixel::store(out, (mode.ink(d) & select) | (mode.paper(d) & ~select));
        }
    }
}

// For the eight mask bits of a group of pixels, eight pixels' bytes with all
// bits set where the pixel is ink: Pixel::bytes words per entry.
template <class Pixel> struct InkSelection {
    std::array<std::array<uint64_t, Pixel::bytes>, 256> words{};
    constexpr InkSelection() {
        for (uint32_t bits = 0; bits < 256; ++bits)
            for (int32_t pixel = 0; pixel < 8; ++pixel)
                for (int32_t byte = 0; byte < Pixel::bytes; ++byte)
                    if (bits >> pixel & 1) {
                        const int32_t at = pixel * Pixel::bytes + byte;
                        words[bits][at / 8] |= uint64_t{0xFF} << (at % 8 * 8);
                    }
    }
};
template <class Pixel> inline constexpr InkSelection<Pixel> inkSelection{};

// Opaque text (Mode OpaqueText) or transparent text (TransparentText), eight
// pixels at a time as Pixel::bytes words; the last pixels of a row that do
// not make a group of eight go through the plain loop.
template <class Pixel, class Mode> void transferPieceWords(const MaskPiece& piece) {
    constexpr bool keepPaper = std::is_same_v<Mode, TransparentText>;
    static_assert(keepPaper || std::is_same_v<Mode, OpaqueText>);
    constexpr int32_t words = Pixel::bytes;
    uint64_t ink[words], paper[words];
    std::memcpy(ink, solidPeriod<Pixel>(piece.pen).bytes, sizeof ink);
    std::memcpy(paper, solidPeriod<Pixel>(piece.back).bytes, sizeof paper);
    const int32_t grouped = piece.width & ~7;
    const uint8_t* mask = piece.mask;
    for (int32_t row = 0; row < piece.height; ++row, mask += piece.maskStride) {
        uint8_t* out = piece.rows[piece.top + row] + static_cast<ptrdiff_t>(piece.left) * Pixel::bytes;
        for (int32_t x = 0; x < grouped; x += 8, out += 8 * Pixel::bytes) {
            uint64_t maskBytes;
            std::memcpy(&maskBytes, mask + x, sizeof maskBytes);
            // Mask bytes of 0 or 1 gather into one bit each: bit i for pixel i.
            const uint32_t bits = static_cast<uint32_t>((maskBytes * 0x0102040810204080u) >> 56);
            const auto& select = inkSelection<Pixel>.words[bits];
            for (int32_t k = 0; k < words; ++k) {
                uint64_t under = paper[k];
                if constexpr (keepPaper)
                    std::memcpy(&under, out + 8 * k, sizeof under);
                const uint64_t pixels = under ^ ((ink[k] ^ under) & select[k]);
                std::memcpy(out + 8 * k, &pixels, sizeof pixels);
            }
        }
    }
    if (grouped < piece.width) {
        MaskPiece tail = piece;
        tail.left += grouped;
        tail.width -= grouped;
        tail.mask += grouped;
        transferPiecePlain<Pixel, Mode>(tail);
    }
}
