// Ovals and rounded rectangles: their rows, their spans, inversion, the rounded
// frame and the screen marking.
#include "graphics/ovals.h"

#include "frontend/services/memory_hooks.h"
#include "graphics/fill_rects.h"
#include "graphics/regions.h"
#include "graphics/tests/canvas_fixture.h"
#include "graphics/tests/rect_matchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using kernel_test::Canvas;
using kernel_test::RectIs;
using Presented = std::vector<platform::PresentedRect>;

// Checks filled and framed ovals and round rects by the pixels they leave. Several tests draw into
// an off-screen Canvas: shapePixels turns one drawing call into a pixel list and paintedRuns turns
// a canvas into runs, which are compared with fixed rows, with another call's pixels or with the
// reference walk in paintCircleWalk. RoundRectSpans is tested through recordSpan, which collects
// spans in file-wide vectors that a test must clear before use. Other tests use a port set up by
// InitPort alone, draw to the screen and read GetPixel and the rectangles gathered in
// presenter.presented.
class Shapes : public kernel_test::ScreenKernel {};

// Both colours are non-zero and differ from each other: 0 means an unpainted pixel here, and a
// shape drawn in the wrong colour must show.
constexpr uint32_t pen = 0xF0A050, back = 0x0F1E2D;

// A painted run of one row, columns first to last.
struct PaintedRun {
    // Unlike a rect's right, last is inclusive: a span from 3 to 7 becomes the run 3-6.
    int32_t y, first, last;
    bool operator==(const PaintedRun&) const = default;
};

// GoogleTest finds this overload through the namespace of PaintedRun, so it has to stay beside the
// struct. Failures then print rows such as "row 0: 3-6".
void PrintTo(const PaintedRun& run, std::ostream* out) {
    *out << "row " << run.y << ": " << run.first << "-" << run.last;
}

// The runs of non-zero pixels, row by row.
std::vector<PaintedRun> paintedRuns(const Canvas& canvas) {
    std::vector<PaintedRun> runs;
    for (int32_t y = 0; y < canvas.map.height; ++y)
        for (int32_t x = 0; x < canvas.map.width; ++x) {
            if (canvas.at(x, y) == 0)
                continue;
            // The row check is needed as well as the column check: pixel (3, 0) followed by (4, 1)
            // would otherwise merge into one run.
            if (!runs.empty() && runs.back().y == y && runs.back().last == x - 1)
                runs.back().last = x;
            else
                runs.push_back({y, x, x});
        }
    return runs;
}

uint32_t sample(int32_t x, int32_t y) {
    // Neighbouring pixels get different colours: (0, 0) gives 5 * 0x010203 = 0x050A0F and (1, 0)
    // gives 42 * 0x010203 = 0x2A547E. The product is formed before the mask, which cuts it to 24
    // bits.
    return static_cast<uint32_t>(x * 37 + y * 101 + 5) * 0x010203u & 0xFFFFFF;
}

// A canvas holding just the pixels that draw paints, for comparing shapes.
template <class Draw> std::vector<uint32_t> shapePixels(int16_t width, int16_t height, Draw draw) {
    Canvas canvas(width, height, 24);
    // Must come before draw, which is handed no port and works on the current one. The returned
    // pixels lie row by row, so (x, y) is at y * width + x.
    canvas.port.penColor = pen;
    draw();
    return canvas.pixels();
}

// RoundRectSpans takes a plain function, which cannot capture a test's locals, so the spans have
// to be collected outside the test.
std::vector<rect> recordedSpans;
std::vector<int16_t> recordedArguments;
void recordSpan(const rect* span, int16_t argument) {
    recordedSpans.push_back(*span);
    recordedArguments.push_back(argument);
}

TEST_F(Shapes, PaintOvalOfASquarePaintsTheCircleRowsDownToTheRowBelowIt) {
    Canvas canvas(16, 16, 24);
    canvas.port.penColor = pen;
    const rect r = {0, 0, 10, 10};
    PaintOval(&r);
    // Radius 5 around column 5 and row 5 gives rows 0 to 10, eleven rows for a rect whose
    // exclusive bottom is 10. The rows mirror each other about row 5: row 0 and row 10 are both
    // 3-6.
    EXPECT_EQ(paintedRuns(canvas), (std::vector<PaintedRun>{{0, 3, 6},
                                                            {1, 2, 7},
                                                            {2, 1, 8},
                                                            {3, 0, 9},
                                                            {4, 0, 9},
                                                            {5, 0, 9},
                                                            {6, 0, 9},
                                                            {7, 0, 9},
                                                            {8, 1, 8},
                                                            {9, 2, 7},
                                                            {10, 3, 6}}));
}

