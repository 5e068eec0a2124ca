// The pointer calls, the cursor shapes and the software cursor over its grafmap.
#include "graphics/pointer.h"

#include "frontend/services/surface.h"
#include "graphics/cursor.h"
#include "graphics/grafport.h"
#include "graphics/image_block.h"
#include "graphics/pixel_access.h"
#include "graphics/tests/input_fixture.h"
#include "platform/presenter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the kernel's pointer functions and judges them in two ways: by the state snapshot they
// leave and by the pixels in a small grafmap in memory. The pointer state belongs to the kernel
// and outlives a test, so tests attach a grafmap, set a shape and position, and change the show
// level, and InitPointer later detaches the grafmap. Drawing is checked by comparing the grafmap's
// bytes before and after, since taking the cursor off must bring back what lay under it. The last
// test runs without a fixture and starts the graphics itself.
constexpr uint32_t background = 0x336699;
// The cursor's two colours differ from the background, so one pixel tells whether it was drawn as
// outline, as fill or left alone.
constexpr uint32_t fore = 0x000000;
constexpr uint32_t back = 0xFFFFFF;

// Returns a copy taken at the time of the call, so tests call it again after each change.
pointerState currentPointer() {
    pointerState state{};
    ReadPointerState(&state);
    return state;
}

// A 24-bit grafmap of the kernel's own making, filled with the background.
class TestGrafmap {
  public:
    TestGrafmap(uint16_t width, uint16_t height) {
        map.width = width;
        map.height = height;
        map.bitsPerPixel = 24;
        map.unitX = map.unitY = map.planes = 1;
        EXPECT_EQ(InitBitmap(1, &map), 0);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                Pixels24::store(map.rows[y] + x * 3, background);
    }
    ~TestGrafmap() { CloseBitmap(&map); }
    uint32_t at(int32_t x, int32_t y) const { return Pixels24::load(map.rows[y] + x * 3); }
    // Copies whole rows with their padding, starting at row 0 and relying on the rows lying one
    // after another, so a write into the padding shows up in a comparison too.
    std::vector<uint8_t> bytes() const {
        return std::vector<uint8_t>(map.rows[0], map.rows[0] + map.rowBytes * map.height);
    }
    grafmap map{};
};

class SoftwareCursor : public kernel_test::InputTest {
  protected:
    // Leaves the arrow chosen but hidden at level -1, so a single ShowCursor in a test draws it.
    void SetUp() override {
        InputTest::SetUp();
        ResetCursors();
        CursorColors(fore, back);
        SetPointerGrafmap(&screen.map);
        SetCursorShape(arrowCursor);
    }
    // InitPointer sets the pointer's grafmap to null. This runs before the fixture's members are
    // destroyed, so the kernel has let go of screen when its bitmap is closed.
    void TearDown() override { InitPointer(); }
    TestGrafmap screen{40, 30};
};

using PointerCalls = kernel_test::InputTest;

TEST_F(PointerCalls, InitPointer_ResetsTheCursorAndTrackingAndOpensThePointer) {
    TestGrafmap map(20, 20);
    SetPointerGrafmap(&map.map);
    // The state is first filled with values unlike the reset ones, so that the checks after
    // InitPointer can't pass on leftovers.
    const rect guarded{0, 0, 50, 50};
    ProtectCursor(&guarded);
    ShowCursor();
    PostKeyEvent(keyDownEvent, 42, 0, 1); // Shift held
    PostButtonEvent(buttonDownEvent, 2);
    StopPointer();
    EXPECT_FALSE(currentPointer().open);

    EXPECT_EQ(InitPointer(), 0);
    const pointerState state = currentPointer();
    EXPECT_EQ(state.map, nullptr);
    EXPECT_TRUE(EmptyRect(&state.protectedRect));
    EXPECT_FALSE(state.overlapsProtected);
    EXPECT_EQ(state.showLevel, -1);
    EXPECT_FALSE(state.tracking);
    // A drawn position of (-1, -1) means that no cursor is on the grafmap.
    EXPECT_EQ(state.drawnPosition.x, -1);
    EXPECT_EQ(state.drawnPosition.y, -1);
    EXPECT_TRUE(state.open);
    EXPECT_EQ(state.buttons, 0);
    EXPECT_EQ(state.modifiers, 0) << "no key of an earlier run stays held";
    kernel_test::takeAll();
    eventRecord idle{};
    PeekEvent(1, &idle);
    EXPECT_EQ(idle.modifiers, 0);
    EXPECT_EQ(idle.buttons, 0);
    EXPECT_EQ(QueryMouse(), 0) << "the kernel never reports a device of its own";
}

