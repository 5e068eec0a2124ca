// The map's mouse input on a scene in the headless toolkit: pointer moves
// and clicks over cells, creatures, doors and objects in each cursor mode,
// with the exact bytes sent to the host, the lines the command line ran,
// and the cursor the front end was asked to show; the hover highlights of
// doors (both halves of a double door) and objects; the hostile flash of
// the map tick and the player's idle poses.
#include "core/command_sender.h"
#include "core/host_call_recorder.h"
#include "core/host_stream_parser.h"
#include "core/key_set.h"
#include "core/preferences.h"
#include "frontend/services/cursors.h"
#include "map/cursor_manager.h"
#include "map/map_tick.h"
#include "map/move_hex.h"
#include "map/run_time_random.h"
#include "map/tests/map_fixture.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace map_test;

constexpr uint16_t groundPicture = 100;
constexpr uint16_t doorTile = 0x21a0; // low byte 0xa0: the other half lies west
constexpr uint16_t pointableObject = 0x715e;
constexpr uint16_t critterPicture = 7000;
constexpr uint32_t ground = 0x404040;
constexpr uint32_t flashColours[3] = {0xff00ff, 0x00ffff, 0xffff00};

class RecordingSender : public CommandSender {
  public:
    CommandSender& sendByte(uint8_t byte) override {
        bytes += static_cast<char>(byte);
        return *this;
    }
    CommandSender& sendString(const char* text) override {
        bytes += text;
        return *this;
    }
    std::string bytes;
};

// The command line's typing rules: a blank before typed text unless the
// line is blank or one character long; "\r" runs the line at once.
class ScriptLine : public MapCommandLine {
  public:
    void typeText(const char* text) override {
        if (line.find_first_not_of(' ') != std::string::npos && line.size() != 1)
            line += ' ';
        for (const char* c = text; *c; ++c) {
            if (*c == '\r') {
                execute(2);
                return;
            }
            line += *c;
        }
    }
    void reset() override {
        line.clear();
        ++resets;
    }
    std::string text() override { return line; }
    void execute(int32_t) override {
        executed.push_back(line);
        line.clear();
    }
    std::string line;
    std::vector<std::string> executed;
    int32_t resets = 0;
};

struct Links : MapPanelLink, MapHoldingsLink, MapCharacterLink {
    void showHostReady() override {}
    bool counterButtonEnabled() override { return false; }
    bool lockerButtonEnabled() override { return false; }
    void setCounterButton(bool) override {}
    void setLockerButton(bool) override {}
    void openLockerWindow() override { ++lockerOpened; }
    void discussWith(int32_t record) override { discussed.push_back(record); }
    bool dealingWindowOpen() override { return dealing; }
    bool choiceDialogOpen() override { return choosing; }
    int32_t figureState() override { return state; }
    void setFigureState(int32_t value) override { state = value; }

    int32_t lockerOpened = 0;
    std::vector<int32_t> discussed;
    bool dealing = false;
    bool choosing = false;
    int32_t state = 3;
};

// A seed of the run-time generator whose numbers take the wanted road.
uint32_t seedFor(const std::function<bool(RunTimeRandom&)>& wanted) {
    for (uint32_t seed = 0;; ++seed) {
        RunTimeRandom probe(seed);
        if (wanted(probe))
            return seed;
    }
}

// The cursor the front end was last asked for.
std::string shownCursor() {
    if (currentFrontCursor() == FrontCursor::standardArrow)
        return "default";
    return currentCursorRequest().choice.name;
}

class MapInputScene : public MapScreen {
  protected:
    MapInputScene() {
        archive.put("MV64", groundPicture, solidCell(ground));
        archive.put("MV64", critterPicture, solidCell(0x800000));
        archive.put("MV64", doorTile, solidCell(0x603010));
        // The door's shape: its left half.
        archive.put("DOOR", doorTile,
                    cellPicture([](int32_t x, int32_t) { return x < 32 ? 0xc0a000u : key; }));
        archive.put("DOOR", doorTile + 1, solidCell(key));
        // The object's shape: a square in the middle.
        archive.put("MV64", pointableObject, cellPicture([](int32_t x, int32_t y) {
                        return x >= 20 && x < 44 && y >= 20 && y < 44 ? 0x20c020u : key;
                    }));
        for (int32_t i = 0; i < 3; ++i)
            archive.put("DOBS", static_cast<uint16_t>(MapTickTimer::firstFlashPicture + i),
                        solidCell(flashColours[i]));
        openMap();
        manager.addGameCursors();
        cursorManager = &manager;
        map->setCommandSender(&sender);
        map->setCommandLine(&line);
        map->setPanelLink(&links);
        map->setHoldingsLink(&links);
        map->setCharacterLink(&links);
        for (int32_t n = 0; n < 81; ++n)
            map->setTerrain(n, groundPicture);
        map->redrawDirty(true);
        map->clearMarks();
        keySet.reset();
        std::snprintf(keySet.macro(1).command, sizeof keySet.macro(1).command, "attack");
        keySet.macro(1).icon = 2500;
        keySet.lastMacro = 1;
        keySet.targetingMacro = 0;
        prefs.allowNonHostileTargetting = 0;
        setCursorMode(cursorNormal);
        // The pointer starts off the map, wherever an earlier test left it.
        screen.movePointer(790, 590);
        screen.runUntilIdle();
    }
    ~MapInputScene() override {
        setCursorMode(cursorNormal);
        cursorManager = nullptr;
    }

