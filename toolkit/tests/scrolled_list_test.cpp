// Scrolled lists: ranges and pages, the selection by clicks, and the rows
// that line scrolls and jumps bring into the slots.
#include "toolkit/scrolled_list.h"

#include "toolkit/callback.h"
#include "toolkit/drawing.h"
#include "toolkit/list_walk.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/tests/controls_fixture.h"
#include "toolkit/tests/dialogs_fixture.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using toolkit_test::boundsOnScreen;
using toolkit_test::centreOnScreen;
using toolkit_test::CountCallback;
using toolkit_test::ToolkitScreen;

// Height of a row and so of a slot; the places expected below are multiples of it.
constexpr int32_t rowPixels = 14;

// Without a counter the row gets no callback. With one, each row has its own callback object, but
// they add to the same int, which must outlive the row's last click.
TextListRow* makeRow(int32_t i, int32_t* fired = nullptr) {
    auto* row = new TextListRow(("row " + std::to_string(i)).c_str(), nullptr);
    row->setSize(60, rowPixels);
    if (fired)
        row->setCallback(new CountCallback(fired));
    return row;
}

// Returns a list that is not yet laid out. Tests off the screen hold it in a unique_ptr, the
// others pass it to open().
ScrolledList* makeList(int32_t slots, int32_t rows, int32_t* fired = nullptr) {
    auto* list = new ScrolledList(slots, 0, 0);
    for (int32_t i = 0; i < rows; ++i)
        list->addRow(makeRow(i, fired));
    return list;
}

// The row texts in the slots, top to bottom.
std::vector<std::string> slots(ScrolledList& list) {
    // The row area's children are the rows now in slots, not the whole list, so 20 rows in 15
    // slots give 15 texts. The cast needs TextListRow rows, as makeList() adds them; a list of
    // ColourRow cannot be read this way.
    std::vector<std::string> texts;
    PtrListIter<VXWidget> walk(list.rowArea()->children());
    for (VXWidget* row = walk.firstItem(); row; row = walk.next())
        texts.push_back(dynamic_cast<TextListRow*>(row)->text().chars());
    return texts;
}

TEST(ScrolledListRange, FollowsTheRowsAndTheSlots) {
    ToolkitScreen screen; // the kernel and the fonts the widgets measure with
    struct Case {
        int32_t slots, rows, maximum, pageStep;
    };
    // The maximum is the number of rows that do not fit, but at least 0: 20 - 15 = 5, while 3 rows
    // in 15 slots give 0. A page is one slot less than the list shows, 15 - 1 = 14, so a list of
    // one slot has a page step of 0.
    for (const Case& c : {Case{15, 20, 5, 14}, Case{15, 3, 0, 14}, Case{10, 0, 0, 9}, Case{1, 4, 3, 0}}) {
        std::unique_ptr<ScrolledList> list(makeList(c.slots, c.rows));
        // Both start at -1, which no case expects, so a getRange() that fills in nothing fails the
        // checks.
        int16_t low = -1;
        int16_t high = -1;
        list->verticalBar->getRange(low, high);
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, c.maximum) << c.rows << " rows in " << c.slots;
        EXPECT_EQ(list->verticalPageStep, c.pageStep);
        EXPECT_EQ(list->verticalLineStep, 1);
    }
}

TEST(ScrolledListSelection, TheFirstRowAddedIsSelectedAndAnEmptyListAnswersNull) {
    ToolkitScreen screen; // the kernel and the fonts the widgets measure with
    std::unique_ptr<ScrolledList> empty(makeList(15, 0));
    EXPECT_EQ(empty->selectedText(), nullptr);
    // With no rows the layout and a scroll must still work and leave the position at 0.
    empty->layout();
    empty->scrollDown();
    EXPECT_EQ(empty->position().y, 0);
    std::unique_ptr<ScrolledList> list(makeList(15, 3));
    EXPECT_STREQ(list->selectedText(), "row 0");
    // itemAt() counts from 0, so this is the row reading "row 2". Selecting it has to release the
    // first row, since one row at a time is selected and isPressed() tells which.
    list->select(itemAt(list->allRows(), 2));
    EXPECT_STREQ(list->selectedText(), "row 2");
    EXPECT_FALSE(list->allRows().first()->isPressed());
    EXPECT_TRUE(itemAt(list->allRows(), 2)->isPressed());
}

