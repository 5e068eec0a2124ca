// The word-at-a-time text transfer against the plain pixel loop, on random
// masks and destinations at every depth, piece width and offset.
#include "graphics/text_transfer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Runs transferPiecePlain and transferPieceWords over identical random buffers and demands
// byte-equal results, so the plain loop is the reference for the word loop. Each test does this
// for three pixel types with one transfer mode. The seed is fixed, so a failing left and width
// fail again on the next run.
constexpr int32_t rowPixels = 53, rowCount = 3;

template <class Pixel, class Mode> void expectWordsMatchPlain(uint32_t pen, uint32_t back) {
    std::mt19937 random(7);
    std::vector<uint8_t> mask(rowPixels * rowCount + 8);
    // Both loops need mask bytes of exactly 0 or 1: one negates the byte into a selection, the
    // other gathers eight bytes into eight bits.
    for (uint8_t& byte : mask)
        byte = random() & 1;
    for (int32_t left = 0; left < 9; ++left)
        for (int32_t width = 1; left + width <= rowPixels; ++width) {
            std::vector<uint8_t> plain(rowPixels * rowCount * Pixel::bytes);
            for (uint8_t& byte : plain)
                byte = static_cast<uint8_t>(random());
            std::vector<uint8_t> words = plain;
            auto run = [&](std::vector<uint8_t>& pixels, void (*transfer)(const MaskPiece&)) {
                uint8_t* rows[rowCount];
                for (int32_t row = 0; row < rowCount; ++row)
                    rows[row] = pixels.data() + row * rowPixels * Pixel::bytes;
                // The piece starts at row 1 and whole buffers are compared, so a stray write into
                // row 0 or beside the piece counts too. At width 13 the word loop takes 8 pixels
                // and leaves 5 to its plain tail.
                transfer(MaskPiece{rows, left, 1, width, rowCount - 1, mask.data() + 2 * left, rowPixels, pen,
                                   back});
            };
            run(plain, transferPiecePlain<Pixel, Mode>);
            run(words, transferPieceWords<Pixel, Mode>);
            ASSERT_EQ(words, plain) << "left " << left << ", width " << width;
        }
}

TEST(TextTransfer, WordLoopsMatchThePlainLoopForOpaqueText) {
    expectWordsMatchPlain<Pixels8, OpaqueText>(0xA5, 0x3C);
    expectWordsMatchPlain<Pixels16, OpaqueText>(0x7C1F, 0x03E0);
    expectWordsMatchPlain<Pixels24, OpaqueText>(0xF0E0C0, 0x102030);
}

TEST(TextTransfer, WordLoopsMatchThePlainLoopForTransparentText) {
    expectWordsMatchPlain<Pixels8, TransparentText>(0xA5, 0x3C);
    expectWordsMatchPlain<Pixels16, TransparentText>(0x7C1F, 0x03E0);
    expectWordsMatchPlain<Pixels24, TransparentText>(0xF0E0C0, 0x102030);
}

} // namespace
