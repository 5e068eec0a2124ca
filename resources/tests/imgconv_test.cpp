// The imgconv tool end to end: files made by ImageMagick, Pillow, the FLIC
// writer and the GIF cache writer, converted by the built tool and compared
// with what ImageMagick, Pillow and ffmpeg decode.
#include "platform/tests/outside_programs.h"
#include "resources/flic_player.h"
#include "resources/gif_decoder.h"
#include "resources/tests/flic_writer.h"
#include "resources/tests/image_test_support.h"
#include "testing/built_tool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace {

using image_test::Bytes;

std::string imgconv() {
    return test_support::builtTool("imgconv");
}

// A std::string, so that the commands below can be joined from it with the plus operator.
const std::string magick = image_test::imageMagick;

// Three pictures of 33 x 17 in bands of a few colours, as source0..2.ppm.
constexpr const char* makeSources = R"(
import sys
from PIL import Image
folder = sys.argv[1]
for n in range(3):
    picture = Image.new("RGB", (33, 17))
    picture.putdata([((x // 4 * 40 + n * 70) % 256, (y // 3 * 50) % 256, (x + y + n * 5) // 8 * 30 % 256)
                     for y in range(17) for x in range(33)])
    picture.save(folder + "source%d.ppm" % n)
)";

// Pillow's 8-bit bitmap of source0 and its own decoding of it.
constexpr const char* pillowBitmap = R"(
import sys
from PIL import Image
folder = sys.argv[1]
Image.open(folder + "source0.ppm").quantize(64).save(folder + "input.bmp")
Image.open(folder + "input.bmp").convert("RGB").save(folder + "expected.ppm")
)";

