// The records the client reads, as the demo folder provides them.
#include "tools/demo-data/manifest.h"

#include "tools/demo-data/map_art.h"
#include "tools/demo-data/panel_art.h"
#include "tools/demo-data/world.h"

#include <algorithm>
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
    void panel(const char* tag, uint16_t id, int32_t w, int32_t h, int32_t look, std::string label = {}) {
        entries.push_back({tag, id, w, h, RecordKind::panel, look, std::move(label)});
    }
    // A button's pictures from base: up, pressed, and with states, lit
    // (an item dragged over it) and disabled.
    void button(const char* tag, uint16_t base, int32_t w, int32_t h, int32_t states,
                std::string label = {}) {
        static constexpr int32_t looks[4] = {buttonUp, buttonDown, buttonLit, buttonOff};
        for (int32_t k = 0; k < states; ++k)
            panel(tag, static_cast<uint16_t>(base + k), w, h, looks[k], label);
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
    for (int32_t sides = 1; sides < shoreSides; ++sides)
        list.cellPicture("MV64", static_cast<uint16_t>(shoreTerrain + sides), RecordKind::terrain);
    // Water ripples in two further frame sets.
    list.cellPicture("OAN2", waterTerrain, RecordKind::terrain, 1);
    list.cellPicture("OAN3", waterTerrain, RecordKind::terrain, 2);

    for (uint16_t base : {wallBase, windowWallBase})
        for (int32_t piece = 0; piece < wallPieces; ++piece)
            list.cellPicture("MV64", static_cast<uint16_t>(base + piece), RecordKind::wall);
    list.cellPicture("MV64", counterWall, RecordKind::wall);
    for (uint16_t door : {singleDoor, doubleDoorNorth, doubleDoorSouth}) {
        list.cellPicture("MV64", door, RecordKind::wall);
        list.cellPicture("DOOR", door, RecordKind::doorShape);
    }
    // The open doors' pictures; the map outlines each with the open leaf.
    for (uint16_t open :
         {openSingleDoor, openSingleLeaf, openDoubleNorth, openDoubleNorthLeaf, openDoubleSouth}) {
        list.cellPicture("MV64", open, RecordKind::wall);
        list.cellPicture("DOOR", open, RecordKind::doorShape);
    }
    // The map draws a door's nub on the cell beside it while the door is
    // highlighted, single doors and open doors included (an open door's nub
    // is empty).
    for (uint16_t door : {singleDoor, doubleDoorNorth, doubleDoorSouth, openSingleDoor, openSingleLeaf,
                          openDoubleNorth, openDoubleNorthLeaf, openDoubleSouth})
        list.cellPicture("DNUB", door, RecordKind::doorNub);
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
    for (uint16_t figure :
         {shopkeeperFigure, trainerFigure, wolfFigure, goblinFigure, bankerFigure, innkeeperFigure})
        list.cellPicture("MV64", figure, RecordKind::figure);
    for (uint16_t value : playerFigureValues)
        for (int32_t frame = 0; frame < playerFrames; ++frame)
            list.cellPicture("MV64", static_cast<uint16_t>(value + 1536 + 40 * frame), RecordKind::figure);
    for (uint16_t adornment : {treeAdornment, lampAdornment, wellAdornment, barrelAdornment, signAdornment,
                               lockerFacingSouth, lockerFacingWest, lockerFacingNorth, lockerFacingEast})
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
        // The text view loads every glyph of a font into one picture, which
        // keeps its size for a record that fits: all the glyphs of a font are
        // pictures of one size, the ink in the advance at their left.
        const int32_t width = glyphPictureWidth(font.widthRow);
        // Character 0 gives the text views their line height.
        list.picture("FONT", id(0), width, font.height, RecordKind::glyph, font.number);
        for (int32_t code = 32; code < 127; ++code)
            list.picture("FONT", id(code), width, font.height, RecordKind::glyph, font.number);
    }
    // The text field's caret, six phases of its blink.
    for (int32_t phase = 0; phase < 6; ++phase)
        list.picture("FONT", static_cast<uint16_t>(2000 + phase), caretWidth, caretHeight, RecordKind::caret,
                     phase);
}

