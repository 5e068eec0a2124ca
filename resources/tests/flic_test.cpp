// The FLIC player: animations written here and decoded by ffmpeg as the
// oracle, the chunk decoders' edge cases, the file reader and the result texts.
#include "resources/flic_player.h"

#include "graphics/colour_lookup.h"
#include "platform/little_endian.h"
#include "platform/tests/outside_programs.h"
#include "resources/tests/flic_writer.h"
#include "resources/tests/image_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using image_test::Bytes;
using image_test::FlicFrame;

namespace {

// The palette as the colour maps leave it, in 8-bit red, green, blue.
struct CollectedPalette {
    uint8_t rgb[256 * 3] = {};
    // Matches the screen's colour callback, with the palette travelling as context. Levels tells
    // the range of the incoming components, 64 or 256 here, and each is converted to 8 bits before
    // it is stored.
    static void set(void* context, int32_t first, int32_t count, const uint8_t* colours, int32_t levels) {
        auto* palette = static_cast<CollectedPalette*>(context);
        // Counts single components, not colours: first 2 and count 1 writes bytes 6 to 8. Entries
        // outside the range keep their earlier colours.
        for (int32_t component = 0; component < count * 3; ++component)
            palette->rgb[first * 3 + component] = flicColorComponent(colours[component], levels);
    }
};

// Makes a repeatable picture from the seed. In row 0 columns 0 to 8 hold seed and columns 9 to 17
// hold seed + 29, while rows 3, 7, 11 and so on are noise.
Bytes picture(int32_t width, int32_t height, uint32_t seed) {
    Bytes pixels(size_t(width) * height);
    const Bytes noise = image_test::patternBytes(seed, pixels.size());
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = size_t(y) * width + x;
            // Flat bands for the runs, noisy rows for the copies.
            pixels[at] = (y % 4 == 3) ? noise[at] : static_cast<uint8_t>((x / 9 + y / 5) * 29 + seed);
        }
    return pixels;
}

// A picture with a block and a few scattered pixels changed.
Bytes changed(Bytes pixels, int32_t width, int32_t height, uint32_t seed) {
    // At 63 x 37 this is rows 9 to 17 and columns 21 to 31. The block is 11 pixels wide whatever
    // the width, so the picture must have room for them right of its first third.
    for (int32_t y = height / 4; y < height / 2; ++y)
        for (int32_t x = width / 3; x < width / 3 + 11; ++x)
            pixels[size_t(y) * width + x] = static_cast<uint8_t>(seed * 7 + x);
    const Bytes noise = image_test::patternBytes(seed + 100, 40);
    // The 40 noise bytes give 20 positions, one from each pair. The remainder keeps a position
    // inside the picture, and the exclusive or changes the pixel whatever it held, though a second
    // hit would restore it.
    for (size_t index = 0; index + 1 < noise.size(); index += 2)
        pixels[(noise[index] * 131u + noise[index + 1]) % pixels.size()] ^= 0x55;
    return pixels;
}

Bytes paletteBytes(uint32_t seed, int32_t levels) {
    Bytes colours = image_test::patternBytes(seed, 256 * 3);
    // A colour map of 64 levels holds components 0 to 63, so larger noise is folded into that
    // range. With 256 levels the bytes stay as they are.
    for (uint8_t& component : colours)
        component = static_cast<uint8_t>(component % levels);
    return colours;
}

// The list of frames holds one more than frameCount: the ring frame, which turns the last picture
// back into the first.
struct Animation {
    uint16_t magic;
    int32_t width;
    int32_t height;
    uint16_t frameCount;
    std::vector<FlicFrame> frames;
};

