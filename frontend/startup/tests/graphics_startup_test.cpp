// The front end's graphics start-up over the kernel.
#include "frontend/startup/graphics_startup.h"

#include "graphics/grafport.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

namespace {

// Each test runs in a process of its own, so this one never saw StartGraphics.
TEST(GraphicsStartup, FailsBeforeTheKernelIsStarted) {
    if (screenGrafmap)
        GTEST_SKIP() << "an earlier test of this process started the kernel";
    EXPECT_EQ(BXIGraphicsStartup(0), -1);
    EXPECT_EQ(BXIGraphicsStartup(0), -1);
}

TEST(GraphicsStartup, StartsTheKernelOnceAfterStartGraphics) {
    ASSERT_EQ(StartGraphics(600, 800, 24, nullptr), 1);
    EXPECT_EQ(BXIGraphicsStartup(0), 0);
    EXPECT_EQ(theGrafPort, defaultGrafPort);
    grafport own;
    InitPort(&own);
    EXPECT_EQ(BXIGraphicsStartup(0), 0);
    EXPECT_EQ(theGrafPort, &own); // the second call did not start the kernel again
}

TEST(GraphicsStartup, AppliesTheIdentityPaletteSetting) {
    platform::registryClear();
    platform::registryWrite("FRONTEND", "IDENTITY_PALETTE", "1");
    ASSERT_EQ(StartGraphics(600, 800, 24, nullptr), 1);
    ASSERT_EQ(BXIGraphicsStartup(0), 0);
    EXPECT_EQ(identityPaletteInUse(), 1);
}

TEST(GraphicsStartup, LeavesTheIdentityPaletteOffWithoutTheSetting) {
    platform::registryClear();
    ASSERT_EQ(StartGraphics(600, 800, 24, nullptr), 1);
    ASSERT_EQ(BXIGraphicsStartup(0), 0);
    EXPECT_EQ(identityPaletteInUse(), 0);
}

TEST(GraphicsInitBitmap, HandsTheGrafmapToTheKernel) {
    grafmap map{};
    map.width = 3;
    map.height = 2;
    map.bitsPerPixel = 24;
    ASSERT_EQ(BXIInitBitmap(1, &map), 0);
    EXPECT_EQ(map.rowBytes, 9);
    CloseBitmap(&map);
    EXPECT_EQ(BXIInitBitmap(1, nullptr), -1);
}

} // namespace
