// CopyBlit: clipping, clip-region pieces, copies inside one grafmap, ports
// reaching past their grafmap, and what the screen bracket presents.
#include "graphics/copy_blit.h"

#include "frontend/services/surface.h"
#include "graphics/blitters.h"
#include "graphics/pen.h"
#include "graphics/regions.h"
#include "graphics/tests/canvas_fixture.h"
#include "graphics/tests/region_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using kernel_test::Canvas;
using kernel_test::regionOf;

// A distinct value for every pixel of a 24-bit canvas.
uint32_t patternAt(int32_t x, int32_t y) {
    // Values are distinct as long as both coordinates stay below 256, since x fills the low byte
    // and y the next: pixel (3, 2) is 0x100203. The fixed high bit keeps every value different
    // from a cleared pixel's 0.
    return 0x100000u | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x);
}

void fillPattern(Canvas& canvas) {
    for (int32_t y = 0; y < canvas.map.height; ++y)
        for (int32_t x = 0; x < canvas.map.width; ++x)
            canvas.set(x, y, patternAt(x, y));
}

// Right and bottom are exclusive, so an empty rectangle contains no pixel and two rectangles
// sharing an edge share no pixel.
bool inside(const rect& r, int32_t x, int32_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Its high byte is 0x5A where patternAt gives 0x10, so a pixel left alone cannot be taken for a
// copied one.
constexpr uint32_t untouched = 0x5A5A5A;

// Every pixel of the destination is the source pixel (dx, dy) away inside the
// written rectangles, and untouched elsewhere.
void expectCopied(const Canvas& destination, const std::vector<rect>& written, int32_t dx, int32_t dy,
                  const char* name) {
    // Counts mismatches so that a badly wrong copy reports its first three pixels and not
    // hundreds. The counter moves only on a mismatch, because it stands behind the && in the test
    // below.
    int32_t wrong = 0;
    for (int32_t y = 0; y < destination.map.height; ++y) {
        for (int32_t x = 0; x < destination.map.width; ++x) {
            // With an empty list nothing counts as copied, and the whole destination must still
            // hold the untouched colour.
            const bool copied =
                std::any_of(written.begin(), written.end(), [&](const rect& r) { return inside(r, x, y); });
            const uint32_t expected = copied ? patternAt(x + dx, y + dy) : untouched;
            if (destination.at(x, y) != expected && wrong++ < 3)
                ADD_FAILURE() << name << ": pixel " << x << "," << y << " is " << std::hex
                              << destination.at(x, y) << ", expected " << expected;
        }
    }
}

class CopyBlitTest : public kernel_test::ScreenKernel {};

// Clipping one side has to shift or shrink the other by the same amount. With a source of {0, 0,
// 20, 5} and a source clip starting at x = 10, the first 10 columns go, so the destination's left
// edge moves from 5 to 15. Source 10 minus destination 15 is the dx of -5 listed for that case.
// The destination's right and bottom do not stretch the copy: a 10 by 5 source sent to {20, 3, 40,
// 12} fills {20, 3, 30, 8}.
TEST_F(CopyBlitTest, ClippingMovesTheDestinationWithTheSourceAndKeepsTheSourceSize) {
    struct Case {
        const char* name;
        rect sourceClip, destinationClip, from, to;
        std::vector<rect> written;
        int32_t dx, dy; // from a written destination pixel to its source
    };
    const rect whole{0, 0, 40, 12};
    // clang-format off
    const Case cases[] = {
        {"plain copy", whole, whole, {2, 1, 12, 6}, {20, 3, 30, 8}, {{20, 3, 30, 8}}, -18, -2},
        {"source 10 pixels left of its clip", {10, 0, 40, 12}, whole, {0, 0, 20, 5}, {5, 2, 25, 7}, {{15, 2, 25, 7}}, -5, -2},
        {"source past its clip's right and bottom", {0, 0, 8, 4}, whole, {2, 1, 12, 6}, {20, 3, 30, 8}, {{20, 3, 26, 6}}, -18, -2},
        {"destination clip", whole, {0, 0, 22, 6}, {2, 1, 12, 6}, {20, 3, 30, 8}, {{20, 3, 22, 6}}, -18, -2},
        {"larger destination takes the source's size", whole, whole, {2, 1, 12, 6}, {20, 3, 40, 12}, {{20, 3, 30, 8}}, -18, -2},
        // A piece with a negative coordinate is left out whole.
        {"negative destination piece", whole, {-5, -5, 40, 12}, {0, 0, 10, 5}, {-3, 0, 7, 5}, {}, 0, 0},
        {"negative source piece", {-5, -5, 40, 12}, whole, {-3, 0, 7, 5}, {10, 2, 20, 7}, {}, 0, 0},
        {"empty source", whole, whole, {5, 5, 5, 9}, {10, 2, 20, 7}, {}, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // New canvases for each case, so that neither pixels nor clip rectangles carry over from
        // the one before.
        Canvas source(40, 12, 24), destination(40, 12, 24);
        fillPattern(source);
        destination.clear(untouched);
        source.port.clipRect = c.sourceClip;
        destination.port.clipRect = c.destinationClip;
        CopyBlit(&source.port, &destination.port, &c.from, &c.to);
        expectCopied(destination, c.written, c.dx, c.dy, c.name);
    }
}

TEST_F(CopyBlitTest, ClipRegionLimitsThePixelsAndTheDirtyRectangleToItsPieces) {
    Canvas source(100, 30, 24);
    fillPattern(source);
    grafport screen;
    InitPort(&screen);
    // Clears the top 30 rows in one run, which relies on the screen's rows lying one after another
    // in memory from rows[0].
    std::fill_n(screenGrafmap->rows[0], static_cast<size_t>(screenGrafmap->rowBytes) * 30, uint8_t{0});
    const rect cleared{0, 0, 100, 30};
    const auto clip = regionOf({{10, 10, 20, 20}, {50, 12, 60, 25}});
    // ClipRegion takes no port and acts on the current one, so it has to follow the InitPort of
    // the screen port.
    ClipRegion(clip.get());
    // Drops whatever was presented during the setup, so that the list compared at the end holds
    // the copy's own rectangle alone.
    presenter.presented.clear();

    CopyBlit(&source.port, &screen, &cleared, &cleared);

    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 100; ++x) {
            const bool inClip = inside({10, 10, 20, 20}, x, y) || inside({50, 12, 60, 25}, x, y);
            ASSERT_EQ(GetPixelRaw(&screen, x, y), inClip ? patternAt(x, y) : 0u) << x << "," << y;
        }
    }
    // The two pieces are presented together as their bounding box: left and top are the smaller
    // values, 10 and 10, right and bottom the larger ones, 60 and 25. The gap between the pieces
    // is inside that box although no pixel there changed.
    EXPECT_EQ(presenter.presented, (std::vector<platform::PresentedRect>{{10, 10, 60, 25}}));
}