// The rows have a margin of 3 on each side, the 6 in the width and the height. A row 60 wide
// therefore puts the bar at 60 + 6 = 66, and the last slot starts at 3 + 14 x 14 = 199. The bar is
// as high as the list, 15 x 14 + 6 = 216.
TEST(ScrolledListLayout, PlacesTheFirstRowsInSlotsBesideTheBar) {
    ToolkitScreen screen; // the kernel and the fonts the widgets measure with
    std::unique_ptr<ScrolledList> list(makeList(15, 20));
    list->layout();
    const Rect bounds = list->bounds();
    EXPECT_EQ(bounds.width(), 60 + 6 + scrollBarThickness);
    EXPECT_EQ(bounds.height(), 15 * rowPixels + 6);
    EXPECT_EQ(list->verticalBar->bounds().left, bounds.left + 66);
    EXPECT_EQ(list->verticalBar->bounds().height(), bounds.height());
    ASSERT_EQ(slots(*list).size(), 15u);
    EXPECT_EQ(slots(*list).front(), "row 0");
    EXPECT_EQ(slots(*list).back(), "row 14");
    EXPECT_EQ(itemAt(list->allRows(), 14)->bounds().top, 3 + 14 * rowPixels);
}

// Opens a list on the screen and keeps a pointer to it for the test. A new fixture object is made
// for each test, so the counter starts at 0 every time.
class ScrolledListOnScreen : public toolkit_test::ControlTest {
  protected:
    void open(ScrolledList* made) {
        list = made;
        openWith(list, 50, 50);
    }
    ScrolledList* list = nullptr;
    int32_t fired = 0;
};

TEST_F(ScrolledListOnScreen, ALineDownBringsTheNextRowIntoTheLastSlot) {
    open(makeList(15, 20));
    const Point arrow = centreOnScreen(list->verticalBar->forwardArrow());
    screen.click(arrow.x, arrow.y);
    screen.runUntilIdle();
    EXPECT_EQ(list->position().y, 1);
    EXPECT_EQ(list->verticalBar->value(), 1);
    std::vector<std::string> shown = slots(*list);
    ASSERT_EQ(shown.size(), 15u);
    EXPECT_EQ(shown.front(), "row 1");
    EXPECT_EQ(shown.back(), "row 15");
    // The slots stay put and the rows change places: row 1 now stands where row 0 stood, and row
    // 15 where row 14 stood.
    EXPECT_EQ(list->firstVisibleRow()->bounds().top, list->bounds().top + 3);
    EXPECT_EQ(list->lastVisibleRow()->bounds().top, list->bounds().top + 3 + 14 * rowPixels);
    const Point upArrow = centreOnScreen(list->verticalBar->backwardArrow());
    screen.click(upArrow.x, upArrow.y);
    screen.runUntilIdle();
    EXPECT_EQ(slots(*list).front(), "row 0");
    EXPECT_EQ(slots(*list).back(), "row 14");
}

// A row that paints itself in a colour of its own, so that the screen tells
// which row each slot shows.
class ColourRow final : public ListRow {
  public:
    // The same size as the rows of makeRow(), so the slots lie at the same places.
    explicit ColourRow(int32_t index) : fill(colourOf(index)) { setSize(60, rowPixels); }
    // Each index adds 8 to the middle byte and 5 to the low one, so the rows differ in colour: row
    // 0 is 0x402000, row 1 is 0x402805 and row 19 is 0x40B85F.
    static uint32_t colourOf(int32_t index) { return 0x402000u + static_cast<uint32_t>(index) * 0x000805u; }
    // Fills the whole row whatever part was asked for, and ignores the selection, so that a slot
    // can be checked for one single colour.
    void draw(const Rect&) override { eraseRectWhite(boundsRect, fill); }

  private:
    uint32_t fill;
};