    // The screen point that shows point (x, y) of cell n.
    static int32_t cellScreenX(int32_t n, int32_t x) { return screenX(n % 9 * 64 + x); }
    static int32_t cellScreenY(int32_t n, int32_t y) { return screenY(n / 9 * 64 + y); }
    void moveTo(int32_t n, int32_t x = 32, int32_t y = 32) {
        screen.movePointer(cellScreenX(n, x), cellScreenY(n, y));
        screen.runUntilIdle();
    }
    void clickAt(int32_t n, int32_t x = 32, int32_t y = 32) {
        screen.click(cellScreenX(n, x), cellScreenY(n, y));
        screen.runUntilIdle();
    }
    // A creature of record n on a cell.
    void placeCritter(int32_t n, int32_t cell, int32_t flags, uint8_t kind, uint32_t id) {
        CritterFields fields;
        fields.record = n;
        fields.cell = cell;
        fields.firstValue = critterPicture;
        fields.health = 100;
        fields.flags = flags;
        fields.equipment[0] = fields.equipment[1] = fields.equipment[2] = 0x2020;
        fields.kind = kind;
        fields.sex = 'M';
        fields.name = "Gorm";
        map->setCritter(fields);
        map->setCritterId(n, id);
        map->redrawDirty(false);
    }

    // The screen pixel that shows point (x, y) of cell n.
    uint32_t cellPixel(int32_t n, int32_t x, int32_t y) const {
        return screen.pixel(cellScreenX(n, x), cellScreenY(n, y));
    }
    // Whether a white pixel shows on row y of cell n.
    bool whiteOnRow(int32_t n, int32_t y) const {
        for (int32_t x = 23; x < 64; ++x)
            if (cellPixel(n, x, y) == 0xffffff)
                return true;
        return false;
    }

    CursorManager manager;
    RecordingSender sender;
    ScriptLine line;
    Links links;
};

// One script: the scene's changes, the pointer's moves and clicks, and what
// must come of them.
struct Pointer {
    bool click;
    int32_t cell, x, y;
};
struct Script {
    const char* name;
    std::function<void(MapInputScene&, MapView&)> arrange;
    std::vector<Pointer> pointer;
    std::string sent;
    std::vector<std::string> executed;
    std::string line;
    std::string cursor;
};

// Scripts show by their names in failure reports.
void PrintTo(const Script& script, std::ostream* out) {
    *out << script.name;
}

class MapScripts : public MapInputScene, public ::testing::WithParamInterface<Script> {
  public:
    void place(int32_t n, int32_t cell, int32_t flags, uint8_t kind, uint32_t id) {
        placeCritter(n, cell, flags, kind, id);
    }
    ScriptLine& commandLine() { return line; }
    Links& gameLinks() { return links; }
};