TEST_F(CopyBlitTest, CopiesThatDrawNothingTakeNoBracket) {
    Canvas source(10, 10, 24), destination(10, 10, 24);
    fillPattern(source);
    destination.clear(untouched);
    const rect all{0, 0, 10, 10}, outside{20, 20, 30, 30};
    // A region whose one rectangle has no area. It differs from a null region, which the other
    // cases pass and which means no region clipping at all.
    const auto emptyRegion = regionOf({{0, 0, 0, 0}});
    struct Case {
        const char* name;
        const grafport* from;
        grafport* to;
        const rect* sourceRect;
        const rect* destinationRect;
        region* clip;
    };
    const Case cases[] = {
        {"no source port", nullptr, &destination.port, &all, &all, nullptr},
        {"no destination port", &source.port, nullptr, &all, &all, nullptr},
        {"no source rect", &source.port, &destination.port, nullptr, &all, nullptr},
        {"no destination rect", &source.port, &destination.port, &all, nullptr, nullptr},
        {"source outside its clip", &source.port, &destination.port, &outside, &all, nullptr},
        {"destination outside its clip", &source.port, &destination.port, &all, &outside, nullptr},
        {"empty clip region", &source.port, &destination.port, &all, &all, emptyRegion.get()},
    };
    for (const Case& c : cases) {
        // The destination must be the current port before ClipRegion, or the case's region would
        // land on another port. Passing null for the other cases also takes away a region set
        // earlier.
        destination.makeCurrent();
        ClipRegion(c.clip);
        // A bracket would clear the dirty rectangle when it opens.
        dirtyRect = {1, 1, 2, 2};
        CopyBlit(c.from, c.to, c.sourceRect, c.destinationRect);
        // The marker rectangle set above survives if no bracket was opened, and a depth of 0 shows
        // that none was left open on an early return.
        EXPECT_EQ(dirtyRect.right, 2) << c.name;
        EXPECT_EQ(surfaceLockDepth, 0) << c.name;
        expectCopied(destination, {}, 0, 0, c.name);
    }
    // dirtyRect outlives the test, so the marker has to be taken out again before other tests
    // draw.
    dirtyRect = {0, 0, 0, 0};
}

