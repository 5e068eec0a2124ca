// Pictures from archive records built with resarc: conversion to the screen's
// depth, damaged records, reloads, drawing whole, in bands, in part and
// through the key colour, sub-pictures and the map's keyed cell copy.
#include "toolkit/picture.h"

#include "graphics/colour_lookup.h"
#include "graphics/keyed_rows.h"
#include "graphics/pen.h"
#include "graphics/tests/canvas_fixture.h"
#include "graphics/tests/palette_loader.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/tests/picture_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

using kernel_test::Canvas;
using toolkit_test::Bytes;
using toolkit_test::PictureArchive;
using toolkit_test::pictureRecord;
using toolkit_test::recordPixel;
using toolkit_test::soundRecord;

// The pixmap's rows without their padding, as bytes.
Bytes pixmapBytes(const Pixmap& pixmap) {
    // Takes only width * depth / 8 bytes from each row: a 24-bit row of 3 pixels gives 9 of its 12
    // bytes.
    Bytes bytes;
    for (int32_t y = 0; y < pixmap.height(); ++y)
        bytes.insert(bytes.end(), pixmap.pixelAddress(0, y),
                     pixmap.pixelAddress(0, y) + pixmap.width() * (pixmap.depth() / 8));
    return bytes;
}

// The kernel started on a screen of the depth given.
class PictureKernel : public ::testing::Test {
  protected:
    // SetUp starts every test at 24 bits, and a test that needs another depth calls this again.
    // The toolkit's screen port is set each time, so it follows the port of the latest start. Note
    // the two success values: 1 from StartGraphics, 0 from InitGraphics.
    void start(int16_t bits) {
        ASSERT_EQ(StartGraphics(600, 800, bits, nullptr), 1);
        ASSERT_EQ(InitGraphics(), 0);
        toolkitScreenPort = theGrafPort;
    }
    void SetUp() override { start(24); }
    void TearDown() override { toolkitScreenPort = nullptr; }
    PictureArchive archive;
};