// Default macros: name, command, key, ctrl, alt, shift, auto return, target
// lock, needs a path, icon; '^' is a blank and '`' the end of the line. The
// icons are the odd button icons, each with its pressed picture after it;
// 2511 (the door tool) and 2521 (the empty slot) stay for what they mean. The
// commands begin with '*', which the command line sends as the host's
// command prefix, as the client's own commands have it. Macro 0 is the empty
// macro (an empty button, and no macro waiting for a target); macro 1 is the
// default target macro, Attack. A macro whose button waits for a target does
// not end its own line: the click adds the target to it ("#" and a
// creature's number, "at" before it for a "form"), so one line goes out.
// Attack, Trade, Discuss, Train and Heal are target-locked: the button waits
// with an empty line, and their keys send at once. Fire is a spell with a
// path, as a learned one is: its button types it and waits, and a click on a
// creature or on a cell completes it. Its key, a macro without Auto return,
// only types it and shows the target pointer: a click on a creature
// completes it, a click on a cell walks, and the command stays on the line
// in front of what is typed next.
void macros(List& list) {
    static constexpr const char* defaults[24] = {
        "<empty>",
        "Attack *attack c 1 0 0 1 1 0 2501",
        "Look *look^g` l 1 0 0 1 0 0 2503",
        "Get *get^all` g 1 0 0 1 0 0 2505",
        "Drop *drop^right` d 1 0 0 1 0 0 2507",
        "Say *say^ s 1 0 0 0 0 0 2509",
        "Rest *rest` r 1 0 0 1 0 0 2513",
        "Search *search^corpse` f 1 0 0 1 0 0 2515",
        "Trade *prices t 1 0 0 1 1 0 2517",
        "Discuss *DISCUSS u 1 0 0 1 1 0 2519",
        "Train *TRAIN i 1 0 0 1 1 0 2523",
        "Heal *form^heal h 1 0 0 1 1 0 2525",
        "Fire *form^fire^bolt b 1 0 0 0 0 1 2527",
        "Shield *form^shield` p 1 0 0 1 0 0 2529",
        "Eat *eat^apple` e 1 0 0 1 0 0 2531",
        "Drink *drink^potion` k 1 0 0 1 0 0 2533",
        "Wield *wield^sword` w 1 0 0 1 0 0 2535",
        "Who *who` o 1 0 0 1 0 0 2537",
        "Time *time` m 1 0 0 1 0 0 2539",
        "Party *party` y 1 0 0 1 0 0 2541",
        "Follow *follow^ j 1 0 0 0 1 0 2543",
        "Pray *pray` a 1 0 0 1 0 0 2547",
        "Flee *flee` q 1 0 0 1 0 0 2549",
        "Quit *quit` x 1 0 0 1 0 0 2551",
    };
    for (int32_t i = 0; i < 24; ++i)
        list.text("MACR", static_cast<uint16_t>(1000 + i), defaults[i]);
    // Group 0: its name and fifteen buttons' macros, then their icons.
    list.text("MACR", 2001, "Basics 1 2 3 4 5 6 7 8 9 10 11 12 13 14 0");
    list.text("MACR", 2002, "2501 2503 2505 2507 2509 2513 2515 2517 2519 2523 2525 2527 2529 2531 2521");
}

