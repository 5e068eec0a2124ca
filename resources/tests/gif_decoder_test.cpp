// The GIF decoder and its animation on files written from the format's
// description: LZW, interlacing, palettes and remapping, composing, disposal
// and timed stepping.
#include "resources/gif_decoder.h"
#include "resources/gif_lzw.h"
#include "resources/gif_palette.h"
#include "resources/tests/gif_test_support.h"

#include "platform/tick_clock.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

using namespace gif_test;

// Builds small GIF files in memory, decodes them and checks frames, palettes, drawn pixels and
// frame times against values worked out by hand or against the pixels that went in. A spec gets
// its frames, buildGif turns it into bytes, some tests then patch single bytes, and loadGif
// decodes the result. gifComposeFrame draws the first picture and has to come before
// gifAdvanceFrame, which disposes of the current frame and draws the next. The LZW tests skip the
// file and hand joined sub-blocks straight to decodeGifLzw. Timing tests share the process-wide
// tick clock, so their fixture freezes it before loading.
constexpr uint8_t eightBit = 0;
constexpr uint8_t trueColourRgb = gifTrueColour;
// Adding the second flag reverses the three bytes inside a pixel; the order of the pixels stays
// the same.
constexpr uint8_t trueColourBgr = gifTrueColour | gifBlueGreenRed;

// Values run from 0 to colours - 1, so colours may be at most 256 for the cast to keep them. A
// seed repeats its sequence on one standard library, but another may map it differently, so tests
// compare with the returned bytes and not with literals.
Bytes randomPixels(size_t count, int32_t colours, uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int32_t> value(0, colours - 1);
    Bytes pixels(count);
    for (uint8_t& pixel : pixels)
        pixel = static_cast<uint8_t>(value(generator));
    return pixels;
}

FrameSpec fullFrame(int32_t width, int32_t height, Bytes pixels) {
    return frameOf(0, 0, width, height, std::move(pixels));
}

// The coordinates are the frame's place on the screen; the pixel count is width times height, so 2
// by 3 gives 6 bytes.
FrameSpec filledFrame(int32_t left, int32_t top, int32_t width, int32_t height, uint8_t value) {
    return frameOf(left, top, width, height, Bytes(static_cast<size_t>(width * height), value));
}

// Works on its own copy of the frame, so the caller's spec is untouched. A transparent value of -1
// stands for no transparent index, since 0 is a valid one.
FrameSpec withControl(FrameSpec frame, int32_t disposal, int32_t delay, int32_t transparent = -1) {
    frame.control = true;
    frame.disposal = disposal;
    frame.delay = delay;
    frame.transparent = transparent;
    return frame;
}

// An 8 by 8 screen of grey levels 0..15 with index 0 black.
GifSpec greyScreen(int32_t width = 8, int32_t height = 8) {
    GifSpec spec;
    spec.width = width;
    spec.height = height;
    // Index i is grey i * 16: index 4 draws as 64, 9 as 144 and 15 as 240. The true-colour
    // expectations below depend on this step.
    spec.globalTable = greyTable(16, 16);
    return spec;
}

// The clock is set before the test body runs because loading already computes the first frame's
// end from it. TearDown also runs after a failed assertion, so later tests get a running clock
// again.
class TickClockFrozen : public testing::Test {
  protected:
    void SetUp() override { platform::setTickCount(1000); }
    void TearDown() override { platform::resumeTickClock(); }
};

// ---- LZW ----

struct LzwCase {
    const char* name;
    int32_t minimumCodeSize;
    size_t pixelCount;
    // Pixel values stay below this count, which must not exceed 1 << minimumCodeSize, the number
    // of single-pixel codes. It may be smaller: the row with 7 bits uses only 2 of 128.
    int32_t colours;
};

// Cases print as their names in test listings.
void PrintTo(const LzwCase& c, std::ostream* out) {
    *out << c.name;
}

class LzwRoundTrip : public testing::TestWithParam<LzwCase> {};

TEST_P(LzwRoundTrip, DecodesWhatThePlainEncoderWrote) {
    const LzwCase& row = GetParam();
    const Bytes pixels = randomPixels(row.pixelCount, row.colours, 42);
    const Bytes coded = encodeLzw(pixels, row.minimumCodeSize);
    // Join the sub-blocks as the decoder does.
    Bytes data;
    // Byte 0 is the minimum code size, so the walk starts at 1. There a length byte precedes that
    // many data bytes, and a length of 0 ends the chain: a first block of 255 bytes puts the next
    // length at 1 + 256 = 257.
    for (size_t at = 1; coded[at] != 0; at += coded[at] + 1u)
        data.insert(data.end(), coded.begin() + static_cast<std::ptrdiff_t>(at + 1),
                    coded.begin() + static_cast<std::ptrdiff_t>(at + 1 + coded[at]));
    // Prefilled with a value other than zero, so that pixels the decoder failed to write are not
    // mistaken for decoded zeros.
    Bytes output(pixels.size(), 0xEE);
    EXPECT_EQ(decodeGifLzw(row.minimumCodeSize, data.data(), data.size(), output.data(), output.size()),
              pixels.size());
    EXPECT_EQ(output, pixels);
}