TEST_F(PictureKernel, EightBitRecordOnATwentyFourBitScreenGoesThroughTheColourTable) {
    // Each channel follows a different rule, so a swapped channel or a wrong index shows. Entry
    // 10, for example, is red 10, green 245 and blue 70.
    for (int32_t i = 0; i < 256; ++i)
        colorTable[i] = colorEntry{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
    // 3 x 2 at 8 bits: row bytes 4, each row's fourth byte a pad.
    archive.put(1, pictureRecord(3, 2, 4, 8, {10, 20, 30, 99, 40, 50, 60, 99}));
    ResourceFile& file = archive.open();
    Picture picture(&file, archive.handle, 1);
    ASSERT_EQ(picture.width(), 3);
    ASSERT_EQ(picture.height(), 2);
    // Three pixels take 9 bytes and the row is padded to 12, for two rows.
    EXPECT_EQ(picture.byteSize(), 2 * 12);
    Bytes expected;
    // The indices without the pads. A 99 taken as a pixel would bring in a colour that is not
    // expected.
    for (uint8_t index : {10, 20, 30, 40, 50, 60})
        expected.insert(expected.end(),
                        {colorTable[index].blue, colorTable[index].green, colorTable[index].red});
    EXPECT_EQ(pixmapBytes(picture.pixels()), expected);
}

TEST_F(PictureKernel, RecordOfTheScreensDepthIsReadStraight) {
    // Width 5 is padded to 6 pixels, so a row has 18 bytes and the three rows 54.
    const Bytes record = soundRecord(5, 3, 24);
    archive.put(2, record);
    ResourceFile& file = archive.open();
    std::unique_ptr<Picture> picture(Picture::fromResource(&file, archive.handle, 2));
    ASSERT_EQ(picture->pixels().dataSize(), 3 * 18);
    // Compares everything after the 14 header bytes, row padding included, since nothing is
    // converted on the way.
    EXPECT_TRUE(std::equal(record.begin() + 14, record.end(), picture->pixels().pixels()));
}

TEST_F(PictureKernel, SixteenBitRecordOnATwentyFourBitScreenKeepsTheZeros) {
    archive.put(3, soundRecord(4, 2, 16));
    ResourceFile& file = archive.open();
    Picture picture(&file, archive.handle, 3);
    ASSERT_EQ(picture.width(), 4);
    // No conversion exists for this pair of depths: the picture gets its size, but its pixels stay
    // zero.
    EXPECT_EQ(pixmapBytes(picture.pixels()), Bytes(4 * 2 * 3, 0));
}

TEST_F(PictureKernel, EightBitRecordOnAnEightBitScreenIsReadStraight) {
    // Replaces the 24-bit screen from SetUp, and must come before the picture is made.
    start(8);
    archive.put(4, pictureRecord(3, 2, 4, 8, {1, 2, 3, 9, 4, 5, 6, 9}));
    ResourceFile& file = archive.open();
    Picture picture(&file, archive.handle, 4);
    // Two rows of 4 bytes, pads included. The comparison below leaves the pads out.
    EXPECT_EQ(picture.byteSize(), 8);
    EXPECT_EQ(pixmapBytes(picture.pixels()), (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST_F(PictureKernel, TwentyFourBitRecordOnASixteenBitScreenIsConverted) {
    start(16);
    // Bytes run blue, green, red: FF 00 00 is pure blue and 00 F8 F8 is yellow. 0xF8 has only its
    // top five bits set, so nothing is lost at five bits a channel.
    archive.put(5, pictureRecord(2, 1, 6, 24, {0xFF, 0x00, 0x00, 0x00, 0xF8, 0xF8}));
    ResourceFile& file = archive.open();
    Picture picture(&file, archive.handle, 5);
    ASSERT_EQ(picture.width(), 2);
    const uint16_t blue = loadU16(picture.pixels().pixelAddress(0, 0));
    const uint16_t yellow = loadU16(picture.pixels().pixelAddress(1, 0));
    EXPECT_EQ(blue, ColorTo16(0x0000FF));
    EXPECT_EQ(yellow, ColorTo16(0xF8F800));
}

// Every pair of record depth and screen depth: the record's two pixels as
// the screen's bytes. Both pixels are palette entries, so each conversion
// has an exact answer.
TEST_F(PictureKernel, EveryPairOfDepthsConvertsAsItsRowSays) {
    constexpr uint8_t first = 5, second = 200;
    const auto colour = [](uint8_t index) { return kernel_test::scatteredColour(index); };
    // Writes the low bits / 8 bytes of each value, lowest first. At 24 bits 0x112233 becomes 33 22
    // 11, the blue, green, red order of a pixel.
    const auto bytesAt = [&](int32_t bits, uint32_t a, uint32_t b) {
        Bytes bytes;
        for (const uint32_t value : {a, b})
            for (int32_t i = 0; i < bits / 8; ++i)
                bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return bytes;
    };
    // A colour as a 16-bit pixel: five bits a channel, red highest.
    const auto sixteen = [](uint32_t c) {
        // Keeps the top five bits of each channel and packs them: 0xF8F800 gives 31 << 10 | 31 <<
        // 5, which is 0x7FE0.
        return (c >> 19 & 0x1F) << 10 | (c >> 11 & 0x1F) << 5 | (c >> 3 & 0x1F);
    };
    // The key is both the record's depth and its id in the archive. The 16-bit values are only
    // ever copied straight or dropped, so they need not match palette colours.
    const std::map<int32_t, Bytes> recordRows = {
        {8, bytesAt(8, first, second)},
        {16, bytesAt(16, 0x1234, 0x7C1F)},
        {24, bytesAt(24, colour(first), colour(second))},
    };
    struct Case {
        int16_t record, screen;
        Bytes expected;
    };
    // Three pairs have no conversion, 8 to 16, 16 to 8 and 16 to 24. They give a picture of the
    // right size filled with zeros, at two pixels of the screen's depth.
    const Case cases[] = {
        {8, 8, recordRows.at(8)},
        {8, 16, Bytes(4, 0)},
        {8, 24, bytesAt(24, colour(first), colour(second))},
        {16, 8, Bytes(2, 0)},
        {16, 16, recordRows.at(16)},
        {16, 24, Bytes(6, 0)},
        {24, 8, bytesAt(8, first, second)},
        {24, 16, bytesAt(16, sixteen(colour(first)), sixteen(colour(second)))},
        {24, 24, recordRows.at(24)},
    };
    // Two pixels fill an even width, so the row needs no padding: 2, 4 or 6 bytes.
    for (const auto& [bits, rows] : recordRows)
        archive.put(static_cast<uint16_t>(bits), pictureRecord(2, 1, 2 * (bits / 8), bits, rows));
    ResourceFile& file = archive.open();
    std::array<uint32_t, colorTableSize> palette;
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = colour(static_cast<uint8_t>(i));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.record << "-bit record on a " << c.screen << "-bit screen");
        start(c.screen);
        // Loaded after every start and before the picture is made, because the conversions to and
        // from 8 bits look colours up in it.
        kernel_test::loadPalette(palette);
        Picture picture(&file, archive.handle, static_cast<uint16_t>(c.record));
        ASSERT_EQ(picture.width(), 2);
        EXPECT_EQ(pixmapBytes(picture.pixels()), c.expected);
    }
}

struct DamagedCase {
    const char* name;
    Bytes record;
};

// Runs the kernel fixture once for each damaged record, so each one gets its own archive and shows
// up as a test of its own.
class DamagedRecord : public PictureKernel, public ::testing::WithParamInterface<DamagedCase> {};

// Every damaged record is the missing picture, for each maker and loader.
TEST_P(DamagedRecord, GivesTheMissingPicture) {
    archive.put(7, GetParam().record);
    // A sound record beside the damaged one, for a picture that is valid before its reload fails.
    archive.put(8, soundRecord(2, 2, 24));
    ResourceFile& file = archive.open();
    Picture picture(&file, archive.handle, 7);
    EXPECT_FALSE(picture.pixels().holdsBlock());
    EXPECT_EQ(picture.width(), 0);
    EXPECT_EQ(picture.byteSize(), 0);

    Picture loaded(&file, archive.handle, 8);
    EXPECT_EQ(loaded.load(&file, archive.handle, 7), 0);
    EXPECT_EQ(loaded.width(), 2) << "a failed load leaves the picture as it was";

    // The last argument is the number of rows in a band. The record is checked when the lazy
    // picture is made, so its width is already 0 before anything is drawn.
    LazyPicture lazy(&file, archive.handle, 7, 5);
    EXPECT_EQ(lazy.width(), 0);
    Canvas canvas(8, 8, 24);
    canvas.makeCurrent();
    lazy.drawAt(0, 0);
    // Drawing the missing picture must be harmless and must leave the canvas untouched.
    EXPECT_TRUE(canvas.setPoints().empty());
}

// The rows take 3 * 12 = 36 bytes, and one more follows. The length has to match the header
// exactly, not merely be enough.
Bytes withTrailingByte() {
    Bytes record = soundRecord(3, 3, 24);
    record.push_back(0);
    return record;
}

// Most rows break one rule and keep the rest sound. A 3 by 2 record needs 24 bytes of rows, and 23
// are given. Row bytes of 9 agree with the 18 bytes supplied, but width 3 pads to 4 pixels, or 12
// bytes. Depth 12 comes with rows of the right length, so only the depth can be refused. Height -2
// is stored in 16 bits as 65534.
const DamagedCase damagedCases[] = {
    {"ShorterThanItsHeader", Bytes(10, 0)},
    {"HeaderOnly", pictureRecord(3, 2, 12, 24, {})},
    {"RowsShortOfTheHeightByOneByte", pictureRecord(3, 2, 12, 24, Bytes(23, 7))},
    {"HeaderLargerThanTheRecord", pictureRecord(100, 100, 300, 24, Bytes(12, 7))},
    {"ZeroWidth", pictureRecord(0, 4, 0, 24, {})},
    {"ZeroHeight", pictureRecord(4, 0, 12, 24, {})},
    {"NegativeHeight", pictureRecord(2, -2, 6, 24, Bytes(12, 1))},
    {"HugeSizes", pictureRecord(32767, 32767, 0, 24, Bytes(64, 1))},
    {"RowBytesThatDisagreeWithTheWidth", pictureRecord(3, 2, 9, 24, Bytes(18, 1))},
    {"UnknownDepth", pictureRecord(4, 2, 12, 12, Bytes(24, 1))},
    {"OneByteTooMany", withTrailingByte()},
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Records, DamagedRecord, ::testing::ValuesIn(damagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureKernel, MissingRecordGivesTheMissingPicture) {
    archive.put(1, soundRecord(2, 2, 24));
    ResourceFile& file = archive.open();
    // Three ways to have no record: an id that is not in the archive, a type handle of -1, and no
    // file at all. Each must give an empty picture rather than fail.
    Picture picture(&file, archive.handle, 99);
    EXPECT_FALSE(picture.pixels().holdsBlock());
    Picture other(&file, -1, 1);
    EXPECT_FALSE(other.pixels().holdsBlock());
    Picture none(nullptr, 0, 1);
    EXPECT_EQ(none.width(), 0);
}

TEST_F(PictureKernel, ReloadKeepsAPixmapThatFitsAndReplacesOneThatDoesNot) {
    const std::string log = "pixload.txt";
    // The log is a file in the working folder, so one left by an earlier run would spoil the
    // exists check below.
    std::filesystem::remove(log);
    // The pixmaps need 4 * 12 = 48, 2 * 6 = 12 and 5 * 18 = 90 bytes. The second fits into the
    // first's block and the third does not.
    archive.put(1, soundRecord(4, 4, 24, 1));
    archive.put(2, soundRecord(2, 2, 24, 2));
    archive.put(3, soundRecord(6, 5, 24, 3));
    ResourceFile& file = archive.open();
    Picture picture(&file, archive.handle, 1);
    const uint8_t* block = picture.pixels().pixmap();
    EXPECT_EQ(picture.load(&file, archive.handle, 2), 1);
    EXPECT_EQ(picture.pixels().pixmap(), block) << "kept";
    // The smaller record is read into the old pixmap, which still reports 4 by 4. Callers cannot
    // learn the new record's size from it.
    EXPECT_EQ(picture.width(), 4) << "with its size";
    EXPECT_EQ(picture.byteSize(), 4 * 12);
    EXPECT_FALSE(std::filesystem::exists(log));

    EXPECT_EQ(picture.load(&file, archive.handle, 3), 1);
    EXPECT_EQ(picture.width(), 6);
    EXPECT_EQ(picture.byteSize(), 5 * 18);
    std::ifstream in(log);
    // The size needed comes first, then the size at hand: 90 bytes against 48.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Bad Size 90 48\n");

    // A picture without pixels has 0 bytes, so its first load counts as one that does not fit. The
    // log then holds only the new line, since it is overwritten and not appended to.
    Picture empty;
    EXPECT_EQ(loadPicture(&empty, &file, archive.handle, 2), 1);
    EXPECT_EQ(empty.width(), 2);
    std::ifstream again(log);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "Bad Size 12 0\n")
        << "a first load writes it anew";
}

// A 24-bit record whose pixels are colours from a small set, black among them.
Bytes colourRecord(int32_t width, int32_t height) {
    const uint32_t colours[] = {0x000000, 0x102030, 0xFFFFFF, 0x00FF00, 0x123456};
    const int32_t rowBytes = (width + 1) / 2 * 2 * 3;
    Bytes rows(size_t(rowBytes) * height, 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // Steps of 3 modulo 5 visit all five colours within any five neighbouring pixels, so
            // black turns up all over the picture. Pixel (0, 0) is black, and each row is shifted
            // against the one above.
            const uint32_t c = colours[(x * 3 + y * 7) % 5];
            uint8_t* p = &rows[size_t(y) * rowBytes + x * 3];
            p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
        }
    // rowBytes rounds the width up to an even number of pixels, as sound records require. Width 7
    // gives 8 * 3 = 24 bytes, and the pad bytes stay zero.
    return pictureRecord(width, height, rowBytes, 24, rows);
}

TEST_F(PictureKernel, DrawsWholeClippedToThePortAndThroughTheKeyColour) {
    const Bytes record = colourRecord(7, 5);
    archive.put(1, record);
    ResourceFile& file = archive.open();
    Picture picture(&file, archive.handle, 1);
    Canvas canvas(10, 8, 24);
    // A background that is not among the record's colours, so an untouched pixel cannot be
    // mistaken for a drawn one.
    canvas.clear(0xABCDEF);
    canvas.makeCurrent();
    picture.drawAt(5, 4); // partly off the right and bottom
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            // Only 5 columns and 4 rows of the 7 by 5 picture fit on the canvas. The rest must be
            // cut off without touching other pixels.
            const bool inside = x >= 5 && y >= 4;
            ASSERT_EQ(canvas.at(x, y), inside ? recordPixel(record, x - 5, y - 4) : 0xABCDEFu)
                << x << "," << y;
        }

    canvas.clear(0xABCDEF);
    // Sets the colour that drawPicture leaves out. drawAt above took no notice of a key and drew
    // black too.
    BlitForeColor(0x000000);
    drawPicture(&picture, 0, 0);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 7; ++x) {
            const uint32_t source = recordPixel(record, x, y);
            ASSERT_EQ(canvas.at(x, y), source == 0 ? 0xABCDEFu : source)
                << "black is left out at " << x << "," << y;
        }
    EXPECT_EQ(canvas.port.rasterOp, 0) << "the port's mode is given back";

    canvas.clear(0xABCDEF);
    // drawPart leaves the canvas alone for a Picture and a SafePicture alike. Code that needs part
    // of a picture shown has to take a sub-picture.
    picture.drawPart(0, 0, {0, 0, 3, 3});
    SafePicture safe(&file, archive.handle, 1);
    safe.drawPart(0, 0, {0, 0, 3, 3});
    for (uint32_t pixel : canvas.pixels())
        ASSERT_EQ(pixel, 0xABCDEFu) << "drawing a part shows nothing";
}

