// Game buttons, toggles and radio groups on the headless screen: the click
// sound on the press, firing on a release over the button only, the
// toggle's flip and the group's selection.
#include "panels/game_button.h"

#include "panels/tests/panel_fixture.h"
#include "toolkit/event_manager.h"

#include <gtest/gtest.h>

namespace {

using panels_test::ClickRecorder;
using toolkit_test::CountCallback;

constexpr int32_t wx = 200, wy = 150;
// Both pictures are one solid colour, so a single pixel read from the screen tells which of them
// is shown.
constexpr uint32_t offColour = 0x204080, onColour = 0xc08020;

class GameButtonTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        // The widgets are given picture 10 and show the one after it, 11, when pressed or on.
        // Sound 201 is the click. The entries go in before the archive is opened.
        archive.putSolid("DOBS", 10, 20, 16, offColour);
        archive.putSolid("DOBS", 11, 20, 16, onColour);
        archive.putSolid("SNDS", 201, 2, 2, 0);
        archive.open();
    }
    int32_t dobs() const { return archive.handle(ArchiveTag::dobs); }

    panels_test::TestGameArchive archive;
    ClickRecorder clicks;
};

TEST_F(GameButtonTest, PressClicksOnceAndReleaseOverTheButtonFiresOnce) {
    int32_t fired = 0;
    auto* button = new GameButton(archive.file(), dobs(), 10, new CountCallback(&fired));
    openWith(button, wx, wy);
    screen.press(wx + 5, wy + 5);
    screen.runUntilIdle();
    // The first element is read next, so an empty list has to end the test here.
    ASSERT_EQ(clicks.played.size(), 1u);
    const panels_test::PlayedEffect& click = clicks.played[0];
    EXPECT_EQ(click.archive, archive.file());
    EXPECT_EQ(click.tagHandle, archive.file()->findType("SNDS"));
    EXPECT_EQ(click.sound, 201);
    EXPECT_EQ(click.x, 7);
    EXPECT_EQ(click.y, 7);
    EXPECT_EQ(click.z, 7);
    // The press alone changes the picture and plays the sound; the callback waits for the release.
    EXPECT_EQ(screen.pixel(wx + 5, wy + 5), onColour);
    EXPECT_EQ(fired, 0);
    screen.release(wx + 5, wy + 5);
    screen.runUntilIdle();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clicks.played.size(), 1u);
    EXPECT_EQ(screen.pixel(wx + 5, wy + 5), offColour);
    EXPECT_TRUE(eventManager->noPointerGrab());
}

TEST_F(GameButtonTest, ReleaseAfterDraggingOffFiresNothing) {
    int32_t fired = 0;
    auto* button = new GameButton(archive.file(), dobs(), 10, new CountCallback(&fired));
    openWith(button, wx, wy);
    screen.press(wx + 5, wy + 5);
    screen.runUntilIdle();
    // The button is 20 pixels wide and starts at (200, 150), so (300, 250) is well off it. The
    // picture goes back to off while the mouse button is still down.
    screen.movePointer(wx + 100, wy + 100);
    screen.runUntilIdle();
    EXPECT_EQ(screen.pixel(wx + 5, wy + 5), offColour);
    screen.release(wx + 100, wy + 100);
    screen.runUntilIdle();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(clicks.played.size(), 1u);
    EXPECT_TRUE(eventManager->noPointerGrab());
}

TEST_F(GameButtonTest, WithoutACallbackTheReleaseFiresNothing) {
    // A null callback is allowed: the button still plays its click on the press and comes up again
    // on the release.
    auto* button = new GameButton(archive.file(), dobs(), 10, nullptr);
    openWith(button, wx, wy);
    screen.click(wx + 5, wy + 5);
    screen.runUntilIdle();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicks.played.size(), 1u);
}

