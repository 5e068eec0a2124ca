// The surface bracket: dirty rectangle rules and one presentation per
// outermost bracket.
#include "frontend/services/surface.h"

#include <gtest/gtest.h>

namespace {

using platform::PresentedRect;

// Drives the surface bracket and records what reaches the presenter. Areas reported with
// AddDirtyRect grow one shared rectangle, and the unlock that brings the depth to zero hands it
// over, clamped to the screen, and empties it. The depth, the rectangle and the screen size are
// global, so the fixture resets them before each test.
class SurfaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        screenWidth = 800;
        screenHeight = 600;
        // Closes any bracket left open. It runs before the recorder is installed, so a
        // presentation it causes is not counted in the test.
        UnlockSurface(1);
        dirtyRect = {0, 0, 0, 0};
        setApplicationActive(true);
        setSurfacePresenter(&recorder);
    }
    // The recorder is a member of the fixture and dies with it, so the surface must let go of its
    // address first.
    void TearDown() override { setSurfacePresenter(nullptr); }

    void addDirty(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        const int32_t area[4] = {left, top, right, bottom};
        AddDirtyRect(area);
    }

    platform::RecordingPresenter recorder;
};

struct IgnoreCase {
    int32_t left, top, right, bottom;
    bool ignored;
};

TEST_F(SurfaceTest, AddDirtyRectIgnoresRectanglesWhollyOffTheSurface) {
    const IgnoreCase cases[] = {
        {-20, 10, -5, 50, true},                                // wholly left
        {10, -30, 50, -1, true},                                // wholly above
        {801, 10, 900, 50, true},                               // wholly right
        {10, 601, 50, 700, true},                               // wholly below
        {-10, -10, 5, 5, false},                                // straddles the top-left corner
        {790, 590, 900, 700, false}, {800, 10, 900, 50, false}, // left on the edge is not "greater"
    };
    for (const IgnoreCase& c : cases) {
        // The rectangle only grows, so without this reset an accepted case would make the
        // following ones look accepted too.
        dirtyRect = {0, 0, 0, 0};
        addDirty(c.left, c.top, c.right, c.bottom);
        bool empty = dirtyRect.left == 0 && dirtyRect.right == 0;
        EXPECT_EQ(empty, c.ignored) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
    }
}

TEST_F(SurfaceTest, AddDirtyRectGrowsToTheUnion) {
    addDirty(10, 20, 30, 40);
    // The union takes the smaller left and top and the larger right and bottom: 5 from 10 and 5,
    // 20 from 20 and 25, 30 from 30 and 20, 60 from 40 and 60.
    addDirty(5, 25, 20, 60);
    EXPECT_EQ(dirtyRect.left, 5);
    EXPECT_EQ(dirtyRect.top, 20);
    EXPECT_EQ(dirtyRect.right, 30);
    EXPECT_EQ(dirtyRect.bottom, 60);
}

TEST_F(SurfaceTest, NestedBracketsPresentOnceWithTheUnion) {
    LockSurface();
    addDirty(10, 10, 20, 20);
    LockSurface();
    addDirty(100, 50, 120, 70);
    // The depth goes from 2 to 1, so nothing is presented yet and the rectangle is kept for the
    // outer unlock.
    UnlockSurface(0);
    EXPECT_TRUE(recorder.presented.empty());
    UnlockSurface(0);
    ASSERT_EQ(recorder.presented.size(), 1u);
    EXPECT_EQ(recorder.presented[0], (PresentedRect{10, 10, 120, 70}));
    EXPECT_EQ(dirtyRect.left, 0);
    EXPECT_EQ(dirtyRect.right, 0);
}

TEST_F(SurfaceTest, PresentationIsClampedToTheScreen) {
    LockSurface();
    addDirty(-10, -10, 50, 50);
    UnlockSurface(0);
    LockSurface();
    addDirty(700, 500, 900, 650);
    UnlockSurface(0);
    ASSERT_EQ(recorder.presented.size(), 2u);
    // The left and top of -10 are raised to 0; below, 900 and 650 are lowered to the screen's 800
    // and 600.
    EXPECT_EQ(recorder.presented[0], (PresentedRect{0, 0, 50, 50}));
    EXPECT_EQ(recorder.presented[1], (PresentedRect{700, 500, 800, 600}));
}

TEST_F(SurfaceTest, DepthNeverGoesBelowZeroAndAnUnmatchedUnlockPresents) {
    addDirty(1, 2, 3, 4);
    UnlockSurface(0);
    EXPECT_EQ(surfaceLockDepth, 0);
    ASSERT_EQ(recorder.presented.size(), 1u);
    EXPECT_EQ(recorder.presented[0], (PresentedRect{1, 2, 3, 4}));
    // The first unlock emptied the rectangle, so this one has nothing to present and the count
    // stays at 1.
    UnlockSurface(0);
    EXPECT_EQ(surfaceLockDepth, 0);
    EXPECT_EQ(recorder.presented.size(), 1u);
}

TEST_F(SurfaceTest, OutermostLockEmptiesWhatWasReportedOutsideABracket) {
    addDirty(1, 2, 3, 4);
    // Drops the area reported before the bracket. Had it been kept, the union presented would be
    // 1, 2, 11, 11.
    LockSurface();
    addDirty(10, 10, 11, 11);
    UnlockSurface(0);
    ASSERT_EQ(recorder.presented.size(), 1u);
    EXPECT_EQ(recorder.presented[0], (PresentedRect{10, 10, 11, 11}));
}

TEST_F(SurfaceTest, ForcedUnlockClosesEveryLevel) {
    LockSurface();
    LockSurface();
    LockSurface();
    addDirty(0, 0, 8, 8);
    // A non-zero argument takes the depth from 3 to 0 in one call and still presents just once.
    UnlockSurface(1);
    EXPECT_EQ(surfaceLockDepth, 0);
    EXPECT_EQ(recorder.presented.size(), 1u);
}

TEST_F(SurfaceTest, InTheBackgroundTheRectangleIsInvalidatedInsteadOfCopied) {
    // The area is the same as it would be in the foreground; only the presenter's call differs.
    setApplicationActive(false);
    LockSurface();
    addDirty(5, 5, 9, 9);
    UnlockSurface(0);
    EXPECT_TRUE(recorder.presented.empty());
    ASSERT_EQ(recorder.invalidated.size(), 1u);
    EXPECT_EQ(recorder.invalidated[0], (PresentedRect{5, 5, 9, 9}));
}

} // namespace