// After each line step, page and jump, on the screen: every slot shows its
// row whole, no row scrolled away is left anywhere in the row area, and the
// thumb stands at the new value with the track where it stood before.
TEST_F(ScrolledListOnScreen, EachScrollRedrawsTheRowsAndTheThumb) {
    // 20 rows in 15 slots give positions 0 to 5.
    constexpr int32_t rowCount = 20;
    constexpr int32_t slotCount = 15;
    auto* made = new ScrolledList(slotCount, 0, 0);
    for (int32_t i = 0; i < rowCount; ++i)
        made->addRow(new ColourRow(i));
    open(made);
    ScrollBar& bar = *list->verticalBar;
    const Rect area = boundsOnScreen(list->rowArea());
    const Rect track = boundsOnScreen(bar.trackPart());
    // Where the thumb belongs for a value, worked out from the range and the travel, not from
    // where the bar has it now. The thumb's own bounds give just the size and the place across the
    // bar. That lets the test look at the old place after the thumb has left it.
    const auto thumbAt = [&](int32_t value) {
        Rect thumb = boundsOnScreen(bar.thumbPart());
        const int32_t top = track.top + thumbOffsetFor(bar.travel(), 0, rowCount - slotCount, value);
        thumb.offset(0, top - thumb.top);
        return thumb;
    };
    // Taken at position 0 before the first scroll, as the picture that later places are compared
    // with.
    const std::vector<uint32_t> thumbLook = screen.pixelsIn(thumbAt(0));

    enum class Step { down, up, pageDown, pageUp };
    struct Case {
        Step step;
        int32_t position;
    };
    // The second step to 5 and the step up at 0 run into the ends and must change nothing. The
    // pages are clamped too: 3 - 14 gives 0, and 0 + 14 gives 5.
    const Case steps[] = {{Step::down, 1},   {Step::down, 2}, {Step::down, 3},     {Step::down, 4},
                          {Step::down, 5},   {Step::down, 5}, {Step::up, 4},       {Step::up, 3},
                          {Step::pageUp, 0}, {Step::up, 0},   {Step::pageDown, 5}, {Step::pageUp, 0}};
    int32_t before = 0;
    for (const Case& c : steps) {
        const Rect thumbBefore = thumbAt(before);
        Point at = centreOnScreen(c.step == Step::down || c.step == Step::pageDown ? bar.forwardArrow()
                                                                                   : bar.backwardArrow());
        // Just inside the track's lower end, which is below the thumb at position 0, where this
        // step starts.
        if (c.step == Step::pageDown)
            at = Point(static_cast<int16_t>((track.left + track.right) / 2),
                       static_cast<int16_t>(track.bottom - 2));
        // Just inside the upper end, above the thumb at the positions 3 and 5 from which the pages
        // up start.
        if (c.step == Step::pageUp)
            at = Point(static_cast<int16_t>((track.left + track.right) / 2),
                       static_cast<int16_t>(track.top + 1));
        screen.click(at.x, at.y);
        screen.runUntilIdle();
        SCOPED_TRACE("to position " + std::to_string(c.position) + " from " + std::to_string(before));
        // The checks below work out rows and colours from this position, so they would mean
        // nothing if it were wrong.
        ASSERT_EQ(list->position().y, c.position);

        // Each slot, edge to edge, in its row's colour.
        for (int32_t slot = 0; slot < slotCount; ++slot) {
            // 3 is the margin around the rows. The edges of a Rect are inclusive, so a row 60 wide
            // ends at left + 59.
            const int32_t left = area.left + 3, top = area.top + 3 + slot * rowPixels;
            const Rect shown{static_cast<int16_t>(left), static_cast<int16_t>(top),
                             static_cast<int16_t>(left + 59), static_cast<int16_t>(top + rowPixels - 1)};
            const std::vector<uint32_t> pixels = screen.pixelsIn(shown);
            // The count must equal the slot's 60 x 14 = 840 pixels; a single one left from another
            // row fails it.
            EXPECT_EQ(std::count(pixels.begin(), pixels.end(), ColourRow::colourOf(c.position + slot)),
                      static_cast<std::ptrdiff_t>(pixels.size()))
                << "slot " << slot << " shows row " << c.position + slot;
        }
        // No row outside the page shows anywhere in the area.
        const std::vector<uint32_t> whole = screen.pixelsIn(area);
        for (int32_t row = 0; row < rowCount; ++row) {
            if (row >= c.position && row < c.position + slotCount)
                continue;
            EXPECT_EQ(std::count(whole.begin(), whole.end(), ColourRow::colourOf(row)), 0)
                << "row " << row << " is left on the screen";
        }
        EXPECT_EQ(screen.pixelsIn(thumbAt(c.position)), thumbLook) << "the thumb at its value";
        // At either end the old place and the new are the same, and the thumb rightly still stands
        // there.
        if (c.position != before) {
            EXPECT_NE(screen.pixelsIn(thumbBefore), thumbLook) << "the thumb left where it was";
        }
        before = c.position;
    }
}