const Script scripts[] = {
    {"MoveClickSendsColumnThenRow",
     [](MapInputScene&, MapView& m) { m.setCellFlags(41, cellMoveTarget); },
     {{true, 41, 32, 32}},
     "\x02M 5 4\r",
     {},
     "",
     "default"},
    {"CellCornersMapToTheCellDrawnThere",
     [](MapInputScene&, MapView& m) {
         m.setCellFlags(41, cellMoveTarget);
         m.setCellFlags(42, cellMoveTarget);
     },
     {{true, 41, 63, 63}, {true, 42, 0, 0}},
     "\x02M 5 4\r\x02M 6 4\r",
     {},
     "",
     "default"},
    {"ThePlayersCellSendsNothing",
     [](MapInputScene&, MapView& m) { m.setCellFlags(40, cellMoveTarget); },
     {{true, 40, 32, 32}},
     "",
     {},
     "",
     "default"},
    {"AHostileCreatureShowsTheMacroCursorAndIsTargeted",
     [](MapInputScene& s, MapView&) { static_cast<MapScripts&>(s).place(5, 42, critterHostile, 0, 77); },
     {{false, 42, 32, 32}, {true, 42, 32, 32}},
     "",
     {"attack #77"},
     "",
     "default"},
    {"HoveringAHostileCreatureWithAnAttackSpellArmed",
     [](MapInputScene& s, MapView&) {
         keySet.macro(1).icon = 2600;
         static_cast<MapScripts&>(s).place(5, 42, critterHostile, 0, 77);
     },
     {{false, 42, 32, 32}},
     "",
     {},
     "",
     "atkspll"},
    {"HoveringWithATouchMacroArmedInSpellModeShowsSpell",
     [](MapInputScene& s, MapView&) {
         keySet.macro(1).icon = 2525;
         setCursorMode(cursorSpell);
         static_cast<MapScripts&>(s).place(5, 42, critterHostile, 0, 77);
     },
     {{false, 42, 32, 32}},
     "",
     {},
     "",
     "spell"},
    {"ATypedLookIsCompletedWithAt",
     [](MapInputScene& s, MapView&) {
         static_cast<MapScripts&>(s).place(5, 42, critterHostile, 0, 77);
         static_cast<MapScripts&>(s).commandLine().line = "look";
     },
     {{true, 42, 32, 32}},
     "",
     {"look at #77"},
     "",
     "default"},
    {"ATypedFormCommandIsCompletedWithAt",
     [](MapInputScene& s, MapView&) {
         static_cast<MapScripts&>(s).place(5, 42, critterHostile, 0, 77);
         static_cast<MapScripts&>(s).commandLine().line = "FORM fire";
     },
     {{true, 42, 32, 32}},
     "",
     {"FORM fire at #77"},
     "",
     "default"},
    {"AFriendlyCreatureWithThePreferenceOffResetsTheLine",
     [](MapInputScene& s, MapView&) {
         static_cast<MapScripts&>(s).place(5, 42, 0, 0, 77);
         static_cast<MapScripts&>(s).commandLine().line = "look";
     },
     {{true, 42, 32, 32}},
     "",
     {},
     "",
     "default"},
    {"AFriendlyCreatureWithThePreferenceOnIsTargeted",
     [](MapInputScene& s, MapView&) {
         prefs.allowNonHostileTargetting = 1;
         static_cast<MapScripts&>(s).place(5, 42, 0, 0, 77);
     },
     {{true, 42, 32, 32}},
     "",
     {"attack #77"},
     "",
     "default"},
    {"AKeeperSendsItsPriceList",
     [](MapInputScene& s, MapView&) { static_cast<MapScripts&>(s).place(5, 42, 0, 10, 1); },
     {{true, 42, 32, 32}},
     "\x02prices 5\r",
     {},
     "",
     "default"},
    {"AKeeperOfTheOtherPriceListKind",
     [](MapInputScene& s, MapView&) { static_cast<MapScripts&>(s).place(7, 42, 0, 15, 1); },
     {{true, 42, 32, 32}},
     "\x02prices 7\r",
     {},
     "",
     "default"},
    {"ATargetedClickEndsTheDoorMode",
     [](MapInputScene& s, MapView& m) {
         static_cast<MapScripts&>(s).place(5, 42, critterHostile, 0, 77);
         m.setCellFlags(41, cellMoveTarget);
         setCursorMode(cursorDoor);
     },
     // The next click on a cell is a move again.
     {{true, 42, 32, 32}, {true, 41, 32, 32}},
     "\x02M 5 4\r",
     {"attack #77"},
     "",
     "default"},
    {"ATrainerSendsItsList",
     [](MapInputScene& s, MapView&) { static_cast<MapScripts&>(s).place(6, 42, 0, 50, 1); },
     {{true, 42, 32, 32}},
     "\x02TRAIN 6 0 0\r",
     {},
     "",
     "default"},
    {"AToolModeIgnoresCreatureClicks",
     [](MapInputScene& s, MapView&) {
         static_cast<MapScripts&>(s).place(5, 42, critterHostile, 0, 77);
         setCursorMode(0x4000);
     },
     {{true, 42, 32, 32}},
     "",
     {},
     "",
     "default"},
    {"AnObjectClickedOnItsShape",
     [](MapInputScene&, MapView& m) {
         m.setAdornment(50, pointableObject);
         m.setCellFlags(50, cellHighlights | cellMoveTarget);
     },
     {{true, 50, 32, 32}},
     "\x02"
     "A 5 5 0\r",
     {},
     "",
     "default"},
    {"AnObjectWithoutTheHighlightFlagIsAMove",
     [](MapInputScene&, MapView& m) {
         m.setAdornment(50, pointableObject);
         m.setCellFlags(50, cellMoveTarget);
     },
     {{true, 50, 32, 32}},
     "\x02M 5 5\r",
     {},
     "",
     "default"},
    {"AHiddenCreaturesFigureShowsItsCursor",
     [](MapInputScene& s, MapView& m) {
         static_cast<MapScripts&>(s).place(5, 42, critterHostile | critterHidden, 0, 77);
         m.setCellId(44, critterPicture);
     },
     {{false, 44, 32, 32}},
     "",
     {},
     "",
     "target"},
    {"AHiddenCreaturesFigureIsTargeted",
     [](MapInputScene& s, MapView& m) {
         static_cast<MapScripts&>(s).place(5, 42, critterHostile | critterHidden, 0, 77);
         m.setCellId(44, critterPicture);
         m.setCellFlags(44, cellMoveTarget);
     },
     {{true, 44, 32, 32}},
     "",
     {"attack #77"},
     "",
     "default"},
    {"AnObjectCellClickedOffTheShapeMoves",
     [](MapInputScene&, MapView& m) {
         m.setAdornment(50, pointableObject);
         m.setCellFlags(50, cellHighlights | cellMoveTarget);
     },
     {{true, 50, 4, 4}},
     "\x02M 5 5\r",
     {},
     "",
     "default"},
    {"TheDoorModeClosesAnOpenDoorNorth",
     [](MapInputScene&, MapView& m) {
         m.setDrawID(31, doorTile);
         m.cells[31].multiPart = 5;
         setCursorMode(cursorDoor);
     },
     {{true, 31, 32, 32}},
     "",
     {"close N"},
     "",
     "default"},
    {"TheDoorModeOpensAClosedDoorWest",
     [](MapInputScene&, MapView& m) {
         m.setDrawID(39, doorTile);
         setCursorMode(cursorDoor);
     },
     {{true, 39, 32, 32}},
     "",
     {"open W"},
     "",
     "default"},
    {"TheDoorModeEmptiesTheLineFirst",
     [](MapInputScene& s, MapView& m) {
         m.setDrawID(39, doorTile);
         setCursorMode(cursorDoor);
         static_cast<MapScripts&>(s).commandLine().line = "look";
     },
     {{true, 39, 32, 32}},
     "",
     {"open W"},
     "",
     "default"},
    {"TheDoorModeOnADiagonalDoesNothing",
     [](MapInputScene&, MapView& m) {
         m.setDrawID(30, doorTile);
         setCursorMode(cursorDoor);
     },
     {{true, 30, 32, 32}},
     "",
     {},
     "",
     "default"},
    // The door tiles' ends, each on another straight side, and the tiles
    // just outside them.
    {"TheDoorModeOpensTheFirstDoorTileEast",
     [](MapInputScene&, MapView& m) {
         m.setDrawID(41, 0x2199);
         setCursorMode(cursorDoor);
     },
     {{true, 41, 32, 32}},
     "",
     {"open E"},
     "",
     "default"},
    {"TheDoorModeOpensTheLastDoorTileSouth",
     [](MapInputScene&, MapView& m) {
         m.setDrawID(49, 0x21bb);
         setCursorMode(cursorDoor);
     },
     {{true, 49, 32, 32}},
     "",
     {"open S"},
     "",
     "default"},
    {"TheDoorModeLeavesTheTilesBesideTheDoorTiles",
     [](MapInputScene&, MapView& m) {
         m.setDrawID(39, 0x2198);
         m.setDrawID(31, 0x21bc);
         setCursorMode(cursorDoor);
     },
     {{true, 39, 32, 32}, {true, 31, 32, 32}},
     "",
     {},
     "",
     "default"},
    {"TheDoorModeOnEveryDiagonalDoesNothing",
     [](MapInputScene&, MapView& m) {
         for (const int32_t n : {30, 32, 48, 50}) {
             m.setDrawID(n, doorTile);
             m.cells[n].multiPart = 5;
         }
         setCursorMode(cursorDoor);
     },
     {{true, 30, 32, 32}, {true, 32, 32, 32}, {true, 48, 32, 32}, {true, 50, 32, 32}},
     "",
     {},
     "",
     "default"},
    {"ASpellModeStepsThePathOneCellAtATime",
     [](MapInputScene&, MapView&) { setCursorMode(0x2); },
     // The command line puts no blank after a line of one character.
     {{true, 41, 32, 32}, {true, 42, 32, 32}, {true, 34, 32, 32}},
     "",
     {},
     "EE NE",
     "default"},
    {"ASpellModeOnACellWithoutADirectionDoesNothing",
     [](MapInputScene&, MapView&) { setCursorMode(0x2); },
     {{true, 60, 32, 32}},
     "",
     {},
     "",
     "default"},
    {"ASpellModeOnASpellTargetTypesTheCell",
     [](MapInputScene&, MapView& m) {
         setCursorMode(0x2);
         m.setCellFlags(41, cellSpellTarget);
     },
     {{true, 41, 32, 32}},
     "",
     {" #41"},
     "",
     "default"},
    {"ADealingWindowHoldsTheMapsClicks",
     [](MapInputScene& s, MapView& m) {
         m.setCellFlags(41, cellMoveTarget);
         static_cast<MapScripts&>(s).gameLinks().dealing = true;
     },
     {{true, 41, 32, 32}},
     "",
     {},
     "",
     "default"},
    {"AChoiceDialogHoldsTheMapsClicks",
     [](MapInputScene& s, MapView& m) {
         m.setCellFlags(41, cellMoveTarget);
         static_cast<MapScripts&>(s).gameLinks().choosing = true;
     },
     {{true, 41, 32, 32}},
     "",
     {},
     "",
     "default"},
};