// The main panel, its gauges, status panel, message window, command bar,
// group bar, choice menus and the container windows' pieces ("DOBS").
void interfacePictures(List& list) {
    list.panel("DOBS", 1, 12, 12, statusMark); // the counters panel's level icon
    list.panel("DOBS", 2, 27, 9, healthBar);   // health bars: service, neutral, hostile
    list.panel("DOBS", 3, 27, 9, healthBar);
    list.panel("DOBS", 4, 27, 9, healthBar);
    for (uint16_t mark = 5; mark <= 8; ++mark) // creature status marks
        list.panel("DOBS", mark, 6, 6, statusMark);
    // The six container buttons and the four levels of the encumbrance
    // indicator, each up, down, lit and disabled.
    const char* containers[6] = {"Sack", "Pouch", "Belt", "Inv", "Lock", "Ctr"};
    for (int32_t i = 0; i < 6; ++i)
        list.button("DOBS", static_cast<uint16_t>(1701 + 4 * i), 32, 32, 4, containers[i]);
    for (int32_t level = 0; level < 4; ++level)
        list.button("DOBS", static_cast<uint16_t>(1725 + 4 * level), 32, 32, 4, std::to_string(level));
    list.panel("DOBS", 1750, 16, 16, checkBox); // the option dialogs' toggles, off and on
    list.panel("DOBS", 1751, 16, 16, checkBox);
    list.button("DOBS", 1752, 80, 24, 2, "Ok");
    list.button("DOBS", 1758, 80, 24, 2, "Cancel");
    list.panel("DOBS", 2001, 460, 460, parchment);   // the host's message text
    list.panel("DOBS", 2002, 460, 460, optionsFace); // the client and game options dialogs
    list.panel("DOBS", 2003, 460, 460, optionsFace);
    list.panel("DOBS", 2201, 64, 64, darkPanel); // right and left hands
    list.panel("DOBS", 2202, 64, 64, darkPanel);
    list.panel("DOBS", 2203, 256, 153, statusFace); // the status panel's face
    list.panel("DOBS", 2204, 12, 12, statusMark);   // ready light, off and on
    list.panel("DOBS", 2205, 12, 12, statusMark);
    list.panel("DOBS", 2206, 12, 12, statusMark);
    list.panel("DOBS", 2207, 12, 12, statusMark);
    list.button("DOBS", 2209, 34, 20, 2, "Chat");
    list.button("DOBS", 2211, 34, 20, 2, "Yell");
    list.button("DOBS", 2213, 34, 20, 2, "Cmd");
    // The message window: the arrows' four pairs above and below, its
    // background.
    for (uint16_t id = 2301; id <= 2308; ++id)
        list.panel("DOBS", id, 226, 20, arrowUp);
    for (uint16_t id = 2309; id <= 2316; ++id)
        list.panel("DOBS", id, 226, 20, arrowDown);
    // Light, as the client's own lines there are black and its echo of a
    // chat or yell line 0x0000FF.
    list.panel("DOBS", 2317, 226, 191, parchment);
    list.panel("DOBS", 2318, 792, 30, stonePanel);  // the group bar's tile
    list.panel("DOBS", 2319, 120, 18, woodPanel);   // a choice menu's entry
    list.panel("DOBS", 2320, 605, 50, parchment);   // the command bar, under its line
    list.panel("DOBS", 2321, 432, 132, stonePanel); // the terrain wand bar
    const char* wands[6] = {"Wall", "Clear", "Fire", "Path", "Water", "Ice"};
    for (int32_t i = 0; i < 6; ++i)
        list.button("DOBS", static_cast<uint16_t>(2322 + 2 * i), 52, 48, 2, wands[i]);
    list.panel("DOBS", 2334, 120, 18, woodPanel); // a choice menu
    const char* creatureWands[3] = {"Stun", "Heal", "Death"};
    for (int32_t i = 0; i < 3; ++i)
        list.button("DOBS", static_cast<uint16_t>(2335 + 2 * i), 80, 80, 2, creatureWands[i]);
    list.panel("DOBS", 2341, 431, 131, stonePanel);
    // Discipline icons: the two ranges, each icon with its pressed picture.
    for (uint16_t id = 2501; id <= 2566; ++id)
        list.panel("DOBS", id, 40, 28, disciplineIcon);
    for (uint16_t id = 2600; id <= 2863; ++id)
        list.panel("DOBS", id, 40, 28, disciplineIcon);
    // The status panel's figure view: every figure variant's poses (the
    // last variant is also the default one), and the frame over them.
    for (int32_t i = 0; i < 12; ++i)
        for (int32_t pose = 0; pose < figurePoses; ++pose)
            list.panel("DOBS", static_cast<uint16_t>(figureVariant(i) + pose), 80, 80, figurePose);
    list.panel("DOBS", 7133, 80, 80, figureFrame);
    for (uint16_t id = 10001; id <= 10003; ++id) // the player's cell flash
        list.panel("DOBS", id, 64, 64, flash);
    list.button("DOBS", 40005, 14, 14, 2, "x"); // a window's close button
    // Gauge bars in six sets: left end, body, right end.
    for (uint16_t set = 0; set < 6; ++set) {
        list.panel("DOBS", static_cast<uint16_t>(40009 + set), 10, 16, gaugeFrame);
        list.panel("DOBS", static_cast<uint16_t>(40015 + set), 96, 16, set % 3 == 2 ? darkPanel : healthBar);
        list.panel("DOBS", static_cast<uint16_t>(40021 + set), 10, 16, gaugeFrame);
    }
    // The pile windows' scroll strip and their container buttons.
    list.panel("DOBS", 40055, 16, 192, darkPanel);
    list.button("DOBS", 40056, 16, 16, 2);
    list.button("DOBS", 40058, 16, 16, 2);
    list.panel("DOBS", 40060, 16, 24, woodPanel);
    // Container windows: the inventory's background for each figure
    // variant, the belt, pouch, locker and the sack in 6 and 10 columns, the
    // sack's column buttons; the ground and counter windows.
    for (uint16_t id = 30001; id <= 30012; ++id)
        list.panel("DOBS", id, 408, 491, inventoryFace);
    list.panel("DOBS", 40000, 390, 134, woodPanel);
    list.panel("DOBS", 40001, 390, 134, woodPanel);
    list.panel("DOBS", 40002, 390, 310, woodPanel);
    list.panel("DOBS", 40003, 473, 377, woodPanel);
    list.panel("DOBS", 40004, 697, 264, woodPanel);
    for (uint16_t id = 40080; id <= 40086; id += 2)
        list.button("DOBS", id, 14, 28, 2, id % 4 == 0 ? "<" : ">");
    list.panel("DOBS", 40068, 276, 552, woodPanel);
    list.panel("DOBS", 40069, 276, 552, stonePanel);
    list.button("DOBS", 40070, 64, 40, 2, "Sack");
    list.button("DOBS", 40072, 64, 40, 2, "Pouch");
    list.button("DOBS", 40074, 64, 40, 2, "Belt");
}