// Copies of a rectangle inside one grafmap by a row or column or a few (and
// both), with and without clip regions that cut it into pieces: rects in
// bands, side by side in one band, and in no bands at all.
TEST_F(CopyBlitTest, ScrollingInsideOneGrafmapDoesNotSmear) {
    struct Shift {
        int16_t dx, dy;
    };
    // Every pairing of signs for dx and dy is here, because the direction of the shift decides
    // which rows, columns and clip pieces have to be copied first. The zero shift must leave the
    // picture as it was.
    const Shift shifts[] = {{0, 1}, {0, -1}, {1, 0},  {-1, 0}, {1, 1},   {-1, -1}, {1, -1}, {-1, 1},
                            {0, 0}, {5, 0},  {-7, 0}, {3, 4},  {-4, -3}, {6, -2},  {-2, 5}};
    struct Clip {
        const char* name;
        std::vector<rect> rects;
    };
    // Each list of rectangles tiles the whole 24 by 16 canvas without gaps. The clipping therefore
    // removes nothing, the expected picture is the same for every list, and any difference comes
    // from the order in which the pieces are copied.
    const Clip clips[] = {
        {"no clip region", {}},
        {"one rect over everything", {{0, 0, 24, 16}}},
        {"two bands", {{0, 0, 24, 7}, {0, 7, 24, 16}}},
        {"side by side", {{0, 0, 9, 16}, {9, 0, 14, 16}, {14, 0, 24, 16}}},
        {"bands of side by side rects", {{0, 0, 10, 5}, {10, 0, 24, 5}, {0, 5, 6, 16}, {6, 5, 24, 16}}},
        {"rects in no bands, listed bottom up",
         {{12, 9, 24, 16}, {0, 11, 12, 16}, {0, 0, 5, 11}, {5, 3, 12, 11}, {5, 0, 24, 3}, {12, 3, 24, 9}}},
    };
    // Some shifts push this rectangle over the canvas edge. Moved by -7 it begins at x = -5, so
    // the part left of the canvas is cut off while the remaining pixels keep their offset from the
    // source.
    const rect from{2, 2, 20, 12};
    for (const Clip& clip : clips) {
        for (const Shift& shift : shifts) {
            Canvas canvas(24, 16, 24);
            fillPattern(canvas);
            const auto region = regionOf(clip.rects);
            // An empty list stands for no clip region. Setting the region built from it would test
            // an empty region instead.
            if (!clip.rects.empty())
                ClipRegion(region.get());
            rect to = from;
            OffsetRect(&to, shift.dx, shift.dy);
            CopyBlit(&canvas.port, &canvas.port, &from, &to);
            for (int32_t y = 0; y < 16; ++y) {
                for (int32_t x = 0; x < 24; ++x) {
                    // Since every pixel starts with its own value, a pixel that was read after
                    // being overwritten shows up here as the value of the wrong place.
                    const uint32_t expected =
                        inside(to, x, y) ? patternAt(x - shift.dx, y - shift.dy) : patternAt(x, y);
                    ASSERT_EQ(canvas.at(x, y), expected)
                        << clip.name << ", shift " << shift.dx << "," << shift.dy << " at " << x << "," << y;
                }
            }
        }
    }
}

