// Kernel start-up, grafmaps, the current port and coordinate conversion.
#include "graphics/grafport.h"

#include "frontend/services/memory_hooks.h"
#include "graphics/colour_lookup.h"
#include "graphics/fill_rects.h"
#include "graphics/pen.h"
#include "graphics/tests/kernel_fixture.h"

#include "graphics/tests/rect_matchers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using kernel_test::RectIs;
using kernel_test::SameRect;

// Runs before any StartGraphics of this process (each test has a process of its own).
TEST(KernelBeforeStart, InitGraphicsFailsAndNothingIsCurrent) {
    // The check needs a process in which nothing has started the kernel. When the whole program
    // runs in one process an earlier test may have done so, and the test is skipped.
    if (screenGrafmap)
        GTEST_SKIP() << "an earlier test of this process started the kernel";
    EXPECT_EQ(InitGraphics(), -1);
    // Without a port SetPort selects the default port, and before a start there is none, so the
    // current port stays null.
    SetPort(nullptr);
    EXPECT_EQ(theGrafPort, nullptr);
}

TEST(StartGraphics, BuildsTheScreenGrafmapOverGivenMemory) {
    std::vector<uint8_t> pixels(6 * 4 * 3);
    // The height comes before the width: 4 rows of 6 pixels. At 3 bytes a pixel a row takes 18
    // bytes, and the buffer of 72 is filled exactly.
    ASSERT_EQ(StartGraphics(4, 6, 24, pixels.data()), 1);
    ASSERT_NE(screenGrafmap, nullptr);
    EXPECT_EQ(screenGrafmap->width, 6);
    EXPECT_EQ(screenGrafmap->height, 4);
    EXPECT_EQ(screenGrafmap->bitsPerPixel, 24);
    EXPECT_EQ(screenGrafmap->rowBytes, 18);
    EXPECT_EQ(screenGrafmap->planes, 1);
    EXPECT_EQ(screenGrafmap->unitX, 1);
    EXPECT_EQ(screenGrafmap->unitY, 1);
    EXPECT_EQ(screenGrafmap->flags, grafmapInitialised);
    // The rows point into the caller's buffer, top row first. The screen is not a copy, so the
    // buffer has to outlive its use as the screen.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(screenGrafmap->rows[row], pixels.data() + row * 18);
}

// A start after a start (each test of a program starts the kernel) gives
// back the screen the last one allocated, and never the memory a caller gave.
TEST(StartGraphics, AStartAgainGivesBackTheLastStartsScreenAndLeavesGivenMemory) {
    ASSERT_EQ(StartGraphics(600, 800, 24, nullptr), 1);
    ASSERT_EQ(InitGraphics(), 0);
    // Measured after one complete start, so that memory allocated once and kept for good is not
    // counted as growth.
    const size_t before = mallinfo2().uordblks;
    if (before == 0)
        GTEST_SKIP() << "this allocator reports no heap figures";
    constexpr int starts = 20;
    for (int start = 0; start < starts; ++start)
        ASSERT_EQ(StartGraphics(600, 800, 24, nullptr), 1);
    // One screen is 1.44 MB: twenty kept would be 28.8 MB.
    const int64_t grown = static_cast<int64_t>(mallinfo2().uordblks) - static_cast<int64_t>(before);
    // The bound leaves room for about three screens, far below the twenty that would pile up if
    // none were freed. The difference is signed, so a heap that shrank passes as well.
    EXPECT_LT(grown, 5'000'000);

    // The fill value shows that a start neither clears nor draws into given memory. It is passed
    // twice, so one start replaces another over the same buffer, and the last start moves the
    // screen off it before the vector is destroyed.
    std::vector<uint8_t> given(6 * 4 * 3, 0x5a);
    ASSERT_EQ(StartGraphics(4, 6, 24, given.data()), 1);
    ASSERT_EQ(StartGraphics(4, 6, 24, given.data()), 1);
    ASSERT_EQ(StartGraphics(600, 800, 24, nullptr), 1);
    EXPECT_EQ(given, std::vector<uint8_t>(6 * 4 * 3, 0x5a));
    EXPECT_TRUE(theGrafPort == defaultGrafPort || theGrafPort == screenPort)
        << "the current port is one of a screen given back";
}

