// The BMP reader: bitmaps of 8, 16 and 24 bits, bottom-up and top-down, made
// by ImageMagick and Pillow and decoded by Pillow as the oracle; placement and
// the missing file.
#include "resources/bmp_reader.h"

#include "graphics/colour_lookup.h"
#include "graphics/tests/canvas_fixture.h"
#include "platform/tests/outside_programs.h"
#include "resources/tests/image_test_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using image_test::fileBytes;
using kernel_test::Canvas;

namespace {

using Bytes = std::vector<uint8_t>;

// Makes source.ppm (30 colours whose channels survive five bits) and, for
// Pillow, picture.bmp at 8 or 24 bits.
constexpr const char* makeSource = R"(
import random, sys
from PIL import Image
folder, maker, bits, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
random.seed(11)
five = lambda: (lambda v: v << 3 | v >> 2)(random.randrange(32))
colours = [(five(), five(), five()) for _ in range(30)]
picture = Image.new("RGB", (width, height))
picture.putdata([colours[(x // 5 + y // 3) % 30] if y % 4 else colours[random.randrange(30)]
                 for y in range(height) for x in range(width)])
picture.save(folder + "source.ppm")
if maker == "pillow":
    (picture.quantize(30) if bits == 8 else picture).save(folder + "picture.bmp")
)";

// Turns picture.bmp top-down when asked (negative height, rows reversed),
// then writes Pillow's reading: expected.ppm and, for palette bitmaps, the
// indices in indices.raw.
constexpr const char* finishAndDecode = R"(
import struct, sys
from PIL import Image
folder, order = sys.argv[1], sys.argv[2]
name = folder + "picture.bmp"
if order == "topdown":
    data = bytearray(open(name, "rb").read())
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    row = (width * bits + 31) // 32 * 4
    rows = [data[offset + i * row: offset + (i + 1) * row] for i in range(height)]
    data[offset: offset + row * height] = b"".join(reversed(rows))
    struct.pack_into("<i", data, 22, -height)
    open(name, "wb").write(data)
picture = Image.open(name)
if picture.mode == "P":
    open(folder + "indices.raw", "wb").write(picture.tobytes())
picture.convert("RGB").save(folder + "expected.ppm")
)";

struct BitmapCase {
    const char* maker;
    int32_t bits;
    const char* order;
    int32_t width;
    int32_t height;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// BitmapCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const BitmapCase& c, std::ostream* os) {
    *os << c.maker << " " << c.bits << " bits " << c.order << " " << c.width << "x" << c.height;
}

class BmpFromOtherPrograms : public StartedKernel, public ::testing::WithParamInterface<BitmapCase> {};

// The pixels reach a port of the bitmap's depth as Pillow reads them: 8-bit
// indices unchanged, 16-bit pixels of five bits a channel, 24-bit colours.
TEST_P(BmpFromOtherPrograms, DrawsThePixelsUpright) {
    const BitmapCase& c = GetParam();
    // Both scripts import Pillow, so each case needs it; ImageMagick is needed only where it makes
    // the bitmap.
    REQUIRE_PILLOW();
    if (std::string(c.maker) == "imagemagick")
        REQUIRE_IMAGEMAGICK();
    const std::string folder = image_test::scratchFolder();
    const std::string arguments = folder + " " + c.maker + " " + std::to_string(c.bits) + " " +
                                  std::to_string(c.width) + " " + std::to_string(c.height);
    // The arguments follow the order of sys.argv in makeSource. The scripts append file names
    // straight to the folder, so it must end in a slash.
    ASSERT_TRUE(image_test::runPython(folder, makeSource, arguments));
    if (std::string(c.maker) == "imagemagick") {
        // Uncompressed output matters beyond the reader: finishAndDecode finds rows by a fixed
        // stride, which holds only for plain pixel data.
        const std::string kind = c.bits == 8    ? "-type Palette bmp3:"
                                 : c.bits == 16 ? "-define bmp:subtype=RGB555 BMP:"
                                                : "-type TrueColor bmp3:";
        ASSERT_TRUE(image_test::run(std::string(image_test::imageMagick) + " " + folder +
                                    "source.ppm -compress None " + kind + folder + "picture.bmp"));
    }
    // Runs once picture.bmp exists, whoever made it. Pillow decodes the file after any row
    // reversal, so the expected pixels come from the same bytes that the reader gets.
    ASSERT_TRUE(image_test::runPython(folder, finishAndDecode, folder + " " + c.order));
    const image_test::RgbPicture expected = image_test::readPpm(folder + "expected.ppm");
    ASSERT_EQ(expected.width, c.width);
    ASSERT_EQ(expected.height, c.height);

    const std::string file = folder + "picture.bmp";
    bmpInfoHeader info;
    ASSERT_EQ(checkBmpFile(file.c_str(), &info), 1);
    EXPECT_EQ(info.width, c.width);
    // The header's sign is passed on unchanged: a top-down bitmap of 11 rows reports -11.
    EXPECT_EQ(info.height, std::string(c.order) == "topdown" ? -c.height : c.height);
    EXPECT_EQ(info.bitsPerPixel, c.bits);

    // Fills the global table with a recognisable colour before drawing, so that any entry readBmp
    // changed shows up in the loop below.
    for (colorEntry& entry : colorTable)
        entry = colorEntry{9, 8, 7, 0};
    Canvas canvas(int16_t(c.width), int16_t(c.height), int16_t(c.bits));
    ASSERT_EQ(readBmp(file.c_str(), nullptr), 1);
    for (const colorEntry& entry : colorTable)
        ASSERT_TRUE(entry.blue == 9 && entry.green == 8 && entry.red == 7)
            << "the colour table is left alone";

    // The script writes indices.raw only for palette pictures, so the deeper cases must not look
    // for it.
    const Bytes indices = c.bits == 8 ? fileBytes(folder + "indices.raw") : Bytes();
    pcxPalette palette{};
    if (c.bits == 8) {
        ASSERT_GT(readBmpColorTable(file.c_str(), &palette), 0);
    }
    // Row 0 is the top row in both the canvas and the PPM, whichever way the file stores its rows,
    // so one comparison serves both orders.
    for (int32_t y = 0; y < c.height; ++y)
        for (int32_t x = 0; x < c.width; ++x) {
            const uint8_t* rgb = &expected.rgb[(size_t(y) * c.width + x) * 3];
            const uint32_t pixel = canvas.at(x, y);
            if (c.bits == 8) {
                ASSERT_EQ(pixel, indices[size_t(y) * c.width + x]) << x << "," << y;
                // The pixel is a palette index with three components per entry, and the 8-bit
                // channel sits above the low byte of each component.
                for (int32_t channel = 0; channel < 3; ++channel)
                    ASSERT_EQ(palette.components[pixel * 3 + channel] >> 8, rgb[channel]) << x << "," << y;
            } else if (c.bits == 16) {
                // Source channels are v << 3 | v >> 2, so dropping three bits gives v back
                // exactly: v = 19 becomes 156, and 156 >> 3 is 19. Red lands in bits 10 to 14,
                // green in 5 to 9, blue in 0 to 4.
                ASSERT_EQ(pixel, uint32_t(rgb[0] >> 3 << 10 | rgb[1] >> 3 << 5 | rgb[2] >> 3))
                    << x << "," << y;
            } else {
                ASSERT_EQ(pixel, uint32_t(rgb[0] << 16 | rgb[1] << 8 | rgb[2])) << x << "," << y;
            }
        }
}

// The widths vary the padding that brings a row to a multiple of four bytes: 3 pixels of 24 bits
// take 9 bytes in a 12-byte row, 5 take 15 in 16, while 38 pixels of 16 bits fill 76 with none.
INSTANTIATE_TEST_SUITE_P(Bitmaps, BmpFromOtherPrograms,
                         ::testing::Values(BitmapCase{"imagemagick", 8, "bottomup", 37, 11},
                                           BitmapCase{"pillow", 8, "topdown", 37, 11},
                                           BitmapCase{"imagemagick", 16, "bottomup", 37, 11},
                                           BitmapCase{"imagemagick", 16, "topdown", 38, 9},
                                           BitmapCase{"pillow", 24, "bottomup", 3, 5},
                                           BitmapCase{"pillow", 24, "topdown", 5, 2},
                                           BitmapCase{"imagemagick", 24, "bottomup", 37, 11}),
                         [](const auto& info) {
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // such as imagemagick16topdown38. Height is left out, so two cases
                             // that differ in height alone would clash.
                             return std::string(info.param.maker) + std::to_string(info.param.bits) +
                                    info.param.order + std::to_string(info.param.width);
                         });

class BmpKernel : public StartedKernel {};

// Each of the two calls prints its own line, so the captured text holds the message twice. The
// capture has to start before the first call.
TEST_F(BmpKernel, MissingBitmapIsReportedByName) {
    Canvas canvas(4, 4, 24);
    bmpInfoHeader info;
    testing::internal::CaptureStderr();
    EXPECT_EQ(checkBmpFile("nowhere.bmp", &info), 0);
    EXPECT_EQ(readBmp("nowhere.bmp", nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "morvane: File: nowhere.bmp not found?\nmorvane: File: nowhere.bmp not found?\n");
}

} // namespace