TEST_P(MapScripts, SendsTypesAndShows) {
    const Script& script = GetParam();
    script.arrange(*this, *map);
    screen.runUntilIdle();
    for (const Pointer& p : script.pointer)
        if (p.click)
            clickAt(p.cell, p.x, p.y);
        else
            moveTo(p.cell, p.x, p.y);
    EXPECT_EQ(sender.bytes, script.sent);
    EXPECT_EQ(line.executed, script.executed);
    EXPECT_EQ(line.line, script.line);
    EXPECT_EQ(shownCursor(), script.cursor);
}

INSTANTIATE_TEST_SUITE_P(OnAScene, MapScripts, ::testing::ValuesIn(scripts),
                         [](const ::testing::TestParamInfo<Script>& info) {
                             return std::string(info.param.name);
                         });

// Every value of the mode word, one at a time: a click on a cell is a
// targeted action from 0x2 to 0x200000 and a move otherwise; the wand and
// tool modes ignore clicks on creatures; the targeting modes keep the
// cursor over a creature, the others show the creature's cursor ("spell"
// for 0x800, none of its own for the second wand, else the armed macro's).
TEST_F(MapInputScene, EveryModeValueClicksAndHoversByItsMasks) {
    const uint32_t modes[] = {0x1,     0x2,     0x4,     0x8,      0x10,     0x20,     0x40,     0x80,
                              0x100,   0x200,   0x800,   0x1000,   0x2000,   0x4000,   0x8000,   0x10000,
                              0x20000, 0x40000, 0x80000, 0x100000, 0x200000, 0x800000, 0x1000000};
    const std::set<uint32_t> targeting{0x2,    0x4,     0x8,     0x10,    0x20,    0x40,
                                       0x80,   0x100,   0x200,   0x1000,  0x2000,  0x4000,
                                       0x8000, 0x10000, 0x20000, 0x40000, 0x80000, 0x100000};
    const std::set<uint32_t> tools{0x4000, 0x8000, 0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 0x1000000};
    placeCritter(5, 42, critterHostile, 0, 77);
    map->setCellFlags(41, cellMoveTarget);
    for (const uint32_t mode : modes) {
        SCOPED_TRACE(testing::Message() << std::hex << mode);
        const bool targeted = mode >= 0x2 && mode <= 0x200000;
        // A cell click.
        setCursorMode(cursorNormal);
        map->clearMarks();
        setCursorMode(mode);
        sender.bytes.clear();
        line.line.clear();
        line.executed.clear();
        clickAt(41);
        if (!targeted)
            EXPECT_EQ(sender.bytes, "\x02M 5 4\r");
        else
            EXPECT_EQ(sender.bytes, "");
        EXPECT_EQ(line.line, targeted && mode != cursorDoor ? "E" : "");
        // A creature click.
        sender.bytes.clear();
        line.line.clear();
        clickAt(42);
        const bool acted = !sender.bytes.empty() || !line.executed.empty() || !line.line.empty();
        EXPECT_EQ(acted, tools.count(mode) == 0);
        // The cursor over a creature, entered from a cell without one (a
        // completed command may have ended the mode).
        moveTo(43);
        setCursorMode(mode);
        manager.setCursor("wait");
        moveTo(42);
        // Leaving the empty cell shows "default" unless the mode targets; the
        // second wand then leaves it as it is.
        const char* cursor = targeting.count(mode)      ? "wait"
                             : mode == cursorSpell      ? "spell"
                             : mode == cursorSecondWand ? "default"
                                                        : "target";
        EXPECT_EQ(shownCursor(), cursor);
        moveTo(43);
    }
}

