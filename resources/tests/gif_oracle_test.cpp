// GIF files made at test time by ImageMagick, Pillow and gifsicle, decoded
// here and compared pixel for pixel with what those programs decode.
#include "platform/tests/outside_programs.h"
#include "resources/gif_decoder.h"
#include "resources/gif_palette.h"
#include "resources/tests/gif_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace gif_test;

// Outside programs make GIFs, loadGif decodes them, and the composed frames are checked against
// raw RGB bytes from Pillow or ImageMagick. ToolMadeGif holds the shared steps: it writes two
// Python scripts, runs the tools, cuts their output into frames and plays the decoded file beside
// them. A file has to be made and decoded before the reference is read, because the frame size
// used for cutting comes from the decoded picture. Pillow is the reference where frames build on
// one another, ImageMagick where the stored frames already fill the picture. This flag is used
// without gifBlueGreenRed, so red comes first as in both references.
constexpr uint8_t trueColourRgb = gifTrueColour;

// Writes every frame of a GIF, composed as Pillow composes it, as RGB bytes one after the other.
const char* pillowFramesScript = R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1])
with open(sys.argv[2], 'wb') as out:
    frame = 0
    try:
        while True:
            image.seek(frame)
            out.write(image.convert('RGB').tobytes())
            frame += 1
    except EOFError:
        pass
)";

// Animations made with Pillow: a striped field with a moving box and disc,
// in P mode, saved with the given disposal, durations and transparency.
const char* pillowMakerScript = R"(
import sys
from PIL import Image, ImageDraw
name, kind = sys.argv[1], sys.argv[2]
width, height = 64, 48
palette = [0, 0, 0]
for i in range(1, 256):
    palette += [(i * 37) % 256, (i * 91) % 256, (i * 53) % 256]