// GIF codes are at most 12 bits wide, which limits the table to 4096 entries; the long rows give
// the coder far more pixels than that. The one-colour row is the opposite extreme, where strings
// can become very long.
INSTANTIATE_TEST_SUITE_P(
    CodeSizes, LzwRoundTrip,
    testing::Values(LzwCase{"twoBitsFewPixels", 2, 7, 4}, LzwCase{"twoBitsTableFull", 2, 60000, 4},
                    LzwCase{"fourBits", 4, 30000, 16}, LzwCase{"eightBitsNoise", 8, 100000, 256},
                    LzwCase{"eightBitsOneColour", 8, 200000, 1}, LzwCase{"sevenBitsTwoColours", 7, 50000, 2}),
    [](const testing::TestParamInfo<LzwCase>& info) { return std::string(info.param.name); });

// The 100 bytes kept start behind the code size and the first length byte. Codes are at least 9
// bits wide here, so 800 bits hold at most 88 of them, too few for 1000 pixels of noise.
TEST(GifLzw, ShortDataKeepsThePixelsDecodedAndLeavesTheRestZero) {
    const Bytes pixels = randomPixels(1000, 256, 5);
    const Bytes coded = encodeLzw(pixels, 8);
    // Only the first sub-block's half: the codes stop in the middle of the frame.
    const Bytes data(coded.begin() + 2, coded.begin() + 2 + 100);
    // Zeroed here so that the last loop can show that nothing was left behind the count the
    // decoder returned.
    Bytes output(pixels.size(), 0);
    const size_t written = decodeGifLzw(8, data.data(), data.size(), output.data(), output.size());
    // Both bounds are needed: with 0 pixels written the prefix comparison would pass without
    // checking anything, and with all 1000 the zero check would be empty.
    ASSERT_GT(written, 0u);
    ASSERT_LT(written, pixels.size());
    EXPECT_TRUE(
        std::equal(output.begin(), output.begin() + static_cast<std::ptrdiff_t>(written), pixels.begin()));
    for (size_t i = written; i < output.size(); ++i)
        ASSERT_EQ(output[i], 0) << "pixel " << i;
}

TEST(GifLzw, OutputStopsAtTheFrameSize) {
    // One LZW code can stand for a long run of a single colour, so the limit may fall inside a
    // code's string. If runs grow by one pixel per code, 44 codes give 990 pixels and the 45th
    // would reach 1035.
    const Bytes pixels(5000, 3);
    const Bytes coded = encodeLzw(pixels, 2);
    Bytes data;
    for (size_t at = 1; coded[at] != 0; at += coded[at] + 1u)
        data.insert(data.end(), coded.begin() + static_cast<std::ptrdiff_t>(at + 1),
                    coded.begin() + static_cast<std::ptrdiff_t>(at + 1 + coded[at]));
    // The 16 bytes past the limit are a guard. The call is told 1000 and not output.size(), so a
    // write beyond the limit changes an 0xEE.
    Bytes output(1000 + 16, 0xEE);
    EXPECT_EQ(decodeGifLzw(2, data.data(), data.size(), output.data(), 1000), 1000u);
    for (size_t i = 1000; i < output.size(); ++i)
        ASSERT_EQ(output[i], 0xEE);
}

// ---- Loading ----

TEST(GifDecoder, EightBitWithoutTargetKeepsIndicesAndTheGlobalPalette) {
    GifSpec spec = greyScreen(4, 2);
    spec.frames.push_back(fullFrame(4, 2, {0, 1, 2, 3, 15, 14, 13, 12}));
    auto gif = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(gif->loaded);
    ASSERT_EQ(gif->image.frameCount, 1u);
    EXPECT_EQ(gif->image.paletteCount, 16);
    ASSERT_NE(gif->image.palette, nullptr);
    // The loaded palette takes four bytes per entry, so entry 15 starts at byte 60. The table in
    // the spec and the default palette use three.
    EXPECT_EQ(gif->image.palette[4 * 15 + 0], 240);
    gifComposeFrame(&gif->image, nullptr);
    EXPECT_EQ(gif->plane(), (Bytes{0, 1, 2, 3, 15, 14, 13, 12}));
    EXPECT_EQ(std::memcmp(gif->image.input, "GIFRAW", 6), 0);
    // The raw form has 13 bytes of header (tag 6, width, height and frame count 2 each, background
    // 1), 15 bytes of frame fields and 8 pixels, 36 in all. The palette takes no space in it.
    EXPECT_EQ(gif->image.inputSize, 13 + 15 + 8);
}

TEST(GifDecoder, TrueColourDrawsPaletteColoursInTheSelectedOrder) {
    GifSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.globalTable = {10, 20, 30, 40, 50, 60};
    // The pixels name the colours in reverse order, so a swap of pixels and a swap of channels
    // give different results.
    spec.frames.push_back(fullFrame(2, 1, {1, 0}));
    const Bytes file = buildGif(spec);
    auto rgb = loadGif(file, trueColourRgb);
    auto bgr = loadGif(file, trueColourBgr);
    ASSERT_TRUE(rgb->loaded);
    ASSERT_TRUE(bgr->loaded);
    gifComposeFrame(&rgb->image, nullptr);
    gifComposeFrame(&bgr->image, nullptr);
    EXPECT_EQ(rgb->plane(), (Bytes{40, 50, 60, 10, 20, 30}));
    EXPECT_EQ(bgr->plane(), (Bytes{60, 50, 40, 30, 20, 10}));
    // A true-colour load with a palette leaves its input under another tag than the 8-bit load,
    // which gives GIFRAW.
    EXPECT_EQ(std::memcmp(rgb->image.input, "GIFRWP", 6), 0);
}