// The selected row shows sunken, the others flat, each with its text; a
// click moves the sunken look from the old row to the new.
TEST_F(ScrolledListOnScreen, TheSelectedRowAloneShowsSunken) {
    open(makeList(15, 3));
    ListRow* first = list->allRows().first();
    ListRow* second = itemAt(list->allRows(), 1);
    // The letters stand for the light edge, the dark edge, the text and the background, in that
    // order. The four colours must differ, because a map keeps just the first of two equal keys.
    const std::map<uint32_t, char> legend = {
        {first->colour[0], 'L'}, {first->colour[1], 'D'}, {first->colour[2], 't'}, {first->colour[3], 'b'}};
    const auto look = [&](ListRow* row) {
        return toolkit_test::screenMap(screen, boundsOnScreen(row), legend);
    };
    // A sunken row is dark along the top and the left and light along the bottom and the right;
    // the dark edge owns the top right and bottom left corners. A flat row has background all
    // round. ASSERT_EQ leaves this lambda, not the test, and keeps map[0] from being read on an
    // empty map.
    const auto expectSunken = [](const toolkit_test::PixelMap& map, bool sunken) {
        ASSERT_EQ(map.size(), static_cast<size_t>(rowPixels));
        const size_t width = map[0].size();
        EXPECT_EQ(map.front(), std::string(width, sunken ? 'D' : 'b'));
        EXPECT_EQ(map.back(), sunken ? "D" + std::string(width - 1, 'L') : std::string(width, 'b'));
        int32_t text = 0;
        for (size_t y = 1; y + 1 < map.size(); ++y) {
            EXPECT_EQ(map[y].front(), sunken ? 'D' : 'b') << y;
            EXPECT_EQ(map[y].back(), sunken ? 'L' : 'b') << y;
            // A '?' is a pixel in none of the four colours, so the inside may hold nothing beyond
            // them.
            EXPECT_EQ(map[y].find('?'), std::string::npos) << map[y];
            text += static_cast<int32_t>(std::count(map[y].begin(), map[y].end(), 't'));
        }
        EXPECT_GT(text, 10) << "the row's text";
    };
    expectSunken(look(first), true);
    expectSunken(look(second), false);

    const Point at = centreOnScreen(second);
    screen.click(at.x, at.y);
    screen.runUntilIdle();
    ASSERT_EQ(list->selectedRow(), second);
    expectSunken(look(first), false);
    expectSunken(look(second), true);
}

TEST_F(ScrolledListOnScreen, ATrackClickPagesAndJumpsTheRows) {
    open(makeList(15, 20));
    Point below = centreOnScreen(list->verticalBar->trackPart());
    // 60 below the track's centre is clear of the thumb, which stands at the top at position 0.
    below.y = static_cast<int16_t>(below.y + 60);
    screen.click(below.x, below.y);
    screen.runUntilIdle();
    EXPECT_EQ(list->position().y, 5) << "page step 14 clamped to the maximum";
    EXPECT_EQ(slots(*list).front(), "row 5");
    EXPECT_EQ(slots(*list).back(), "row 19");
    // The jump replaces five rows at once, and the last one must still land exactly in the last
    // slot.
    EXPECT_EQ(list->lastVisibleRow()->bounds().top, list->bounds().top + 3 + 14 * rowPixels);
}

// With 3 rows in 15 slots the maximum is 0, so the arrow has nowhere to go and the rows stay in
// their slots.
TEST_F(ScrolledListOnScreen, FewRowsDoNotScroll) {
    open(makeList(15, 3));
    const Point arrow = centreOnScreen(list->verticalBar->forwardArrow());
    screen.click(arrow.x, arrow.y);
    screen.runUntilIdle();
    EXPECT_EQ(list->position().y, 0);
    EXPECT_EQ(slots(*list).size(), 3u);
}

// Row 0 is selected from the start, so the first click moves the selection and fires once. A click
// on the row now selected clears the selection and leaves the counter at 1.
TEST_F(ScrolledListOnScreen, ClicksSelectWithTheCallbackAndDeselectWithout) {
    open(makeList(15, 5, &fired));
    const Point second = centreOnScreen(itemAt(list->allRows(), 1));
    screen.click(second.x, second.y);
    screen.runUntilIdle();
    EXPECT_STREQ(list->selectedText(), "row 1");
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(list->allRows().first()->isPressed());

    screen.click(second.x, second.y);
    screen.runUntilIdle();
    EXPECT_EQ(list->selectedText(), nullptr);
    EXPECT_EQ(fired, 1);

    // Pressed on an unselected row, released outside it: nothing changes.
    const Point third = centreOnScreen(itemAt(list->allRows(), 2));
    screen.press(third.x, third.y);
    screen.runUntilIdle();
    // The rows are 60 wide, so 300 to the right is well outside the row.
    screen.movePointer(third.x + 300, third.y);
    screen.runUntilIdle();
    screen.release(third.x + 300, third.y);
    screen.runUntilIdle();
    EXPECT_EQ(list->selectedText(), nullptr);
    EXPECT_EQ(fired, 1);
}

TEST_F(ScrolledListOnScreen, TheSelectedRowPressedAndReleasedOutsideIsSelectedAgain) {
    open(makeList(15, 5, &fired));
    const Point first = centreOnScreen(list->allRows().first());
    screen.press(first.x, first.y);
    screen.runUntilIdle();
    // The press alone already clears the selection of a selected row, before the button is let go.
    EXPECT_EQ(list->selectedText(), nullptr);
    screen.movePointer(first.x + 300, first.y);
    screen.runUntilIdle();
    screen.release(first.x + 300, first.y);
    screen.runUntilIdle();
    EXPECT_STREQ(list->selectedText(), "row 0");
    // Selecting the row again at the release counts as a selection and fires. One call in all also
    // shows that adding the first row, which selects it, did not fire.
    EXPECT_EQ(fired, 1);
}

} // namespace
