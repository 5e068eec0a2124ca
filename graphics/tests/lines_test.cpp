// Lines: thin Bresenham lines, wide pens, dashes, pen patterns and clipping.
#include "graphics/lines.h"

#include "graphics/fill_rects.h"
#include "graphics/tests/canvas_fixture.h"
#include "graphics/tests/region_test_support.h"

#include <gtest/gtest.h>

namespace {

using kernel_test::Canvas;
using Points = std::vector<std::pair<int32_t, int32_t>>;

// Draws lines through the current port and compares the pixels they leave with listed points, with
// a filled rect or with a second line drawn another way. Most tests draw on a small Canvas, which
// becomes the current port when created; those that check the marked rectangles or a moved port
// draw on the screen through a port of their own. Pen, dash and clip settings belong to the port,
// so they are set after it exists and before the line.
class Lines : public kernel_test::ScreenKernel {};

// Goes row by row, the order in which the canvas and the screen are scanned, so the lists compare
// directly. The right and bottom edges are left out.
Points pointsOf(const rect& r) {
    Points points;
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x)
            points.emplace_back(x, y);
    return points;
}

Points screenPoints() {
    Points points;
    for (int32_t y = 0; y < screenGrafmap->height; ++y)
        for (int32_t x = 0; x < screenGrafmap->width; ++x)
            if (GetPixelRaw(screenPort, x, y) != 0)
                points.emplace_back(x, y);
    return points;
}

void drawLine(point from, point to) {
    MoveTo(from.x, from.y);
    LineTo(to.x, to.y);
}

// Dashes on, starting in an on segment of entry n of the port's table.
void startDash(grafport& port, int16_t n, uint16_t extraFlags = 0) {
    port.dashIndex = n;
    // The flags are added to those already set, and the dash is restarted last, once the port
    // names its entry.
    port.penFlags |= penDashed | penDashOn | extraFlags;
    restartDash(&port);
}

TEST_F(Lines, ThinLineSetsBothEndPointsMovesThePenAndMarksItsBounds) {
    grafport port;
    InitPort(&port);
    drawLine({2, 2}, {5, 2});
    // The mark's right and bottom lie one past the last pixel: columns 2 to 5 on row 2 give {2, 2,
    // 6, 3}. It is compared before the second line is drawn.
    EXPECT_EQ(presenter.presented, (std::vector<platform::PresentedRect>{{2, 2, 6, 3}}));
    for (int16_t x = 1; x <= 6; ++x)
        EXPECT_EQ(GetPixel(x, 2), x >= 2 && x <= 5 ? 0xFFFFFFu : 0u) << x;
    EXPECT_EQ(port.penPosition.x, 5);
    EXPECT_EQ(port.penPosition.y, 2);
    Line(0, 3);
    EXPECT_EQ(port.penPosition.y, 5);
    EXPECT_EQ(GetPixel(5, 5), 0xFFFFFFu);
}

struct ThinCase {
    point from, to;
    Points expected;
    point pen = {0, 0};
};

