// Seed fill: the joined area it fills, its bounds and the screen marking.
#include "graphics/seed_fill.h"

#include "graphics/tests/canvas_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kernel_test::Canvas;
using Presented = std::vector<platform::PresentedRect>;

class SeedFilling : public kernel_test::ScreenKernel {};

// Both differ from each other and from 0, so pictureOf can tell wall, filled and empty pixels
// apart.
constexpr uint32_t wall = 0x808080, pen = 0xF0A050;

// A picture of rows: '#' a wall pixel, '.' a pixel of value 0, '*' the pen
// colour (after a fill, the pixels it gave the pen colour).
void drawPicture(Canvas& canvas, const std::vector<std::string>& rows) {
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            canvas.set(static_cast<int32_t>(x), static_cast<int32_t>(y),
                       rows[y][x] == '#'   ? wall
                       : rows[y][x] == '*' ? pen
                                           : 0);
}

// The reverse of drawPicture. A value that is none of the three becomes '?', so a wrong colour
// fails the comparison instead of passing as empty.
std::vector<std::string> pictureOf(const Canvas& canvas) {
    std::vector<std::string> rows(canvas.map.height, std::string(canvas.map.width, '?'));
    for (int32_t y = 0; y < canvas.map.height; ++y)
        for (int32_t x = 0; x < canvas.map.width; ++x) {
            const uint32_t value = canvas.at(x, y);
            rows[y][x] = value == wall ? '#' : value == pen ? '*' : value == 0 ? '.' : '?';
        }
    return rows;
}

// Pictures before and after a fill from the seed (x, y), where x is the column and y the row of
// the picture; what is printed when they differ.
struct FillCase {
    const char* what;
    std::vector<std::string> before;
    int16_t x, y;
    std::vector<std::string> after;
};

// Only the four direct neighbours join. In the diamond, (2, 1) is filled but (1, 0), which touches
// it at a corner, stays empty. In the channel the fill climbs from row 5 through the openings at
// (1, 4) and (6, 2) to row 1. In the last case the seed is a wall pixel, so the ring is filled and
// its empty inside is kept.
TEST_F(SeedFilling, FillsThePixelsJoinedToTheSeedUpDownLeftOrRight) {
    // clang-format off
    const FillCase cases[] = {
        {"a closed box",
         {"........",
          ".####...",
          ".#..#...",
          ".#..#...",
          ".####...",
          "........"},
         2, 2,
         {"........",
          ".####...",
          ".#**#...",
          ".#**#...",
          ".####...",
          "........"}},
        {"no leak through a diagonal gap",
         {"..#.....",
          ".#.#....",
          "#...#...",
          ".#.#....",
          "..#.....",
          "........"},
         2, 2,
         {"..#.....",
          ".#*#....",
          "#***#...",
          ".#*#....",
          "..#.....",
          "........"}},
        {"a winding channel, reached up and down again",
         {"########",
          "#......#",
          "######.#",
          "#......#",
          "#.######",
          "#......#"},
         6, 5,
         {"########",
          "#******#",
          "######*#",
          "#******#",
          "#*######",
          "#******#"}},
        {"a seed of another value fills its own value",
         {"####....",
          "#..#....",
          "####....",
          "........",
          "........",
          "........"},
         0, 0,
         {"****....",
          "*..*....",
          "****....",
          "........",
          "........",
          "........"}},
    };
    // clang-format on
    for (const FillCase& c : cases) {
        Canvas canvas(8, 6, 24);
        canvas.port.penColor = pen;
        drawPicture(canvas, c.before);
        // With null bounds only the port's clip and the grafmap limit the fill.
        SeedFill(c.x, c.y, nullptr);
        EXPECT_EQ(pictureOf(canvas), c.after) << c.what;
    }
}

