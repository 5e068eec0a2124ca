// The demo folder as demo-data writes it: every record of its checklist in
// the archives, readable through the client's own readers, and the same
// bytes from every run.
#include "core/advisor_commands.h"
#include "core/key_set.h"
#include "core/message_catalog.h"
#include "core/preferences.h"
#include "panels/advisor_kinds.h"
#include "panels/advisor_manager.h"
#include "resources/resource_file.h"
#include "support/host_framing.h"
#include "toolkit/font.h"
#include "toolkit/font_text.h"
#include "toolkit/picture.h"
#include "toolkit/tests/harness/toolkit_harness.h"
#include "tools/demo-data/catalog.h"
#include "tools/demo-data/fonts.h"
#include "tools/demo-data/manifest.h"
#include "tools/demo-data/session.h"
#include "tools/demo-data/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the tool into a fresh folder; its exit status.
int writeFolder(const fs::path& folder) {
    fs::remove_all(folder);
    const std::string command = std::string(DEMO_DATA_FILE) + " " + folder.string();
    return std::system(command.c_str());
}

// The folder is written once for the whole suite, by its first test, in a
// folder of the process's own (the tests run in parallel processes); a
// failed run fails every test.
class DemoFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        if (folder.empty()) {
            folder = fs::absolute("demo-folder-" + std::to_string(::getpid()));
            written = writeFolder(folder) == 0;
        }
        ASSERT_TRUE(written) << "demo-data failed";
    }
    // A repeated run writes it again.
    static void TearDownTestSuite() {
        fs::remove_all(folder);
        folder.clear();
        written = false;
    }
    static fs::path folder;
    static bool written;
};
bool DemoFolder::written = false;
fs::path DemoFolder::folder;

// The record's bytes, empty when it is absent.
std::vector<uint8_t> recordBytes(ResourceFile& archive, const std::string& tag, uint16_t id) {
    const int32_t handle = archive.findType(tag.c_str());
    const uint32_t size = handle < 0 ? 0 : archive.locate(id, handle);
    std::vector<uint8_t> bytes(size);
    if (size > 0 && archive.readRecord(id, bytes.data(), size, handle) != static_cast<int32_t>(size))
        bytes.clear();
    return bytes;
}

// A pixel of a picture at the screen's 24 bits, as 0xRRGGBB.
uint32_t pixelOf(const Picture& picture, int32_t x, int32_t y) {
    const uint8_t* p = picture.pixels().pixels() + y * picture.pixels().rowBytes() + x * 3;
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
}

// Every entry is in the archive; pictures load through the client's
// picture reader at the size the entry names, texts read back as written,
// sounds are MP3 frames; the archive holds no type beyond the entries'.
void checkArchive(const fs::path& base, const std::vector<demo::ManifestEntry>& entries) {
    toolkit_test::ToolkitScreen screen;
    ResourceFile archive(base.string(), ArchiveAccess::readOnly);
    ASSERT_TRUE(archive.isOpen()) << base;
    std::set<std::string> tags;
    std::set<std::pair<std::string, uint16_t>> seen;
    for (const demo::ManifestEntry& entry : entries) {
        SCOPED_TRACE(entry.tag + " " + std::to_string(entry.id));
        EXPECT_TRUE(seen.insert({entry.tag, entry.id}).second) << "listed twice";
        tags.insert(entry.tag);
        const int32_t handle = archive.findType(entry.tag.c_str());
        ASSERT_GE(handle, 0);
        const std::vector<uint8_t> bytes = recordBytes(archive, entry.tag, entry.id);
        ASSERT_FALSE(bytes.empty());
        if (entry.kind == demo::RecordKind::text) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), entry.text);
        } else if (entry.kind == demo::RecordKind::sound) {
            ASSERT_GE(bytes.size(), 4u);
            EXPECT_EQ(bytes[0], 0xff);
            EXPECT_EQ(bytes[1] & 0xe0, 0xe0) << "no MPEG frame sync";
        } else {
            Picture picture(&archive, handle, entry.id);
            EXPECT_EQ(picture.width(), entry.width);
            EXPECT_EQ(picture.height(), entry.height);
        }
    }
    // The index holds at most 32 types; every slot in use is a listed type.
    EXPECT_LE(tags.size(), 32u);
    for (int32_t slot = 0; slot < 32; ++slot) {
        const uint32_t tag = archive.typeTag(slot);
        if (tag == invalidTag || tag == 0)
            continue;
        const std::string name{static_cast<char>(tag), static_cast<char>(tag >> 8),
                               static_cast<char>(tag >> 16), static_cast<char>(tag >> 24)};
        EXPECT_TRUE(tags.count(name)) << name << " is not on the checklist";
    }
}

TEST_F(DemoFolder, GameArchive_HoldsEveryListedRecordInItsSize) {
    checkArchive(folder / "data" / "morvane", demo::gameManifest());
}

TEST_F(DemoFolder, SystemArchive_HoldsEveryListedRecordInItsSize) {
    checkArchive(folder / "system", demo::systemManifest());
}

TEST_F(DemoFolder, Checklist_NamesTheRecordsTheMapReads) {
    // What the cell drawing asks for with the town's codes: each wall piece
    // and its edge pieces, the doors' outlines and masks, the nubs, the
    // fallback picture, items and their icons, the player's frames.
    std::set<std::pair<std::string, uint16_t>> listed;
    for (const demo::ManifestEntry& entry : demo::gameManifest())
        listed.insert({entry.tag, entry.id});
    std::vector<std::pair<std::string, uint16_t>> wanted = {
        {"MV64", demo::noTerrain},
        {"MV64", demo::singleDoor},
        {"DOOR", demo::singleDoor},
        {"MSKN", demo::singleDoor},
        {"MSKS", demo::singleDoor},
        {"DOOR", demo::doubleDoorNorth},
        {"MSKE", demo::doubleDoorSouth},
        {"MSKW", demo::doubleDoorNorth},
        {"DNUB", demo::doubleDoorSouth},
        {"MV64", demo::playerFigure},
        {"MV64", demo::playerFigure + 40},
        {"OANM", 1},
        {"FONT", 2 * 128},
        {"FONT", 2 * 128 + 'A'},
        {"FONT", 2005},
        {"MACR", 1000},
        {"MACR", 2002},
    };
    for (int32_t piece = 0; piece < demo::wallPieces; ++piece) {
        wanted.push_back({"MV64", static_cast<uint16_t>(demo::wallBase + piece)});
        wanted.push_back({"MV64", static_cast<uint16_t>(demo::windowWallBase + piece)});
        for (const char* mask : {"MSKN", "MKNE", "MSKE", "MKSE", "MSKS", "MKSW", "MSKW", "MKNW"})
            wanted.push_back({mask, static_cast<uint16_t>(demo::wallBase + piece)});
    }
    for (const demo::DemoItem& item : demo::demoItems) {
        wanted.push_back({"MV64", item.code});
        wanted.push_back({"MV24", item.code});
    }
    for (const auto& record : wanted)
        EXPECT_TRUE(listed.count(record)) << record.first << " " << record.second;
}