// The cursor over a creature by the armed macro's icon: from 2560 on an
// attack spell, 2525 a touch, any other the target; the macro waiting for a
// target wins over the one last run; the door and default modes show the
// macro's cursor too; a friendly creature with the preference off shows
// none of its own.
TEST_F(MapInputScene, TheCursorOverACreatureFollowsTheArmedMacrosIcon) {
    constexpr int32_t none = -1;
    const struct Row {
        uint32_t mode;
        int32_t pendingIcon, lastIcon;
        int32_t flags;
        uint16_t allowFriendly;
        const char* cursor;
    } rows[] = {
        {cursorNormal, none, 2560, critterHostile, 0, "atkspll"},
        {cursorNormal, none, 2559, critterHostile, 0, "target"},
        {cursorNormal, none, 65535, critterHostile, 0, "atkspll"},
        {cursorNormal, none, 2525, critterHostile, 0, "touch"},
        {cursorNormal, none, 2524, critterHostile, 0, "target"},
        {cursorNormal, none, 2526, critterHostile, 0, "target"},
        {cursorNormal, 2560, 2525, critterHostile, 0, "atkspll"},
        {cursorNormal, 2525, 2560, critterHostile, 0, "touch"},
        {cursorNormal, 2559, 2560, critterHostile, 0, "target"},
        {cursorDoor, none, 2560, critterHostile, 0, "atkspll"},
        {0x800000, none, 2525, critterHostile, 0, "touch"},
        // Leaving the empty cell showed "default"; the creature keeps it.
        {cursorNormal, none, 2560, 0, 0, "default"},
        {cursorNormal, none, 2560, 0, 1, "atkspll"},
    };
    placeCritter(5, 42, critterHostile, 0, 77);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.mode << std::dec << " " << row.pendingIcon << " "
                                        << row.lastIcon << " flags " << row.flags);
        placeCritter(5, 42, row.flags, 0, 77);
        prefs.allowNonHostileTargetting = row.allowFriendly;
        keySet.macro(1).icon = static_cast<uint16_t>(row.lastIcon);
        keySet.macro(2).icon = static_cast<uint16_t>(row.pendingIcon == none ? 0 : row.pendingIcon);
        keySet.targetingMacro = row.pendingIcon == none ? 0 : 2;
        moveTo(43);
        setCursorMode(row.mode);
        manager.setCursor("wait");
        moveTo(42);
        EXPECT_EQ(shownCursor(), row.cursor);
    }
    // Leaving the creature shows the default cursor again.
    moveTo(43);
    EXPECT_EQ(shownCursor(), "default");
    keySet.targetingMacro = 0;
}