// Builds each delta from the picture before it, so an error in one frame carries into the later
// ones. The width and height are odd, which leaves rows that do not divide into whole words.
Animation fliAnimation() {
    const int32_t width = 63, height = 37;
    const Bytes first = picture(width, height, 1);
    const Bytes second = changed(first, width, height, 2);
    const Bytes third = changed(second, width, height, 3);
    // The state the black chunk leaves behind, every pixel at index 0. The fifth frame must be
    // encoded against it and not against the third picture.
    const Bytes black(first.size(), 0);
    const Bytes fifth = changed(black, width, height, 5);
    using namespace image_test;
    // Frame count 5 with six frames. The third frame carries a new palette beside its delta, so
    // pixels the delta does not touch change colour as well.
    return {flicMagicFli,
            width,
            height,
            5,
            {{{flicChunkColor64, encodeColorMap(paletteBytes(1, 64))},
              {flicChunkByteRun, encodeByteRun(first, width, height)}},
             {{flicChunkLineDelta, encodeLineDelta(first, second, width, height)}},
             {{flicChunkColor64, encodeColorMap(paletteBytes(2, 64))},
              {flicChunkLineDelta, encodeLineDelta(second, third, width, height)}},
             {{flicChunkBlack, {}}},
             {{flicChunkLineDelta, encodeLineDelta(black, fifth, width, height)}},
             {{flicChunkLineDelta, encodeLineDelta(fifth, first, width, height)}}}};
}

Animation flcAnimation() {
    const int32_t width = 64, height = 40;
    const Bytes first = picture(width, height, 11);
    const Bytes second = changed(first, width, height, 12);
    // A new picture rather than a change of the second, so the literal chunk has to redraw the
    // whole frame. The fourth is a delta on it and fails if the copy was incomplete.
    const Bytes third = picture(width, height, 13);
    const Bytes fourth = changed(third, width, height, 14);
    using namespace image_test;
    // Frame count 4 with five frames. The palette comes once, in the first frame, and has to last
    // through the others.
    return {flicMagicFlc,
            width,
            height,
            4,
            {{{flicChunkColor256, encodeColorMap(paletteBytes(3, 256))},
              {flicChunkByteRun, encodeByteRun(first, width, height)}},
             {{flicChunkWordDelta, encodeWordDelta(first, second, width, height)}},
             {{flicChunkLiteral, third}},
             {{flicChunkWordDelta, encodeWordDelta(third, fourth, width, height)}},
             {{flicChunkWordDelta, encodeWordDelta(fourth, first, width, height)}}}};
}

struct OracleCase {
    const char* name;
    // Holds a function so that the animation is built when the test runs, not when the cases are
    // registered.
    std::function<Animation()> make;
};

void PrintTo(const OracleCase& c, std::ostream* os) {
    *os << c.name;
}

class FlicOracle : public ::testing::TestWithParam<OracleCase> {};

// Writes the animation to a file and has both ffmpeg and the player decode it. Ffmpeg answers in
// red, green and blue, so the player's indices go through the collected palette before the
// comparison.
TEST_P(FlicOracle, EveryFrameMatchesFfmpeg) {
    REQUIRE_FFMPEG();
    const Animation animation = GetParam().make();
    const std::string folder = image_test::scratchFolder();
    const std::string path = folder + (animation.magic == flicMagicFli ? "movie.fli" : "movie.flc");
    image_test::writeFileBytes(path, image_test::flicFileBytes(animation.magic, uint16_t(animation.width),
                                                               uint16_t(animation.height),
                                                               animation.frameCount, animation.frames));
    const std::string raw = folder + "frames.rgb";
    // The passthrough mode keeps ffmpeg from repeating or dropping frames to hold a rate, which
    // would shift the frames against each other.
    ASSERT_TRUE(image_test::run("ffmpeg -v error -y -i '" + path +
                                "' -f rawvideo -pix_fmt rgb24 -fps_mode passthrough '" + raw + "'"));
    const Bytes expected = image_test::fileBytes(raw);
    const size_t frameBytes = size_t(animation.width) * animation.height * 3;
    // The ring frame is counted too: the FLI needs 63 * 37 * 3 = 6993 bytes for each of six
    // frames. The check also keeps the slices below inside the buffer.
    ASSERT_EQ(expected.size(), frameBytes * animation.frames.size());

    flicFile flic;
    ASSERT_EQ(flicOpenFile(&flic, path.c_str()), 0);
    // One buffer serves all the frames, because a delta draws on what the frame before it left.
    Bytes pixels(size_t(animation.width) * animation.height, 0);
    flicScreen screen;
    flicScreenInit(&screen, pixels.data(), animation.width, animation.height);
    CollectedPalette palette;
    // The callback is set after flicScreenInit, which clears it.
    screen.colorSetter = &CollectedPalette::set;
    screen.colorContext = &palette;
    for (size_t frame = 0; frame < animation.frames.size(); ++frame) {
        ASSERT_EQ(flicReadFrame(&flic, &screen), 0) << "frame " << frame;
        Bytes rgb;
        for (uint8_t index : pixels)
            rgb.insert(rgb.end(), palette.rgb + index * 3, palette.rgb + index * 3 + 3);
        ASSERT_EQ(rgb,
                  Bytes(expected.begin() + frame * frameBytes, expected.begin() + (frame + 1) * frameBytes))
            << "frame " << frame;
    }
    // The file ends after the ring frame, so one more read finds no frame header. The reader does
    // not go back to the start by itself.
    EXPECT_EQ(flicReadFrame(&flic, &screen), flicBadFrame); // past the ring frame
    flicClose(&flic);
}

