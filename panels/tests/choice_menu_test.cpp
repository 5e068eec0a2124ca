// The choice menu's shared entry background and its drawing, and the panel
// picture buttons' enabled, disabled and drag-highlight states and the
// cursors under which they take no click.
#include "panels/choice_menu.h"

#include "core/tests/solid_drag_picture.h"
#include "panels/tests/command_fixture.h"
#include "toolkit/picture.h"
#include "toolkit/tests/dialogs_fixture.h"

#include <gtest/gtest.h>

namespace {

using toolkit_test::CountCallback;

// The screen position at which the button opens. The tests give the other points relative to it.
constexpr int32_t wx = 200, wy = 200;
// The colours of pictures 40 to 43 in this order: up, down, highlighted by a dragged item,
// disabled.
constexpr uint32_t upColour = 0x112233, downColour = 0x223344, dropColour = 0x33ff44, offColour = 0x555555;
// Pictures 60 to 63: another up, down, highlight and disabled set.
constexpr uint32_t otherSet[4] = {0x0a0a0a, 0x0b0b0b, 0x0c0c0c, 0x0d0d0d};

class PanelButtonTest : public panels_test::PanelTest {
  protected:
    // A button takes four pictures in a row from its first number. The links to the holdings and
    // the map are set before the button opens, since it asks them about drags and the cursor.
    void SetUp() override {
        archive.putSolid("DOBS", 40, 24, 24, upColour);
        archive.putSolid("DOBS", 41, 24, 24, downColour);
        archive.putSolid("DOBS", 42, 24, 24, dropColour);
        archive.putSolid("DOBS", 43, 24, 24, offColour);
        for (uint16_t i = 0; i < 4; ++i)
            archive.putSolid("DOBS", static_cast<uint16_t>(60 + i), 24, 24, otherSet[i]);
        // The menu's two backgrounds: 2334 is the box itself, 2319 the lower strip behind an
        // entry.
        archive.putSolid("DOBS", 2334, 78, 32, 0x884400);
        archive.putSolid("DOBS", 2319, 78, 20, 0x004488);
        archive.open();
        holdingsControls = &holdings;
        mapControls = &map;
        button = new PanelPictureButton(archive.file(), archive.handle(ArchiveTag::dobs), 40,
                                        new CountCallback(&fired));
        openWith(button, wx, wy);
    }
    void TearDown() override {
        // Both fakes are members of this fixture, so the global links must not outlive it.
        holdingsControls = nullptr;
        mapControls = nullptr;
        PanelTest::TearDown();
    }
    // One pixel inside the 24 by 24 button is enough, because each of its pictures has a single
    // colour.
    uint32_t shown() const { return screen.pixel(wx + 10, wy + 10); }
    // Changing the sensitivity or the pictures draws nothing by itself, so a test calls this
    // before it looks at the new state.
    void redraw() {
        button->refresh();
        button->draw(button->bounds());
    }

