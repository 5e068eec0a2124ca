// The display start-up through the colour scheme, and the screen cursor's
// set-up, tear-down and pointer position.
#include "toolkit/color_scheme.h"

#include "graphics/colour_lookup.h"
#include "graphics/pointer.h"
#include "graphics/tests/kernel_fixture.h"
#include "toolkit/screen.h"
#include "toolkit/screen_cursor.h"

#include <gtest/gtest.h>

namespace {

class Display : public StartedKernel {
  protected:
    void TearDown() override { toolkitScreenPort = nullptr; }
};

TEST_F(Display, StartUpBlackensThePaletteAndKeepsTheScreenPort) {
    for (colorEntry& entry : colorTable)
        entry = colorEntry{1, 2, 3, 0};
    ColorScheme scheme;
    for (const colorEntry& entry : colorTable)
        ASSERT_TRUE(entry.blue == 0 && entry.green == 0 && entry.red == 0);
    EXPECT_EQ(toolkitScreenPort, theGrafPort);
    EXPECT_EQ(screenBitsPerPixel(), 24);
}

TEST_F(Display, WidgetDefaultsAndOtherEntries) {
    ColorScheme scheme;
    const uint32_t expected[] = {0, 0xAAAAAA, 0x888888, 0x000000, 0x589188, 0x78FFDD};
    for (int32_t entry = 1; entry <= 5; ++entry)
        EXPECT_EQ(scheme.colour(entry), expected[entry]) << entry;
    EXPECT_EQ(scheme.colour(ColorScheme::activeTitleBackground), 0xFFEEFFu);
    EXPECT_EQ(scheme.colour(29), 0x000088u);
    EXPECT_EQ(scheme.colour(0), 0u);
    EXPECT_EQ(scheme.colour(30), 0u);
}

TEST_F(Display, ScreenCursorTracksThePointerOverTheScreen) {
    ColorScheme scheme;
    pointerState state{};
    {
        ScreenCursor cursor;
        EXPECT_EQ(cursor.counter(), 0);
        ReadPointerState(&state);
        EXPECT_TRUE(state.tracking);
        EXPECT_EQ(state.shape, 0);
        EXPECT_EQ(state.limit.right, 799);
        EXPECT_EQ(state.limit.bottom, 599);
        MovePointer(120, 45, 0);
        EXPECT_EQ(pointerPosition(), Point(120, 45));
        MovePointer(2000, -5, 0);
        EXPECT_EQ(pointerPosition(), Point(799, 0)) << "held to the screen";
    }
    ReadPointerState(&state);
    EXPECT_FALSE(state.tracking);
    EXPECT_FALSE(state.open);
}

} // namespace
