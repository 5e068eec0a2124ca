// A dragged item's picture over the views that the host's letters redraw:
// the picture stays whole on top while they draw, and once it is dropped the
// screen shows what lies under it with the new content. And the drag state
// when a window goes during a drag or during a drop's prompt.
#include "containers/container_windows.h"
#include "containers/pile_windows.h"
#include "containers/tests/item_cells_fixture.h"
#include "core/draw_bracket.h"
#include "toolkit/input_event.h"

#include <algorithm>
#include <functional>
#include <string>

using containers_test::green;
using containers_test::greenItem;
using containers_test::ItemCellsTest;
using containers_test::red;
using containers_test::SourceCell;

namespace {

class DragOverOutputTest : public ItemCellsTest {
  public:
    void SetUp() override {
        withCountGlyphs = true;
        ItemCellsTest::SetUp();
        holdingsDragSource = &itemCellDrags();
        prefs.beltWindow = {0, 300, 200};
        prefs.groundWindow = {0, 300, 20};
        prefs.sackWindow = {0, 250, 0};
        prefs.sackColumns = 6;
        openCells(20, 20, {&source});
    }
    void TearDown() override {
        holdings->saveAndCloseWindows();
        holdingsDragSource = nullptr;
        ItemCellsTest::TearDown();
    }

    static Point onScreen(VXWidget& widget, int32_t dx, int32_t dy) {
        Point p(static_cast<int16_t>(widget.bounds().left + dx),
                static_cast<int16_t>(widget.bounds().top + dy));
        widget.refresh();
        p.localToGlobal();
        return p;
    }
    void pressOn(VXWidget& cell, int32_t dx = 32, int32_t dy = 32) {
        const Point from = onScreen(cell, dx, dy);
        screen.press(from.x, from.y);
        screen.runUntilIdle();
        at = from;
    }
    // The pointer (the picture's centre) to p in steps of a few pixels.
    void dragTo(Point p) {
        for (int step = 1; step <= 8; ++step) {
            screen.movePointer(at.x + (p.x - at.x) * step / 8, at.y + (p.y - at.y) * step / 8);
            screen.runUntilIdle();
        }
        at = p;
    }
    // The picture's 64 by 64 square around the pointer shows the dragged item.
    bool pictureWholeAt(Point p) {
        for (int32_t dy = -32; dy < 32; ++dy)
            for (int32_t dx = -32; dx < 32; ++dx)
                if (screen.pixel(p.x + dx, p.y + dy) != red)
                    return false;
        return true;
    }

