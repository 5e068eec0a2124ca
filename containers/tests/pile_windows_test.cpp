// The ground and counter windows: opened by the host's listings after a
// look, their cells, coins and corpse count, and what closing them clears.
#include "containers/pile_windows.h"
#include "containers/scroll_strip.h"
#include "containers/tests/item_cells_fixture.h"
#include "core/host_call_recorder.h"
#include "core/host_message_sinks.h"
#include "core/host_stream_parser.h"
#include "panels/game_button.h"
#include "panels/text_view.h"
#include "toolkit/drawing.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"

using containers_test::ItemCellsTest;
using containers_test::redItem;

namespace {

// Gives each window a known place before a test opens it, and closes the windows while the base
// fixture is still set up.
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

// The first listing comes unasked and opens nothing. The toggle only marks a look as pending; the
// next listing opens the window and uses the mark up. The bytes 'x', '=' are the corpse item's
// code.
TEST_F(PileWindowTest, AListingOpensTheWindowOnlyAfterALook) {
    feed({'L', 1, 1, 'B', 'A', 3, 0});
    EXPECT_FALSE(holdings->pileWindowOpen(PilePlace::ground));
    holdings->toggleGroundView();
    EXPECT_FALSE(holdings->pileWindowOpen(PilePlace::ground));
    feed({'L', 1, 1, 'B', 'A', 3, 2, 'x', '=', 1, 0});
    ASSERT_TRUE(holdings->pileWindowOpen(PilePlace::ground));
    PileWindow* window = holdings->openPile(PilePlace::ground);
    EXPECT_EQ(window->entryCell(0).itemCode(), redItem);
    EXPECT_EQ(window->entryCell(0).count(), 3);
    EXPECT_EQ(window->entryCell(1).itemCode(), corpseItemCode);
    EXPECT_TRUE(window->entryCell(2).isEmpty());
    EXPECT_FALSE(holdings->lookPending(PilePlace::ground));
}

// 'O' with type 10 carries the number of corpses as decimal digits. It replaces the listed count
// in the cell, in its label and in the pile itself, so that pileCount agrees with what is shown.
TEST_F(PileWindowTest, TheCorpsePileShowsItsListedCountUntilTheHostReportsCorpses) {
    holdings->setGroundLookPending();
    feed({'L', 1, 1, 'B', 'A', 4, 2, 'x', '=', 2, 0});
    PileEntryView& corpses = holdings->openPile(PilePlace::ground)->entryCell(1);
    EXPECT_EQ(corpses.count(), 2);
    EXPECT_EQ(corpses.label().text(), "2");
    EXPECT_EQ(ground.pileCount(2), 2);
    feed({'O', 10, '3', 0});
    EXPECT_EQ(corpses.count(), 3);
    EXPECT_EQ(corpses.label().text(), "3");
    EXPECT_EQ(ground.pileCount(2), 3);
    // The other pile keeps the listing's count.
    EXPECT_EQ(holdings->openPile(PilePlace::ground)->entryCell(0).label().text(), "4");
    EXPECT_EQ(ground.pileCount(1), 4);
}

// A listed count is a single byte, but the corpse count arrives as digits and may pass 255, so the
// entry must hold more than a byte.
TEST_F(PileWindowTest, TheCorpsePileTakesTheWholeCorpseCount) {
    holdings->setGroundLookPending();
    feed({'L', 1, 1, 'x', '=', 1, 0});
    feed({'O', 10, '3', '0', '0', 0});
    PileEntryView& corpses = holdings->openPile(PilePlace::ground)->entryCell(0);
    EXPECT_EQ(corpses.count(), 300);
    EXPECT_EQ(corpses.label().text(), "300");
}

// The same code stands in both lists here: as a pile on the ground and as an item inside the
// opened pile. The host's corpse count belongs to the pile alone, so 5 reaches the entry cell
// while the item cell stays at 2.
TEST_F(PileWindowTest, AnOpenedPilesCorpseItemKeepsItsOwnCount) {
    holdings->setGroundLookPending();
    feed({'L', 1, 1, 'x', '=', 1, 0});
    feed({'l', 1, 1, 'x', '=', 2, 0});
    PileWindow& window = *holdings->openPile(PilePlace::ground);
    ASSERT_EQ(window.itemCell(0).itemCode(), corpseItemCode);
    feed({'O', 10, '5', 0});
    EXPECT_EQ(window.entryCell(0).label().text(), "5");
    EXPECT_EQ(window.itemCell(0).count(), 2);
    EXPECT_EQ(window.itemCell(0).label().text(), "2");
}

// The first pile has code zero and the corpses come second. The search stops at the zero code, so
// the reported 7 reaches neither the cell nor pileCount.
TEST_F(PileWindowTest, AnEntryWithoutACodeEndsTheSearchForTheCorpsePile) {
    holdings->setGroundLookPending();
    feed({'L', 1, 1, 0, 0, 1, 2, 'x', '=', 2, 0});
    feed({'O', 10, '7', 0});
    EXPECT_EQ(holdings->openPile(PilePlace::ground)->entryCell(1).count(), 2);
    EXPECT_EQ(ground.pileCount(2), 2);
}

// This window is opened directly, with no look or listing before it, and the coin count arrives
// while it is open.
TEST_F(PileWindowTest, CoinsLyingThereAreShown) {
    holdings->openCounterWindow();
    feed({'O', 9, '7', '5', 0});
    EXPECT_EQ(holdings->openPile(PilePlace::counter)->coinCell().shownCoins(), 75);
}

// The toggle closes a window that is open. Closing also drops the awaited pile number, which would
// otherwise make the next item listing ask for pile 4; the window's place in the preferences is
// kept.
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
    // Moving 40 pixels with the button held turns the press into a drag, which the assertion below
    // confirms before the window is closed.
    screen.movePointer(p.x + 40, p.y - 40);
    screen.runUntilIdle();
    ASSERT_EQ(dragSource, &coins);
    holdings->closeGroundWindow();
    // The coin cell belongs to the window being closed, so neither the drag nor the press may go
    // on pointing at it.
    EXPECT_EQ(dragSource, nullptr);
    EXPECT_EQ(pressedView, nullptr);
    EXPECT_FALSE(holdings->pileWindowOpen(PilePlace::ground));
    // The button is still down after the window has gone. Its release must find no drag to finish
    // and must not start one.
    screen.release(p.x + 40, p.y - 40);
    screen.runUntilIdle();
    EXPECT_EQ(dragSource, nullptr);
}

} // namespace