// A port opened over the screen keeps it through a start again: the start
// rebuilds the screen in place, so the port draws into the new screen whole.
TEST(StartGraphics, APortOpenedBeforeAStartAgainDrawsIntoTheWholeNewScreen) {
    ASSERT_EQ(StartGraphics(600, 800, 24, nullptr), 1);
    ASSERT_EQ(InitGraphics(), 0);
    grafport own{};
    InitPort(&own);
    // Kept to compare after the next start, which must reuse the default port object instead of
    // making a new one.
    grafport* const defaults = defaultGrafPort;

    std::vector<uint8_t> given(800 * 600 * 3, 0x11);
    ASSERT_EQ(StartGraphics(600, 800, 24, given.data()), 1);
    EXPECT_EQ(defaultGrafPort, defaults) << "the default port is the one the last start made";
    // The start may have changed the current port, and PenColor and PaintRect both act on the
    // current one.
    SetPort(&own);
    PenColor(0x2468ac);
    const rect whole{0, 0, 800, 600};
    PaintRect(&whole);
    // Counts pixels whose three bytes are the pen colour with blue first: 0x2468ac is stored as
    // ac, 68, 24. The whole buffer was filled with 0x11, so only painted pixels match.
    size_t painted = 0;
    for (size_t at = 0; at < given.size(); at += 3)
        painted += given[at] == 0xac && given[at + 1] == 0x68 && given[at + 2] == 0x24;
    EXPECT_EQ(painted, size_t{800 * 600}) << "pixels of the new screen the port painted";
    // own is a local object, so it must not stay the current port once the test returns.
    SetPort(nullptr);
    // The next start must not leave the port on memory this test gives back.
    ASSERT_EQ(StartGraphics(600, 800, 24, nullptr), 1);
}

TEST_F(StartedKernel, ScreenPortHasTheDefaults) {
    const grafport& port = *screenPort;
    EXPECT_EQ(port.map, screenGrafmap);
    EXPECT_THAT(port.portRect, RectIs(0, 0, 800, 600));
    EXPECT_THAT(port.virtualRect, RectIs(0, 0, 800, 600));
    EXPECT_THAT(port.clipRect, RectIs(0, 0, 800, 600));
    EXPECT_EQ(port.position.x, 0);
    EXPECT_EQ(port.position.y, 0);
    EXPECT_EQ(port.clipRegion, nullptr);
    EXPECT_EQ(port.patterns, &defaultPatternSet);
    EXPECT_EQ(port.dashTable, builtinDashTable);
    EXPECT_EQ(port.portFlags, 0);
    EXPECT_EQ(port.backColor, 0u);
    EXPECT_EQ(port.penColor, 0xFFFFFFu);
    EXPECT_EQ(port.penPattern, 1);
    EXPECT_EQ(port.rasterOp, 0);
    EXPECT_EQ(port.boldAmount, 1);
    EXPECT_EQ(port.penFlags, 0);
    // 800 pixels of 3 bytes, with no padding. The next check shows that the rows follow one
    // another in a single block.
    EXPECT_EQ(screenGrafmap->rowBytes, 2400);
    EXPECT_EQ(screenGrafmap->rows[599] - screenGrafmap->rows[0], 599 * 2400);
}

TEST_F(StartedKernel, InitGraphicsMakesTheDefaultPortCurrent) {
    EXPECT_EQ(theGrafPort, defaultGrafPort);
    // Two separate ports over the same screen: changing the pen or the clip of the default port
    // does not touch screenPort, which InitPort copies from.
    EXPECT_NE(defaultGrafPort, screenPort);
    EXPECT_EQ(currentPatternSet, &defaultPatternSet);
    EXPECT_EQ(currentDashTable, builtinDashTable);
    EXPECT_EQ(currentGrafmap, screenGrafmap);
    EXPECT_THAT(defaultGrafPort->portRect, SameRect(screenPort->portRect));
}

TEST_F(StartedKernel, SetPortWithoutPortSelectsTheDefaultPort) {
    // Left uninitialised on purpose: InitPort fills the port in, so it may be given raw memory.
    grafport own;
    InitPort(&own);
    ASSERT_EQ(theGrafPort, &own);
    SetPort(nullptr);
    EXPECT_EQ(theGrafPort, defaultGrafPort);
}

TEST_F(StartedKernel, InitPortCopiesTheScreenPortAndMakesItCurrent) {
    // Changed before the call to prove that InitPort copies the screen port as it is at that
    // moment and not a fixed set of defaults.
    screenPort->penColor = 0x123456;
    grafport own{};
    InitPort(&own);
    EXPECT_EQ(theGrafPort, &own);
    EXPECT_EQ(own.penColor, 0x123456u);
    EXPECT_EQ(own.map, screenGrafmap);
    EXPECT_THAT(own.portRect, RectIs(0, 0, 800, 600));
    grafport* current = nullptr;
    GetPort(&current);
    EXPECT_EQ(current, &own);
}

// A null port is ignored here, unlike in SetPort, where it selects the default port.
TEST_F(StartedKernel, InitPortWithoutPortChangesNothing) {
    grafport own;
    InitPort(&own);
    InitPort(nullptr);
    EXPECT_EQ(theGrafPort, &own);
}