TEST(GifDecoder, Version87aLoadsAndOtherVersionsDoNot) {
    GifSpec spec = greyScreen(1, 1);
    spec.frames.push_back(fullFrame(1, 1, {5}));
    spec.version = "87a";
    EXPECT_TRUE(loadGif(buildGif(spec), eightBit)->loaded);
    spec.version = "88a";
    EXPECT_FALSE(loadGif(buildGif(spec), eightBit)->loaded);
}

TEST(GifDecoder, InterlacedDataRowsGoToRows0426_1357) {
    GifSpec spec = greyScreen(2, 8);
    // Data row k holds the value k, then the descriptor is marked interlaced.
    Bytes dataRows;
    for (uint8_t row = 0; row < 8; ++row)
        dataRows.insert(dataRows.end(), 2, row);
    spec.frames.push_back(fullFrame(2, 8, dataRows));
    Bytes file = buildGif(spec);
    // The signature and screen descriptor take 13 bytes and the table 48, so the image descriptor
    // starts at 61 and its packed byte is at 70. Bit 0x40 marks interlacing. Setting it after
    // building leaves the rows in the file in plain order 0 to 7.
    file[13 + spec.globalTable.size() + 9] |= 0x40;
    auto gif = loadGif(file, eightBit);
    ASSERT_TRUE(gif->loaded);
    EXPECT_EQ(gif->frames()[0]->interlaced, 1);
    // Picture row y holds data row dataRowOf[y].
    const uint8_t dataRowOf[8] = {0, 4, 2, 5, 1, 6, 3, 7};
    const gifFrame* frame = gif->frames()[0];
    // Passes take rows 0, then 4, then 2 and 6, then 1, 3, 5 and 7. Data row 3 therefore lands on
    // picture row 6, and picture row 3 holds data row 5.
    for (int32_t y = 0; y < 8; ++y)
        EXPECT_EQ(frame->pixels[y * 2], dataRowOf[y]) << "row " << y;
}

TEST(GifDecoder, InterlacedFramesOfEveryHeightMatchTheirRows) {
    // Small heights leave passes empty: height 1 has only the first pass, and height 3 has no row
    // 4 for the second. Heights 9, 17 and 33 are one row past a multiple of 8, which adds a row to
    // the first pass alone.
    for (int32_t height : {1, 2, 3, 5, 9, 17, 33}) {
        GifSpec spec = greyScreen(3, height);
        FrameSpec frame = fullFrame(3, height, randomPixels(static_cast<size_t>(3 * height), 16, height));
        // Unlike the patched file above, the spec is marked before building, so the pixels are
        // given in picture order and must come back in that order.
        frame.interlaced = true;
        spec.frames.push_back(frame);
        auto gif = loadGif(buildGif(spec), eightBit);
        ASSERT_TRUE(gif->loaded) << height;
        EXPECT_EQ(Bytes(gif->frames()[0]->pixels, gif->frames()[0]->pixels + 3 * height), frame.pixels)
            << height;
    }
}

TEST(GifDecoder, FrameWithoutGraphicControlHasNoDelayDisposalOrTransparency) {
    GifSpec spec = greyScreen(2, 2);
    spec.frames.push_back(fullFrame(2, 2, {1, 2, 3, 4}));
    auto gif = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(gif->loaded);
    const gifFrame* frame = gif->frames()[0];
    EXPECT_EQ(frame->delay, 0);
    EXPECT_EQ(frame->disposal, 0);
    EXPECT_EQ(frame->userInput, 0);
    // Absence is -1 because index 0 could be a real transparent colour.
    EXPECT_EQ(frame->transparent, -1);
}

TEST(GifDecoder, GraphicControlAppliesToTheNextFrameOnly) {
    GifSpec spec = greyScreen(2, 2);
    spec.frames.push_back(withControl(fullFrame(2, 2, {1, 2, 3, 4}), 3, 25, 2));
    spec.frames.push_back(fullFrame(2, 2, {4, 3, 2, 1}));
    auto gif = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(gif->loaded);
    const auto frames = gif->frames();
    EXPECT_EQ(frames[0]->disposal, 3);
    EXPECT_EQ(frames[0]->delay, 25);
    EXPECT_EQ(frames[0]->transparent, 2);
    // The second frame has no control block of its own. Values left over from the first would show
    // here as 3, 25 and 2.
    EXPECT_EQ(frames[1]->disposal, 0);
    EXPECT_EQ(frames[1]->delay, 0);
    EXPECT_EQ(frames[1]->transparent, -1);
}

TEST(GifDecoder, FrameBeyondTheScreenWidensThePicture) {
    GifSpec spec = greyScreen(4, 4);
    spec.frames.push_back(filledFrame(0, 0, 4, 4, 1));
    spec.frames.push_back(filledFrame(3, 2, 5, 6, 2));
    auto gif = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(gif->loaded);
    // The second frame ends at 3 + 5 = 8 across and 2 + 6 = 8 down, beyond the 4 by 4 screen, so
    // both sides grow to 8.
    EXPECT_EQ(gif->image.width, 8);
    EXPECT_EQ(gif->image.height, 8);
    // After loading, the area to redraw is as wide as the first frame, not as wide as the enlarged
    // picture.
    EXPECT_EQ(gif->image.dirty.width, 4);
}