def frame(k, holes):
    image = Image.new('P', (width, height), 0)
    image.putpalette(palette)
    draw = ImageDraw.Draw(image)
    for y in range(height):
        draw.line([(0, y), (width - 1, y)], fill=1 + (y // 4 + k * (kind == 'palettes')) % 8)
    draw.rectangle([4 + k * 8, 6 + k * 3, 20 + k * 8, 26 + k * 3], fill=20 + k)
    draw.ellipse([30, 5 + k * 4, 50, 20 + k * 4], fill=40 + k)
    if holes and k > 0:
        draw.rectangle([k * 5, 30, k * 5 + 12, 44], fill=255)
    return image
frames = [frame(k, kind == 'transparent') for k in range(5)]
options = dict(save_all=True, append_images=frames[1:], duration=[30, 40, 0, 70, 10], loop=0)
if kind == 'disposal3':
    # Pillow keeps the first frame whatever its disposal says; the decoder restores the empty picture.
    options['disposal'] = [1, 3, 3, 3, 3]
elif kind.startswith('disposal'):
    options['disposal'] = int(kind[-1])
elif kind == 'mixed':
    options['disposal'] = [0, 3, 2, 1, 3]
elif kind == 'transparent':
    options['transparency'] = 255
    options['disposal'] = 1
elif kind == 'palettes':
    for k, image in enumerate(frames):
        image.putpalette([(v + 40 * k) % 256 for v in palette])
elif kind == 'still':
    options = {}
frames[0].save(name, **options)
)";

class ToolMadeGif : public testing::Test {
  protected:
    // The folder has to be set before the scripts are written, because path() reads it.
    void SetUp() override {
        folder = image_test::scratchFolder();
        writeScript(path("frames.py"), pillowFramesScript);
        writeScript(path("maker.py"), pillowMakerScript);
    }

    // Plain joining with no separator added, so folder has to end in one for the files to land
    // inside it.
    std::string path(const std::string& name) const { return folder + name; }

    // The length comes from strlen, which leaves out the terminating zero; Python would not accept
    // a zero byte in its source.
    static void writeScript(const std::string& file, const char* script) {
        writeFileBytes(file, Bytes(script, script + std::strlen(script)));
    }

    // Cuts a tool's output into whole frames. Five 64 by 48 frames are 46080 bytes and give five
    // pieces of 9216. A tail shorter than a frame is dropped, and a frame size of 0 gives no
    // frames instead of a loop that never advances.
    static std::vector<Bytes> splitFrames(const Bytes& all, size_t frameSize) {
        std::vector<Bytes> frames;
        for (size_t at = 0; frameSize > 0 && at + frameSize <= all.size(); at += frameSize)
            frames.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at),
                                all.begin() + static_cast<std::ptrdiff_t>(at + frameSize));
        return frames;
    }

    // The script composes each frame onto the earlier ones, so every piece is a full picture even
    // when the file stores smaller frames. EXPECT is used because a fatal assertion cannot stand
    // in a function that returns a value.
    std::vector<Bytes> pillowFrames(const std::string& gif, size_t frameSize) const {
        const std::string out = gif + ".pillow.rgb";
        EXPECT_TRUE(run("/usr/bin/python3 " + path("frames.py") + " " + gif + " " + out));
        return splitFrames(fileBytes(out), frameSize);
    }

    // Frames come out as stored, not laid over one another, so this suits only files whose frames
    // cover the whole picture. The depth of 8 gives one byte per channel, which the 3 bytes per
    // pixel in rgbFrameSize count on.
    static std::vector<Bytes> imageMagickFrames(const std::string& gif, size_t frameSize) {
        const std::string out = gif + ".im.rgb";
        EXPECT_TRUE(run("convert-im6.q16 " + gif + " -depth 8 rgb:" + out));
        return splitFrames(fileBytes(out), frameSize);
    }

    // A failed ASSERT leaves only this helper; the calling test goes on to its own check that the
    // file loaded.
    void makeWithPillow(const std::string& gif, const std::string& kind) const {
        ASSERT_TRUE(run("/usr/bin/python3 " + path("maker.py") + " " + gif + " " + kind)) << kind;
    }

    // Both factors are widened before multiplying, so the product is not formed in a narrower
    // type. A 97 by 83 picture gives 24153 bytes.
    static size_t rgbFrameSize(const LoadedGif& gif) {
        return static_cast<size_t>(gif.image.width) * static_cast<size_t>(gif.image.height) * 3;
    }

    // Decodes the file in 24-bit mode and compares every composed frame.
    static void expectFramesMatch(const std::string& gif, const std::vector<Bytes>& expected,
                                  LoadedGif& decoded) {
        ASSERT_TRUE(decoded.loaded) << gif;
        const std::vector<Bytes> pictures = playAll(decoded);
        // Equal counts are needed before the loop, which indexes both lists with the same i.
        ASSERT_EQ(pictures.size(), expected.size()) << gif;
        // Comparing inside EXPECT_TRUE makes a failure name the file and frame without printing
        // the pixel bytes, and the remaining frames are still compared.
        for (size_t i = 0; i < pictures.size(); ++i)
            EXPECT_TRUE(pictures[i] == expected[i]) << gif << ": frame " << i << " differs";
    }

    std::string folder;
};

// The kind does three jobs: it selects the branch in the maker script, forms part of the file name
// and names the test.
struct PillowCase {
    const char* kind;
};

// Cases print as their names in test listings.
void PrintTo(const PillowCase& c, std::ostream* out) {
    *out << c.kind;
}

// ToolMadeGif already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PillowAnimation : public ToolMadeGif, public testing::WithParamInterface<PillowCase> {};

TEST_P(PillowAnimation, ComposesEveryFrameAsPillowDoes) {
    REQUIRE_PILLOW();
    const std::string gif = path(std::string("pillow_") + GetParam().kind + ".gif");
    makeWithPillow(gif, GetParam().kind);
    auto decoded = loadGif(fileBytes(gif), trueColourRgb);
    ASSERT_TRUE(decoded->loaded);
    // The maker script draws five frames and moves the box in each, so no two neighbours are
    // alike.
    ASSERT_EQ(decoded->image.frameCount, 5u);
    // Pillow gives every later frame a table of its own.
    EXPECT_NE(decoded->frames()[1]->palette, nullptr);
    expectFramesMatch(gif, pillowFrames(gif, rgbFrameSize(*decoded)), *decoded);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PillowAnimation,
                         testing::Values(PillowCase{"disposal0"}, PillowCase{"disposal1"},
                                         PillowCase{"disposal2"}, PillowCase{"disposal3"},
                                         PillowCase{"mixed"}, PillowCase{"transparent"},
                                         PillowCase{"palettes"}),
                         [](const testing::TestParamInfo<PillowCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique, so a new kind has to keep to that.
                             return std::string(info.param.kind);
                         });

