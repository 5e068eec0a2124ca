// Widgets and composites: focus walks with Tab and Shift+Tab, hot keys and
// callback ownership, hit testing, key offering, value arrays and moves.
#include "toolkit/vx_widget.h"

#include "toolkit/callback.h"
#include "toolkit/color_scheme.h"
#include "toolkit/drawing.h"
#include "toolkit/picture.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/tests/harness/toolkit_harness.h"
#include "toolkit/vx_composite.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using toolkit_test::ColourPatch;
using toolkit_test::ToolkitScreen;

// Drives widgets and composites with hand-made events and in shells opened on the headless screen,
// and reads the outcome from helpers that record what reached them. An event handler answers 0
// when it used the event and 1 when it did not, and many checks rest on that. Widgets take their
// default colours from the colour scheme, so the fixture's screen has to exist before them and
// outlive them. Children handed to a composite are left to it; a test deletes only those it has
// taken out again.
class Counting final : public Callback {
  public:
    explicit Counting(int32_t* destroyed = nullptr) : destroyedCount(destroyed) {}
    ~Counting() override {
        // The counter is optional. Where it is given, it shows when a callback is destroyed, even
        // after the object itself is gone.
        if (destroyedCount)
            ++*destroyedCount;
    }
    void invoke(VXWidget* widget, const InputEvent*) override {
        ++count;
        from = widget;
    }
    int32_t count = 0;
    VXWidget* from = nullptr;
    int32_t* destroyedCount;
};

// Offers a fixed number of value bytes and notes where it was handed the array.
class Valued final : public VXWidget {
  public:
    Valued(int32_t count, const uint8_t* base, std::vector<int32_t>* seen)
        : bytes(count), start(base), at(seen) {}
    int32_t valueCount() override { return bytes; }
    // Records the distance from the start of the array and reads no values, so a composite's
    // slicing can be checked by offsets alone.
    void setValues(uint8_t* values) override { at->push_back(static_cast<int32_t>(values - start)); }
    int32_t bytes;
    const uint8_t* start;
    std::vector<int32_t>* at;
};

InputEvent keyDown(uint8_t key, uint16_t modifiers = 0) {
    InputEvent event;
    event.set(0, inputKeyDown, key, modifiers, 0, 0, 0, nullptr);
    return event;
}

class WidgetTest : public ::testing::Test {
  protected:
    // A member, so it is destroyed after the shells and widgets that a test body declares.
    ToolkitScreen screen;
};

TEST_F(WidgetTest, DefaultColours_ComeFromTheColourScheme) {
    VXWidget widget(10, 4);
    const uint32_t expected[5] = {0xaaaaaa, 0x888888, 0x000000, 0x589188, 0x78ffdd};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(widget.colour[i], expected[i]);
    EXPECT_EQ(widget.bounds(), Rect(0, 0, 9, 3));
    widget.useColours = 0;
    // With the flag off the setter changes nothing. The fourth colour is colour[3], so it still
    // has the scheme's 0x589188.
    widget.setColor4(0x123456);
    EXPECT_EQ(widget.fourthColour(), 0x589188u) << "colour setters wait for the use-colours flag";
}

TEST_F(WidgetTest, TabAndShiftTab_WalkTheFocusAndWrapAtTheShell) {
    std::unique_ptr<VXPlainShell> shell(new VXPlainShell(300, 100));
    auto* row = new VXComposite;
    auto* first = new ColourPatch(10, 10, 1);
    auto* inner = new VXComposite;
    auto* second = new ColourPatch(10, 10, 2);
    auto* third = new ColourPatch(10, 10, 3);
    auto* skipped = new ColourPatch(10, 10, 4, false);
    inner->add(second)->add(third);
    // Tab meets the widgets in the order they were added and goes down into inner: first, second,
    // third. The patch made with false takes no focus and is passed over.
    row->add(first)->add(skipped)->add(inner);
    row->setSize(300, 100);
    shell->add(row);
    shell->createFrame(0, 0);
    ASSERT_EQ(shell->focusWidget(), first);

    const VXWidget* expectedForward[] = {second, third, first};
    for (const VXWidget* expected : expectedForward) {
        // The key goes to the widget that has the focus, which moves the focus on itself and
        // reports the key as used.
        EXPECT_EQ(shell->focusWidget()->handleEvent(keyDown(KeyCode::tab)), 0);
        EXPECT_EQ(shell->focusWidget(), expected);
    }
    // Shift+Tab enters a previous composite sibling at its first focusable widget.
    shell->setFocus(third);
    EXPECT_EQ(third->handleEvent(keyDown(KeyCode::tab, modifierShiftLeft)), 0);
    EXPECT_EQ(shell->focusWidget(), second);
    // From second the walk leaves inner backwards and passes the unfocusable patch on its way to
    // first.
    second->handleEvent(keyDown(KeyCode::tab, modifierShiftRight));
    EXPECT_EQ(shell->focusWidget(), first);
    first->handleEvent(keyDown(KeyCode::tab, modifierShiftLeft));
    EXPECT_EQ(shell->focusWidget(), third) << "from the first widget the walk wraps to the last";

    // A lone widget without parent uses Tab and goes nowhere.
    ColourPatch lone(5, 5, 0);
    // The qualified call goes straight to the base class and bypasses the patch's own handler.
    // With no parent there is nowhere to move, but the key still counts as used.
    EXPECT_EQ(lone.VXWidget::handleEvent(keyDown(KeyCode::tab)), 0);
}

