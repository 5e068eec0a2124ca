// Colour lookup: the sorted index that WritePalette builds, ColorToIndex's
// search and remembered pair, and the 16-bit conversion.
#include "graphics/colour_lookup.h"

#include "graphics/tests/kernel_fixture.h"
#include "graphics/tests/palette_loader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Packs the channels without masking them, so each must be at most 0xFF: rgb(0x10, 0x20, 0x30)
// gives 0x102030, while a larger green would spill into red.
constexpr uint32_t rgb(uint32_t red, uint32_t green, uint32_t blue) {
    return red << 16 | green << 8 | blue;
}

// 256 entries of red, green, blue as the toolkit hands them over.
class Palette {
  public:
    // Three words per entry, all zero, so an entry that no test sets is black.
    Palette() : values(colorTableSize * 3, 0) {}
    void set(int index, uint32_t colour) { kernel_test::storePaletteColour(&values[index * 3], colour); }
    // Each channel is read from the high byte of its 16-bit word; the low byte plays no part in
    // the comparison.
    uint32_t colour(int index) const {
        return rgb(values[index * 3] >> 8, values[index * 3 + 1] >> 8, values[index * 3 + 2] >> 8);
    }
    // The first index holding colour, or -1.
    int firstIndexOf(uint32_t colour) const {
        for (int index = 0; index < colorTableSize; ++index)
            if (this->colour(index) == colour)
                return index;
        return -1;
    }
    // The range is inclusive, hence colorTableSize - 1 for a load of the whole table.
    void load() const { WritePalette(0, 0, colorTableSize - 1, values.data()); }

  private:
    std::vector<uint16_t> values;
};

// Scattered colours, with entry 7 repeating entry 0 and entry 200 entry 100.
Palette scatteredPalette() {
    Palette palette;
    // The multipliers are odd, so each channel runs through all 256 byte values without a repeat
    // and the entries start out distinct. Entry 0 is (0, 13, 7) and entry 1 is (37, 104, 60).
    for (int index = 0; index < colorTableSize; ++index)
        palette.set(index, rgb((index * 37) & 0xFF, (index * 91 + 13) & 0xFF, (index * 53 + 7) & 0xFF));
    // These two copies leave 254 distinct colours, the count the sorted index is checked against.
    // In both pairs the lower index has to win the lookup.
    palette.set(7, palette.colour(0));
    palette.set(200, palette.colour(100));
    return palette;
}

using ColourLookup = StartedKernel;

TEST(ColorTo16, KeepsFiveBitsPerChannel) {
    struct Case {
        uint32_t colour;
        uint16_t pixel;
    };
    // The last case has its top byte set, which must be ignored. 0x12, 0x34 and 0x56 shifted right
    // by 3 are 2, 6 and 10, and 2 << 10 | 6 << 5 | 10 is 0x08CA.
    for (const Case c :
         {Case{0xFFFFFF, 0x7FFF}, Case{0xFF0000, 0x7C00}, Case{0x00FF00, 0x03E0}, Case{0x0000FF, 0x001F},
          Case{0x080808, 0x0421}, Case{0x070707, 0x0000}, Case{0xFF123456, 0x08CA}})
        EXPECT_EQ(ColorTo16(c.colour), c.pixel) << std::hex << c.colour;
}

TEST(QuantizeColor, ClearsTheLowThreeBitsOfEachChannel) {
    EXPECT_EQ(QuantizeColor(0xFFFFFF), 0xF8F8F8u);
    // The channels 0x07, 0x0F and 0x17 become 0x00, 0x08 and 0x10: the value is rounded down, not
    // to the nearest step.
    EXPECT_EQ(QuantizeColor(0x070F17), 0x000810u);
}

TEST(ColorToIndex, AnswersZeroBeforeAnyPalette) {
    // This test has no fixture and depends on an empty index when it starts. Checking the count
    // first shows that the 0 below comes from having nothing to search.
    EXPECT_EQ(colorIndex.count, 0);
    EXPECT_EQ(ColorToIndex(0x123456), 0);
}

TEST_F(ColourLookup, WritePaletteFillsTheColourTableAsBlueGreenRed) {
    Palette palette;
    palette.set(5, 0x102030);
    palette.load();
    EXPECT_EQ(colorTable[5].blue, 0x30);
    EXPECT_EQ(colorTable[5].green, 0x20);
    EXPECT_EQ(colorTable[5].red, 0x10);
    uint8_t out[3] = {};
    IndexToColor(5, out);
    EXPECT_EQ(out[0], 0x10);
    EXPECT_EQ(out[1], 0x20);
    EXPECT_EQ(out[2], 0x30);
}