// The destination {1, 0, 4, 1} splits at x = 2 into pixel 1 and pixels 2 to 3. Copying the left
// piece first would put 10 into pixel 1, and the right piece would then read that 10 in place of
// 11. With the right piece first, pixels 2 and 3 receive 11 and 12, and then pixel 1 receives 10.
TEST_F(CopyBlitTest, SidewaysCopyAcrossSideBySideClipRectsReadsNoWrittenPixel) {
    Canvas canvas(4, 1, 24);
    for (int32_t x = 0; x < 4; ++x)
        canvas.set(x, 0, static_cast<uint32_t>(10 + x));
    const auto clip = regionOf({{0, 0, 2, 1}, {2, 0, 4, 1}});
    ClipRegion(clip.get());
    const rect from{0, 0, 3, 1}, to{1, 0, 4, 1};
    CopyBlit(&canvas.port, &canvas.port, &from, &to);
    EXPECT_EQ(canvas.pixels(), (std::vector<uint32_t>{10, 10, 11, 12}));
}

// Clip regions with holes: the copy inside one grafmap must change exactly
// what a copy from a separate buffer holding the same pixels changes. The
// pixels move by the shift either between the rects or, with the same rects,
// because the destination port lies moved by the shift in the grafmap.
TEST_F(CopyBlitTest, CopyInsideOneGrafmapThroughAClipRegionMatchesOneFromASeparateBuffer) {
    struct Clip {
        const char* name;
        std::vector<rect> rects;
    };
    // None of these regions covers the canvas. The first leaves out columns 0, 7 and 19 to 21, and
    // the last leaves out {12, 15, 20, 20}, so pixels in the holes must keep their old value yet
    // can still be read as source.
    const Clip clips[] = {
        {"side by side with gaps", {{1, 0, 7, 20}, {8, 0, 15, 20}, {15, 0, 19, 20}, {22, 0, 30, 20}}},
        {"a window covered on its right side", {{0, 0, 30, 6}, {0, 6, 17, 13}, {0, 13, 30, 20}}},
        {"a window covered in its middle", {{0, 0, 30, 5}, {0, 5, 8, 14}, {21, 5, 30, 14}, {0, 14, 30, 20}}},
        {"unbanded tiles", {{0, 0, 12, 9}, {12, 0, 30, 4}, {12, 4, 20, 15}, {0, 9, 12, 20}, {20, 4, 30, 20}}},
    };
    struct Shift {
        int16_t dx, dy;
    };
    const Shift shifts[] = {{1, 0},   {-1, 0}, {6, 0},  {-9, 0}, {2, 3},
                            {-3, -2}, {5, -4}, {-4, 5}, {0, 3},  {0, -6}};
    const rect from{3, 2, 26, 17};
    for (const Clip& clip : clips) {
        // The canvases of the last round, whose ports were current, are gone.
        SetPort(nullptr);
        const auto region = regionOf(clip.rects);
        for (const Shift& shift : shifts) {
            // Both variants move the pixels by the same amount. Without a moved port the
            // rectangles differ; with one they are equal, so a test for overlap that looked at the
            // rectangles alone would miss the shift.
            for (const bool movedPort : {false, true}) {
                rect to = from;
                if (!movedPort)
                    OffsetRect(&to, shift.dx, shift.dy);
                // Works on a copy of the canvas's port that still draws into the same grafmap. The
                // canvas's own port keeps its position and has no region, so it can serve as the
                // source. The region is written straight into the field here, so its flag has to
                // be set as well.
                const auto into = [&](Canvas& canvas) {
                    grafport port = canvas.port;
                    if (movedPort)
                        port.position = {shift.dx, shift.dy};
                    port.clipRegion = region.get();
                    port.portFlags |= portClipRegionOn;
                    return port;
                };
                Canvas separate(30, 20, 24), expected(30, 20, 24), canvas(30, 20, 24);
                fillPattern(separate);
                fillPattern(expected);
                fillPattern(canvas);
                grafport expectedPort = into(expected);
                // The reference picture is itself made by CopyBlit, but from pixels that are not
                // being written. This test therefore checks the handling of overlap; the clipping
                // as such is checked by the tests with fixed expectations.
                CopyBlit(&separate.port, &expectedPort, &from, &to);
                grafport canvasPort = into(canvas);
                CopyBlit(&canvas.port, &canvasPort, &from, &to);
                ASSERT_EQ(canvas.pixels(), expected.pixels())
                    << clip.name << ", shift " << shift.dx << "," << shift.dy
                    << (movedPort ? ", moved port" : "");
            }
        }
    }
}

