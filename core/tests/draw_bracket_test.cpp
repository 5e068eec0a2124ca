// The draw bracket: whether the dragged picture comes off the screen and
// goes back, by the area drawn, the running drag and the nesting.
#include "core/draw_bracket.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A dragged picture at (100, 100) to (164, 164) that notes what it is asked.
class NotedPicture final : public DraggedItem {
  public:
    // The comparisons are strict, so an area that only touches an edge does not overlap: with left
    // at 164, 164 < 164 fails. An area from (120, 120) passes all four, and one from (300, 300)
    // fails the first.
    bool overlapsDragPicture(const Rect& area) const override {
        return area.left < 164 && 100 < area.right && area.top < 164 && 100 < area.bottom;
    }
    // The notes are appended with a space after each word, so one string comparison checks both
    // the order and the number of the calls.
    void hideDragPicture() override { notes += "hide "; }
    void showDragPicture() override { notes += "show "; }
    std::string notes;
};

class NotedDrag final : public HoldingsDragSource {
  public:
    DraggedItem* currentDragSource() override { return running; }
    // Null stands for no drag in progress.
    DraggedItem* running = nullptr;
};

// The bracket keeps its state in globals that outlive a test, so they are reset on both sides of
// each one. The drag source is a member of the fixture, and its global pointer must be cleared
// before the fixture is destroyed.
class DrawBracketTest : public ::testing::Test {
  protected:
    void SetUp() override {
        holdingsDragSource = &drag;
        dragSourceAtDraw = nullptr;
        dragPictureHidden = 0;
    }
    void TearDown() override {
        holdingsDragSource = nullptr;
        dragSourceAtDraw = nullptr;
        dragPictureHidden = 0;
    }

    NotedPicture picture;
    NotedDrag drag;
};

const Rect overPicture = Rect::fromOriginSize(120, 120, 10, 10);
const Rect besidePicture = Rect::fromOriginSize(300, 300, 10, 10);

struct BracketRow {
    const char* name;
    bool dragging;
    // The calls, between the drag's start and the end.
    std::function<void()> calls;
    // The complete expected notes; an empty string means the picture was neither hidden nor shown.
    const char* notes;
};

const BracketRow bracketRows[] = {
    {"NoDragHidesNothing", false,
     [] {
         beginDraw(Rect::empty());
         endDraw();
     },
     ""},
    {"AnAreaBesideThePictureHidesNothing", true,
     [] {
         beginDraw(besidePicture);
         endDraw();
     },
     ""},
    {"AnAreaOverThePictureHidesAndShowsIt", true,
     [] {
         beginDraw(overPicture);
         endDraw();
     },
     "hide show "},
    {"TheEmptyRectIsTheWholeScreen", true,
     [] {
         beginDraw(Rect::empty());
         endDraw();
     },
     "hide show "},
    // The inner bracket neither puts stale pixels over the outer output nor
    // draws the picture before the outer output is done.
    {"NestedBracketsShowThePictureOnceAtTheOuterEnd", true,
     [] {
         beginDraw(Rect::empty());
         beginDraw(overPicture);
         endDraw();
         endDraw();
     },
     "hide show "},
    {"AnInnerBracketOverThePictureHidesItUntilTheOuterEnd", true,
     [] {
         // The outer area misses the picture, so the single hide must come from the inner begin.
         beginDraw(besidePicture);
         beginDraw(overPicture);
         endDraw();
         endDraw();
     },
     "hide show "},
    {"AnEndWithoutABeginDrawsNothing", true, [] { endDraw(); }, ""},
};

class BracketTable : public DrawBracketTest, public ::testing::WithParamInterface<BracketRow> {};

TEST_P(BracketTable, HidesAndShowsThePictureAsTheAreaAndTheDragSay) {
    const BracketRow& row = GetParam();
    // The row's calls take no arguments and reach this drag through holdingsDragSource, so it has
    // to be set before they run.
    drag.running = row.dragging ? &picture : nullptr;
    row.calls();
    EXPECT_EQ(picture.notes, row.notes);
    // Every row must leave the count at zero, including the end without a begin: the count is
    // compared as unsigned, and one decrement too many would wrap to a huge value.
    EXPECT_EQ(dragPictureHidden, 0u);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BracketTable, ::testing::ValuesIn(bracketRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawBracketTest, BeginAnswersWhetherItHidTheDragPicture) {
    drag.running = &picture;
    // A begin that answers 0 has still opened a bracket and needs its endDraw.
    EXPECT_EQ(beginDraw(besidePicture), 0);
    endDraw();
    EXPECT_EQ(beginDraw(overPicture), 1);
    EXPECT_EQ(dragPictureHidden, 1u);
    // The source is remembered at the begin, which is what lets forgetDragSourceAtDraw drop it
    // before the end.
    EXPECT_EQ(dragSourceAtDraw, &picture);
    endDraw();
}

TEST_F(DrawBracketTest, ASourceForgottenInsideTheBracketIsNotShownAgain) {
    drag.running = &picture;
    beginDraw(overPicture);
    // Stands for a dragged item that goes away while drawing is under way. The end must then make
    // no call on it, yet still bring the hidden count back to zero.
    forgetDragSourceAtDraw(&picture);
    endDraw();
    EXPECT_EQ(picture.notes, "hide ");
    EXPECT_EQ(dragSourceAtDraw, nullptr);
    EXPECT_EQ(dragPictureHidden, 0u);
}

TEST_F(DrawBracketTest, WithoutTheHoldingsNothingIsHidden) {
    // With no holdings there is nobody to ask about a drag, so even the whole screen as the area
    // hides nothing.
    holdingsDragSource = nullptr;
    EXPECT_EQ(beginDraw(Rect::empty()), 0);
    endDraw();
    EXPECT_EQ(dragSourceAtDraw, nullptr);
}

} // namespace