TEST_F(PointerCalls, SetCursorShape_TakesOnlyIndicesOfTheTable) {
    struct Case {
        int16_t n;
        int16_t expected;
    };
    // The cases run in order and share the state: 9, 8 and -1 are ignored and leave the 3 set by
    // the first case, while 7 and 0, the ends of the table, are taken.
    const Case cases[] = {{3, 3}, {9, 3}, {8, 3}, {-1, 3}, {7, 7}, {0, 0}};
    for (const Case& c : cases) {
        SetCursorShape(c.n);
        EXPECT_EQ(currentPointer().shape, c.expected) << c.n;
    }
}

TEST_F(PointerCalls, GetPointerState_IsRelativeToTheClipRectanglesTopLeftOnTheScreen) {
    grafport window{};
    window.portRect = rect{0, 0, 300, 200};
    window.position = point{100, 50};
    window.clipRect = rect{10, 20, 300, 200};
    SetPort(&window);
    SetPointerPos(150, 100);
    ShowCursor();

    // Level starts at 9, a value the call can't return here, so reading 0 proves that it was
    // written.
    int16_t x = 0, y = 0, level = 9;
    uint16_t buttons = 0;
    GetPointerState(&x, &y, &level, &buttons);
    // The port is a local variable, so it is detached before the test returns.
    SetPort(nullptr);
    // The port's position and the clip rectangle's corner are both taken off: 150 - 100 - 10 = 40
    // and 100 - 50 - 20 = 30.
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(level, 0);
}

TEST_F(PointerCalls, SetPointerPos_MovesTheStateButNotTheLastStoredPosition) {
    SetEventMask(kernel_test::everyEventKind);
    SetPointerPos(70, 80);
    int16_t x = 0, y = 0;
    // Null is accepted for outputs the caller doesn't want.
    GetPointerState(&x, &y, nullptr, nullptr);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 80);
    EXPECT_EQ(currentPointer().lastPosition.x, 0);
    EXPECT_EQ(MovePointer(70, 80, 0), 1) << "the last stored position was still (0, 0)";
}

TEST_F(SoftwareCursor, ShowCursor_DrawsTheShapeLessItsHotSpotAndHideCursorRestores) {
    const std::vector<uint8_t> before = screen.bytes();
    SetPointerPos(10, 10);
    ShowCursor();
    // The arrow's tip is its hot spot; its second column is outline and fill.
    EXPECT_EQ(screen.at(10, 10), fore);
    EXPECT_EQ(screen.at(11, 12), back);
    EXPECT_EQ(screen.at(11, 10), background) << "outside the mask";
    EXPECT_EQ(currentPointer().drawnPosition.x, 10);
    EXPECT_EQ(currentPointer().drawnPosition.y, 10);

    // Changing the shape while the cursor is shown redraws it at once: the saved pixels go back
    // first, then the new shape is drawn at the same position.
    SetCursorShape(crossCursor);
    EXPECT_EQ(screen.at(10, 10), background) << "the arrow was taken off; the cross is open at its centre";
    EXPECT_EQ(screen.at(10, 4), fore) << "the cross is centred on its hot spot";

    HideCursor();
    EXPECT_EQ(screen.bytes(), before);
    EXPECT_EQ(currentPointer().drawnPosition.x, -1);
    EXPECT_EQ(currentPointer().showLevel, -1);
}

