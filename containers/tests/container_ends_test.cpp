// Each container at the ends of its slots: a double click on its first and
// its last shown cell describes that slot by its own text, the sack's coins
// describe nothing, and the host's listings reach the first and last slots
// of each container and drop the entries of the two types it does not keep.
#include "containers/container_windows.h"
#include "containers/tests/item_cells_fixture.h"
#include "core/preferences.h"

using containers_test::ItemCellsTest;
using containers_test::redItem;

namespace {

class ContainerEndsTest : public ItemCellsTest {
  protected:
    void SetUp() override {
        ItemCellsTest::SetUp();
        prefs.sackColumns = 6;
        holdings->setLockerAvailable(true);
    }
    void TearDown() override {
        holdings->saveAndCloseWindows();
        ItemCellsTest::TearDown();
    }
    void doubleClick(VXWidget& cell) {
        for (int click = 0; click < 2; ++click) {
            const Point p = centre(cell);
            screen.click(p.x, p.y);
            screen.runUntilIdle();
            screen.advanceTicks(5);
        }
    }
};

TEST_F(ContainerEndsTest, ADoubleClickOnTheFirstAndLastCellDescribesItsSlot) {
    struct Container {
        const char* text;
        void (PlayerHoldings::*open)();
        std::function<ContainerSlotView&(size_t)> cell;
        std::function<void(int)> fill;
        int first, last;
    };
    PlayerHoldings& h = *holdings;
    const Container containers[] = {
        {"INVENTORY", &PlayerHoldings::openInventoryWindow,
         [&h](size_t i) -> ContainerSlotView& { return h.inventorySlots[i]; },
         [&h](int i) { h.setInventorySlot(i, redItem, ActionMask{}); }, 0, 12},
        {"BELT", &PlayerHoldings::openBeltWindow,
         [&h](size_t i) -> ContainerSlotView& { return h.beltSlots[i]; },
         [&h](int i) { h.setBeltSlot(i, redItem); }, 0, 4},
        {"LOCKER", &PlayerHoldings::openLockerWindow,
         [&h](size_t i) -> ContainerSlotView& { return h.lockerSlots[i]; },
         [&h](int i) { h.setLockerSlot(i, redItem, ActionMask{}); }, 0, 19},
        {"SACK", &PlayerHoldings::openSackWindow,
         [&h](size_t i) -> ContainerSlotView& { return h.sackSlots[i]; },
         [&h](int i) { h.setSackSlot(i, redItem, ActionMask{}); }, 0, 29},
        {"POUCH", &PlayerHoldings::openPouchWindow,
         [&h](size_t i) -> ContainerSlotView& { return h.pouchSlots[i]; },
         [&h](int i) { h.setPouchSlot(i, redItem); }, 0, 4},
    };
    for (const Container& c : containers) {
        for (int slot : {c.first, c.last}) {
            SCOPED_TRACE(std::string(c.text) + " " + std::to_string(slot));
            c.fill(slot);
            (h.*c.open)();
            screen.runUntilIdle();
            sender.sends.clear();
            doubleClick(c.cell(static_cast<size_t>(slot)));
            EXPECT_EQ(sender.sends,
                      (std::vector<std::string>{"\x02", "DESCRIBE " + std::string(c.text) + " " +
                                                            std::to_string(slot) + "\r"}));
            h.saveAndCloseWindows();
            screen.advanceTicks(100);
        }
    }
}

TEST_F(ContainerEndsTest, TheSacksCoinsDescribeNothing) {
    holdings->setSackCoins(40);
    holdings->openSackWindow();
    screen.runUntilIdle();
    sender.sends.clear();
    doubleClick(*holdings->openSack()->coinCell());
    EXPECT_TRUE(sender.sends.empty());
}

TEST_F(ContainerEndsTest, TheHostsListingsReachTheFirstAndLastSlotsOfEachContainer) {
    const uint16_t code = makeItemCode('B', 'A');
    // 'O', the type, then entries of slot byte s (slot s - 1) and the code, high byte first.
    feed({'O', 1,   1, 'A', 'B', 30,  'A', 'B', 0, 'O', 2,   1,   'A', 'B',
          0,   'O', 3, 1,   'A', 'B', 0,   'O', 4, 1,   'A', 'B', 0});
    EXPECT_EQ(holdings->sackSlots[0].itemCode(), code);
    EXPECT_EQ(holdings->sackSlots[29].itemCode(), code);
    EXPECT_EQ(holdings->freeSackSlots(), 28);
    EXPECT_EQ(holdings->beltSlots[0].itemCode(), code);
    EXPECT_EQ(holdings->pouchSlots[0].itemCode(), code);
    EXPECT_EQ(holdings->lockerSlots[0].itemCode(), code);
    // Types 7 and 8 are read and dropped; the stream goes on after them.
    feed({'O', 7, 2, 'A', 'B', 29, 'A', 'B', 0, 'O', 8, 3, 'A', 'B', 4, 'A', 'B', 0, 'O', 2, 5, 'A', 'B', 0});
    EXPECT_EQ(holdings->freeSackSlots(), 28);
    EXPECT_EQ(holdings->freeBeltSlots(), 3);
    EXPECT_EQ(holdings->freePouchSlots(), 4);
    EXPECT_EQ(holdings->freeLockerSlots(), 19);
    EXPECT_EQ(holdings->beltSlots[4].itemCode(), code);
}

} // namespace
