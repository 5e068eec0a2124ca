// The display start-up through the colour scheme, and the screen cursor's
// set-up, tear-down and pointer position.
#include "toolkit/color_scheme.h"

#include "graphics/colour_lookup.h"
#include "graphics/pointer.h"
#include "graphics/tests/kernel_fixture.h"
#include "toolkit/pixmap.h"
#include "toolkit/screen.h"
#include "toolkit/screen_cursor.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// The toolkit keeps the screen port of its start-up; a start of the kernel
// after the toolkit's screen has gone rebuilds that port, which then tells
// the new screen's depth.
TEST_F(Display, APixmapMadeAfterAStartAgainHasTheNewScreensDepth) {
    { toolkit_test::ToolkitScreen screen; }
    ASSERT_NE(toolkitScreenPort, nullptr);
    ASSERT_EQ(StartGraphics(600, 800, 16, nullptr), 1);
    Pixmap sixteen = Pixmap::allocate(3, 2);
    EXPECT_EQ(sixteen.depth(), 16);
    EXPECT_EQ(sixteen.rowBytes(), 8);
    sixteen.free();
    ASSERT_EQ(StartGraphics(600, 800, 24, nullptr), 1);
    Pixmap twentyFour = Pixmap::allocate(3, 2);
    EXPECT_EQ(twentyFour.depth(), 24);
    twentyFour.free();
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

TEST_F(Display, EveryEntryOfTheSchemeHoldsItsColour) {
    ColorScheme scheme;
    // Entries 1 to 29 in order; the active title's text (entry 10) is black,
    // so that it reads on the active title's near-white background.
    const uint32_t table[] = {
        0xAAAAAAu, 0x888888u, 0x000000u, 0x589188u, 0x78FFDDu, 0x000000u, 0x0DF03Au, 0xE320AAu,
        0x3FDE5Au, 0x000000u, 0xFFEEFFu, 0xFFEE55u, 0xFFEE00u, 0x000000u, 0x38FE5Au, 0x38FEFFu,
        0x38FE00u, 0xFFFFFFu, 0x008800u, 0x00FF00u, 0x004400u, 0xFF8800u, 0xFFFF00u, 0xFF4400u,
        0x004444u, 0x0056FFu, 0x0000FFu, 0x000044u, 0x000088u,
    };
    static_assert(sizeof(table) / sizeof(table[0]) == 29);
    for (int32_t entry = 1; entry <= 29; ++entry)
        EXPECT_EQ(scheme.colour(entry), table[entry - 1]) << "entry " << entry;
    for (const int32_t outside : {-1, 0, 30, 31})
        EXPECT_EQ(scheme.colour(outside), 0u) << "entry " << outside;
}

// The contrast ratio of two colours as the web's accessibility guidelines
// define it: 1 for the same colour, 21 for black on white.
double contrast(uint32_t a, uint32_t b) {
    const auto luminance = [](uint32_t c) {
        const auto channel = [](uint32_t v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c >> 16 & 0xFF) + 0.7152 * channel(c >> 8 & 0xFF) +
               0.0722 * channel(c & 0xFF);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(Display, EveryTitleReadsOnItsBackground) {
    ColorScheme scheme;
    const struct {
        int32_t text, background;
    } titles[] = {{ColorScheme::activeTitleText, ColorScheme::activeTitleBackground},
                  {ColorScheme::inactiveTitleText, ColorScheme::inactiveTitleBackground}};
    for (const auto& title : titles)
        EXPECT_GE(contrast(scheme.colour(title.text), scheme.colour(title.background)), 4.5) << title.text;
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
