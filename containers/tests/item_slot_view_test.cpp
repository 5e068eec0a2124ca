// The item cells' press, drag and release protocol on a headless screen:
// what a release reports, the drag picture under the pointer, selection,
// double-click describes, and a cell that empties or goes during a drag.
#include "containers/tests/item_cells_fixture.h"
#include "map/cursor_manager.h"
#include "toolkit/screen_cursor.h"

using containers_test::green;
using containers_test::greenItem;
using containers_test::ItemCellsTest;
using containers_test::missingItem;
using containers_test::playedSounds;
using containers_test::redItem;

namespace {

constexpr uint32_t red = containers_test::red;

// A belt cell that records each drop handed to it.
class RecordingCell : public BeltSlotView {
  public:
    // The default argument lets a plain "new RecordingCell" hold red; makeCell passes other codes,
    // including the empty one.
    explicit RecordingCell(uint16_t item = redItem) { setItem(item, ActionMask{}); }
    struct Drop {
        ItemSlotView* source;
        VXWidget* container;
        VXWidget* view;
        // Stored as a value taken during the drop, so a test can look at it after the release has
        // finished.
        bool dragged;
    };
    std::vector<Drop> drops;

  protected:
    // Nothing is moved or sent, so the item stays in the cell. The two globals have to be copied
    // here: dropView is null again once the release is over, as the click test below checks.
    void dropFrom(ItemSlotView* source, Point) override {
        drops.push_back({source, dropContainer, dropView, source->wasDragged()});
    }
};

class DragTest : public ItemCellsTest {
  protected:
    // The cell's window at (100, 100); the picture's centre on the screen.
    void open(RecordingCell& cell) {
        // The window has to be open before the corner is converted. localToGlobal names no window,
        // so each conversion in these tests comes right after a refresh() of the cell whose
        // coordinates are meant; keep the two together.
        openCells(100, 100, {&cell});
        Point corner(cell.pictureRect().left, cell.pictureRect().top);
        cell.refresh();
        corner.localToGlobal();
        // Half of the 64-pixel picture: a corner at screen x 110 gives a centre at 142. Pressing
        // at the centre also keeps the picture's centre under the pointer while it is dragged.
        centreX = corner.x + 32;
        centreY = corner.y + 32;
    }
    // Needs the centre set beforehand, by open() or by hand. The button stays down, so a test that
    // presses also has to release.
    void pressCell() {
        screen.press(centreX, centreY);
        screen.runUntilIdle();
    }
    void moveTo(int32_t x, int32_t y) {
        screen.movePointer(x, y);
        screen.runUntilIdle();
    }
    void releaseAt(int32_t x, int32_t y) {
        screen.release(x, y);
        screen.runUntilIdle();
    }
    void clickCell() {
        pressCell();
        releaseAt(centreX, centreY);
    }

    // Kept by the test until its windows have closed.
    RecordingCell* makeCell(uint16_t item = redItem) {
        // The vector holds pointers to the cells, so growing it moves no cell and the raw pointer
        // returned earlier stays valid. As a member it outlives TearDown.
        cells.emplace_back(std::make_unique<RecordingCell>(item));
        return cells.back().get();
    }