TEST(DemoChecklist, GivesThePicturesTheSizesTheClientsLayoutsFix) {
    // Sizes the windows and views take from their pictures, or draw them
    // into a space of that size.
    const struct {
        const char* tag;
        uint16_t id;
        int32_t width, height;
    } fixed[] = {
        {"MV64", demo::grassTerrain, 64, 64},
        {"MV24", demo::itemCode('s', 'w'), 24, 24},
        {"DOBS", 2, 27, 9},        // the health bar: 25 pixels of health in a frame
        {"DOBS", 2317, 226, 191},  // the message window
        {"DOBS", 7133, 80, 80},    // the figure view's frame
        {"DOBS", 30002, 408, 491}, // the inventory window
        {"DOBS", 10001, 64, 64},   // the player's cell flash
        {"ADVS", 2001, 372, 165},  // advisor 1's panel
        {"ADVS", 2003, 366, 189},  // the prompts' panel
        {"DOBS", 2341, 431, 131},  // the creature wands' bar
        {"DOBS", 2321, 432, 132},  // the terrain wands' bar
        {"DOBS", 2001, 460, 460},  // the host's message text
        {"DOBS", 2002, 460, 460},  // the client options dialog, whose toggles lie on it
        {"DOBS", 2003, 460, 460},  // the game options dialog
        {"ADVS", 2005, 570, 570},  // the choice dialog
        {"SKLS", 4001, 800, 600},  // the attributes sheet
        {"SKLS", 5001, 800, 600},  // the skills sheet
        {"SKLS", 7001, 72, 85},    // a trainer's skill cell
    };
    std::map<std::pair<std::string, uint16_t>, std::pair<int32_t, int32_t>> sizes;
    for (const demo::ManifestEntry& entry : demo::gameManifest())
        sizes[{entry.tag, entry.id}] = {entry.width, entry.height};
    for (const auto& f : fixed) {
        const auto found = sizes.find({f.tag, f.id});
        ASSERT_NE(found, sizes.end()) << f.tag << " " << f.id;
        EXPECT_EQ(found->second, std::make_pair(f.width, f.height)) << f.tag << " " << f.id;
    }
}

TEST(DemoChecklist, GivesEveryGlyphOfAFontOnePictureSize) {
    // The text view loads a font's glyphs one after another into one picture,
    // which keeps its size for a record that fits: a glyph of another size
    // would be drawn with the wrong rows.
    std::map<int32_t, std::set<std::pair<int32_t, int32_t>>> sizesByFont;
    for (const demo::ManifestEntry& entry : demo::gameManifest())
        if (entry.kind == demo::RecordKind::glyph)
            sizesByFont[entry.frame].insert({entry.width, entry.height});
    EXPECT_EQ(sizesByFont.size(), demo::glyphFonts().size());
    for (const auto& [font, sizes] : sizesByFont)
        EXPECT_EQ(sizes.size(), 1u) << "glyph font " << font;
}

TEST_F(DemoFolder, Glyphs_InkTheirCharactersWholeWidthAndNoFurther) {
    // A text view steps each character by its width in the font's width
    // row: a glyph whose ink stops short of it or runs past it reads as a
    // gap in the middle of a word or as letters run together.
    toolkit_test::ToolkitScreen screen;
    ResourceFile archive((folder / "data" / "morvane").string(), ArchiveAccess::readOnly);
    const int32_t handle = archive.findType("FONT");
    for (const demo::GlyphFont& font : demo::glyphFonts())
        for (int32_t code = 33; code < 127; ++code) {
            SCOPED_TRACE("font " + std::to_string(font.number) + " code " + std::to_string(code));
            const Picture glyph(&archive, handle, static_cast<uint16_t>(font.number * 128 + code));
            int32_t first = glyph.width();
            int32_t last = -1;
            for (int32_t y = 0; y < glyph.height(); ++y)
                for (int32_t x = 0; x < glyph.width(); ++x)
                    if (pixelOf(glyph, x, y) == font.colour) {
                        first = std::min(first, x);
                        last = std::max(last, x);
                    }
            EXPECT_EQ(first, 0);
            EXPECT_EQ(last, demo::glyphWidth(font.widthRow, code) - 1);
        }
}

TEST_F(DemoFolder, Glyphs_KeepEveryInkedRowOfTheirSourceCharacter) {
    // A glyph squeezed into fewer columns than its source character's ink
    // must not lose a stroke between two samples: the stem of a "1" at 6
    // columns from 7 left only its flag and its foot, so prices read ":20".
    toolkit_test::ToolkitScreen screen;
    ResourceFile archive((folder / "data" / "morvane").string(), ArchiveAccess::readOnly);
    const int32_t handle = archive.findType("FONT");
    demo::FontSources sources(DEMO_FONT_FOLDER);
    for (const demo::GlyphFont& font : demo::glyphFonts()) {
        const BdfFont& source = sources.font(font.source);
        for (const BdfGlyph& character : source.glyphs) {
            if (character.encoding < 33 || character.encoding > 126)
                continue;
            SCOPED_TRACE("font " + std::to_string(font.number) + " code " +
                         std::to_string(character.encoding));
            const Picture glyph(&archive, handle,
                                static_cast<uint16_t>(font.number * 128 + character.encoding));
            const int32_t rowBytes = (character.width + 7) / 8;
            const int32_t top = source.ascent - character.yOffset - character.height;
            for (int32_t y = 0; y < character.height; ++y) {
                bool sourceInk = false, pictureInk = false;
                for (int32_t x = 0; x < character.width; ++x)
                    sourceInk |= (character.bitmap[static_cast<size_t>(y * rowBytes + x / 8)] &
                                  (0x80 >> (x % 8))) != 0;
                for (int32_t x = 0; x < glyph.width(); ++x)
                    pictureInk |= pixelOf(glyph, x, top + y) == font.colour;
                EXPECT_EQ(pictureInk, sourceInk) << "row " << y;
            }
        }
    }
}

