// The screen's overlay: every primitive that writes or reads its place takes
// it off first, the outermost bracket puts it back on top, and output
// elsewhere, off the screen or by the overlay itself leaves it alone.
#include "graphics/screen_draw.h"

#include "graphics/copy_blit.h"
#include "graphics/fill_rects.h"
#include "graphics/image_block.h"
#include "graphics/lines.h"
#include "graphics/ovals.h"
#include "graphics/scroll_rect.h"
#include "graphics/seed_fill.h"
#include "graphics/tests/canvas_fixture.h"
#include "graphics/tests/font_fixture.h"
#include "graphics/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using kernel_test::Canvas;

// paintBackground masks each colour byte to at most 0x3f, so neither of these two values can occur
// in the background; a pixel holding one was written by the square or by a test's output.
constexpr uint32_t overlayColour = 0xff00ff;
constexpr uint32_t ink = 0x00c0c0;

// A 16 by 16 square at (100, 100) over the screen it saved, put on and taken
// off with raw pixel writes, as a dragged picture is.
class SquareOverlay final : public ScreenOverlay {
  public:
    static constexpr rect place{100, 100, 116, 116};

    // A null area stands for the whole screen and so meets the square. Otherwise the edges are
    // half-open: an area whose right edge is 100 only touches the square and does not count.
    bool liesIn(const rect* area) override {
        return !area || (area->left < place.right && place.left < area->right && area->top < place.bottom &&
                         place.top < area->bottom);
    }
    // Counts here and in putBack, but not in show and restore, so a test can place and remove the
    // square by hand without disturbing the numbers it checks.
    void takeOff() override {
        restore();
        ++offs;
    }
    void putBack() override {
        show();
        ++backs;
    }
    void show() {
        for (int32_t y = place.top; y < place.bottom; ++y)
            for (int32_t x = place.left; x < place.right; ++x) {
                // The old pixel must be saved before it is overwritten. Calling show twice without
                // a restore between would save the square's own colour and lose what lay under it.
                saved[index(x, y)] = GetPixelRaw(screenPort, x, y);
                PutPixelRaw(screenPort, x, y, overlayColour);
            }
    }
    void restore() {
        // Writes back the patch as it was at the last show. Output drawn into the place since then
        // would be undone here, which is why the square has to be off while others draw.
        for (int32_t y = place.top; y < place.bottom; ++y)
            for (int32_t x = place.left; x < place.right; ++x)
                PutPixelRaw(screenPort, x, y, saved[index(x, y)]);
    }
    // Every pixel of its place shows the square.
    bool whole() const {
        for (int32_t y = place.top; y < place.bottom; ++y)
            for (int32_t x = place.left; x < place.right; ++x)
                if (GetPixelRaw(screenPort, x, y) != overlayColour)
                    return false;
        return true;
    }

    int32_t offs = 0;
    int32_t backs = 0;

  private:
    static size_t index(int32_t x, int32_t y) {
        // Row by row from the square's corner: (100, 100) gives 0, (101, 102) gives 33 and (115,
        // 115) gives 255, the last entry of saved.
        return static_cast<size_t>((y - place.top) * 16 + x - place.left);
    }
    uint32_t saved[256] = {};
};

class ScreenOverlayTest : public kernel_test::ScreenKernel {
  protected:
    void SetUp() override {
        ScreenKernel::SetUp();
        InitPort(&port);
        PenColor(ink);
    }
    void TearDown() override {
        // The overlay is a member of the fixture, so it is uninstalled before the fixture is
        // destroyed; otherwise the kernel would keep a pointer to a dead object.
        SetScreenOverlay(nullptr);
        ScreenKernel::TearDown();
    }
    // The overlay on the screen, installed.
    void start() {
        // The square is saved and shown first, then installed, so the kernel starts with an
        // overlay that is already on the screen and both counters at 0.
        overlay.show();
        SetScreenOverlay(&overlay);
    }
    static std::vector<uint32_t> screenPixels() {
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < screenGrafmap->height; ++y)
            for (int32_t x = 0; x < screenGrafmap->width; ++x)
                pixels.push_back(GetPixelRaw(screenPort, x, y));
        return pixels;
    }
    // A screen with a pattern under the overlay's place, so that a stale
    // patch shows.
    static void paintBackground() {
        for (int32_t y = 80; y < 140; ++y)
            for (int32_t x = 80; x < 140; ++x)
                PutPixelRaw(screenPort, x, y, static_cast<uint32_t>(x * 7 + y * 3) & 0x3f3f3f);
    }

    grafport port{};
    SquareOverlay overlay;
};