    panels_test::TestGameArchive archive;
    panels_test::FakeHoldings holdings;
    panels_test::FakeMap map;
    int32_t fired = 0;
    PanelPictureButton* button = nullptr;
};

// A new button starts disabled. Neither a drag over it nor a click may change its look or fire its
// callback.
TEST_F(PanelButtonTest, ADisabledButtonShowsItsPictureTakesNoClickAndNoHighlight) {
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(shown(), offColour);
    holdings.dragging = true;
    screen.movePointer(wx + 10, wy + 10);
    screen.runUntilIdle();
    EXPECT_EQ(shown(), offColour);
    screen.click(wx + 10, wy + 10);
    screen.runUntilIdle();
    EXPECT_EQ(fired, 0);
}

// The highlight needs both an item being dragged and the pointer entering the button, and it goes
// when the pointer leaves.
TEST_F(PanelButtonTest, AnItemDraggedOverAnEnabledButtonHighlightsIt) {
    button->setSensitive(1);
    EXPECT_EQ(shown(), offColour); // enabling redraws nothing
    redraw();
    EXPECT_EQ(shown(), upColour);
    screen.movePointer(wx + 10, wy + 10); // no drag: only the tooltip's timing
    screen.runUntilIdle();
    EXPECT_EQ(shown(), upColour);
    // The pointer has to leave first, so that the next move enters the button again, this time
    // with the drag under way.
    screen.movePointer(wx + 100, wy + 100);
    screen.runUntilIdle();
    holdings.dragging = true;
    screen.movePointer(wx + 10, wy + 10);
    screen.runUntilIdle();
    EXPECT_EQ(shown(), dropColour);
    screen.movePointer(wx + 100, wy + 100);
    screen.runUntilIdle();
    EXPECT_EQ(shown(), upColour);
}

// The dragged picture keeps a copy of the screen beneath it and puts it back when dropped. If the
// button lights up under the picture, that copy must show the lit button, or the drop would bring
// back an unlit corner.
TEST_F(PanelButtonTest, TheHighlightDrawsUnderTheDraggedPictureAndItsDropLeavesTheLitButton) {
    button->setSensitive(1);
    redraw();
    // Over the button's top left corner.
    core_test::SolidDragPicture picture(Rect::fromOriginSize(wx - 10, wy - 10, 20, 20), 0xff00ff);
    // Started before the pointer moves, so the patch is first saved with the unlit button in it.
    picture.start();
    holdings.dragging = true;
    screen.movePointer(wx + 20, wy + 20);
    screen.runUntilIdle();
    // The picture covers the button's first 10 pixels each way, so 5, 5 lies under it and 20, 20
    // outside it.
    EXPECT_EQ(screen.pixel(wx + 5, wy + 5), 0xff00ffu) << "the lit button lies over the dragged picture";
    EXPECT_EQ(screen.pixel(wx + 20, wy + 20), dropColour);
    picture.drop();
    EXPECT_EQ(screen.pixel(wx + 5, wy + 5), dropColour) << "the saved patch put the unlit button back";
    // The drop ends the drag: the button under the pointer is unlit at once.
    holdings.dragging = false;
    // The pointer does not move here, so no leaving event would take the highlight away. The call
    // is static and finds the lit button by itself.
    PanelPictureButton::dragEnded();
    EXPECT_EQ(screen.pixel(wx + 20, wy + 20), upColour);
    EXPECT_EQ(screen.pixel(wx + 5, wy + 5), upColour);
}

// Another picture set brings its own highlight and disabled pictures.
TEST_F(PanelButtonTest, AnotherPictureSetBringsAllFourPictures) {
    // The new set starts at 60, so 62 becomes the highlight and 63 the disabled picture. If only
    // the first two were replaced, the old colours would show in the checks below.
    button->setAllPictures(archive.file(), archive.handle(ArchiveTag::dobs), 60);
    redraw();
    EXPECT_EQ(shown(), otherSet[3]) << "disabled";
    button->setSensitive(1);
    redraw();
    EXPECT_EQ(shown(), otherSet[0]);
    holdings.dragging = true;
    screen.movePointer(wx + 10, wy + 10);
    screen.runUntilIdle();
    EXPECT_EQ(shown(), otherSet[2]) << "lit under a dragged item";
    // Ends the drag and leaves the button, so no highlight is left when the fixture is taken down.
    holdings.dragging = false;
    screen.movePointer(wx + 100, wy + 100);
    screen.runUntilIdle();
}

// The cursor's name and its mode both have to allow the click: "default" fires in mode 1 but not
// in mode 0x4000, and "target" not even in mode 1.
TEST_F(PanelButtonTest, ClicksCountOnlyUnderTheDefaultAndTouchCursors) {
    button->setSensitive(1);
    struct Case {
        const char* cursor;
        uint32_t mode;
        int32_t fires;
    } cases[] = {
        {"default", 1, 1}, {"touch", 1, 1}, {"target", 1, 0}, {"spell", 1, 0}, {"default", 0x4000, 0}};
    for (const Case& c : cases) {
        map.cursor = c.cursor;
        map.mode = c.mode;
        fired = 0;
        screen.click(wx + 10, wy + 10);
        screen.runUntilIdle();
        EXPECT_EQ(fired, c.fires) << c.cursor << " " << c.mode;
    }
}

// The background is shared by the entries of all menus. It appears with the first entry, stays
// while another menu still has one, and goes with the last. The third menu shows that it can be
// loaded again afterwards.
TEST_F(PanelButtonTest, TheLastEntryTakesTheSharedBackgroundWithIt) {
    EXPECT_EQ(ChoiceMenuItem::sharedBackground(), nullptr);
    auto* first = new ChoiceMenu(10, 78, 32);
    auto* second = new ChoiceMenu(10, 78, 32);
    first->addChild(new ChoiceMenuItem("one", nullptr));
    second->addChild(new ChoiceMenuItem("two", nullptr));
    ASSERT_NE(ChoiceMenuItem::sharedBackground(), nullptr);
    EXPECT_EQ(ChoiceMenuItem::sharedBackground()->width(), 78);
    // Deleting a menu deletes its entries with it, which is what lets go of the background.
    delete first;
    EXPECT_NE(ChoiceMenuItem::sharedBackground(), nullptr);
    delete second;
    EXPECT_EQ(ChoiceMenuItem::sharedBackground(), nullptr);
    auto* third = new ChoiceMenu(10, 78, 32);
    third->addChild(new ChoiceMenuItem("three", nullptr));
    EXPECT_NE(ChoiceMenuItem::sharedBackground(), nullptr);
    delete third;
}

// An empty menu shows its plain box. With an entry, the entry's own background lies over the
// middle of the box.
TEST_F(PanelButtonTest, AMenuShowsItsSelectedEntryOnItsBackground) {
    auto* empty = new ChoiceMenu(10, 78, 32);
    openWith(empty, 400, 100);
    // The middle of the 78 by 32 box, where an entry would cover it.
    EXPECT_EQ(screen.pixel(400 + 39, 100 + 16), 0x884400u);
    auto* menu = new ChoiceMenu(10, 78, 32);
    menu->addChild(new ChoiceMenuItem("one", nullptr));
    openWith(menu, 400, 300);
    // The first entry added is selected without anyone choosing it.
    EXPECT_EQ(menu->selectedIndex(), 0);
    EXPECT_EQ(screen.pixel(400 + 2, 300 + 16), 0x004488u); // the entry's background inside the box
}

// In the popped column the entry under the pointer shows a white bevel
// inside its edge; the others show none.
TEST_F(PanelButtonTest, TheEntryUnderThePointerInThePoppedColumnIsBevelled) {
    auto* menu = new ChoiceMenu(10, 78, 32);
    auto* first = new ChoiceMenuItem("one", nullptr);
    auto* second = new ChoiceMenuItem("two", nullptr);
    menu->addChild(first);
    menu->addChild(second);
    openWith(menu, 400, 300);
    const Point at = toolkit_test::centreOnScreen(menu);
    // Pressed and not released: the column stays open while the button is held, and the release
    // further down makes the choice.
    screen.press(at.x, at.y);
    screen.runUntilIdle();
    ASSERT_TRUE(second->isShowing());
    // White on the entry's middle row, where its bevel crosses it.
    const auto bevelled = [&](VXWidget* entry) {
        const Point centre = toolkit_test::centreOnScreen(entry);
        // Half the width to each side of the centre, so the row is read from edge to edge.
        const int32_t half = entry->bounds().width() / 2;
        int32_t white = 0;
        for (int32_t x = centre.x - half; x <= centre.x + half; ++x)
            white += screen.pixel(x, centre.y) == 0xffffffu ? 1 : 0;
        // The bevel crosses the row once on the left and once on the right, so at least two white
        // pixels are asked for.
        return white >= 2;
    };
    const Point over = toolkit_test::centreOnScreen(second);
    screen.movePointer(over.x, over.y);
    screen.runUntilIdle();
    EXPECT_TRUE(bevelled(second));
    EXPECT_FALSE(bevelled(first));
    screen.release(over.x, over.y);
    screen.runUntilIdle();
    // The release over the second entry selected it.
    EXPECT_EQ(menu->selectedIndex(), 1);
}

} // namespace