TEST_F(DemoFolder, ButtonLabels_StayInsideTheirFace) {
    // A label wider than its button ran over the bevel at both edges and
    // was cut there ("ouc" of "Pouch" on the main panel's container button).
    toolkit_test::ToolkitScreen screen;
    ResourceFile archive((folder / "data" / "morvane").string(), ArchiveAccess::readOnly);
    for (const demo::ManifestEntry& entry : demo::gameManifest()) {
        if (entry.kind != demo::RecordKind::panel || entry.text.empty())
            continue;
        SCOPED_TRACE(entry.tag + " " + std::to_string(entry.id) + " \"" + entry.text + "\"");
        const Picture picture(&archive, archive.findType(entry.tag.c_str()), entry.id);
        int32_t edgeInk = 0;
        for (int32_t y = 0; y < picture.height(); ++y)
            for (int32_t x : {0, picture.width() - 1}) {
                const uint32_t pixel = pixelOf(picture, x, y);
                edgeInk += pixel == 0xf8f0d8 || pixel == 0x909090;
            }
        EXPECT_EQ(edgeInk, 0);
    }
}

TEST_F(DemoFolder, Tooltips_NameTheWidgetsOfTheirHelpNumbers) {
    ResourceFile archive((folder / "data" / "morvane").string(), ArchiveAccess::readOnly);
    const std::pair<uint16_t, const char*> cases[] = {
        {1024, "Score or level: click to switch"},
        {1030, "Command line"},
        {1072, "Item for sale"},
        {1073, "Gold in your sack"},
        {1074, "Your sack: drop a purchase here"},
        {1033, "Longsword"},
        {1042, "Bow"},
        {1048, "Healer"},
    };
    for (const auto& [id, text] : cases) {
        const std::vector<uint8_t> bytes = recordBytes(archive, "TOOL", id);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text) << id;
    }
}

TEST_F(DemoFolder, PartFilledPips_LeaveTheSmallPipsTheirPlaces) {
    // The sheets draw up to three small pips (8 by 8) over a part-filled
    // pip, 3 rows down and 11 columns apart: the pip keeps those keyed and
    // still shows ink of its own.
    toolkit_test::ToolkitScreen screen;
    ResourceFile archive((folder / "data" / "morvane").string(), ArchiveAccess::readOnly);
    const int32_t handle = archive.findType("SKLS");
    for (uint16_t id = 1001; id <= 1003; ++id) {
        SCOPED_TRACE(id);
        const Picture pip(&archive, handle, id);
        int32_t inked = 0;
        for (int32_t y = 0; y < pip.height(); ++y)
            for (int32_t x = 0; x < pip.width(); ++x) {
                const bool key = pixelOf(pip, x, y) == 0x010101u;
                inked += key ? 0 : 1;
                const bool underSmallPip = y >= 3 && y < 11 && x % 11 < 8;
                EXPECT_TRUE(key || !underSmallPip) << x << "," << y;
            }
        EXPECT_GT(inked, 20);
    }
}

TEST_F(DemoFolder, TerrainRecords_LeadWithTheirClassWhoseBasePictureExists) {
    ResourceFile archive((folder / "data" / "morvane").string(), ArchiveAccess::readOnly);
    const struct {
        uint16_t terrain;
        uint16_t terrainClass;
    } cases[] = {
        {demo::grassTerrain, demo::grassTerrain},    {demo::flowerGrassTerrain, demo::grassTerrain},
        {demo::rutEarthTerrain, demo::earthTerrain}, {demo::mossPavingTerrain, demo::pavingTerrain},
        {demo::waterTerrain, demo::waterTerrain},    {demo::noTerrain, 0},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = recordBytes(archive, "MV64", c.terrain);
        ASSERT_GE(bytes.size(), 2u) << c.terrain;
        EXPECT_EQ(bytes[0] | bytes[1] << 8, c.terrainClass) << c.terrain;
        if (c.terrainClass != 0) {
            EXPECT_FALSE(recordBytes(archive, "MV64", c.terrainClass).empty());
        }
    }
}

// The town's session replayed through the map: each kind of ground shows in
// its own colours at its cells (lit, so only which channel leads is fixed),
// the new area's second terrain draws nothing over it, the shore pieces
// edge the pond, and the player shows.
TEST_F(DemoFolder, TownSession_ThroughTheMapShowsItsGround) {
    // In the test's own folder: the demo folder stays as the tool wrote it.
    const fs::path out = fs::absolute("town.ppm");
    const std::string command = std::string(MAP_RENDER_FILE) + " --names --archive " +
                                (folder / "data" / "morvane").string() + " " +
                                (folder / "demo" / "town.session").string() + " " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string ppm = fileText(out);
    fs::remove(out);
    const std::string header = "P6\n530 530\n255\n";
    ASSERT_EQ(ppm.size(), header.size() + 530u * 530u * 3u);
    ASSERT_EQ(ppm.substr(0, header.size()), header);
    struct Rgb {
        int32_t r, g, b;
    };
    // The view starts 23 pixels into the 9 by 9 cells of 64.
    const auto pixel = [&](int32_t row, int32_t column, int32_t dx, int32_t dy) {
        const size_t at =
            header.size() + static_cast<size_t>(((row * 64 - 23 + dy) * 530 + column * 64 - 23 + dx) * 3);
        return Rgb{static_cast<uint8_t>(ppm[at]), static_cast<uint8_t>(ppm[at + 1]),
                   static_cast<uint8_t>(ppm[at + 2])};
    };
    const struct {
        const char* ground;
        int32_t row, column;
        bool (*looks)(Rgb);
    } cases[] = {
        {"grass", 2, 1, [](Rgb p) { return p.g > p.r + 20 && p.g > p.b + 20; }},
        {"paving", 4, 3,
         [](Rgb p) { return p.r > 120 && std::abs(p.r - p.b) < 30 && std::abs(p.r - p.g) < 20; }},
        {"earth", 6, 2, [](Rgb p) { return p.r > p.g + 20 && p.g > p.b + 20; }},
        {"water", 7, 6, [](Rgb p) { return p.b > p.r + 60 && p.b > p.g + 20; }},
    };
    for (const auto& c : cases)
        for (const int32_t d : {10, 50}) {
            const Rgb p = pixel(c.row, c.column, d, d);
            EXPECT_TRUE(c.looks(p)) << c.ground << " at cell " << c.row * 9 + c.column << " +" << d << ": "
                                    << p.r << "," << p.g << "," << p.b;
        }
    // The grass west of the pond shows the water lapping in at its east side.
    const Rgb shore = pixel(6, 4, 62, 32);
    EXPECT_TRUE(shore.b > shore.r + 60) << shore.r << "," << shore.g << "," << shore.b;
    // The player stands on the middle cell in a blue cloak.
    const Rgb cloak = pixel(4, 4, 32, 35);
    EXPECT_TRUE(cloak.b > cloak.r + 60) << cloak.r << "," << cloak.g << "," << cloak.b;
}

