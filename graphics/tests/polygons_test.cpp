// Polygons cut into rects, and their painting, inversion and screen marking.
#include "graphics/polygons.h"

#include "frontend/services/memory_hooks.h"
#include "graphics/tests/canvas_fixture.h"
#include "graphics/tests/rect_matchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using kernel_test::Canvas;
using kernel_test::RectIs;
using ::testing::ElementsAre;
using Presented = std::vector<platform::PresentedRect>;

// Turns small polygons into rects and compares the lists, then paints and inverts polygons on a
// canvas and compares pixels. A polygon record holds the first and last index, both inclusive, of
// its points in a shared array, followed by its bounds; the last point joins back to the first.
// The rect lists show how rows are cut and merged, and the canvas tests show that painting and
// inversion cover the same pixels. The last test paints to the screen and looks at what reaches
// the presenter.
class Polygons : public kernel_test::ScreenKernel {};

// Must not be 0, because the tests tell painted pixels from the canvas's initial 0 by it.
constexpr uint32_t pen = 0xF0A050;

std::vector<rect> rectsOf(const polygon& record, const std::vector<point>& points) {
    rect* rects = nullptr;
    int32_t count = -1;
    PolygonToRects(&record, points.data(), &rects, &count);
    std::vector<rect> result(rects, rects + count);
    // PolygonToRects hands over a list that the caller has to free, so it is copied into the
    // vector first.
    BXIMemFree(rects);
    return result;
}

TEST_F(Polygons, SquareBecomesOneRect) {
    const std::vector<point> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // All ten rows have the same span and are merged into one rect.
    EXPECT_THAT(rectsOf({0, 3, {0, 0, 10, 10}}, square), ElementsAre(RectIs(0, 0, 10, 10)));
}

// Each row of a slanted edge gives a rect of its own; the first row's span has
// no width and is left out.
TEST_F(Polygons, TriangleBecomesAStaircaseOfRows) {
    const std::vector<point> triangle = {{0, 0}, {6, 6}, {0, 6}};
    EXPECT_THAT(rectsOf({0, 2, {0, 0, 6, 6}}, triangle),
                ElementsAre(RectIs(0, 1, 1, 2), RectIs(0, 2, 2, 3), RectIs(0, 3, 3, 4), RectIs(0, 4, 4, 5),
                            RectIs(0, 5, 5, 6)));
}

// The slope of the top edge is less than a hundredth: its crossing is found by
// interpolation rather than by a slope of 0.
TEST_F(Polygons, EdgeFlatterThanAHundredthCrossesWhereItsLineRuns) {
    // The top edge falls 2 over 300, so row 1 meets it at x = 150. Row 0 has no width, and rows 2
    // to 9 span the full width and merge.
    const std::vector<point> wedge = {{0, 0}, {300, 2}, {300, 10}, {0, 10}};
    EXPECT_THAT(rectsOf({0, 3, {0, 0, 300, 10}}, wedge),
                ElementsAre(RectIs(0, 1, 150, 2), RectIs(0, 2, 300, 10)));
}

TEST_F(Polygons, RecordsUseTheirOwnRangeOfTheSharedPoints) {
    // The points at indices 0, 1 and 6 belong to no record here and would distort the shape if
    // they were read.
    const std::vector<point> points = {{50, 50}, {51, 50}, {2, 1}, {8, 1}, {8, 4}, {2, 4}, {60, 60}};
    EXPECT_THAT(rectsOf({2, 5, {0, 0, 10, 6}}, points), ElementsAre(RectIs(2, 1, 8, 4)));
}

TEST_F(Polygons, MissingArgumentsGiveNoRects) {
    const std::vector<point> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const polygon record = {0, 3, {0, 0, 10, 10}};
    // Pointer and count start with other values, so the checks show that the call itself sets null
    // and 0.
    rect storage{};
    rect* rects = &storage;
    int32_t count = 5;
    PolygonToRects(nullptr, square.data(), &rects, &count);
    EXPECT_EQ(rects, nullptr);
    EXPECT_EQ(count, 0);
    rects = &storage;
    count = 5;
    PolygonToRects(&record, nullptr, &rects, &count);
    EXPECT_EQ(rects, nullptr);
    EXPECT_EQ(count, 0);
}

