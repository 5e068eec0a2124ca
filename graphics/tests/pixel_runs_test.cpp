// Runs of key pixels and of other pixels: the grouped key test of 24-bit rows
// against the plain one-pixel test, in both walks.
#include "graphics/pixel_runs.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

using Runs = std::vector<std::pair<int32_t, int32_t>>;

// Collects the runs that RunFinder reports for a row as pairs of first column and count, so that
// tests can compare whole lists. The first test runs random rows through the key test chosen by
// KeyTestFor and through the scalar one, and expects equal lists in both walks and for both kinds
// of run. The other two use small fixed rows to pin down the order of the runs and the handling of
// a key with more than 24 bits.
template <class Test, RowWalk walk>
Runs runsOf(const std::vector<uint8_t>& row, int32_t width, uint32_t key, RunOf kind) {
    Runs runs;
    RunFinder<Pixels24, Test>(key).template forEachRun<walk>(
        row.data(), width, kind, [&runs](int32_t first, int32_t count) { runs.emplace_back(first, count); });
    return runs;
}

TEST(PixelRuns, GroupedKeyTestFindsTheRunsOfThePlainTest) {
    using Grouped = KeyTestFor<Pixels24>::Test;
    using Plain = KeyTestScalar<Pixels24>;
    // The fixed seed makes the rows the same in each run of the test, so a failure can be
    // repeated.
    std::mt19937 generator(3);
    // The second key's bytes differ, so each byte must meet its own key byte.
    for (const uint32_t key : {0x010101u, 0x0A0B0Cu})
        for (int32_t width = 0; width <= 70; ++width) {
            // Widths from 0 to 70 cover the empty row, short rows and many different leftovers
            // after whole groups of pixels.
            for (int32_t trial = 0; trial < 20; ++trial) {
                // Runs of the key, of near misses (two of three bytes equal) and of others.
                std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
                uint32_t pixel = 0;
                for (int32_t i = 0; i < width; ++i) {
                    // Values 0 to 2 keep the previous pixel, which is what makes runs longer than
                    // one. Values 3 and 4 give the key, 5 a near miss and 6 or 7 a random pixel. A
                    // near miss flips one whole byte: 0x0A0B0C can become 0x0AF40C.
                    const uint32_t choice = generator() % 8;
                    if (choice >= 3)
                        pixel = choice < 5   ? key
                                : choice < 6 ? (key ^ (0xFFu << (8 * (generator() % 3))))
                                             : generator();
                    Pixels24::store(row.data() + i * 3, pixel);
                }
                for (const RunOf kind : {RunOf::otherPixels, RunOf::keyPixels}) {
                    EXPECT_EQ((runsOf<Grouped, RowWalk::leftToRight>(row, width, key, kind)),
                              (runsOf<Plain, RowWalk::leftToRight>(row, width, key, kind)))
                        << "width " << width;
                    EXPECT_EQ((runsOf<Grouped, RowWalk::rightToLeft>(row, width, key, kind)),
                              (runsOf<Plain, RowWalk::rightToLeft>(row, width, key, kind)))
                        << "width " << width;
                }
            }
        }
}

TEST(PixelRuns, RunsComeLeftToRightOrRightToLeft) {
    // key, other, other, key, other
    std::vector<uint8_t> row(15, 0);
    for (const int32_t i : {1, 2, 4})
        Pixels24::store(row.data() + i * 3, 0x123456);
    const uint32_t key = 0;
    EXPECT_EQ((runsOf<KeyTestScalar<Pixels24>, RowWalk::leftToRight>(row, 5, key, RunOf::otherPixels)),
              (Runs{{1, 2}, {4, 1}}));
    // Only the order of the runs turns round. The first column is still the leftmost one, so
    // pixels 1 and 2 are reported as {1, 2} in both walks.
    EXPECT_EQ((runsOf<KeyTestScalar<Pixels24>, RowWalk::rightToLeft>(row, 5, key, RunOf::otherPixels)),
              (Runs{{4, 1}, {1, 2}}));
    EXPECT_EQ((runsOf<KeyTestScalar<Pixels24>, RowWalk::leftToRight>(row, 5, key, RunOf::keyPixels)),
              (Runs{{0, 1}, {3, 1}}));
}

TEST(PixelRuns, KeyWiderThanThePixelMatchesNothing) {
    // Twelve bytes make four pixels of 0x010101. They equal the key's low 24 bits, so a test that
    // dropped the key's top byte would take all four for key pixels.
    const std::vector<uint8_t> row(12, 0x01);
    EXPECT_EQ(
        (runsOf<KeyTestFor<Pixels24>::Test, RowWalk::leftToRight>(row, 4, 0x01010101, RunOf::otherPixels)),
        (Runs{{0, 4}}));
    EXPECT_TRUE(
        (runsOf<KeyTestFor<Pixels24>::Test, RowWalk::leftToRight>(row, 4, 0x01010101, RunOf::keyPixels))
            .empty());
}

} // namespace
