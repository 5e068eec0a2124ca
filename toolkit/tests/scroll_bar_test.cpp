// Scroll bars in a scroll view: the parts' places, the thumb for a value,
// paging by the track, arrows held down and the thumb dragged.
#include "toolkit/scroll_bar.h"

#include "toolkit/color_scheme.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/tests/dialogs_fixture.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

using toolkit_test::centreOnScreen;
using toolkit_test::ToolkitScreen;

// A view with one bar that notes what the bar reports.
class BarView final : public ScrollView {
  public:
    // Orientation 0 makes a vertical bar, 1 a horizontal one, and the length runs along that axis.
    // The size is set before layout(), since the parts take their places from the length and the
    // tests read them right after construction.
    BarView(uint8_t orientation, int32_t length) : ScrollView(200, 200) {
        bar = new ScrollBar(orientation);
        if (orientation == 0) {
            verticalBar = bar;
            bar->setSize(scrollBarThickness, length);
        } else {
            horizontalBar = bar;
            bar->setSize(length, scrollBarThickness);
        }
        addChild(bar);
        bar->layout();
    }
    void scrollTo(int32_t h, int32_t v) override {
        // Noted as the bar sent it, before the base class clamps it. The base call has to stay,
        // because position() is read back from the view.
        reports.push_back({static_cast<int16_t>(h), static_cast<int16_t>(v)});
        ScrollView::scrollTo(h, v);
    }
    ScrollBar* bar;
    std::vector<Point> reports;
};

// The thumb's offset is travel x (value - minimum) / (maximum - minimum), and the travel is 12
// less than the track. The first case gives 162 x 40 / 81 = 80, the last 62 x (0 + 5) / 10 = 31.
// With minimum equal to maximum there is nothing to divide by, and the offset is 0.
TEST(ScrollBarLayout, PartsAndThumbFollowTheLengthRangeAndValue) {
    ToolkitScreen screen; // the kernel and the fonts the widgets measure with
    struct Case {
        uint8_t orientation;
        int32_t length;
        int16_t minimum, maximum, value;
        int32_t trackLength, travel, thumbOffset;
    };
    const Case cases[] = {
        {0, 200, 0, 81, 40, 174, 162, 80}, // two pixels of travel a step
        {0, 200, 0, 81, 81, 174, 162, 162},
        {0, 200, 10, 10, 10, 174, 162, 0}, // an empty range keeps the thumb at the start
        {1, 100, -5, 5, 0, 74, 62, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " value " << c.value);
        BarView view(c.orientation, c.length);
        ScrollBar& bar = *view.bar;
        // The range goes in first, because setValue() ignores a value outside the range in force.
        bar.setRange(c.minimum, c.maximum);
        bar.setValue(c.value);
        const Rect track = bar.trackPart()->bounds();
        const Rect thumb = bar.thumbPart()->bounds();
        const bool vertical = c.orientation == 0;
        EXPECT_EQ(vertical ? track.height() : track.width(), c.trackLength);
        EXPECT_EQ(vertical ? track.width() : track.height(), scrollPartSize);
        EXPECT_EQ(bar.travel(), c.travel);
        EXPECT_EQ(vertical ? thumb.top - track.top : thumb.left - track.left, c.thumbOffset);
        const int32_t backward =
            vertical ? bar.backwardArrow()->bounds().top : bar.backwardArrow()->bounds().left;
        const int32_t forward =
            vertical ? bar.forwardArrow()->bounds().top : bar.forwardArrow()->bounds().left;
        // Both arrows sit together past the track, the backward one first. On a bar of 200 the
        // backward arrow starts at 1 + 174 = 175.
        EXPECT_EQ(backward, 1 + c.trackLength);
        EXPECT_EQ(forward, 1 + c.trackLength + scrollPartSize);
        // back() on an empty vector is undefined, so the test stops here if the bar reported
        // nothing. A vertical bar sends -1 for h and a horizontal one -1 for v, naming the axis it
        // does not drive.
        ASSERT_FALSE(view.reports.empty());
        EXPECT_EQ(view.reports.back(), vertical ? Point(-1, c.value) : Point(c.value, -1));
    }
}