TEST_F(DemoFolder, EdgeMasks_KeepTheirOwnSideAndLeaveTheOtherKeyed) {
    // The east mask keeps the cell's own terrain at the east edge only.
    toolkit_test::ToolkitScreen screen;
    ResourceFile archive((folder / "data" / "morvane").string(), ArchiveAccess::readOnly);
    Picture east(&archive, archive.findType("MSKE"), demo::wallBase);
    const auto pixelAt = [&](int32_t x, int32_t y) { return pixelOf(east, x, y); };
    EXPECT_NE(pixelAt(63, 32), 0x010101u);
    EXPECT_EQ(pixelAt(0, 32), 0x010101u);
    EXPECT_EQ(pixelAt(20, 10), 0x010101u);
}

TEST_F(DemoFolder, WallPieces_ReachTheSidesTheirPieceJoins) {
    // Pieces as the auto-tiling picks them: 0 alone, 1 joined all round,
    // 6 east and south, 12 north only, 15 east and west; the window wall's
    // pieces join the same way.
    toolkit_test::ToolkitScreen screen;
    ResourceFile archive((folder / "data" / "morvane").string(), ArchiveAccess::readOnly);
    const struct {
        int32_t piece;
        bool north, east, south, west;
    } cases[] = {
        {0, false, false, false, false}, {1, true, true, true, true},    {6, false, true, true, false},
        {12, true, false, false, false}, {15, false, true, false, true},
    };
    for (uint16_t base : {demo::wallBase, demo::windowWallBase})
        for (const auto& c : cases) {
            Picture wall(&archive, archive.findType("MV64"), static_cast<uint16_t>(base + c.piece));
            const auto stone = [&](int32_t x, int32_t y) { return pixelOf(wall, x, y) != 0x010101u; };
            SCOPED_TRACE(base + c.piece);
            EXPECT_EQ(stone(32, 0), c.north);
            EXPECT_EQ(stone(63, 32), c.east);
            EXPECT_EQ(stone(32, 63), c.south);
            EXPECT_EQ(stone(0, 32), c.west);
        }
}

TEST_F(DemoFolder, Runs_WriteTheSameBytes) {
    const fs::path second = folder.string() + "-again";
    ASSERT_EQ(writeFolder(second), 0);
    std::map<std::string, std::string> first, again;
    for (const auto& [root, files] : {std::pair{folder, &first}, std::pair{second, &again}})
        for (const auto& file : fs::recursive_directory_iterator(root))
            if (file.is_regular_file())
                (*files)[fs::relative(file.path(), root).string()] = fileText(file.path());
    EXPECT_GT(first.size(), 20u);
    ASSERT_EQ(first.size(), again.size());
    for (const auto& [name, bytes] : first)
        EXPECT_TRUE(again[name] == bytes) << name << " differs between runs";
    fs::remove_all(second);
}

TEST_F(DemoFolder, Fonts_LoadAsClientFonts) {
    toolkit_test::ToolkitScreen screen;
    // The name font is small enough for the map's hovered creature; the
    // others are text fonts.
    const struct {
        const char* name;
        int32_t lowest, highest;
    } cases[] = {{"data/mtext.fon", 8, 9},   {"data/small.fon", 10, 20}, {"data/medium.fon", 10, 20},
                 {"data/large.fon", 10, 20}, {"system72.fon", 10, 20},   {"6x10.fon", 10, 20}};
    for (const auto& c : cases) {
        Font font((folder / c.name).c_str());
        EXPECT_TRUE(font.hasData()) << c.name;
        EXPECT_GE(font.lineHeight(), c.lowest) << c.name;
        EXPECT_LE(font.lineHeight(), c.highest) << c.name;
        EXPECT_GT(font.charWidth('W'), 0) << c.name;
    }
}

TEST_F(DemoFolder, NameFont_LeavesAHoveredCreaturesNameBarAndIconsInsideItsCell) {
    // Over a hovered creature the map stacks, from the cell's top: the name
    // box (the text's height and 4), the health bar's 10 rows, and 17 rows
    // further down the equipment icons.
    toolkit_test::ToolkitScreen screen;
    Font font((folder / "data" / "mtext.fon").c_str());
    ASSERT_TRUE(font.hasData());
    ResourceFile archive((folder / "data" / "morvane").string(), ArchiveAccess::readOnly);
    const Picture icon(&archive, archive.findType("MV24"), demo::itemCode('a', 'x'));
    ASSERT_GT(icon.height(), 0);
    const FontText name("Goblin", &font);
    EXPECT_LE(name.height() + 4 + 10 + 17 + icon.height(), 64);
}