TEST_F(WidgetTest, SetFocus_RunsFocusOutThenFocusIn) {
    std::unique_ptr<VXPlainShell> shell(new VXPlainShell(10, 10));
    auto* patch = new ColourPatch(10, 10, 0);
    shell->add(patch);
    shell->setFocus(patch);
    // Giving the focus to the widget that already has it is not skipped: it loses it and gets it
    // back, hence two focus-ins and one focus-out.
    shell->setFocus(patch);
    EXPECT_EQ(patch->focusIns, 2);
    EXPECT_EQ(patch->focusOuts, 1);
    shell->setFocus(nullptr);
    EXPECT_EQ(patch->focusOuts, 2);
    EXPECT_EQ(shell->focusWidget(), nullptr);
}

TEST_F(WidgetTest, HotKey_FiresTheCallbackOnlyWithItsModifiers) {
    ColourPatch widget(5, 5, 0);
    auto* action = new Counting;
    widget.setCallback(action);
    widget.setHotKey('q', modifierControl);
    // The bare key without Control is left unused, so the count of 1 below comes from the second
    // event alone.
    EXPECT_EQ(widget.VXWidget::handleEvent(keyDown('q')), 1);
    EXPECT_EQ(widget.VXWidget::handleEvent(keyDown('q', modifierControl)), 0);
    EXPECT_EQ(action->count, 1);
    EXPECT_EQ(action->from, &widget);
    InputEvent release;
    release.set(0, inputKeyUp, 'q', modifierControl, 0, 0, 0, nullptr);
    EXPECT_EQ(widget.VXWidget::handleEvent(release), 1) << "only key-down events count";
}

TEST_F(WidgetTest, SetCallbackNull_HandsTheOldOneBackUndestroyed) {
    int32_t destroyed = 0;
    auto* kept = new Counting(&destroyed);
    {
        ColourPatch widget(5, 5, 0);
        widget.setCallback(kept);
        // Passing null takes the callback out and makes the caller its owner again. Passing
        // another callback destroys the old one and answers null, so there is nothing to hand
        // back.
        EXPECT_EQ(widget.setCallback(nullptr), kept);
        widget.setCallback(new Counting(&destroyed));
        EXPECT_EQ(widget.setCallback(new Counting(&destroyed)), nullptr)
            << "a replaced callback is destroyed";
        EXPECT_EQ(destroyed, 1);
    }
    // One was destroyed when it was replaced and one together with the widget; kept is not among
    // them, and the test deletes it itself.
    EXPECT_EQ(destroyed, 2) << "the widget destroys only the callback it still holds";
    delete kept;
}

TEST_F(WidgetTest, CompositeKeys_StopAtTheFirstChildThatUsesThem) {
    VXComposite box;
    auto* a = new ColourPatch(5, 5, 0);
    auto* b = new ColourPatch(5, 5, 0);
    auto* c = new ColourPatch(5, 5, 0);
    b->usedKeys = "k";
    box.add(a)->add(b)->add(c);
    // The key is offered in the order the children were added. The first leaves it, the second
    // uses it, and the third never sees it.
    EXPECT_EQ(box.handleEvent(keyDown('k')), 0);
    EXPECT_EQ(a->offered.size(), 1u);
    EXPECT_EQ(b->offered.size(), 1u);
    EXPECT_TRUE(c->offered.empty());
    // No child uses this key, so the composite reports it as unused to its own caller.
    EXPECT_EQ(box.handleEvent(keyDown('z')), 1);
}