TEST_F(PictureKernel, LazyPictureDrawsInBandsWhatThePictureDraws) {
    const Bytes record = colourRecord(9, 12);
    archive.put(1, record);
    archive.put(2, soundRecord(3, 2, 24));
    ResourceFile& file = archive.open();
    // Twelve rows in bands of 5 are drawn as 5, 5 and 2, so the short last band is covered as
    // well.
    LazyPicture lazy(&file, archive.handle, 1, 5);
    EXPECT_EQ(lazy.width(), 9);
    EXPECT_EQ(lazy.height(), 12);
    EXPECT_EQ(lazy.bandRows(), 5);
    EXPECT_FALSE(lazy.pixels().holdsBlock()) << "no pixels kept";
    Picture whole(&file, archive.handle, 1);
    // Larger than the picture at (2, 1), so the margins are compared too and a band drawn too far
    // would show.
    Canvas expected(12, 14, 24), drawn(12, 14, 24);
    expected.makeCurrent();
    whole.drawAt(2, 1);
    drawn.makeCurrent();
    lazy.drawAt(2, 1);
    EXPECT_EQ(drawn.pixels(), expected.pixels());

    EXPECT_EQ(lazy.load(&file, archive.handle, 2), 1);
    EXPECT_EQ(lazy.height(), 2);
    // The band shrinks from 5 to the new height of 2, so no band is taller than the picture.
    EXPECT_EQ(lazy.bandRows(), 2) << "the smaller of the height and the previous band";
    EXPECT_EQ(lazy.load(&file, archive.handle, 77), 0);
    // Unlike Picture, which keeps its old pixels after a failed load, a lazy picture becomes
    // empty.
    EXPECT_EQ(lazy.width(), 0);
    drawn.clear(0);
    lazy.drawAt(0, 0);
    EXPECT_TRUE(drawn.setPoints().empty()) << "a failed load draws nothing";
}

