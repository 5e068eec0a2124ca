// The PCX codec: files made and decoded by ImageMagick and Pillow, captures
// read back by Pillow, the run coding, palettes and placement.
#include "resources/pcx_codec.h"

#include "graphics/colour_lookup.h"
#include "graphics/tests/canvas_fixture.h"
#include "platform/little_endian.h"
#include "platform/tests/outside_programs.h"
#include "resources/tests/image_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

using image_test::fileBytes;
using kernel_test::Canvas;

namespace {

using Bytes = std::vector<uint8_t>;

// Makes source.ppm of 40 colours in bands and noisy rows, and with the
// argument "pillow" also picture.pcx in Pillow's palette form.
constexpr const char* makeSource = R"(
import random, sys
from PIL import Image
folder, width, height, maker = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
random.seed(7)
colours = [(random.randrange(256), random.randrange(256), random.randrange(256)) for _ in range(40)]
picture = Image.new("RGB", (width, height))
picture.putdata([colours[(x // 6 + y // 4) % 40] if y % 5 else colours[random.randrange(40)]
                 for y in range(height) for x in range(width)])
picture.save(folder + "source.ppm")
if maker == "pillow":
    picture.quantize(40).save(folder + "picture.pcx")
)";

// Pillow's reading of a palette picture: its indices raw and its colours as PPM.
constexpr const char* decodeIndexed = R"(
import sys
from PIL import Image
folder, name = sys.argv[1], sys.argv[2]
picture = Image.open(folder + name)
assert picture.mode == "P", picture.mode
open(folder + "indices.raw", "wb").write(picture.tobytes())
picture.convert("RGB").save(folder + "expected.ppm")
)";

// The common base of the fixtures here that need the kernel started. Parameterised ones add
// WithParamInterface to it instead of deriving from TestWithParam, which would bring in a second
// ::testing::Test.
class PcxKernel : public StartedKernel {};

// The name also steers the test: its body compares it with "imagemagick" and the Python script
// with "pillow". A case with another name would take neither branch, and nothing would make
// picture.pcx.
struct MakerCase {
    const char* name;
    int32_t width;
    int32_t height;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MakerCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const MakerCase& c, std::ostream* os) {
    *os << c.name << " " << c.width << "x" << c.height;
}

class PcxFromOtherPrograms : public PcxKernel, public ::testing::WithParamInterface<MakerCase> {};

// Pixels through the file's palette into a 24-bit port match the maker's own
// decoding, and into an 8-bit port they are the file's indices.
TEST_P(PcxFromOtherPrograms, DecodesAsTheMakerDoes) {
    const MakerCase& maker = GetParam();
    // Pillow is needed for either maker: it draws source.ppm and decodes the indices even when
    // ImageMagick writes the PCX file.
    REQUIRE_PILLOW();
    if (std::string(maker.name) == "imagemagick")
        REQUIRE_IMAGEMAGICK();
    const std::string folder = image_test::scratchFolder();
    const std::string size = std::to_string(maker.width) + " " + std::to_string(maker.height);
    // The script seeds its generator with 7, so a given size gives the same picture on each run.
    ASSERT_TRUE(image_test::runPython(folder, makeSource, folder + " " + size + " " + maker.name));
    const bool byImageMagick = std::string(maker.name) == "imagemagick";
    if (byImageMagick) {
        // The palette type is asked for because decodeIndexed asserts that the file opens in
        // Pillow's mode "P".
        ASSERT_TRUE(image_test::run(std::string(image_test::imageMagick) + " " + folder +
                                    "source.ppm -type Palette PCX:" + folder + "picture.pcx"));
    }
    ASSERT_TRUE(image_test::runPython(folder, decodeIndexed, folder + " picture.pcx"));
    // This has to follow the Pillow step, which writes expected.ppm as well. In the other order
    // the pixels would be compared with Pillow's colours and not with the maker's own.
    if (byImageMagick) {
        ASSERT_TRUE(image_test::run(std::string(image_test::imageMagick) + " " + folder + "picture.pcx " +
                                    folder + "expected.ppm"));
    }
    const image_test::RgbPicture expected = image_test::readPpm(folder + "expected.ppm");
    ASSERT_EQ(expected.width, maker.width);
    ASSERT_EQ(expected.height, maker.height);

    const std::string file = folder + "picture.pcx";
    pcxHeader header;
    pcxPalette palette;
    ASSERT_EQ(readPcxHeader(file.c_str(), &header, &palette), 1);
    // The header's extents are inclusive, hence the + 1: a picture 37 wide has an xMax 36 above
    // its xMin.
    EXPECT_EQ(header.xMax - header.xMin + 1, maker.width);
    EXPECT_EQ(header.yMax - header.yMin + 1, maker.height);
    // readPcx takes no palette argument, so the colours just read from the file are handed over
    // first, ahead of the 24-bit decoding compared with expected.rgb.
    WritePalette(0, 0, 255, palette.components);
    // The reader is given no port either: its pixels land in the canvas made last. Each canvas is
    // therefore constructed directly before the read that is to fill it.
    Canvas colour(int16_t(maker.width), int16_t(maker.height), 24);
    ASSERT_EQ(readPcx(file.c_str(), nullptr), 1);
    EXPECT_EQ(image_test::grafmapRgb(colour.map), expected.rgb);

    Canvas indexed(int16_t(maker.width), int16_t(maker.height), 8);
    ASSERT_EQ(readPcx(file.c_str(), nullptr), 1);
    const Bytes indices = fileBytes(folder + "indices.raw");
    // Pillow writes the indices without row padding, so pixel (2, 1) of a picture 37 wide is byte
    // 39 of indices.raw, whatever the length of a row in the PCX file.
    for (int32_t y = 0; y < maker.height; ++y)
        for (int32_t x = 0; x < maker.width; ++x)
            ASSERT_EQ(indexed.at(x, y), indices[size_t(y) * maker.width + x]) << x << "," << y;
}

// The sizes cover an odd and an even width.
INSTANTIATE_TEST_SUITE_P(Makers, PcxFromOtherPrograms,
                         ::testing::Values(MakerCase{"imagemagick", 37, 23}, MakerCase{"pillow", 37, 23},
                                           MakerCase{"imagemagick", 64, 9}),
                         [](const auto& info) {
                             // The width is part of the name because GoogleTest wants unique names
                             // within a suite and "imagemagick" occurs twice: the names become
                             // imagemagick37, pillow37 and imagemagick64.
                             return std::string(info.param.name) + std::to_string(info.param.width);
                         });

// An 8-bit screen of 800 x 600 with long runs, bytes of 0xC0 and above, and
// noise, as the capture hot key writes it.
void paintCapture(Canvas& canvas) {
    // The same row of noise serves each seventh line. The other lines hold steps 100 pixels wide,
    // longer than the 63 a single run can count, so the writer has to split them. Their values
    // start at 0xC0, and the remainder by 64 keeps them within a byte: pixel (250, 120) gets 0xC0
    // + (2 + 2) = 0xC4.
    const Bytes noise = image_test::patternBytes(3, 800);
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x)
            canvas.set(x, y, y % 7 == 0 ? noise[x] : static_cast<uint8_t>(0xC0 + (x / 100 + y / 50) % 64));
}