// The advisors: their backgrounds, buttons and faces ("ADVS"), and the
// manager's own first pictures ("BUTN", "BACK", "FACE").
void advisorPictures(List& list) {
    list.button("ADVS", 1001, 80, 28, 2, "Yes");
    list.button("ADVS", 1003, 80, 28, 2, "No");
    list.button("ADVS", 1005, 80, 28, 2, "Ok");
    list.button("ADVS", 1007, 80, 28, 2, "Cancel");
    list.button("ADVS", 1009, 80, 28, 2, "All");
    list.panel("ADVS", 2001, 372, 165, parchment);
    list.panel("ADVS", 2002, 372, 165, parchment);
    list.panel("ADVS", 2003, 366, 189, parchment);
    // The quantity prompt: its question at (200, 60), its entry at (61, 211)
    // and its buttons' row at 271 lie on it.
    list.panel("ADVS", 2004, 480, 310, parchment);
    list.panel("ADVS", 2005, 570, 570, choiceFace); // the choice dialog's face
    // The choice dialog's arrows: up 2006 to 2012, down 2014 to 2020 by how
    // much lies beyond (2012 and 2020: nothing), each with its pressed
    // picture.
    for (uint16_t id = 2006; id <= 2013; ++id)
        list.panel("ADVS", id, 40, 24, arrowUp);
    for (uint16_t id = 2014; id <= 2021; ++id)
        list.panel("ADVS", id, 40, 24, arrowDown);
    for (uint16_t face = 10001; face <= 10028; ++face)
        list.picture("ADVS", face, 84, 84, RecordKind::face);
    list.button("BUTN", 1, 60, 24, 2, "Ok");
    list.panel("BACK", 1, 300, 130, parchment);
    list.picture("FACE", 1, 64, 64, RecordKind::face);
}

