// Labels and label buttons on the headless screen: natural sizes with the
// 6x10 font, the looks of each state as pixel maps, the toggles' growth,
// radio exclusivity, and presses cut short by a closing window or a
// destroyed button.
#include "toolkit/vx_label.h"

#include "toolkit/event_manager.h"
#include "toolkit/picture.h"
#include "toolkit/row_column.h"
#include "toolkit/tests/controls_fixture.h"
#include "toolkit/vx_composite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using toolkit_test::ControlTest;
using toolkit_test::CountCallback;
using toolkit_test::PixelMap;
using toolkit_test::screenMap;

// Measures labels, push buttons and toggles, reads their pixels back as maps of characters, and
// drives them with presses and clicks. Windows open at this one corner; widget bounds count from
// the window, so the corner is added wherever a test needs a screen position. Tests whose numbers
// depend on text size install the 6x10 font before they make a widget and keep it for their whole
// scope. The pixel tests translate colours through a legend built from the widget itself, and the
// click tests watch callback counters and the pointer grab.
constexpr int32_t wx = 100, wy = 60;

struct SizeCase {
    const char* name;
    // A function and not a finished widget, because the cases are built before the test body has
    // installed the font that the widget is measured with.
    std::function<VXWidget*()> make;
    Rect bounds;
    Rect labelBounds; // of the owned label, where there is one
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class NaturalSize : public ControlTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(NaturalSize, MeasuresTheTextWithMarginsBorderAndDecoration) {
    REQUIRE_FONT(fon, "6x10");
    toolkit_test::SixByTenSystemFont font(fon);
    std::unique_ptr<VXWidget> widget(GetParam().make());
    // Bounds are inclusive. The label is 36 + 6 by 10 + 4, so 42 by 14. The push button adds 5 on
    // the left and right and 4 above and below, giving 52 by 22. The check toggle is 16 + 4 + 42 =
    // 62 wide and as high as its 16-pixel box; the radio toggle is 10 + 4 + 42 = 56 wide and as
    // high as its label.
    EXPECT_EQ(widget->bounds(), GetParam().bounds);
    // Stays empty for the plain labels, which own no inner label; their table rows expect exactly
    // that.
    Rect label = emptyRect;
    if (auto* button = dynamic_cast<PushButton*>(widget.get()))
        label = button->label().bounds();
    if (auto* toggle = dynamic_cast<LabelledToggle*>(widget.get()))
        label = toggle->label().bounds();
    EXPECT_EQ(label, GetParam().labelBounds);
}

// "ABCDEF" measures 36 by 10.
INSTANTIATE_TEST_SUITE_P(
    Controls, NaturalSize,
    ::testing::Values(SizeCase{"EmptyLabel", [] { return new VXLabel(""); }, {0, 0, 5, 13}, emptyRect},
                      SizeCase{"Label", [] { return new VXLabel("ABCDEF"); }, {0, 0, 41, 13}, emptyRect},
                      SizeCase{"FixedLabel", [] { return new VXLabel(30, 12); }, {0, 0, 29, 11}, emptyRect},
                      SizeCase{"PushButton",
                               [] { return new PushButton("ABCDEF", nullptr); },
                               {0, 0, 51, 21},
                               {5, 4, 46, 17}},
                      SizeCase{"CheckToggleBoxTaller",
                               [] { return new CheckToggle("ABCDEF"); },
                               {0, 0, 61, 15},
                               {20, 2, 61, 15}},
                      SizeCase{"RadioToggleLabelTaller",
                               [] { return new RadioToggle("ABCDEF"); },
                               {0, 0, 55, 13},
                               {14, 0, 55, 13}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LabelSize, ZeroWidthOrHeightEmptiesTheBounds) {
    VXLabel label(20, 20);
    label.setSize(0, 40);
    EXPECT_EQ(label.bounds(), emptyRect);
    // An emptied label is not stuck: the next real size gives bounds from 0,0 again, with right
    // and bottom one less than the size.
    label.setSize(10, 5);
    EXPECT_EQ(label.bounds(), Rect(0, 0, 9, 4));
}

TEST_F(ControlTest, ToggleGrowsByHalvesWithTheOddPixelOnTheRightAndNeverShrinks) {
    REQUIRE_FONT(fon, "6x10");
    toolkit_test::SixByTenSystemFont font(fon);
    CheckToggle toggle("ABCDEF"); // 62 by 16
    toggle.moveTo(10, 10);
    // 69 - 62 leaves 7 extra pixels: 3 on each side, and the odd one goes into rightInset. The
    // label then starts after the margin, the 16-pixel box and the gap of 4, at 23.
    toggle.setSize(69, 16);
    EXPECT_EQ(toggle.bounds(), Rect(0, 0, 68, 15));
    EXPECT_EQ(toggle.horizontalMargin, 3);
    EXPECT_EQ(toggle.rightInset, 1);
    EXPECT_EQ(toggle.label().bounds().left, 3 + 16 + 4);
    toggle.moveTo(5, 5);
    // The smaller size is refused, yet the bounds are back at 0,0 after the move to 5,5: setSize
    // resets the corner even when the size stays.
    toggle.setSize(10, 10);
    EXPECT_EQ(toggle.bounds(), Rect(0, 0, 68, 15));
    EXPECT_EQ(toggle.horizontalMargin, 3);
}

// Legend: L light edge, D dark edge, b background, k black, w white, g greyed background.
class ControlLooks : public ControlTest {
  protected:
    // The greyed background is the background with the bits of 0xc2 set in its lowest byte, so
    // 0x589188 becomes 0x5891ca. Should a background already have those bits, both keys are equal
    // and the map keeps 'b', the earlier entry.
    std::map<uint32_t, char> legend(const VXWidget& w) {
        return {{w.colour[0], 'L'}, {w.colour[1], 'D'}, {w.colour[3], 'b'},
                {0x000000, 'k'},    {0xffffff, 'w'},    {w.colour[3] | 0x0000c2, 'g'}};
    }
    // Reads exactly the widget's own area; the widget must sit in a window opened at (wx, wy).
    PixelMap look(VXWidget& w) {
        Rect r = w.bounds();
        r.offset(wx, wy);
        return screenMap(screen, r, legend(w));
    }
};

TEST_F(ControlLooks, PushButtonNormalPressedAndInsensitive) {
    REQUIRE_FONT(fon, "6x10");
    toolkit_test::SixByTenSystemFont font(fon);
    auto* button = new PushButton("", nullptr); // an empty caption: 16 by 22
    openWith(button, wx, wy);
    const PixelMap normal = look(*button);
    // The rows are indexed below, so a map of another height has to end the test here.
    ASSERT_EQ(normal.size(), 22u);
    // The top row and the left column are light over their full length, so the top right and
    // bottom left corners are light too. Pressing swaps the two edge colours and keeps this shape.
    EXPECT_EQ(normal[0], "LLLLLLLLLLLLLLLL");
    for (int32_t y = 1; y < 21; ++y)
        EXPECT_EQ(normal[y], "LbbbbbbbbbbbbbbD") << y;
    EXPECT_EQ(normal[21], "LDDDDDDDDDDDDDDD");

    button->showPressed();
    const PixelMap pressed = look(*button);
    EXPECT_EQ(pressed[0], "DDDDDDDDDDDDDDDD");
    EXPECT_EQ(pressed[10], "DbbbbbbbbbbbbbbL");
    EXPECT_EQ(pressed[21], "DLLLLLLLLLLLLLLL");
    button->showReleased();

    // The caption's interior, (5, 4) to (10, 17), greyed in a checkerboard.
    button->setSensitive(0);
    const PixelMap grey = look(*button);
    EXPECT_EQ(grey[3], "LbbbbbbbbbbbbbbD");
    // The pattern may start on either colour. The next row must differ, which tells a checkerboard
    // from vertical stripes. Rows 3 and 18 lie just outside the caption and stay plain.
    EXPECT_TRUE(grey[4].substr(5, 6) == "gbgbgb" || grey[4].substr(5, 6) == "bgbgbg") << grey[4];
    EXPECT_NE(grey[4].substr(5, 6), grey[5].substr(5, 6));
    EXPECT_EQ(grey[18], "LbbbbbbbbbbbbbbD");
}

// A new text shows at once on a label that is showing, over the window's
// picture (a label is transparent), and the old one is gone from the screen.
TEST_F(ControlLooks, ANewTextIsDrawnAtOnceOverTheOld) {
    REQUIRE_FONT(fon, "6x10");
    toolkit_test::SixByTenSystemFont font(fon);
    auto* board = new VXComposite;
    board->setSize(60, 20);
    board->setPicture(Picture::blank(8, 8));
    auto* label = new VXLabel("MMMM");
    // White text over the blank picture's black makes each text pixel a 'w' that can be counted.
    // The colour is set before the window opens, so the first drawing already uses it.
    label->colour[2] = 0xffffff;
    board->add(label);
    openWith(board, wx, wy);
    const auto inked = [](const PixelMap& map) {
        int32_t count = 0;
        for (const std::string& row : map)
            count += static_cast<int32_t>(std::count(row.begin(), row.end(), 'w'));
        return count;
    };
    const PixelMap first = look(*label);
    // Without this check, a label that never drew anything would pass the test for cleared text
    // below.
    ASSERT_GT(inked(first), 20) << "the first text shows";

    label->setText("");
    const PixelMap cleared = look(*label);
    EXPECT_EQ(inked(cleared), 0) << "the old text is left on the screen";
    for (const std::string& row : cleared)
        EXPECT_EQ(row, std::string(row.size(), 'k'));

    // Setting the first text again must give the same map in size and pixels, so clearing leaves
    // no lasting change behind.
    label->setText("MMMM");
    EXPECT_EQ(look(*label), first);
}

TEST_F(ControlLooks, CheckToggleOffAndOn) {
    REQUIRE_FONT(fon, "6x10");
    toolkit_test::SixByTenSystemFont font(fon);
    auto* toggle = new CheckToggle(""); // box 16 by 16, label 6 by 14
    openWith(toggle, wx, wy);
    // The box is higher than the 14-pixel label, so it starts at the window's corner and can be
    // read without the label beside it.
    Rect box = Rect::fromOriginSize(wx, wy, 16, 16);
    const PixelMap off = screenMap(screen, box, legend(*toggle));
    EXPECT_EQ(off[0], "LLLLLLLLLLLLLLLL");
    for (int32_t y = 1; y < 15; ++y)
        EXPECT_EQ(off[y], "LbbbbbbbbbbbbbbD") << y;
    EXPECT_EQ(off[15], "LDDDDDDDDDDDDDDD");

    // Switching on adds the tick and leaves the raised border alone, unlike a radio toggle, whose
    // border sinks.
    toggle->setOn();
    const PixelMap on = screenMap(screen, box, legend(*toggle));
    const PixelMap expected = {
        "LLLLLLLLLLLLLLLL", //
        "LbbbbbbbbbbbbbbD", //
        "LbbbbbbbbbbbbbbD", //
        "LbbbbbbbbbbbwkbD", //
        "LbbbbbbbbbbwkbbD", //
        "LbbwwkbbbbwkbbbD", //
        "LbbwwkbbbwkbbbbD", //
        "LbbwwkbbwkbbbbbD", //
        "LbbwwkbbwkbbbbbD", //
        "LbbwwkbwkbbbbbbD", //
        "LbbwwkwkbbbbbbbD", //
        "LbbwwwkbbbbbbbbD", //
        "LbbwwkbbbbbbbbbD", //
        "LbbbbbbbbbbbbbbD", //
        "LbbbbbbbbbbbbbbD", //
        "LDDDDDDDDDDDDDDD", //
    };
    EXPECT_EQ(on, expected);
}

TEST_F(ControlLooks, RadioToggleOffAndOn) {
    REQUIRE_FONT(fon, "6x10");
    toolkit_test::SixByTenSystemFont font(fon);
    auto* box = new VXRadioBox;
    auto* toggle = new RadioToggle(""); // box 10 by 10, 2 down beside a 14-high label
    box->add(toggle);
    openWith(box, wx, wy);
    // realize switched the only toggle on: sunk.
    const Rect square =
        Rect::fromOriginSize(toggle->bounds().left + wx, toggle->bounds().top + 2 + wy, 10, 10);
    const PixelMap on = screenMap(screen, square, legend(*toggle));
    EXPECT_EQ(on[0], "DDDDDDDDDD");
    EXPECT_EQ(on[5], "DbbbbbbbbL");
    EXPECT_EQ(on[9], "DLLLLLLLLL");
    // A toggle can be switched off from code even when it is the only one in its box; the rule
    // that one must be on is not applied again here.
    toggle->setOff();
    const PixelMap off = screenMap(screen, square, legend(*toggle));
    EXPECT_EQ(off[0], "LLLLLLLLLL");
    EXPECT_EQ(off[5], "LbbbbbbbbD");
    EXPECT_EQ(off[9], "LDDDDDDDDD");
}

TEST_F(ControlTest, ARadioClickSelectsOneAndSwitchesTheOthersOff) {
    auto* box = new VXRadioBox;
    RadioToggle* toggles[4];
    int32_t fired[4] = {};
    for (int32_t i = 0; i < 4; ++i) {
        toggles[i] = new RadioToggle("");
        toggles[i]->setCallback(new CountCallback(&fired[i]));
        box->add(toggles[i]);
    }
    // Two toggles are on before the window opens. Opening keeps the one with the lower index, 1,
    // and switches 3 off.
    toggles[1]->setOn();
    toggles[3]->setOn();
    openWith(box, wx, wy);
    EXPECT_EQ(box->selectedIndex(), 1);
    EXPECT_FALSE(toggles[3]->isOn());

    const Rect third = toggles[2]->bounds();
    screen.click(wx + third.left + 3, wy + third.top + 5);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(toggles[i]->isOn(), i == 2) << i;
    EXPECT_EQ(fired[2], 1);
    // Clicking the toggle that is already on neither switches it off nor fires its callback a
    // second time.
    screen.click(wx + third.left + 3, wy + third.top + 5);
    EXPECT_EQ(fired[2], 1);
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_TRUE(eventManager->noPointerGrab());
    // With four toggles the index is 0 to 3, so a 9 left in place would show that getValues wrote
    // nothing.
    uint8_t value = 9;
    box->getValues(&value);
    EXPECT_EQ(value, 2);
}

TEST_F(ControlTest, ARadioBoxWithNoneOnSwitchesTheFirstOnWhenRealized) {
    auto* box = new VXRadioBox;
    auto* first = new RadioToggle("");
    auto* second = new RadioToggle("");
    box->add(first);
    box->add(second);
    // Neither toggle was switched on beforehand, so opening the window picks the one added first.
    openWith(box, wx, wy);
    EXPECT_TRUE(first->isOn());
    EXPECT_FALSE(second->isOn());
}

TEST_F(ControlTest, AClosedWindowOrADestroyedButtonLeavesNoGrabAndFiresNothing) {
    int32_t fired = 0;
    auto* button = new PushButton("", new CountCallback(&fired));
    VXShell* shell = openWith(button, wx, wy);
    screen.press(wx + 5, wy + 5);
    // The press is only queued until the screen has run; without this the button would not be
    // armed yet.
    screen.runUntilIdle();
    ASSERT_TRUE(button->isArmed());
    // Closes the window in the middle of a press. The grab must go with it, and the release that
    // follows must not count as a click.
    shell->destroyWindow();
    EXPECT_TRUE(eventManager->noPointerGrab());
    screen.release(wx + 5, wy + 5);
    screen.runUntilIdle();
    // The same shell and button are opened again, which shows that the broken-off press left no
    // armed state behind.
    shell->createFrame(wx, wy);
    screen.click(wx + 5, wy + 5);
    EXPECT_EQ(fired, 1); // only the click after reopening

    screen.press(wx + 5, wy + 5);
    screen.runUntilIdle();
    // The button leaves the child list before it is deleted, so the shell keeps no pointer to it
    // while the press is still under way.
    static_cast<VXComposite*>(shell)->removeChild(button);
    delete button;
    EXPECT_TRUE(eventManager->noPointerGrab());
    screen.release(wx + 5, wy + 5);
    screen.runUntilIdle();
    EXPECT_EQ(fired, 1);
}

} // namespace