TEST_F(CopyBlitTest, SourcePortPositionIsApplied) {
    // A port over part of the source grafmap, as a window's port sits on the screen.
    Canvas source(40, 20, 24), destination(10, 10, 24);
    fillPattern(source);
    destination.clear(untouched);
    grafport window = source.port;
    // Pixel (0, 0) of the window is pixel (10, 5) of the grafmap. Destination pixel (1, 1) takes
    // the window's (0, 0), which gives the offsets 10 - 1 = 9 and 5 - 1 = 4 expected below.
    window.position = {10, 5};
    window.portRect = {0, 0, 20, 10};
    window.clipRect = window.portRect;
    const rect from{0, 0, 4, 4}, to{1, 1, 5, 5};
    CopyBlit(&window, &destination.port, &from, &to);
    expectCopied(destination, {{1, 1, 5, 5}}, 9, 4, "window port");
}

TEST_F(CopyBlitTest, SourceBeyondItsGrafmapIsNotRead) {
    Canvas source(10, 6, 24), destination(40, 40, 24);
    fillPattern(source);
    destination.clear(untouched);
    // The clip rectangle allows 30 by 30 pixels where the grafmap has 10 by 6, so the copy has to
    // be limited by the grafmap's own size to stay within its memory.
    source.port.clipRect = {0, 0, 30, 30};
    const rect all{0, 0, 30, 30};
    CopyBlit(&source.port, &destination.port, &all, &all);
    expectCopied(destination, {{0, 0, 10, 6}}, 0, 0, "source clip past its grafmap");
}

TEST_F(CopyBlitTest, OutlineCopyBetweenGrafmapsDoesNotDependOnWhereTheRectanglesLie) {
    // Destinations right of and below their sources, overlapping them as
    // numbers, and far away: the same outlined picture.
    auto outlined = [](rect to) {
        Canvas source(8, 8, 24), destination(30, 30, 24);
        source.clear(0);
        for (int32_t y = 2; y < 6; ++y)
            for (int32_t x = 2; x < 6; ++x)
                source.set(x, y, 0x808080);
        destination.clear(untouched);
        // The raster operation and the outline colour are set on the destination port; the source
        // port is left as it was made.
        destination.port.rasterOp = blitOutlineCopy;
        destination.port.blitBackColor = 0xFF00FF;
        const rect from{0, 0, 8, 8};
        CopyBlit(&source.port, &destination.port, &from, &to);
        // Read relative to the destination's corner, so that pictures drawn at different places
        // can be compared directly.
        std::vector<uint32_t> picture;
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                picture.push_back(destination.at(to.left + x, to.top + y));
        return picture;
    };
    const std::vector<uint32_t> far = outlined({20, 20, 28, 28});
    // Makes sure that an outline was drawn at all. Without it, three pictures that all lack the
    // outline would also compare equal.
    EXPECT_EQ(std::count(far.begin(), far.end(), 0xFF00FFu), 12);
    // Source {0, 0, 8, 8} and destination {2, 3, 10, 11} overlap as numbers but belong to
    // different grafmaps. The overlap handling must look at the grafmaps too, or the outline could
    // change with the copying order.
    EXPECT_EQ(outlined({2, 3, 10, 11}), far);
    EXPECT_EQ(outlined({0, 0, 8, 8}), far);
}