TEST_F(MapInputScene, AKeeperWhoDiscussesSendsPricesThenTheTalk) {
    placeCritter(5, 42, 0, 18, 1);
    clickAt(42);
    EXPECT_EQ(sender.bytes, "\x02prices 5\r");
    EXPECT_EQ(links.discussed, std::vector<int32_t>{5});
    EXPECT_EQ(map->critterRecords().selectedIndex(), 5);
    // The host's notices read the keeper's picture (a male keeper's) through the map.
    EXPECT_TRUE(map->shopKeeperPicture() == 10003 || map->shopKeeperPicture() == 10004)
        << map->shopKeeperPicture();
}

TEST_F(MapInputScene, TheLockerBesideThePlayerOpensItsWindow) {
    map->setSecondAdornment(41, 0x7021);
    map->setSecondAdornment(31, 0x7021);
    clickAt(41);
    EXPECT_EQ(links.lockerOpened, 1);
    clickAt(31);
    EXPECT_EQ(links.lockerOpened, 1);
}

TEST_F(MapInputScene, ClearMarksGivesThePlayersNeighboursTheirDirections) {
    keySet.targetingMacro = 3;
    map->clearMarks();
    EXPECT_EQ(keySet.targetingMacro, 0) << "no macro waits for a target any more";
    for (int32_t n = 0; n < 81; ++n) {
        int32_t expected = -1;
        for (int32_t d = 0; d < 8; ++d)
            if (MapView::neighbourCell(40, d) == n)
                expected = d;
        ASSERT_EQ(moveHexCells[n]->direction, expected) << n;
    }
    EXPECT_EQ(lastPathCell, 40);
    // A corner cell marks only its neighbours inside the grid.
    MoveHex::clearPathDirections();
    MoveHex::markNeighbours(*map, 0);
    EXPECT_EQ(moveHexCells[1]->direction, 2);
    EXPECT_EQ(moveHexCells[9]->direction, 4);
    EXPECT_EQ(moveHexCells[10]->direction, 3);
    EXPECT_EQ(moveHexCells[41]->direction, -1);
}

TEST_F(MapInputScene, ThePathStopsGrowingAfterSixSteps) {
    setCursorMode(0x2);
    for (const int32_t n : {41, 42, 43, 44, 53, 62, 71})
        clickAt(n);
    EXPECT_EQ(line.line, "EE E E S S S");
    EXPECT_EQ(pathLength, 6);
    EXPECT_EQ(pathCells[5], 62);
    EXPECT_EQ(pathCells[6], 71);
}

TEST_F(MapInputScene, LeavingACreatureRestoresTheDefaultCursor) {
    placeCritter(5, 42, critterHostile, 0, 77);
    // The hovered creature's yellow name box shows at the cell's top, and
    // goes when the pointer leaves.
    EXPECT_NE(cellPixel(42, 32, 2), 0xffff00u);
    moveTo(42);
    EXPECT_EQ(shownCursor(), "target");
    EXPECT_EQ(map->cells[42].hovered, 1u);
    EXPECT_EQ(cellPixel(42, 32, 2), 0xffff00u);
    moveTo(43);
    EXPECT_EQ(shownCursor(), "default");
    EXPECT_EQ(map->cells[42].hovered, 0u);
    EXPECT_NE(cellPixel(42, 32, 2), 0xffff00u);
    // Leaving the map altogether puts it out as well.
    moveTo(42);
    ASSERT_EQ(cellPixel(42, 32, 2), 0xffff00u);
    screen.movePointer(790, 590);
    screen.runUntilIdle();
    EXPECT_NE(cellPixel(42, 32, 2), 0xffff00u);
    EXPECT_EQ(shownCursor(), "default");
    // In a targeting mode the cursor stays as the mode set it.
    setCursorMode(0x2);
    manager.setCursor("fire");
    moveTo(42);
    EXPECT_EQ(shownCursor(), "fire");
}