// Here -1 is no value but a request to place the thumb again for the value already held. 82 and -2
// are dropped without a report.
TEST(ScrollBarValue, OutsideTheRangeNothingMovesAndMinusOneReplacesTheThumb) {
    ToolkitScreen screen; // the kernel and the fonts the widgets measure with
    BarView view(0, 200);
    ScrollBar& bar = *view.bar;
    bar.setRange(0, 81);
    bar.setValue(40);
    // Drops the report of setValue(40), so that the check for emptiness covers the two rejected
    // calls alone.
    view.reports.clear();
    bar.setValue(82);
    bar.setValue(-2);
    EXPECT_EQ(bar.value(), 40);
    EXPECT_TRUE(view.reports.empty());
    EXPECT_EQ(bar.thumbPart()->bounds().top - bar.trackPart()->bounds().top, 80);

    // In the new range the value 40 stands for 40 x 162 / 162 = 40 pixels, yet the thumb stays at
    // 80 until setValue(-1) places it afresh.
    bar.setRange(0, 162);
    EXPECT_EQ(bar.thumbPart()->bounds().top - bar.trackPart()->bounds().top, 80) << "setRange moves nothing";
    bar.setValue(-1);
    EXPECT_EQ(bar.value(), 40);
    EXPECT_EQ(bar.thumbPart()->bounds().top - bar.trackPart()->bounds().top, 40);
    // The held value 40 lies below the new minimum, so even -1 leaves the thumb alone; an offset
    // worked out from it would fall before the start of the track.
    bar.setRange(50, 60);
    bar.setValue(-1);
    EXPECT_EQ(bar.thumbPart()->bounds().top - bar.trackPart()->bounds().top, 40)
        << "value outside the new range";
}

// The cases share one bar and build on each other: a rejected value must leave what the case
// before it set, so their order matters. 55 gives 162 x 5 / 10 = 81 and 49 then changes nothing,
// while 50 and 60 put the thumb at the two ends of its travel.
TEST(ScrollBarValue, BothEndsOfTheRangeAreTakenAndTheValuesJustOutsideAreNot) {
    ToolkitScreen screen; // the kernel and the fonts the widgets measure with
    struct Case {
        int32_t v;
        int16_t value;       // after the call
        int32_t thumbOffset; // on a travel of 162
    };
    const Case cases[] = {
        {55, 55, 81}, {49, 55, 81}, {50, 50, 0}, {61, 50, 0}, {60, 60, 162},
    };
    BarView view(0, 200);
    ScrollBar& bar = *view.bar;
    bar.setRange(50, 60);
    for (const Case& c : cases) {
        bar.setValue(c.v);
        EXPECT_EQ(bar.value(), c.value) << c.v;
        EXPECT_EQ(bar.thumbPart()->bounds().top - bar.trackPart()->bounds().top, c.thumbOffset) << c.v;
    }
}

TEST(ScrollViewSteps, LinesAndPagesAreClampedToTheRange) {
    ToolkitScreen screen; // the kernel and the fonts the widgets measure with
    BarView view(0, 200);
    ScrollBar& bar = *view.bar;
    bar.setRange(0, 10);
    // The second argument is the vertical line step and the fourth the vertical page step. With -1
    // passed first, the horizontal line step reads 1.
    view.setSteps(-1, 3, -1, 7);
    EXPECT_EQ(view.verticalLineStep, 3);
    EXPECT_EQ(view.horizontalLineStep, 1);
    // The value goes from 0 to 3, then to 3 + 7 = 10, and one more line is held at 10. On the way
    // back it is 10 - 7 = 3, then 3 - 3 = 0.
    bar.lineForward();
    EXPECT_EQ(bar.value(), 3);
    bar.pageDown();
    EXPECT_EQ(bar.value(), 10);
    bar.lineForward();
    EXPECT_EQ(view.position().y, 10);
    bar.pageUp();
    bar.lineBackward();
    EXPECT_EQ(bar.value(), 0);
    // Calls run one way, from the bar to the view. Code that wants the thumb to follow has to set
    // the value on the bar.
    view.scrollTo(-1, 99);
    EXPECT_EQ(view.position().y, 10) << "clamped to the maximum";
    EXPECT_EQ(bar.value(), 0) << "the view does not call the bar";
}

// Opens a vertical bar with the range 0 to 81 and leaves it at 0, the thumb at the start of the
// track. The parts are laid out again after the opening, before a test asks for their places on
// the screen.
class ScrollBarOnScreen : public toolkit_test::ControlTest {
  protected:
    void SetUp() override {
        view = new BarView(0, 200);
        view->bar->setRange(0, 81);
        openWith(view, 100, 100);
        view->bar->layout();
        view->bar->setValue(0);
    }
    BarView* view = nullptr;
};

