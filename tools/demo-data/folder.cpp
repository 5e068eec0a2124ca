// Writes the demo game folder.
#include "tools/demo-data/folder.h"

#include "core/key_set.h"
#include "core/message_catalog.h"
#include "platform/little_endian.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "tools/demo-data/canvas.h"
#include "tools/demo-data/catalog.h"
#include "tools/demo-data/first_preferences.h"
#include "tools/demo-data/fonts.h"
#include "tools/demo-data/records.h"
#include "tools/demo-data/session.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace demo {

namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, so callers may name a file in a folder that does not exist
// yet. A failed open leaves the stream in a failed state and turns the write into a no-op, so the
// single check after the write reports both cases.
void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error(path.string() + ": cannot write it");
}

// The stream underneath is binary, so a newline stays one byte on each platform.
void writeText(const fs::path& path, const std::string& text) {
    writeFile(path, {text.begin(), text.end()});
}

// A bottom-up 24-bit BMP of the canvas.
std::vector<uint8_t> bmpFile(const Canvas& canvas) {
    const uint32_t w = static_cast<uint32_t>(canvas.width()), h = static_cast<uint32_t>(canvas.height());
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored as
    // 16. The pixels start after the 14-byte file header and the 40-byte info header, hence 54.
    // Padding and unset header fields keep the zero from the vector's fill.
    const uint32_t rowBytes = (w * 3 + 3) / 4 * 4, pixelOffset = 54;
    std::vector<uint8_t> bytes(pixelOffset + rowBytes * h, 0);
    bytes[0] = 'B', bytes[1] = 'M';
    storeU32(&bytes[2], static_cast<uint32_t>(bytes.size()));
    storeU32(&bytes[10], pixelOffset);
    storeU32(&bytes[14], 40);
    storeU32(&bytes[18], w);
    storeU32(&bytes[22], h);
    storeU16(&bytes[26], 1);
    storeU16(&bytes[28], 24);
    storeU32(&bytes[34], rowBytes * h);
    storeU32(&bytes[38], 2835);
    storeU32(&bytes[42], 2835);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // A positive height in the header means the bottom row comes first, so file row 0
            // takes canvas row h - 1.
            const uint32_t c = canvas.pixel(static_cast<int32_t>(x), static_cast<int32_t>(h - 1 - y));
            uint8_t* p = &bytes[pixelOffset + y * rowBytes + x * 3];
            // BMP stores blue, green, red, which is the 0xRRGGBB value from its low byte up.
            p[0] = static_cast<uint8_t>(c), p[1] = static_cast<uint8_t>(c >> 8),
            p[2] = static_cast<uint8_t>(c >> 16);
        }
    return bytes;
}

// A version 5 PCX of 8 bits, run-length encoded, with the palette at the end.
std::vector<uint8_t> pcxFile(int32_t w, int32_t h, const std::vector<uint8_t>& indexes,
                             const std::vector<uint32_t>& palette) {
    // PCX lines have an even byte count: a width of 33 gives 34, while 32 stays 32.
    const int32_t lineBytes = (w + 1) / 2 * 2;
    std::vector<uint8_t> bytes(128, 0);
    bytes[0] = 10, bytes[1] = 5, bytes[2] = 1, bytes[3] = 8;
    // The header holds the last column and row, not the size: a 32-pixel width is stored as 31.
    storeU16(&bytes[8], static_cast<uint16_t>(w - 1));
    storeU16(&bytes[10], static_cast<uint16_t>(h - 1));
    storeU16(&bytes[12], 72);
    storeU16(&bytes[14], 72);
    bytes[65] = 1;
    storeU16(&bytes[66], static_cast<uint16_t>(lineBytes));
    storeU16(&bytes[68], 1);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < lineBytes;) {
            // The padding column reads as 0 instead of the next row's first pixel, or past the end
            // on the last row.
            const uint8_t v = x < w ? indexes[static_cast<size_t>(y * w + x)] : 0;
            int32_t run = 1;
            // A count byte has six bits for the length, so a run ends at 63. It also ends with the
            // line, as each line is encoded by itself.
            while (x + run < lineBytes && run < 63 &&
                   (x + run < w ? indexes[static_cast<size_t>(y * w + x + run)] : 0) == v)
                ++run;
            // A byte with both top bits set is read as a count, so even a single value from 0xc0
            // up needs one before it: a lone 200 becomes 0xc1 0xc8, a lone 5 stays one byte.
            if (run > 1 || v >= 0xc0)
                bytes.push_back(static_cast<uint8_t>(0xc0 | run));
            bytes.push_back(v);
            x += run;
        }
    }
    // The marker 12 and the 768 palette bytes must come last, because readers look for them at a
    // fixed distance from the file's end.
    bytes.push_back(12);
    for (int32_t i = 0; i < 256; ++i) {
        // Entries beyond a shorter palette are black, so that there are always 256. Unlike the BMP
        // pixels, they go red first.
        const uint32_t c = i < static_cast<int32_t>(palette.size()) ? palette[static_cast<size_t>(i)] : 0;
        bytes.push_back(static_cast<uint8_t>(c >> 16));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
        bytes.push_back(static_cast<uint8_t>(c));
    }
    return bytes;
}

