// The ground and counter windows: opened by the host's listings after a
// look, their cells, coins and corpse count, and what closing them clears.
#include "containers/pile_windows.h"
#include "containers/tests/item_cells_fixture.h"
#include "core/host_call_recorder.h"
#include "core/host_message_sinks.h"
#include "core/host_stream_parser.h"

using containers_test::ItemCellsTest;
using containers_test::redItem;

namespace {

class PileWindowTest : public ItemCellsTest {
  public:
    void SetUp() override {
        ItemCellsTest::SetUp();
        prefs.groundWindow = {0, 100, 20};
        prefs.counterWindow = {0, 400, 20};
    }
    void TearDown() override {
        holdings->saveAndCloseWindows();
        ItemCellsTest::TearDown();
    }
};

TEST_F(PileWindowTest, AListingOpensTheWindowOnlyAfterALook) {
    feed({'L', 1, 1, 'B', 'A', 3, 0});
    EXPECT_FALSE(holdings->pileWindowOpen(PilePlace::ground));
    holdings->toggleGroundView();
    EXPECT_FALSE(holdings->pileWindowOpen(PilePlace::ground));
    feed({'L', 1, 1, 'B', 'A', 3, 2, 'x', '=', 1, 0});
    ASSERT_TRUE(holdings->pileWindowOpen(PilePlace::ground));
    PileWindow* window = holdings->openPile(PilePlace::ground);
    EXPECT_EQ(window->entryCell(0).itemCode(), redItem);
    EXPECT_EQ(window->entryCell(0).shownCount(), 3);
    EXPECT_EQ(window->entryCell(1).itemCode(), corpseItemCode);
    EXPECT_TRUE(window->entryCell(2).isEmpty());
    EXPECT_FALSE(holdings->lookPending(PilePlace::ground));
}

TEST_F(PileWindowTest, TheCorpsePileShowsTheWholeCorpseCount) {
    holdings->setGroundLookPending();
    feed({'L', 1, 1, 'x', '=', 1, 0});
    feed({'O', 10, '3', '0', '0', 0});
    EXPECT_EQ(holdings->openPile(PilePlace::ground)->entryCell(0).shownCount(), 300);
}

TEST_F(PileWindowTest, CoinsLyingThereAreShown) {
    holdings->openCounterWindow();
    feed({'O', 9, '7', '5', 0});
    EXPECT_EQ(holdings->openPile(PilePlace::counter)->coinCell().shownCoins(), 75);
}

TEST_F(PileWindowTest, ClosingEmptiesThePileAndKeepsThePlace) {
    holdings->setCounterLookPending();
    feed({'L', 2, 1, 'B', 'A', 3, 0});
    ASSERT_TRUE(holdings->pileWindowOpen(PilePlace::counter));
    lastPileNumber = 4;
    holdings->toggleCounterView();
    EXPECT_FALSE(holdings->pileWindowOpen(PilePlace::counter));
    EXPECT_EQ(counter.entryList.count(), 0);
    EXPECT_EQ(lastPileNumber, 0u);
    EXPECT_EQ(prefs.counterWindow.x, 400);
}

TEST_F(PileWindowTest, TheTerrainLetterClosingTheGroundDuringACoinDragLeavesNoDrag) {
    holdings->openGroundWindow();
    feed({'O', 5, '9', 0});
    CoinSlotView& coins = holdings->openPile(PilePlace::ground)->coinCell();
    Point p(static_cast<int16_t>(coins.bounds().left + 10), static_cast<int16_t>(coins.bounds().top + 5));
    coins.refresh();
    p.localToGlobal();
    screen.press(p.x, p.y);
    screen.runUntilIdle();
    screen.movePointer(p.x + 40, p.y - 40);
    screen.runUntilIdle();
    ASSERT_EQ(dragSource, &coins);
    holdings->closeGroundWindow();
    EXPECT_EQ(dragSource, nullptr);
    EXPECT_EQ(pressedView, nullptr);
    EXPECT_FALSE(holdings->pileWindowOpen(PilePlace::ground));
    screen.release(p.x + 40, p.y - 40);
    screen.runUntilIdle();
    EXPECT_EQ(dragSource, nullptr);
}

} // namespace