TEST_F(DemoFolder, NameFont_EveryTownspersonsNameFitsTheNameBoxOverItsCell) {
    // The box is the name's width and 4, at most the cell's 64 pixels: a
    // longer name is cut.
    toolkit_test::ToolkitScreen screen;
    Font font((folder / "data" / "mtext.fon").c_str());
    ASSERT_TRUE(font.hasData());
    std::istringstream session(demo::townSession());
    int32_t creatures = 0;
    for (std::string line; std::getline(session, line);) {
        if (line.rfind("@creature ", 0) != 0)
            continue;
        // The 'C' letter's name runs from its byte 18 to its zero.
        std::string letter;
        ASSERT_TRUE(scripted_host::decodeLine(line.substr(line.rfind(' ') + 1), letter)) << line;
        ASSERT_GT(letter.size(), 18u) << line;
        const std::string name = letter.substr(18, letter.find('\0', 18) - 18);
        EXPECT_LE(FontText(name.c_str(), &font).width() + 4, 64) << name;
        ++creatures;
    }
    EXPECT_GT(creatures, 0);
}

TEST_F(DemoFolder, PictureFiles_LoadThroughTheToolkit) {
    toolkit_test::ToolkitScreen screen;
    const struct {
        const char* name;
        int32_t width, height;
    } cases[] = {{"texture.bmp", 64, 64}, {"desktop.bmp", 160, 120}, {"tile.pcx", 32, 32}};
    for (const auto& c : cases) {
        std::unique_ptr<Picture> picture(Picture::fromFile((folder / c.name).c_str()));
        ASSERT_NE(picture, nullptr) << c.name;
        EXPECT_EQ(picture->width(), c.width) << c.name;
        EXPECT_EQ(picture->height(), c.height) << c.name;
    }
}

TEST_F(DemoFolder, Catalogue_ReadsBackThroughTheClientsUnscrambling) {
    // The scrambled files unscramble to their plain lines, and the colour
    // file has a line for every message.
    for (const demo::CatalogFile& file : demo::catalogFiles()) {
        std::string stored = fileText(folder / "data" / file.name);
        if (file.scrambled)
            for (size_t i = 0; i < stored.size(); ++i)
                stored[i] = static_cast<char>(unscrambleMessageByte(static_cast<uint8_t>(stored[i]), i));
        EXPECT_EQ(stored, file.plain) << file.name;
    }
    const std::string messages = demo::catalogFiles()[0].plain, colours = demo::catalogFiles()[1].plain;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'),
              std::count(colours.begin(), colours.end(), '\n'));
    EXPECT_NE(demo::catalogFiles()[2].plain.find("gold coins\n"), std::string::npos);
}

TEST_F(DemoFolder, CharacterFiles_HoldTheEmptyMacroThenAttackAsTheDefaultTargetMacro) {
    EXPECT_EQ(fs::file_size(folder / "crts" / "Aldric.ply"), 18396u);
    EXPECT_EQ(fs::file_size(folder / "crts" / "Aldric.key"), 24u * 112u);
    const std::string ply = fileText(folder / "crts" / "Aldric.ply");
    ASSERT_EQ(ply.size(), keySetRecordSize);
    auto keys = std::make_unique<KeySet>();
    keys->fromBytes(reinterpret_cast<const uint8_t*>(ply.data()));
    // Macro 0 is what an empty button and "no macro waits for a target"
    // mean: no command, no key, no icon.
    const Macro& empty = keys->macro(0);
    EXPECT_STREQ(empty.name, "<empty>");
    EXPECT_STREQ(empty.command, "");
    EXPECT_EQ(empty.key, 0);
    EXPECT_EQ(empty.icon, 0);
    // The default target macro waits for the creature's number a click
    // adds, so its command does not end its own line.
    ASSERT_EQ(keys->lastMacro, 1);
    const Macro& attack = keys->macro(keys->lastMacro);
    EXPECT_STREQ(attack.name, "Attack");
    EXPECT_STREQ(attack.command, "*attack");
    EXPECT_EQ(attack.icon, keys->standingDisciplinePicture);
    EXPECT_EQ(attack.targetLock, 1);
    // "Basics" names the macros from 1 on, each button with its macro's
    // icon, and ends with the empty button.
    ASSERT_EQ(keys->groupCount, 1);
    const Group& basics = keys->groups[0];
    EXPECT_STREQ(basics.name, "Basics");
    for (int32_t button = 0; button < groupButtons - 1; ++button) {
        SCOPED_TRACE(button);
        EXPECT_EQ(basics.buttonMacros[button], button + 1);
        EXPECT_EQ(basics.buttonIconIds[button], keys->macro(button + 1).icon);
    }
    EXPECT_EQ(basics.buttonMacros[groupButtons - 1], 0);
    EXPECT_EQ(basics.buttonIconIds[groupButtons - 1], emptyButtonIcon);
}

TEST_F(DemoFolder, MusicAndLibrary_AreInTheirFolders) {
    for (const char* track : {"town", "dungeon", "fight", "forest"}) {
        const std::string bytes = fileText(folder / "Music" / (std::string(track) + ".mp3"));
        ASSERT_GE(bytes.size(), 2u) << track;
        EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xff) << track;
    }
    EXPECT_TRUE(fs::exists(folder / "system" / "libbxicom.so"));
}

} // namespace