// One format to convert. The frame asked of the tool and the frame that prepare leaves in
// expected.ppm must be the same one. The GIF rows, for instance, ask for frame 2, and
// makeAnimatedGif keeps the picture of the third source.
struct ConversionCase {
    const char* name;
    // Counted from 0. A frame of 0 is not passed on the command line, so those rows also check
    // which frame the tool takes by default.
    int32_t frame;
    // The program that makes or decodes the fixture, beside Pillow.
    bool (*oracleFound)();
    // Names the program for REQUIRE_OUTSIDE_PROGRAM, which gets it together with the answer of
    // oracleFound.
    const char* oracle;
    // Makes folder/input.* and folder/expected.ppm; answers the input's name.
    std::string (*prepare)(const std::string& folder);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ConversionCase. Without it a failing case would be listed as the raw bytes of the struct.
void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

std::string pcxByImageMagick(const std::string& folder) {
    // The Palette type asks for an indexed picture. The failure cases further down expect PCX
    // files of three planes to be refused.
    EXPECT_TRUE(
        image_test::run(magick + " " + folder + "source0.ppm -type Palette PCX:" + folder + "input.pcx"));
    // The expected picture is decoded from the PCX and not taken from source0.ppm, so whatever the
    // encoder did to the colours is on both sides of the comparison.
    EXPECT_TRUE(image_test::run(magick + " " + folder + "input.pcx " + folder + "expected.ppm"));
    return "input.pcx";
}

std::string bmpByPillow(const std::string& folder) {
    // The script joins file names straight onto its argument, so folder must end in a separator.
    // Quantizing to 64 colours may change pixels, which is why it saves its own decoding of the
    // bitmap as the expected picture.
    EXPECT_TRUE(image_test::runPython(folder, pillowBitmap, folder));
    return "input.bmp";
}

// Leaves input.gif and expected.ppm for both GIF cases. Optimizing the layers lets a later frame
// store just the part that changed, so the tool has to build frame 2 on top of the frames before
// it.
void makeAnimatedGif(const std::string& folder) {
    EXPECT_TRUE(image_test::run(magick + " -delay 10 " + folder + "source0.ppm " + folder + "source1.ppm " +
                                folder + "source2.ppm -layers Optimize " + folder + "input.gif"));
    // Coalescing turns the partial frames back into whole pictures, and the %d in the name writes
    // one file for each: expected-0, expected-1 and expected-2.
    EXPECT_TRUE(image_test::run(magick + " " + folder + "input.gif -coalesce " + folder + "expected-%d.ppm"));
    // Files are numbered from 0, so number 2 belongs to the third source and to the frame 2 that
    // the GIF cases ask for.
    std::filesystem::rename(folder + "expected-2.ppm", folder + "expected.ppm");
}

std::string gifByImageMagick(const std::string& folder) {
    makeAnimatedGif(folder);
    return "input.gif";
}

// The decoder rewrites the GIF in its cache form when given a target.
std::string gifCacheForm(const std::string& folder) {
    // The expected picture is made from the GIF by ImageMagick, while the tool later reads the
    // cache file, so a mistake in writing the cache form shows as a wrong picture.
    makeAnimatedGif(folder);
    const Bytes file = image_test::fileBytes(folder + "input.gif");
    gifImage image{};
    // The file's bytes go into a malloc'ed buffer of their own. The test never frees it directly;
    // freeGifImage is the one clean-up call.
    image.input = static_cast<uint8_t*>(std::malloc(file.size()));
    std::memcpy(image.input, file.data(), file.size());
    image.inputSize = static_cast<int32_t>(file.size());
    // Has to come before readGifImage, since the cache file is written in the course of that
    // decode.
    gifSetCacheTarget((folder + "input.gcf").c_str(), 0);
    EXPECT_TRUE(readGifImage(&image));
    // Asked right after the decode, so that trouble with the cache file is reported here first and
    // not just as a conversion that fails later.
    EXPECT_EQ(gifCacheStatus(), 1);
    freeGifImage(&image);
    return "input.gcf";
}

// An FLC of a byte-run frame and a word-delta frame; ffmpeg decodes frame 1.
std::string flicByWriter(const std::string& folder) {
    // Components rise by 11 and wrap at 256: colour 0 is 0, 11, 22 and colour 1 is 33, 44, 55. The
    // first components of the 256 colours all differ, so a wrong pixel index cannot hide behind an
    // equal colour.
    Bytes colours(256 * 3);
    for (size_t index = 0; index < colours.size(); ++index)
        colours[index] = static_cast<uint8_t>(index * 11);
    // 256 pixels in runs of five equal values, from 0 up to 255 / 5 = 51. A row of 32 is no
    // multiple of five, so runs are also split by the ends of rows.
    Bytes first(32 * 8), second;
    for (size_t index = 0; index < first.size(); ++index)
        first[index] = static_cast<uint8_t>(index / 5);
    // The second picture differs in pixels 40 to 89, from column 8 of row 1 to column 25 of row 2.
    // The other six rows stay as they were, and 200 occurs nowhere in the first picture.
    second = first;
    for (size_t index = 40; index < 90; ++index)
        second[index] = 200;
    using namespace image_test;
    // The frame count given is 2 although three frames follow. The third leads from the second
    // picture back to the first, the ring frame with which a FLIC loops.
    writeFileBytes(folder + "input.flc",
                   flicFileBytes(flicMagicFlc, 32, 8, 2,
                                 {{{flicChunkColor256, encodeColorMap(colours)},
                                   {flicChunkByteRun, encodeByteRun(first, 32, 8)}},
                                  {{flicChunkWordDelta, encodeWordDelta(first, second, 32, 8)}},
                                  {{flicChunkWordDelta, encodeWordDelta(second, first, 32, 8)}}}));
    // Passthrough keeps ffmpeg from repeating or dropping frames to hold a rate, so the raw output
    // has the frames one after another and a frame's place follows from its number.
    EXPECT_TRUE(run("ffmpeg -v error -y -i " + folder +
                    "input.flc -f rawvideo -pix_fmt rgb24 -fps_mode passthrough " + folder + "frames.rgb"));
    const Bytes frames = fileBytes(folder + "frames.rgb");
    // Three bytes a pixel make 768 bytes a frame, so frame 1 covers bytes 768 to 1535.
    const size_t frameBytes = 32 * 8 * 3;
    EXPECT_GE(frames.size(), 2 * frameBytes);
    // Raw video has no header, so the one of a binary PPM is written by hand in front of the
    // pixels of frame 1.
    std::ofstream expected(folder + "expected.ppm", std::ios::binary);
    expected << "P6\n32 8\n255\n";
    expected.write(reinterpret_cast<const char*>(frames.data() + frameBytes), frameBytes);
    return "input.flc";
}

class ImgconvTool : public ::testing::TestWithParam<ConversionCase> {};

using outside_programs::ffmpeg;
using outside_programs::imageMagick;
using outside_programs::pillow;
constexpr const char* magickName = "convert-im6.q16";
constexpr const char* pillowName = "/usr/bin/python3 with PIL";

// Pillow is needed by every row, because makeSources runs before prepare and most of the prepare
// functions read the sources. The comparison is exact, byte for byte, with no tolerance for
// colours.
TEST_P(ImgconvTool, WritesTheFrameAsTheOracleDecodesIt) {
    REQUIRE_PILLOW();
    REQUIRE_OUTSIDE_PROGRAM(GetParam().oracleFound(), GetParam().oracle);
    const std::string folder = image_test::scratchFolder();
    ASSERT_TRUE(image_test::runPython(folder, makeSources, folder));
    // prepare writes expected.ppm as well as the input, so it must run before either picture is
    // read.
    const std::string input = folder + GetParam().prepare(folder);
    const std::string frame = GetParam().frame ? " --frame " + std::to_string(GetParam().frame) : "";
    ASSERT_TRUE(image_test::run(imgconv() + " " + input + " " + folder + "output.ppm" + frame));
    const image_test::RgbPicture expected = image_test::readPpm(folder + "expected.ppm");
    const image_test::RgbPicture output = image_test::readPpm(folder + "output.ppm");
    // Without this an expected picture of no size would equal an equally empty output, and the
    // test would pass with nothing compared.
    ASSERT_GT(expected.width, 0);
    EXPECT_EQ(output.width, expected.width);
    EXPECT_EQ(output.height, expected.height);
    EXPECT_EQ(output.rgb, expected.rgb);
}

// The last argument turns a row's name into the test's name. GoogleTest wants these unique within
// the suite and made of letters and digits, so a new row has to follow that.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImgconvTool,
    ::testing::Values(ConversionCase{"PcxByImageMagick", 0, imageMagick, magickName, pcxByImageMagick},
                      ConversionCase{"BmpByPillow", 0, pillow, pillowName, bmpByPillow},
                      ConversionCase{"GifByImageMagick", 2, imageMagick, magickName, gifByImageMagick},
                      ConversionCase{"GifCacheForm", 2, imageMagick, magickName, gifCacheForm},
                      ConversionCase{"FlicByWriter", 1, ffmpeg, "ffmpeg", flicByWriter}),
    [](const auto& info) { return std::string(info.param.name); });