TEST(GifDecoder, FrameOfZeroWidthBecomesOnePixelWide) {
    GifSpec spec = greyScreen(4, 4);
    FrameSpec frame = filledFrame(1, 1, 1, 2, 7);
    spec.frames.push_back(frame);
    Bytes file = buildGif(spec);
    // The descriptor's width field set to 0.
    const size_t descriptor = 13 + spec.globalTable.size();
    // The width is a little-endian pair at bytes 5 and 6 of the descriptor, behind the separator,
    // left and top. The frame was built 1 wide, so its data still holds the two pixels that a 1 by
    // 2 frame needs.
    file[descriptor + 5] = 0;
    file[descriptor + 6] = 0;
    auto gif = loadGif(file, eightBit);
    ASSERT_TRUE(gif->loaded);
    EXPECT_EQ(gif->frames()[0]->width, 1);
    EXPECT_EQ(gif->frames()[0]->height, 2);
}

TEST(GifDecoder, OtherExtensionsAndStrayBytesAreSkipped) {
    GifSpec spec = greyScreen(2, 1);
    spec.frames.push_back(fullFrame(2, 1, {9, 8}));
    Bytes file = buildGif(spec);
    // A comment, an application extension of two sub-blocks and a stray byte before the image.
    const Bytes extra = {0x21, 0xFE, 3,   'h', 'i', '!', 0,   0x21, 0xFF, 11, 'N', 'E', 'T', 'S',
                         'C',  'A',  'P', 'E', '2', '.', '0', 3,    1,    0,  0,   0,   0x00};
    // The insertion point is 13 + 48 = 61, where the image descriptor would start. The frame is
    // found only if the decoder gets past all the inserted bytes.
    file.insert(file.begin() + 13 + static_cast<std::ptrdiff_t>(spec.globalTable.size()), extra.begin(),
                extra.end());
    auto gif = loadGif(file, eightBit);
    ASSERT_TRUE(gif->loaded);
    EXPECT_EQ(gif->image.frameCount, 1u);
    EXPECT_EQ(gif->frames()[0]->pixels[0], 9);
}

TEST(GifDecoder, PixelsPastThePaletteAreLimitedToItsLastEntry) {
    GifSpec spec;
    spec.width = 3;
    spec.height = 1;
    spec.globalTable = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}; // four colours
    spec.frames.push_back(fullFrame(3, 1, {2, 9, 200}));
    const Bytes file = buildGif(spec);
    auto indices = loadGif(file, eightBit);
    ASSERT_TRUE(indices->loaded);
    // With four colours the last index is 3, so 9 and 200 both become 3 while 2 is kept. The
    // true-colour load below draws the same two as the last colour, 4, 4, 4.
    EXPECT_EQ(Bytes(indices->frames()[0]->pixels, indices->frames()[0]->pixels + 3), (Bytes{2, 3, 3}));
    auto colours = loadGif(file, trueColourRgb);
    ASSERT_TRUE(colours->loaded);
    gifComposeFrame(&colours->image, nullptr);
    EXPECT_EQ(colours->plane(), (Bytes{3, 3, 3, 4, 4, 4, 4, 4, 4}));
}

TEST(GifDecoder, LocalPaletteColoursItsOwnFrameOnly) {
    GifSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.globalTable = {100, 0, 0, 0, 100, 0};
    spec.frames.push_back(withControl(fullFrame(2, 1, {0, 1}), 1, 0));
    FrameSpec second = filledFrame(1, 0, 1, 1, 1);
    second.localTable = {0, 0, 7, 0, 0, 9};
    spec.frames.push_back(second);
    auto gif = loadGif(buildGif(spec), trueColourRgb);
    ASSERT_TRUE(gif->loaded);
    ASSERT_NE(gif->frames()[1]->palette, nullptr);
    EXPECT_EQ(gif->frames()[1]->paletteCount, 2);
    const auto pictures = playAll(*gif);
    EXPECT_EQ(pictures[0], (Bytes{100, 0, 0, 0, 100, 0}));
    // Only the second pixel is covered by the new frame. Its index 1 means 0, 0, 9 in the local
    // table, whereas the global table would give 0, 100, 0.
    EXPECT_EQ(pictures[1], (Bytes{100, 0, 0, 0, 0, 9}));
}

TEST(GifDecoder, TrueColourWithoutAnyPaletteDrawsTheDefaultPalette) {
    GifSpec spec;
    spec.width = 3;
    spec.height = 1;
    spec.frames.push_back(fullFrame(3, 1, {0, 1, 255}));
    auto gif = loadGif(buildGif(spec), trueColourRgb);
    ASSERT_TRUE(gif->loaded);
    // The image's palette pointer stays null; the default colours are used for drawing without
    // being stored as the image's own.
    EXPECT_EQ(gif->image.palette, nullptr);
    gifComposeFrame(&gif->image, nullptr);
    EXPECT_EQ(gif->plane(), (Bytes{0, 0, 0, 255, 204, 255, 255, 255, 255}));
}

