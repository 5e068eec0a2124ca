// The redraw pass: how many cells it draws and copies, where they land on
// the screen, the counter and locker buttons, and the one-cell draw.
#include "core/host_call_recorder.h"
#include "core/tests/solid_drag_picture.h"
#include "map/tests/map_fixture.h"
#include "toolkit/port_wrappers.h"

namespace {

using map_test::solidCell;

// Runs redraw passes on a map of one colour and checks the cells drawn, the copies made and the
// pixels that reach the screen. The fixture is itself the panel the map talks to: it answers with
// the button states last set and records each change in order. The draw bracket records the calls
// around each copy. SetUp fills the map, draws it once and then clears those calls and the ready
// count, so that a test sees only its own passes. The last tests repeat the copies with a dragged
// picture lying over the cell.
class Redraw : public map_test::MapScreen, public MapPanelLink {
  protected:
    void SetUp() override {
        archive.put("MV64", 0x1000, solidCell(0x123456, 0x1000));
        archive.put("MV64", 0x2000, solidCell(0x654321, 0x2000));
        openMap();
        map->setPanelLink(this);
        map->setDrawBracket(&bracket);
        for (int32_t n = 0; n < 81; ++n) {
            map->setTerrain(n, 0x1000);
            // 0x2020 is the blank entry, so the terrain below stays visible.
            map->setSecondTerrain(n, 0x2020);
        }
        map->redrawDirty(false);
        bracket.calls.clear();
        shown = 0;
    }
    void showHostReady() override { ++shown; }
    bool counterButtonEnabled() override { return counterOn; }
    bool lockerButtonEnabled() override { return lockerOn; }
    void setCounterButton(bool enabled) override {
        // The new state is kept because the next pass asks for it; a pass that finds it already
        // right records no change.
        counterOn = enabled;
        buttons.push_back(enabled ? "counter on" : "counter off");
    }
    void setLockerButton(bool enabled) override {
        lockerOn = enabled;
        buttons.push_back(enabled ? "locker on" : "locker off");
    }
    void openLockerWindow() override {}

    void markCells(int32_t count) {
        for (int32_t n = 0; n < count; ++n)
            map->markDirty(n);
    }