TEST_F(MapInputScene, ADoubleDoorHighlightsAsOneShapeWhileThePointerIsOnIt) {
    map->setDrawID(40, doorTile);
    map->setCellFlags(40, cellHighlights);
    map->redrawDirty(false);
    moveTo(40, 48, 32); // in the cell, off the door's shape
    EXPECT_EQ(map->cells[40].highlighted, 0u);
    moveTo(40, 10, 32);
    EXPECT_EQ(map->cells[40].highlighted, 1u);
    EXPECT_EQ(map->cells[40].openSide, 3);
    EXPECT_EQ(map->cells[39].doorNub, doorTile);
    EXPECT_EQ(map->cells[39].openSide, 4);
    // The white outline of the door shape shows on the screen.
    EXPECT_TRUE(whiteOnRow(40, 32));
    moveTo(40, 48, 32);
    EXPECT_EQ(map->cells[40].highlighted, 0u);
    EXPECT_EQ(map->cells[39].doorNub, 0u);
    EXPECT_EQ(map->cells[40].openSide, 3);
    EXPECT_EQ(map->cells[39].openSide, 4);
    EXPECT_FALSE(whiteOnRow(40, 32));
    // Leaving the cell from the door's shape puts the highlight out too.
    moveTo(40, 10, 32);
    ASSERT_TRUE(whiteOnRow(40, 32));
    moveTo(41);
    EXPECT_EQ(map->cells[40].highlighted, 0u);
    EXPECT_EQ(map->cells[39].doorNub, 0u);
    EXPECT_FALSE(whiteOnRow(40, 32));
}

TEST_F(MapInputScene, AnObjectHighlightsOnlyOverItsPixels) {
    map->setAdornment(50, pointableObject);
    map->setCellFlags(50, cellHighlights);
    map->redrawDirty(false);
    moveTo(50, 5, 5);
    EXPECT_EQ(map->cells[50].highlighted, 0u);
    EXPECT_FALSE(whiteOnRow(50, 30));
    moveTo(50, 20, 20); // the shape's corner pixel
    EXPECT_EQ(map->cells[50].highlighted, 1u);
    // The object's white outline shows on the screen, and goes with the pointer.
    EXPECT_TRUE(whiteOnRow(50, 30));
    moveTo(50, 19, 20);
    EXPECT_EQ(map->cells[50].highlighted, 0u);
    EXPECT_FALSE(whiteOnRow(50, 30));
    // Without the flag nothing highlights.
    map->setCellFlags(50, 0);
    moveTo(50, 30, 30);
    EXPECT_EQ(map->cells[50].highlighted, 0u);
}

TEST_F(MapInputScene, TheTickFlashesThePlayersCellWhileAHostileSharesIt) {
    PendingCellDraw pending;
    MapTickTimer* tick = MapTickTimer::install(pending, 40, map->archiveFile());
    tick->mainPanelBuilt = true;
    placeCritter(5, 40, critterHostile, 0, 77);
    screen.runUntilIdle();
    const uint32_t drawn = cellPixel(40, 32, 32);
    // Not armed: nothing is drawn over the cell.
    screen.advanceTicks(10);
    screen.runUntilIdle();
    EXPECT_EQ(cellPixel(40, 32, 32), drawn);
    pending.arm();
    for (int32_t frame = 0; frame < 4; ++frame) {
        screen.advanceTicks(10);
        screen.runUntilIdle();
        EXPECT_EQ(cellPixel(40, 32, 32), flashColours[frame % 3]) << frame;
    }
    // Without a hostile creature the cell is drawn plainly.
    map->removeCritter(5);
    map->redrawDirty(false);
    screen.advanceTicks(10);
    screen.runUntilIdle();
    EXPECT_EQ(cellPixel(40, 32, 32), ground);
    // A hostile creature between friendly ones in the cell flashes it too.
    placeCritter(5, 40, 0, 0, 77);
    placeCritter(6, 40, critterHostile, 0, 78);
    placeCritter(7, 40, 0, 0, 79);
    ASSERT_EQ(map->cells[40].critters.first(), map->critterRecords().record(5));
    screen.advanceTicks(10);
    screen.runUntilIdle();
    const uint32_t shown = cellPixel(40, 32, 32);
    EXPECT_TRUE(std::find(std::begin(flashColours), std::end(flashColours), shown) != std::end(flashColours))
        << std::hex << shown;
    MapTickTimer::remove(tick);
}

