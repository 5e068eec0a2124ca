// Damaged PCX, BMP and FLIC files: each case changes a few bytes of a small
// valid file, and the codec answers failure or decodes within its bounds.
#include "resources/bmp_reader.h"
#include "resources/flic_player.h"
#include "resources/pcx_codec.h"

#include "graphics/tests/canvas_fixture.h"
#include "resources/tests/flic_writer.h"
#include "resources/tests/image_test_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using kernel_test::Canvas;

namespace {

using Bytes = std::vector<uint8_t>;

// Bytes written over a file at an offset; past its end the file grows.
struct Patch {
    size_t offset;
    Bytes bytes;
};

// The file with its patches, cut to keep bytes when keep is not negative.
Bytes damaged(Bytes file, const std::vector<Patch>& patches, int64_t keep) {
    for (const Patch& patch : patches) {
        if (file.size() < patch.offset + patch.bytes.size())
            file.resize(patch.offset + patch.bytes.size(), 0);
        std::copy(patch.bytes.begin(), patch.bytes.end(),
                  file.begin() + static_cast<std::ptrdiff_t>(patch.offset));
    }
    if (keep >= 0 && size_t(keep) < file.size())
        file.resize(size_t(keep));
    return file;
}

constexpr int64_t whole = -1;

struct DamageCase {
    const char* what;
    std::vector<Patch> patches;
    int64_t keep;
    int32_t result; // of every call that reads the file
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.what;
}

std::string caseName(const ::testing::TestParamInfo<DamageCase>& info) {
    return info.param.what;
}

// A valid PCX of 4 x 2 pixels, 8 bits, one plane, 4 bytes a line, with its
// rows as two runs; no trailing palette.
Bytes smallPcx() {
    return image_test::pcxFileBytes(4, 2, 4, {0xC4, 0x21, 0xC4, 0x22});
}

class PcxDamaged : public StartedKernel, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PcxDamaged, IsRefusedOrReadWithinBounds) {
    const Bytes file = damaged(smallPcx(), GetParam().patches, GetParam().keep);
    const std::string path = image_test::scratchFolder() + "damaged.pcx";
    image_test::writeFileBytes(path, file);
    Canvas canvas(8, 4, 8);
    canvas.clear(0xEE);
    pcxHeader header;
    pcxPalette palette{};
    testing::internal::CaptureStderr();
    EXPECT_EQ(readPcxHeaderFromMemory(file.data(), int32_t(file.size()), &header, &palette),
              GetParam().result);
    EXPECT_EQ(readPcxFromMemory(file.data(), int32_t(file.size()), nullptr), GetParam().result);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(readPcxHeader(path.c_str(), &header, &palette), GetParam().result);
    EXPECT_EQ(readPcx(path.c_str(), nullptr), GetParam().result);
    if (GetParam().result == 0) {
        EXPECT_EQ(image_test::grafmapBytes(canvas.map), Bytes(32, 0xEE)) << "nothing is drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PcxDamaged,
    ::testing::Values(
        DamageCase{"Valid", {}, whole, 1}, DamageCase{"Empty", {}, 0, 0},
        // The header stops after 100 of its 128 bytes.
        DamageCase{"ShortHeader", {}, 100, 0}, DamageCase{"NotManufacturerTen", {{0, {11}}}, whole, 0},
        DamageCase{"NotRunLengthEncoded", {{2, {0}}}, whole, 0},
        // xmin 4 > xmax 3: a width of 0.
        DamageCase{"ZeroWidth", {{4, {4}}}, whole, 0},
        // ymin 2 > ymax 1: no rows.
        DamageCase{"ZeroRows", {{6, {2}}}, whole, 0}, DamageCase{"ZeroBitsPerPixel", {{3, {0}}}, whole, 0},
        DamageCase{"ZeroPlanes", {{65, {0}}}, whole, 0},
        DamageCase{"ZeroBytesPerLine", {{66, {0, 0}}}, whole, 0},
        // 40 pixels of 8 bits in lines of 4 bytes: the row would be read past its end.
        DamageCase{"WidthPastBytesPerLine", {{8, {39}}}, whole, 0},
        // xmax 65535: 65536 pixels a row.
        DamageCase{"HugeWidth", {{8, {0xFF, 0xFF}}}, whole, 0},
        // 16384 x 16384 in lines of 16384 bytes: more than 256 MiB.
        DamageCase{"HugeArea", {{8, {0xFF, 0x3F, 0xFF, 0x3F}}, {66, {0x00, 0x40}}}, whole, 0},
        // 40000 bytes a line in two planes: a row longer than 16 bits can count.
        DamageCase{"RowLengthPastSixteenBits", {{65, {2, 0x40, 0x9C}}}, whole, 0},
        // 200 rows of 4 bytes cannot come from 4 bytes of data.
        DamageCase{"RowsPastTheData", {{10, {199}}}, whole, 0},
        // A marker byte where a palette would start in a file too short for one.
        DamageCase{"PaletteMarkerInShortFile", {{131, {12}}}, whole, 1},
        // Every run has length 0: the rows take no pixel from the data.
        DamageCase{"RunsOfLengthZero", {{128, {0xC0, 1, 0xC0, 2, 0xC0, 3, 0xC0, 4}}}, whole, 1},
        // A run of 63 in a row of 4 is cut at the row's end.
        DamageCase{"RunPastTheRow", {{128, {0xFF, 5}}}, whole, 1},
        // Pixels of less than a byte, which the kernel does not draw.
        DamageCase{"OneBitPixels", {{3, {1}}}, whole, 0}, DamageCase{"TwoBitPixels", {{3, {2}}}, whole, 0},
        DamageCase{"FourBitPixels", {{3, {4}}}, whole, 0},
        // Colour planes: only the first would be drawn.
        DamageCase{"ThreePlanes", {{65, {3}}}, whole, 0},
        // Three planes of 2 bytes a line for 4 pixels.
        DamageCase{"ThreePlanesOfFewerBytesThanTheWidth", {{65, {3, 2, 0}}}, whole, 0},
        // 4 pixels of 24 bits do not fit in lines of 4 bytes.
        DamageCase{"TwentyFourBitPixelsPastBytesPerLine", {{3, {24}}}, whole, 0}),
    caseName);

// A valid bitmap of 2 x 2 pixels, 8 bits, bottom-up, rows padded to 4 bytes.
Bytes smallBitmap() {
    return image_test::bmpFileBytes(2, 2, 8, {3, 4, 0, 0, 1, 2, 0, 0});
}

class BmpDamaged : public StartedKernel, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(BmpDamaged, IsRefusedOrReadWithinBounds) {
    const std::string path = image_test::scratchFolder() + "damaged.bmp";
    image_test::writeFileBytes(path, damaged(smallBitmap(), GetParam().patches, GetParam().keep));
    Canvas canvas(8, 4, 8);
    canvas.clear(0xEE);
    bmpInfoHeader info;
    pcxPalette palette{};
    EXPECT_EQ(checkBmpFile(path.c_str(), &info), GetParam().result);
    EXPECT_EQ(readBmp(path.c_str(), nullptr), GetParam().result);
    EXPECT_EQ(readBmpColorTable(path.c_str(), &palette), 0) << "the file holds no colour table";
    if (GetParam().result == 0) {
        EXPECT_EQ(image_test::grafmapBytes(canvas.map), Bytes(32, 0xEE)) << "nothing is drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BmpDamaged,
    ::testing::Values(DamageCase{"Valid", {}, whole, 1}, DamageCase{"Empty", {}, 0, 0},
                      DamageCase{"NotBM", {{1, {'X'}}}, whole, 0},
                      // The info header stops after 16 of its 40 bytes.
                      DamageCase{"ShortInfoHeader", {}, 30, 0},
                      // An OS/2 header of 12 bytes is laid out differently.
                      DamageCase{"CoreInfoHeader", {{14, {12, 0, 0, 0}}}, whole, 0},
                      // An info header claiming 4 GiB.
                      DamageCase{"HugeInfoHeader", {{14, {0xF0, 0xFF, 0xFF, 0xFF}}}, whole, 0},
                      DamageCase{"ZeroWidth", {{18, {0, 0, 0, 0}}}, whole, 0},
                      DamageCase{"NegativeWidth", {{18, {0xFE, 0xFF, 0xFF, 0xFF}}}, whole, 0},
                      DamageCase{"ZeroHeight", {{22, {0, 0, 0, 0}}}, whole, 0},
                      // -2147483648 rows: no positive count of rows.
                      DamageCase{"MostNegativeHeight", {{22, {0, 0, 0, 0x80}}}, whole, 0},
                      DamageCase{"HugeWidth", {{18, {0xA0, 0x86, 0x01, 0x00}}}, whole, 0},
                      DamageCase{"FourBitPixels", {{28, {4}}}, whole, 0},
                      DamageCase{"RunLengthCompressed", {{30, {1}}}, whole, 0},
                      // 16-bit bit fields of five, six and five bits: not the grafmap's format.
                      DamageCase{"BitFieldsOf565",
                                 {{10, {66}},
                                  {28, {16}},
                                  {30, {3}},
                                  {54, {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0}},
                                  {66, Bytes(8, 0)}},
                                 whole,
                                 0},
                      // 100 rows of 4 bytes do not fit in 8 bytes of pixels.
                      DamageCase{"RowsPastTheFileEnd", {{22, {100}}}, whole, 0},
                      DamageCase{"PixelsCutShort", {}, 60, 0},
                      DamageCase{"DataOffsetPastTheFileEnd", {{10, {0x00, 0x10}}}, whole, 0},
                      DamageCase{"DataOffsetInsideTheHeaders", {{10, {20}}}, whole, 0},
                      // 32-bit pixels, with room in the file for their rows: not a depth the kernel draws.
                      DamageCase{"ThirtyTwoBitPixels", {{28, {32}}, {62, Bytes(8, 0)}}, whole, 0},
                      DamageCase{"ThirtyTwoBitBitFields",
                                 {{10, {66}},
                                  {28, {32}},
                                  {30, {3}},
                                  {54, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0}},
                                  {66, Bytes(16, 0)}},
                                 whole,
                                 0},
                      // 1000 colours declared, no room for any between the headers and the pixels.
                      DamageCase{"ColourCountPastTheTable", {{46, {0xE8, 0x03}}}, whole, 1}),
    caseName);

// 16-bit pictures have no copy into 8-bit grafmaps: the readers refuse them
// there and draw nothing, but draw them into a 24-bit port.
class PictureDepth : public StartedKernel {};

TEST_F(PictureDepth, SixteenBitPicturesAreRefusedByAnEightBitPort) {
    const std::string folder = image_test::scratchFolder();
    Bytes pcx = image_test::pcxFileBytes(2, 1, 4, {0xC4, 0x21});
    pcx[3] = 16;
    image_test::writeFileBytes(folder + "deep.pcx", pcx);
    image_test::writeFileBytes(folder + "deep.bmp", image_test::bmpFileBytes(2, 1, 16, {1, 2, 3, 4}));
    for (const std::string name : {"deep.pcx", "deep.bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = folder + name;
        const bool isPcx = name == "deep.pcx";
        Canvas shallow(4, 2, 8);
        shallow.clear(0xEE);
        EXPECT_EQ(isPcx ? readPcx(path.c_str(), nullptr) : readBmp(path.c_str(), nullptr), 0);
        EXPECT_EQ(image_test::grafmapBytes(shallow.map), Bytes(8, 0xEE));
        Canvas deep(4, 2, 24);
        EXPECT_EQ(isPcx ? readPcx(path.c_str(), nullptr) : readBmp(path.c_str(), nullptr), 1);
    }
}

// A valid FLI of 4 x 3 pixels with one frame of one literal chunk.
Bytes smallFli() {
    return image_test::flicFileBytes(flicMagicFli, 4, 3, 1, {{{flicChunkLiteral, Bytes(12, 0x21)}}});
}

struct FlicDamageCase {
    const char* what;
    std::vector<Patch> patches;
    int64_t keep;
    int32_t opened;
    int32_t frame; // of the first frame, when opened
};

void PrintTo(const FlicDamageCase& c, std::ostream* os) {
    *os << c.what;
}

class FlicFileDamaged : public ::testing::TestWithParam<FlicDamageCase> {};

TEST_P(FlicFileDamaged, IsRefusedOrReadWithinBounds) {
    const std::string path = image_test::scratchFolder() + "damaged.fli";
    image_test::writeFileBytes(path, damaged(smallFli(), GetParam().patches, GetParam().keep));
    flicFile flic;
    ASSERT_EQ(flicOpenFile(&flic, path.c_str()), GetParam().opened);
    if (GetParam().opened != 0)
        return;
    Bytes pixels(12, 0xEE);
    flicScreen screen;
    flicScreenInit(&screen, pixels.data(), 4, 3);
    EXPECT_EQ(flicReadFrame(&flic, &screen), GetParam().frame);
    flicClose(&flic);
}

// The first frame starts at 128: its size at 128, its magic at 132, its
// chunk count at 134, its chunk's size at 144.
INSTANTIATE_TEST_SUITE_P(
    Files, FlicFileDamaged,
    ::testing::Values(
        FlicDamageCase{"Valid", {}, whole, 0, 0}, FlicDamageCase{"Empty", {}, 0, flicNotFlic, 0},
        FlicDamageCase{"ShortHeader", {}, 100, flicNotFlic, 0},
        FlicDamageCase{"NotAFlicMagic", {{4, {0x34, 0x12}}}, whole, flicNotFlic, 0},
        FlicDamageCase{"ZeroWidth", {{8, {0, 0}}}, whole, flicNotFlic, 0},
        FlicDamageCase{"HugeHeight", {{10, {0xFF, 0xFF}}}, whole, flicNotFlic, 0},
        // A frame of 8 bytes would overlap its own header and never move on.
        FlicDamageCase{"FrameSmallerThanItsHeader", {{128, {8, 0, 0, 0}}}, whole, 0, flicBadFrame},
        // A frame of 2 GiB in a file of 162 bytes.
        FlicDamageCase{"FramePastTheFileEnd", {{128, {0xFF, 0xFF, 0xFF, 0x7F}}}, whole, 0, flicBadFrame},
        FlicDamageCase{"FrameHeaderCutShort", {}, 136, 0, flicBadFrame},
        FlicDamageCase{"NotAFrameMagic", {{132, {0xF1, 0xFA}}}, whole, 0, flicBadFrame},
        // A chunk of size 0 would never move on: it ends the frame.
        FlicDamageCase{"ChunkOfSizeZero", {{144, {0, 0, 0, 0}}}, whole, 0, 0},
        // 65535 chunks announced, one there.
        FlicDamageCase{"ChunkCountPastTheFrame", {{134, {0xFF, 0xFF}}}, whole, 0, 0},
        // A chunk reaching past the frame ends the frame.
        FlicDamageCase{"ChunkPastTheFrame", {{144, {0x40}}}, whole, 0, 0}),
    [](const auto& info) { return std::string(info.param.what); });

struct ChunkDamageCase {
    const char* what;
    uint16_t type;
    Bytes data;
    Bytes pixels; // the 4 x 3 screen afterwards, first 0xEE everywhere
};

void PrintTo(const ChunkDamageCase& c, std::ostream* os) {
    *os << c.what;
}

constexpr uint8_t E = 0xEE;

// Colours that reach the setter lie inside the 256 entries.
void checkColours(void*, int32_t first, int32_t count, const uint8_t*, int32_t) {
    ASSERT_GE(first, 0);
    ASSERT_LE(first + count, 256);
}

class FlicChunkDamaged : public ::testing::TestWithParam<ChunkDamageCase> {};

TEST_P(FlicChunkDamaged, DecodesOnlyWhatTheChunkHolds) {
    const Bytes frame = image_test::flicFrameBytes({{GetParam().type, GetParam().data}});
    flicFrameHeader header;
    flicParseFrameHeader(frame.data(), &header);
    flicFile flic;
    flic.header.width = 4;
    flic.header.height = 3;
    Bytes pixels(12, E);
    flicScreen screen;
    flicScreenInit(&screen, pixels.data(), 4, 3);
    screen.colorSetter = checkColours;
    EXPECT_EQ(flicDecodeFrame(&flic, &header, frame.data() + flicFrameHeaderSize, &screen), 0);
    EXPECT_EQ(pixels, GetParam().pixels);
}

const Bytes untouched(12, E);

INSTANTIATE_TEST_SUITE_P(
    Chunks, FlicChunkDamaged,
    ::testing::Values(
        // 1000 colour packets announced, the data ends inside the first.
        ChunkDamageCase{
            "ColourPacketsPastTheChunk", flicChunkColor256, {0xE8, 0x03, 0, 2, 1, 2, 3}, untouched},
        // Entries 200 to 299: those past 255 are dropped.
        ChunkDamageCase{"ColourIndicesPastThePalette", flicChunkColor64,
                        [] {
                            Bytes data{1, 0, 200, 100};
                            data.resize(data.size() + 300, 7);
                            return data;
                        }(),
                        untouched},
        // 65535 lines announced, no words follow.
        ChunkDamageCase{"WordDeltaLinesPastTheChunk", flicChunkWordDelta, {0xFF, 0xFF}, untouched},
        // Only skip words: every line is skipped until the data ends.
        ChunkDamageCase{
            "WordDeltaOnlySkips", flicChunkWordDelta, {2, 0, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0xC0}, untouched},
        // A packet count of 16384 (bit 14 set) with one packet there.
        ChunkDamageCase{"WordDeltaPacketsPastTheChunk",
                        flicChunkWordDelta,
                        {1, 0, 0x00, 0x40, 0, 1, 5, 6},
                        {5, 6, E, E, E, E, E, E, E, E, E, E}},
        // A word run of 127 words from x 2 is cut at the screen's edge.
        ChunkDamageCase{"WordRunPastTheRow",
                        flicChunkWordDelta,
                        {1, 0, 1, 0, 2, 0x81, 8, 9},
                        {E, E, 8, 9, E, E, E, E, E, E, E, E}},
        // 255 packets on a line, the data ends inside the second.
        ChunkDamageCase{"LineDeltaPacketsPastTheChunk",
                        flicChunkLineDelta,
                        {0, 0, 1, 0, 255, 0, 1, 4, 1},
                        {4, E, E, E, E, E, E, E, E, E, E, E}},
        // Lines from 60000 on: below the screen.
        ChunkDamageCase{
            "LineDeltaBelowTheScreen", flicChunkLineDelta, {0x60, 0xEA, 1, 0, 1, 0, 0xFE, 3}, untouched},
        // A copy of 127 bytes with 2 there.
        ChunkDamageCase{
            "LineDeltaCopyPastTheChunk", flicChunkLineDelta, {0, 0, 1, 0, 1, 0, 127, 1, 2}, untouched},
        // Byte runs of length 0 take pixels from no byte: the data runs out first.
        ChunkDamageCase{"ByteRunOfZeroLengths", flicChunkByteRun, {0, 0, 1, 0, 2, 0, 3, 0, 4}, untouched},
        // A row's run of 100 is cut at the screen's edge; the data ends in the next row.
        ChunkDamageCase{"ByteRunPastTheRow",
                        flicChunkByteRun,
                        {0, 100, 6, 0, 2, 7},
                        {6, 6, 6, 6, 7, 7, E, E, E, E, E, E}},
        // 5 of the 12 literal bytes.
        ChunkDamageCase{
            "LiteralCutShort", flicChunkLiteral, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, E, E, E, E, E, E, E}}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