// The still kind empties the save options, so Pillow writes just the first frame with its default
// settings. The check on interlaced makes sure the comparison really covers the interlaced row
// order.
TEST_F(ToolMadeGif, PillowStillPictureIsInterlacedAndDecodesAsPillowDoes) {
    REQUIRE_PILLOW();
    const std::string gif = path("still.gif");
    makeWithPillow(gif, "still");
    auto decoded = loadGif(fileBytes(gif), trueColourRgb);
    ASSERT_TRUE(decoded->loaded);
    ASSERT_EQ(decoded->image.frameCount, 1u);
    EXPECT_EQ(decoded->frames()[0]->interlaced, 1);
    expectFramesMatch(gif, pillowFrames(gif, rgbFrameSize(*decoded)), *decoded);
}

TEST_F(ToolMadeGif, PillowTransparencyLeavesThePictureBelow) {
    REQUIRE_PILLOW();
    makeWithPillow(path("holes.gif"), "transparent");
    auto decoded = loadGif(fileBytes(path("holes.gif")), trueColourRgb);
    ASSERT_TRUE(decoded->loaded);
    // The script paints holes of index 255 in frames 1 to 4 but not in frame 0, so at least four
    // frames must carry a transparent index. A negative value counts as none. The pixels of this
    // kind are compared in PillowAnimation.
    int32_t transparentFrames = 0;
    for (const gifFrame* frame : decoded->frames())
        transparentFrames += frame->transparent >= 0;
    EXPECT_GE(transparentFrames, 4);
}

struct ImageMagickCase {
    const char* name;
    const char* options; // what convert-im6.q16 makes the file from
};

// Cases print as their names in test listings.
void PrintTo(const ImageMagickCase& c, std::ostream* out) {
    *out << c.name;
}

class ImageMagickPicture : public ToolMadeGif, public testing::WithParamInterface<ImageMagickCase> {};

// The reference is ImageMagick's reading of the finished GIF, not the picture it started from, so
// colours lost in reducing the palette do not matter.
TEST_P(ImageMagickPicture, DecodesToImageMagicksPixels) {
    REQUIRE_IMAGEMAGICK();
    const std::string gif = path(std::string("im_") + GetParam().name + ".gif");
    ASSERT_TRUE(run(std::string("convert-im6.q16 ") + GetParam().options + " " + gif));
    auto decoded = loadGif(fileBytes(gif), trueColourRgb);
    ASSERT_TRUE(decoded->loaded);
    expectFramesMatch(gif, imageMagickFrames(gif, rgbFrameSize(*decoded)), *decoded);
}

// The fixed seeds keep the plasma pictures repeatable. A height of 119 makes the interlace passes
// uneven: 15, 15, 30 and 59 rows. The frames of fullFrames are clones of the first at full size,
// as imageMagickFrames needs.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ImageMagickPicture,
    testing::Values(
        ImageMagickCase{"photo", "-seed 3 -size 160x120 plasma:fractal -colors 256"},
        ImageMagickCase{"photoInterlaced", "-seed 4 -size 161x119 plasma:fractal -colors 256 -interlace GIF"},
        ImageMagickCase{"flatFourColours",
                        "-size 97x61 xc:white -fill red -draw 'rectangle 10,10 50,40' -fill "
                        "blue -draw 'circle 70,30 80,40' +dither -colors 4"},
        ImageMagickCase{"twoColours", "-size 33x17 pattern:checkerboard -monochrome"},
        ImageMagickCase{"grey87a", "-size 50x40 gradient:black-white -colors 16 -define gif:version=87a"},
        ImageMagickCase{"fullFrames",
                        "-seed 6 -size 64x48 plasma:fractal -colors 64 '(' +clone -fill red -draw "
                        "'rectangle 5,5 20,20' ')' '(' +clone -fill blue -draw 'circle 40,30 45,35' ')' "
                        "-delay 10 -loop 0 +map"}),
    [](const testing::TestParamInfo<ImageMagickCase>& info) { return std::string(info.param.name); });

