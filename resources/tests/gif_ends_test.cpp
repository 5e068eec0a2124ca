// Edges of the GIF decoder, its cache form and LZSS, each shown by what a
// load or a coding leaves behind.
#include "resources/gif_cache.h"
#include "resources/gif_decoder.h"
#include "resources/lzss.h"
#include "resources/tests/gif_test_support.h"
#include "resources/tests/image_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace gif_test;

constexpr uint8_t trueColourBgr = gifTrueColour | gifBlueGreenRed;

// Two frames of 40 x 30 in greys: a form long enough to compress.
GifSpec twoFrames() {
    GifSpec spec;
    spec.width = 40;
    spec.height = 30;
    spec.globalTable = greyTable(256);
    Bytes first(40 * 30);
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = static_cast<uint8_t>((i % 40) * 6);
    spec.frames.push_back(frameOf(0, 0, 40, 30, first));
    spec.frames.push_back(frameOf(5, 4, 10, 10, Bytes(100, 7)));
    return spec;
}

class GifEnds : public testing::Test {
  protected:
    void SetUp() override { folder = image_test::scratchFolder(); }
    void TearDown() override { gifClearCacheTarget(); }
    std::string path(const char* name) const { return folder + name; }

    std::string folder;
};

} // namespace

// A cache target at an offset cuts a longer file there: what follows the
// written form is nothing of the old file.
TEST_F(GifEnds, CacheTargetAtAnOffsetCutsALongerFileThere) {
    gifSetCacheTarget(path("alone.cache").c_str(), 0);
    ASSERT_TRUE(loadGif(buildGif(twoFrames()), trueColourBgr)->loaded);
    const Bytes alone = image_test::fileBytes(path("alone.cache"));
    ASSERT_GT(alone.size(), 10u);

    Bytes old = text("KEEPTHIS");
    old.resize(old.size() + 3 * alone.size(), 'x');
    image_test::writeFileBytes(path("offset.cache"), old);
    gifSetCacheTarget(path("offset.cache").c_str(), 8);
    ASSERT_TRUE(loadGif(buildGif(twoFrames()), trueColourBgr)->loaded);
    Bytes expected = text("KEEPTHIS");
    expected.insert(expected.end(), alone.begin(), alone.end());
    EXPECT_EQ(image_test::fileBytes(path("offset.cache")), expected);
}

// A form without palettes, loaded at 8 bits onto a target palette of four
// colours: indices past the palette become its last entry, the background
// too; the whole picture is marked to be drawn.
TEST_F(GifEnds, FormWithoutPalettesKeepsItsIndicesInsideTheTargetPalette) {
    Bytes form = text("GIFRAW");
    const auto u16 = [&form](uint16_t value) {
        form.push_back(static_cast<uint8_t>(value));
        form.push_back(static_cast<uint8_t>(value >> 8));
    };
    u16(4);                                // width
    u16(1);                                // height
    u16(1);                                // frames
    form.push_back(9);                     // background
    for (uint16_t field : {4, 1, 0, 0, 0}) // width, height, left, top, delay
        u16(field);
    u16(0xFFFF);                             // no transparent index
    form.insert(form.end(), {0, 0, 0});      // interlaced, disposal, user input
    form.insert(form.end(), {0, 2, 5, 200}); // pixels
    const Bytes target = {0, 0, 0, 80, 80, 80, 160, 160, 160, 255, 255, 255};
    auto gif = loadGif(form, 0, target);
    ASSERT_TRUE(gif->loaded);
    ASSERT_EQ(gif->frames().size(), 1u);
    const gifFrame* frame = gif->frames()[0];
    EXPECT_EQ(Bytes(frame->pixels, frame->pixels + 4), (Bytes{0, 2, 3, 3}));
    EXPECT_EQ(gif->image.background, 3);
    EXPECT_EQ(gif->image.dirty.x, 0);
    EXPECT_EQ(gif->image.dirty.y, 0);
    EXPECT_EQ(gif->image.dirty.width, 4);
    EXPECT_EQ(gif->image.dirty.height, 1);
}

// A compressed form whose code decodes to more than its stated length: the
// reader takes the stated length and no more.
TEST_F(GifEnds, CompressedFormDecodesNoMoreThanItsStatedLength) {
    auto plain = loadGif(buildGif(twoFrames()), 0);
    ASSERT_TRUE(plain->loaded);
    const Bytes form(plain->image.input, plain->image.input + plain->image.inputSize);
    ASSERT_EQ(Bytes(form.begin(), form.begin() + 6), text("GIFRAW"));
    // The code covers the form's bytes after the tag and 40 bytes more.
    Bytes body(form.begin() + 6, form.end());
    body.insert(body.end(), 40, 'j');
    Bytes code(2 * body.size());
    const int32_t codeLength =
        lzssEncode(body.data(), code.data(), int32_t(body.size()), int32_t(code.size()));
    ASSERT_GT(codeLength, 0);
    ASSERT_LE(codeLength, int32_t(body.size()));
    Bytes compressed = text("GIFRAC");
    const uint32_t stated = uint32_t(form.size() - 6);
    for (int shift = 0; shift < 32; shift += 8)
        compressed.push_back(static_cast<uint8_t>(stated >> shift));
    compressed.insert(compressed.end(), code.begin(), code.begin() + codeLength);

    auto gif = loadGif(compressed, 0);
    ASSERT_TRUE(gif->loaded);
    EXPECT_EQ(Bytes(gif->image.input, gif->image.input + gif->image.inputSize), form);
}