TEST(GifDecoder, BackgroundIndexIsLimitedToTheGlobalTable) {
    GifSpec spec = greyScreen(1, 1);
    spec.background = 200;
    spec.frames.push_back(fullFrame(1, 1, {1}));
    auto gif = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(gif->loaded);
    // The global table has 16 entries, so 200 is brought down to 15, the last one.
    EXPECT_EQ(gif->image.background, 15);
}

TEST(GifDecoder, FreeGifImageReleasesEverythingAndCanRunTwice) {
    GifSpec spec = greyScreen(4, 4);
    FrameSpec local = filledFrame(0, 0, 4, 4, 1);
    local.localTable = greyTable(2);
    spec.frames.push_back(local);
    spec.frames.push_back(filledFrame(1, 1, 2, 2, 2));
    auto gif = loadGif(buildGif(spec), trueColourRgb);
    ASSERT_TRUE(gif->loaded);
    freeGifImage(&gif->image);
    // The pointers are null and the count is 0 after the first call, so the second call finds
    // nothing left to release.
    EXPECT_EQ(gif->image.head, nullptr);
    EXPECT_EQ(gif->image.input, nullptr);
    EXPECT_EQ(gif->image.work, nullptr);
    EXPECT_EQ(gif->image.palette, nullptr);
    EXPECT_EQ(gif->image.frameCount, 0u);
    freeGifImage(&gif->image);
}

// ---- Remapping to a target palette ----

TEST(GifRemap, ColoursGoToTheExactThenTheNearestTargetEntry) {
    GifSpec spec;
    spec.width = 4;
    spec.height = 1;
    spec.globalTable = {0, 0, 0, 250, 0, 0, 0, 0, 200, 90, 90, 90};
    spec.frames.push_back(fullFrame(4, 1, {0, 1, 2, 3}));
    // Target: white, red, black, blue, and grey 100 (twice: the first is taken).
    const Bytes target = {255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 255, 100, 100, 100, 100, 100, 100};
    auto gif = loadGif(buildGif(spec), eightBit, target);
    ASSERT_TRUE(gif->loaded);
    // Black matches entry 2 exactly. Red 250 is 5 away from entry 1, blue 200 goes to entry 3, and
    // grey 90 is equally close to entries 4 and 5, where the lower index wins.
    EXPECT_EQ(Bytes(gif->frames()[0]->pixels, gif->frames()[0]->pixels + 4), (Bytes{2, 1, 3, 4}));
    // The pixels now index the target palette, so the file's own palette no longer describes them
    // and is dropped.
    EXPECT_EQ(gif->image.palette, nullptr);
    EXPECT_EQ(gif->image.paletteCount, 0);
}

TEST(GifRemap, TransparentIndexKeepsItsNumberAndReceivesNoColour) {
    GifSpec spec;
    spec.width = 3;
    spec.height = 1;
    // Source colour 0 is exactly target entry 1, which is the frame's transparent index.
    spec.globalTable = {10, 10, 10, 0, 0, 0, 200, 200, 200, 0, 0, 0};
    spec.frames.push_back(withControl(fullFrame(3, 1, {0, 1, 2}), 0, 0, 1));
    const Bytes target = {0, 0, 0, 10, 10, 10, 200, 200, 200, 12, 12, 12};
    auto gif = loadGif(buildGif(spec), eightBit, target);
    ASSERT_TRUE(gif->loaded);
    const gifFrame* frame = gif->frames()[0];
    EXPECT_EQ(frame->transparent, 1);
    // Pixel 0 would match target 1 exactly, but as the transparent index it would vanish when
    // drawn. It goes to entry 3 instead, 2 away per channel against 10 for entry 0. Pixel 1 is
    // transparent and keeps its number although its black equals entry 0.
    EXPECT_EQ(Bytes(frame->pixels, frame->pixels + 3), (Bytes{3, 1, 2}));
}

TEST(GifRemap, LocalPalettesAreRemappedAndFreedAndTheBackgroundFollows) {
    GifSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.globalTable = {0, 0, 0, 0, 0, 255};
    spec.background = 1;
    spec.frames.push_back(fullFrame(2, 1, {0, 1}));
    FrameSpec second = fullFrame(2, 1, {1, 0});
    second.localTable = {255, 0, 0, 0, 255, 0};
    spec.frames.push_back(second);
    const Bytes target = {0, 255, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0};
    auto gif = loadGif(buildGif(spec), eightBit, target);
    ASSERT_TRUE(gif->loaded);
    const auto frames = gif->frames();
    EXPECT_EQ(Bytes(frames[0]->pixels, frames[0]->pixels + 2), (Bytes{3, 2}));
    // The same source index maps differently per frame: 1 is blue in the global table and becomes
    // 2, but is green in the local table and becomes 0.
    EXPECT_EQ(Bytes(frames[1]->pixels, frames[1]->pixels + 2), (Bytes{0, 1}));
    EXPECT_EQ(frames[1]->palette, nullptr);
    // Background index 1 was blue in the global table, and blue is entry 2 of the target.
    EXPECT_EQ(gif->image.background, 2);
}

// ---- Composing, disposal and stepping ----

