// Region: rectangles clamped to the screen, the meaning of an unset region in
// each combination, copies, bounds, point tests and clipping.
#include "toolkit/region.h"

#include "graphics/fill_rects.h"
#include "graphics/pen.h"
#include "graphics/tests/canvas_fixture.h"
#include "toolkit/screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Defined in rect_test.cpp. Repeated here at file scope so that gtest prints a Rect's edges when a
// comparison fails.
void PrintTo(const Rect& r, std::ostream* out);

namespace {

class RegionTest : public kernel_test::ScreenKernel {
  protected:
    void SetUp() override {
        ScreenKernel::SetUp();
        // Taken once the base has set up the kernel, and cleared in TearDown before the base shuts
        // it down, so the toolkit's pointer does not outlive the kernel's run.
        toolkitScreenPort = theGrafPort;
    }
    void TearDown() override {
        toolkitScreenPort = nullptr;
        ScreenKernel::TearDown();
    }
    // The output starts as a Rect that no test expects, so a bounds that failed to write it would
    // show up.
    static Rect boundsOf(const Region& region) {
        Rect out{1, 1, 1, 1};
        return region.bounds(out);
    }
};

TEST_F(RegionTest, RectsAreClampedToTheScreen) {
    // The screen is 800 by 600, so edges are cut to the range 0 to 799 and 0 to 599.
    const struct {
        Rect given, expected;
    } cases[] = {
        {{-20, -5, 30, 40}, {0, 0, 30, 40}},
        {{700, 550, 900, 700}, {700, 550, 799, 599}},
        {{10, 20, 10, 20}, {10, 20, 10, 20}}, // one pixel
    };
    for (const auto& c : cases)
        EXPECT_EQ(boundsOf(Region(c.given)), c.expected);
    const Region pixel({10, 20, 10, 20});
    EXPECT_TRUE(pixel.containsPoint({10, 20}));
    EXPECT_FALSE(pixel.containsPoint({11, 20}));
    // A one-pixel region counts as non-empty, although Rect::isEmpty calls the same rectangle
    // empty.
    EXPECT_FALSE(pixel.isEmpty());
}

TEST_F(RegionTest, RectsInAMovedPortAreTakenInItsCoordinates) {
    grafport port;
    InitPort(&port);
    MovePortTo(100, 50);
    // The port's origin is added before clamping: -10 becomes 90 and is not cut to 0.
    const Region region({-10, 0, 9, 9}); // screen 90..109
    // The bounds are read with no port selected, so the region must already hold screen
    // coordinates.
    SetPort(nullptr);
    EXPECT_EQ(boundsOf(region), Rect(90, 50, 109, 59));
}

// An unset region has a null kernel region. It acts as no limit when intersected and as nothing
// when united, and subtracting from it leaves it unset.
TEST_F(RegionTest, UnsetRegionsInEachCombination) {
    const Region square({0, 0, 9, 9});
    Region unset;
    EXPECT_TRUE(unset.isEmpty());
    EXPECT_EQ(boundsOf(unset), emptyRect);
    // intersect returns a new Region that the caller owns and has to delete.
    std::unique_ptr<Region> meet(unset.intersect(square));
    EXPECT_EQ(boundsOf(*meet), Rect(0, 0, 9, 9)) << "a copy of the other";
    // The handles must differ, so that changing or destroying one Region leaves the other alone.
    EXPECT_NE(meet->kernelRegion(), square.kernelRegion());
    unset.subtract(square);
    EXPECT_EQ(unset.kernelRegion(), nullptr) << "stays unset";
    unset.subtractRect({0, 0, 3, 3});
    EXPECT_EQ(unset.kernelRegion(), nullptr);
    unset.unite(square);
    EXPECT_EQ(boundsOf(unset), Rect(0, 0, 9, 9)) << "takes a copy";
    EXPECT_NE(unset.kernelRegion(), square.kernelRegion());
}

TEST_F(RegionTest, AlgebraOnSetRegions) {
    Region area({0, 0, 9, 9});
    area.uniteRect({20, 0, 29, 9});
    EXPECT_EQ(boundsOf(area), Rect(0, 0, 29, 9));
    // The bounds run across the gap between the two pieces, so a point test is needed to see that
    // columns 10 to 19 are not covered.
    EXPECT_FALSE(area.containsPoint({15, 5}));
    area.subtractRect({0, 0, 9, 9});
    EXPECT_EQ(boundsOf(area), Rect(20, 0, 29, 9));
    std::unique_ptr<Region> meet(area.intersect(Region({25, 5, 40, 40})));
    EXPECT_EQ(boundsOf(*meet), Rect(25, 5, 29, 9));
    // Only pixel (29, 9) is shared, and that is enough. Rect::intersect would call the same
    // overlap empty.
    EXPECT_TRUE(meet->meetsRect({29, 9, 35, 35}));
    EXPECT_FALSE(meet->meetsRect({30, 10, 35, 35}));
    area.offset(5, 1);
    EXPECT_EQ(boundsOf(area), Rect(25, 1, 34, 10));
    // The receiver is also the operand, so subtract must cope with both being the same region.
    area.subtract(area);
    EXPECT_TRUE(area.isEmpty());
    EXPECT_EQ(boundsOf(area), emptyRect) << "an empty box";
    area.clear();
    EXPECT_EQ(area.kernelRegion(), nullptr);
}

TEST_F(RegionTest, CopiesAreDeepAndSelfAssignmentKeepsTheRegion) {
    Region original({5, 5, 14, 14});
    Region copy(original);
    copy.offset(100, 0);
    EXPECT_EQ(boundsOf(original), Rect(5, 5, 14, 14));
    Region& same = original;
    // An assignment that dropped the old region before copying would lose it here.
    original = same;
    EXPECT_EQ(boundsOf(original), Rect(5, 5, 14, 14));
    copy = original;
    EXPECT_EQ(boundsOf(copy), Rect(5, 5, 14, 14));
    copy = Region();
    EXPECT_EQ(copy.kernelRegion(), nullptr);
}

TEST_F(RegionTest, ClipLimitsDrawingToTheRegionAndPaintFillsIt) {
    Region area({10, 10, 19, 19});
    area.uniteRect({30, 10, 39, 19});
    // Limits drawing until unclip, so the two calls must be paired, with the painting between
    // them.
    area.clip();
    PenColor(0xFFFFFF);
    const rect wide{0, 0, 50, 30};
    PaintRect(&wide);
    area.unclip();
    // Pixels take 3 bytes, so pixel x starts at byte 3 * x. Row 15 crosses both pieces; row 5,
    // checked below, lies above them.
    const uint8_t* row = screenGrafmap->rows[15];
    EXPECT_EQ(row[15 * 3], 0xFF);
    EXPECT_EQ(row[25 * 3], 0x00) << "between the two pieces";
    EXPECT_EQ(row[35 * 3], 0xFF);
    EXPECT_EQ(screenGrafmap->rows[5][15 * 3], 0x00);

    Region painted({60, 0, 61, 1});
    PenColor(0x00FF00);
    painted.paint();
    // Byte 1 is the middle one of the pixel, which holds the green of 0x00FF00. Row 1 is the last
    // row of the inclusive Rect and row 2 is just past it.
    EXPECT_EQ(screenGrafmap->rows[1][61 * 3 + 1], 0xFF);
    EXPECT_EQ(screenGrafmap->rows[2][61 * 3 + 1], 0x00);
    Region().paint(); // nothing on an unset region
}

TEST_F(RegionTest, RecordedShapesBecomeTheRegion) {
    Region recorded;
    // Until close, drawing calls add their shapes to the region and put nothing on the screen.
    recorded.open();
    const rect a{0, 0, 4, 4}, b{10, 0, 14, 4};
    PaintRect(&a);
    FrameRect(&b);
    EXPECT_TRUE(recorded.close());
    // The kernel rects leave out their right and bottom edges, so 14 and 4 become 13 and 3 in the
    // inclusive bounds.
    EXPECT_EQ(boundsOf(recorded), Rect(0, 0, 13, 3));
    EXPECT_TRUE(recorded.containsPoint({2, 2}));
    EXPECT_EQ(screenGrafmap->rows[2][2 * 3], 0) << "recording draws nothing";
}

} // namespace