TEST_F(Shapes, PaintOvalOfAWideRectPaintsTheCircleOfHalfItsHeightAroundItsMiddleColumn) {
    Canvas canvas(24, 10, 24);
    canvas.port.penColor = pen;
    const rect r = {0, 0, 20, 6};
    PaintOval(&r);
    // Height 6 gives radius 3 around column 10, so the widest rows cover only columns 7 to 12 of
    // the 20. The shape is a circle and is not stretched to the rect's width.
    EXPECT_EQ(paintedRuns(canvas),
              (std::vector<PaintedRun>{
                  {0, 9, 10}, {1, 8, 11}, {2, 7, 12}, {3, 7, 12}, {4, 7, 12}, {5, 8, 11}, {6, 9, 10}}));
}

// The circle walk as written for the kernel, every span it hands over painted
// (rows again and again), cut to the rect's columns.
void paintCircleWalk(const rect& r) {
    // Both halvings round down. A height of 10 gives radius 5 and reaches one row below the rect,
    // while a height of 9 gives radius 4 and ends on the rect's last row.
    const int32_t radius = (r.bottom - r.top) / 2, centreX = r.left + (r.right - r.left) / 2;
    const int32_t centreY = r.top + radius;
    // x grows from 0 while y falls from the radius. For radius 5 the decision starts at -8, x goes
    // to 1 and then 2 before y first drops, and so row 0 ends up as columns 3 to 6.
    int32_t x = 0, y = radius, decision = 2 * (1 - radius);
    while (y >= 0) {
        // At y = 0 both values are the same row, and a row also comes back wider each time x grows
        // while y stays. Painting one colour repeatedly is harmless, but this walk could not serve
        // as a reference for inversion.
        for (const int32_t row : {centreY - y, centreY + y}) {
            const rect span = {
                static_cast<int16_t>(std::max<int32_t>(centreX - x, r.left)), static_cast<int16_t>(row),
                static_cast<int16_t>(std::min<int32_t>(centreX + x, r.right)), static_cast<int16_t>(row + 1)};
            PaintRect(&span);
        }
        // The y step comes first because the x test below reads the decision it has just changed.
        // With radius 5 at x = 2, y = 5 and decision 0, y becomes 4 and the decision -7, so x then
        // grows to 3 as well.
        if (decision + y > 0) {
            --y;
            decision -= 2 * y - 1;
        }
        if (x > decision) {
            ++x;
            decision += 2 * x + 1;
        }
    }
}