// One call that must fail. Status 1 goes with an input that cannot be converted, status 2 with a
// command line that cannot be understood.
struct FailureCase {
    const char* name;
    Bytes input;
    const char* arguments; // after INPUT and OUTPUT
    int32_t status;
    // Searched for anywhere in stderr. The input file is itself called input, so a message that
    // starts with that word and a colon also checks that the tool names the file.
    const char* message; // a part of what stderr says
    // Tells a file that is missing from one that is empty, as both have no bytes in input. It
    // stands last with a default so that other rows can leave it out.
    bool absent = false; // no input file is written
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ImgconvFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ImgconvFailure, ExitsNonZeroWithTheReason) {
    const std::string folder = image_test::scratchFolder();
    if (!GetParam().absent)
        image_test::writeFileBytes(folder + "input", GetParam().input);
    // The shell sends stderr to a file, which is the way the test gets at the message.
    const std::string command = imgconv() + " " + folder + "input " + folder + "output.ppm " +
                                GetParam().arguments + " 2>" + folder + "errors.txt";
    // std::system answers a wait status, not an exit code, so WEXITSTATUS means something only
    // once WIFEXITED holds.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), GetParam().status);
    const Bytes errors = image_test::fileBytes(folder + "errors.txt");
    EXPECT_NE(std::string(errors.begin(), errors.end()).find(GetParam().message), std::string::npos)
        << std::string(errors.begin(), errors.end());
    // A refused input must leave no output at all, not even a partly written picture.
    EXPECT_FALSE(std::filesystem::exists(folder + "output.ppm"));
}

Bytes badFrameFlic() {
    Bytes file = image_test::flicFileBytes(flicMagicFli, 4, 2, 1, {{{flicChunkBlack, {}}}});
    // A frame starts with its four-byte size, so byte 4 is the first byte of the magic. The rest
    // of the file stays well formed.
    file[flicHeaderSize + 4] = 0; // the frame's magic
    return file;
}

