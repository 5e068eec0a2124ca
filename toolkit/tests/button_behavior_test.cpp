// Picture buttons drawn from archive records put with resarc: their size,
// the released and pressed pictures on the screen, replacing the pictures,
// and a button destroyed while it is held.
#include "toolkit/button_behavior.h"

#include "toolkit/event_manager.h"
#include "toolkit/tests/controls_fixture.h"
#include "toolkit/tests/picture_fixture.h"

#include <gtest/gtest.h>

namespace {

using toolkit_test::Bytes;
using toolkit_test::PictureArchive;

// Checks a PictureButton by the pixels it leaves on the headless screen. SetUp stores four
// distinct pictures and opens the archive; each test then opens a button in a window at (wx, wy),
// and shows() compares the w by h pixels there with one record. A press or release is followed by
// runUntilIdle before its effect is checked.
constexpr int32_t wx = 300, wy = 200;
constexpr int32_t w = 20, h = 12;

class PictureButtonTest : public toolkit_test::ControlTest {
  protected:
    void SetUp() override {
        // Two pairs of pictures: a button given id 1 shows record 2 while held, and setPictures
        // moves it to the pair starting at 3.
        for (uint16_t id = 1; id <= 4; ++id) {
            records[id] = toolkit_test::soundRecord(w, h, 24, id);
            archive.put(id, records[id]);
        }
        archive.open();
    }
    // Whether the screen at the button shows record id.
    bool shows(uint16_t id) const {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (screen.pixel(wx + x, wy + y) != toolkit_test::recordPixel(records.at(id), x, y))
                    return false;
        return true;
    }

    PictureArchive archive;
    std::map<uint16_t, Bytes> records;
};

TEST_F(PictureButtonTest, ShowsTheIdPictureReleasedAndTheNextOnePressed) {
    auto* button = new PictureButton(archive.file.get(), archive.handle, 1, nullptr);
    // Rect edges are inclusive, so a 20 by 12 picture gives columns 0 to 19 and rows 0 to 11.
    EXPECT_EQ(button->bounds(), Rect(0, 0, w - 1, h - 1));
    openWith(button, wx, wy);
    EXPECT_TRUE(shows(1));
    screen.press(wx + 3, wy + 3);
    screen.runUntilIdle();
    EXPECT_TRUE(shows(2));
    screen.release(wx + 3, wy + 3);
    screen.runUntilIdle();
    EXPECT_TRUE(shows(1));
}

TEST_F(PictureButtonTest, NewPicturesShowAtOnceOnlyWhileShowing) {
    auto* button = new PictureButton(archive.file.get(), archive.handle, 1, nullptr);
    VXShell* shell = openWith(button, wx, wy);
    button->setPictures(archive.file.get(), archive.handle, 3);
    EXPECT_TRUE(shows(3));
    shell->destroyWindow();
    button->setPictures(archive.file.get(), archive.handle, 1);
    EXPECT_FALSE(shows(1));
    EXPECT_EQ(button->bounds().width(), w);
}

TEST_F(PictureButtonTest, DestroyedWhileHeldLeavesNoGrab) {
    auto* button = new PictureButton(archive.file.get(), archive.handle, 1, nullptr);
    VXShell* shell = openWith(button, wx, wy);
    screen.press(wx + 3, wy + 3);
    screen.runUntilIdle();
    // Without this check the test could pass on a press that never took the grab.
    ASSERT_EQ(eventManager->grabbedWidget(), button);
    // Taken out first, so that the shell, which the fixture deletes later, no longer holds the
    // deleted button.
    shell->removeChild(button);
    delete button;
    EXPECT_TRUE(eventManager->noPointerGrab());
}

} // namespace