// One primitive to try against the overlay. Each draw runs twice in the same test, so it must give
// the same pixels again once the port and pen are reset.
struct OutputRow {
    const char* name;
    // Draws on the screen port, current.
    std::function<void()> draw;
};

const OutputRow outputRows[] = {
    {"PaintRect",
     [] {
         const rect r{90, 90, 110, 110};
         PaintRect(&r);
     }},
    {"ThinLine",
     [] {
         MoveTo(90, 95);
         LineTo(130, 120);
     }},
    {"WideLine",
     [] {
         // The pen size stays on the port after this row, one reason the test calls PenNormal
         // before the second run.
         PenSize(3, 3);
         MoveTo(90, 120);
         LineTo(130, 98);
     }},
    {"FrameRect",
     [] {
         const rect r{104, 104, 112, 112};
         FrameRect(&r);
     }},
    {"FrameRoundRect",
     [] {
         const rect r{95, 95, 120, 120};
         FrameRoundRect(&r, 6, 6);
     }},
    {"PaintOval",
     [] {
         const rect r{96, 96, 124, 118};
         PaintOval(&r);
     }},
    {"SetPixel", [] { SetPixel(108, 108); }},
    {"CopyBlitFromAnOffscreenCanvas",
     [] {
         Canvas canvas(20, 20, 24);
         canvas.clear(ink);
         const rect from{0, 0, 20, 20}, to{95, 102, 115, 122};
         CopyBlit(&canvas.port, screenPort, &from, &to);
     }},
    {"PutImage",
     [] {
         Canvas canvas(12, 12, 24);
         canvas.clear(ink);
         const rect r{0, 0, 12, 12};
         std::vector<uint8_t> block(static_cast<size_t>(ImageSize(&r)));
         ReadImage(&r, block.data());
         // The block was filled while the canvas was current; from here on the output goes to the
         // screen.
         SetPort(screenPort);
         const rect to{104, 96, 116, 108};
         PutImage(&to, block.data());
     }},
    {"DrawString",
     [] {
         static kernel_test::FixtureFont font;
         SetFont(font.record(), font.recordBytes());
         TextFace(textFaceOwnWidths);
         TextAlign(0, 3);
         MoveTo(96, 104);
         DrawString("!\"#!\"#");
     }},
    // A fill that reads the screen: the square is no border to it.
    {"SeedFill",
     [] {
         // The whole area gets one colour, so the fill from (90, 90) should cover all of its
         // bounds. Were the square still on the screen, its differing colour would stop the fill
         // and leave a 16 by 16 hole of the old ink under it.
         const rect all{80, 80, 140, 140};
         PaintRect(&all);
         PenColor(0x102030);
         const rect bounds{85, 85, 135, 135};
         SeedFill(90, 90, &bounds);
     }},
    // A scroll reads the screen under the square and writes it elsewhere.
    {"ScrollRect",
     [] {
         // Were the square read along with the screen, a copy of it would appear 9 to the right
         // and 7 up, at (109, 93) to (125, 109).
         const rect r{80, 80, 140, 140};
         ScrollRect(&r, 9, -7);
     }},
};

class OutputOverOverlay : public ScreenOverlayTest, public ::testing::WithParamInterface<OutputRow> {};

TEST_P(OutputOverOverlay, TheOverlayStaysOnTopAndTakenAwayLeavesWhatTheOutputAloneDraws) {
    const OutputRow& row = GetParam();
    paintBackground();
    SetPort(&port);
    // The first run has no overlay installed and gives the reference picture.
    row.draw();
    const std::vector<uint32_t> alone = screenPixels();

    paintBackground();
    // A row may have left another port current, or changed pen size or colour, so the second run
    // restores the state that SetUp gave the first.
    SetPort(&port);
    PenNormal();
    PenColor(ink);
    start();
    SetPort(&port);
    row.draw();
    EXPECT_TRUE(overlay.whole()) << "the output lies over the overlay";
    // At least one, not exactly one, because a row may draw several times outside any bracket: the
    // SeedFill row paints a rectangle and then fills.
    EXPECT_GE(overlay.offs, 1);
    EXPECT_EQ(overlay.backs, overlay.offs);
    SetScreenOverlay(nullptr);
    // The patch saved at the last putBack must hold the new output. A patch kept from before the
    // draw would bring the old background back and fail the comparison below.
    overlay.restore();
    EXPECT_EQ(screenPixels(), alone) << "a stale patch or the overlay's pixels stayed behind";
}