// Component n has n * 7, cut to eight bits, as its high byte and 0x12 as its low byte: component 5
// is 0x2312, component 37 is 0x0312. The constant low byte is there to be noticed if it reached
// the file, since only high bytes belong there.
pcxPalette rampPalette() {
    pcxPalette palette;
    for (int32_t component = 0; component < pcxPaletteColors * 3; ++component)
        palette.components[component] = static_cast<uint16_t>(((component * 7) & 0xFF) << 8 | 0x12);
    return palette;
}

// Checks one capture three ways: its header and trailing palette byte by byte, its indices as
// Pillow decodes them, and its pixels as readPcx brings them back.
TEST_F(PcxKernel, CaptureOfTheScreenIsWholeAndReadsBackExactly) {
    REQUIRE_PILLOW();
    const std::string folder = image_test::scratchFolder();
    const std::string file = folder + "cap0.pcx";
    Canvas screen(800, 600, 8);
    paintCapture(screen);
    const pcxPalette palette = rampPalette();
    ASSERT_EQ(writePcx(file.c_str(), nullptr, &palette), 1);

    const Bytes bytes = fileBytes(file);
    ASSERT_GT(bytes.size(), size_t(pcxHeaderSize + pcxTrailingPaletteSize));
    // The first four bytes are the PCX mark, the version, the run-length coding and the bits of a
    // pixel in each plane. The mark is what the readers test: FileThatIsNoPcxIsRefusedWithItsText
    // changes it to 11 and is refused.
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[1], 5);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(bytes[3], 8);
    EXPECT_EQ(loadU16(&bytes[4]), 0);
    EXPECT_EQ(loadU16(&bytes[6]), 0);
    // Last column and last row, not width and height: 800 - 1 and 600 - 1.
    EXPECT_EQ(loadU16(&bytes[8]), 799);
    EXPECT_EQ(loadU16(&bytes[10]), 599);
    // Bytes 12 and 13 carry the grafmap's unitX, which this test leaves as the canvas set it.
    EXPECT_EQ(loadU16(&bytes[12]), 1);
    // One plane, and below it the bytes of a decoded row: 800 is already even, so no pad pixel is
    // added.
    EXPECT_EQ(bytes[65], 1);
    EXPECT_EQ(loadU16(&bytes[66]), 800);
    EXPECT_EQ(bytes[16 + 5], (5 * 7) & 0xFF); // the header's palette takes the high bytes
    // The coded pixels have no fixed length, so the palette block, a marker and 768 bytes, is
    // located by counting back from the end of the file.
    const size_t trailer = bytes.size() - pcxTrailingPaletteSize;
    EXPECT_EQ(bytes[trailer], pcxPaletteMarker);
    for (int32_t component = 0; component < pcxPaletteColors * 3; ++component)
        ASSERT_EQ(bytes[trailer + 1 + component], (component * 7) & 0xFF);

    // Pillow reads the same indices; read back into a larger port, the
    // picture fills exactly its 800 x 600 pixels.
    ASSERT_TRUE(image_test::runPython(folder, decodeIndexed, folder + " cap0.pcx"));
    EXPECT_EQ(fileBytes(folder + "indices.raw"), image_test::grafmapBytes(screen.map));
    Canvas back(803, 602, 8);
    // 0x11 marks what the reader must leave alone. The canvas is 3 columns wider and 2 rows higher
    // than the picture, so a pixel written beyond column 799 or row 599 would show.
    back.clear(0x11);
    ASSERT_EQ(readPcx(file.c_str(), nullptr), 1);
    for (int32_t y = 0; y < 602; ++y)
        for (int32_t x = 0; x < 803; ++x)
            ASSERT_EQ(back.at(x, y), x < 800 && y < 600 ? screen.at(x, y) : 0x11) << x << "," << y;
}