namespace {

// The relative luminance of 0xRRGGBB, for contrast ratios.
double luminance(uint32_t colour) {
    const auto linear = [](uint32_t channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour >> 16 & 0xff) + 0.7152 * linear(colour >> 8 & 0xff) +
           0.0722 * linear(colour & 0xff);
}

double contrast(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST_F(DemoFolder, Boards_CarryTheTextsAndIconsTheClientLeavesToThem) {
    // Places (from the client's layouts) where the client draws nothing of
    // its own and the picture must show what the player reads: beside each
    // option toggle its label, the statistics' labels, the skills' icons.
    struct Area {
        const char* tag;
        uint16_t id;
        int32_t x, y, w, h;
    };
    std::vector<Area> areas;
    const int16_t clientToggles[][2] = {{68, 71},   {68, 101},  {68, 131},  {68, 161},  {68, 191}, {248, 191},
                                        {68, 246},  {158, 246}, {248, 246}, {343, 246}, {68, 296}, {158, 296},
                                        {248, 296}, {68, 346},  {158, 346}, {248, 346}};
    for (const auto& [x, y] : clientToggles)
        areas.push_back({"DOBS", 2002, x + 18, y, 40, 16});
    for (int16_t y : {71, 123, 153, 183})
        areas.push_back({"DOBS", 2003, 86, y, 40, 16});
    for (int32_t x : {155, 310, 484})
        for (int32_t y : {115, 224, 332})
            areas.push_back({"SKLS", 4001, x, y, 81, 73});
    areas.push_back({"SKLS", 4001, 155, 441, 81, 73});
    for (int32_t x : {76, 242, 387, 544})
        for (int32_t y : {115, 224, 331, 438})
            areas.push_back({"SKLS", 5001, x, y, 76, 76});

    toolkit_test::ToolkitScreen screen;
    ResourceFile archive((folder / "data" / "morvane").string(), ArchiveAccess::readOnly);
    for (const Area& area : areas) {
        SCOPED_TRACE(std::string(area.tag) + " " + std::to_string(area.id) + " at " + std::to_string(area.x) +
                     "," + std::to_string(area.y));
        const Picture picture(&archive, archive.findType(area.tag), area.id);
        ASSERT_GE(picture.width(), area.x + area.w);
        ASSERT_GE(picture.height(), area.y + area.h);
        int32_t ink = 0;
        for (int32_t y = area.y; y < area.y + area.h; ++y)
            for (int32_t x = area.x; x < area.x + area.w; ++x)
                ink += contrast(pixelOf(picture, x, y), 0xe4d6ae) > 4.0;
        EXPECT_GE(ink, 20);
    }
    // The sheets' title line is white and its hover captions black, both on
    // the picture's piece at (153, 55): both must read there.
    for (uint16_t sheet : {4001, 5001}) {
        const Picture picture(&archive, archive.findType("SKLS"), sheet);
        for (const auto& [x, y] : {std::pair{160, 60}, std::pair{400, 67}, std::pair{630, 75}}) {
            const uint32_t under = pixelOf(picture, x, y);
            EXPECT_GE(contrast(under, 0xffffff), 3.0) << sheet << " at " << x << "," << y;
            EXPECT_GE(contrast(under, 0x000000), 3.0) << sheet << " at " << x << "," << y;
        }
    }
}

TEST_F(DemoFolder, MessageWindow_ReadsInTheCataloguesColoursAndTheClientsOwn) {
    // The message window shows the catalogue's messages in the colours of
    // moo.col, and the client's own lines in black (its notices) and in
    // 0x0000FF (the echo of a chat or yell line): each must read on the
    // window's face, which the echo's blue did not on a dark one.
    toolkit_test::ToolkitScreen screen;
    ResourceFile archive((folder / "data" / "morvane").string(), ArchiveAccess::readOnly);
    const Picture window(&archive, archive.findType("DOBS"), 2317);
    const uint32_t face = pixelOf(window, window.width() / 2, window.height() / 2);
    std::vector<uint32_t> colours = {0x000000, 0x0000ff};
    std::istringstream file(fileText(folder / "data" / "moo.col"));
    for (std::string line; std::getline(file, line);) {
        const uint32_t value = static_cast<uint32_t>(std::stoul(line));
        const uint32_t fixed[5] = {0x000000, 0x008800, 0xff0000, 0xc03f92, 0xc03f92};
        colours.push_back(value < 5 ? fixed[value] : value);
    }
    for (uint32_t colour : colours)
        EXPECT_GE(contrast(colour, face), 4.5) << std::hex << colour << " on " << face;
}

TEST_F(DemoFolder, MacroIcons_AreButtonIconsWhosePressedPictureShowsTheirSymbol) {
    // A macro button draws its icon's picture and, pressed, the one after
    // it; the icon chooser steps through the odd ids from 2501. 2511 arms
    // the door tool and 2521 is the empty slot: no macro of the demo's
    // own may take them.
    toolkit_test::ToolkitScreen screen;
    ResourceFile archive((folder / "data" / "morvane").string(), ArchiveAccess::readOnly);
    const auto text = [&](uint16_t id) {
        const std::vector<uint8_t> bytes = recordBytes(archive, "MACR", id);
        return std::string(bytes.begin(), bytes.end());
    };
    std::set<int32_t> icons;
    for (uint16_t id = 1001; id < 1024; ++id) { // 1000 is the empty macro
        const std::string macro = text(id);
        icons.insert(std::stoi(macro.substr(macro.rfind(' ') + 1)));
    }
    std::istringstream group(text(2002));
    for (int32_t icon = 0; group >> icon;)
        if (icon != 2521)
            icons.insert(icon);
    // What the icon shows: the pixels of its face that differ from the
    // face's colour, with their colours.
    const auto symbol = [&](int32_t id) {
        const Picture picture(&archive, archive.findType("DOBS"), static_cast<uint16_t>(id));
        const uint32_t face = pixelOf(picture, 4, picture.height() / 2);
        std::map<std::pair<int32_t, int32_t>, uint32_t> shown;
        for (int32_t y = 3; y < picture.height() - 3; ++y)
            for (int32_t x = 3; x < picture.width() - 3; ++x)
                if (pixelOf(picture, x, y) != face)
                    shown[{x, y}] = pixelOf(picture, x, y);
        return shown;
    };
    for (int32_t icon : icons) {
        SCOPED_TRACE(icon);
        EXPECT_TRUE(icon >= 2501 && icon <= 2565 && icon % 2 == 1 && icon != 2511 && icon != 2521);
        const auto up = symbol(icon);
        EXPECT_GE(up.size(), 10u);
        EXPECT_EQ(symbol(icon + 1), up);
    }
    EXPECT_TRUE(symbol(2521).empty()) << "the empty slot shows nothing";
}

TEST_F(DemoFolder, ShopKeepers_PortraitAndPromptFaceShowOnePerson) {
    // The shop window shows keeper portrait 2001 + k and his prompts the
    // face 10001 + k: the same background, clothes, skin and hair.
    toolkit_test::ToolkitScreen screen;
    ResourceFile archive((folder / "data" / "morvane").string(), ArchiveAccess::readOnly);
    const auto colours = [&](const char* tag, int32_t id) {
        const Picture p(&archive, archive.findType(tag), static_cast<uint16_t>(id));
        std::set<uint32_t> seen;
        for (int32_t y = 0; y < p.height(); ++y)
            for (int32_t x = 0; x < p.width(); ++x)
                if (pixelOf(p, x, y) != 0x010101)
                    seen.insert(pixelOf(p, x, y));
        return seen;
    };
    for (int32_t k = 0; k < demo::keeperPictures; ++k) {
        SCOPED_TRACE(k);
        const std::set<uint32_t> portrait = colours("SHOP", demo::firstKeeperPortrait + k);
        EXPECT_GE(portrait.size(), 5u);
        EXPECT_EQ(portrait, colours("ADVS", demo::firstKeeperFace + k));
    }
}

TEST_F(DemoFolder, PlayerFigures_HoldNothingOutBesideTheirArms) {
    // The host's figure letter does not say what the hands hold, so the
    // player's figures are empty-handed: every drawn pixel of each figure
    // and frame lies between the outer edges of its arms (columns 14 to 49).
    toolkit_test::ToolkitScreen screen;
    ResourceFile archive((folder / "data" / "morvane").string(), ArchiveAccess::readOnly);
    for (uint16_t value : demo::playerFigureValues)
        for (int32_t frame = 0; frame < demo::playerFrames; ++frame) {
            const auto id = static_cast<uint16_t>(value + 1536 + 40 * frame);
            SCOPED_TRACE(id);
            const Picture figure(&archive, archive.findType("MV64"), id);
            ASSERT_EQ(figure.width(), 64);
            int32_t drawn = 0, outside = 0;
            for (int32_t y = 0; y < figure.height(); ++y)
                for (int32_t x = 0; x < figure.width(); ++x)
                    if (pixelOf(figure, x, y) != 0x010101) {
                        ++drawn;
                        outside += x < 14 || x >= 50;
                    }
            EXPECT_GT(drawn, 500);
            EXPECT_EQ(outside, 0);
        }
}

TEST_F(DemoFolder, QuantityPrompt_EntryBoxLeavesTheFieldsTextItsMargin) {
    // The prompt's entry field, 408 by 29 at (61, 211) of its sheet, draws
    // its text from its left edge over the sheet: the box painted there is
    // one pale colour over the whole field and a few columns beyond it on
    // either side, and its frame lies outside those.
    toolkit_test::ToolkitScreen screen;
    ResourceFile archive((folder / "data" / "morvane").string(), ArchiveAccess::readOnly);
    const Picture sheet(&archive, archive.findType("ADVS"), 2004);
    ASSERT_EQ(sheet.width(), 480);
    constexpr int32_t left = 61, top = 211, width = 408, height = 29, margin = 3;
    const uint32_t pale = pixelOf(sheet, left, top + height / 2);
    std::set<uint32_t> inside;
    for (int32_t y = top + 1; y < top + height - 1; ++y)
        for (int32_t x = left - margin; x < left + width + margin; ++x)
            inside.insert(pixelOf(sheet, x, y));
    EXPECT_EQ(inside, std::set<uint32_t>{pale});
    // The frame: a darker column left of the margin, in the field's rows.
    const uint32_t frame = pixelOf(sheet, left - margin - 1, top + height / 2);
    EXPECT_NE(frame, pale);
    EXPECT_EQ(pixelOf(sheet, left - margin - 1, top + 2), frame);
}

TEST_F(DemoFolder, DoorShapes_AreTheLeavesTheWallPicturesShow) {
    // The map outlines a highlighted door by drawing its "DOOR" shape over
    // it and tests the pointer against that shape: the shape is the leaf
    // the wall picture shows, pixel for pixel. A double door's nub, drawn
    // on its other half, is the other wing; the single door's east
    // neighbour, a wall, shows none.
    toolkit_test::ToolkitScreen screen;
    ResourceFile archive((folder / "data" / "morvane").string(), ArchiveAccess::readOnly);
    const auto picture = [&](const char* tag, uint16_t id) {
        return Picture(&archive, archive.findType(tag), id);
    };
    // The non-key pixels of a cell picture.
    const auto shape = [](const Picture& p) {
        std::map<std::pair<int32_t, int32_t>, uint32_t> pixels;
        for (int32_t y = 0; y < p.height(); ++y)
            for (int32_t x = 0; x < p.width(); ++x)
                if (pixelOf(p, x, y) != 0x010101)
                    pixels[{x, y}] = pixelOf(p, x, y);
        return pixels;
    };
    const struct {
        uint16_t door, otherHalf;
    } doors[] = {
        {demo::singleDoor, 0},
        {demo::doubleDoorNorth, demo::doubleDoorSouth},
        {demo::doubleDoorSouth, demo::doubleDoorNorth},
    };
    for (const auto& d : doors) {
        SCOPED_TRACE(d.door);
        const auto leaf = shape(picture("DOOR", d.door));
        const auto wall = shape(picture("MV64", d.door));
        EXPECT_GE(leaf.size(), 30u * 30u);
        for (const auto& [at, colour] : leaf) {
            ASSERT_TRUE(wall.count(at)) << at.first << "," << at.second;
            EXPECT_EQ(wall.at(at), colour) << at.first << "," << at.second;
        }
        const auto nub = shape(picture("DNUB", d.door));
        if (d.otherHalf) {
            EXPECT_EQ(nub, shape(picture("DOOR", d.otherHalf)));
        } else {
            EXPECT_TRUE(nub.empty());
        }
    }
}

TEST_F(DemoFolder, Preferences_AreTheClientsDefaultsWithTheItemWindowsEachInAPlaceOfItsOwn) {
    const std::string file = fileText(folder / "morvane.prm");
    ASSERT_TRUE(Preferences::isValidRecord(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    uint8_t bytes[preferencesRecordSize];
    std::copy(file.begin(), file.end(), bytes);
    Preferences written;
    written.fromBytes(bytes);
    // Beside the windows' and the command bar's places, the record is the
    // one the client writes when it finds none.
    Preferences expected;
    expected.setDefaults();
    const auto windowsOf = [](Preferences& record) {
        return std::array{&record.inventoryWindow, &record.sackWindow,   &record.pouchWindow,
                          &record.beltWindow,      &record.groundWindow, &record.counterWindow,
                          &record.lockerWindow};
    };
    const auto windows = windowsOf(written);
    const auto defaults = windowsOf(expected);
    std::set<std::pair<uint16_t, uint16_t>> places;
    for (size_t i = 0; i < std::size(windows); ++i) {
        EXPECT_EQ(windows[i]->open, 0) << i;
        places.insert({windows[i]->x, windows[i]->y});
        *defaults[i] = *windows[i];
    }
    EXPECT_EQ(places.size(), std::size(windows));
    EXPECT_FALSE(places.count({0, 0}));
    std::copy(std::begin(written.commandBarPosition), std::end(written.commandBarPosition),
              expected.commandBarPosition);
    uint8_t expectedBytes[preferencesRecordSize];
    expected.toBytes(expectedBytes);
    EXPECT_EQ(file, std::string(reinterpret_cast<const char*>(expectedBytes), preferencesRecordSize));
}

TEST_F(DemoFolder, FirstWindowsAndTheCommandBar_LeaveTheButtonsTheStatusPanelAndTheGroupBarFreeAndOpenApart) {
    const std::string file = fileText(folder / "morvane.prm");
    ASSERT_EQ(file.size(), preferencesRecordSize);
    uint8_t bytes[preferencesRecordSize];
    std::copy(file.begin(), file.end(), bytes);
    Preferences written;
    written.fromBytes(bytes);
    // Each window is as large as its picture ("DOBS"; the inventory's for
    // every figure is one size), the sack in its first six columns.
    toolkit_test::ToolkitScreen screen;
    ResourceFile archive((folder / "data" / "morvane").string(), ArchiveAccess::readOnly);
    const struct {
        const char* name;
        WindowPlacement Preferences::*place;
        uint16_t picture;
    } windows[] = {
        {"inventory", &Preferences::inventoryWindow, 30001}, {"sack", &Preferences::sackWindow, 40003},
        {"pouch", &Preferences::pouchWindow, 40001},         {"belt", &Preferences::beltWindow, 40000},
        {"locker", &Preferences::lockerWindow, 40002},       {"ground", &Preferences::groundWindow, 40068},
        {"counter", &Preferences::counterWindow, 40069},
    };
    std::map<std::string, std::array<int32_t, 4>> placed;
    for (const auto& window : windows) {
        const Picture picture(&archive, archive.findType("DOBS"), window.picture);
        ASSERT_GT(picture.width(), 0) << window.name;
        // The record keeps a place as two unsigned words, read back as signed.
        const int32_t left = static_cast<int16_t>((written.*window.place).x);
        const int32_t top = static_cast<int16_t>((written.*window.place).y);
        placed[window.name] = {left, top, left + picture.width() - 1, top + picture.height() - 1};
    }
    // The host's message board, which opens at each start, where the
    // client's advisors place it ((-1, -1) centres it on the screen).
    AdvisorManager advisors(&archive);
    AdvisorCommands commands;
    configureAdvisors(advisors, commands);
    const Advisor* board = advisors.find(advisor::board);
    ASSERT_NE(board, nullptr);
    const bool centred = board->position.x == -1 && board->position.y == -1;
    const int32_t boardLeft = centred ? (800 - board->panelWidth) / 2 : board->position.x;
    const int32_t boardTop = centred ? (600 - board->panelHeight) / 2 : board->position.y;
    placed["board"] = {boardLeft, boardTop, boardLeft + board->panelWidth - 1,
                       boardTop + board->panelHeight - 1};
    // The command bar, which the first key opens, as large as its picture,
    // wholly on the screen below the menu bar, over the map's top rows at most.
    const Picture bar(&archive, archive.findType("DOBS"), 2320);
    ASSERT_GT(bar.width(), 0);
    const int32_t barLeft = written.commandBarPosition[0], barTop = written.commandBarPosition[1];
    placed["command bar"] = {barLeft, barTop, barLeft + bar.width() - 1, barTop + bar.height() - 1};
    EXPECT_TRUE(barLeft >= 0 && barTop >= 35 && barLeft + bar.width() <= 800 && barTop + bar.height() <= 600)
        << "the command bar from " << barLeft << "," << barTop;
    // On the 800 by 600 screen, edges included: what every item move goes
    // through, and the bar the player's macros run from.
    const struct {
        const char* name;
        int32_t left, top, right, bottom;
    } keptFree[] = {
        {"the container buttons", 556, 414, 757, 445},
        {"the status panel with the hands", 544, 447, 791, 557},
        {"the group bar", 4, 570, 799, 599},
    };
    // The windows that open side by side: the sack with the player's other
    // three and with the locker, which the player stores into from it; the
    // ground and the counter.
    const std::pair<std::string, std::string> apart[] = {
        {"sack", "inventory"}, {"sack", "pouch"}, {"sack", "belt"}, {"sack", "locker"}, {"ground", "counter"},
    };
    const auto meet = [](const std::array<int32_t, 4>& a, const std::array<int32_t, 4>& b) {
        return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
    };
    for (const auto& [name, bounds] : placed)
        for (const auto& area : keptFree) {
            EXPECT_FALSE(meet(bounds, {area.left, area.top, area.right, area.bottom}))
                << "the " << name << " from " << bounds[0] << "," << bounds[1] << " to " << bounds[2] << ","
                << bounds[3] << " over " << area.name;
        }
    // The command bar, where the lines typed into it come back, keeps off
    // the message window too.
    EXPECT_FALSE(meet(placed["command bar"], {556, 215, 781, 405}))
        << "the command bar over the message window";
    for (const auto& [one, other] : apart) {
        ASSERT_TRUE(placed.count(one) && placed.count(other)) << one << ", " << other;
        EXPECT_FALSE(meet(placed[one], placed[other])) << "the " << one << " over the " << other;
    }
    // The board lies over the map, (3, 35) to (534, 566), and over the map alone.
    EXPECT_TRUE(placed["board"][0] >= 3 && placed["board"][1] >= 35 && placed["board"][2] <= 534 &&
                placed["board"][3] <= 566)
        << "the board from " << boardLeft << "," << boardTop;
}

TEST(DemoPreferences, AFileAlreadyInTheFolderIsKeptAsItIs) {
    const fs::path folder = fs::absolute("kept-preferences");
    fs::create_directories(folder);
    std::ofstream(folder / "morvane.prm", std::ios::binary) << "what the game saved";
    const std::string command = std::string(DEMO_DATA_FILE) + " " + folder.string() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(fileText(folder / "morvane.prm"), "what the game saved");
    fs::remove_all(folder);
}
