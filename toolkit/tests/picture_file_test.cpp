// Pictures read from BMP and PCX files made by Pillow, compared with Pillow's
// own decoding of the same files; the BMP name test; damaged and missing files.
#include "toolkit/picture.h"

#include "graphics/colour_lookup.h"
#include "graphics/tests/canvas_fixture.h"
#include "platform/tests/outside_programs.h"
#include "resources/bmp_reader.h"
#include "resources/pcx_codec.h"
#include "resources/tests/image_test_support.h"
#include "toolkit/screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// A noisy picture saved as a 24-bit BMP, an 8-bit BMP and an 8-bit PCX, each
// with Pillow's reading of it beside it as PPM.
constexpr const char* makeFiles = R"(
import random, sys
from PIL import Image
folder, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
random.seed(5)
colours = [(random.randrange(256), random.randrange(256), random.randrange(256)) for _ in range(50)]
picture = Image.new("RGB", (width, height))
picture.putdata([colours[(x // 4 + y // 3) % 50] if (x + y) % 7 else colours[random.randrange(50)]
                 for y in range(height) for x in range(width)])
picture.save(folder + "rgb.bmp")
picture.quantize(50).save(folder + "palette.bmp")
picture.quantize(50).save(folder + "palette.pcx")
for name in ("rgb.bmp", "palette.bmp", "palette.pcx"):
    Image.open(folder + name).convert("RGB").save(folder + name + ".ppm")
)";

class PictureFiles : public StartedKernel {
  protected:
    // The base class runs first, because theGrafPort is copied as the toolkit's screen port right
    // after it.
    void SetUp() override {
        StartedKernel::SetUp();
        toolkitScreenPort = theGrafPort;
        folder = image_test::scratchFolder();
    }
    // Clears the global so that no later test sees this test's port.
    void TearDown() override { toolkitScreenPort = nullptr; }

    // The picture's pixels as red, green, blue, rows top to bottom.
    static Bytes pictureRgb(const Picture& picture) {
        Bytes rgb;
        for (int32_t y = 0; y < picture.height(); ++y)
            for (int32_t x = 0; x < picture.width(); ++x) {
                // Pixels are stored blue, green, red, while a PPM holds red first, so the bytes
                // are turned round here.
                const uint8_t* p = picture.pixels().pixelAddress(x, y);
                rgb.insert(rgb.end(), {p[2], p[1], p[0]});
            }
        return rgb;
    }

    std::string folder;
};

struct FileCase {
    const char* file;
    // May differ from file by a leading "./", which tests the name handling while both still name
    // the same file on disk.
    const char* openedAs; // the name handed to Picture::fromFile, relative to the folder
};

TEST_F(PictureFiles, MatchPillowsDecodingWhateverTheCaseOfTheName) {
    REQUIRE_PILLOW();
    // An odd width makes row padding matter: a 24-bit BMP row has 37 * 3 = 111 bytes and is padded
    // to 112, an 8-bit one goes from 37 to 40.
    const int32_t width = 37, height = 11;
    // The last argument becomes the script's folder, width and height. The script joins folder and
    // file name directly, so folder must end in a separator.
    ASSERT_TRUE(image_test::runPython(folder, makeFiles,
                                      folder + " " + std::to_string(width) + " " + std::to_string(height)));
    std::filesystem::create_directories(folder + "sub.dir");
    std::filesystem::copy_file(folder + "rgb.bmp", folder + "sub.dir/RGB.BMP");
    // The expected pixels are looked up as the picture's path plus ".ppm", so the renamed copy
    // needs its own.
    std::filesystem::copy_file(folder + "rgb.bmp.ppm", folder + "sub.dir/RGB.BMP.ppm");
    const FileCase cases[] = {
        {"rgb.bmp", "rgb.bmp"},
        {"sub.dir/RGB.BMP", "./sub.dir/RGB.BMP"}, // capitals and dots earlier in the path
        {"palette.bmp", "palette.bmp"},
        {"palette.pcx", "palette.pcx"},
    };
    for (const FileCase& c : cases) {
        const std::string path = folder + c.file;
        // The file's colours are loaded into the kernel's palette before the picture is read,
        // because 8-bit pixels are turned into colours through it. When no colour table is found,
        // as in a 24-bit BMP, the palette stays as the previous case left it.
        pcxPalette palette{};
        if (path.ends_with(".pcx")) {
            pcxHeader header;
            ASSERT_EQ(readPcxHeader(path.c_str(), &header, &palette), 1);
            WritePalette(0, 0, 255, palette.components);
        } else if (readBmpColorTable(path.c_str(), &palette) > 0) {
            WritePalette(0, 0, 255, palette.components);
        }
        const image_test::RgbPicture expected = image_test::readPpm(path + ".ppm");
        // Stops here if Pillow's reading is not of the expected size, before a mismatch is blamed
        // on the picture.
        ASSERT_EQ(expected.width, width) << c.file;
        grafport* before = theGrafPort;
        std::unique_ptr<Picture> picture(Picture::fromFile((folder + c.openedAs).c_str()));
        EXPECT_EQ(theGrafPort, before) << "the port that was current is current again";
        ASSERT_EQ(picture->width(), width) << c.file;
        ASSERT_EQ(picture->height(), height) << c.file;
        EXPECT_EQ(pictureRgb(*picture), expected.rgb) << c.file;

        // A second path to the same pixels: drawn through a port rather than read from the pixmap,
        // which also covers drawAt.
        kernel_test::Canvas canvas(int16_t(width), int16_t(height), 24);
        canvas.makeCurrent();
        picture->drawAt(0, 0);
        EXPECT_EQ(image_test::grafmapRgb(canvas.map), expected.rgb) << c.file << " drawn whole";
        // The canvas's port must not stay current, since the canvas is destroyed at the end of
        // this pass.
        SetPort(before);
    }
}

struct BadFileCase {
    const char* name;
    const char* file;
    // Empty means that no file is written, so the name is one that does not exist.
    Bytes bytes;
};

// Works on its own copy, so the caller's bytes stay whole. keep must be less than the file's size,
// or resize would add zeros instead of cutting.
Bytes truncated(Bytes file, size_t keep) {
    file.resize(keep);
    return file;
}

TEST_F(PictureFiles, DamagedOrMissingFilesGiveTheMissingPicture) {
    // Three rows of 8 pixels at 3 bytes, 72 bytes in all. The short bitmap keeps 60 bytes of the
    // whole file, so its rows are certain to be cut.
    const Bytes rows(8 * 3 * 3, 0x40);
    // Starts as a small sound file: 0xC2 1 is a run of two bytes of value 1, once for each row.
    // Only the sizes in the header are then enlarged, so the four decoded bytes fall far short of
    // what it claims.
    Bytes hugePcx = image_test::pcxFileBytes(2, 2, 2, {0xC2, 1, 0xC2, 1});
    storeU16(&hugePcx[8], 60000); // xMax far beyond the data
    storeU16(&hugePcx[10], 60000);
    const BadFileCase cases[] = {
        {"missing bitmap", "absent.bmp", {}},
        {"missing picture", "absent.pcx", {}},
        {"bitmap cut short", "short.bmp", truncated(image_test::bmpFileBytes(8, 3, 24, rows), 60)},
        {"bitmap of width 0", "zero.bmp", image_test::bmpFileBytes(0, 3, 24, rows)},
        {"text named pcx", "text.pcx", Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"pcx of huge sizes", "huge.pcx", hugePcx},
    };
    // Keeps messages about the bad files out of the test's output. The captured text is dropped,
    // not checked.
    testing::internal::CaptureStderr();
    for (const BadFileCase& c : cases) {
        const std::string path = folder + c.file;
        if (!c.bytes.empty())
            image_test::writeFileBytes(path, c.bytes);
        // A failed read still gives a Picture object, not null. It is told apart by holding no
        // block and having width 0.
        std::unique_ptr<Picture> picture(Picture::fromFile(path.c_str()));
        EXPECT_FALSE(picture->pixels().holdsBlock()) << c.name;
        EXPECT_EQ(picture->width(), 0) << c.name;
    }
    testing::internal::GetCapturedStderr();
}

} // namespace