// The screen of the system is 24 bits: its capture holds one plane of 24-bit
// pixels in rows of an even number of pixels, and reads back unchanged.
TEST_F(PcxKernel, CaptureOfA24BitPortReadsBackExactly) {
    const std::string file = image_test::scratchFolder() + "cap1.pcx";
    // The width is odd on purpose, so that each row needs the extra pixel checked below.
    Canvas screen(13, 5, 24);
    const Bytes noise = image_test::patternBytes(9, 13 * 5 * 3);
    // Each pixel takes three bytes of noise, lowest first: loadU16 gives the lower two and the
    // third is shifted above them. Pixel (2, 1) starts at byte (13 + 2) * 3 = 45.
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 13; ++x)
            screen.set(x, y,
                       loadU16(&noise[(size_t(y) * 13 + x) * 3]) | noise[(size_t(y) * 13 + x) * 3 + 2] << 16);
    ASSERT_EQ(writePcx(file.c_str(), nullptr, nullptr), 1);
    const Bytes bytes = fileBytes(file);
    EXPECT_EQ(bytes[3], 24);
    EXPECT_EQ(bytes[65], 1);
    // 13 pixels are rounded up to 14, which makes 42 bytes a row.
    EXPECT_EQ(loadU16(&bytes[66]), 14 * 3);
    // The second canvas has the picture's exact size, so comparing all its bytes also shows that
    // the pad pixel is dropped and does not slide into the next row.
    Canvas back(13, 5, 24);
    ASSERT_EQ(readPcx(file.c_str(), nullptr), 1);
    EXPECT_EQ(image_test::grafmapBytes(back.map), image_test::grafmapBytes(screen.map));
}