// A FLIC whose only frame ends in the middle of its chunk.
Bytes cutFlic() {
    Bytes file = image_test::flicFileBytes(flicMagicFli, 4, 2, 1, {{{flicChunkBlack, {}}}});
    // Eight bytes of the frame remain: its size, its magic and its count of chunks.
    file.resize(flicHeaderSize + 8);
    return file;
}

// A 4 x 2 PCX of bits per pixel and planes in lines of bytesPerLine bytes, with
// enough data for its rows.
Bytes pcxOf(uint8_t bits, uint8_t planes, int32_t bytesPerLine) {
    // In a PCX header byte 3 holds the bits per pixel and byte 65 the planes. A zero data byte
    // stands for itself and is no run, so 64 of them cover the largest case here, 2 rows of 4
    // planes of 4 bytes, which is 32.
    Bytes file = image_test::pcxFileBytes(4, 2, bytesPerLine, Bytes(64, 0));
    file[3] = bits;
    file[65] = planes;
    return file;
}

// In PcxCutInItsRows 0xc4 is a run of 0xc4 & 0x3f = 4 bytes, one row of two. In BitmapCutInItsRows
// twelve bytes are one row of four pixels of three bytes. FrameNotANumber gives an empty file yet
// expects the usage text, so arguments have to be checked before the input is read.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ImgconvFailure,
    ::testing::Values(
        FailureCase{"TextFile", {'h', 'e', 'l', 'l', 'o'}, "", 1, "input: not a PCX, BMP, GIF or FLIC file"},
        FailureCase{"MissingFile", {}, "", 1, "input: cannot be opened (No such file or directory)", true},
        FailureCase{"EmptyFile", {}, "", 1, "input: is empty"},
        // A 4 x 2 picture whose data end after the first row's run of four.
        FailureCase{"PcxCutInItsRows", image_test::pcxFileBytes(4, 2, 4, {0xc4, 7}), "", 1,
                    "input: is cut short: its rows end before the picture's last"},
        // Its rows end after the first of its four.
        FailureCase{"BitmapCutInItsRows", image_test::bmpFileBytes(4, 4, 24, Bytes(12, 7)), "", 1,
                    "input: not a bitmap this reader takes"},
        // The header and the screen descriptor's first bytes.
        FailureCase{
            "GifCutInItsScreen", {'G', 'I', 'F', '8', '9', 'a', 4, 0, 2}, "", 1, "input: invalid gif"},
        FailureCase{"FlicCutInItsFrame", cutFlic(), "", 1, "input: frame 0: Bad frame in flic"},
        FailureCase{"DamagedPcx", {10, 5, 1, 8}, "", 1, "invalid pcx"},
        // Inputs the codecs would take but the kernel cannot draw.
        FailureCase{"ThirtyTwoBitBitmapOf58Bytes", image_test::bmpFileBytes(1, 1, 32, {1, 2, 3, 4}), "", 1,
                    "not a bitmap this reader takes"},
        FailureCase{"OneBitPcx", pcxOf(1, 1, 4), "", 1, "invalid pcx"},
        FailureCase{"TwoBitPcx", pcxOf(2, 1, 4), "", 1, "invalid pcx"},
        FailureCase{"FourBitPcx", pcxOf(4, 1, 4), "", 1, "invalid pcx"},
        FailureCase{"ThreePlanesOfFewerBytesThanTheWidth", pcxOf(8, 3, 2), "", 1, "invalid pcx"},
        FailureCase{"ThreePlanesOfWholeLines", pcxOf(8, 3, 4), "", 1, "invalid pcx"},
        FailureCase{"FourPlanesOfOneBit", pcxOf(1, 4, 4), "", 1, "invalid pcx"},
        FailureCase{"BadFlicFrame", badFrameFlic(), "", 1, "Bad frame in flic"},
        FailureCase{"FramePastTheBitmap", image_test::bmpFileBytes(1, 1, 24, {1, 2, 3, 0}), "--frame 1", 1,
                    "has only frame 0"},
        FailureCase{"FrameNotANumber", {}, "--frame x", 2, "usage: imgconv"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
