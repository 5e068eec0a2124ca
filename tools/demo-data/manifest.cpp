// The records the client reads, as the demo folder provides them.
#include "tools/demo-data/manifest.h"

#include "tools/demo-data/map_art.h"
#include "tools/demo-data/world.h"

#include <cstdio>

namespace demo {

namespace {

constexpr int32_t cell = 64;
constexpr int32_t iconSize = 24;
constexpr int32_t caretWidth = 12, caretHeight = 29;

class List {
  public:
    void picture(const char* tag, uint16_t id, int32_t w, int32_t h, RecordKind kind, int32_t frame = 0) {
        entries.push_back({tag, id, w, h, kind, frame, {}});
    }
    void cellPicture(const char* tag, uint16_t id, RecordKind kind, int32_t frame = 0) {
        picture(tag, id, cell, cell, kind, frame);
    }
    void text(const char* tag, uint16_t id, std::string text) {
        entries.push_back({tag, id, 0, 0, RecordKind::text, 0, std::move(text)});
    }
    void sound(const char* tag, uint16_t id, std::string sample) {
        entries.push_back({tag, id, 0, 0, RecordKind::sound, 0, std::move(sample)});
    }
    std::vector<ManifestEntry> entries;
};

void mapPictures(List& list) {
    for (uint16_t terrain : {grassTerrain, earthTerrain, pavingTerrain, waterTerrain, flowerGrassTerrain,
                             rutEarthTerrain, mossPavingTerrain, noTerrain, debugTerrain})
        list.cellPicture("MV64", terrain, RecordKind::terrain);
    // Water ripples in two further frame sets.
    list.cellPicture("OAN2", waterTerrain, RecordKind::terrain, 1);
    list.cellPicture("OAN3", waterTerrain, RecordKind::terrain, 2);

    for (uint16_t base : {wallBase, windowWallBase})
        for (int32_t piece = 0; piece < wallPieces; ++piece)
            list.cellPicture("MV64", static_cast<uint16_t>(base + piece), RecordKind::wall);
    for (uint16_t door : {singleDoor, doubleDoorNorth, doubleDoorSouth}) {
        list.cellPicture("MV64", door, RecordKind::wall);
        list.cellPicture("DOOR", door, RecordKind::doorShape);
    }
    list.cellPicture("DNUB", doubleDoorNorth, RecordKind::doorNub);
    list.cellPicture("DNUB", doubleDoorSouth, RecordKind::doorNub);
    // Edge masks and edge pieces of every wall piece (the door frames are
    // pieces 4 and 14), and the masks of the doors' own numbers: the single
    // door blends north and south, the double door east and west.
    for (int32_t side = 0; side < 8; ++side)
        for (int32_t piece = 0; piece < wallPieces; ++piece)
            list.cellPicture(maskTags[side], static_cast<uint16_t>(wallBase + piece), RecordKind::mask, side);
    list.cellPicture("MSKN", singleDoor, RecordKind::mask, 0);
    list.cellPicture("MSKS", singleDoor, RecordKind::mask, 4);
    for (uint16_t door : {doubleDoorNorth, doubleDoorSouth}) {
        list.cellPicture("MSKE", door, RecordKind::mask, 2);
        list.cellPicture("MSKW", door, RecordKind::mask, 6);
    }

    for (const DemoItem& item : demoItems) {
        list.cellPicture("MV64", item.code, RecordKind::item);
        list.picture("MV24", item.code, iconSize, iconSize, RecordKind::item);
    }
    for (uint16_t figure : {shopkeeperFigure, trainerFigure, wolfFigure, goblinFigure})
        list.cellPicture("MV64", figure, RecordKind::figure);
    for (int32_t frame = 0; frame < playerFrames; ++frame)
        list.cellPicture("MV64", static_cast<uint16_t>(playerFigure + 40 * frame), RecordKind::figure);
    for (uint16_t adornment :
         {treeAdornment, lampAdornment, wellAdornment, barrelAdornment, signAdornment, counterAdornment})
        list.cellPicture("MV64", adornment, RecordKind::adornment);
    list.cellPicture("OAN2", lampAdornment, RecordKind::adornment, 1);
    list.cellPicture("OAN3", lampAdornment, RecordKind::adornment, 2);

    // Animated objects: first type, last type, sync group, sequence, random
    // start, lowest detail level; the list ends at a line starting with 0.
    list.text("OANM", 1, "1004 1004 1 0 0 1");
    list.text("OANM", 2, "3002 3002 0 0 1 2");
    list.text("OANM", 3, "0 0 0 0 0 0");
}

// The widths of the glyph fonts' characters 0 to 127 as the text views
// advance them: the first row for letter fonts, the second for figures.
constexpr int8_t glyphWidths[2][96] = {
    {4,  3,  5,  8, 7,  12, 14, 2,  4,  4,  5,  7,  3,  4, 3,  7,  8,  6, 7, 7,  8, 7,  7,  7,
     7,  7,  4,  3, 7,  7,  7,  5,  12, 12, 11, 11, 12, 9, 9,  11, 13, 6, 6, 13, 9, 15, 13, 12,
     10, 12, 11, 8, 11, 13, 12, 17, 12, 11, 8,  3,  7,  4, 10, 8,  3,  7, 8, 6,  9, 6,  6,  8,
     9,  5,  4,  8, 5,  13, 9,  7,  8,  8,  7,  5,  5,  9, 8,  11, 9,  8, 6, 5,  1, 5,  7,  13},
    {4,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 7, 4, 7, 10, 8, 10, 10, 12, 10, 10, 10,
     10, 10, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0,  0, 0, 0, 0, 0,  0, 0,  12, 0,  0,  0,  0,
     0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0,  0, 0,  0,  0,  0,  0,  0,
     0,  0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0,  0, 0,  0,  0,  0,  0,  0},
};

void glyphPictures(List& list) {
    for (const GlyphFont& font : glyphFonts()) {
        const auto id = [&](int32_t code) { return static_cast<uint16_t>(font.number * 128 + code); };
        // Character 0 gives the text views their line height.
        list.picture("FONT", id(0), 4, font.height, RecordKind::glyph, font.number);
        for (int32_t code = 32; code < 127; ++code)
            list.picture("FONT", id(code), glyphWidth(font.widthRow, code), font.height, RecordKind::glyph,
                         font.number);
    }
    // The text field's caret, six phases of its blink.
    for (int32_t phase = 0; phase < 6; ++phase)
        list.picture("FONT", static_cast<uint16_t>(2000 + phase), caretWidth, caretHeight, RecordKind::caret,
                     phase);
}

// Default macros: name, command, key, ctrl, alt, shift, auto return, target
// lock, needs a path, icon; '^' is a blank and '`' the end of the line.
void macros(List& list) {
    static constexpr const char* defaults[24] = {
        "Attack attack c 1 0 0 1 1 0 2501",
        "Look look^g` l 1 0 0 1 0 0 2502",
        "Get get^all` g 1 0 0 1 0 0 2503",
        "Drop drop^right` d 1 0 0 1 0 0 2504",
        "Say say^ s 1 0 0 0 0 0 2505",
        "Rest rest` r 1 0 0 1 0 0 2506",
        "Search search^corpse` f 1 0 0 1 0 0 2507",
        "Trade prices` t 1 0 0 1 1 0 2508",
        "Discuss DISCUSS` u 1 0 0 1 1 0 2509",
        "Train TRAIN` i 1 0 0 1 1 0 2510",
        "Heal form^heal` h 1 0 0 1 1 0 2511",
        "Fire form^fire^bolt` b 1 0 0 1 1 1 2512",
        "Shield form^shield` p 1 0 0 1 0 0 2513",
        "Eat eat^apple` e 1 0 0 1 0 0 2514",
        "Drink drink^potion` k 1 0 0 1 0 0 2515",
        "Wield wield^sword` w 1 0 0 1 0 0 2516",
        "Who who` o 1 0 0 1 0 0 2517",
        "Time time` m 1 0 0 1 0 0 2518",
        "Party party` y 1 0 0 1 0 0 2519",
        "Follow follow^ j 1 0 0 0 1 0 2520",
        "Yell yell^ n 1 0 0 0 0 0 2505",
        "Pray pray` a 1 0 0 1 0 0 2506",
        "Flee flee` q 1 0 0 1 0 0 2507",
        "Quit quit` x 1 0 0 1 0 0 2508",
    };
    for (int32_t i = 0; i < 24; ++i)
        list.text("MACR", static_cast<uint16_t>(1000 + i), defaults[i]);
    // Group 0: its name and fifteen buttons' macros, then their icons.
    list.text("MACR", 2001, "Basics 0 1 2 3 4 5 6 7 8 9 10 11 12 13 0");
    list.text("MACR", 2002, "2501 2502 2503 2504 2505 2506 2507 2508 2509 2510 2511 2512 2513 2514 2521");
}

} // namespace

// The glyph fonts: their BDF source, ink colour and width row.
const std::vector<GlyphFont>& glyphFonts() {
    static const std::vector<GlyphFont> fonts = {
        {0, "9x15", 0xf0e0b0, 0, 16},   {1, "9x15B", 0xf8e8a0, 0, 16},  {2, "9x15", 0x302010, 0, 16},
        {3, "9x15B", 0xffffff, 0, 16},  {4, "9x15", 0xd0d0d0, 0, 16},   {5, "9x15B", 0xf0c040, 0, 16},
        {6, "9x15", 0x90e090, 0, 16},   {7, "9x15", 0xf09090, 0, 16},   {8, "9x15B", 0x90b0f0, 0, 16},
        {9, "10x20", 0xffffff, 1, 21},  {10, "10x20", 0xf8e070, 1, 21}, {11, "10x20", 0xf05050, 1, 21},
        {12, "10x20", 0x70c0f8, 1, 21},
    };
    return fonts;
}

int32_t glyphWidth(int32_t row, int32_t code) {
    if (code < 32 || code > 127)
        return 0;
    const int32_t width = glyphWidths[row][code - 32];
    // Characters a figures font lacks still get a narrow cell of their own.
    return width > 0 ? width : glyphWidths[0][code - 32];
}

std::vector<ManifestEntry> gameManifest() {
    List list;
    mapPictures(list);
    glyphPictures(list);
    macros(list);
    return list.entries;
}

std::vector<ManifestEntry> systemManifest() {
    List list;
    return list.entries;
}

} // namespace demo