TEST_F(SoftwareCursor, ShowCursor_DrawsOnlyThePartOnTheGrafmap) {
    struct Case {
        int16_t shape;
        int16_t x, y;
        bool drawn;
    };
    // The grafmap's block is exactly its size, so a stray pixel is caught.
    const Case cases[] = {
        {arrowCursor, 38, 28, true},  {crossCursor, 0, 0, true},   {arrowCursor, 39, 0, true},
        {arrowCursor, 40, 10, false}, {crossCursor, -9, 5, false}, {handCursor, -1000, 32000, false},
    };
    const std::vector<uint8_t> before = screen.bytes();
    for (const Case& c : cases) {
        SetCursorShape(c.shape);
        // The cursor is hidden here, so the move draws nothing. At (38, 28) the later ShowCursor
        // has just columns 38 and 39 and rows 28 and 29 to draw in; at x = 40 the arrow begins
        // past the last column and nothing is left.
        SetPointerPos(c.x, c.y);
        ShowCursor();
        // When nothing falls on the grafmap the drawn position stays -1, so HideCursor has nothing
        // to put back.
        EXPECT_EQ(currentPointer().drawnPosition.x, c.drawn ? c.x : -1) << c.x << ", " << c.y;
        EXPECT_EQ(screen.bytes() != before, c.drawn) << c.x << ", " << c.y;
        HideCursor();
        EXPECT_EQ(screen.bytes(), before) << c.x << ", " << c.y;
    }
}

TEST_F(SoftwareCursor, ShowLevels_NestAndTheCursorIsDrawnOnlyAtZero) {
    SetPointerPos(5, 5);
    // The level goes from -1 to -2 here, then -1, 0 and 0 again with the three ShowCursor calls.
    // Because it stops at 0, the single HideCursor at the end is enough to remove the cursor.
    HideCursor();
    ShowCursor();
    EXPECT_EQ(currentPointer().showLevel, -1);
    EXPECT_EQ(screen.at(5, 5), background);
    ShowCursor();
    ShowCursor();
    EXPECT_EQ(currentPointer().showLevel, 0) << "never above 0";
    EXPECT_EQ(screen.at(5, 5), fore);
    HideCursor();
    EXPECT_EQ(screen.at(5, 5), background);
}

TEST_F(SoftwareCursor, WindowThreadMoves_LeaveTheDrawnCursorUntilTheGameThreadShowsItAgain) {
    SetPointerPos(2, 3);
    ShowCursor();
    // MovePointer updates the position without touching pixels, so the arrow stays at (2, 3).
    MovePointer(20, 10, 0);
    EXPECT_EQ(currentPointer().drawnPosition.x, 2);
    EXPECT_EQ(screen.at(2, 3), fore);

    // The level is already 0, yet this call still moves the drawn cursor to the stored position.
    ShowCursor();
    EXPECT_EQ(screen.at(2, 3), background);
    EXPECT_EQ(screen.at(20, 10), fore);
    // Unlike MovePointer, SetPointerPos redraws a shown cursor itself.
    SetPointerPos(30, 20);
    EXPECT_EQ(screen.at(20, 10), background);
    EXPECT_EQ(screen.at(30, 20), fore);
}

TEST_F(SoftwareCursor, ProtectedRectangle_OverlapFollowsTheCursorRectangle) {
    struct Case {
        int16_t x, y;
        bool overlaps;
    };
    // The arrow covers (x, y) to (x + 16, y + 16); the rectangle is {30, 30, 40, 40}.
    const Case cases[] = {{14, 14, false}, {15, 15, true}, {39, 39, true}, {40, 30, false}, {30, 40, false}};
    const rect guarded{30, 30, 40, 40};
    ProtectCursor(&guarded);
    for (const Case& c : cases) {
        MovePointer(c.x, c.y, 0);
        EXPECT_EQ(currentPointer().overlapsProtected, c.overlaps) << c.x << ", " << c.y;
    }
    // The pointer still stands at (30, 40) from the last case, where the arrow missed. Changing
    // the shape alone must work out the overlap again.
    SetCursorShape(crossCursor);
    EXPECT_TRUE(currentPointer().overlapsProtected) << "the cross at (30, 40) reaches up to 33";
    ProtectCursor(nullptr);
    EXPECT_FALSE(currentPointer().overlapsProtected);
}

// A 1-bit image block of width x height whose rows all hold pattern.
std::vector<uint8_t> oneBitBlock(uint16_t width, uint16_t height, uint8_t pattern,
                                 uint16_t bitsPerPixel = 1) {
    // Rows are padded to 16 bits: a width of 24 gives 39 / 16 * 2 = 4 bytes, a width of 16 gives
    // 2.
    const auto rowBytes = static_cast<uint16_t>((width + 15) / 16 * 2);
    std::vector<uint8_t> block(imageHeaderSize + rowBytes * height, pattern);
    storeImageHeader(block.data(), {width, height, 0, 0, rowBytes, bitsPerPixel, 1});
    return block;
}