namespace {

using containers_test::red;
using containers_test::thumbWhite;

// Adds what the scroll tests share: a listing of any length, clicks on a widget, and screen
// positions for reading pixels.
class PileStripTest : public PileWindowTest {
  public:
    // The ground with count piles of red, the window open.
    PileWindow& groundWith(int count) {
        // Each pile's count equals its number, so the count shown in a cell tells which entry it
        // holds. Numbers start at 1 because a zero would end the listing.
        std::vector<uint8_t> listing{'L', 1};
        for (int i = 1; i <= count; ++i)
            listing.insert(listing.end(), {static_cast<uint8_t>(i), 'B', 'A', static_cast<uint8_t>(i)});
        listing.push_back(0);
        // Marks the look as pending without sending one; the listing then opens the window, which
        // the return below relies on.
        holdings->setGroundLookPending();
        feed(listing);
        return *holdings->openPile(PilePlace::ground);
    }
    void clickOn(VXWidget& widget) {
        Point p(static_cast<int16_t>(widget.bounds().left + 4),
                static_cast<int16_t>(widget.bounds().top + 4));
        widget.refresh();
        p.localToGlobal();
        screen.click(p.x, p.y);
        // Pending events are handled before returning, so callers can check the result at once.
        screen.runUntilIdle();
    }
    // The point is fixed in screen coordinates when taken. It can be read again after a scroll,
    // since the cells stay where they are and only their contents change.
    static Point screenPoint(VXWidget& widget, int dx, int dy) {
        Point p(static_cast<int16_t>(widget.bounds().left + dx),
                static_cast<int16_t>(widget.bounds().top + dy));
        widget.refresh();
        p.localToGlobal();
        return p;
    }
};

TEST_F(PileStripTest, TheArrowsScrollOneEntryAtATimeWithinTheListing) {
    PileWindow& window = groundWith(7);
    ScrollStrip& strip = window.entryScroll();
    ASSERT_EQ(strip.count(), 7);
    // Seven entries in five cells leave positions 0 to 2. Since counts equal pile numbers, the
    // first cell shows position + 1: at position 2 it shows 3.
    struct Step {
        bool down;
        int position;
        int firstShown;
    };
    // Up at the top changes nothing; down stops when the last entry shows.
    const Step steps[] = {{false, 0, 1}, {true, 1, 2}, {true, 2, 3}, {true, 2, 3}, {false, 1, 2}};
    for (const Step& step : steps) {
        clickOn(step.down ? *strip.downArrow() : *strip.upArrow());
        EXPECT_EQ(strip.position(), step.position);
        EXPECT_EQ(window.entryCell(0).count(), step.firstShown);
    }
    // A new listing starts at the top again.
    groundWith(6);
    // The steps ended at position 1, so a 0 here comes from the new listing. The window and strip
    // taken earlier are still the ones in use.
    EXPECT_EQ(strip.position(), 0);
    EXPECT_EQ(window.entryCell(0).count(), 1);
}

// Six red piles and a green seventh: each scroll shows the cells' new
// pictures, and a scroll during a drag from a cell ends the drag.
TEST_F(PileStripTest, AScrollRedrawsTheCellsAndEndsADragFromOne) {
    std::vector<uint8_t> listing{'L', 1};
    for (uint8_t i = 1; i <= 7; ++i)
        listing.insert(listing.end(), {i, static_cast<uint8_t>(i == 7 ? 'D' : 'B'),
                                       static_cast<uint8_t>(i == 7 ? 'C' : 'A'), 1});
    listing.push_back(0);
    holdings->setGroundLookPending();
    feed(listing);
    PileWindow& window = *holdings->openPile(PilePlace::ground);
    // The fifth cell shows pile 5 at first, the green pile 7 after two steps down, and pile 6, red
    // again, after one step up.
    const Point lastCell = screenPoint(window.entryCell(4), 30, 40);
    ASSERT_EQ(screen.pixel(lastCell.x, lastCell.y), red);
    ScrollStrip& strip = window.entryScroll();
    clickOn(*strip.downArrow());
    clickOn(*strip.downArrow());
    EXPECT_EQ(screen.pixel(lastCell.x, lastCell.y), containers_test::green);
    clickOn(*strip.upArrow());
    EXPECT_EQ(screen.pixel(lastCell.x, lastCell.y), red);

    const Point first = screenPoint(window.entryCell(0), 32, 32);
    screen.press(first.x, first.y);
    screen.runUntilIdle();
    screen.movePointer(first.x + 40, first.y + 40);
    screen.runUntilIdle();
    ASSERT_EQ(dragSource, &window.entryCell(0));
    // The list is scrolled directly because the pointer is busy with the drag. The dragged cell
    // now stands for another pile, so the drag and its picture must both go.
    ground.entryList.scrollForward(1);
    screen.runUntilIdle();
    EXPECT_EQ(dragSource, nullptr);
    EXPECT_EQ(dragPicture, nullptr);
    screen.release(first.x + 40, first.y + 40);
    screen.runUntilIdle();
    EXPECT_EQ(dragSource, nullptr);
}

// Five entries fit the five cells, so the down arrow has nowhere to go and the thumb covers the
// trough from end to end, checked near its top and its bottom.
TEST_F(PileStripTest, FiveEntriesFillTheTroughAndDoNotScroll) {
    PileWindow& window = groundWith(5);
    ScrollStrip& strip = window.entryScroll();
    clickOn(*strip.downArrow());
    EXPECT_EQ(strip.position(), 0);
    // Ten segments of 10 pixels fill the 100-pixel trough.
    const Point top = screenPoint(*strip.trough(), ScrollStrip::thumbLeft + 2, 2);
    const Point bottom = screenPoint(*strip.trough(), ScrollStrip::thumbLeft + 2, 97);
    EXPECT_EQ(screen.pixel(top.x, top.y), thumbWhite);
    EXPECT_EQ(screen.pixel(bottom.x, bottom.y), thumbWhite);
}

// Six entries give one step but still a full-length thumb, so a point one pixel into the trough
// lies on it. The strip counts as dragging from press to release, yet the position stays 0
// although 1 is possible.
TEST_F(PileStripTest, APressOnTheThumbHoldsThePointerUntilTheRelease) {
    PileWindow& window = groundWith(6);
    ScrollStrip& strip = window.entryScroll();
    const Point onThumb = screenPoint(*strip.trough(), ScrollStrip::thumbLeft + 1, 1);
    screen.press(onThumb.x, onThumb.y);
    screen.runUntilIdle();
    EXPECT_TRUE(strip.isDragging());
    screen.movePointer(onThumb.x, onThumb.y + 40);
    screen.runUntilIdle();
    // The thumb does not follow the pointer.
    EXPECT_EQ(strip.position(), 0);
    screen.release(onThumb.x, onThumb.y + 40);
    screen.runUntilIdle();
    EXPECT_FALSE(strip.isDragging());
}

// The list can be scrolled further than the arrows allow, which stop at 2 for seven entries. At
// position 4 the third cell shows the seventh entry, and the cells after it must report no pile,
// no entry and an empty picture.
TEST_F(PileStripTest, ACellScrolledPastTheEndShowsNothing) {
    groundWith(7);
    ground.entryList.scrollForward(4);
    PileWindow& window = *holdings->openPile(PilePlace::ground);
    EXPECT_EQ(window.entryCell(2).count(), 7);
    EXPECT_TRUE(window.entryCell(3).isEmpty());
    EXPECT_EQ(window.entryCell(3).pileNumber(), PileCellView::noPile);
    EXPECT_EQ(window.entryCell(4).entry(), nullptr);
}

TEST_F(PileStripTest, RedrawingTheListsPaintsTheShownCellsAgain) {
    PileWindow& window = groundWith(2);
    const Point inCell = screenPoint(window.entryCell(0), 30, 40);
    ASSERT_EQ(screen.pixel(inCell.x, inCell.y), red);
    {
        // The inner block ends the port keeper's life right after the erase, so the redraw below
        // does not run under the port selected here.
        PortKeeper keep;
        selectPort(toolkitScreenPort);
        // Wipes a small square around the sampled pixel; the red seen after redrawLists must then
        // be newly painted.
        eraseRectWhite(Rect::fromOriginSize(inCell.x - 5, inCell.y - 5, 10, 10), 0x000000);
    }
    ASSERT_NE(screen.pixel(inCell.x, inCell.y), red);
    ground.redrawLists();
    EXPECT_EQ(screen.pixel(inCell.x, inCell.y), red);
    // A closed window's lists are not drawn.
    holdings->closeGroundWindow();
    // Nothing is compared afterwards: the call has to return normally although the pile no longer
    // has a window.
    ground.redrawLists();
}

} // namespace