// The row's name becomes part of the test's name, where googletest accepts no spaces or
// punctuation, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Primitives, OutputOverOverlay, ::testing::ValuesIn(outputRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenOverlayTest, OutputBesideItOffTheScreenOrByItselfLeavesItAlone) {
    start();
    SetPort(&port);
    const rect beside{200, 200, 260, 260}, over{90, 90, 120, 120};
    PaintRect(&beside);
    // The canvas is painted at coordinates that would meet the square on the screen, so the
    // target, not the rectangle alone, must decide whether the overlay comes off.
    Canvas canvas(200, 200, 24);
    canvas.makeCurrent();
    PaintRect(&over);
    SetPort(&port);
    {
        // Holds until the end of this block. The rectangle lies inside the square and is painted
        // in its colour, so whole() still holds although the screen was written directly.
        const ScreenOverlayDrawing own;
        const rect inside{102, 102, 104, 104};
        PenColor(overlayColour);
        PaintRect(&inside);
    }
    EXPECT_EQ(overlay.offs, 0);
    EXPECT_EQ(overlay.backs, 0);
    EXPECT_TRUE(overlay.whole());
}

TEST_F(ScreenOverlayTest, ItGoesBackOnceWhenTheOutermostBracketCloses) {
    start();
    SetPort(&port);
    // Both rectangles meet the square and both contain (108, 108), yet the second must find it
    // already off: one takeOff for the pair.
    const rect first{90, 90, 110, 110}, second{105, 105, 125, 125};
    BeginScreenDraw();
    PaintRect(&first);
    PaintRect(&second);
    EXPECT_EQ(overlay.offs, 1);
    EXPECT_EQ(overlay.backs, 0);
    EXPECT_EQ(GetPixelRaw(screenPort, 108, 108), ink) << "the overlay came back inside the bracket";
    EndScreenDraw();
    EXPECT_EQ(overlay.backs, 1);
    EXPECT_TRUE(overlay.whole());
}

TEST_F(ScreenOverlayTest, ACopyOfTheScreenHoldsWhatLiesUnderIt) {
    paintBackground();
    Canvas under(40, 40, 24);
    const rect area{90, 90, 130, 130}, all{0, 0, 40, 40};
    // Taken before the overlay is shown, this is the reference for both ways of reading the screen
    // below, CopyBlit and ReadImage.
    CopyBlit(screenPort, &under.port, &area, &all);
    start();
    Canvas copy(40, 40, 24);
    CopyBlit(screenPort, &copy.port, &area, &all);
    EXPECT_EQ(copy.pixels(), under.pixels());
    std::vector<uint8_t> block(static_cast<size_t>(ImageSize(&area)));
    SetPort(screenPort);
    ReadImage(&area, block.data());
    Canvas read(40, 40, 24);
    read.makeCurrent();
    PutImage(&all, block.data());
    EXPECT_EQ(read.pixels(), under.pixels());
    EXPECT_TRUE(overlay.whole());
}

TEST_F(ScreenOverlayTest, AnAskOutsideABracketTakesNothingOff) {
    start();
    const rect over{90, 90, 120, 120};
    // Outside a bracket there would be no closing call to put the overlay back, so the ask is
    // refused even though the area meets the square.
    EXPECT_FALSE(TakeScreenOverlayOff(&over));
    BeginScreenDraw();
    EXPECT_TRUE(TakeScreenOverlayOff(nullptr));
    EXPECT_FALSE(TakeScreenOverlayOff(nullptr)) << "taken off twice";
    EndScreenDraw();
    EXPECT_EQ(overlay.offs, 1);
    EXPECT_EQ(overlay.backs, 1);
}

} // namespace
