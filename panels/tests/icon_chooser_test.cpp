// The icon chooser: validation and the arrows' cycle as tables, a held
// arrow repeating faster and faster against the set clock and stopping on
// a release outside it, and a picked macro bringing its icon.
#include "panels/icon_chooser.h"

#include "core/key_set.h"
#include "panels/choice_menu.h"
#include "panels/tests/icon_pictures.h"
#include "panels/tests/panel_fixture.h"
#include "toolkit/tests/dialogs_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the icon chooser from its id arithmetic up to the pixels it draws. The first test calls
// the plain id functions; the others open a chooser in a fixture holding a fake screen, a picture
// archive and the global key set. Input goes in as presses, releases and clock ticks, and
// runUntilIdle lets the chooser handle it before a result is read. The set clock makes the repeat
// times of a held arrow exact.
TEST(IconIdTest, ValidationAndTheArrowsCycle) {
    struct Case {
        int32_t id;
        int16_t valid, previous, next;
    };
    // Valid ids run from 2501 to 2565 or 2566, then from 2600 to 2862 or 2863, and an arrow moves
    // by two, keeping odd or even within a range. An invalid id validates to 2521, but the arrows
    // work from the id as given: 2580 lies in the gap, so it goes back to 2565 and on to 2600.
    const Case cases[] = {
        {2501, 2501, 2862, 2503}, {2565, 2565, 2563, 2600}, {2566, 2566, 2564, 2600},
        {2600, 2600, 2565, 2602}, {2862, 2862, 2860, 2501}, {2863, 2863, 2861, 2501},
        {2500, 2521, 2862, 2502}, {2580, 2521, 2565, 2600}, {2864, 2521, 2862, 2501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(validIconId(c.id), c.valid);
        EXPECT_EQ(previousIconId(c.id), c.previous);
        EXPECT_EQ(nextIconId(c.id), c.next);
    }
    // One cycle of the arrows holds 165 ids.
    int32_t id = 2501, steps = 0;
    // The body runs first because the start is also the end. 2501 to 2565 gives 33 odd ids and
    // 2600 to 2862 gives 132 even ones, 165 together.
    do {
        id = nextIconId(id);
        ++steps;
    } while (id != 2501);
    EXPECT_EQ(steps, 165);
}

class IconChooserTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        panels_test::putIconChooserPictures(archive);
        archive.open();
        keySet = KeySet();
        keySet.macroCount = 3;
        // Icon 0 stands for a macro without an icon; 2620 is a valid id in the upper range.
        keySet.macros[1].icon = 0;
        keySet.macros[2].icon = 2620;
    }
    panels_test::TestGameArchive archive;
};

TEST_F(IconChooserTest, AHeldArrowRepeatsFasterAndStopsOnAReleaseOutside) {
    auto* chooser = new IconChooser(2, 2501);
    openWith(chooser, 100, 100);
    const Point at = toolkit_test::centreOnScreen(chooser->nextButton());
    screen.press(at.x, at.y);
    screen.runUntilIdle();
    EXPECT_EQ(chooser->icon(), 2503) << "one step at once";
    // Then after 100 ticks, 50, 33, 25.
    std::vector<int16_t> seen;
    // Each pair stops one tick short of the next step and then reaches it, so a step that is early
    // or late by one tick fails. The waits of 100, 50, 33 and 25 ticks are 100 divided by 1, 2, 3
    // and 4, without the fraction.
    for (int32_t wait : {99, 1, 49, 1, 32, 1, 24, 1}) {
        screen.advanceTicks(wait);
        screen.runUntilIdle();
        seen.push_back(chooser->icon());
    }
    EXPECT_EQ(seen, (std::vector<int16_t>{2503, 2505, 2505, 2507, 2507, 2509, 2509, 2511}));
    // The point lies well off the arrow, so only a pointer grab can bring this release to it. The
    // 500 ticks after it would show any repeat still running.
    screen.release(at.x + 300, at.y + 200);
    screen.runUntilIdle();
    screen.advanceTicks(500);
    screen.runUntilIdle();
    EXPECT_EQ(chooser->icon(), 2511) << "the grab brought the release back";
    EXPECT_TRUE(eventManager->noPointerGrab());
}