    int32_t centreX = 0;
    int32_t centreY = 0;
    std::vector<std::unique_ptr<RecordingCell>> cells;
};

TEST_F(DragTest, AClickWithoutMovingReportsTheCellItselfAndSoundsThePress) {
    RecordingCell* cell = makeCell();
    open(*cell);
    // Press and release at one point go through the same dropFrom as a real drag; only
    // wasDragged() tells the two apart.
    clickCell();
    ASSERT_EQ(cell->drops.size(), 1u);
    EXPECT_EQ(cell->drops[0].source, cell);
    EXPECT_EQ(cell->drops[0].view, cell);
    EXPECT_EQ(cell->drops[0].container, shells[0].get());
    EXPECT_EQ(cell->drops[0].view, cell);
    EXPECT_FALSE(cell->drops[0].dragged);
    // Comparing the whole list also proves that the release adds no second sound.
    EXPECT_EQ(playedSounds, std::vector<int32_t>{4102});
    EXPECT_TRUE(sender.sends.empty());
    EXPECT_EQ(dragSource, nullptr);
    EXPECT_EQ(dropView, nullptr);
    // Unlike the drag state, the clicked view is kept after the release; a completed double click
    // is what clears it in the test below.
    EXPECT_EQ(lastClickedView, cell);
    EXPECT_TRUE(cell->isSelected());
}

struct ClickPair {
    const char* name;
    // Counted from the first click's release to the second click's press, since both happen inside
    // clickCell().
    int32_t ticksBetween;
    bool describes;
};

class DoubleClickTest : public DragTest, public ::testing::WithParamInterface<ClickPair> {};

TEST_P(DoubleClickTest, DescribesWithinTheSystemsTime) {
    RecordingCell* cell = makeCell();
    // The slot number is what appears at the end of the expected command, DESCRIBE BELT 1.
    cell->setSlot(1);
    open(*cell);
    clickCell();
    screen.advanceTicks(GetParam().ticksBetween);
    clickCell();
    if (GetParam().describes) {
        EXPECT_EQ(sender.sends, (std::vector<std::string>{"\x02", "DESCRIBE BELT 1\r"}));
        // The second click of a pair describes instead of dropping, so only the first click's drop
        // is recorded. A late second click is an ordinary click and makes it two.
        EXPECT_EQ(cell->drops.size(), 1u);
        EXPECT_EQ(lastClickedView, nullptr);
    } else {
        EXPECT_TRUE(sender.sends.empty());
        EXPECT_EQ(cell->drops.size(), 2u);
    }
}

// The rows stand on either side of the limit: 49 ticks still describe and 50 no longer do, so a
// pair must be strictly quicker than 50.
INSTANTIATE_TEST_SUITE_P(Clicks, DoubleClickTest,
                         ::testing::Values(ClickPair{"Within", 49, true}, ClickPair{"AtTheLimit", 50, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragTest, ThePictureFollowsOnlyMovesOfMoreThanThreePixels) {
    RecordingCell* cell = makeCell();
    open(*cell);
    pressCell();
    ASSERT_EQ(dragSource, cell);
    const int32_t startX = dragPictureX;
    const int32_t startY = dragPictureY;
    // Both axes are at exactly three pixels, which is not yet a drag. The next move goes beyond
    // three on one axis only, and that is enough.
    moveTo(centreX + 3, centreY - 3);
    EXPECT_EQ(dragPictureX, startX);
    EXPECT_FALSE(cell->wasDragged());
    moveTo(centreX + 4, centreY);
    // The offset counts from the press and not from the threshold: a move of 4 shifts the picture
    // by 4, not by 1.
    EXPECT_EQ(dragPictureX, startX + 4);
    EXPECT_EQ(dragPictureY, startY);
    EXPECT_TRUE(cell->wasDragged());
    // The picture's last column, 63, is now at startX + 67, beyond where the picture began. Red
    // there proves that it was drawn again and that more than its coordinates changed.
    EXPECT_EQ(screen.pixel(dragPictureX + 63, dragPictureY + 10), red);
    releaseAt(centreX + 4, centreY);
}

TEST_F(DragTest, ADropOnAnotherWindowNamesItAndLeavesTheScreenAsItWas) {
    RecordingCell* cell = makeCell();
    open(*cell);
    toolkit_test::PatchWindow target = toolkit_test::openPatchWindow(400, 300, 120, 100, 0x123456);
    // Takes ownership at once, so the window also closes when an ASSERT below leaves the test
    // early.
    std::unique_ptr<VXShell> targetShell(target.shell);
    screen.runUntilIdle();
    // The 800 by 600 screen row by row, so pixel (x, y) is at y * 800 + x: (5, 2) is entry 1605.
    // It is taken with both windows drawn and nothing pressed.
    std::vector<uint32_t> before;
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x)
            before.push_back(screen.pixel(x, y));

    pressCell();
    // Ten steps rather than one jump, so the picture is drawn and removed at places in between.
    // Any trace left along the way shows up in the comparison below.
    for (int32_t step = 1; step <= 10; ++step)
        moveTo(centreX + step * 30, centreY + step * 20);
    EXPECT_EQ(screen.pixel(centreX + 300, centreY + 200), red);
    releaseAt(centreX + 300, centreY + 200);

    ASSERT_EQ(cell->drops.size(), 1u);
    EXPECT_EQ(cell->drops[0].container, target.shell);
    EXPECT_EQ(cell->drops[0].view, target.patch);
    EXPECT_TRUE(cell->drops[0].dragged);
    // Only the pressed cell changed: it shows its selected look.
    Point corner(cell->bounds().left, cell->bounds().top);
    cell->refresh();
    corner.localToGlobal();
    const Rect changed = Rect::fromOriginSize(corner.x, corner.y, 64, 64);
    // Counted and checked once, so a failure gives one number instead of a message for each wrong
    // pixel.
    int32_t differing = 0;
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x)
            if (!changed.contains(Point(static_cast<int16_t>(x), static_cast<int16_t>(y))) &&
                screen.pixel(x, y) != before[static_cast<size_t>(y * 800 + x)])
                ++differing;
    EXPECT_EQ(differing, 0);
    targetShell.reset();
}

TEST_F(DragTest, ACellEmptiedDuringTheDragLosesItsPictureAndReportsNoTarget) {
    RecordingCell* cell = makeCell();
    open(*cell);
    pressCell();
    moveTo(centreX + 40, centreY);
    // The button is still down and the cell is already being dragged when its item goes.
    cell->setItem(emptyItemCode, ActionMask{});
    moveTo(centreX + 80, centreY);
    EXPECT_EQ(dragPicture, nullptr);
    EXPECT_EQ(pressedView, nullptr);
    // The source survives the loss of the picture, which is why the release still reports a drop,
    // though with null for both container and view.
    EXPECT_EQ(dragSource, cell);
    EXPECT_NE(screen.pixel(centreX + 80, centreY), red);
    releaseAt(centreX + 80, centreY);
    ASSERT_EQ(cell->drops.size(), 1u);
    EXPECT_EQ(cell->drops[0].container, nullptr);
    EXPECT_EQ(cell->drops[0].view, nullptr);
    EXPECT_EQ(dragSource, nullptr);
}

TEST_F(DragTest, ATargetingCursorEndsTheDragWithoutADrop) {
    RecordingCell* cell = makeCell();
    open(*cell);
    pressCell();
    moveTo(centreX + 40, centreY);
    // The mode changes between the move and the release. The release then reports nothing but must
    // still clear dragSource, or the next press could not start afresh; the second press checks
    // that it can.
    setCursorMode(cursorSpell);
    releaseAt(centreX + 40, centreY);
    setCursorMode(cursorNormal);
    EXPECT_TRUE(cell->drops.empty());
    EXPECT_EQ(dragSource, nullptr);
    pressCell();
    EXPECT_EQ(dragSource, cell);
    releaseAt(centreX, centreY);
}

TEST_F(DragTest, ACellDestroyedDuringTheDragLeavesNoDragState) {
    // Not from makeCell(): the test deletes this cell itself, and the vector would delete it a
    // second time.
    auto* cell = new RecordingCell;
    open(*cell);
    pressCell();
    moveTo(centreX + 40, centreY);
    // The cell leaves its board before it is deleted, so the board keeps no pointer to it.
    boards[0]->removeChild(cell);
    delete cell;
    EXPECT_EQ(dragSource, nullptr);
    EXPECT_EQ(pressedView, nullptr);
    EXPECT_EQ(dragPicture, nullptr);
    // The button was still down when the cell went. Its late release must not bring any drag state
    // back.
    releaseAt(centreX + 40, centreY);
    EXPECT_EQ(dragSource, nullptr);
}

TEST_F(DragTest, AMissingPictureDragsTheFallback) {
    RecordingCell* cell = makeCell(missingItem);
    open(*cell);
    pressCell();
    moveTo(centreX + 100, centreY);
    EXPECT_EQ(screen.pixel(centreX + 100, centreY), containers_test::fallbackBlue);
    releaseAt(centreX + 100, centreY);
}

// Whether the cell on the screen shows the selected look's dotted frame
// (the window through its dots) rather than the item's plain picture.
bool showsSelectedLook(ItemCellsTest& test, ContainerSlotView& cell, uint32_t itemColour) {
    // A single pixel of another colour is enough, so this works only for items whose picture is
    // one flat colour, and only while nothing else, such as a drag picture, covers the cell.
    Point corner(cell.bounds().left, cell.bounds().top);
    cell.refresh();
    corner.localToGlobal();
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            if (test.screen.pixel(corner.x + x, corner.y + y) != itemColour)
                return true;
    return false;
}

TEST_F(DragTest, ThePointerOverAFullCellTouchesItAndADragEndsWithTheDefaultCursor) {
    CursorManager manager;
    manager.addGameCursors();
    // The global points to a local object, so it is set back to null before the test returns. The
    // checks in between are EXPECTs, which do not leave early.
    cursorManager = &manager;
    auto name = [&] { return manager.currentRecord()->resourceName(); };
    RecordingCell* cell = makeCell();
    RecordingCell* empty = makeCell(emptyItemCode);
    openCells(100, 100, {cell, empty});
    const Point full = centre(*cell);
    const Point bare = centre(*empty);
    moveTo(bare.x, bare.y);
    EXPECT_EQ(name(), "default") << "an empty cell";
    moveTo(full.x, full.y);
    EXPECT_EQ(name(), "touch") << "entering a full cell";
    moveTo(bare.x, bare.y);
    EXPECT_EQ(name(), "default") << "leaving it";
    moveTo(full.x, full.y);
    // Set by hand because open() takes one cell only and this test needs two.
    centreX = full.x;
    centreY = full.y;
    pressCell();
    moveTo(full.x + 150, full.y + 150);
    EXPECT_EQ(name(), "touch") << "a press in progress changes no cursor";
    releaseAt(full.x + 150, full.y + 150);
    EXPECT_EQ(name(), "default") << "after the drag";
    cursorManager = nullptr;
}

TEST_F(DragTest, APlainClickClearsTheSelectionAndShiftClicksKeepIt) {
    holdings->setBeltSlot(0, redItem);
    holdings->setBeltSlot(1, redItem);
    holdings->setBeltSlot(2, greenItem);
    openCells(100, 100, {&holdings->beltSlots[0], &holdings->beltSlots[1], &holdings->beltSlots[2]});
    auto press = [&](ContainerSlotView& cell, uint16_t modifiers) {
        const Point p = centre(cell);
        // screen.press takes no modifiers, so a key event sets them first. They hold until the
        // next key event, which is why a plain press sends 0.
        screen.keyDown(42, 0, modifiers);
        screen.press(p.x, p.y);
        screen.runUntilIdle();
    };
    auto release = [&](ContainerSlotView& cell) {
        const Point p = centre(cell);
        screen.release(p.x, p.y);
        screen.runUntilIdle();
        screen.advanceTicks(100); // no double click
    };
    auto selectedLooks = [&] {
        return std::vector<bool>{showsSelectedLook(*this, holdings->beltSlots[0], red),
                                 showsSelectedLook(*this, holdings->beltSlots[1], red),
                                 showsSelectedLook(*this, holdings->beltSlots[2], green)};
    };
    press(holdings->beltSlots[2], 0);
    release(holdings->beltSlots[2]);
    EXPECT_FALSE(holdings->beltSlots[2].isSelected());
    EXPECT_EQ(selectedLooks(), (std::vector<bool>{false, false, false})) << "after a plain click";
    // Cells 0 and 1 hold the same item, yet cell 1 stays plain: Shift adds just the clicked cell,
    // where Ctrl takes the whole kind.
    for (int cell : {0, 2}) {
        press(holdings->beltSlots[cell], modifierShiftLeft);
        release(holdings->beltSlots[cell]);
    }
    EXPECT_EQ(selectedLooks(), (std::vector<bool>{true, false, true})) << "after two Shift clicks";
}

TEST_F(DragTest, CtrlSelectsTheBeltCellsOfTheKindAndAPlainPressClearsThem) {
    holdings->setBeltSlot(0, redItem);
    holdings->setBeltSlot(1, redItem);
    holdings->setBeltSlot(2, greenItem);
    openCells(100, 100, {&holdings->beltSlots[0], &holdings->beltSlots[1], &holdings->beltSlots[2]});
    auto centreOf = [](ContainerSlotView& cell) {
        Point p(static_cast<int16_t>(cell.pictureRect().left + 32),
                static_cast<int16_t>(cell.pictureRect().top + 32));
        cell.refresh();
        p.localToGlobal();
        return p;
    };
    const Point first = centreOf(holdings->beltSlots[0]);
    screen.keyDown(29, 0, modifierControl);
    screen.press(first.x, first.y);
    screen.runUntilIdle();
    screen.release(first.x, first.y);
    screen.runUntilIdle();
    EXPECT_TRUE(holdings->beltSlots[0].isSelected());
    EXPECT_TRUE(holdings->beltSlots[1].isSelected());
    EXPECT_FALSE(holdings->beltSlots[2].isSelected());
    // The key goes up with modifiers 0, which makes the press that follows a plain one.
    screen.keyUp(29, 0, 0);
    screen.runUntilIdle();

    // Makes sure the selected look was on the screen, so that its absence after the plain press
    // means something.
    EXPECT_TRUE(showsSelectedLook(*this, holdings->beltSlots[0], red));
    const Point second = centreOf(holdings->beltSlots[1]);
    screen.press(second.x, second.y);
    screen.runUntilIdle();
    // The press itself clears the kind, the pressed cell included.
    EXPECT_FALSE(holdings->beltSlots[0].isSelected());
    EXPECT_FALSE(holdings->beltSlots[1].isSelected());
    EXPECT_FALSE(showsSelectedLook(*this, holdings->beltSlots[0], red));
    screen.release(second.x, second.y);
    screen.runUntilIdle();
    EXPECT_FALSE(holdings->beltSlots[0].isSelected());
    EXPECT_FALSE(holdings->beltSlots[1].isSelected());
}

TEST_F(DragTest, CtrlOnAnInventoryCellSelectsNothing) {
    holdings->setInventorySlot(0, redItem, ActionMask{});
    holdings->setInventorySlot(1, redItem, ActionMask{});
    openCells(100, 100, {&holdings->inventorySlots[0], &holdings->inventorySlots[1]});
    Point p(static_cast<int16_t>(holdings->inventorySlots[0].pictureRect().left + 32), 33);
    holdings->inventorySlots[0].refresh();
    p.localToGlobal();
    screen.keyDown(29, 0, modifierControl);
    screen.press(p.x, p.y);
    screen.runUntilIdle();
    screen.release(p.x, p.y);
    screen.runUntilIdle();
    screen.keyUp(29, 0, 0);
    screen.runUntilIdle();
    // The same two red items as in the belt test, but here Ctrl selects neither the other of the
    // kind nor the pressed cell.
    EXPECT_FALSE(holdings->inventorySlots[0].isSelected());
    EXPECT_FALSE(holdings->inventorySlots[1].isSelected());
}

} // namespace