    SourceCell source;
    Point at;
};

struct CallerRow {
    const char* name;
    // Opens the view before the drag.
    std::function<void(DragOverOutputTest&)> open;
    // The view's cell that the letter draws again.
    std::function<VXWidget&(DragOverOutputTest&)> cell;
    // The host's letter.
    std::function<void(DragOverOutputTest&)> letter;
};

const CallerRow callerRows[] = {
    {"TheBeltLetterRedrawsAContainerCell", [](DragOverOutputTest& t) { t.holdings->openBeltWindow(); },
     [](DragOverOutputTest& t) -> VXWidget& { return t.holdings->beltSlots[1]; },
     [](DragOverOutputTest& t) { t.holdings->setBeltSlot(1, greenItem); }},
    {"TheGroundListingRefreshesThePileWindow",
     [](DragOverOutputTest& t) {
         t.holdings->setGroundLookPending();
         t.feed({'L', 1, 1, 'B', 'A', 3, 0});
     },
     [](DragOverOutputTest& t) -> VXWidget& { return t.holdings->openPile(PilePlace::ground)->entryCell(0); },
     [](DragOverOutputTest& t) {
         t.feed({'L', 1, 1, 'D', 'C', 3, 0});
     }},
};

class DragOverCaller : public DragOverOutputTest, public ::testing::WithParamInterface<CallerRow> {};

TEST_P(DragOverCaller, ThePictureStaysOnTopAndTheDropLeavesTheNewContent) {
    const CallerRow& row = GetParam();
    row.open(*this);
    screen.runUntilIdle();
    VXWidget& cell = row.cell(*this);
    // Over the cell's left half: x 0 to 31 of the cell lies under the picture.
    const Point over = onScreen(cell, 0, 32);
    pressOn(source);
    dragTo(over);
    ASSERT_TRUE(pictureWholeAt(over));

    row.letter(*this);
    EXPECT_TRUE(pictureWholeAt(over)) << "the letter's drawing lies over the dragged picture";
    const Point beside = onScreen(cell, 48, 32);
    EXPECT_EQ(screen.pixel(beside.x, beside.y), green);

    // Away from the cell, then dropped on bare screen.
    const Point away(700, 560);
    dragTo(away);
    const Point under = onScreen(cell, 16, 32);
    EXPECT_EQ(screen.pixel(under.x, under.y), green) << "the saved patch put the old content back";
    const uint32_t bare = screen.pixel(away.x + 40, away.y);
    screen.release(away.x, away.y);
    screen.runUntilIdle();
    EXPECT_EQ(dragSource, nullptr);
    EXPECT_EQ(screen.pixel(under.x, under.y), green);
    EXPECT_EQ(screen.pixel(away.x, away.y), bare) << "the picture is left where it was dropped";
}

INSTANTIATE_TEST_SUITE_P(Callers, DragOverCaller, ::testing::ValuesIn(callerRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Output that the host's letters or a key during the press draw into a view
// lying under the dragged picture, whether or not its code brackets itself.
struct OutputRow {
    const char* name;
    // Opens the view before the drag.
    std::function<void(DragOverOutputTest&)> open;
    // The view whose output the change draws.
    std::function<VXWidget&(DragOverOutputTest&)> view;
    // The change, during the drag.
    std::function<void(DragOverOutputTest&)> change;
    // A colour the view shows after the change, and one it no longer shows
    // (noColour: none to look for).
    uint32_t shown;
    uint32_t gone;
};

constexpr uint32_t noColour = 0xff000000;

using containers_test::digitColour;

const OutputRow outputRows[] = {
    {"TheSacksPurseRedrawsItsCoinCell",
     [](DragOverOutputTest& t) {
         t.holdings->setSackCoins(12);
         t.holdings->openSackWindow();
     },
     [](DragOverOutputTest& t) -> VXWidget& { return *t.holdings->openSack()->coinCell(); },
     [](DragOverOutputTest& t) { t.holdings->setSackCoins(345); }, digitColour('5'), noColour},
    {"TheGroundsCoinsRedrawItsCoinCell",
     [](DragOverOutputTest& t) {
         t.holdings->setGroundCoins(12);
         t.holdings->openGroundWindow();
     },
     [](DragOverOutputTest& t) -> VXWidget& { return t.holdings->openPile(PilePlace::ground)->coinCell(); },
     [](DragOverOutputTest& t) { t.holdings->setGroundCoins(345); }, digitColour('5'), noColour},
    {"TheCountersCoinsRedrawItsCoinCell",
     [](DragOverOutputTest& t) {
         t.holdings->setCounterCoins(12);
         t.holdings->openCounterWindow();
     },
     [](DragOverOutputTest& t) -> VXWidget& { return t.holdings->openPile(PilePlace::counter)->coinCell(); },
     [](DragOverOutputTest& t) { t.holdings->setCounterCoins(345); }, digitColour('5'), noColour},
    {"TheCorpseCountRedrawsTheCorpsePile",
     [](DragOverOutputTest& t) {
         t.holdings->setGroundLookPending();
         t.feed({'L', 1, 1, 'x', '=', 2, 0});
     },
     [](DragOverOutputTest& t) -> VXWidget& { return t.holdings->openPile(PilePlace::ground)->entryCell(0); },
     [](DragOverOutputTest& t) { t.holdings->setCorpseCount(345); }, containers_test::corpseBrown, noColour},
    // The selected look's dotted frame is the key colour: the window shows
    // through its dots.
    {"AHighlightDuringThePressDrawsTheSelectedLook",
     [](DragOverOutputTest& t) {
         t.holdings->setBeltSlot(1, greenItem);
         t.holdings->openBeltWindow();
     },
     [](DragOverOutputTest& t) -> VXWidget& { return t.holdings->beltSlots[1]; },
     [](DragOverOutputTest& t) { t.holdings->beltSlots[1].highlight(); }, toolkit_test::windowBackground,
     noColour},
    {"AnUnhighlightDuringThePressDrawsThePlainLook",
     [](DragOverOutputTest& t) {
         t.holdings->setBeltSlot(1, greenItem);
         t.holdings->openBeltWindow();
         t.holdings->beltSlots[1].highlight();
     },
     [](DragOverOutputTest& t) -> VXWidget& { return t.holdings->beltSlots[1]; },
     [](DragOverOutputTest& t) { t.holdings->beltSlots[1].unhighlight(); }, green,
     toolkit_test::windowBackground},
};

class OutputUnderDrag : public DragOverOutputTest, public ::testing::WithParamInterface<OutputRow> {
  public:
    // The view's window drawn again from scratch.
    void repaintWindowOf(VXWidget& view) {
        VXWidget* top = &view;
        while (top->parent())
            top = top->parent();
        top->draw(top->bounds());
        screen.runUntilIdle();
    }
};

TEST_P(OutputUnderDrag, ThePictureStaysOnTopAndOnceItMovesOnTheOutputIsAsAWholeRepaint) {
    const OutputRow& row = GetParam();
    prefs.counterWindow = {0, 300, 20};
    row.open(*this);
    screen.runUntilIdle();
    VXWidget& view = row.view(*this);
    const Rect area = screenAreaOf(view, view.bounds());
    // The picture's centre on the view's centre, where the counts stand.
    const Point over((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    pressOn(source);
    dragTo(over);
    ASSERT_TRUE(pictureWholeAt(over));

    row.change(*this);
    screen.runUntilIdle();
    EXPECT_TRUE(pictureWholeAt(over)) << "the output lies over the dragged picture";

    dragTo(Point(700, 560));
    const std::vector<uint32_t> shown = screen.pixelsIn(area);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), red), 0) << "the picture left a trace on the view";
    EXPECT_GT(std::count(shown.begin(), shown.end(), row.shown), 0) << "the change does not show";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), row.gone), 0) << "what the change replaced still shows";
    repaintWindowOf(view);
    EXPECT_EQ(shown, screen.pixelsIn(area)) << "the saved patch put the old output back";
    screen.release(700, 560);
    screen.runUntilIdle();
    EXPECT_EQ(screen.pixelsIn(area), shown);
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputUnderDrag, ::testing::ValuesIn(outputRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The sack's coin cell, dragged onto the ground: the coin prompt's modal
// run is where the host closes the sack window.
TEST_F(DragOverOutputTest, TheSackClosedDuringTheCoinPromptLeavesNoCellTouched) {
    holdings->setSackCoins(100);
    holdings->openSackWindow();
    screen.runUntilIdle();
    // The main screen, whose bare parts are the ground.
    toolkit_test::PatchWindow main = toolkit_test::openPatchWindow(600, 500, 200, 100, 0x203040);
    std::unique_ptr<VXShell> mainShell(main.shell);
    application.main = main.shell;
    screen.runUntilIdle();
    application.duringPrompt = [this] { holdings->toggleSackWindow(); };
    pressOn(*holdings->openSack()->coinCell(), 20, 5);
    dragTo(Point(700, 560));
    sender.sends.clear();
    screen.release(700, 560);
    screen.runUntilIdle();
    application.main = nullptr;
    EXPECT_EQ(holdings->sackWindow, nullptr);
    EXPECT_EQ(application.prompts.size(), 1u);
    EXPECT_TRUE(sender.sends.empty());
    EXPECT_EQ(lastClickedView, nullptr);
    EXPECT_EQ(dragSource, nullptr);
    EXPECT_EQ(dropView, nullptr);
    EXPECT_EQ(dropContainer, nullptr);
}

TEST_F(DragOverOutputTest, AWindowClosedDuringADragFromItsCellEndsTheDrag) {
    holdings->setBeltSlot(2, greenItem);
    holdings->openBeltWindow();
    screen.runUntilIdle();
    const Point start = onScreen(holdings->beltSlots[2], 32, 32);
    const uint32_t bare = screen.pixel(700, 560);
    pressOn(holdings->beltSlots[2]);
    dragTo(Point(700, 560));
    // F4 closes the belt window under the drag.
    holdings->toggleBeltWindow();
    screen.runUntilIdle();
    EXPECT_EQ(dragSource, nullptr);
    EXPECT_EQ(pressedView, nullptr);
    EXPECT_EQ(dragSourceAtDraw, nullptr);
    EXPECT_EQ(screen.pixel(700, 560), bare) << "the closed cell's picture stays on the screen";
    screen.release(700, 560);
    screen.runUntilIdle();
    // The next press starts a drag of its own.
    holdings->openBeltWindow();
    screen.runUntilIdle();
    pressOn(holdings->beltSlots[2]);
    EXPECT_EQ(dragSource, &holdings->beltSlots[2]);
    screen.release(start.x, start.y);
    screen.runUntilIdle();
    EXPECT_EQ(dragSource, nullptr);
}

} // namespace
