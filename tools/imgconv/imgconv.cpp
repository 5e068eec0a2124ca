// imgconv: decodes a PCX, BMP, GIF, GIF cache form or FLIC file through the
// client's own codecs into a 24-bit grafmap and writes one frame as a PPM.
#include "graphics/colour_lookup.h"
#include "graphics/grafmap.h"
#include "graphics/image_block.h"
#include "platform/little_endian.h"
#include "resources/bmp_reader.h"
#include "resources/flic_player.h"
#include "resources/gif_decoder.h"
#include "resources/pcx_codec.h"
#include "tools/common/input_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* usage = "usage: imgconv INPUT OUTPUT.ppm [--frame N]\n";

enum class Kind { unknown, pcx, bmp, gif, flic };

struct Picture {
    int32_t width = 0;
    int32_t height = 0;
};

// The kind that the file's first bytes name.
Kind kindOf(const std::vector<uint8_t>& file) {
    uint8_t bytes[8] = {};
    const size_t got = std::min(file.size(), sizeof bytes);
    std::copy_n(file.begin(), got, bytes);
    if (got >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return Kind::bmp;
    // A GIF file, or the cache form ("GIFR...").
    if (got >= 4 && std::memcmp(bytes, "GIF", 3) == 0 && (bytes[3] == '8' || bytes[3] == 'R'))
        return Kind::gif;
    if (got >= 6 && (loadU16(bytes + 4) == flicMagicFli || loadU16(bytes + 4) == flicMagicFlc))
        return Kind::flic;
    if (got >= 1 && bytes[0] == pcxManufacturer)
        return Kind::pcx;
    return Kind::unknown;
}

// The screen grafmap of the kernel, at the picture's size, receives it.
bool startScreen(int32_t width, int32_t height) {
    return StartGraphics(static_cast<int16_t>(height), static_cast<int16_t>(width), 24, nullptr) == 1 &&
           InitGraphics() == 0;
}

void loadPalette(const pcxPalette& palette, int32_t count) {
    if (count > 0)
        WritePalette(0, 0, count - 1, palette.components);
}

// Puts a whole picture of rows width x bytesPerPixel bytes long into the screen.
void putPicture(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel) {
    // Rows of the image block hold an even number of pixels.
    const int32_t rowBytes = (width + (width & 1)) * bytesPerPixel;
    std::vector<uint8_t> block(imageHeaderSize + size_t(rowBytes) * height, 0);
    storeImageHeader(block.data(),
                     {static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0, 0,
                      static_cast<uint16_t>(rowBytes), static_cast<uint16_t>(bytesPerPixel * 8), 1});
    const size_t rowLength = size_t(width) * bytesPerPixel;
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(block.data() + imageHeaderSize + size_t(y) * rowBytes, pixels + y * rowLength, rowLength);
    const rect whole{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
    PutImage(&whole, block.data());
}

bool fail(const std::string& input, const std::string& reason) {
    tools_common::sayFileFault("imgconv", input, reason);
    return false;
}

// Whether the file's run-length data fill every row. The codec fills the
// rows a cut file lacks with colour 0 (a game draws what there is), which a
// conversion must not pass off as the picture. The trailing palette of an
// 8-bit picture is no picture data.
bool pcxRowsWhole(const std::vector<uint8_t>& file, const pcxHeader& header) {
    size_t end = file.size();
    if (header.bitsPerPixel == 8 && header.planes == 1 && end >= pcxHeaderSize + pcxTrailingPaletteSize &&
        file[end - pcxTrailingPaletteSize] == pcxPaletteMarker)
        end -= pcxTrailingPaletteSize;
    const int64_t rowLength = int64_t{header.bytesPerLine} * header.planes;
    size_t at = pcxHeaderSize;
    for (int32_t row = 0; row <= header.yMax - header.yMin; ++row)
        for (int64_t filled = 0; filled < rowLength;) {
            if (at >= end)
                return false;
            const uint8_t value = file[at++];
            int64_t count = 1;
            if ((value & pcxRunFlag) == pcxRunFlag) {
                count = value & pcxLongestRun;
                if (at++ >= end)
                    return false;
            }
            filled += std::min(count, rowLength - filled);
        }
    return true;
}

bool decodePcx(const std::string& input, const std::vector<uint8_t>& bytes, const std::string& name,
               Picture* picture) {
    pcxHeader header;
    pcxPalette palette{};
    if (readPcxHeader(name.c_str(), &header, &palette) != 1)
        return fail(input, "invalid pcx");
    if (!pcxRowsWhole(bytes, header))
        return fail(input, "is cut short: its rows end before the picture's last");
    *picture = Picture{header.xMax - header.xMin + 1, header.yMax - header.yMin + 1};
    if (!startScreen(picture->width, picture->height))
        return fail(input, "out of memory");
    loadPalette(palette, pcxPaletteColors);
    return readPcx(name.c_str(), nullptr) == 1 || fail(input, "invalid pcx");
}

bool decodeBmp(const std::string& input, const std::string& name, Picture* picture) {
    bmpInfoHeader info;
    if (checkBmpFile(name.c_str(), &info) != 1)
        return fail(input, "not a bitmap this reader takes");
    *picture = Picture{info.width, info.height < 0 ? -info.height : info.height};
    if (!startScreen(picture->width, picture->height))
        return fail(input, "out of memory");
    pcxPalette palette{};
    loadPalette(palette, readBmpColorTable(name.c_str(), &palette));
    return readBmp(name.c_str(), nullptr) == 1 || fail(input, "cannot read the bitmap");
}

void collectColours(void* context, int32_t first, int32_t count, const uint8_t* colours, int32_t levels) {
    auto* palette = static_cast<pcxPalette*>(context);
    for (int32_t component = 0; component < count * 3; ++component)
        palette->components[first * 3 + component] =
            static_cast<uint16_t>(flicColorComponent(colours[component], levels) << 8);
}

// Plays frames 0 to frame into an 8-bit screen, then puts it through the palette.
bool decodeFlic(const std::string& input, const std::string& name, int32_t frame, Picture* picture) {
    flicFile flic;
    const int32_t opened = flicOpenFile(&flic, name.c_str());
    if (opened < 0)
        return fail(input, flicErrorText(opened));
    *picture = Picture{flic.header.width, flic.header.height};
    std::vector<uint8_t> pixels(size_t(picture->width) * picture->height, 0);
    pcxPalette palette{};
    flicScreen screen;
    flicScreenInit(&screen, pixels.data(), picture->width, picture->height);
    screen.colorSetter = collectColours;
    screen.colorContext = &palette;
    for (int32_t index = 0; index <= frame; ++index) {
        const int32_t result = flicReadFrame(&flic, &screen);
        if (result < 0) {
            flicClose(&flic);
            return fail(input, "frame " + std::to_string(index) + ": " + flicErrorText(result));
        }
    }
    flicClose(&flic);
    if (!startScreen(picture->width, picture->height))
        return fail(input, "out of memory");
    loadPalette(palette, pcxPaletteColors);
    putPicture(pixels.data(), picture->width, picture->height, 1);
    return true;
}

// Composes frames 0 to frame in the decoder's 24-bit mode, blue first as the grafmap holds it.
bool decodeGif(const std::string& input, const std::vector<uint8_t>& bytes, int32_t frame, Picture* picture) {
    if (bytes.size() > size_t(INT32_MAX))
        return fail(input, "too large");

    gifImage image{};
    image.flags = gifTrueColour | gifBlueGreenRed;
    image.input = static_cast<uint8_t*>(std::malloc(std::max<size_t>(bytes.size(), 1)));
    if (!image.input)
        return fail(input, "out of memory");
    std::memcpy(image.input, bytes.data(), bytes.size());
    image.inputSize = static_cast<int32_t>(bytes.size());
    bool decoded = readGifImage(&image);
    if (!decoded)
        fail(input, "invalid gif");
    else if (uint32_t(frame) >= image.frameCount)
        decoded = fail(input, "has no frame " + std::to_string(frame));
    else if (!startScreen(image.width, image.height))
        decoded = fail(input, "out of memory");
    if (decoded) {
        gifComposeFrame(&image, nullptr);
        for (int32_t index = 0; index < frame; ++index)
            gifAdvanceFrame(&image, nullptr);
        *picture = Picture{image.width, image.height};
        putPicture(image.work, image.width, image.height, 3);
    }
    freeGifImage(&image);
    return decoded;
}

// The screen grafmap's pixels (blue, green, red) as a binary PPM.
bool writePpm(const std::string& output, const Picture& picture) {
    FILE* file = std::fopen(output.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", picture.width, picture.height);
    std::vector<uint8_t> row(size_t(picture.width) * 3);
    bool written = true;
    for (int32_t y = 0; y < picture.height && written; ++y) {
        const uint8_t* pixels = screenGrafmap->rows[y];
        for (int32_t x = 0; x < picture.width; ++x) {
            row[size_t(x) * 3 + 0] = pixels[x * 3 + 2];
            row[size_t(x) * 3 + 1] = pixels[x * 3 + 1];
            row[size_t(x) * 3 + 2] = pixels[x * 3 + 0];
        }
        written = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--frame") == 0)) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    char* end = nullptr;
    const long frame = argc == 5 ? std::strtol(argv[4], &end, 10) : 0;
    if (argc == 5 && (*end != '\0' || end == argv[4] || frame < 0 || frame > INT32_MAX)) {
        std::fputs(usage, stderr);
        return 2;
    }
    // The codecs take the system's file names, which are relative to the working folder.
    const std::string name = std::filesystem::relative(std::filesystem::absolute(input)).string();

    // A file that cannot be opened or is empty is no picture of any kind.
    const std::optional<std::vector<uint8_t>> bytes = tools_common::readInputFile("imgconv", input);
    if (!bytes)
        return 1;
    Picture picture;
    bool decoded = false;
    const Kind kind = kindOf(*bytes);
    if ((kind == Kind::pcx || kind == Kind::bmp) && frame != 0)
        decoded = fail(input, "has only frame 0");
    else if (kind == Kind::pcx)
        decoded = decodePcx(input, *bytes, name, &picture);
    else if (kind == Kind::bmp)
        decoded = decodeBmp(input, name, &picture);
    else if (kind == Kind::gif)
        decoded = decodeGif(input, *bytes, static_cast<int32_t>(frame), &picture);
    else if (kind == Kind::flic)
        decoded = decodeFlic(input, name, static_cast<int32_t>(frame), &picture);
    else
        decoded = fail(input, "not a PCX, BMP, GIF or FLIC file");
    if (!decoded)
        return 1;
    if (!writePpm(output, picture)) {
        std::fprintf(stderr, "imgconv: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
