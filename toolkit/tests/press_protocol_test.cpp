// The press protocol that every clickable control follows, as one table of
// input sequences over push buttons, toggles, picture buttons and picture
// panels: the callback fires only on a left release over the control, and
// no grab or pressed look is left behind, and after each step the screen
// shows the state it left.
#include "toolkit/button_behavior.h"
#include "toolkit/event_manager.h"
#include "toolkit/picture_composites.h"
#include "toolkit/row_column.h"
#include "toolkit/tests/controls_fixture.h"
#include "toolkit/tests/picture_fixture.h"
#include "toolkit/vx_label.h"
#include "toolkit/widget_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using toolkit_test::CountCallback;
using toolkit_test::PictureArchive;

// Screen position of the window's corner. It has to stay more than 40 from the screen's left and
// top edges, because the outside point is taken 40 pixels up and left of it.
constexpr int32_t wx = 200, wy = 150;

// One control type of the table. The functions hide the concrete class, so a single test body can
// drive them all through VXWidget.
struct Kind {
    const char* name;
    // The control to press, inside the window's widget that it returns in root.
    std::function<VXWidget*(PictureArchive&, VXWidget*& root)> make;
    std::function<bool(VXWidget*)> armed;
    // Answers false for a class that has no isPressed, which makes the final check pass trivially
    // for it.
    std::function<bool(VXWidget*)> pressedLook;
};

// gtest finds this by the argument's type and prints the name in place of the object's bytes.
void PrintTo(const Kind& k, std::ostream* os) {
    *os << k.name;
}

// W must be the class that make really returns: the checks cast the control to W, and a failed
// cast gives null, through which isArmed would then be called.
template <class W> Kind kindOf(const char* name, std::function<VXWidget*(PictureArchive&, VXWidget*&)> make) {
    return {name, make, [](VXWidget* w) { return dynamic_cast<W*>(w)->isArmed(); },
            [](VXWidget* w) {
                // Decided for each W at compile time. The branch not taken is never instantiated,
                // so classes without isPressed still compile.
                if constexpr (requires(W * x) { x->isPressed(); })
                    return dynamic_cast<W*>(w)->isPressed();
                else
                    return false;
            }};
}

// For a control that fills the window by itself: it is both the root and the widget to press.
VXWidget* alone(VXWidget* widget, VXWidget*& root) {
    root = widget;
    return widget;
}

// The table holds only recipes. Widgets are created when make runs inside a test, so each case
// starts with a fresh control and nothing is built during static initialisation.
const Kind kinds[] = {
    kindOf<PushButton>(
        "PushButton",
        [](PictureArchive&, VXWidget*& root) { return alone(new PushButton("OK", nullptr), root); }),
    kindOf<CheckToggle>("CheckToggle", [](PictureArchive&,
                                          VXWidget*& root) { return alone(new CheckToggle("Sound"), root); }),
    kindOf<RadioToggle>("RadioToggle",
                        [](PictureArchive&, VXWidget*& root) {
                            // The second toggle is the one pressed. A new radio box has index 0
                            // selected, so a completed press has to change the selection, and the
                            // pressed control is not the window's root.
                            auto* box = new VXRadioBox;
                            box->add(new RadioToggle("One"));
                            auto* second = new RadioToggle("Two");
                            box->add(second);
                            root = box;
                            return second;
                        }),
    kindOf<PictureButton>("PictureButton",
                          [](PictureArchive& archive, VXWidget*& root) {
                              return alone(new PictureButton(archive.file.get(), archive.handle, 1, nullptr),
                                           root);
                          }),
    kindOf<PicturePanel>("PicturePanel",
                         [](PictureArchive& archive, VXWidget*& root) {
                             return alone(new PicturePanel(archive.file.get(), archive.handle, 1), root);
                         }),
    kindOf<PictureButtonPanel>("PictureButtonPanel",
                               [](PictureArchive& archive, VXWidget*& root) {
                                   return alone(new PictureButtonPanel(archive.file.get(), archive.handle, 1),
                                                root);
                               }),
};

// A failure message shows the step as its number, from pressIn as 0 to rightPressIn as 5.
enum Step { pressIn, moveOut, moveIn, releaseIn, releaseOut, rightPressIn };

struct Sequence {
    const char* name;
    std::vector<Step> steps;
    // Callbacks expected over the whole sequence, not for each step.
    int32_t fired;
};

void PrintTo(const Sequence& s, std::ostream* os) {
    *os << s.name;
}