TEST_F(MapInputScene, TheFlashGoesOnAfterTheIdlePoseAndWaitsOnlyForTheHostsNewTerrain) {
    const uint16_t savedLevel = prefs.animationLevel;
    prefs.animationLevel = 0; // nothing else redraws the player's cell
    HostCallRecorder others;
    HostStreamParser parser(HostMessageSinks{*map, others, others, others, others, others});
    const auto feed = [&](const std::vector<uint8_t>& bytes) {
        for (uint8_t byte : bytes)
            parser.feed(byte);
    };
    PendingCellDraw pending;
    MapTickTimer* tick = MapTickTimer::install(pending, 40, map->archiveFile());
    tick->mainPanelBuilt = true;
    tick->seconds = [] { return std::time_t{100}; };
    tick->hostChangesPending = [&] { return parser.mapDirtyFlags().terrain; };
    placeCritter(5, 40, critterHostile, 0, 77);
    pending.arm();
    const auto step = [&] {
        screen.advanceTicks(10);
        screen.runUntilIdle();
        return cellPixel(40, 32, 32);
    };
    // The first tick flashes, then poses the figure: the player's cell is left dirty.
    links.state = 3;
    runTimeRandom().seed(seedFor([](RunTimeRandom& r) { return r.next() % 4 == 2; }));
    int32_t frame = 0;
    EXPECT_EQ(step(), flashColours[frame++]);
    EXPECT_NE(links.state, 3);
    EXPECT_EQ(map->cells[40].dirty, 1);
    for (; frame < 5; ++frame)
        EXPECT_EQ(step(), flashColours[frame % 3]) << frame;
    // A new terrain from the host holds the flash until the host's redraw letter.
    feed({'T', 0x00, static_cast<uint8_t>(groundPicture), '!', 0x00});
    const uint32_t held = cellPixel(40, 32, 32);
    EXPECT_EQ(step(), held);
    EXPECT_EQ(step(), held);
    feed({'r'});
    EXPECT_EQ(step(), flashColours[frame % 3]);
    MapTickTimer::remove(tick);
    prefs.animationLevel = savedLevel;
}

TEST_F(MapInputScene, TheIdlePoseChangesAtMostOncePerSecond) {
    PendingCellDraw pending;
    MapTickTimer tick(pending, nullptr);
    tick.mainPanelBuilt = true;
    std::time_t second = 100;
    tick.seconds = [&] { return second; };
    // Seeds that take each road of the pose: a number modulo 4 of 2 switches.
    tick.tick();
    second = 101;
    links.state = 3;
    runTimeRandom().seed(seedFor([](RunTimeRandom& r) { return r.next() % 4 == 2 && r.next() % 10 < 8; }));
    tick.tick();
    EXPECT_EQ(links.state, 10);
    tick.tick(); // the same second: nothing
    EXPECT_EQ(links.state, 10);
    second = 102;
    runTimeRandom().seed(seedFor([](RunTimeRandom& r) { return r.next() % 4 != 2; }));
    tick.tick();
    EXPECT_EQ(links.state, 3);
    second = 103;
    runTimeRandom().seed(seedFor([](RunTimeRandom& r) { return r.next() % 4 == 2 && r.next() % 10 == 9; }));
    tick.tick();
    EXPECT_EQ(links.state, 9);
    second = 104;
    runTimeRandom().seed(seedFor([](RunTimeRandom& r) { return r.next() % 4 == 2; }));
    tick.tick();
    EXPECT_EQ(links.state, 3);
}

// Every road of the idle pose, with the numbers at the ends of the first:
// a number modulo 10 below 8 gives pose 10, 8 gives 8 and 9 gives 9.
TEST_F(MapInputScene, EveryRoadOfTheIdlePose) {
    using Wanted = std::function<bool(RunTimeRandom&)>;
    auto switches = [](int32_t pose) -> Wanted {
        return [pose](RunTimeRandom& r) { return r.next() % 4 == 2 && (pose < 0 || r.next() % 10 == pose); };
    };
    const Wanted stays = [](RunTimeRandom& r) { return r.next() % 4 != 2; };
    struct Row {
        int32_t before;
        Wanted numbers;
        int32_t after;
    };
    const Row rows[] = {{3, switches(0), 10}, {3, switches(7), 10}, {3, switches(8), 8},
                        {3, switches(9), 9},  {8, switches(-1), 3}, {10, switches(-1), 3},
                        {9, stays, 9},        {10, stays, 3},       {3, stays, 3}};
    PendingCellDraw pending;
    MapTickTimer tick(pending, nullptr);
    tick.mainPanelBuilt = true;
    std::time_t second = 100;
    tick.seconds = [&] { return second; };
    tick.tick();
    for (const Row& row : rows) {
        ++second;
        links.state = row.before;
        map->cells[40].dirty = 0;
        runTimeRandom().seed(seedFor(row.numbers));
        tick.tick();
        EXPECT_EQ(links.state, row.after) << "from " << row.before;
        // Every change of pose draws the player's cell again.
        EXPECT_EQ(map->cells[40].dirty != 0, row.after != row.before) << "from " << row.before;
    }
}

} // namespace