TEST_F(ColourLookup, SortedIndexListsEachColourOnceInKeyOrder) {
    scatteredPalette().load();
    ASSERT_EQ(colorIndex.count, 254);
    // The sort key has blue in the high byte and red in the low one, the reverse of the 0xRRGGBB
    // colours passed to ColorToIndex.
    auto keyOf = [](uint8_t index) {
        return uint32_t{colorTable[index].blue} << 16 | uint32_t{colorTable[index].green} << 8 |
               colorTable[index].red;
    };
    // A strict comparison of neighbours proves both the order and that no key is listed twice.
    for (int position = 1; position < colorIndex.count; ++position)
        EXPECT_LT(keyOf(colorIndex.entries[position - 1]), keyOf(colorIndex.entries[position]));
}

TEST_F(ColourLookup, EveryPaletteColourFindsItsFirstIndex) {
    const Palette palette = scatteredPalette();
    palette.load();
    for (int index = 0; index < colorTableSize; ++index) {
        const uint32_t colour = palette.colour(index);
        EXPECT_EQ(ColorToIndex(colour), palette.firstIndexOf(colour)) << "entry " << index;
    }
    EXPECT_EQ(ColorToIndex(palette.colour(7)), 0);
    EXPECT_EQ(ColorToIndex(palette.colour(200)), 100);
}

TEST_F(ColourLookup, MissingColoursGiveIndexZero) {
    const Palette palette = scatteredPalette();
    palette.load();
    // Neighbours of every palette colour: keys right beside the listed ones.
    int misses = 0;
    for (int index = 0; index < colorTableSize; ++index) {
        // Each flip changes the lowest bit of one channel. A result that happens to be another
        // palette colour is skipped, and the count of misses at the end makes sure that the
        // skipping has not emptied the test.
        for (const uint32_t flip : {0x010000u, 0x000001u, 0x000100u}) {
            const uint32_t colour = palette.colour(index) ^ flip;
            if (palette.firstIndexOf(colour) >= 0)
                continue;
            ++misses;
            EXPECT_EQ(ColorToIndex(colour), 0) << std::hex << colour;
        }
    }
    EXPECT_GT(misses, 500);
}

TEST_F(ColourLookup, OneColourPaletteFindsIndexZero) {
    Palette palette;
    for (int index = 0; index < colorTableSize; ++index)
        palette.set(index, 0x405060);
    palette.load();
    EXPECT_EQ(colorIndex.count, 1);
    EXPECT_EQ(ColorToIndex(0x405060), 0);
    // One step of blue beside the single listed key. Hit and miss both answer 0 here, so the check
    // is that a search over one entry ends properly.
    EXPECT_EQ(ColorToIndex(0x405061), 0);
}

TEST_F(ColourLookup, AMatchIsRememberedAndAMissIsNot) {
    Palette palette;
    palette.set(1, 0x00FF00);
    palette.set(2, 0xFF0000);
    palette.load();
    EXPECT_EQ(ColorToIndex(0x123456), 0);
    EXPECT_EQ(colorIndex.rememberedKey, noRememberedKey);
    EXPECT_EQ(ColorToIndex(0xFF0000), 2);
    // The pair is stored under the sort key, so pure red 0xFF0000 is remembered as 0x0000FF.
    EXPECT_EQ(colorIndex.rememberedKey, 0x0000FFu);
    EXPECT_EQ(colorIndex.rememberedIndex, 2);
    // The remembered pair answers without the search.
    colorIndex.count = 0;
    EXPECT_EQ(ColorToIndex(0xFF0000), 2);
}

TEST_F(ColourLookup, WritePaletteForgetsTheRememberedPair) {
    Palette palette;
    palette.set(2, 0xFF0000);
    palette.load();
    // Fills the remembered pair with index 2. If the next load kept it, the lookup of red would
    // still answer 2 although that colour has left the palette.
    ASSERT_EQ(ColorToIndex(0xFF0000), 2);
    Palette without;
    without.set(3, 0x00FF00);
    without.load();
    EXPECT_EQ(colorIndex.rememberedKey, noRememberedKey);
    EXPECT_EQ(ColorToIndex(0xFF0000), 0);
    EXPECT_EQ(ColorToIndex(0x00FF00), 3);
}

TEST_F(ColourLookup, PixelOfColorFollowsTheDepth) {
    Palette palette;
    palette.set(4, 0x336699);
    palette.load();
    // The same function answers a palette index at 8 bits, a 5-5-5 pixel at 16 and the colour
    // itself at 24.
    EXPECT_EQ(pixelOfColor(0x336699, 8), 4u);
    EXPECT_EQ(pixelOfColor(0xFF0000, 16), 0x7C00u);
    EXPECT_EQ(pixelOfColor(0x336699, 24), 0x336699u);
    EXPECT_TRUE(isPixelDepth(24));
    EXPECT_FALSE(isPixelDepth(15));
    EXPECT_FALSE(isPixelDepth(32));
}

} // namespace