TEST_F(WidgetTest, CompositeHitTest_FirstChildWinsAndAGrabAnswersTheComposite) {
    VXComposite box;
    auto* first = new ColourPatch(20, 20, 0);
    auto* second = new ColourPatch(20, 20, 0);
    second->moveTo(10, 10);
    box.add(first)->add(second);
    box.setSize(40, 40);
    // The first child covers 0 to 19 and the second 10 to 29 both ways, so 15,15 lies in both and
    // 25,25 only in the second. 35,5 is inside the 40 by 40 composite but beside both children,
    // and 45,5 is outside.
    EXPECT_EQ(box.hitTest(Point(15, 15)), first) << "overlapping children: the one added first";
    EXPECT_EQ(box.hitTest(Point(25, 25)), second);
    EXPECT_EQ(box.hitTest(Point(35, 5)), &box);
    EXPECT_EQ(box.hitTest(Point(45, 5)), nullptr);
    // While the flag is set the composite answers for itself and asks no child.
    box.grabFlag = 1;
    EXPECT_EQ(box.hitTest(Point(15, 15)), &box);
    box.grabFlag = 0;
    // An insensitive child is passed over, which lets the one it overlaps be hit.
    first->setSensitive(0);
    EXPECT_EQ(box.hitTest(Point(15, 15)), second);
}

TEST_F(WidgetTest, CompositeValues_HandEachChildItsSlice) {
    uint8_t values[8] = {};
    std::vector<int32_t> at;
    VXComposite box;
    box.add(new Valued(2, values, &at))->add(new Valued(0, values, &at))->add(new Valued(3, values, &at));
    EXPECT_EQ(box.valueCount(), 5);
    box.setValues(values);
    // Each slice starts where the one before it ended: 0, then 0 + 2, then 2 + 0. A child without
    // values is still called and shares its start with the next.
    EXPECT_EQ(at, (std::vector<int32_t>{0, 2, 2}));
}

TEST_F(WidgetTest, CompositeMoves_CarryEveryDescendant) {
    VXComposite outer;
    auto* inner = new VXComposite;
    auto* leaf = new ColourPatch(5, 5, 0);
    leaf->moveTo(3, 4);
    inner->add(leaf);
    outer.add(inner);
    outer.layout();
    // The move shifts the whole tree by the distance from the old corner, here 0,0 to 100,50, so
    // the leaf two levels down goes from 3,4 to 103,54.
    outer.moveTo(100, 50);
    EXPECT_EQ(leaf->bounds(), Rect(103, 54, 107, 58));
    EXPECT_EQ(outer.bounds().left, 100);
    outer.moveBy(-100, -50);
    EXPECT_EQ(leaf->bounds(), Rect(3, 4, 7, 8));
}

TEST_F(WidgetTest, RemoveChild_OfAStrangerChangesNothing) {
    VXComposite box;
    auto* child = new ColourPatch(5, 5, 0);
    box.add(child);
    // Was never added, so the removal must leave the box and its one child as they were.
    ColourPatch stranger(5, 5, 0);
    box.removeChild(&stranger);
    EXPECT_EQ(box.children().countEntries(), 1);
    // Null means the last child as well as a widget that is no child, so the answer alone does not
    // tell the two apart.
    EXPECT_EQ(box.childAfter(child), nullptr);
    EXPECT_EQ(box.childAfter(&stranger), nullptr);
    box.removeChild(child);
    // The box has let go of the child altogether, so the test has to delete it.
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(box.children().isEmpty());
    delete child;
}

// Paints nothing itself: what lies under it shows whether its parent painted there.
class Hollow final : public VXWidget {
  public:
    Hollow(int32_t width, int32_t height, uint32_t transparency) : VXWidget(width, height) {
        // As the test below uses it, 0 marks the widget as opaque and 1 as transparent.
        setSpareWord(transparency);
    }
    void draw(const Rect&) override {}
};

TEST_F(WidgetTest, CompositeBackground_IsPaintedOnlyWhereNoOpaqueChildPaints) {
    std::unique_ptr<VXPlainShell> shell(new VXPlainShell(0, 0));
    auto* board = new VXComposite;
    board->setSize(80, 40);
    board->setPicture(Picture::blank(8, 8));
    auto* opaque = new Hollow(40, 20, 0);
    auto* seeThrough = new Hollow(40, 20, 1);
    seeThrough->moveTo(0, 20);
    board->add(opaque)->add(seeThrough);
    shell->add(board);
    shell->createFrame(100, 100);
    // With the window at 100,100 this is point 10,10, inside the opaque child. The board leaves
    // that area to the child, which paints nothing, so the bare window shows. The other two points
    // show the board's black picture.
    EXPECT_EQ(screen.pixel(110, 110), toolkit_test::windowBackground) << "under the opaque child";
    EXPECT_EQ(screen.pixel(110, 130), 0u) << "under the transparent child";
    EXPECT_EQ(screen.pixel(170, 110), 0u) << "beside the children";
}

