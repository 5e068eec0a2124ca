// Dragging a window by a handle inside it on the headless screen: the
// window moves by the pointer's travel, the screen then matches the window
// painted at its new place, and a drag that ends where it began changes
// nothing.
#include "toolkit/drag_handle.h"

#include "toolkit/event_manager.h"
#include "toolkit/tests/controls_fixture.h"

#include <gtest/gtest.h>

namespace {

using toolkit_test::ColourPatch;
using toolkit_test::ExpectedScreen;

constexpr uint32_t red = 0xff0000;
constexpr uint32_t green = 0x00ff00;
constexpr int32_t wx = 100, wy = 100;

// A 200 by 150 window: red above, the handle (100 down) with a green patch below.
class DragHandleTest : public toolkit_test::ControlTest {
  protected:
    void SetUp() override {
        auto* board = new VXBulletinBoard(200, 150, 0);
        handle = new DragHandle(200, 50, 0);
        patch = new ColourPatch(200, 50, green);
        handle->add(patch);
        handle->moveTo(0, 100);
        board->add(handle);
        board->add(new ColourPatch(200, 100, red));
        shell = openWith(board, wx, wy);
    }
    ExpectedScreen windowAt(int32_t x, int32_t y) const {
        ExpectedScreen expected;
        expected.fill(Rect::fromOriginSize(x, y, 200, 100), red);
        expected.fill(Rect::fromOriginSize(x, y + 100, 200, 50), green);
        return expected;
    }
    std::vector<uint32_t> snapshot() const {
        std::vector<uint32_t> all;
        for (int32_t y = 0; y < toolkit_test::screenPixelsHigh; ++y)
            for (int32_t x = 0; x < toolkit_test::screenPixelsWide; ++x)
                all.push_back(screen.pixel(x, y));
        return all;
    }

    VXShell* shell = nullptr;
    DragHandle* handle = nullptr;
    ColourPatch* patch = nullptr;
};

TEST_F(DragHandleTest, MovesTheWindowByThePointersTravel) {
    EXPECT_SCREEN(screen, windowAt(wx, wy));
    screen.press(150, 220);
    screen.runUntilIdle();
    ASSERT_TRUE(handle->isTracking());
    EXPECT_EQ(handle->outlineRect(), Rect(100, 200, 299, 249));
    EXPECT_EQ(screen.pixel(100, 200), green ^ 0xffffff); // the outline, by exclusive or
    screen.movePointer(170, 215);
    screen.runUntilIdle();
    EXPECT_EQ(handle->outlineRect(), Rect(120, 195, 319, 244)); // no jump on the first motion
    screen.movePointer(180, 210);
    screen.release(180, 210);
    screen.runUntilIdle();
    EXPECT_FALSE(handle->isTracking());
    EXPECT_TRUE(eventManager->noPointerGrab());
    EXPECT_EQ(shell->windowX(), wx + 30);
    EXPECT_EQ(shell->windowY(), wy - 10);
    EXPECT_SCREEN(screen, windowAt(wx + 30, wy - 10));
    // The release went to the handle, not to the patch inside it.
    for (const InputEvent& event : patch->offered)
        EXPECT_FALSE(event.kind & inputButtonUp);
}

TEST_F(DragHandleTest, ADragEndingWhereItBeganChangesNothing) {
    const std::vector<uint32_t> before = snapshot();
    screen.press(150, 220);
    screen.runUntilIdle();
    const std::vector<uint32_t> outlined = snapshot();
    EXPECT_NE(outlined, before);
    screen.movePointer(190, 230);
    screen.runUntilIdle();
    screen.movePointer(150, 220);
    screen.runUntilIdle();
    EXPECT_EQ(snapshot(), outlined);
    screen.release(150, 220);
    screen.runUntilIdle();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(shell->windowX(), wx);
    EXPECT_EQ(shell->windowY(), wy);
}

TEST_F(DragHandleTest, AWindowClosedMidDragStaysWhereItWas) {
    screen.press(150, 220);
    screen.runUntilIdle();
    screen.movePointer(200, 250);
    screen.runUntilIdle();
    shell->destroyWindow();
    EXPECT_FALSE(handle->isTracking());
    EXPECT_TRUE(eventManager->noPointerGrab());
    screen.release(200, 250);
    screen.runUntilIdle();
    EXPECT_SCREEN(screen, ExpectedScreen());
}

} // namespace