TEST_F(PictureKernel, ClonesAndSubPicturesCopyThePixelsInside) {
    const Bytes record = colourRecord(64, 64);
    archive.put(1, record);
    ResourceFile& file = archive.open();
    Picture picture(&file, archive.handle, 1);
    // Edges are inclusive, so 0 to 9 is 10 pixels. Their 30 bytes need no padding.
    std::unique_ptr<Picture> clone(picture.clone({0, 0, 9, 9}));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->width(), 10);
    EXPECT_EQ(clone->height(), 10);
    EXPECT_EQ(clone->byteSize(), 10 * 30);
    LazyPicture lazy(&file, archive.handle, 1, 5);
    // The first is 5 wide and 4 high. The second reaches past the 64 by 64 picture and is cut to
    // columns and rows 60 to 63, 4 by 4.
    for (const Rect r : {Rect(3, 5, 7, 8), Rect(60, 60, 70, 70)}) { // odd width; cut to the picture
        Pixmap part = picture.subPicture(r);
        // The lazy picture holds no pixels and has to read the part from the archive, yet it must
        // give the same result.
        Pixmap streamed = lazy.subPicture(r);
        const int32_t w = std::min(r.right, int16_t(63)) - r.left + 1;
        ASSERT_EQ(part.width(), w);
        for (int32_t y = 0; y < part.height(); ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint8_t* p = part.pixelAddress(x, y);
                ASSERT_EQ(uint32_t(p[0] | p[1] << 8 | p[2] << 16),
                          recordPixel(record, r.left + x, r.top + y));
                ASSERT_EQ(std::memcmp(p, streamed.pixelAddress(x, y), 3), 0);
            }
        // The pixmaps come back by value, but their blocks belong to the caller and must be freed
        // by hand.
        part.free();
        streamed.free();
    }
    Picture empty;
    // A picture without pixels gives null, so callers of clone have to check.
    EXPECT_EQ(empty.clone({0, 0, 9, 9}), nullptr);
}