TEST_F(CopyBlitTest, OneRunOfCopiesInsideAnOuterBracketIsPresentedOnce) {
    Canvas source(10, 10, 24);
    fillPattern(source);
    grafport screen;
    InitPort(&screen);
    presenter.presented.clear();
    const rect from{0, 0, 10, 10}, near{0, 0, 10, 10}, far{60, 40, 70, 50};

    // CopyBlit opens its own bracket inside this one. Closing the inner bracket presents nothing;
    // the rectangles gather until the outer one closes, and {0, 0, 10, 10} joined with {60, 40,
    // 70, 50} gives {0, 0, 70, 50}.
    LockSurface();
    CopyBlit(&source.port, &screen, &from, &near);
    CopyBlit(&source.port, &screen, &from, &far);
    EXPECT_TRUE(presenter.presented.empty());
    UnlockSurface(0);
    EXPECT_EQ(presenter.presented, (std::vector<platform::PresentedRect>{{0, 0, 70, 50}}));

    // Without the outer bracket every copy presents its own rectangle.
    CopyBlit(&source.port, &screen, &from, &near);
    CopyBlit(&source.port, &screen, &from, &far);
    // The list was not cleared in between, so the joined rectangle from the outer bracket still
    // stands first.
    EXPECT_EQ(presenter.presented,
              (std::vector<platform::PresentedRect>{{0, 0, 70, 50}, {0, 0, 10, 10}, {60, 40, 70, 50}}));
}

TEST_F(CopyBlitTest, CopiesOffTheScreenMarkNothing) {
    Canvas source(10, 10, 24), destination(20, 20, 24);
    presenter.presented.clear();
    const rect all{0, 0, 10, 10};
    CopyBlit(&source.port, &destination.port, &all, &all);
    EXPECT_TRUE(presenter.presented.empty());
}

// ---- A screen over memory of the test's own, with guard bytes around it ----

constexpr int16_t screenW = 80, screenH = 60;
constexpr size_t guard = 64;
constexpr uint8_t guardByte = 0xA5;

// Hands the kernel a screen inside a larger block, so that a write just before or after the screen
// memory changes a guard byte and can be seen.
class GuardedScreen : public ::testing::Test {
  protected:
    void start(int16_t bitsPerPixel) {
        // The depth must be a whole number of bytes. At 24 bits the screen takes 80 * 60 * 3 =
        // 14400 bytes, with 64 guard bytes on each side of it.
        const size_t bytes = static_cast<size_t>(screenW) * screenH * (bitsPerPixel / 8);
        block.assign(bytes + 2 * guard, guardByte);
        std::fill(block.begin() + guard, block.end() - guard, uint8_t{0});
        // The height comes before the width here. The two calls also report success differently, 1
        // from StartGraphics and 0 from InitGraphics.
        ASSERT_EQ(StartGraphics(screenH, screenW, bitsPerPixel, block.data() + guard), 1);
        ASSERT_EQ(InitGraphics(), 0);
        screenWidth = screenW;
        screenHeight = screenH;
        setSurfacePresenter(&presenter);
    }
    // The presenter is a member and goes away with the fixture, so the kernel must let go of its
    // address first. The screen size is global and is put back to 800 by 600 for the tests that
    // follow.
    void TearDown() override {
        setSurfacePresenter(nullptr);
        screenWidth = 800;
        screenHeight = 600;
    }
    bool guardsIntact() const {
        return std::all_of(block.begin(), block.begin() + guard, [](uint8_t b) { return b == guardByte; }) &&
               std::all_of(block.end() - guard, block.end(), [](uint8_t b) { return b == guardByte; });
    }
    // The kernel draws through a pointer into this block, so it must not be resized or moved after
    // start().
    std::vector<uint8_t> block;
    platform::RecordingPresenter presenter;
};