TEST_F(GameButtonTest, RightPressIsLeftToTheWidgetBase) {
    auto* button = new GameButton(archive.file(), dobs(), 10, nullptr);
    auto* toggle = new ToggleButton(archive.file(), dobs(), 10);
    openWith(button, wx, wy);
    openWith(toggle, wx, wy + 100);
    for (VXWidget* widget : {static_cast<VXWidget*>(button), static_cast<VXWidget*>(toggle)}) {
        InputEvent right;
        right.kind = inputButtonDown;
        right.buttons = buttonRight;
        EXPECT_EQ(widget->handleEvent(right), 1);
    }
    EXPECT_TRUE(clicks.played.empty());
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(GameButtonTest, FreeToggleFlipsOnceAndKeepsItsStateWhenReleasedOff) {
    auto* toggle = new ToggleButton(archive.file(), dobs(), 10);
    EXPECT_EQ(toggle->bounds().width(), 20);
    openWith(toggle, wx, wy);
    EXPECT_EQ(screen.pixel(wx + 3, wy + 3), offColour);
    screen.press(wx + 3, wy + 3);
    screen.runUntilIdle();
    EXPECT_FALSE(toggle->isOn()); // the picture waits for the release
    screen.release(wx + 3, wy + 3);
    screen.runUntilIdle();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(screen.pixel(wx + 3, wy + 3), onColour);

    screen.press(wx + 3, wy + 3);
    screen.runUntilIdle();
    // Leaves the 20-pixel-wide toggle with the mouse button held. The toggle reads off during the
    // drag, and the release outside puts it back to on, so the second press changes nothing in the
    // end.
    screen.movePointer(wx + 150, wy + 3);
    screen.runUntilIdle();
    EXPECT_FALSE(toggle->isOn()); // shows what a release would give
    screen.release(wx + 150, wy + 3);
    screen.runUntilIdle();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(clicks.played.size(), 2u);
}

TEST_F(GameButtonTest, ReleaseOverAToggleNeverPressedChangesNothing) {
    auto* toggle = new ToggleButton(archive.file(), dobs(), 10);
    openWith(toggle, wx, wy);
    InputEvent release;
    release.kind = inputButtonUp;
    // Makes the left button count as down before this event, so that it reads as a left release
    // although no press came first. The variable outlives the test, so it is set back to 0 below.
    previousEventButtons = buttonLeft;
    EXPECT_EQ(toggle->handleEvent(release), 0);
    previousEventButtons = 0;
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(GameButtonTest, PressingAMemberSelectsItWhereverItIsReleased) {
    auto* group = new RadioGroup;
    ToggleButton* members[3];
    for (int32_t i = 0; i < 3; ++i) {
        members[i] = new ToggleButton(archive.file(), dobs(), 10);
        // The members lie at x 0, 30 and 60, each 20 wide, so wx + 3 reads the first and wx + 63
        // the third.
        members[i]->moveTo(i * 30, 0);
        group->add(members[i]);
    }
    group->select(members[0]);
    openOnBoard(group, 0, 0, 100, 20, wx, wy);
    EXPECT_EQ(screen.pixel(wx + 3, wy + 3), onColour);
    EXPECT_EQ(screen.pixel(wx + 63, wy + 3), offColour);

    screen.press(wx + 63, wy + 3);
    screen.runUntilIdle();
    // Unlike a free toggle, a member is selected by the press, so a release far off the board does
    // not undo it.
    screen.release(wx + 300, wy + 200);
    screen.runUntilIdle();
    EXPECT_FALSE(members[0]->isOn());
    EXPECT_FALSE(members[1]->isOn());
    EXPECT_TRUE(members[2]->isOn());
    EXPECT_EQ(screen.pixel(wx + 3, wy + 3), offColour);
    EXPECT_EQ(screen.pixel(wx + 63, wy + 3), onColour);

    // A click on the selected member plays the sound but does not switch it off; the group keeps
    // its selection.
    screen.click(wx + 63, wy + 3);
    screen.runUntilIdle();
    EXPECT_TRUE(members[2]->isOn());
    EXPECT_EQ(clicks.played.size(), 2u);
}

} // namespace