// Wide, square, odd and narrow rects: a rect narrower than its circle keeps
// the circle's rows inside its own columns.
TEST_F(Shapes, PaintOvalPaintsWhatTheCircleWalkCoversInsideTheRectsColumns) {
    // Heights 9 and 11 cover the odd radius rounding. The rect from column 2 to 8 is narrower than
    // its circle of radius 10, so the cut to the rect's columns takes effect there.
    const rect cases[] = {
        {0, 0, 20, 6},  {2, 1, 8, 21},  {3, 2, 43, 12}, {0, 0, 31, 9},
        {1, 1, 13, 12}, {0, 0, 16, 16}, {0, 3, 60, 7},
    };
    for (const rect& r : cases) {
        const auto walked = shapePixels(64, 32, [&] { paintCircleWalk(r); });
        const auto oval = shapePixels(64, 32, [&] { PaintOval(&r); });
        EXPECT_EQ(oval, walked) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

// An oval of one column or one row has no area.
TEST_F(Shapes, OvalWithoutHalfWidthOrHalfHeightPaintsNothing) {
    // Half of 1 rounds down to 0. The first rect has a usable radius of 5 and paintCircleWalk
    // would paint its column, so the zero half width has to be ruled out separately; such rects do
    // not belong among the walk's cases.
    const rect cases[] = {{5, 0, 6, 10}, {0, 5, 10, 6}, {4, 4, 5, 5}};
    for (const rect& r : cases) {
        Canvas canvas(20, 20, 24);
        canvas.port.penColor = pen;
        PaintOval(&r);
        EXPECT_TRUE(canvas.setPoints().empty()) << r.left << "," << r.top;
    }
}

struct ShapeCase {
    // The oval sizes count only when rounded is true; plain ovals leave them 0.
    rect r;
    bool rounded;
    int32_t ovalWidth, ovalHeight;
};

void paintShape(const ShapeCase& shape) {
    if (shape.rounded)
        PaintRoundRect(&shape.r, shape.ovalWidth, shape.ovalHeight);
    else
        PaintOval(&shape.r);
}

TEST_F(Shapes, InvertOvalAndInvertRoundRectInvertEachPixelOfTheShapeOnce) {
    // The last case asks for an oval taller than its rect (40 against 5), and two cases use an
    // oval as large as the rect, where upper and lower corners come closest to sharing rows.
    const ShapeCase cases[] = {
        {{0, 0, 10, 10}, false, 0, 0},  {{2, 3, 30, 11}, false, 0, 0}, {{1, 1, 12, 26}, false, 0, 0},
        {{0, 0, 20, 10}, true, 6, 6},   {{3, 2, 32, 19}, true, 14, 7}, {{0, 0, 18, 12}, true, 18, 12},
        {{0, 0, 17, 11}, true, 17, 11}, {{4, 4, 20, 9}, true, 3, 40},
    };
    for (const ShapeCase& c : cases) {
        // The painted shape serves as a mask. It is taken before the second canvas exists, because
        // shapePixels creates a canvas of its own.
        const auto painted = shapePixels(34, 28, [&] { paintShape(c); });
        Canvas canvas(34, 28, 24);
        for (int32_t y = 0; y < 28; ++y)
            for (int32_t x = 0; x < 34; ++x)
                canvas.set(x, y, sample(x, y));
        if (c.rounded)
            InvertRoundRect(&c.r, c.ovalWidth, c.ovalHeight);
        else
            InvertOval(&c.r);
        for (int32_t y = 0; y < 28; ++y)
            for (int32_t x = 0; x < 34; ++x) {
                // A pixel inverted twice would return to its sample and fail here, so this catches
                // spans that overlap, which a painting test cannot see.
                const uint32_t expected = painted[y * 34 + x] ? ~sample(x, y) & 0xFFFFFF : sample(x, y);
                ASSERT_EQ(canvas.at(x, y), expected)
                    << x << "," << y << " of shape at " << c.r.left << "," << c.r.top;
            }
    }
}

TEST_F(Shapes, EachOvalOperationDrawsTheSameRowsWithItsOwnColour) {
    const rect r = {1, 1, 13, 13};
    const auto oval = shapePixels(16, 16, [&] { PaintOval(&r); });
    struct OperationCase {
        void (*draw)(const rect*);
        uint32_t colour;
    };
    // The round-rect calls use corners of 12 by 12 on a 12 by 12 rect, which makes them the whole
    // oval and lets one mask serve all six operations.
    const OperationCase cases[] = {
        {EraseOval, back},
        {PaintOval, pen},
        {[](const rect* shape) { FillOval(shape, patternBackColor); }, back},
        {[](const rect* shape) { FillOval(shape, patternPenColor); }, pen},
        {[](const rect* shape) { EraseRoundRect(shape, 12, 12); }, back},
        {[](const rect* shape) { FillRoundRect(shape, 12, 12, patternPenColor); }, pen},
    };
    for (const OperationCase& c : cases) {
        Canvas canvas(16, 16, 24);
        canvas.port.penColor = pen;
        canvas.port.backColor = back;
        // The pen and fill patterns select different colours, so PaintOval yields the pen colour
        // only if it uses the pen pattern and not the fill pattern.
        canvas.port.penPattern = patternPenColor;
        canvas.port.fillPattern = patternBackColor;
        c.draw(&r);
        const auto drawn = canvas.pixels();
        for (size_t index = 0; index < oval.size(); ++index)
            ASSERT_EQ(drawn[index], oval[index] ? c.colour : 0u) << index;
    }
}

TEST_F(Shapes, RoundRectSpansEndWithTheBlockAndCurveDownToTheBottomRow) {
    recordedSpans.clear();
    recordedArguments.clear();
    const rect r = {0, 0, 20, 10};
    RoundRectSpans(&r, 6, 6, recordSpan, 7);
    ASSERT_FALSE(recordedSpans.empty());
    // The block between the corners comes last. Half the oval height is 3, so it runs from row 0 +
    // 3 up to, but not including, 10 - 3 = 7, over the full width.
    EXPECT_THAT(recordedSpans.back(), RectIs(0, 3, 20, 7));
    int32_t lowest = 0;
    for (const rect& span : recordedSpans) {
        EXPECT_GE(span.left, 0);
        EXPECT_LE(span.right, 20);
        lowest = std::max<int32_t>(lowest, span.bottom - 1);
    }
    // The lowest span lies on row 10, one below the rect's last row, just as with PaintOval.
    EXPECT_EQ(lowest, 10);
    EXPECT_THAT(recordedArguments, ::testing::Each(7));
}

// The corners' widest rows reach the rect's sides whatever the oval's width.
TEST_F(Shapes, RoundRectCornersAreQuartersOfTheOvalWidthByHeight) {
    recordedSpans.clear();
    const rect r = {0, 0, 40, 10};
    RoundRectSpans(&r, 20, 6, recordSpan, 0);
    // The lower corners start at row 10 - 3 = 7, and that row must already span all 40 columns.
    // Circular corners of radius 3 would leave its ends blank, so the quarters have to stretch to
    // the oval's half width of 10.
    EXPECT_THAT(recordedSpans, ::testing::Contains(RectIs(0, 7, 40, 8)));
}

struct CornerCase {
    rect r;
    int32_t ovalWidth, ovalHeight;
    bool asOval; // else as the plain rect
};

TEST_F(Shapes, RoundRectCornersRunFromNothingToTheWholeOval) {
    // An oval larger than the rect is cut down to it: 300 by 200 on a 12 by 12 rect gives the
    // plain oval. If either size is zero or negative, or both are 1 and halve to 0, the corners
    // vanish and the rect is painted without the extra bottom row.
    const CornerCase cases[] = {
        {{2, 2, 14, 14}, 12, 12, true}, {{2, 2, 14, 14}, 300, 200, true}, {{2, 2, 22, 14}, 0, 0, false},
        {{2, 2, 22, 14}, 10, 0, false}, {{2, 2, 22, 14}, 0, 8, false},    {{2, 2, 22, 14}, -4, 6, false},
        {{2, 2, 22, 14}, 1, 1, false},
    };
    for (const CornerCase& c : cases) {
        const auto rounded = shapePixels(24, 18, [&] { PaintRoundRect(&c.r, c.ovalWidth, c.ovalHeight); });
        const auto expected = shapePixels(24, 18, [&] {
            if (c.asOval)
                PaintOval(&c.r);
            else
                PaintRect(&c.r);
        });
        EXPECT_EQ(rounded, expected) << c.ovalWidth << "x" << c.ovalHeight;
    }
}

TEST_F(Shapes, FrameRoundRectOutlinesTheShapeOnItsRightAndBottomAndMarksOneBeyond) {
    grafport port;
    InitPort(&port);
    port.position = {30, 20};
    port.penColor = pen;
    const rect r = {0, 0, 20, 10};
    FrameRoundRect(&r, 6, 6);
    // The outline includes local column 20 and row 10, so the exclusive edges become 30 + 20 + 1 =
    // 51 and 20 + 10 + 1 = 31.
    EXPECT_EQ(presenter.presented, (Presented{{30, 20, 51, 31}}));
    auto drawn = [&](int32_t x, int32_t y) {
        return GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
    };
    // Looks two pixels beyond the outline on each side, to catch strokes that spill over.
    for (int32_t y = -2; y <= 12; ++y)
        for (int32_t x = -2; x <= 22; ++x)
            if (x < 0 || y < 0 || x > 20 || y > 10) {
                ASSERT_EQ(drawn(x, y), 0u) << x << "," << y;
            }
    // Column 10 is read as well, to show that the inside stays unfilled between the two sides.
    for (int32_t y = 3; y <= 8; ++y) {
        EXPECT_EQ(drawn(0, y), pen) << y;
        EXPECT_EQ(drawn(20, y), pen) << y;
        EXPECT_EQ(drawn(10, y), 0u) << y;
    }
    for (int32_t x = 3; x <= 18; ++x) {
        EXPECT_EQ(drawn(x, 0), pen) << x;
        EXPECT_EQ(drawn(x, 10), pen) << x;
    }
    for (const point corner : {point{0, 0}, point{20, 0}, point{0, 10}, point{20, 10}})
        EXPECT_EQ(drawn(corner.x, corner.y), 0u) << corner.x << "," << corner.y;
    int16_t penX, penY;
    GetPen(&penX, &penY);
    // Framing moves the pen. Code that draws from the pen position afterwards starts at (18, 10)
    // on the bottom edge.
    EXPECT_EQ(penX, 18);
    EXPECT_EQ(penY, 10);
}

TEST_F(Shapes, FrameRoundRectWithoutCornersIsTheRectsFrame) {
    const rect r = {2, 3, 17, 12};
    // Size 1 is tried as well as 0 because its half is also 0.
    for (const int32_t ovalSize : {0, 1}) {
        const auto rounded = shapePixels(20, 16, [&] { FrameRoundRect(&r, ovalSize, ovalSize); });
        const auto framed = shapePixels(20, 16, [&] { FrameRect(&r); });
        EXPECT_EQ(rounded, framed) << ovalSize;
    }
}

TEST_F(Shapes, ShapesOnTheScreenArePresentedOnceAsTheUnionOfTheirRows) {
    struct MarkCase {
        void (*draw)();
        Presented expected;
    };
    // Although many rows are drawn, one rectangle is expected for each shape. Its bottom is 50 +
    // 10 + 1 = 61 because of the row below the rect, while its right edge stays at the rect's own.
    const MarkCase cases[] = {
        {[] {
             const rect r = {0, 0, 10, 10};
             PaintOval(&r);
         },
         {{40, 50, 50, 61}}},
        {[] {
             const rect r = {0, 0, 20, 10};
             InvertRoundRect(&r, 6, 6);
         },
         {{40, 50, 60, 61}}},
    };
    for (const MarkCase& c : cases) {
        presenter.presented.clear();
        grafport port;
        InitPort(&port);
        port.position = {40, 50};
        c.draw();
        EXPECT_EQ(presenter.presented, c.expected);
    }
}

TEST_F(Shapes, NullOrEmptyRectsDrawAndPresentNothing) {
    void (*const operations[])(const rect*) = {
        EraseOval,
        PaintOval,
        InvertOval,
        [](const rect* r) { FillOval(r, patternPenColor); },
        [](const rect* r) { EraseRoundRect(r, 4, 4); },
        [](const rect* r) { FillRoundRect(r, 4, 4, patternPenColor); },
        [](const rect* r) { PaintRoundRect(r, 4, 4); },
        [](const rect* r) { InvertRoundRect(r, 4, 4); },
        [](const rect* r) { FrameRoundRect(r, 4, 4); },
    };
    // Only the width is zero; the height of 10 would still give a radius of 5, so the emptiness
    // test must look at both directions.
    const rect empty = {5, 5, 5, 15};
    for (const auto operation : operations) {
        grafport port;
        InitPort(&port);
        port.penColor = pen;
        operation(nullptr);
        operation(&empty);
        EXPECT_EQ(GetPixel(5, 5), 0u);
        // This matters most for the erasing calls: a pixel erased to a back colour of 0 would
        // still read as 0, but a presented rectangle would give the drawing away.
        EXPECT_TRUE(presenter.presented.empty());
    }
}

TEST_F(Shapes, OvalDrawnWhileARegionIsOpenIsRecordedInsteadOfDrawn) {
    const rect r = {1, 1, 13, 9};
    // The reference is drawn before OpenRegion, since an oval drawn afterwards goes into the
    // region and leaves no pixels.
    const auto oval = shapePixels(16, 12, [&] { PaintOval(&r); });
    Canvas canvas(16, 12, 24);
    canvas.port.penColor = pen;
    OpenRegion();
    PaintOval(&r);
    region* recorded = CloseRegion();
    ASSERT_NE(recorded, nullptr);
    // Has to be checked before PaintRegion, which puts the recorded shape on this same canvas.
    EXPECT_TRUE(canvas.setPoints().empty());
    PaintRegion(recorded);
    EXPECT_EQ(canvas.pixels(), oval);
    // CloseRegion hands the region over to the caller, who has to release it.
    BXIMemFree(recorded);
}

} // namespace