// A port whose corner lies inside its grafmap is written from its own pixels,
// and the header gives their grafmap coordinates.
TEST_F(PcxKernel, CaptureOfAPortAwayFromTheCornerWritesThatPortsPixels) {
    REQUIRE_PILLOW();
    const std::string folder = image_test::scratchFolder();
    Canvas canvas(40, 30, 8);
    // The value depends on both coordinates, so pixels taken from the wrong corner would differ:
    // (10, 5) holds 210 while (0, 0) holds 0. From 256 on the cast wraps, so (0, 7) holds 280 -
    // 256 = 24.
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            canvas.set(x, y, static_cast<uint8_t>(x + 40 * y));
    // The port's rectangles are in its own coordinates and stay at 0, 0; MovePortTo then lays that
    // corner on pixel (10, 5) of the grafmap.
    canvas.port.portRect = {0, 0, 20, 10};
    canvas.port.clipRect = {0, 0, 20, 10};
    MovePortTo(10, 5);
    ASSERT_EQ(writePcx((folder + "part.pcx").c_str(), nullptr, nullptr), 1);
    const Bytes bytes = fileBytes(folder + "part.pcx");
    EXPECT_EQ(loadU16(&bytes[4]), 10);
    EXPECT_EQ(loadU16(&bytes[6]), 5);
    // The last column is 10 + 20 - 1 and the last row 5 + 10 - 1, both counted in the grafmap.
    EXPECT_EQ(loadU16(&bytes[8]), 29);
    EXPECT_EQ(loadU16(&bytes[10]), 14);
    ASSERT_TRUE(image_test::runPython(folder, decodeIndexed, folder + " part.pcx"));
    const Bytes indices = fileBytes(folder + "indices.raw");
    // 20 x 10 pixels and no more. The size is asserted first because the loop below indexes
    // without a check of its own.
    ASSERT_EQ(indices.size(), 200u);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 20; ++x)
            ASSERT_EQ(indices[size_t(y) * 20 + x], canvas.at(x + 10, y + 5)) << x << "," << y;
}

// The text in what becomes the test's name, so it may hold only letters, digits and underscores;
// the same goes for RowCase, DecodeCase and PlacementCase.
struct RunCase {
    const char* what;
    int32_t count;
    uint8_t value;
    Bytes written;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.what;
}