// An empty target name is no target: nothing is handed to the cache writer.
TEST_F(GifEnds, EmptyCacheTargetNameWritesNothing) {
    gifSetCacheTarget("", 0);
    ASSERT_TRUE(loadGif(buildGif(twoFrames()), trueColourBgr)->loaded);
    EXPECT_EQ(gifCacheStatus(), 0);
    gifSetCacheTarget(path("named.cache").c_str(), 0);
    ASSERT_TRUE(loadGif(buildGif(twoFrames()), trueColourBgr)->loaded);
    EXPECT_EQ(gifCacheStatus(), 1);
}

// The user-input flag is bit 1 of the Graphic Control's packed byte; bit 0
// is the transparency flag beside it.
TEST_F(GifEnds, UserInputFlagIsBitOneOfTheGraphicControl) {
    GifSpec spec = twoFrames();
    for (FrameSpec& frame : spec.frames)
        frame.control = true;
    spec.frames[1].transparent = 7;
    Bytes file = buildGif(spec);
    // The first control block gets user input and no transparency.
    const Bytes control = {0x21, 0xF9, 4};
    const auto first = std::search(file.begin(), file.end(), control.begin(), control.end());
    ASSERT_NE(first, file.end());
    ASSERT_EQ(first[3], 0);
    first[3] = 0x02;
    auto gif = loadGif(file, trueColourBgr);
    ASSERT_TRUE(gif->loaded);
    ASSERT_EQ(gif->frames().size(), 2u);
    EXPECT_EQ(gif->frames()[0]->userInput, 1);
    EXPECT_EQ(gif->frames()[0]->transparent, -1);
    EXPECT_EQ(gif->frames()[1]->userInput, 0);
    EXPECT_EQ(gif->frames()[1]->transparent, 7);
}

// Stepping an image of one frame does nothing: no disposal, no new time.
TEST_F(GifEnds, SteppingASingleFrameChangesNothing) {
    GifSpec spec = twoFrames();
    spec.frames.resize(1);
    spec.frames[0].control = true;
    spec.frames[0].disposal = 2; // to the background, were it stepped
    auto gif = loadGif(buildGif(spec), trueColourBgr);
    ASSERT_TRUE(gif->loaded);
    gifComposeFrame(&gif->image, nullptr);
    const Bytes before = gif->plane();
    gif->image.dirty = {0, 0, 0, 0};
    gif->image.nextFrameTime = 1234;
    const Bytes background(gif->planeSize(), 0x99);
    gifAdvanceFrame(&gif->image, background.data());
    EXPECT_EQ(gif->plane(), before);
    EXPECT_EQ(gif->image.dirty.width, 0);
    EXPECT_EQ(gif->image.nextFrameTime, 1234u);
    EXPECT_EQ(gif->image.currentIndex, 0u);
}

// The end code ends a frame's data even when codes follow it in the same
// sub-block: codes 4 (clear), 1, 2, 5 (end), 3 at three bits each.
TEST_F(GifEnds, CodesAfterTheEndCodeAreNotDecoded) {
    Bytes file = text("GIF89a");
    file.insert(file.end(), {4, 0, 1, 0, 0x81, 0, 0});             // 4 x 1, a global table of 4
    file.insert(file.end(), {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}); // the table
    file.insert(file.end(), {0x2C, 0, 0, 0, 0, 4, 0, 1, 0, 0});    // the image, no local table
    file.insert(file.end(), {2, 2, 0x8C, 0x3A, 0, 0x3B});          // code size 2, one sub-block, trailer
    auto gif = loadGif(file, 0);
    ASSERT_TRUE(gif->loaded);
    ASSERT_EQ(gif->frames().size(), 1u);
    const gifFrame* frame = gif->frames()[0];
    EXPECT_EQ(Bytes(frame->pixels, frame->pixels + 4), (Bytes{1, 2, 0, 0}));
}

// Code exactly as long as its input is not a growth: a reference to the 18
// spaces of the ring, then 120 literals in 16 groups, 138 bytes for 138.
TEST(LzssEnds, CodeAsLongAsItsInputIsKept) {
    Bytes input(18, ' ');
    for (int value = 128; value < 248; ++value)
        input.push_back(static_cast<uint8_t>(value));
    Bytes code(2 * input.size());
    ASSERT_EQ(lzssEncode(input.data(), code.data(), int32_t(input.size()), int32_t(code.size())),
              int32_t(input.size()));
    Bytes decoded(input.size() + 16);
    EXPECT_EQ(lzssDecode(code.data(), decoded.data(), int32_t(input.size()), int32_t(decoded.size())),
              int32_t(input.size()));
    decoded.resize(input.size());
    EXPECT_EQ(decoded, input);
}

// An extension whose sub-block runs past the end of the input fails the load
// there, though a trailer byte lies inside the block; the frame read before it stays.
TEST_F(GifEnds, ExtensionPastTheEndFailsTheLoadAndKeepsTheFramesRead) {
    GifSpec spec = twoFrames();
    spec.frames.resize(1);
    Bytes file = buildGif(spec);
    ASSERT_EQ(file.back(), 0x3B);
    file.pop_back();
    file.insert(file.end(), {0x21, 0xFE, 16, 'a', 'b', 0x3B}); // a comment of 16 bytes, 3 there
    auto gif = loadGif(file, trueColourBgr);
    EXPECT_FALSE(gif->loaded);
    EXPECT_EQ(gif->image.frameCount, 1u);
    ASSERT_NE(gif->image.head, nullptr);
    EXPECT_EQ(gif->image.head->frame->width, 40);
}