TEST_F(StartedKernel, SetPortCachesThePortsTables) {
    grafport own;
    InitPort(&own);
    patternSet otherSet = defaultPatternSet;
    dashEntry otherDashes[dashEntryCount] = {};
    own.patterns = &otherSet;
    own.dashTable = otherDashes;
    // own is current already, but its fields were written directly and the cached globals still
    // hold the old tables. Only another SetPort brings them up to date.
    SetPort(&own);
    EXPECT_EQ(currentPatternSet, &otherSet);
    EXPECT_EQ(currentDashTable, otherDashes);
}

TEST_F(StartedKernel, SetPortOriginPutsThatLocalPointAtThePosition) {
    grafport own;
    InitPort(&own);
    MovePortTo(100, 50);
    PortSize(40, 30);
    // Renumbers the local coordinates without moving the port: its top left becomes (10, 20) and
    // the size of 40 by 30 stays, giving {10, 20, 50, 50}.
    SetPortOrigin(10, 20);
    EXPECT_THAT(own.portRect, RectIs(10, 20, 50, 50));
    point p{10, 20};
    LocalToGlobal(&p);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
    // Global is local minus the port rectangle's top left plus the position: 15 - 10 + 100 = 105
    // and 20 - 20 + 50 = 50.
    p = point{15, 20};
    LocalToGlobal(&p);
    EXPECT_EQ(p.x, 105);
    EXPECT_EQ(p.y, 50);
    GlobalToLocal(&p);
    EXPECT_EQ(p.x, 15);
    EXPECT_EQ(p.y, 20);
}

TEST_F(StartedKernel, RectConversionsUseTheCurrentPort) {
    grafport own;
    InitPort(&own);
    MovePortTo(100, 50);
    SetPortOrigin(10, 20);
    rect r{10, 20, 15, 30};
    RectLocalToGlobal(&r);
    EXPECT_THAT(r, RectIs(100, 50, 105, 60));
    RectGlobalToLocal(&r);
    EXPECT_THAT(r, RectIs(10, 20, 15, 30));

    grafport other;
    // Makes another port current, one without any offset. If the Port functions used the current
    // port instead of the one passed, the rectangle would come back unchanged.
    InitPort(&other);
    rect viaPort{10, 20, 15, 30};
    PortRectToGlobal(&own, &viaPort);
    EXPECT_THAT(viaPort, RectIs(100, 50, 105, 60));
    PortRectToLocal(&own, &viaPort);
    EXPECT_THAT(viaPort, RectIs(10, 20, 15, 30));
}

TEST_F(StartedKernel, PortSizeKeepsTheTopLeft) {
    grafport own;
    InitPort(&own);
    SetPortOrigin(-5, 7);
    // Right and bottom are derived from the left and top in force: -5 + 20 = 15 and 7 + 10 = 17.
    PortSize(20, 10);
    EXPECT_THAT(own.portRect, RectIs(-5, 7, 15, 17));
}

TEST_F(StartedKernel, SetPortBitmapChangesOnlyTheGrafmap) {
    grafport own;
    InitPort(&own);
    grafmap map{};
    SetPortBitmap(&map);
    EXPECT_EQ(own.map, &map);
    EXPECT_THAT(own.portRect, RectIs(0, 0, 800, 600));
    // The cached grafmap is left alone: SetPortBitmap stores only into the port, so currentGrafmap
    // and the port's map can differ afterwards.
    EXPECT_EQ(currentGrafmap, screenGrafmap);
}

TEST(InitBitmap, LaysRowsOutWithoutPadding) {
    grafmap map{};
    map.width = 3;
    map.height = 2;
    map.bitsPerPixel = 24;
    ASSERT_EQ(InitBitmap(1, &map), 0);
    EXPECT_EQ(map.rowBytes, 9);
    EXPECT_EQ(map.rows[1] - map.rows[0], 9);
    EXPECT_EQ(map.flags, grafmapInitialised);
    // Two rows of 9 bytes make a block of 18, and this is byte 17.
    map.rows[1][8] = 0xAB; // the last byte of the block is ours
    EXPECT_EQ(CloseBitmap(&map), 0);
}

TEST(InitBitmap, RowBytesFollowTheDepth) {
    struct Case {
        int16_t bitsPerPixel;
        uint16_t rowBytes;
    };
    // Only whole bytes of the depth count: 15 bits give 1 byte a pixel and so 5 bytes a row, not
    // the 10 that rounding up would give.
    for (const Case c : {Case{8, 5}, Case{16, 10}, Case{24, 15}, Case{15, 5}}) {
        grafmap map{};
        map.width = 5;
        map.height = 3;
        map.bitsPerPixel = c.bitsPerPixel;
        ASSERT_EQ(InitBitmap(1, &map), 0);
        EXPECT_EQ(map.rowBytes, c.rowBytes) << c.bitsPerPixel;
        EXPECT_EQ(map.rows[2] - map.rows[0], 2 * c.rowBytes);
        CloseBitmap(&map);
    }
}