TEST(GifCompose, TransparentPixelsLeaveThePictureBelow) {
    GifSpec spec = greyScreen(3, 1);
    spec.frames.push_back(fullFrame(3, 1, {4, 5, 6}));
    // Index 9 is transparent here, while 0 is an ordinary colour and must cover the 5 below it.
    spec.frames.push_back(withControl(fullFrame(3, 1, {9, 0, 9}), 0, 0, 9));
    for (uint8_t flags : {eightBit, trueColourRgb}) {
        auto gif = loadGif(buildGif(spec), flags);
        ASSERT_TRUE(gif->loaded);
        const auto pictures = playAll(*gif);
        const Bytes expected = flags == eightBit ? Bytes{4, 0, 6} : Bytes{64, 64, 64, 0, 0, 0, 96, 96, 96};
        EXPECT_EQ(pictures[1], expected) << int(flags);
    }
}

TEST(GifCompose, InitialPictureIsCopiedInFirstAndSavedInThePlaneBehind) {
    GifSpec spec = greyScreen(2, 2);
    spec.frames.push_back(withControl(filledFrame(1, 1, 1, 1, 3), 0, 0));
    auto gif = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(gif->loaded);
    const Bytes initial = {7, 7, 7, 7};
    // The 1 by 1 frame covers only the last pixel, so the other three show whether the initial
    // picture was copied in.
    gifComposeFrame(&gif->image, initial.data());
    EXPECT_EQ(gif->plane(0), (Bytes{7, 7, 7, 3}));
    // The second plane keeps the picture as it was before the frame was drawn.
    EXPECT_EQ(gif->plane(1), initial);
}

TEST(GifCompose, DisposalToPreviousRestoresThePictureFromBeforeTheFrame) {
    GifSpec spec = greyScreen(4, 4);
    spec.frames.push_back(fullFrame(4, 4, randomPixels(16, 16, 9)));
    spec.frames.push_back(withControl(filledFrame(1, 1, 2, 3, 15), 3, 0));
    // A frame is disposed of when the next one is stepped to, so a third frame is needed to see
    // the second one removed. Its transparent pixel adds nothing to the picture.
    spec.frames.push_back(withControl(filledFrame(0, 0, 1, 1, 14), 0, 0, 14));
    auto gif = loadGif(buildGif(spec), trueColourBgr);
    ASSERT_TRUE(gif->loaded);
    const auto pictures = playAll(*gif);
    // The third frame's only pixel is transparent.
    EXPECT_EQ(pictures[2], pictures[0]);
    // The disposed frame spans x 1 to 3 and y 1 to 4, and the new one is the pixel at 0, 0. Their
    // union starts at 0, 0 and is 3 by 4, although the new frame draws nothing visible.
    EXPECT_EQ(gif->image.dirty.x, 0);
    EXPECT_EQ(gif->image.dirty.y, 0);
    EXPECT_EQ(gif->image.dirty.width, 3);
    EXPECT_EQ(gif->image.dirty.height, 4);
}

TEST(GifCompose, DisposalToBackgroundFillsTheFrameWithTheBackgroundColour) {
    GifSpec spec = greyScreen(3, 1);
    spec.background = 2;
    spec.frames.push_back(fullFrame(3, 1, {5, 5, 5}));
    spec.frames.push_back(withControl(filledFrame(1, 0, 2, 1, 7), 2, 0));
    spec.frames.push_back(filledFrame(0, 0, 1, 1, 9));
    auto indices = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(indices->loaded);
    // The middle frame covers pixels 1 and 2, which get background index 2; the last frame then
    // draws 9 on pixel 0. In true colour these are greys 32 and 144.
    EXPECT_EQ(playAll(*indices)[2], (Bytes{9, 2, 2}));
    auto colours = loadGif(buildGif(spec), trueColourRgb);
    ASSERT_TRUE(colours->loaded);
    EXPECT_EQ(playAll(*colours)[2], (Bytes{144, 144, 144, 32, 32, 32, 32, 32, 32}));
}

TEST(GifCompose, DisposalToBackgroundRestoresFromTheBackgroundPictureWhenGiven) {
    GifSpec spec = greyScreen(3, 1);
    spec.frames.push_back(withControl(fullFrame(3, 1, {5, 5, 5}), 2, 0));
    spec.frames.push_back(filledFrame(2, 0, 1, 1, 9));
    auto gif = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(gif->loaded);
    // Holds one byte per pixel like the 8-bit plane. The first frame covers all three pixels, so
    // disposal puts back 1, 2, 3 before the new frame draws 9 on the last.
    const Bytes background = {1, 2, 3};
    EXPECT_EQ(playAll(*gif, background.data())[1], (Bytes{1, 2, 9}));
}