// The game's menus: titles, entries and the pull-downs' edges, each with
// its highlighted picture at id + 1.
void menuPictures(List& list) {
    const std::pair<uint16_t, const char*> titles[] = {
        {1020, "Game"}, {1022, "Character"}, {1024, "Options"}, {1026, "Macros"}, {1028, "Help"}};
    for (const auto& [id, name] : titles) {
        list.panel("MENU", id, 80, 20, menuPicture, name);
        list.panel("MENU", static_cast<uint16_t>(id + 1), 80, 20, menuPicture, name);
    }
    const std::pair<uint16_t, const char*> entries[] = {
        {1000, "Quit"},          {1002, "Attributes"},    {1004, "Skills"},     {1006, "Client Options"},
        {1008, "Game Options"},  {1010, "Reset Windows"}, {1012, "Macro List"}, {1014, "Group Editor"},
        {1016, "Help Contents"}, {1018, "Context Help"},
    };
    for (const auto& [id, name] : entries) {
        list.panel("MENU", id, 150, 22, menuPicture, name);
        list.panel("MENU", static_cast<uint16_t>(id + 1), 150, 22, menuPicture, name);
    }
    for (uint16_t edge = 1030; edge <= 1033; ++edge)
        list.panel("MENU", edge, 150, 6, menuEdge);
}

// The character sheets' pips and backgrounds ("SKLS") and the effect icons
// ("DISC").
void sheetPictures(List& list) {
    for (uint16_t id = 1000; id <= 1010; ++id)
        list.panel("SKLS", id, 16, 16, pip);
    list.panel("SKLS", 2002, 8, 8, pip);
    list.panel("SKLS", 4001, 800, 600, attributesPage);
    list.panel("SKLS", 5001, 800, 600, skillsPage);
    // The trainer window: skill icons, the cell frames, the backgrounds by
    // class and the four buttons.
    for (uint16_t icon = 6001; icon <= 6016; ++icon)
        list.panel("SKLS", icon, 64, 64, skillIcon);
    list.panel("SKLS", 7001, 72, 85, skillCell);
    list.panel("SKLS", 7002, 72, 85, buttonLit);
    for (uint16_t id = 8001; id <= 8007; ++id)
        list.panel("SKLS", id, 800, 600, trainerPage);
    const char* trainerButtons[4] = {"Assess", "Amount", "Dedicate", "Train"};
    for (int32_t i = 0; i < 4; ++i)
        list.button("SKLS", static_cast<uint16_t>(10001 + 2 * i), 80, 28, 2, trainerButtons[i]);
    for (uint16_t icon = 2001; icon <= 2015; ++icon)
        list.panel("DISC", icon, 24, 24, disciplineIcon);
    for (uint16_t overlay = 2050; overlay <= 2056; ++overlay)
        list.panel("DISC", overlay, 24, 24, statusMark);
}

// The shop window ("SHOP"): its 528 by 528 board, the keepers' portraits
// (between the rows of the board's middle)
// and the picture of an empty row; its sack button and corner buttons are
// the pile windows' "DOBS" 40070 and the windows' 40005.
void shopPictures(List& list) {
    list.panel("SHOP", 1001, 528, 528, woodPanel);
    for (int32_t keeper = 0; keeper < keeperPictures; ++keeper)
        list.picture("SHOP", static_cast<uint16_t>(firstKeeperPortrait + keeper), 260, 160, RecordKind::face);
    list.panel("SHOP", 4001, 64, 64, darkPanel);
}