// A child added to a composite that shows is drawn at once; a child taken
// out leaves what lies beneath it on the screen.
TEST_F(WidgetTest, AddAndRemoveChild_WhileShowingDrawAtOnce) {
    std::unique_ptr<VXPlainShell> shell(new VXPlainShell(0, 0));
    auto* board = new VXComposite;
    board->setSize(80, 40);
    board->setPicture(Picture::blank(8, 8));
    shell->add(board);
    shell->createFrame(100, 100);
    const Rect patchOnScreen = Rect::fromOriginSize(130, 110, 20, 10);
    // The patch covers 20 by 10, so 200 pixels, at 30,10 in the window. The black board is checked
    // first so that the later colours can only come from the child.
    ASSERT_EQ(screen.pixelsIn(patchOnScreen), std::vector<uint32_t>(200, 0u)) << "the board before";

    auto* patch = new ColourPatch(20, 10, 0xc03020);
    patch->moveTo(30, 10);
    // No event loop runs between this call and the check, so the drawing has to happen inside the
    // call.
    board->addChild(patch);
    EXPECT_EQ(screen.pixelsIn(patchOnScreen), std::vector<uint32_t>(200, 0xc03020u)) << "the child added";

    board->removeChild(patch);
    EXPECT_EQ(screen.pixelsIn(patchOnScreen), std::vector<uint32_t>(200, 0u)) << "the child taken out";
    delete patch;
}

// A background picture is tiled on a grid anchored at the port's origin,
// whatever the widget's corner and whatever part of it is drawn again.
TEST_F(WidgetTest, BackgroundTiles_LieOnTheGridOfThePortsOrigin) {
    constexpr int32_t tileWide = 4, tileHigh = 3;
    Picture* tile = Picture::blank(tileWide, tileHigh);
    // Gives each of the tile's twelve pixels a colour of its own, so a shift in any direction
    // shows. Pixel 2,1 is 0x404011.
    const auto colourAt = [](int32_t x, int32_t y) {
        return 0x204000u + uint32_t(x) * 0x100000u + uint32_t(y) * 0x11u;
    };
    for (int32_t y = 0; y < tileHigh; ++y)
        for (int32_t x = 0; x < tileWide; ++x) {
            uint8_t* pixel = tile->pixels().pixelAddress(x, y);
            const uint32_t colour = colourAt(x, y);
            // The lowest byte of the colour comes first in memory, so 0x404011 is stored as 0x11,
            // 0x40, 0x40.
            pixel[0] = uint8_t(colour);
            pixel[1] = uint8_t(colour >> 8);
            pixel[2] = uint8_t(colour >> 16);
        }
    std::unique_ptr<VXPlainShell> shell(new VXPlainShell(0, 0));
    auto* board = new VXComposite;
    board->setSize(41, 22);
    board->setPicture(tile);
    // The corner 3,2 is off the 4 by 3 grid, so tiles laid from the widget's own corner would
    // differ from the expected ones at once.
    board->moveTo(3, 2);
    // A shell takes its child's bounds. The wrapper starts at 0,0 and so keeps the board's offset
    // inside the window.
    auto* wrapper = new VXComposite;
    wrapper->setSize(60, 40);
    wrapper->add(board);
    shell->add(wrapper);
    shell->createFrame(100, 100);
    // Checks the whole board each time, so the second call also proves that the pixels around the
    // redrawn part were left alone. A failed ASSERT leaves only this lambda, not the test.
    const auto expectGrid = [&](const char* when) {
        const Rect r = board->bounds();
        for (int32_t y = r.top; y <= r.bottom; ++y)
            for (int32_t x = r.left; x <= r.right; ++x)
                ASSERT_EQ(screen.pixel(100 + x, 100 + y), colourAt(x % tileWide, y % tileHigh))
                    << when << " at " << x << "," << y;
    };
    expectGrid("the board as its window opened");
    // A part uncovered (painted over here) and drawn again, its corner off
    // the grid both ways.
    const Rect part(11, 8, 32, 18);
    board->refresh();
    // The colour is none of the tile's, so a pixel that the redraw misses cannot pass.
    eraseRectWhite(part, 0x123456);
    board->draw(part);
    expectGrid("a part drawn again");
}

TEST_F(WidgetTest, ShellLayout_TakesItsChildsBoundsAndASecondChildIsIgnored) {
    std::unique_ptr<VXPlainShell> shell(new VXPlainShell(0, 0));
    auto* child = new ColourPatch(100, 50, 0);
    child->moveTo(10, 20);
    shell->add(child);
    ColourPatch second(5, 5, 0);
    // The refused widget lives on the stack and dies before the shell, so the shell must not keep
    // a pointer to it.
    shell->add(&second);
    shell->layout();
    // The shell takes over the child's corner as well as its size: 10 + 100 - 1 is 109 and 20 + 50
    // - 1 is 69.
    EXPECT_EQ(shell->bounds(), Rect(10, 20, 109, 69));
    EXPECT_EQ(shell->children().countEntries(), 1);
    EXPECT_EQ(second.parent(), nullptr);
}

} // namespace