TEST_F(ScrollBarOnScreen, TrackPressesPageOncePerPress) {
    view->setSteps(-1, -1, -1, 30);
    ScrollBar& bar = *view->bar;
    const Rect track = bar.trackPart()->bounds();
    Point below = centreOnScreen(bar.trackPart());
    // The track is 174 high, so this is 174 / 2 - 2 = 85 below its centre: still inside the track,
    // and below the thumb at the values 0, 30 and 60 from which it is pressed.
    below.y = static_cast<int16_t>(below.y + track.height() / 2 - 2);
    screen.press(below.x, below.y);
    screen.runUntilIdle();
    // The track does not repeat as an arrow does: after 200 ticks held down the value is 30, not
    // 60.
    screen.advanceTicks(200);
    screen.runUntilIdle();
    screen.release(below.x, below.y);
    screen.runUntilIdle();
    EXPECT_EQ(bar.value(), 30);
    screen.click(below.x, below.y);
    screen.click(below.x, below.y);
    screen.runUntilIdle();
    EXPECT_EQ(bar.value(), 81) << "clamped";
    const Point thumb = centreOnScreen(bar.thumbPart());
    Point above = centreOnScreen(bar.trackPart());
    // 20 above the thumb's centre is clear of the 12 pixel thumb, so the click pages backward: 81
    // - 30 = 51.
    above.y = static_cast<int16_t>(thumb.y - 20);
    screen.click(above.x, above.y);
    screen.runUntilIdle();
    EXPECT_EQ(bar.value(), 51);
}

TEST_F(ScrollBarOnScreen, AHeldArrowStepsAtThePressThen33TicksLaterAtASteadyPace) {
    ScrollBar& bar = *view->bar;
    const Point arrow = centreOnScreen(bar.forwardArrow());
    screen.press(arrow.x, arrow.y);
    screen.runUntilIdle();
    EXPECT_EQ(bar.value(), 1);
    EXPECT_TRUE(bar.forwardArrow()->isPressed());
    screen.advanceTicks(32);
    screen.runUntilIdle();
    EXPECT_EQ(bar.value(), 1);
    screen.advanceTicks(1);
    screen.runUntilIdle();
    EXPECT_EQ(bar.value(), 2);
    // No tick has passed since the last step. The repeat is paced by ticks, not by turns of the
    // event loop.
    screen.runUntilIdle();
    EXPECT_EQ(bar.value(), 2) << "no step on every idle turn";
    // The steps after it come one a pause and a delay apart, not sooner.
    screen.advanceTicks(arrowRepeatDelay + arrowRepeatPause - 1);
    screen.runUntilIdle();
    EXPECT_EQ(bar.value(), 2);
    screen.advanceTicks(1);
    screen.runUntilIdle();
    EXPECT_EQ(bar.value(), 3);
    screen.release(arrow.x, arrow.y);
    screen.runUntilIdle();
    EXPECT_FALSE(bar.forwardArrow()->isRepeating());
    EXPECT_FALSE(bar.forwardArrow()->isPressed());
    screen.advanceTicks(500);
    screen.runUntilIdle();
    EXPECT_EQ(bar.value(), 3);
}

// The arrow's glyph as drawn on the screen: its inside (the bounds shrunk
// by 2, moved by shift each way) row by row, 1 where the glyph's ink is.
std::vector<std::vector<int>> glyphOf(const toolkit_test::ToolkitScreen& screen, VXWidget* arrow,
                                      int32_t shift = 0) {
    // The arrows draw in their third colour, the scheme's third entry.
    const uint32_t ink = colorScheme->colour(3);
    arrow->refresh();
    Rect r = arrow->bounds();
    // The bounds are local while pixel() takes screen places. A 12 pixel arrow shrunk by 2 on each
    // side leaves 8 x 8, and the edges are inclusive, hence the <= in both loops.
    rectLocalToGlobal(r);
    r.expand(-2, -2);
    r.offset(shift, shift);
    std::vector<std::vector<int>> rows;
    for (int32_t y = r.top; y <= r.bottom; ++y) {
        rows.emplace_back();
        for (int32_t x = r.left; x <= r.right; ++x)
            rows.back().push_back(screen.pixel(x, y) == ink ? 1 : 0);
    }
    return rows;
}

class ScrollArrows : public toolkit_test::ControlTest {};