// Pillow is the reference because ImageMagick would write the 20 by 15 frame as 900 bytes, not as
// a composed 80 by 60 picture of 14400.
TEST_F(ToolMadeGif, ImageMagickFramesPlacedWithEachDisposalComposeAsPillowDoes) {
    REQUIRE_IMAGEMAGICK();
    REQUIRE_PILLOW();
    const std::string gif = path("placed.gif");
    // The dispose and page settings apply to the images named after them, so Previous belongs to
    // frame 1 and Background to frame 3.
    ASSERT_TRUE(run("convert-im6.q16 -seed 5 -delay 8 -dispose None -size 80x60 plasma:fractal "
                    "-dispose Previous -page +10+10 -size 20x15 xc:yellow "
                    "-dispose None -page +40+25 -size 30x20 xc:green "
                    "-dispose Background -page +5+30 -size 25x20 xc:magenta "
                    "-dispose None -page +50+5 -size 10x10 xc:cyan -colors 200 +map -loop 0 " +
                    gif));
    auto decoded = loadGif(fileBytes(gif), trueColourRgb);
    ASSERT_TRUE(decoded->loaded);
    const auto frames = decoded->frames();
    ASSERT_EQ(frames.size(), 5u);
    // These checks make sure the file really holds restore-to-previous (3), restore-to-background
    // (2) and an offset frame before the pixels are compared.
    EXPECT_EQ(frames[1]->disposal, 3);
    EXPECT_EQ(frames[3]->disposal, 2);
    EXPECT_EQ(frames[1]->left, 10);
    expectFramesMatch(gif, pillowFrames(gif, rgbFrameSize(*decoded)), *decoded);
}

TEST_F(ToolMadeGif, GifsicleOptimisedAnimationComposesToTheOriginalFrames) {
    REQUIRE_IMAGEMAGICK();
    REQUIRE_GIFSICLE();
    const std::string source = path("source.gif");
    // Each clone copies the image before it, so the shapes add up and neighbouring frames differ
    // only in part, which gives gifsicle something to cut away.
    ASSERT_TRUE(run("convert-im6.q16 -seed 2 -size 96x64 plasma:fractal -colors 48 "
                    "'(' +clone -fill red -draw 'rectangle 5,5 30,25' ')' "
                    "'(' +clone -fill blue -draw 'circle 60,30 70,40' ')' "
                    "'(' +clone -fill yellow -draw 'rectangle 40,40 90,60' ')' "
                    "'(' +clone -fill red -draw 'rectangle 8,8 33,28' ')' -delay 6 -loop 0 +map " +
                    source));
    for (const char* options : {"-O3", "-O3 --interlace", "-O2 --careful"}) {
        const std::string optimised = path("optimised.gif");
        ASSERT_TRUE(run(std::string("gifsicle ") + options + " " + source + " -o " + optimised));
        auto decoded = loadGif(fileBytes(optimised), trueColourRgb);
        ASSERT_TRUE(decoded->loaded) << options;
        ASSERT_EQ(decoded->image.frameCount, 5u) << options;
        // The expected frames come from the source file, whose frames are all full size; the
        // optimised file may store only the changed areas.
        expectFramesMatch(optimised, imageMagickFrames(source, rgbFrameSize(*decoded)), *decoded);
    }
}

TEST_F(ToolMadeGif, BlueGreenRedOrderSwapsTheChannels) {
    REQUIRE_IMAGEMAGICK();
    const std::string gif = path("swap.gif");
    ASSERT_TRUE(run("convert-im6.q16 -seed 8 -size 40x30 plasma:fractal -colors 100 " + gif));
    auto decoded = loadGif(fileBytes(gif), gifTrueColour | gifBlueGreenRed);
    ASSERT_TRUE(decoded->loaded);
    std::vector<Bytes> expected = imageMagickFrames(gif, rgbFrameSize(*decoded));
    ASSERT_EQ(expected.size(), 1u);
    // splitFrames returns pieces of exactly width times height times 3 bytes, so i + 2 stays
    // inside. A pixel 10, 20, 30 becomes 30, 20, 10.
    for (size_t i = 0; i < expected[0].size(); i += 3)
        std::swap(expected[0][i], expected[0][i + 2]);
    expectFramesMatch(gif, expected, *decoded);
}