    HostCallRecorder bracket;
    int32_t shown = 0;
    std::vector<std::string> buttons;
    bool counterOn = false, lockerOn = false;
};

TEST_F(Redraw, SquaresUpTo49ThenOneCopyOfTheVisibleMap) {
    // Up to 49 dirty cells each get a copy of their own; at 50 a single copy of the visible map
    // takes over, as it does when all are forced.
    struct {
        int32_t dirty;
        bool forceAll;
        int32_t drawn, copies;
    } cases[] = {
        {0, false, 0, 0}, {1, false, 1, 1}, {49, false, 49, 49}, {50, false, 50, 1}, {0, true, 81, 1}};
    for (const auto& c : cases) {
        markCells(c.dirty);
        bracket.calls.clear();
        map->redrawDirty(c.forceAll);
        EXPECT_EQ(map->lastRedraw().drawn, c.drawn) << c.dirty;
        EXPECT_EQ(map->lastRedraw().copies, c.copies) << c.dirty;
        // A copy gives one beginDraw and one endDraw, so 49 copies make 98 calls and a pass
        // without copies makes none.
        EXPECT_EQ(bracket.calls.size(), 2u * c.copies); // each copy inside the draw bracket
        for (const MapCell& cell : map->cells)
            ASSERT_EQ(cell.dirty, 0);
    }
    // The panel is told once for each of the five passes, even the one that drew nothing.
    EXPECT_EQ(shown, 5);
}

TEST_F(Redraw, CellsLandWhereTheyShowAndTheOuterRingIsClipped) {
    map->setTerrain(40, 0x2000);
    map->setTerrain(0, 0x2000);
    map->redrawDirty(false);
    EXPECT_EQ(map->lastRedraw().copies, 2);
    // Cell 40 is column 4, row 4, so it starts at buffer (256, 256). The view starts at buffer
    // (23, 23), shown at screen (4, 36), which puts the cell at (237, 269).
    EXPECT_EQ(screen.pixel(screenX(256), screenY(256)), 0x654321u);
    EXPECT_EQ(screen.pixel(screenX(319), screenY(319)), 0x654321u);
    EXPECT_EQ(screen.pixel(screenX(320), screenY(319)), 0x123456u);
    EXPECT_EQ(screen.pixel(4, 36), 0x654321u); // buffer (23, 23)
    EXPECT_NE(screen.pixel(3, 35), 0x654321u); // the bevel keeps its colour
    EXPECT_NE(screen.pixel(2, 30), 0x654321u);
}

TEST_F(Redraw, DerivedLayersAreDrawnInTheSamePass) {
    map->setLayerEntry(MapLayer::wall, gridPositionOfCell(40), 0x3d21, true);
    // One pass must both derive the drawID and draw the cell: a cell marked after the drawing
    // would still be dirty at the end.
    map->redrawDirty(false);
    EXPECT_EQ(map->cells[40].drawID, 0x3d21);
    EXPECT_EQ(map->lastRedraw().drawn, 1);
    EXPECT_EQ(map->cells[40].dirty, 0);
}

TEST_F(Redraw, CounterAndLockerButtonsFollowTheCellsBesideThePlayer) {
    map->setDrawID(41, 0x3e60); // a counter of the family 0x3e does not count
    map->redrawDirty(false);
    EXPECT_TRUE(buttons.empty());
    map->setDrawID(41, 0x3d60);
    // The player stands on cell 40, so 31 is north and 41 east. A locker counts only on its own
    // side, which is why this one enables nothing.
    map->setSecondAdornment(31, 0x7021); // the east locker on the north cell
    map->redrawDirty(false);
    EXPECT_EQ(buttons, std::vector<std::string>{"counter on"});
    map->setAdornment(41, 0x7021);
    map->redrawDirty(false);
    map->redrawDirty(false); // no change: nothing drawn again
    map->setDrawID(41, 0);
    map->redrawDirty(false);
    EXPECT_EQ(buttons, (std::vector<std::string>{"counter on", "locker on", "counter off"}));
}

// A counter's low bytes 0x5d..0x6c at both ends and beside them, and the
// family 0x3e5d..0x3e6c that is no counter, at its ends and beside them.
TEST_F(Redraw, CounterTilesAtTheEndsOfTheirRanges) {
    // The low byte decides, whatever the high byte is, except for 0x3e: the families 0x3d and 0x3f
    // on either side of it do count.
    const std::pair<uint16_t, bool> tiles[] = {
        {0x125c, false}, {0x125d, true},  {0x126c, true}, {0x126d, false}, {0x3e5c, false}, {0x3e5d, false},
        {0x3e6c, false}, {0x3e6d, false}, {0x3d5d, true}, {0x3f6c, true},  {0x005d, true},  {0x0000, false}};
    for (const auto& [tile, counter] : tiles) {
        map->setDrawID(41, tile);
        EXPECT_EQ(map->hasCounterAt(41), counter ? 1 : 0) << std::hex << tile;
    }
}

// Each of the four cells beside the player enables the counter button with a
// counter and the locker button with its own locker; the player's cell and a
// diagonal cell enable neither.
TEST_F(Redraw, EachCellBesideThePlayerEnablesTheButtons) {
    // North, east, west and south of cell 40, each with the locker number that belongs to that
    // side.
    const std::pair<int32_t, uint16_t> sides[] = {{31, 0x708b}, {41, 0x7021}, {39, 0x715f}, {49, 0x70f5}};
    for (const auto& [n, locker] : sides) {
        map->setDrawID(n, 0x1260);
        map->setAdornment(n, locker);
        map->redrawDirty(false);
        EXPECT_EQ(buttons, (std::vector<std::string>{"counter on", "locker on"})) << n;
        map->setDrawID(n, 0);
        map->setAdornment(n, 0);
        // This pass switches both buttons off again and records it; the clear below drops those
        // two entries so that the next side starts empty.
        map->redrawDirty(false);
        buttons.clear();
    }
    // The player's own cell, then the diagonal one at 40 - 9 - 1 = 30.
    for (const int32_t n : {40, 30}) {
        map->setDrawID(n, 0x1260);
        map->setAdornment(n, 0x7021);
        map->redrawDirty(false);
        EXPECT_TRUE(buttons.empty()) << n;
    }
}

TEST_F(Redraw, ButtonsEnabledByTheFirstRedrawAreSwitchedOffWithNothingBesideThePlayer) {
    // The panel starts with both buttons on while no cell beside the player holds a counter or
    // locker, so the pass has to correct both.
    counterOn = lockerOn = true;
    map->redrawDirty(false);
    EXPECT_EQ(buttons, (std::vector<std::string>{"counter off", "locker off"}));
}

TEST_F(Redraw, PendingDrawDrawsOnlyWhenArmedAndInsideTheBracket) {
    PendingCellDraw pending;
    map->cells[40].terrain = 0; // drawn only when the cell is drawn again
    // Setting the fields directly marks nothing dirty. The colour of 0x2000 shows later although
    // terrain is 0, so the picture comes from the animation.
    map->cells[40].terrainAnimation.init(0x2000);
    pending.drawNow();
    EXPECT_EQ(screen.pixel(screenX(260), screenY(260)), 0x123456u);
    EXPECT_TRUE(bracket.calls.empty());
    pending.arm();
    pending.drawNow();
    EXPECT_EQ(screen.pixel(screenX(260), screenY(260)), 0x654321u);
    // The corners are 256 - 23 + 4 = 237 and 256 - 23 + 36 = 269; the far ones lie 63 further on,
    // at the cell's last pixel.
    EXPECT_EQ(bracket.calls, (std::vector<std::string>{"beginDraw(237, 269, 300, 332)", "endDraw()"}));
    EXPECT_EQ(map->cells[40].dirty, 0);
    EXPECT_EQ(pending.pending, 0u);
}

TEST_F(Redraw, OwnDrawCopiesTheVisibleBuffer) {
    map->setTerrain(10, 0x2000);
    map->setSecondTerrain(10, 0x2020);
    // drawCell paints into the selected port, so the offscreen buffer has to be selected first.
    selectPort(map->offscreen());
    map->drawCell(map->cells[10]);
    // An empty rectangle does not limit the copy: cell 10, at buffer (64, 64), still reaches the
    // screen.
    map->draw(Rect::empty());
    EXPECT_EQ(screen.pixel(screenX(64 + 10), screenY(64 + 10)), 0x654321u);
}

// One way for a changed cell 40 to reach the screen. The name becomes part of the test's name, so
// it may hold only letters, digits and underscores.
struct CopyRow {
    const char* name;
    // Cell 40 gets the picture 0x2000 (0x654321) and reaches the screen.
    void (*draw)(MapView& map);
};

const CopyRow copyRows[] = {
    {"OneCellCopiedAsASquare",
     [](MapView& map) {
         map.setTerrain(40, 0x2000);
         map.redrawDirty(false);
     }},
    {"TheWholeMapCopiedAtOnce",
     [](MapView& map) {
         map.setTerrain(40, 0x2000);
         map.redrawDirty(true);
     }},
    {"ThePlayersCellDrawnAtOnceByTheTick",
     [](MapView& map) {
         // No setter is called here, so drawCellNow alone has to bring the new picture to the
         // screen.
         map.cells[40].terrain = 0;
         map.cells[40].terrainAnimation.init(0x2000);
         map.drawCellNow(40, nullptr);
     }},
};

class CopyUnderDrag : public Redraw, public ::testing::WithParamInterface<CopyRow> {};

TEST_P(CopyUnderDrag, ThePictureStaysOnTopAndItsDropShowsTheNewCell) {
    core_test::CoreBracket core;
    map->setDrawBracket(&core);
    // Over the left half of cell 40, which shows at (237, 269) to (301, 333).
    core_test::SolidDragPicture picture(Rect::fromOriginSize(205, 280, 64, 40), 0xff00ff);
    picture.start();
    GetParam().draw(*map);
    for (const auto& [x, y] : {std::pair{205, 280}, std::pair{268, 319}, std::pair{250, 300}})
        EXPECT_EQ(screen.pixel(x, y), 0xff00ffu) << "the copy lies over the dragged picture at " << x;
    // To the right of the picture, so the new cell shows even during the drag.
    EXPECT_EQ(screen.pixel(290, 300), 0x654321u);
    picture.drop();
    // This point was covered during the copy, so the patch saved under the picture must have taken
    // in the new cell.
    EXPECT_EQ(screen.pixel(250, 300), 0x654321u) << "the saved patch put the old cell back";
    EXPECT_EQ(screen.pixel(220, 300), 0x123456u);
    // core ends with this test body, so the map must be given back the fixture's bracket before
    // that.
    map->setDrawBracket(&bracket);
}

INSTANTIATE_TEST_SUITE_P(Copies, CopyUnderDrag, ::testing::ValuesIn(copyRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