// A comb of six teeth crosses twelve edges on its upper rows: the first ten
// found, teeth 0 to 4, are kept and the last tooth is dropped there.
TEST_F(Polygons, RowWithMoreThanTenCrossingsKeepsTheFirstTenFound) {
    std::vector<point> comb = {{0, 10}};
    for (int16_t tooth = 0; tooth < 6; ++tooth) {
        const int16_t left = static_cast<int16_t>(4 * tooth), right = static_cast<int16_t>(left + 2);
        comb.push_back({left, 0});
        comb.push_back({right, 0});
        // The first five teeth go down to the comb's body at row 5 and on to the next tooth; the
        // last one runs to row 10 and closes the right side at x = 22.
        comb.push_back({right, static_cast<int16_t>(tooth < 5 ? 5 : 10)});
        if (tooth < 5)
            comb.push_back({static_cast<int16_t>(right + 2), 5});
    }
    Canvas canvas(24, 12, 24);
    canvas.port.penColor = pen;
    const polygon record = {0, static_cast<uint16_t>(comb.size() - 1), {0, 0, 24, 10}};
    PaintPoly(1, &record, comb.data());
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 24; ++x) {
            const bool inTooth = x % 4 < 2 && x < 20;
            // Rows 0 to 4 lose the tooth at x = 20 to 21. Rows 5 to 9 cross just the two outer
            // edges, so the body is painted whole up to 22.
            const bool painted = y < 5 ? inTooth : y < 10 && x < 22;
            ASSERT_EQ(canvas.at(x, y), painted ? pen : 0u) << x << "," << y;
        }
}

TEST_F(Polygons, InvertPolyInvertsEachPixelOfEveryRecordOnce) {
    const std::vector<point> points = {{1, 1}, {9, 1}, {9, 7}, {12, 2}, {18, 9}, {12, 11}};
    const polygon records[] = {{0, 2, {1, 1, 9, 7}}, {3, 5, {12, 2, 18, 11}}};
    // Painting the same records first gives the expected shape, so the inversion is checked
    // against PaintPoly and not against a list worked out by hand.
    Canvas painted(20, 12, 24);
    painted.port.penColor = pen;
    PaintPoly(2, records, points.data());
    const auto shape = painted.pixels();
    Canvas canvas(20, 12, 24);
    canvas.clear(0x123456);
    InvertPoly(2, records, points.data());
    int32_t inverted = 0;
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const bool inside = shape[y * 20 + x] != 0;
            inverted += inside;
            // 0xEDCBA9 is 0x123456 with all 24 bits flipped. A pixel inverted twice would be
            // 0x123456 again and fail here.
            ASSERT_EQ(canvas.at(x, y), inside ? 0xEDCBA9u : 0x123456u) << x << "," << y;
        }
    // Without this an empty shape would pass the loop.
    EXPECT_GT(inverted, 0);
}

TEST_F(Polygons, PaintPolyOnTheScreenIsPresentedOnceAsTheUnionOfItsRects) {
    grafport port;
    InitPort(&port);
    port.position = {100, 200};
    const std::vector<point> points = {{0, 0},  {10, 0}, {10, 10}, {0, 10},
                                       {20, 5}, {30, 5}, {30, 20}, {20, 20}};
    const polygon records[] = {{0, 3, {0, 0, 10, 10}}, {4, 7, {20, 5, 30, 20}}};
    PaintPoly(2, records, points.data());
    // The union in port coordinates is {0, 0, 30, 20}, gap included; the port's position (100,
    // 200) is then added.
    EXPECT_EQ(presenter.presented, (Presented{{100, 200, 130, 220}}));
}

} // namespace