TEST_F(PictureKernel, ConvertIntoCopiesACellLeavingOutTheMaskedPixels) {
    const Bytes record = colourRecord(64, 64);
    Bytes maskRows(64 * 64 * 3, 0);
    // Marks every fifth pixel, counted through the whole cell. A row of 64 leaves a remainder of
    // 4, so the marks move one column to the right on each row.
    for (size_t i = 0; i < maskRows.size(); i += 3)
        if ((i / 3) % 5 == 0)
            maskRows[i] = maskRows[i + 1] = maskRows[i + 2] = 1; // 0x010101 marks
    archive.put(1, record);
    archive.put(2, pictureRecord(64, 64, 192, 24, maskRows));
    ResourceFile& file = archive.open();
    Picture cell(&file, archive.handle, 1), mask(&file, archive.handle, 2);
    // Nine cells wide, and 6 rows higher than one cell, so the copy can start at a row other than
    // 0.
    Canvas map(576, 70, 24);
    map.clear(0x222222);
    map.makeCurrent();
    Picture::convertInto(cell, 128, 3, mask);
    for (int32_t y = 0; y < 70; ++y)
        for (int32_t x = 0; x < 576; ++x) {
            const bool inCell = x >= 128 && x < 192 && y >= 3 && y < 67;
            // The same count as in the mask, taken from the cell's own corner at (128, 3).
            const bool masked = inCell && ((y - 3) * 64 + (x - 128)) % 5 == 0;
            const uint32_t expected = inCell && !masked ? recordPixel(record, x - 128, y - 3) : 0x222222u;
            ASSERT_EQ(map.at(x, y), expected) << x << "," << y;
        }
    // 540 + 64 = 604 goes past the width of 576. The copy is dropped whole, not clipped, as is the
    // next one, whose mask is empty.
    Picture::convertInto(cell, 540, 0, mask); // would leave the grafmap: nothing
    Picture::convertInto(cell, 0, 10, Picture());
    EXPECT_EQ(map.at(560, 0), 0x222222u);
    EXPECT_EQ(map.at(0, 10), 0x222222u);
    // The last cell of a row and of a column, its edges the grafmap's.
    Picture::convertInto(cell, 512, 6, mask);
    // This is cell pixel (62, 63), number 63 * 64 + 62 = 4094, which is not masked. The very last
    // pixel is number 4095, a multiple of 5, and so cannot show that the corner was reached.
    EXPECT_EQ(map.at(574, 69), recordPixel(record, 62, 63));
    EXPECT_EQ(map.at(512, 6), 0x222222u) << "masked";
    EXPECT_EQ(map.at(513, 6), recordPixel(record, 1, 0));
}