TEST_F(SoftwareCursor, DefineCursor_TakesTwoOneBitBlocksOfOneSize) {
    // In each byte the first four pixels are set and the next four clear, under a mask that is set
    // throughout, so columns alternate between four of fore and four of back.
    const std::vector<uint8_t> image = oneBitBlock(24, 2, 0xF0);
    const std::vector<uint8_t> mask = oneBitBlock(24, 2, 0xFF);
    struct Case {
        const char* what;
        int16_t n;
        std::vector<uint8_t> image, mask;
        int32_t expected;
    };
    const Case rejected[] = {
        {"shape 8", 8, image, mask, 0},
        {"8-bit image", 1, oneBitBlock(24, 2, 0, 8), mask, 0},
        {"mask of another width", 1, image, oneBitBlock(16, 2, 0xFF), 0},
        {"empty image", 1, oneBitBlock(0, 0, 0), oneBitBlock(0, 0, 0), 0},
    };
    for (const Case& c : rejected)
        EXPECT_EQ(DefineCursor(c.n, c.image.data(), c.mask.data(), 0, 0), c.expected) << c.what;
    // A missing block answers -1, apart from the 0 for blocks or indices that are refused.
    EXPECT_EQ(DefineCursor(1, nullptr, mask.data(), 0, 0), -1);

    // Wider than the built-in shapes: the save area grows with it.
    const std::vector<uint8_t> before = screen.bytes();
    ASSERT_EQ(DefineCursor(1, image.data(), mask.data(), 12, 1), 1);
    SetCursorShape(1);
    SetPointerPos(20, 10);
    ShowCursor();
    // With the hot spot (12, 1) the shape covers x from 8 to 31 and y from 9 to 10. Pixel 12 is
    // column 4, the first clear one, and 31 is column 23, the last. Pixel 32 would be the row's
    // padding, whose mask bits are set as well, so it must stay background.
    EXPECT_EQ(screen.at(8, 9), fore);
    EXPECT_EQ(screen.at(12, 10), back);
    EXPECT_EQ(screen.at(31, 10), back);
    EXPECT_EQ(screen.at(32, 10), background);
    HideCursor();
    EXPECT_EQ(screen.bytes(), before);
}

TEST_F(SoftwareCursor, CursorOnTheScreenGrafmap_ReportsWhatItDrew) {
    platform::RecordingPresenter presenter;
    setSurfacePresenter(&presenter);
    setApplicationActive(true);
    // The screen variables are shared by the whole program, so they are saved here and put back
    // before the check.
    const int32_t width = screenWidth, height = screenHeight;
    grafmap* const screenBefore = screenGrafmap;
    screenWidth = 800;
    screenHeight = 600;
    screenGrafmap = &screen.map;
    SetPointerPos(3, 4);
    ShowCursor();
    HideCursor();
    screenGrafmap = screenBefore;
    screenWidth = width;
    screenHeight = height;
    setSurfacePresenter(nullptr);
    // The arrow's 16 by 16 rectangle at (3, 4) is reported twice, once for drawing and once for
    // restoring.
    const platform::PresentedRect drawn{3, 4, 19, 20};
    EXPECT_EQ(presenter.presented, (std::vector<platform::PresentedRect>{drawn, drawn}));
}

TEST(PointerStartUp, StartGraphics_BuildsTheShapesAndClearsTheProtectedRectangle) {
    const rect guarded{0, 0, 10, 10};
    // A rectangle with an area is set first, so that finding it empty shows that StartGraphics
    // cleared it.
    ProtectCursor(&guarded);
    ASSERT_EQ(StartGraphics(30, 40, 24, nullptr), 1);
    const rect cleared = currentPointer().protectedRect;
    EXPECT_TRUE(EmptyRect(&cleared));

    TestGrafmap map(40, 30);
    InitPointer();
    SetPointerGrafmap(&map.map);
    SetCursorShape(arrowCursor);
    SetPointerPos(1, 1);
    ShowCursor();
    EXPECT_EQ(map.at(1, 1), fore) << "the arrow was built at start-up";
    // Detaches the local grafmap before its destructor closes the bitmap.
    InitPointer();
}

} // namespace