INSTANTIATE_TEST_SUITE_P(Animations, FlicOracle,
                         ::testing::Values(OracleCase{"FliWithByteRunsLineDeltasAndBlack", fliAnimation},
                                           OracleCase{"FlcWithWordDeltasAndLiteralCopy", flcAnimation}),
                         [](const auto& info) { return std::string(info.param.name); });

// A flic of width x height at (0, 0) decoding single chunks into a screen.
struct ChunkBench {
    // The screen draws into pixels, which must keep its size from here on. The fill 0xEE marks
    // pixels that no chunk has touched.
    ChunkBench(int32_t flicWidth, int32_t flicHeight, int32_t screenWidth, int32_t screenHeight)
        : pixels(size_t(screenWidth) * screenHeight, 0xEE) {
        flic.header.width = static_cast<uint16_t>(flicWidth);
        flic.header.height = static_cast<uint16_t>(flicHeight);
        flicScreenInit(&screen, pixels.data(), screenWidth, screenHeight);
    }
    // Packs the chunks into a frame, parses its header back and hands the bytes behind the header
    // to the decoder, so no file is needed. The result is the decoder's own code.
    int32_t decode(const FlicFrame& chunks) {
        const Bytes frame = image_test::flicFrameBytes(chunks);
        flicFrameHeader header;
        flicParseFrameHeader(frame.data(), &header);
        return flicDecodeFrame(&flic, &header, frame.data() + flicFrameHeaderSize, &screen);
    }
    uint8_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * screen.width + x]; }

    flicFile flic;
    Bytes pixels;
    flicScreen screen;
};

struct ScreenSize {
    int32_t width;
    int32_t height;
};