// Held long, the arrow steps at its top speed: every 5 ticks.
TEST_F(IconChooserTest, AHeldArrowStepsNoFasterThanEveryFiveTicks) {
    auto* chooser = new IconChooser(2, 2501);
    openWith(chooser, 100, 100);
    const Point at = toolkit_test::centreOnScreen(chooser->nextButton());
    screen.press(at.x, at.y);
    screen.runUntilIdle();
    // One tick at a time, so that no step is hidden inside a longer wait. If the speed rises by
    // one with each step, the waits from 100 down to 5 add up to about 350 ticks, well within
    // 1000.
    for (int32_t tick = 0; tick < 1000; ++tick) {
        screen.advanceTicks(1);
        screen.runUntilIdle();
    }
    EXPECT_EQ(chooser->nextButton()->currentSpeed(), 20);
    int32_t steps = 0;
    for (int32_t tick = 0; tick < 100; ++tick) {
        const int16_t before = chooser->icon();
        screen.advanceTicks(1);
        screen.runUntilIdle();
        // Steps are counted by a changed id, not by its distance, so the wrap from 2862 to 2501
        // counts as one too.
        steps += chooser->icon() != before ? 1 : 0;
    }
    EXPECT_EQ(steps, 20) << "one step every 5 ticks";
    screen.release(at.x, at.y);
    screen.runUntilIdle();
}

// The screen shows the icon of every step at once, and the held arrow in
// its pressed picture until the release.
TEST_F(IconChooserTest, TheScreenShowsEachNewIconAndTheHeldArrow) {
    keySet.macros[0].icon = 2507;
    auto* chooser = new IconChooser(2, 2501);
    openWith(chooser, 100, 100);
    // The test pictures are solid colours made from their ids, so the centre pixel alone tells
    // which picture is drawn: icon 2501 shows as 0x8009C5.
    const auto shown = [&](VXWidget* widget) {
        const Point p = toolkit_test::centreOnScreen(widget);
        return screen.pixel(p.x, p.y);
    };
    const auto icon = [](uint32_t id) { return 0x800000u + id; };
    const auto arrow = [](uint32_t id) { return 0x404040u + id; };
    EXPECT_EQ(shown(chooser->iconPicture()), icon(2501));
    // The pressed picture has the id after the normal one, 1004 for 1003. Next runs before
    // previous, so the icon goes to 2503 and comes back to 2501, ids that have test pictures.
    for (const auto& [button, picture] : {std::pair<VXWidget*, uint32_t>{chooser->nextButton(), 1003},
                                          std::pair<VXWidget*, uint32_t>{chooser->previousButton(), 1001}}) {
        SCOPED_TRACE(picture);
        const Point at = toolkit_test::centreOnScreen(button);
        EXPECT_EQ(shown(button), arrow(picture));
        screen.press(at.x, at.y);
        screen.runUntilIdle();
        EXPECT_EQ(shown(button), arrow(picture + 1));
        EXPECT_EQ(shown(chooser->iconPicture()), icon(static_cast<uint32_t>(chooser->icon())));
        screen.release(at.x, at.y);
        screen.runUntilIdle();
        EXPECT_EQ(shown(button), arrow(picture));
    }
    EXPECT_EQ(shown(chooser->iconPicture()), icon(2501));
    chooser->set(2, 2521);
    // Read without runUntilIdle: the new icon must be on the screen when the call returns.
    EXPECT_EQ(shown(chooser->iconPicture()), icon(2521));
    chooser->macroMenu()->selectIndex(0);
    chooser->pickMacro();
    EXPECT_EQ(shown(chooser->iconPicture()), icon(2507));
}

TEST_F(IconChooserTest, APickedMacroBringsItsIconValidated) {
    auto* chooser = new IconChooser(0, 2580);
    openWith(chooser, 100, 100);
    // The constructor validates its icon as well, so 2580 from the gap becomes 2521.
    EXPECT_EQ(chooser->icon(), 2521);
    EXPECT_EQ(chooser->selectedMacro(), 0);
    chooser->macroMenu()->selectIndex(2);
    chooser->pickMacro();
    EXPECT_EQ(chooser->icon(), 2620);
    chooser->macroMenu()->selectIndex(1);
    chooser->pickMacro();
    EXPECT_EQ(chooser->icon(), 2521) << "a macro without icon shows the empty slot";
    // The icon passed in wins over the macro's own: macro 2 carries 2620, yet 2600 is kept.
    chooser->set(2, 2600);
    EXPECT_EQ(chooser->icon(), 2600);
    EXPECT_EQ(chooser->selectedMacro(), 2);
}

} // namespace