// Tooltip texts by help number.
void tips(List& list) {
    const std::pair<uint16_t, const char*> texts[] = {
        {1017, "Messages"},
        {1022, "Health"},
        {1023, "Energy"},
        {1024, "Score or level: click to switch"},
        {1025, "Your figure"},
        {1026, "Left hand"},
        {1027, "Right hand"},
        {1028, "Encumbrance"},
        {1030, "Command line"},
        {1031, "Ready"},
        {1072, "Item for sale"},
        {1073, "Gold in your sack"},
        {1074, "Your sack: drop a purchase here"},
    };
    for (const auto& [id, text] : texts)
        list.text("TOOL", id, text);
    const char* slots[11] = {"Head", "Neck", "Body",      "Arms",       "Hands", "Waist",
                             "Legs", "Feet", "Left ring", "Right ring", "Back"};
    for (uint16_t id = 1084; id <= 1094; ++id)
        list.text("TOOL", id, slots[id - 1084]);
    // The skills by their help numbers, which the trainer's cells and the
    // skills sheet share, then the trainer's buttons.
    for (int32_t skill = 1; skill <= skillCount; ++skill)
        list.text("TOOL", static_cast<uint16_t>(1032 + skill), skillName(skill));
    const char* trainerTips[4] = {
        "Assess the selected skill", "Train the selected skill for an amount of gold",
        "Dedicate yourself to the trainer's class", "Train the skill you know least, for up to 50 gold"};
    for (uint16_t id = 1049; id <= 1052; ++id)
        list.text("TOOL", id, trainerTips[id - 1049]);
}

// Sound effects: the click, the combat sounds, the sack's and the sheets'.
void sounds(List& list) {
    const char* samples[] = {"thud.mp3", "growl.mp3", "creak.mp3"};
    list.sound("SNDS", 201, "click.mp3");
    for (uint16_t id = 3000; id <= 3062; ++id)
        list.sound("SNDS", id, samples[id % 3]);
    list.sound("SNDS", 4102, "chime.mp3");
    for (uint16_t id : {10000, 10007, 10008})
        list.sound("SNDS", id, "chime.mp3");
    list.sound("SNDS", 10009, "coins.mp3");
    list.sound("SNDS", 10010, "coins.mp3");
    list.sound("SNDS", 20006, "chime.mp3");
}

} // namespace

// The glyph fonts: their BDF source, ink colour and width row. The figure
// fonts (9 to 12) are 19 rows high, the height of the counters' readout, so
// that a redraw of its background covers the figures it replaces.
const std::vector<GlyphFont>& glyphFonts() {
    static const std::vector<GlyphFont> fonts = {
        {0, "9x15", 0xf0e0b0, 0, 16},   {1, "9x15B", 0xf8e8a0, 0, 16},  {2, "9x15", 0x302010, 0, 16},
        {3, "9x15B", 0xffffff, 0, 16},  {4, "9x15", 0xd0d0d0, 0, 16},   {5, "9x15B", 0xf0c040, 0, 16},
        {6, "9x15", 0x90e090, 0, 16},   {7, "9x15", 0xf09090, 0, 16},   {8, "9x15B", 0x90b0f0, 0, 16},
        {9, "9x18B", 0xffffff, 1, 19},  {10, "9x18B", 0xf8e070, 1, 19}, {11, "9x18B", 0xf05050, 1, 19},
        {12, "9x18B", 0x70c0f8, 1, 19},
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

int32_t glyphPictureWidth(int32_t row) {
    int32_t widest = 1;
    for (int32_t code = 32; code < 127; ++code)
        widest = std::max(widest, glyphWidth(row, code));
    return widest;
}

std::vector<ManifestEntry> gameManifest() {
    List list;
    mapPictures(list);
    glyphPictures(list);
    macros(list);
    interfacePictures(list);
    advisorPictures(list);
    menuPictures(list);
    sheetPictures(list);
    shopPictures(list);
    tips(list);
    sounds(list);
    return list.entries;
}

std::vector<ManifestEntry> systemManifest() {
    // The toolkit's own archive: the frame's close button, up and pressed.
    List list;
    list.button("BTNS", 1, 14, 14, 2, "x");
    return list.entries;
}

} // namespace demo