// Masks of runs of every length, from a seed: marked pixels hold the key.
Bytes randomMask(uint32_t seed, int32_t bytesPerPixel) {
    // Pixels that are not marked hold 0x80 in every byte, which differs from the key at either
    // depth.
    Bytes rows(size_t(64) * 64 * bytesPerPixel, 0x80);
    uint32_t state = seed;
    bool marked = false;
    for (int32_t pixel = 0; pixel < 64 * 64;) {
        // Unsigned arithmetic wraps, so a seed gives the same mask on every platform.
        state = state * 1103515245u + 12345u;
        // Seeds divisible by 3 give runs of 1 to 3 pixels, the others 1 to 40. Runs carry on over
        // the end of a row, so marks can start or stop at any column.
        const int32_t run = 1 + int32_t(state >> 16) % (seed % 3 == 0 ? 3 : 40);
        for (int32_t i = 0; i < run && pixel < 64 * 64; ++i, ++pixel)
            if (marked)
                for (int32_t b = 0; b < bytesPerPixel; ++b)
                    rows[size_t(pixel) * bytesPerPixel + b] = 1;
        // Runs alternate, beginning with one that is not marked.
        marked = !marked;
    }
    return rows;
}

class KeyedCell : public PictureKernel, public ::testing::WithParamInterface<int16_t> {};