TEST_F(ScrollArrows, EachDirectionPointsItsWayAndStepsItsWay) {
    BarView* vertical = new BarView(0, 200);
    BarView* horizontal = new BarView(1, 200);
    openWith(vertical, 100, 100);
    openWith(horizontal, 300, 100);
    for (BarView* view : {vertical, horizontal}) {
        view->bar->layout();
        view->bar->setRange(0, 10);
        view->bar->setValue(5);
    }
    screen.runUntilIdle();
    const auto up = glyphOf(screen, vertical->bar->backwardArrow());
    const auto down = glyphOf(screen, vertical->bar->forwardArrow());
    const auto left = glyphOf(screen, horizontal->bar->backwardArrow());
    const auto right = glyphOf(screen, horizontal->bar->forwardArrow());
    const size_t n = up.size();
    ASSERT_EQ(n, 8u);
    ASSERT_EQ(up[0].size(), n);

    // Up: the apex on the top edge, widening row by row to the base.
    int previous = 0;
    for (size_t y = 0; y < n; ++y) {
        const int ink = std::accumulate(up[y].begin(), up[y].end(), 0);
        EXPECT_GE(ink, std::max(previous, 1)) << "row " << y;
        previous = ink;
    }
    // Rows that merely never narrow would also fit a solid block, so the first row must hold less
    // ink than the last.
    EXPECT_LT(std::accumulate(up[0].begin(), up[0].end(), 0), previous);
    EXPECT_EQ(up[0][(n - 1) / 2], 1) << "the apex at the horizontal centre";
    // Down mirrors it top to bottom, left is it with the axes swapped, right
    // mirrors left side to side.
    for (size_t y = 0; y < n; ++y)
        for (size_t x = 0; x < n; ++x) {
            EXPECT_EQ(down[y][x], up[n - 1 - y][x]) << x << "," << y;
            // Swapping the axes takes the apex up[0][3] to left[3][0], on the left edge.
            EXPECT_EQ(left[y][x], up[x][y]) << x << "," << y;
            EXPECT_EQ(right[y][x], left[y][n - 1 - x]) << x << "," << y;
        }

    // Held down, the glyph moves one pixel right and down; at the release it
    // is back in its place.
    VXWidget* held = vertical->bar->forwardArrow();
    const Point on = centreOnScreen(held);
    screen.press(on.x, on.y);
    screen.runUntilIdle();
    // The window is shifted by the same pixel as the glyph, so a pressed arrow must match the
    // picture taken before the press.
    EXPECT_EQ(glyphOf(screen, held, 1), down) << "pressed";
    screen.release(on.x, on.y);
    screen.runUntilIdle();
    EXPECT_EQ(glyphOf(screen, held), down) << "released";
    // The press above stepped the value to 6. The cases below count from 5, and each pair runs in
    // order: back to 4, then forward to 5.
    vertical->bar->setValue(5);

    // Up and left step backward, down and right forward.
    struct Case {
        BarView* view;
        VXWidget* arrow;
        int16_t value;
    };
    const Case cases[] = {
        {vertical, vertical->bar->backwardArrow(), 4},
        {vertical, vertical->bar->forwardArrow(), 5},
        {horizontal, horizontal->bar->backwardArrow(), 4},
        {horizontal, horizontal->bar->forwardArrow(), 5},
    };
    for (const Case& c : cases) {
        const Point at = centreOnScreen(c.arrow);
        screen.click(at.x, at.y);
        screen.runUntilIdle();
        EXPECT_EQ(c.view->bar->value(), c.value);
    }
}

TEST_F(ScrollBarOnScreen, DraggingPastTheEndsStaysInTheTrackAndTheReleaseSnapsTheThumb) {
    ScrollBar& bar = *view->bar;
    const Point start = centreOnScreen(bar.thumbPart());
    Rect track = bar.trackPart()->bounds();
    rectLocalToGlobal(track);
    screen.press(start.x, start.y);
    screen.runUntilIdle();
    ASSERT_TRUE(bar.thumbPart()->isDragging());
    // 400 is more than the travel of 162. The value follows the pointer during the drag, while the
    // thumb itself waits for the release.
    screen.movePointer(start.x, start.y + 400);
    screen.runUntilIdle();
    EXPECT_EQ(bar.value(), 81);
    EXPECT_EQ(bar.thumbPart()->dragSquare().bottom, track.bottom) << "the square stays in the track";
    EXPECT_EQ(bar.thumbPart()->bounds().top, bar.trackPart()->bounds().top)
        << "the thumb moves at the release";
    screen.movePointer(start.x, start.y - 400);
    screen.runUntilIdle();
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(bar.thumbPart()->dragSquare().top, track.top);
    // Counted from where the thumb was grabbed, at offset 0, so the overshoots before it leave no
    // trace. The exact result is 42.5, cut to 42.
    screen.movePointer(start.x, start.y + 85);
    screen.runUntilIdle();
    EXPECT_EQ(bar.value(), 42); // 85 x 81 / 162
    screen.release(start.x, start.y + 85);
    screen.runUntilIdle();
    EXPECT_FALSE(bar.thumbPart()->isDragging());
    // Value 42 stands for 42 x 162 / 81 = 84, one pixel short of the 85 dragged.
    EXPECT_EQ(bar.thumbPart()->bounds().top - bar.trackPart()->bounds().top, 84) << "snapped to value 42";
    EXPECT_EQ(view->position().y, 42);
}

} // namespace
