// Malformed GIF files and cache forms, each a few bytes with what is wrong
// with it: the load fails cleanly or keeps what it could decode, and what it
// kept can be composed and stepped.
#include "platform/little_endian.h"
#include "resources/gif_decoder.h"
#include "resources/tests/gif_test_support.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

namespace {

using namespace gif_test;

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

Bytes u16(int32_t value) {
    Bytes bytes(2);
    storeU16(bytes.data(), static_cast<uint16_t>(value));
    return bytes;
}

Bytes u32(uint32_t value) {
    Bytes bytes(4);
    storeU32(bytes.data(), value);
    return bytes;
}

Bytes repeat(const Bytes& part, int32_t times) {
    Bytes bytes;
    for (int32_t i = 0; i < times; ++i)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// ---- GIF pieces ----

const Bytes signature = text("GIF89a");
// Logical screen: width, height, packed (0x80: a global table of 2 entries), background, aspect.
Bytes screen(int32_t width, int32_t height, uint8_t packed = 0x80) {
    return cat({u16(width), u16(height), {packed, 0, 0}});
}
const Bytes twoColours = {0, 0, 0, 255, 255, 255};
Bytes descriptor(int32_t left, int32_t top, int32_t width, int32_t height, uint8_t packed = 0) {
    return cat({{0x2C}, u16(left), u16(top), u16(width), u16(height), {packed}});
}
// Minimum code size 2; clear, 0, end in 3-bit codes.
const Bytes onePixel = {2, 2, 0x44, 0x01, 0};
const Bytes trailer = {0x3B};

// Codes of the given widths after a minimum code size of 2, as data sub-blocks.
Bytes codes(std::initializer_list<std::pair<uint32_t, int32_t>> list) {
    CodeWriter writer;
    for (const auto& [code, width] : list)
        writer.put(code, width);
    return cat({{2}, writer.subBlocks()});
}

Bytes clearCodes(int32_t count) {
    CodeWriter writer;
    for (int32_t i = 0; i < count; ++i)
        writer.put(4, 3);
    return cat({{2}, writer.subBlocks()});
}

// A 2 by 1 frame on a 2 by 1 screen with the given data.
Bytes twoPixelGif(const Bytes& data) {
    return cat({signature, screen(2, 1), twoColours, descriptor(0, 0, 2, 1), data, trailer});
}

struct MalformedCase {
    const char* name;
    Bytes file;
    bool loads;
    std::optional<Bytes> firstFramePixels;
};

void PrintTo(const MalformedCase& row, std::ostream* out) {
    *out << row.name;
}

std::string caseName(const testing::TestParamInfo<MalformedCase>& info) {
    return info.param.name;
}

// Loads the case with no flags and with colourFlags: it loads or fails as the
// row says, keeps the first frame's pixels the row gives, and what loaded can
// be composed and stepped steps times.
void expectLoadAsTheRowSays(const MalformedCase& row, uint8_t colourFlags, int32_t steps) {
    for (uint8_t flags : {uint8_t{0}, colourFlags}) {
        auto gif = loadGif(row.file, flags);
        ASSERT_EQ(gif->loaded, row.loads) << "flags " << int(flags);
        if (row.firstFramePixels) {
            ASSERT_NE(gif->image.head, nullptr);
            const gifFrame* frame = gif->image.head->frame;
            EXPECT_EQ(Bytes(frame->pixels, frame->pixels + frame->width * frame->height),
                      *row.firstFramePixels);
        }
        if (gif->loaded) {
            gifComposeFrame(&gif->image, nullptr);
            for (int32_t step = 0; step < steps; ++step)
                gifAdvanceFrame(&gif->image, nullptr);
        }
    }
}

class MalformedGif : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedGif, FailsCleanlyOrKeepsWhatItDecoded) {
    expectLoadAsTheRowSays(GetParam(), gifTrueColour | gifBlueGreenRed, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedGif,
    testing::Values(
        MalformedCase{"empty", {}, false, {}},
        // Only the first three letters of the signature.
        MalformedCase{"signatureOnly", text("GIF"), false, {}},
        // The version stops after two characters.
        MalformedCase{"versionCut", text("GIF89"), false, {}},
        MalformedCase{
            "unknownVersion",
            cat({text("GIF90a"), screen(1, 1), twoColours, descriptor(0, 0, 1, 1), onePixel, trailer}),
            false,
            {}},
        // Three bytes of the seven of the screen descriptor.
        MalformedCase{"screenCut", cat({signature, {1, 0, 1}}), false, {}},
        // The screen announces two colours; four bytes of six follow.
        MalformedCase{"globalTableCut", cat({signature, screen(1, 1), {0, 0, 0, 255}}), false, {}},
        // A screen 20000 pixels wide.
        MalformedCase{"screenSideTooLarge", cat({signature, screen(20000, 1, 0), trailer}), false, {}},
        // 16000 by 16000: more memory than any picture may take.
        MalformedCase{"screenTooLarge", cat({signature, screen(16000, 16000, 0), trailer}), false, {}},
        // A frame and no trailer.
        MalformedCase{"noTrailer",
                      cat({signature, screen(1, 1), twoColours, descriptor(0, 0, 1, 1), onePixel}),
                      false,
                      {}},
        // The image descriptor stops after its left field.
        MalformedCase{"descriptorCut", cat({signature, screen(1, 1), twoColours, {0x2C, 0, 0}}), false, {}},
        // A frame at left 16000 and 1000 wide ends past the largest picture.
        MalformedCase{
            "frameEndsPastTheLimit",
            cat({signature, screen(1, 1), twoColours, descriptor(16000, 0, 1000, 1), onePixel, trailer}),
            false,
            {}},
        // A 10000 by 10000 frame with five bytes of data could never be filled.
        MalformedCase{
            "frameLargerThanItsData",
            cat({signature, screen(1, 1), twoColours, descriptor(0, 0, 10000, 10000), onePixel, trailer}),
            false,
            {}},
        // A local table of 256 entries announced, 10 bytes of it present.
        MalformedCase{
            "localTableCut",
            cat({signature, screen(1, 1), twoColours, descriptor(0, 0, 1, 1, 0x87), repeat({1}, 10)}),
            false,
            {}},
        // Minimum code sizes outside 2 to 8.
        MalformedCase{"codeSizeZero", twoPixelGif({0, 2, 0x44, 0x01, 0}), false, {}},
        MalformedCase{"codeSizeOne", twoPixelGif({1, 2, 0x44, 0x01, 0}), false, {}},
        MalformedCase{"codeSizeNine", twoPixelGif({9, 2, 0x44, 0x01, 0}), false, {}},
        MalformedCase{"codeSizeTwelve", twoPixelGif({12, 2, 0x44, 0x01, 0}), false, {}},
        // The data sub-block claims 9 bytes and the file ends after 2.
        MalformedCase{"dataBlockPastEnd",
                      cat({signature, screen(2, 1), twoColours, descriptor(0, 0, 2, 1), {2, 9, 0x44, 0x01}}),
                      false,
                      {}},
        // The data has no terminator before the file ends.
        MalformedCase{"dataWithoutTerminator",
                      cat({signature, screen(2, 1), twoColours, descriptor(0, 0, 2, 1), {2, 2, 0x44, 0x01}}),
                      false,
                      {}},
        // A comment whose sub-block runs past the end.
        MalformedCase{"extensionPastEnd",
                      cat({signature, screen(1, 1), twoColours, {0x21, 0xFE, 16, 'a', 'b'}}),
                      false,
                      {}},
        // A Graphic Control block of 4 bytes cut after its packed byte.
        MalformedCase{
            "controlBlockCut", cat({signature, screen(1, 1), twoColours, {0x21, 0xF9, 4, 1}}), false, {}},
        // An extension introducer as the last byte.
        MalformedCase{"labelMissing", cat({signature, screen(1, 1), twoColours, {0x21}}), false, {}},
        // Code 7 while the table ends at 5: the pixel before it stays, the rest are 0.
        MalformedCase{"codePastTheTable", twoPixelGif(codes({{4, 3}, {1, 3}, {7, 3}, {5, 3}})), true,
                      Bytes{1, 0}},
        // Right after a clear, the next free code has no string before it to build on.
        MalformedCase{"newCodeWithoutPrevious", twoPixelGif(codes({{4, 3}, {6, 3}, {5, 3}})), true,
                      Bytes{0, 0}},
        // Codes run out before the frame is full and before any end code.
        MalformedCase{"dataEndsEarly", twoPixelGif(codes({{4, 3}, {1, 3}})), true, Bytes{1, 0}},
        // Nothing but clear codes, and no end code: the frame stays 0.
        MalformedCase{"onlyClearCodes", twoPixelGif(clearCodes(600)), true, Bytes{0, 0}},
        // Values 3 and 2 on a two-colour table are limited to the last entry.
        MalformedCase{"indicesPastThePalette", twoPixelGif(codes({{4, 3}, {3, 3}, {2, 3}, {5, 3}})), true,
                      Bytes{1, 1}},
        // A transparent index far past the palette.
        MalformedCase{"transparentPastThePalette",
                      cat({signature,
                           screen(2, 1),
                           twoColours,
                           {0x21, 0xF9, 4, 0x09, 0, 0, 200, 0},
                           descriptor(0, 0, 2, 1),
                           codes({{4, 3}, {1, 3}, {0, 3}, {5, 3}}),
                           trailer}),
                      true, Bytes{1, 0}},
        // Empty extensions and stray bytes over and over: each is passed over.
        MalformedCase{
            "repeatedEmptyBlocks",
            cat({signature, screen(1, 1), twoColours, repeat({0x21, 0xF9, 0, 0x00, 0x21, 0x01, 0}, 300),
                 descriptor(0, 0, 1, 1), onePixel, trailer}),
            true, Bytes{0}},
        // A zero-sized screen and frame: the frame becomes 1 by 1 and so does the picture.
        MalformedCase{"zeroSizes",
                      cat({signature, screen(0, 0), twoColours, descriptor(0, 0, 0, 0), onePixel, trailer}),
                      true, Bytes{0}},
        // No table anywhere: 8-bit keeps the indices, 24-bit draws the default palette.
        MalformedCase{"noPaletteAtAll",
                      cat({signature, screen(2, 1, 0), descriptor(0, 0, 2, 1),
                           codes({{4, 3}, {3, 3}, {2, 3}, {5, 3}}), trailer}),
                      true, Bytes{3, 2}},
        // An image with no frames at all.
        MalformedCase{"noFrames", cat({signature, screen(3, 3), twoColours, trailer}), true, {}}),
    caseName);

TEST(MalformedGif, ZeroSizedFileGivesAOnePixelPicture) {
    auto gif =
        loadGif(cat({signature, screen(0, 0), twoColours, descriptor(0, 0, 0, 0), onePixel, trailer}), 0);
    ASSERT_TRUE(gif->loaded);
    EXPECT_EQ(gif->image.width, 1);
    EXPECT_EQ(gif->image.height, 1);
}

// ---- Cache forms ----

Bytes cacheHeader(const char* tag, int32_t width, int32_t height, int32_t frames) {
    return cat({text(tag), u16(width), u16(height), u16(frames), {0}});
}
// Width, height, left, top, delay, transparent, interlaced, disposal, user input.
Bytes cacheFrame(int32_t width, int32_t height, int32_t left = 0, int32_t top = 0, int32_t transparent = -1) {
    return cat({u16(width), u16(height), u16(left), u16(top), u16(0), u16(transparent), {0, 0, 0}});
}

class MalformedCache : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedCache, FailsCleanlyOrKeepsWhatItRead) {
    expectLoadAsTheRowSays(GetParam(), gifTrueColour, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MalformedCache,
    testing::Values(
        // The tag alone.
        MalformedCase{"tagOnly", text("GIFRAW"), false, {}},
        // A tag of none of the four forms.
        MalformedCase{"unknownTag", cat({cacheHeader("GIFRXX", 1, 1, 1), cacheFrame(1, 1), {0}}), false, {}},
        // The header stops after the height.
        MalformedCase{"headerCut", cat({text("GIFRAW"), u16(1), u16(1)}), false, {}},
        // One frame announced, none there.
        MalformedCase{"frameMissing", cacheHeader("GIFRAW", 1, 1, 1), false, {}},
        // The frame record stops after its top field.
        MalformedCase{"frameRecordCut",
                      cat({cacheHeader("GIFRAW", 1, 1, 1), u16(1), u16(1), u16(0), u16(0)}),
                      false,
                      {}},
        // 100 by 100 pixels announced, 10 bytes there.
        MalformedCase{"pixelsCut",
                      cat({cacheHeader("GIFRAW", 100, 100, 1), cacheFrame(100, 100), repeat({1}, 10)}),
                      false,
                      {}},
        // 65535 frames announced, one there.
        MalformedCase{
            "framesMissing", cat({cacheHeader("GIFRAW", 1, 1, 65535), cacheFrame(1, 1), {0}}), false, {}},
        // A screen 20000 wide.
        MalformedCase{"screenSideTooLarge", cat({cacheHeader("GIFRAW", 20000, 1, 0)}), false, {}},
        // A frame at left 16000 and 1000 wide.
        MalformedCase{"frameEndsPastTheLimit",
                      cat({cacheHeader("GIFRAW", 1, 1, 1), cacheFrame(1000, 1, 16000), repeat({0}, 1000)}),
                      false,
                      {}},
        // A transparent index of -5.
        MalformedCase{"negativeTransparent",
                      cat({cacheHeader("GIFRAW", 1, 1, 1), cacheFrame(1, 1, 0, 0, -5), {0}}),
                      false,
                      {}},
        // A global palette of 300 entries.
        MalformedCase{"globalPaletteTooLarge",
                      cat({cacheHeader("GIFRWP", 1, 1, 0), u16(300), repeat({0}, 900)}),
                      false,
                      {}},
        // A global palette of 200 entries with one entry's bytes.
        MalformedCase{
            "globalPaletteCut", cat({cacheHeader("GIFRWP", 1, 1, 0), u16(200), {1, 2, 3}}), false, {}},
        // A frame palette of 16 entries with two entries' bytes.
        MalformedCase{
            "framePaletteCut",
            cat({cacheHeader("GIFRWP", 1, 1, 1), u16(0), cacheFrame(1, 1), u16(16), repeat({9}, 6)}),
            false,
            {}},
        // A stored length of 4 GiB.
        MalformedCase{
            "compressedLengthHuge", cat({text("GIFRAC"), u32(0xFFFFFFFFu), {0xFF, 'a', 'b'}}), false, {}},
        // 100000 bytes claimed from three bytes of code.
        MalformedCase{
            "compressedLengthPastItsCode", cat({text("GIFRAC"), u32(100000), {0xFF, 'a', 'b'}}), false, {}},
        // The code gives two bytes where the header needs seven.
        MalformedCase{"compressedCodeShort", cat({text("GIFRAC"), u32(7), {0x03, 1, 0}}), false, {}},
        // A sound one-frame form, to show the table reads good input.
        MalformedCase{"soundForm", cat({cacheHeader("GIFRAW", 2, 1, 1), cacheFrame(2, 1), {5, 6}}), true,
                      Bytes{5, 6}},
        // A frame of width 0 becomes 1 wide.
        MalformedCase{"zeroWidthFrame", cat({cacheHeader("GIFRAW", 1, 1, 1), cacheFrame(0, 1), {4}}), true,
                      Bytes{4}},
        // Pixels past a frame's four-colour palette are limited to its last entry.
        MalformedCase{"indicesPastThePalette",
                      cat({cacheHeader("GIFRWP", 2, 1, 1),
                           u16(0),
                           cacheFrame(2, 1),
                           u16(4),
                           repeat({7}, 12),
                           {1, 250}}),
                      true, Bytes{1, 3}}),
    caseName);

} // namespace