// The runs found once give the pixels of the kernel's keyed row copy.
TEST_P(KeyedCell, ConvertIntoMatchesTheKernelsKeyedRowCopy) {
    const int16_t bits = GetParam();
    start(bits);
    const int32_t bytes = bits / 8;
    archive.put(1, soundRecord(64, 64, bits, 3));
    // Ids 11 to 16 hold seeds 1 to 6, of which 3 and 6 make the short runs.
    for (uint16_t seed = 1; seed <= 6; ++seed)
        archive.put(uint16_t(10 + seed), pictureRecord(64, 64, 64 * bytes, bits, randomMask(seed, bytes)));
    // A mask with every pixel marked, so that nothing at all may be copied.
    archive.put(20, pictureRecord(64, 64, 64 * bytes, bits, Bytes(size_t(64) * 64 * bytes, 1)));
    ResourceFile& file = archive.open();
    Picture cell(&file, archive.handle, 1);
    for (uint16_t id : {11, 12, 13, 14, 15, 16, 20}) {
        Picture mask(&file, archive.handle, id);
        Canvas map(576, 66, bits), expected(576, 66, bits);
        // Both canvases start from the same colour, so left out pixels compare equal only if
        // neither copy wrote to them.
        map.clear(0x1234);
        expected.clear(0x1234);
        map.makeCurrent();
        Picture::convertInto(cell, 200, 1, mask);
        Picture::convertInto(cell, 200, 1, mask); // the second time from the kept runs
        const auto copy = bits == 24 ? CopyRowKeyed24 : CopyRowKeyed16;
        // Starts at row 1, 200 pixels in, the same place as the calls above. The last argument is
        // the map's width in pixels.
        copy(expected.map.rows[1] + 200 * bytes, cell.pixels().pixels(), mask.pixels().pixels(), 64, 64, 576);
        ASSERT_EQ(map.pixels(), expected.pixels()) << "mask " << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, KeyedCell, ::testing::Values(int16_t{24}, int16_t{16}));

TEST_F(PictureKernel, ConvertIntoFindsTheRunsAgainWhenTheMaskChanges) {
    archive.put(1, soundRecord(64, 64, 24, 3));
    archive.put(2, pictureRecord(64, 64, 192, 24, Bytes(64 * 64 * 3, 1))); // marks every pixel
    archive.put(3, pictureRecord(64, 64, 192, 24, Bytes(64 * 64 * 3, 0))); // marks none
    ResourceFile& file = archive.open();
    Picture cell(&file, archive.handle, 1), mask(&file, archive.handle, 2);
    Canvas map(576, 64, 24);
    map.makeCurrent();
    Picture::convertInto(cell, 0, 0, mask);
    EXPECT_TRUE(map.setPoints().empty());
    // The new record has the same size, so the mask keeps its block. The address alone cannot show
    // that the pixels changed, and load itself has to drop the kept runs.
    ASSERT_EQ(mask.load(&file, archive.handle, 3), 1);
    Picture::convertInto(cell, 0, 0, mask);
    const uint8_t* first = cell.pixels().pixels();
    EXPECT_EQ(map.at(0, 0), uint32_t(first[0] | first[1] << 8 | first[2] << 16)) << "after a reload";
    map.clear(0);
    std::memset(mask.pixels().pixels(), 1, 64 * 64 * 3);
    // Writing to the pixels directly goes unnoticed by the picture. Without this call the runs
    // kept from the unmarked mask would still be used and the whole cell copied.
    mask.pixelsChanged();
    Picture::convertInto(cell, 0, 0, mask);
    EXPECT_TRUE(map.setPoints().empty()) << "after pixels changed by hand";
}

} // namespace