void PrintTo(const ScreenSize& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class FlicByteRun : public ::testing::TestWithParam<ScreenSize> {};

// A 320 x 200 frame fills its own rows on a larger screen and is cut at the
// edges of a smaller one, its long runs included.
TEST_P(FlicByteRun, FillsItsRowsAndIsCutAtTheScreenEdge) {
    const Bytes source = picture(320, 200, 21);
    ChunkBench bench(320, 200, GetParam().width, GetParam().height);
    EXPECT_EQ(bench.decode({{flicChunkByteRun, image_test::encodeByteRun(source, 320, 200)}}), 0);
    for (int32_t y = 0; y < bench.screen.height; ++y)
        for (int32_t x = 0; x < bench.screen.width; ++x) {
            // The source is indexed with the flic's width of 320, while at uses the screen's
            // width. A decoder that mixed up the two would shift each row after the first.
            const bool inside = x < 320 && y < 200;
            ASSERT_EQ(bench.at(x, y), inside ? source[size_t(y) * 320 + x] : 0xEE) << x << "," << y;
        }
}

// At 330 x 210 the last 10 columns and rows must keep 0xEE. At 300 x 190 the last 20 columns and
// 10 rows of the frame fall outside the screen, and their packets must still be consumed for the
// next row to start right.
INSTANTIATE_TEST_SUITE_P(Screens, FlicByteRun, ::testing::Values(ScreenSize{330, 210}, ScreenSize{300, 190}),
                         [](const auto& info) {
                             return "Screen" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// The words are a line count of 1, then 0x805A, then 0. The top bits 10 of 0x805A mean that its
// low byte, 0x5A, goes to the last pixel of the line, here column 8 of a 9-pixel row.
TEST(FlicPlayer, WordDeltaLastByteThenEmptyLineChangesOnePixel) {
    ChunkBench bench(9, 3, 9, 3);
    // One line: the last-byte word, then a packet count of 0.
    EXPECT_EQ(bench.decode({{flicChunkWordDelta, {1, 0, 0x5A, 0x80, 0, 0}}}), 0);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 9; ++x)
            EXPECT_EQ(bench.at(x, y), (x == 8 && y == 0) ? 0x5A : 0xEE) << x << "," << y;
}

// The flic is one column narrower and one row shorter than the screen, so column 7 and row 2 show
// whether the clearing stops at the flic's own size.
TEST(FlicPlayer, BlackOnOddWidthClearsTheLastColumnToo) {
    ChunkBench bench(7, 2, 8, 3);
    EXPECT_EQ(bench.decode({{flicChunkBlack, {}}}), 0);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 8; ++x)
            EXPECT_EQ(bench.at(x, y), (x < 7 && y < 2) ? 0 : 0xEE) << x << "," << y;
}

// The bench sets no colour callback, so the maps have nowhere to go. The decoder must still read
// past them and must not write to the global colorTable, which is filled with known values first.
TEST(FlicPlayer, ColorMapChangesNoPixelAndNoPalette) {
    for (colorEntry& entry : colorTable)
        entry = colorEntry{1, 2, 3, 4};
    ChunkBench bench(4, 4, 4, 4);
    // 0x3F is the highest component at 64 levels and also valid at 256, so the same bytes serve
    // both kinds of map.
    const Bytes colours(256 * 3, 0x3F);
    EXPECT_EQ(bench.decode({{flicChunkColor256, image_test::encodeColorMap(colours)},
                            {flicChunkColor64, image_test::encodeColorMap(colours)}}),
              0);
    EXPECT_EQ(bench.pixels, Bytes(16, 0xEE));
    for (const colorEntry& entry : colorTable)
        ASSERT_TRUE(entry.blue == 1 && entry.green == 2 && entry.red == 3 && entry.spare == 4);
}

// The data is the chunk's body without its header, which the frame writer adds. The flic and the
// screen are both 6 x 1, so flicX alone causes the clipping.
struct ClipCase {
    const char* what;
    int32_t flicX;
    uint16_t type;
    Bytes data;
    Bytes firstRow; // of a 6-pixel screen
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.what;
}

class FlicClipping : public ::testing::TestWithParam<ClipCase> {};

// Runs that start left of the screen lose their first pixels and keep the
// others where they belong; runs past the right edge are shortened.
TEST_P(FlicClipping, RunsKeepTheirPixelsInPlace) {
    ChunkBench bench(6, 1, 6, 1);
    bench.flic.x = GetParam().flicX;
    EXPECT_EQ(bench.decode({{GetParam().type, GetParam().data}}), 0);
    EXPECT_EQ(bench.pixels, GetParam().firstRow);
}

// A count byte above 127 is negative and means a fill: 0xFB is -5, five pixels from column 3, of
// which 3 to 5 remain. 0xFD is -3, three words giving 1 2 1 2 1 2; at x -1 the leading 1 is lost
// and 2 1 2 1 2 stays, at x 1 the closing 2 is lost. In the copy at x -3 the bytes 1, 2, 3 fall
// left of the screen and 4 lands in column 0.
INSTANTIATE_TEST_SUITE_P(
    Runs, FlicClipping,
    ::testing::Values(
        // Line delta at x -3: copy of 6 bytes 1..6.
        ClipCase{"CopyCutLeft",
                 -3,
                 flicChunkLineDelta,
                 {0, 0, 1, 0, 1, 0, 6, 1, 2, 3, 4, 5, 6},
                 {4, 5, 6, 0xEE, 0xEE, 0xEE}},
        // Line delta at x 3: fill of 5 bytes of 9.
        ClipCase{
            "FillCutRight", 3, flicChunkLineDelta, {0, 0, 1, 0, 1, 0, 0xFB, 9}, {0xEE, 0xEE, 0xEE, 9, 9, 9}},
        // Word delta at x -1: three words 0x0201, the first byte cut.
        ClipCase{"WordRunCutLeftByOne",
                 -1,
                 flicChunkWordDelta,
                 {1, 0, 1, 0, 0, 0xFD, 1, 2},
                 {2, 1, 2, 1, 2, 0xEE}},
        // Word delta at x 1: three words 0x0201, the last byte cut.
        ClipCase{"WordRunCutRightByOne",
                 1,
                 flicChunkWordDelta,
                 {1, 0, 1, 0, 0, 0xFD, 1, 2},
                 {0xEE, 1, 2, 1, 2, 1}}),
    [](const auto& info) { return std::string(info.param.what); });

struct TextCase {
    int32_t code;
    const char* text;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.code;
}

class FlicErrorText : public ::testing::TestWithParam<TextCase> {};

TEST_P(FlicErrorText, NamesEveryCode) {
    EXPECT_STREQ(flicErrorText(GetParam().code), GetParam().text);
}

// Zero and positive codes both read as success, and codes below -9 fall to the unknown text. Codes
// -5 and -6 are missing here because their text depends on errno; they have a test of their own.
INSTANTIATE_TEST_SUITE_P(
    Codes, FlicErrorText,
    ::testing::Values(TextCase{0, "Success"}, TextCase{16, "Success"}, TextCase{-1, "Unspecified error"},
                      TextCase{-2, "Not enough memory"}, TextCase{-3, "Not a flic file"},
                      TextCase{-4, "Bad frame in flic"}, TextCase{-7, "Couldn't open display"},
                      TextCase{-8, "Couldn't open keyboard"}, TextCase{-9, "User canceled action"},
                      TextCase{-10, "Unknown error"}, TextCase{-11, "Unknown error"}),
    [](const auto& info) {
        const int32_t code = info.param.code;
        // Test names allow no minus sign, so -4 becomes Minus4 and 16 becomes Code16.
        return (code < 0 ? "Minus" : "Code") + std::to_string(code < 0 ? -code : code);
    });

TEST(FlicPlayer, SystemErrorTextIsTheRunTimeText) {
    errno = ENOENT;
    // Copied into a string because a later strerror call may overwrite the buffer it returned.
    const std::string expected = std::strerror(ENOENT);
    // Set again before each call, since the calls in between are free to change errno.
    errno = ENOENT;
    EXPECT_EQ(flicErrorText(-5), expected);
    errno = ENOENT;
    EXPECT_EQ(flicErrorText(-6), expected);
}

TEST(FlicPlayer, OpeningAnFliTakesItsFirstFrameAndSpeedInMilliseconds) {
    const std::string path = image_test::scratchFolder() + "a.fli";
    image_test::writeFileBytes(path,
                               image_test::flicFileBytes(flicMagicFli, 4, 3, 1, {{{flicChunkBlack, {}}}}));
    flicFile flic;
    ASSERT_EQ(flicOpenFile(&flic, path.c_str()), 0);
    EXPECT_EQ(flic.header.firstFrameOffset, 128u);
    // An FLI counts its speed in seventieths of a second and the header keeps milliseconds: 5 *
    // 1000 / 70 gives 71 in whole numbers.
    EXPECT_EQ(flic.header.speed, 5u * 1000 / 70);
    EXPECT_EQ(flic.header.frameCount, 1);
    EXPECT_EQ(flic.name, path);
    EXPECT_EQ(flic.x, 0);
    flicClose(&flic);
    EXPECT_EQ(flic.handle, -1);
}

TEST(FlicPlayer, OpeningAnFlcStandsAtItsFirstFrame) {
    // A gap of junk lies between the header and the first frame.
    Bytes file = image_test::flicFileBytes(flicMagicFlc, 2, 1, 1, {{{flicChunkLiteral, {7, 8}}}});
    // The frame now starts at 128 + 4 = 132, and the header field at byte 80 is set to match. A
    // reader that assumed the frame follows the header directly would meet the junk instead of a
    // frame header.
    file.insert(file.begin() + flicHeaderSize, {0xDE, 0xAD, 0xBE, 0xEF});
    storeU32(file.data() + 80, flicHeaderSize + 4);
    const std::string path = image_test::scratchFolder() + "a.flc";
    image_test::writeFileBytes(path, file);
    flicFile flic;
    ASSERT_EQ(flicOpenFile(&flic, path.c_str()), 0);
    uint8_t pixels[2] = {};
    flicScreen screen;
    flicScreenInit(&screen, pixels, 2, 1);
    EXPECT_EQ(flicReadFrame(&flic, &screen), 0);
    EXPECT_EQ(pixels[0], 7);
    EXPECT_EQ(pixels[1], 8);
    flicClose(&flic);
}

TEST(FlicPlayer, OpeningAFileThatIsNoFlicAnswersNotFlicAndClearsTheObject) {
    const std::string folder = image_test::scratchFolder();
    Bytes file = image_test::flicFileBytes(flicMagicFli, 4, 3, 1, {{{flicChunkBlack, {}}}});
    // The magic is stored low byte first in bytes 4 and 5, so this changes its high byte.
    file[5] = 0x12; // magic 0x1211
    image_test::writeFileBytes(folder + "a.fli", file);
    flicFile flic;
    // Set beforehand to show that a failed open also resets the position.
    flic.x = 5;
    EXPECT_EQ(flicOpenFile(&flic, (folder + "a.fli").c_str()), flicNotFlic);
    EXPECT_EQ(flic.handle, -1);
    EXPECT_EQ(flic.x, 0);
    EXPECT_TRUE(flic.name.empty());
    // A file that cannot be opened is told apart from one with the wrong magic.
    EXPECT_EQ(flicOpenFile(&flic, (folder + "missing.fli").c_str()), flicSystemError);
}

TEST(FlicPlayer, FrameReaderSkipsEmptyFramesAndRefusesBadOnes) {
    Bytes file = image_test::flicFileBytes(flicMagicFli, 2, 1, 3,
                                           {{}, {{flicChunkLiteral, {1, 2}}}, {{flicChunkLiteral, {3, 4}}}});
    // The third frame's magic is spoilt.
    file[flicHeaderSize + 16 + 24 + 4] = 0;
    const std::string path = image_test::scratchFolder() + "a.fli";
    image_test::writeFileBytes(path, file);
    flicFile flic;
    ASSERT_EQ(flicOpenFile(&flic, path.c_str()), 0);
    uint8_t pixels[2] = {};
    flicScreen screen;
    flicScreenInit(&screen, pixels, 2, 1);
    // A frame without chunks has its own answer, neither success nor error, and the reader moves
    // past it, so the next call gets the literal frame.
    EXPECT_EQ(flicReadFrame(&flic, &screen), flicFrameSkipped);
    EXPECT_EQ(flicReadFrame(&flic, &screen), 0);
    EXPECT_EQ(pixels[1], 2);
    EXPECT_EQ(flicReadFrame(&flic, &screen), flicBadFrame);
    flicClose(&flic);
}

TEST(FlicPlayer, ScreenInitKeepsItsSizeAndSetsTheFlag) {
    uint8_t pixels[6];
    flicScreen screen;
    // A value other than 0 shows that the init writes the field. The pixels stay unset because
    // this test reads none of them.
    screen.reserved = 9;
    EXPECT_EQ(flicScreenInit(&screen, pixels, 3, 2), 0);
    EXPECT_EQ(flicScreenWidth(&screen), 3);
    EXPECT_EQ(flicScreenHeight(&screen), 2);
    EXPECT_EQ(screen.flag, 1);
    EXPECT_EQ(screen.reserved, 0);
    EXPECT_EQ(screen.colorSetter, nullptr);
    flicScreenClose(&screen);
}

} // namespace
