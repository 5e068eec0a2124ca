// Arming of the front end's input over the kernel's pointer.
#include "frontend/startup/input_startup.h"

#include "frontend/services/surface.h"
#include "graphics/cursor.h"
#include "graphics/event_queue.h"
#include "graphics/pointer.h"

#include <gtest/gtest.h>

namespace {

// Checks BXIInitMouse through the kernel's pointer state, which currentPointer copies out. The
// fixture sizes the surface to 800 by 600 beforehand, because the limits are computed from it
// during the call. The first test needs inputReady to be 0 when it begins, or BXIInitMouse would
// return before resetting anything.
pointerState currentPointer() {
    pointerState state{};
    ReadPointerState(&state);
    return state;
}

class InputArming : public ::testing::Test {
  protected:
    void SetUp() override {
        screenWidth = 800;
        screenHeight = 600;
    }
};

TEST_F(InputArming, BXIInitMouse_FirstCallResetsThePointerOverTheScreenAndArmsInput) {
    // Stale values, so the zeros expected below show that the record was cleared.
    inputRecord.buttons = 5;
    inputRecord.x = 77;
    const rect guarded{0, 0, 10, 10};
    ProtectCursor(&guarded);
    TrackCursor(1);

    EXPECT_EQ(BXIInitMouse(1), 1);
    EXPECT_EQ(inputReady.load(), 1);
    EXPECT_EQ(inputRecord.buttons, 0);
    EXPECT_EQ(inputRecord.x, 0);
    EXPECT_EQ(inputRecord.limit.right, 799);
    EXPECT_EQ(inputRecord.limit.bottom, 599);

    const pointerState pointer = currentPointer();
    EXPECT_EQ(pointer.shape, 2);
    EXPECT_TRUE(pointer.open);
    EXPECT_FALSE(pointer.tracking);
    EXPECT_EQ(pointer.showLevel, -1);
    EXPECT_EQ(pointer.map, &frontScreenBitmap);
    EXPECT_TRUE(EmptyRect(&pointer.protectedRect));

    // The pointer stops on the screen's last column and row.
    TrackCursor(1);
    // 2000 lies past the right limit and -5 above the top.
    MovePointer(2000, -5, 0);
    int16_t x = 0, y = 0;
    GetPointerState(&x, &y, nullptr, nullptr);
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 0);
}

TEST_F(InputArming, BXIInitMouse_LaterCallsChangeNothing) {
    ASSERT_EQ(BXIInitMouse(1), 1);
    // Each value differs from what a reset would leave, so a repeated one would show.
    SetCursorShape(5);
    LimitPointer(0, 0, 99, 99);
    inputRecord.buttons = 3;

    EXPECT_EQ(BXIInitMouse(1), 1);
    EXPECT_EQ(currentPointer().shape, 5);
    EXPECT_EQ(currentPointer().limit.right, 99);
    EXPECT_EQ(inputRecord.buttons, 3);
}

} // namespace