// Needs no started kernel, since pcxEncodeRun is handed the FILE it writes to; hence plain
// TestWithParam here.
class PcxEncodeRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(PcxEncodeRun, WritesTheRunsBytes) {
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    // Success is 0 here, unlike writePcx and the readers, which return 1.
    EXPECT_EQ(pcxEncodeRun(GetParam().count, GetParam().value, file), 0);
    // The position after writing is the number of bytes written, so it has to be taken before the
    // rewind. For the empty run it is 0 and the vector stays empty.
    Bytes written(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    EXPECT_EQ(std::fread(written.data(), 1, written.size(), file), written.size());
    std::fclose(file);
    EXPECT_EQ(written, GetParam().written);
}

// A run is a byte 0xC0 plus its length, then the value: 2 gives 0xC2 and 63, the most six bits
// hold, gives 0xFF. A single byte below 0xC0 stands for itself. From 0xC0 up it would be taken for
// a length, so even one alone needs 0xC1 before it.
INSTANTIATE_TEST_SUITE_P(
    Runs, PcxEncodeRun,
    ::testing::Values(RunCase{"Empty", 0, 5, {}}, RunCase{"SinglePlain", 1, 0x3F, {0x3F}},
                      RunCase{"SingleC0", 1, 0xC0, {0xC1, 0xC0}}, RunCase{"SingleC1", 1, 0xC1, {0xC1, 0xC1}},
                      RunCase{"Pair", 2, 0x05, {0xC2, 0x05}}, RunCase{"Longest", 63, 0x07, {0xFF, 0x07}}),
    [](const auto& info) { return std::string(info.param.what); });

// The row becomes a canvas one pixel high, and encoded is all that may stand between the header
// and the trailing palette.
struct RowCase {
    const char* what;
    Bytes row; // an even number of pixels: the block of a row holds no pad pixel
    Bytes encoded;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.what;
}

class PcxWriterRows : public PcxKernel, public ::testing::WithParamInterface<RowCase> {};

TEST_P(PcxWriterRows, EncodesTheRowInRunsOfAtMost63) {
    const std::string file = image_test::scratchFolder() + "row.pcx";
    Canvas canvas(int16_t(GetParam().row.size()), 1, 8);
    for (size_t x = 0; x < GetParam().row.size(); ++x)
        canvas.set(int32_t(x), 0, GetParam().row[x]);
    ASSERT_EQ(writePcx(file.c_str(), nullptr, nullptr), 1);
    const Bytes bytes = fileBytes(file);
    // The exact size rules out stray bytes, and it has to be asserted before the slice below,
    // whose two iterators would cross in a shorter file. The palette block is counted although
    // writePcx got no palette: it is written all the same.
    ASSERT_EQ(bytes.size(), pcxHeaderSize + GetParam().encoded.size() + pcxTrailingPaletteSize);
    EXPECT_EQ(Bytes(bytes.begin() + pcxHeaderSize, bytes.end() - pcxTrailingPaletteSize), GetParam().encoded);
}

// 100 equal bytes split into 63 and 37, so the second length byte is 0xC0 + 37 = 0xE5. Of 64 bytes
// one is left over, and as 0x40 lies below 0xC0 it is written without a length.
INSTANTIATE_TEST_SUITE_P(Rows, PcxWriterRows,
                         ::testing::Values(RowCase{"HundredEqualBytes", Bytes(100, 9), {0xFF, 9, 0xE5, 9}},
                                           RowCase{"SixtyThreeThenOne", Bytes(64, 0x40), {0xFF, 0x40, 0x40}},
                                           RowCase{"HighBytesAlone",
                                                   {0xC1, 0x10, 0xFF, 0x11},
                                                   {0xC1, 0xC1, 0x10, 0xC1, 0xFF, 0x11}},
                                           RowCase{"MixedRuns", {1, 1, 1, 2, 3, 3}, {0xC3, 1, 2, 0xC2, 3}}),
                         [](const auto& info) { return std::string(info.param.what); });

// bytesPerLine is the length of a row in the file and may exceed width; the bytes beyond width are
// decoded but do not become pixels.
struct DecodeCase {
    const char* what;
    int32_t width;
    int32_t rows;
    int32_t bytesPerLine;
    Bytes data;
    Bytes pixels; // of a port width x rows
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.what;
}

class PcxDecoding : public PcxKernel, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(PcxDecoding, GivesTheRowsPixels) {
    const DecodeCase& c = GetParam();
    const Bytes file = image_test::pcxFileBytes(c.width, c.rows, c.bytesPerLine, c.data);
    Canvas canvas(int16_t(c.width), int16_t(c.rows), 8);
    // 0xEE tells a pixel the reader skipped from one it set to 0. Without it the zeros expected of
    // ShortData could simply be left over from the canvas.
    canvas.clear(0xEE);
    ASSERT_EQ(readPcxFromMemory(file.data(), int32_t(file.size()), nullptr), 1);
    EXPECT_EQ(image_test::grafmapBytes(canvas.map), c.pixels);
}

// The low six bits of a byte from 0xC0 up are a length for the value that follows, and smaller
// bytes are pixels themselves. In the first case 0xC2, 1 gives 1, 1, and then 2 and 3 fill up the
// row.
INSTANTIATE_TEST_SUITE_P(
    Runs, PcxDecoding,
    ::testing::Values(
        // 0xC0 is a run of length 0: its value byte 0x55 is skipped.
        DecodeCase{"RunOfLengthZero", 4, 1, 4, {0xC0, 0x55, 0xC2, 1, 2, 3}, {1, 1, 2, 3}},
        // A run of 6 in a row of 4 is cut at the row's end; the next row starts afresh.
        DecodeCase{"RunCutAtRowEnd", 4, 2, 4, {0xC6, 9, 0xC4, 7}, {9, 9, 9, 9, 7, 7, 7, 7}},
        // Each row holds 4 bytes of which the picture shows 3.
        DecodeCase{"PaddedRows", 3, 2, 4, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 5, 6, 7}},
        // The data ends in the second row: what is missing reads as 0.
        DecodeCase{"ShortData", 4, 2, 4, {0xC4, 3, 8}, {3, 3, 3, 3, 8, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.what); });

// The trailing palette: its marker and 768 bytes at the end.
Bytes withTrailingPalette(Bytes file) {
    file.push_back(pcxPaletteMarker);
    // The values fall from 255 to 0 and start again each 256 components, so components 0 and 1 are
    // 255 and 254 and the last, 767, is 0.
    for (int32_t component = 0; component < pcxPaletteColors * 3; ++component)
        file.push_back(static_cast<uint8_t>(255 - component % 256));
    return file;
}

// Reads the same bytes from memory and from a file, and wants the same 768 components from both.
TEST(PcxPalette, TrailingPaletteGivesEveryEntryTheFileByteTimes256) {
    Bytes file = withTrailingPalette(image_test::pcxFileBytes(2, 1, 2, {1, 2}));
    file[16] = 0x44; // the header's entry 0, replaced by the trailing palette
    pcxHeader header;
    pcxPalette palette{};
    ASSERT_EQ(readPcxHeaderFromMemory(file.data(), int32_t(file.size()), &header, &palette), 1);
    // The file byte becomes the high byte and the low byte is 0: 255 gives 0xFF00.
    EXPECT_EQ(palette.components[0], 0xFF00);
    EXPECT_EQ(palette.components[1], 0xFE00);
    EXPECT_EQ(palette.components[767], (255 - 767 % 256) << 8);
    const std::string path = image_test::scratchFolder() + "p.pcx";
    image_test::writeFileBytes(path, file);
    // A palette of its own, so that the comparison cannot pass on what the memory reader left
    // behind.
    pcxPalette fromFile{};
    ASSERT_EQ(readPcxHeader(path.c_str(), &header, &fromFile), 1);
    EXPECT_TRUE(
        std::equal(std::begin(fromFile.components), std::end(fromFile.components), palette.components));
}

TEST(PcxPalette, WithoutTrailingPaletteOnlyTheHeadersSixteenColoursAreTaken) {
    Bytes file = image_test::pcxFileBytes(2, 1, 2, {1, 2});
    // The sixteen colours stand at bytes 16 to 63 of the header, three bytes each. Counting from 1
    // makes each value different and none of them 0.
    for (int32_t component = 0; component < 48; ++component)
        file[16 + component] = static_cast<uint8_t>(component + 1);
    pcxHeader header;
    pcxPalette palette;
    // A value no file byte can produce, since a component read from the file has a zero low byte;
    // components that still hold it were not written.
    for (uint16_t& component : palette.components)
        component = 0x1234;
    // Capturing has to begin before the call, and GetCapturedStderr ends it, so it is read just
    // once.
    testing::internal::CaptureStderr();
    ASSERT_EQ(readPcxHeaderFromMemory(file.data(), int32_t(file.size()), &header, &palette), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "morvane: no palette\n");
    for (int32_t component = 0; component < 48; ++component)
        ASSERT_EQ(palette.components[component], (component + 1) << 8);
    for (int32_t component = 48; component < 768; ++component)
        ASSERT_EQ(palette.components[component], 0x1234);
}

TEST(PcxPalette, FileThatIsNoPcxIsRefusedWithItsText) {
    Bytes file = image_test::pcxFileBytes(2, 1, 2, {1, 2});
    // Only the first byte, 10 in a PCX file, is changed; the rest of the header stays valid, so
    // the refusal can come from nothing else.
    file[0] = 11;
    pcxHeader header;
    pcxPalette palette;
    testing::internal::CaptureStderr();
    EXPECT_EQ(readPcxHeaderFromMemory(file.data(), int32_t(file.size()), &header, &palette), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "morvane: invalid pcx\n");
    const std::string path = image_test::scratchFolder() + "p.pcx";
    image_test::writeFileBytes(path, file);
    // For the file reader only the result is checked, since the capture has already ended. A file
    // that does not exist gives the same 0 as one that is no PCX.
    EXPECT_EQ(readPcxHeader(path.c_str(), &header, &palette), 0);
    EXPECT_EQ(readPcxHeader((path + ".missing").c_str(), &header, &palette), 0);
}

// The text is compared character for character, with the depth first. The extents are the header's
// inclusive ones, so a 4 x 3 picture prints 3 and 2.
TEST_F(PcxKernel, MemoryReaderPrintsTheDepthAndExtent) {
    const Bytes file = image_test::pcxFileBytes(4, 3, 4, Bytes(12, 1));
    Canvas canvas(4, 3, 8);
    testing::internal::CaptureStderr();
    EXPECT_EQ(readPcxFromMemory(file.data(), int32_t(file.size()), nullptr), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "morvane: pcxInfo.pcxBits(8)\nmorvane: xmax 3)\nmorvane: ymax 2\n");
}

TEST_F(PcxKernel, WriterRefusesWhatItCannotReadOrCreate) {
    const std::string folder = image_test::scratchFolder();
    Canvas canvas(8, 8, 8);
    // Left and right are both 4, so the rectangle has a height but no width.
    const rect empty{4, 4, 4, 8};
    EXPECT_EQ(writePcx((folder + "empty.pcx").c_str(), &empty, nullptr), 0);
    // Lies wholly beyond the 8 x 8 canvas, so nothing of it is left to write.
    const rect outside{20, 20, 30, 30};
    EXPECT_EQ(writePcx((folder + "outside.pcx").c_str(), &outside, nullptr), 0);
    // A refused rectangle has to be noticed before the file is created, or an empty file would
    // stay behind.
    EXPECT_FALSE(std::filesystem::exists(folder + "empty.pcx"));
    EXPECT_FALSE(std::filesystem::exists(folder + "outside.pcx"));
    // Here the rectangle is fine and the file itself cannot be created, as its folder does not
    // exist.
    EXPECT_EQ(writePcx((folder + "no/such/folder.pcx").c_str(), nullptr, nullptr), 0);
}

} // namespace