TEST_F(GuardedScreen, WindowPastAnyScreenEdgeWritesOnlyTheScreenPart) {
    struct Case {
        const char* name;
        int16_t x, y;
    };
    const Case cases[] = {
        {"past the left edge", -25, 10},         {"past the top edge", 10, -20},
        {"past the right edge", 60, 10},         {"past the bottom edge", 10, 45},
        {"past the top left", -30, -25},         {"past the bottom right", 70, 50},
        {"wholly right of the screen", 200, 10}, {"wholly below the screen", 10, 90},
    };
    start(24);
    for (const Case& c : cases) {
        // Clears the screen part alone. Guard bytes damaged by an earlier case stay damaged and
        // are reported again.
        std::fill(block.begin() + guard, block.end() - guard, uint8_t{0});
        Canvas picture(40, 30, 24);
        fillPattern(picture);
        grafport window;
        InitPort(&window);
        window.portRect = {0, 0, 40, 30};
        window.clipRect = window.portRect;
        window.position = {c.x, c.y};
        presenter.presented.clear();
        const rect all{0, 0, 40, 30};
        CopyBlit(&picture.port, &window, &all, &all);

        EXPECT_TRUE(guardsIntact()) << c.name;
        // The window's 40 by 30 area cut to the screen. At (-25, 10) this is {0, 10, 15, 40}, and
        // screen pixel (0, 10) shows picture pixel (25, 0). The casts give std::min two arguments
        // of one type, because c.x + 40 is an int.
        const rect onScreen{std::max<int16_t>(c.x, 0), std::max<int16_t>(c.y, 0),
                            std::min<int16_t>(static_cast<int16_t>(c.x + 40), screenW),
                            std::min<int16_t>(static_cast<int16_t>(c.y + 30), screenH)};
        // A window wholly outside gives crossed edges: at x = 200 the left is 200 and the right is
        // 80. Such a copy must present nothing.
        const bool visible = onScreen.left < onScreen.right && onScreen.top < onScreen.bottom;
        for (int32_t y = 0; y < screenH; ++y) {
            for (int32_t x = 0; x < screenW; ++x) {
                const uint32_t expected =
                    visible && inside(onScreen, x, y) ? patternAt(x - c.x, y - c.y) : 0u;
                // The coordinates are those of the screen, not of the window; the window's
                // position is taken off on the pattern side instead.
                ASSERT_EQ(GetPixelRaw(&window, x, y), expected) << c.name << " at " << x << "," << y;
            }
        }
        const std::vector<platform::PresentedRect> expected =
            visible ? std::vector<platform::PresentedRect>{{onScreen.left, onScreen.top, onScreen.right,
                                                            onScreen.bottom}}
                    : std::vector<platform::PresentedRect>{};
        EXPECT_EQ(presenter.presented, expected) << c.name;
    }
}

TEST_F(GuardedScreen, CopyWithoutABlitterChangesNothingButIsMarked) {
    start(16);
    // An 8-bit source on a 16-bit screen is the pair without a blitter. The pixels hold 7, so
    // anything copied would stand out against the zeroed screen.
    Canvas picture(10, 10, 8);
    picture.clear(7);
    grafport screen;
    InitPort(&screen);
    presenter.presented.clear();
    const rect from{0, 0, 10, 10}, to{5, 5, 15, 15};
    CopyBlit(&picture.port, &screen, &from, &to);
    EXPECT_TRUE(std::all_of(block.begin() + guard, block.end() - guard, [](uint8_t b) { return b == 0; }));
    // The destination is presented although no byte of it changed: the marking does not depend on
    // a blitter being found.
    EXPECT_EQ(presenter.presented, (std::vector<platform::PresentedRect>{{5, 5, 15, 15}}));
}

} // namespace