// The panel's tiled background: dark slate with a faint weave.
std::vector<uint8_t> textureFile() {
    Canvas c(64, 64);
    c.fill(0x2c3440);
    // The size is a multiple of the 8-pixel step, so the weave carries on evenly from one tile to
    // the next.
    for (int32_t i = 0; i < 64; i += 8) {
        c.box(0, i, 64, 1, 0x323b48);
        c.box(i, 0, 1, 64, 0x28303a);
    }
    c.speckle(17, 5);
    return bmpFile(c);
}

// The desktop below every window: a dusk sky over hills.
std::vector<uint8_t> desktopFile() {
    Canvas c(160, 120);
    for (int32_t y = 0; y < 120; ++y)
        c.box(0, y, 160, 1, shade(0x3a5a8a, 60 + y / 2));
    c.oval(-40, 70, 140, 80, 0x2a4a2a);
    c.oval(60, 80, 160, 80, 0x24402a);
    c.speckle(23, 3);
    return bmpFile(c);
}

// The palette picture: a ramp of every hue the advertisement panel may use.
std::vector<uint8_t> tileFile() {
    std::vector<uint32_t> palette;
    for (int32_t i = 0; i < 256; ++i) {
        // Eight hues get 32 levels each, from 7 to 255. Entry 40 is band 1 with level 8 * 8 + 7 =
        // 71, scaled to 27 of 100.
        const int32_t band = i / 32, level = (i % 32) * 8 + 7;
        static constexpr uint32_t hues[8] = {0xffffff, 0xff0000, 0x00ff00, 0x0000ff,
                                             0xffff00, 0x00ffff, 0xff00ff, 0xff8000};
        palette.push_back(shade(hues[band], level * 100 / 255));
    }
    constexpr int32_t w = 32, h = 32;
    std::vector<uint8_t> indexes(w * h);
    // Each band fills four rows and x picks the level, so the picture shows all 256 entries: the
    // pixel at (8, 5) is 5 / 4 * 32 + 8 = 40.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            indexes[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(y / 4 * 32 + x);
    return pcxFile(w, h, indexes, palette);
}

// The demo character's ".ply" and ".key" files with the archive's default
// macros and group.
void writeCharacterFiles(const fs::path& out) {
    // The defaults come from the archive through this shared pointer, so it must be set before
    // setDefaults is called and the archive must already be on disk. It is released again right
    // after.
    gameArchive =
        std::make_unique<ResourceFile>((out / "data" / "morvane").string(), ArchiveAccess::readOnly);
    auto keys = std::make_unique<KeySet>();
    keys->reset();
    keys->setDefaults();
    gameArchive.reset();
    std::vector<uint8_t> ply(keySetRecordSize);
    keys->toBytes(ply.data());
    // The file is macroCount records of fixed size, back to back, so macro i starts at i *
    // macroRecordSize.
    std::vector<uint8_t> key(static_cast<size_t>(keys->macroCount) * macroRecordSize);
    for (int32_t i = 0; i < keys->macroCount; ++i)
        KeySet::macroToBytes(keys->macros[i], &key[static_cast<size_t>(i) * macroRecordSize]);
    writeFile(out / "crts" / (std::string(demoCharacterName) + ".ply"), ply);
    writeFile(out / "crts" / (std::string(demoCharacterName) + ".key"), key);
}

} // namespace

void writeGameFolder(const std::string& outName, const FolderSources& sources) {
    const fs::path out(outName);
    fs::create_directories(out / "data");
    // Keeps each font once read, so 6x10, which goes into two files below, is parsed only once.
    FontSources fonts(sources.fontFolder);
    writeArchive((out / "data" / "morvane").string(), gameManifest(), fonts, sources.soundFolder);
    writeArchive((out / "system").string(), systemManifest(), fonts, sources.soundFolder);

    // The message fonts, and the toolkit's own two. The first names the
    // creatures on the map: 9 pixels high, so that a hovered creature's name
    // box, health bar and icons fit in its 64-pixel cell.
    writeFile(out / "data" / "mtext.fon", fontFile(fonts.font("6x9")));
    writeFile(out / "data" / "small.fon", fontFile(fonts.font("6x10")));
    writeFile(out / "data" / "medium.fon", fontFile(fonts.font("6x13")));
    writeFile(out / "data" / "large.fon", fontFile(fonts.font("8x13")));
    writeFile(out / "system72.fon", fontFile(fonts.font("7x13")));
    writeFile(out / "6x10.fon", fontFile(fonts.font("6x10")));

    for (const CatalogFile& file : catalogFiles())
        writeFile(out / "data" / file.name, file.bytes());

    writeFile(out / "texture.bmp", textureFile());
    writeFile(out / "desktop.bmp", desktopFile());
    writeFile(out / "tile.pcx", tileFile());

    // A missing sample makes copy_file throw, which ends the whole run; files written before it
    // stay.
    for (const char* track : {"town", "dungeon", "fight", "forest"}) {
        const fs::path sample = fs::path(sources.soundFolder) / (std::string(track) + ".mp3");
        fs::create_directories(out / "Music");
        fs::copy_file(sample, out / "Music" / sample.filename(), fs::copy_options::overwrite_existing);
    }
    if (!sources.commLibrary.empty()) {
        fs::create_directories(out / "system");
        fs::copy_file(sources.commLibrary, out / "system" / "libbxicom.so",
                      fs::copy_options::overwrite_existing);
    }
    // Must come after the game archive is written, as it opens that archive to read the default
    // macros.
    writeCharacterFiles(out);
    writeFirstPreferences(out.string());
    writeText(out / "demo" / "town.session", townSession());
}

} // namespace demo
