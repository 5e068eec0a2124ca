// The container windows' tables at their ends: the inventory's picture for
// every figure and the numbers beside them, every inventory place with its
// help number, the first and last cells of every grid and of each of its
// rows, and the sack's coin cell at both column counts.
#include "containers/container_windows.h"
#include "containers/tests/item_cells_fixture.h"
#include "core/preferences.h"

using containers_test::ItemCellsTest;

namespace {

// Closes the windows before the base fixture is torn down, and holds the cell arithmetic that the
// layout tests share.
class WindowLayoutTest : public ItemCellsTest {
  protected:
    void TearDown() override {
        holdings->saveAndCloseWindows();
        ItemCellsTest::TearDown();
    }
    // The cell's place in its window.
    static std::pair<int32_t, int32_t> placeOf(const VXWidget& cell) {
        return {cell.bounds().left, cell.bounds().top};
    }
    // Cells are 64 pixels apart, starting at 35, 35, and fill row by row. Cell 19 in five columns
    // is column 4 of row 3: 35 + 256 = 291 across and 35 + 192 = 227 down.
    static std::pair<int32_t, int32_t> grid(int32_t i, int32_t columns) {
        return {35 + 64 * (i % columns), 35 + 64 * (i / columns)};
    }
};

TEST_F(WindowLayoutTest, EveryFigureHasItsInventoryPictureAndTheNumbersBesideThemNone) {
    // The twelve valid figures run from 7001 to 7122 in steps of 11. The last row holds numbers
    // just beside valid ones, one step past the end (7133) and zero; each must give picture 0.
    const struct {
        int32_t figure;
        uint16_t picture;
    } rows[] = {
        {7001, 30002}, {7012, 30012}, {7023, 30004}, {7034, 30010}, {7045, 30008}, {7056, 30006},
        {7067, 30001}, {7078, 30011}, {7089, 30003}, {7100, 30009}, {7111, 30007}, {7122, 30005},
        {0, 0},        {7000, 0},     {7002, 0},     {7121, 0},     {7123, 0},     {7133, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(InventoryWindow::pictureFor(row.figure), row.picture) << row.figure;
}

TEST_F(WindowLayoutTest, EveryInventoryPlaceWithItsHelpAndTheFourSlotsWithoutOne) {
    // Ordered by help number, which does not follow the slot number: slot 7 has the first, 1084.
    // These eleven slots and the four checked at the end make up all fifteen.
    const struct {
        size_t slot;
        int32_t x, y;
        uint32_t help;
    } places[] = {
        {7, 214, 37, 1084},  {11, 133, 37, 1085}, {8, 300, 131, 1086},  {12, 46, 131, 1087},
        {6, 300, 213, 1088}, {5, 46, 213, 1089},  {10, 300, 295, 1090}, {9, 46, 295, 1091},
        {0, 91, 392, 1092},  {1, 173, 392, 1093}, {2, 255, 392, 1094},
    };
    holdings->openInventoryWindow();
    screen.runUntilIdle();
    ASSERT_NE(holdings->inventoryWindow, nullptr);
    for (const auto& place : places) {
        const auto& cell = holdings->inventorySlots[place.slot];
        EXPECT_EQ(placeOf(cell), std::make_pair(place.x, place.y)) << place.slot;
        EXPECT_EQ(cell.helpId(), place.help) << place.slot;
        EXPECT_NE(cell.parent(), nullptr) << place.slot;
    }
    // These slots exist in the holdings but have no place in the window, so they keep no parent
    // even while it is open.
    for (size_t slot : {3, 4, 13, 14})
        EXPECT_EQ(holdings->inventorySlots[slot].parent(), nullptr) << slot;
}

TEST_F(WindowLayoutTest, TheGridsFirstAndLastCellsAndEachRowsEnds) {
    // The locker is made available before its window is opened.
    holdings->setLockerAvailable(true);
    holdings->openBeltWindow();
    holdings->openPouchWindow();
    holdings->openLockerWindow();
    screen.runUntilIdle();
    for (int32_t i : {0, 4}) {
        EXPECT_EQ(placeOf(holdings->beltSlots[static_cast<size_t>(i)]), grid(i, 5)) << "belt " << i;
        EXPECT_EQ(placeOf(holdings->pouchSlots[static_cast<size_t>(i)]), grid(i, 5)) << "pouch " << i;
    }
    // The locker's 20 cells make four rows of five: 0 and 4 end the first row, 5 starts the
    // second, 15 and 19 end the last. The belt and pouch have the first row only.
    for (int32_t i : {0, 4, 5, 15, 19})
        EXPECT_EQ(placeOf(holdings->lockerSlots[static_cast<size_t>(i)]), grid(i, 5)) << "locker " << i;
    for (auto& cell : holdings->beltSlots)
        EXPECT_NE(cell.parent(), nullptr);
    for (auto& cell : holdings->lockerSlots)
        EXPECT_NE(cell.parent(), nullptr);
}

TEST_F(WindowLayoutTest, TheSacksCellsAndCoinCellAtBothColumnCounts) {
    // The sack's 30 cells make five rows of six or three rows of ten, so the last cell moves from
    // 355, 291 to 611, 163 and the coin cell moves with the window's shape.
    const struct {
        int32_t columns;
        std::vector<int32_t> cells;
        std::pair<int32_t, int32_t> coins;
    } layouts[] = {
        {6, {0, 5, 6, 24, 29}, {172, 359}},
        {10, {0, 9, 10, 20, 29}, {285, 246}},
    };
    // Starting at six columns lets the first layout be checked as opened; only the second needs a
    // switch.
    prefs.sackColumns = 6;
    holdings->openSackWindow();
    screen.runUntilIdle();
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.columns);
        SackWindow* sack = holdings->openSack();
        ASSERT_NE(sack, nullptr);
        if (sack->columns() != layout.columns) {
            sack->requestSwitch();
            screen.runUntilIdle();
            // The switch is carried out while events run, so the window is fetched again and the
            // earlier pointer is not used after it.
            sack = holdings->openSack();
        }
        ASSERT_EQ(sack->columns(), layout.columns);
        for (int32_t i : layout.cells)
            EXPECT_EQ(placeOf(holdings->sackSlots[static_cast<size_t>(i)]), grid(i, layout.columns)) << i;
        EXPECT_EQ(placeOf(*sack->coinCell()), layout.coins);
    }
}

} // namespace