TEST_F(ToolMadeGif, EightBitModeRemapsToTheNearestTargetColour) {
    REQUIRE_IMAGEMAGICK();
    const std::string gif = path("remap.gif");
    ASSERT_TRUE(run("convert-im6.q16 -seed 9 -size 60x40 plasma:fractal -colors 256 " + gif));
    // 256 entries of three bytes each.
    const Bytes target(gifDefaultPalette(), gifDefaultPalette() + 768);
    auto decoded = loadGif(fileBytes(gif), 0, target);
    ASSERT_TRUE(decoded->loaded);
    gifComposeFrame(&decoded->image, nullptr);
    const Bytes picture = decoded->plane();
    // The composed plane holds one palette index per pixel, so three times its size is the RGB
    // size of the same picture.
    const std::vector<Bytes> colours = imageMagickFrames(gif, picture.size() * 3);
    ASSERT_EQ(colours.size(), 1u);
    // The nearest target colour of each pixel as ImageMagick decoded it, the first one on ties.
    for (size_t pixel = 0; pixel < picture.size(); ++pixel) {
        const uint8_t* colour = &colours[0][pixel * 3];
        int32_t best = 0;
        int32_t bestDistance = INT32_MAX;
        for (int32_t index = 0; index < 256; ++index) {
            const uint8_t* entry = &target[static_cast<size_t>(index) * 3];
            const int32_t red = colour[0] - entry[0];
            const int32_t green = colour[1] - entry[1];
            const int32_t blue = colour[2] - entry[2];
            const int32_t distance = red * red + green * green + blue * blue;
            // The strict comparison keeps the lowest index on ties. The largest distance, 3 times
            // 255 squared or 195075, fits easily in int32_t.
            if (distance < bestDistance) {
                best = index;
                bestDistance = distance;
            }
        }
        // ASSERT stops at the first wrong pixel, where EXPECT could report up to 2400.
        ASSERT_EQ(picture[pixel], best) << "pixel " << pixel;
    }
}

TEST_F(ToolMadeGif, PillowReadsTheFilesOfThePlainEncoderAsTheDecoderDoes) {
    REQUIRE_PILLOW();
    // The test writer's LZW at every code size, checked by an outside decoder.
    for (int32_t codeSize = 2; codeSize <= 8; ++codeSize) {
        // From 4 colours at code size 2 to 256 at code size 8, so the table has an entry for each
        // value the code size can express.
        const int32_t colours = 1 << codeSize;
        GifSpec spec;
        spec.width = 97;
        spec.height = 83;
        spec.globalTable = greyTable(colours, 256 / colours);
        FrameSpec frame;
        frame.width = 97;
        frame.height = 83;
        frame.minimumCodeSize = codeSize;
        // Odd code sizes are written interlaced, so both row orders are covered without doubling
        // the files.
        frame.interlaced = codeSize % 2 == 1;
        // The remainder keeps each index inside the table. With 4 colours, pixel 97, the first of
        // row 1, gives 679 + 3 + 0 = 682 and index 2; every thirteenth pixel adds its own position
        // to break up the pattern.
        for (int32_t i = 0; i < 97 * 83; ++i)
            frame.pixels.push_back(
                static_cast<uint8_t>((i * 7 + i / 97 * 3 + (i % 13 == 0 ? i : 0)) % colours));
        spec.frames.push_back(frame);
        const std::string gif = path("plain_" + std::to_string(codeSize) + ".gif");
        writeFileBytes(gif, buildGif(spec));
        auto decoded = loadGif(fileBytes(gif), trueColourRgb);
        expectFramesMatch(gif, pillowFrames(gif, rgbFrameSize(*decoded)), *decoded);
    }
}

} // namespace