TEST(GifCompose, EveryDisposalValueIsReadAndDisposesAsItsRowSays) {
    // The middle frame covers the last two pixels and is disposed of by the
    // value under test before the last frame draws the first pixel.
    struct Case {
        int32_t disposal;
        Bytes last;
    };
    // The first frame draws 4, the middle one 5 and the background is 2, so the last two pixels
    // tell which action was taken. The disposal field has three bits, hence the values 0 to 7.
    const Case cases[] = {
        {0, {9, 5, 5}}, {1, {9, 5, 5}}, // nothing
        {2, {9, 2, 2}},                 // the background colour
        {3, {9, 4, 4}},                 // the picture from before the frame
        {4, {9, 5, 5}}, {5, {9, 5, 5}}, {6, {9, 5, 5}}, {7, {9, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "disposal " << c.disposal);
        GifSpec spec = greyScreen(3, 1);
        spec.background = 2;
        spec.frames.push_back(fullFrame(3, 1, {4, 4, 4}));
        spec.frames.push_back(withControl(filledFrame(1, 0, 2, 1, 5), c.disposal, 0));
        spec.frames.push_back(filledFrame(0, 0, 1, 1, 9));
        auto gif = loadGif(buildGif(spec), eightBit);
        ASSERT_TRUE(gif->loaded);
        // The value is stored as read: 4 to 7 are not folded into 0, even though they dispose of
        // nothing either.
        EXPECT_EQ(gif->frames()[1]->disposal, c.disposal);
        EXPECT_EQ(playAll(*gif)[2], c.last);
    }
}

TEST(GifCompose, DirtyAreaIsTheUnionOfTheDisposedAndTheNewFrame) {
    GifSpec spec = greyScreen(10, 10);
    spec.frames.push_back(withControl(filledFrame(1, 1, 2, 2, 3), 2, 0));
    spec.frames.push_back(withControl(filledFrame(6, 5, 3, 4, 4), 1, 0));
    spec.frames.push_back(filledFrame(0, 0, 1, 1, 5));
    auto gif = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(gif->loaded);
    gifComposeFrame(&gif->image, nullptr);
    gifAdvanceFrame(&gif->image, nullptr);
    // The disposed frame covers 1 to 3 both ways. The new one covers 6 to 9 across and 5 to 9
    // down. The union runs from 1 to 9, 8 each way.
    EXPECT_EQ(gif->image.dirty.x, 1);
    EXPECT_EQ(gif->image.dirty.y, 1);
    EXPECT_EQ(gif->image.dirty.width, 8);
    EXPECT_EQ(gif->image.dirty.height, 8);
    // Disposal 1 leaves nothing to redraw but the new frame.
    gifAdvanceFrame(&gif->image, nullptr);
    EXPECT_EQ(gif->image.dirty.x, 0);
    EXPECT_EQ(gif->image.dirty.width, 1);
    EXPECT_EQ(gif->image.dirty.height, 1);
}

TEST_F(TickClockFrozen, FramesWithoutDelayChangeEveryFiveHundredths) {
    GifSpec spec = greyScreen(1, 1);
    spec.frames.push_back(fullFrame(1, 1, {1}));
    spec.frames.push_back(fullFrame(1, 1, {2}));
    auto gif = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(gif->loaded);
    // Ticks count hundredths of a second, so a delay of 0 is raised to 5 and the frame ends at
    // 1000 + 5. It is due at that tick itself, not one later.
    EXPECT_EQ(gif->image.nextFrameTime, 1005u);
    EXPECT_FALSE(gifFrameDue(&gif->image, 1004));
    EXPECT_TRUE(gifFrameDue(&gif->image, 1005));
}

TEST_F(TickClockFrozen, StepSetsTheNextTimeFromTheNewFramesDelay) {
    GifSpec spec = greyScreen(1, 1);
    spec.frames.push_back(withControl(fullFrame(1, 1, {1}), 0, 30));
    spec.frames.push_back(withControl(fullFrame(1, 1, {2}), 0, 70));
    auto gif = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(gif->loaded);
    EXPECT_EQ(gif->image.nextFrameTime, 1030u);
    EXPECT_EQ(gifNextFrameTime(gif->image.head), 1030u);
    gifComposeFrame(&gif->image, nullptr);
    platform::setTickCount(1031);
    gifAdvanceFrame(&gif->image, nullptr);
    EXPECT_EQ(gif->image.currentIndex, 1u);
    // The new time counts from the tick of the step, 1031 + 70, and not from the missed due time
    // 1030, which would give 1100. A late step therefore shifts the frames that follow.
    EXPECT_EQ(gif->image.nextFrameTime, 1101u);
}

TEST_F(TickClockFrozen, AFrameLastsItsDelayButNeverLessThanFiveHundredths) {
    struct Case {
        int32_t delay;
        uint32_t next;
    };
    // The delays sit on both sides of the minimum: 5 is the last to give 1005 and 6 the first to
    // count in full. 65535 is the largest value the 16-bit field holds.
    const Case cases[] = {{0, 1005}, {1, 1005}, {4, 1005}, {5, 1005}, {6, 1006}, {65535, 1000 + 65535}};
    GifSpec spec = greyScreen(1, 1);
    for (const Case& c : cases)
        spec.frames.push_back(withControl(fullFrame(1, 1, {1}), 0, c.delay));
    auto gif = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(gif->loaded);
    // Walks the frame list without stepping the animation. The frozen clock stays at 1000, so each
    // end time depends on that node's delay alone.
    const gifFrameNode* node = gif->image.head;
    for (const Case& c : cases) {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(gifNextFrameTime(node), c.next) << "delay " << c.delay;
        node = node->next;
    }
}

TEST(GifStepping, SingleFrameIsNeverDueAndNeverSteps) {
    GifSpec spec = greyScreen(1, 1);
    spec.frames.push_back(fullFrame(1, 1, {1}));
    auto gif = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(gif->loaded);
    // Even the highest tick value does not make a lone frame due, so waiting time plays no part in
    // the answer.
    EXPECT_FALSE(gifFrameDue(&gif->image, 0xFFFFFFFFu));
    gifComposeFrame(&gif->image, nullptr);
    gifAdvanceFrame(&gif->image, nullptr);
    EXPECT_EQ(gif->image.current, gif->image.head);
}

struct LoopCase {
    const char* name;
    uint8_t loopFlags;
    std::vector<uint32_t> indices; // currentIndex after each step
    // Must hold one entry more than indices, because the test reads one before each step and the
    // last one after the loop.
    std::vector<bool> due;         // gifFrameDue before each step and after the last
};

// Cases print as their names in test listings.
void PrintTo(const LoopCase& c, std::ostream* out) {
    *out << c.name;
}

class GifLoop : public testing::TestWithParam<LoopCase> {};

TEST_P(GifLoop, StepsAndStopsAsTheLoopFlagsSay) {
    const LoopCase& row = GetParam();
    GifSpec spec = greyScreen(1, 1);
    // Frame i holds the pixel i + 1, so a pixel identifies its frame and 0 never counts as drawn.
    for (uint8_t value : {1, 2, 3})
        spec.frames.push_back(fullFrame(1, 1, {value}));
    auto gif = loadGif(buildGif(spec), eightBit);
    ASSERT_TRUE(gif->loaded);
    // The flags are set on the loaded image, before the first question about a due frame.
    gif->image.loopFlags = row.loopFlags;
    gifComposeFrame(&gif->image, nullptr);
    for (size_t step = 0; step < row.indices.size(); ++step) {
        // The tick is very late so that a false answer comes from the loop flags and not from a
        // delay still running.
        EXPECT_EQ(gifFrameDue(&gif->image, 0xFFFFFFF0u), row.due[step]) << "before step " << step;
        // Steps even when no frame is due: in the backwardsStopping row the first answer is false,
        // yet the step goes from 0 to 2. Callers that want to stop at the end have to ask
        // gifFrameDue first.
        gifAdvanceFrame(&gif->image, nullptr);
        EXPECT_EQ(gif->image.currentIndex, row.indices[step]) << "step " << step;
        EXPECT_EQ(gif->image.current->frame->pixels[0], row.indices[step] + 1);
        // The index, the current node and the drawn plane are checked separately, since a step has
        // to move all three together.
        EXPECT_EQ(gif->plane()[0], row.indices[step] + 1);
    }
    EXPECT_EQ(gifFrameDue(&gif->image, 0xFFFFFFF0u), row.due.back());
}

INSTANTIATE_TEST_SUITE_P(
    Flags, GifLoop,
    testing::Values(
        LoopCase{"forwardsLooping", 0, {1, 2, 0, 1}, {true, true, true, true, true}},
        LoopCase{"backwardsLooping", gifLoopBackwards, {2, 1, 0, 2}, {true, true, true, true, true}},
        LoopCase{"forwardsStopping", gifLoopStopAtEnd, {1, 2}, {true, true, false}},
        // Backwards, the first frame is already the end.
        LoopCase{
            "backwardsStopping", gifLoopBackwards | gifLoopStopAtEnd, {2, 1, 0}, {false, true, true, false}}),
    [](const testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

// ---- The default palette ----

TEST(GifDefaultPalette, HoldsTheCubeAndTheNamedEntries) {
    const uint8_t* palette = gifDefaultPalette();
    // The default palette has three bytes per entry, so entry 38 starts at byte 114.
    auto entry = [&](int32_t index) { return Bytes(palette + index * 3, palette + index * 3 + 3); };
    EXPECT_EQ(entry(0), (Bytes{0, 0, 0}));
    EXPECT_EQ(entry(1), (Bytes{255, 204, 255}));
    EXPECT_EQ(entry(6), (Bytes{255, 192, 0}));
    EXPECT_EQ(entry(38), (Bytes{86, 86, 86}));
    EXPECT_EQ(entry(192), (Bytes{238, 238, 238}));
    EXPECT_EQ(entry(255), (Bytes{255, 255, 255}));
    // These 40 indices lie outside the colour cube, which leaves 256 - 40 = 216 entries, that is 6
    // * 6 * 6.
    const std::set<int32_t> others = {6,   7,   8,   9,   10,  11,  12,  13,  38,  39,  40,  41,  42,  43,
                                      44,  45,  70,  71,  102, 103, 134, 135, 166, 167, 192, 193, 194, 195,
                                      196, 197, 198, 199, 224, 225, 226, 227, 228, 229, 230, 231};
    std::set<Bytes> cube;
    for (int32_t index = 0; index < 256; ++index) {
        if (others.count(index))
            continue;
        const Bytes colour = entry(index);
        // Multiples of 51 in a byte are 0, 51, 102, 153, 204 and 255, the six levels of a channel.
        for (uint8_t channel : colour)
            EXPECT_EQ(channel % 51, 0) << "entry " << index;
        cube.insert(colour);
    }
    // The set drops duplicates. With six levels per channel there are just 216 possible colours,
    // so this size proves that every combination is present once.
    EXPECT_EQ(cube.size(), 216u);
}

} // namespace