// Every case fills a blank canvas from (3, 2), so the filled shape is the limiting rectangle
// itself. For "both", {3, 0, 8, 5} cut to {0, 1, 6, 3} leaves {3, 1, 6, 3}: columns 3 to 5 of rows
// 1 and 2. A seed outside the limits fills nothing.
TEST_F(SeedFilling, StopsAtTheBoundsCutToTheClipRect) {
    struct BoundsCase {
        const char* what;
        rect bounds;
        // False passes null instead of bounds; the zeros in that row are then unused and must not
        // be taken for an empty rectangle.
        bool given;
        rect clip;
        std::vector<std::string> after;
    };
    const BoundsCase cases[] = {
        {"bounds",
         {2, 1, 6, 4},
         true,
         {0, 0, 8, 5},
         {"........", "..****..", "..****..", "..****..", "........"}},
        {"clip",
         {0, 0, 0, 0},
         false,
         {1, 0, 8, 3},
         {".*******", ".*******", ".*******", "........", "........"}},
        {"both",
         {3, 0, 8, 5},
         true,
         {0, 1, 6, 3},
         {"........", "...***..", "...***..", "........", "........"}},
        {"seed outside",
         {5, 0, 8, 5},
         true,
         {0, 0, 8, 5},
         {"........", "........", "........", "........", "........"}},
    };
    for (const BoundsCase& c : cases) {
        Canvas canvas(8, 5, 24);
        canvas.port.penColor = pen;
        canvas.port.clipRect = c.clip;
        SeedFill(3, 2, c.given ? &c.bounds : nullptr);
        EXPECT_EQ(pictureOf(canvas), c.after) << c.what;
    }
}

// Bounds and clip reach far beyond a small grafmap on every side.
TEST_F(SeedFilling, NeverWritesOutsideTheGrafmap) {
    Canvas canvas(6, 4, 8);
    canvas.port.penColor = 0x2A;
    canvas.port.position = {2, 1};
    canvas.port.clipRect = {-1000, -1000, 1000, 1000};
    const rect bounds = {-500, -500, 500, 500};
    // Local (0, 0) is pixel (2, 1) here, so the fill has to run left and up into negative local
    // coordinates to reach all 6 by 4 pixels.
    SeedFill(0, 0, &bounds);
    EXPECT_EQ(canvas.pixels(), std::vector<uint32_t>(24, 0x2A));
}

TEST_F(SeedFilling, SeedAlreadyInThePenColourChangesAndPresentsNothing) {
    grafport port;
    InitPort(&port);
    // The screen is 0 as well, so the pixel values alone would look the same after a full fill;
    // the empty list of presented rectangles shows that nothing was marked.
    port.penColor = 0;
    SeedFill(10, 10, nullptr);
    EXPECT_EQ(GetPixel(10, 10), 0u);
    EXPECT_EQ(GetPixel(799, 599), 0u);
    EXPECT_TRUE(presenter.presented.empty());
}

// Only the bits a pixel holds count: a pen colour with more bits is the pixel
// value it would store, here the seed's, so nothing is filled.
TEST_F(SeedFilling, PenColourCountsAsThePixelValueItStores) {
    Canvas canvas(4, 4, 16);
    canvas.clear(0x1234);
    // A 16-bit pixel keeps the low 16 bits of 0xAB1234, which is 0x1234, the value the canvas
    // already holds.
    canvas.port.penColor = 0xAB1234;
    SeedFill(1, 1, nullptr);
    EXPECT_EQ(canvas.pixels(), std::vector<uint32_t>(16, 0x1234));
}

TEST_F(SeedFilling, OnTheScreenMarksTheBoxOfTheFilledPixels) {
    // Draws a box straight into the screen's rows, three bytes to a pixel, so the walls themselves
    // mark nothing for presenting. They run along columns 100 and 139 and rows 20 and 30.
    for (int32_t x = 100; x < 140; ++x) {
        screenGrafmap->rows[20][x * 3] = 1;
        screenGrafmap->rows[30][x * 3] = 1;
    }
    for (int32_t y = 20; y <= 30; ++y) {
        screenGrafmap->rows[y][100 * 3] = 1;
        screenGrafmap->rows[y][139 * 3] = 1;
    }
    grafport port;
    InitPort(&port);
    // Puts the local seed (20, 10) at screen pixel (110, 25), inside the box.
    port.position = {90, 15};
    port.penColor = pen;
    SeedFill(20, 10, nullptr);
    EXPECT_EQ(GetPixel(20, 10), pen);
    // Columns 101 to 138 and rows 21 to 29 are filled. The box is in screen coordinates, with
    // right and bottom one past the last filled pixel.
    EXPECT_EQ(presenter.presented, (Presented{{101, 21, 139, 30}}));
}

} // namespace