TEST(InitBitmap, PixelsStartClearedEvenInReusedMemory) {
    grafmap map{};
    map.width = 5;
    map.height = 3;
    map.bitsPerPixel = 24;
    // A block of the same size, dirtied and released, for the allocator to hand out again.
    void* dirty = BXIMemAlloc(45);
    ASSERT_NE(dirty, nullptr);
    std::memset(dirty, 0xAA, 45);
    BXIMemFree(dirty);
    ASSERT_EQ(InitBitmap(1, &map), 0);
    // 5 pixels of 3 bytes in 3 rows are 45 bytes, the same size as the block dirtied above.
    // Callers may rely on a new grafmap being all zero.
    EXPECT_EQ(std::vector<uint8_t>(map.rows[0], map.rows[0] + 45), std::vector<uint8_t>(45, 0));
    CloseBitmap(&map);
}

TEST(InitBitmap, RefusesNullAndOversizeGrafmaps) {
    EXPECT_EQ(InitBitmap(1, nullptr), -1);
    grafmap huge{};
    // 20000 x 60000 x 3 is 3,600,000,000 bytes, more than a signed 32-bit number can hold. The
    // size has its own error code, apart from the -1 for a null grafmap.
    huge.width = 20000;
    huge.height = 60000;
    huge.bitsPerPixel = 24;
    EXPECT_EQ(InitBitmap(1, &huge), graphicsOutOfMemory);
}

TEST(InitBitmap, GrafmapWithoutRowsClosesCleanly) {
    // The height stays 0, so there are no rows to lay out, yet both the set-up and the close
    // succeed. A second close of the same grafmap is harmless and also returns 0.
    grafmap map{};
    map.width = 4;
    map.bitsPerPixel = 24;
    ASSERT_EQ(InitBitmap(1, &map), 0);
    EXPECT_EQ(CloseBitmap(&map), 0);
    EXPECT_EQ(CloseBitmap(&map), 0);
}

TEST_F(StartedKernel, CloseBitmapLeavesTheScreenAlone) {
    EXPECT_EQ(CloseBitmap(screenGrafmap), 0);
    ASSERT_NE(screenGrafmap->rows, nullptr);
    // Writes the very last byte of the screen, row 599 and byte 2399, which needs both the row
    // table and the pixels to be still allocated after the close.
    screenGrafmap->rows[599][2399] = 1;
}

// The calls include an InitBitmap that returns -1, and still no error is kept for QueryError.
// Callers have to look at the return values.
TEST_F(StartedKernel, QueryErrorIsAlwaysZero) {
    grafmap map{};
    InitBitmap(1, nullptr);
    InitBitmap(1, &map);
    CloseBitmap(&map);
    SetDisplay(0);
    StopGraphics();
    EXPECT_EQ(QueryError(), 0);
}

// Reads the whole log from the working directory. If the file cannot be opened the text is empty,
// and the searches in the tests fail.
std::string logText() {
    std::ifstream in("qelgfx.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GrafLog, AppendsFormattedAndPlainLines) {
    // The log is appended to and may hold lines of earlier runs, so the process id is put in the
    // text to find the lines of this one.
    const int id = static_cast<int>(getpid());
    GrafLog("graflog test %d: %s", id, "formatted");
    const std::string plain = "graflog test " + std::to_string(id) + ": plain 100";
    GrafLog("%s", plain.c_str());
    GrafLog("graflog plain line");
    const std::string text = logText();
    EXPECT_NE(text.find("graflog test " + std::to_string(id) + ": formatted\n"), std::string::npos);
    EXPECT_NE(text.find(plain + "\n"), std::string::npos);
    EXPECT_NE(text.find("graflog plain line\n"), std::string::npos);
}

TEST(GrafLog, CutsLongLinesAt255Characters) {
    const std::string marker = "cut" + std::to_string(getpid());
    // The marker plus 400 characters is well over the limit, and the marker at the front survives
    // the cut, so the line can still be found.
    const std::string longText = marker + std::string(400, 'x');
    GrafLog("%s", longText.c_str());
    const std::string text = logText();
    const size_t at = text.find(marker);
    ASSERT_NE(at, std::string::npos);
    // Counts from the marker to the line end: 255 characters of text, with the newline coming on
    // top of them.
    EXPECT_EQ(text.find('\n', at) - at, 255u);
}

} // namespace