// Each row ends with a release, because the checks after the loop expect no arming and no grab to
// remain. Moving out only suspends the press: coming back in before the release still fires.
const Sequence sequences[] = {
    {"PressRelease", {pressIn, releaseIn}, 1},
    {"PressLeaveReleaseOutside", {pressIn, moveOut, releaseOut}, 0},
    {"PressLeaveEnterRelease", {pressIn, moveOut, moveIn, releaseIn}, 1},
    {"PressLeaveEnterLeaveRelease", {pressIn, moveOut, moveIn, moveOut, releaseOut}, 0},
    {"RightButton", {rightPressIn, releaseIn}, 0},
};

// Runs once for every pair of control and sequence: 6 kinds times 5 sequences make 30 cases.
class PressProtocol : public toolkit_test::ControlTest,
                      public ::testing::WithParamInterface<std::tuple<Kind, Sequence>> {
  protected:
    // The picture controls take the archive's file and handle when make runs, so the records are
    // put in and the archive is opened before the test body starts.
    void SetUp() override {
        archive.put(1, toolkit_test::soundRecord(20, 12, 24, 1));
        archive.put(2, toolkit_test::soundRecord(20, 12, 24, 2));
        archive.open();
    }
    PictureArchive archive;
};

TEST_P(PressProtocol, FiresOnlyOnALeftReleaseOverTheControl) {
    const auto& [kind, sequence] = GetParam();
    VXWidget* root = nullptr;
    VXWidget* control = kind.make(archive, root);
    int32_t fired = 0;
    // The callback counts into a local of this test, so the control must not fire after the test
    // body has returned.
    control->setCallback(new CountCallback(&fired));
    openWith(root, wx, wy);
    // Read after openWith, so that the point to press comes from the control's place in the opened
    // window.
    const Rect r = control->bounds();
    // The middle of the control, moved from window to screen coordinates. A control with edges 0
    // and 19 is pressed at x 200 + 9 = 209.
    const int32_t inX = wx + (r.left + r.right) / 2, inY = wy + (r.top + r.bottom) / 2;
    // The point (160, 110) is outside the whole window, not merely off the control.
    const int32_t outX = wx - 40, outY = wy - 40;
    Rect window = root->bounds();
    // pixelsIn is given screen coordinates, while the root's bounds are relative to the window.
    window.offset(wx, wy);
    for (Step step : sequence.steps) {
        switch (step) {
        case pressIn:
            screen.press(inX, inY);
            // The press has to be processed before the armed state is read, so the press steps run
            // the loop here and do not wait for the common call below.
            screen.runUntilIdle();
            EXPECT_TRUE(kind.armed(control));
            break;
        case rightPressIn:
            screen.press(inX, inY, buttonRight);
            screen.runUntilIdle();
            // A right press must not arm the control at all; that is why the release that follows
            // it in the table fires nothing.
            EXPECT_FALSE(kind.armed(control));
            break;
        case moveOut:
            screen.movePointer(outX, outY);
            break;
        case moveIn:
            screen.movePointer(inX, inY);
            break;
        case releaseIn:
            screen.release(inX, inY);
            break;
        case releaseOut:
            screen.release(outX, outY);
            break;
        }
        // For the moves and releases this is the call that processes the input before the pixels
        // are read.
        screen.runUntilIdle();
        // The screen already shows the state the step left: drawing the
        // window's widget afresh changes no pixel.
        const std::vector<uint32_t> shown = screen.pixelsIn(window);
        // The pixels must be saved before this redraw. A control that changed state without
        // drawing itself would only now show the new look, and the comparison would differ.
        redrawIfShowing(*root);
        EXPECT_EQ(screen.pixelsIn(window), shown)
            << "step " << static_cast<int>(step) << " left a stale look";
    }
    EXPECT_EQ(fired, sequence.fired);
    EXPECT_FALSE(kind.armed(control));
    EXPECT_FALSE(kind.pressedLook(control));
    // A grab that outlived the release would keep sending pointer input to this control.
    EXPECT_TRUE(eventManager->noPointerGrab());
}

// Test names join both parts, as in PushButton_RightButton. gtest requires them to be unique and
// made of letters, digits and underscores, so a new row needs a name of that form.
INSTANTIATE_TEST_SUITE_P(Controls, PressProtocol,
                         ::testing::Combine(::testing::ValuesIn(kinds), ::testing::ValuesIn(sequences)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