TEST_F(Lines, ThinLineStepsAlongItsMajorAxisFromTheSmallerEnd) {
    // With the usual error term, 2 * minor - major, (0, 0) to (5, 2) starts at -1: y holds at x =
    // 1 (error 3), steps at 2 (-3), holds at 3 (1) and steps at 4. The reversed line must give the
    // same points, and the lists run by row, not in drawing order.
    const ThinCase cases[] = {
        {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {{5, 2}, {0, 0}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
        {{0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {{0, 4}, {4, 0}, {{4, 0}, {3, 1}, {2, 2}, {1, 3}, {0, 4}}},
        {{3, 3}, {3, 3}, {{3, 3}}},
        // The error term at 0 steps the minor axis.
        {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {{0, 0}, {2, 4}, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        // A pen of at most 1 each way is thin.
        {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}, {1, 1}},
        {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}, {1, 0}},
    };
    for (const ThinCase& c : cases) {
        Canvas canvas(8, 8, 24);
        theGrafPort->penSize = c.pen;
        drawLine(c.from, c.to);
        EXPECT_EQ(canvas.setPoints(), c.expected) << c.from.x << "," << c.from.y << " to " << c.to.x << ","
                                                  << c.to.y << ", pen " << c.pen.x << "x" << c.pen.y;
    }
}

TEST_F(Lines, DashRunsFromTheEndWithTheSmallerX) {
    dashEntry table[dashEntryCount];
    std::copy(std::begin(builtinDashTable), std::end(builtinDashTable), table);
    const uint8_t lengths[] = {2, 2};
    // The port keeps only a pointer to this table, so the table has to outlive both lines.
    table[4] = {2, 0, lengths};
    Canvas forward(8, 8, 24);
    forward.port.dashTable = table;
    startDash(forward.port, 4);
    drawLine({5, 0}, {0, 3});
    Canvas backward(8, 8, 24);
    backward.port.dashTable = table;
    startDash(backward.port, 4);
    drawLine({0, 3}, {5, 0});
    // A pattern that reads the same from both ends would pass this comparison from either start,
    // so the end points are checked too: the smaller x is lit and the larger is dark.
    EXPECT_EQ(forward.pixels(), backward.pixels());
    EXPECT_NE(forward.at(0, 3), 0u);
    EXPECT_EQ(forward.at(5, 0), 0u);
}

TEST_F(Lines, DashedLineKeepsItsDashPositionsWhenClipped) {
    Canvas whole(64, 4, 24);
    startDash(whole.port, 4);
    drawLine({0, 1}, {63, 1});
    Canvas clipped(64, 4, 24);
    clipped.port.clipRect = {20, 0, 64, 4};
    startDash(clipped.port, 4);
    drawLine({0, 1}, {63, 1});
    int32_t drawn = 0;
    for (int32_t x = 0; x < 64; ++x) {
        // The dash has to advance over the 20 clipped columns; restarting it at the clip's edge
        // would shift the segments.
        EXPECT_EQ(clipped.at(x, 1), x < 20 ? 0u : whole.at(x, 1)) << x;
        drawn += whole.at(x, 1) != 0;
    }
    // Guards the comparison above: a line wholly solid (64) or wholly empty (0) would match itself
    // without showing any dashes.
    EXPECT_GT(drawn, 20);
    EXPECT_LT(drawn, 44);
}

TEST_F(Lines, DoubleDashDrawsOffSegmentsInTheFillPatternColour) {
    Canvas canvas(64, 4, 24);
    canvas.port.penColor = 0xEEEEEE;
    canvas.port.backColor = 0x222222;
    startDash(canvas.port, 4, penDoubleDash);
    drawLine({0, 1}, {63, 1});
    int32_t pen = 0, back = 0;
    for (int32_t x = 0; x < 64; ++x) {
        pen += canvas.at(x, 1) == 0xEEEEEE;
        back += canvas.at(x, 1) == 0x222222;
    }
    EXPECT_EQ(pen + back, 64);
    EXPECT_GT(back, 20);
}

TEST_F(Lines, PenPatternColoursTheLineAndTransparentOpsLeaveItsBackColour) {
    Canvas canvas(16, 2, 24);
    // Blue is neither the pen nor the back colour, so a pixel left alone can be told from one
    // painted in the back colour.
    canvas.clear(0x0000FF);
    canvas.port.penColor = 0xFF0000;
    canvas.port.backColor = 0x00FF00;
    DashStyle(3); // AA 55 ...: column 0 holds 0xAA, whose bit 0 is clear
    RasterOp(16);
    drawLine({0, 0}, {15, 0});
    for (int32_t x = 0; x < 16; ++x)
        EXPECT_EQ(canvas.at(x, 0), x % 2 ? 0xFF0000u : 0x0000FFu) << x;
    RasterOp(0);
    drawLine({0, 1}, {15, 1});
    // Row 1 reads bit 1 of the column bytes: set in 0xAA, clear in 0x55.
    for (int32_t x = 0; x < 16; ++x)
        EXPECT_EQ(canvas.at(x, 1), x % 2 ? 0x00FF00u : 0xFF0000u) << x;
}

struct WideCase {
    point penSize;
    point from, to;
    rect covered;
};

TEST_F(Lines, WidePenSweepsASquareOfTwiceHalfItsDiameter) {
    // Half the diameter, rounded down, reaches out from both end points: for 3 it is 1, so x runs
    // from 5 - 1 to 10 + 1 and y from 4 to 6, two rows. For 4 it is 2, giving 3 to 12 and 3 to 7.
    const WideCase cases[] = {
        {{3, 3}, {5, 5}, {10, 5}, {4, 4, 11, 6}}, // diameter 3 loses a pixel
        {{2, 3}, {5, 5}, {10, 5}, {4, 4, 11, 6}}, // the square root of 13, truncated
        {{4, 4}, {5, 5}, {10, 5}, {3, 3, 12, 7}}, {{4, 4}, {10, 5}, {5, 5}, {3, 3, 12, 7}},
        {{4, 4}, {6, 3}, {6, 12}, {4, 1, 8, 14}}, {{4, 4}, {6, 12}, {6, 3}, {4, 1, 8, 14}},
    };
    for (const WideCase& c : cases) {
        Canvas canvas(16, 16, 24);
        PenSize(c.penSize.x, c.penSize.y);
        drawLine(c.from, c.to);
        EXPECT_EQ(canvas.setPoints(), pointsOf(c.covered)) << c.penSize.x << "x" << c.penSize.y;
        EXPECT_EQ(canvas.port.penPosition.x, c.to.x);
    }
}

TEST_F(Lines, WideLineMarksThePenSquaresOneBeyondTheirEdges) {
    grafport port;
    InitPort(&port);
    PenSize(3, 3);
    drawLine({5, 5}, {10, 5});
    EXPECT_EQ(presenter.presented, (std::vector<platform::PresentedRect>{{4, 4, 12, 7}}));
}

TEST_F(Lines, WideDiagonalLineCoversEveryColumnWithoutGaps) {
    Canvas canvas(64, 48, 24);
    PenSize(4, 4);
    drawLine({10, 10}, {50, 30});
    for (int32_t x = 8; x < 52; ++x) {
        int32_t first = -1, last = -1, count = 0;
        for (int32_t y = 0; y < 48; ++y) {
            if (canvas.at(x, y) == 0)
                continue;
            first = first < 0 ? y : first;
            last = y;
            ++count;
        }
        // An empty column fails as well: first and last stay at -1, which asks for a count of 1
        // against 0.
        EXPECT_EQ(count, last - first + 1) << "column " << x;
        EXPECT_GE(count, 4) << "column " << x;
    }
}

// A port away from the screen's top-left clips a line as it clips a fill.
TEST_F(Lines, LineInAMovedPortWithAClipRegionTouchesThePixelsOfTheSameRectFill) {
    kernel_test::OwnedRegion clip = kernel_test::regionOf({{305, 190, 320, 230}, {300, 240, 310, 245}});
    grafport port;
    InitPort(&port);
    MovePortTo(300, 200);
    const rect local = {0, 0, 100, 50};
    ClipRect(&local);
    ClipRegion(clip.get());
    // The port's origin puts the line at x 308, y 180 to 260, and the local clip rect cuts it to y
    // 200 to 250. The region, in screen coordinates, then leaves 200 to 230 and 240 to 245.
    drawLine({8, -20}, {8, 60});
    const Points byLine = screenPoints();
    std::fill_n(screenGrafmap->rows[0], screenGrafmap->rowBytes * screenGrafmap->height, 0);
    // The bottom is 61 because a rect leaves out its last row, while a line draws its end point at
    // 60.
    const rect column = {8, -20, 9, 61};
    PaintRect(&column);
    EXPECT_EQ(screenPoints(), byLine);
    Points expected = pointsOf({308, 200, 309, 230});
    const Points lower = pointsOf({308, 240, 309, 245});
    expected.insert(expected.end(), lower.begin(), lower.end());
    EXPECT_EQ(byLine, expected);
}

} // namespace
