// A dragged item's picture at the screen's edges: while it moves, the screen
// differs from the one under it only by the picture itself (and the pressed
// cell's look), and a drop where the press began leaves the screen as it was
// before the press, however the edges cut the picture on its way. And a
// picture larger than its cell: output under any part of it takes it off.
#include "containers/tests/item_cells_fixture.h"
#include "core/draw_bracket.h"
#include "toolkit/drawing.h"
#include "toolkit/picture.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using containers_test::bigItem;
using containers_test::bigItemSide;
using containers_test::bigOrange;
using containers_test::ItemCellsTest;
using containers_test::red;
using toolkit_test::ExpectedScreen;

namespace {

// The pressed cell's look under the picture.
constexpr uint32_t pressedLook = 0x3060a0;

// A pattern in which every pixel differs from its neighbours, so a patch put
// back a pixel off shows; its blue is odd, so it is never the picture's red
// nor the pressed look.
uint32_t texel(int32_t x, int32_t y) {
    const uint32_t r = static_cast<uint32_t>(x * 7 + y * 13) % 251;
    const uint32_t g = static_cast<uint32_t>(x * 3 + y) % 256;
    const uint32_t b = static_cast<uint32_t>(x + y * 5) % 128 * 2 + 1;
    return r << 16 | g << 8 | b;
}

// A window's content of that pattern, as large as the screen.
class Texture final : public VXWidget {
  public:
    Texture() : picture(Picture::blank(toolkit_test::screenPixelsWide, toolkit_test::screenPixelsHigh)) {
        setSize(toolkit_test::screenPixelsWide, toolkit_test::screenPixelsHigh);
        const Pixmap& pixels = picture->pixels();
        for (int32_t y = 0; y < pixels.height(); ++y)
            for (int32_t x = 0; x < pixels.width(); ++x) {
                uint8_t* p = pixels.pixelAddress(x, y);
                const uint32_t colour = texel(x, y);
                p[0] = colour & 0xff;
                p[1] = colour >> 8 & 0xff;
                p[2] = colour >> 16 & 0xff;
            }
    }
    void draw(const Rect&) override { picture->drawAt(boundsRect.left, boundsRect.top); }

  private:
    std::unique_ptr<Picture> picture;
};

// A cell to drag from that shows a look of its own under the picture.
class PressedLookCell final : public containers_test::SourceCell {
  public:
    void drawBackground() override { eraseRectWhite(boundsRect, pressedLook); }
};

// A screen-sized window of the pattern under everything, and the cell to
// drag from.
class DragPictureTest : public ItemCellsTest {
  public:
    void SetUp() override {
        ItemCellsTest::SetUp();
        holdingsDragSource = &itemCellDrags();
        auto* shell = new VXPlainShell(toolkit_test::screenPixelsWide, toolkit_test::screenPixelsHigh);
        shell->add(new Texture);
        shell->createFrame(0, 0);
        shells.emplace_back(shell);
    }
    void TearDown() override {
        holdingsDragSource = nullptr;
        ItemCellsTest::TearDown();
    }

    // The source cell's window with its corner at (x, y); the point in the
    // middle of what the screen shows of the cell.
    Point openSource(int32_t x, int32_t y) {
        openCells(x, y, {&source});
        cell = screenAreaOf(source, source.bounds());
        const Rect shown(std::max<int16_t>(cell.left, 0), std::max<int16_t>(cell.top, 0),
                         std::min<int16_t>(cell.right, 799), std::min<int16_t>(cell.bottom, 599));
        return Point(static_cast<int16_t>((shown.left + shown.right) / 2),
                     static_cast<int16_t>((shown.top + shown.bottom) / 2));
    }

    // The screen under the drag with the 64 by 64 picture on top.
    std::string differencesDuringTheDrag(const ExpectedScreen& under) const {
        ExpectedScreen expected = under;
        expected.fill(Rect::fromOriginSize(dragPictureX, dragPictureY, 64, 64), red);
        return expected.differences(screen);
    }

    // The pointer from `at` to p in steps of at most 16 pixels, each taken
    // alone; with a screen under the drag given, every step leaves it with
    // the picture on top.
    void dragTo(Point p, const ExpectedScreen* under = nullptr) {
        const int32_t steps = std::max({std::abs(p.x - at.x) / 16, std::abs(p.y - at.y) / 16, 1});
        const Point from = at;
        for (int32_t step = 1; step <= steps; ++step) {
            screen.movePointer(from.x + (p.x - from.x) * step / steps,
                               from.y + (p.y - from.y) * step / steps);
            screen.runUntilIdle();
            if (!under)
                continue;
            const std::string wrong = differencesDuringTheDrag(*under);
            ASSERT_EQ(wrong, "") << "toward (" << p.x << ", " << p.y << "), step " << step
                                 << " with the picture at (" << dragPictureX << ", " << dragPictureY << ")";
        }
        at = p;
    }

    PressedLookCell source;
    // The source cell on the screen.
    Rect cell;
    Point at;
};

struct EdgePath {
    const char* name;
    // The source window's corner; its cell's picture stands 1 pixel in.
    int32_t windowX, windowY;
    // Where the pointer goes after the press, in turn; it then comes back to
    // the press and drops there.
    std::vector<Point> via;
};

void PrintTo(const EdgePath& path, std::ostream* out) {
    *out << path.name;
}

class DragEdgeTest : public DragPictureTest, public ::testing::WithParamInterface<EdgePath> {};

TEST_P(DragEdgeTest, WhileMovingOnlyThePictureDiffersAndADropWhereThePressBeganLeavesTheScreen) {
    const Point press = openSource(GetParam().windowX, GetParam().windowY);
    const ExpectedScreen before(screen);

    screen.press(press.x, press.y);
    screen.runUntilIdle();
    ASSERT_EQ(dragSource, &source);
    ExpectedScreen under = before;
    under.fill(cell, pressedLook);
    ASSERT_EQ(differencesDuringTheDrag(under), "") << "at the press";
    at = press;
    for (const Point& p : GetParam().via)
        ASSERT_NO_FATAL_FAILURE(dragTo(p, &under));
    ASSERT_NO_FATAL_FAILURE(dragTo(press, &under));
    ASSERT_TRUE(source.wasDragged());

    screen.release(press.x, press.y);
    screen.runUntilIdle();
    EXPECT_EQ(dragSource, nullptr);
    EXPECT_SCREEN(screen, before) << "after the drop";
}

const EdgePath edgePaths[] = {
    {"ThroughTheLeftEdge", 100, 250, {{0, 283}, {0, 420}, {40, 300}}},
    {"NearTheLeftEdgeFromACellRunningOffIt", -20, 250, {{5, 283}, {40, 380}, {3, 420}}},
    {"ThroughTheRightEdge", 600, 250, {{799, 283}, {799, 420}, {760, 300}}},
    {"ThroughTheBottomEdge", 300, 350, {{333, 599}, {450, 599}, {400, 570}}},
    {"ToTheRightEdgeDownToTheBottomAndBack", 600, 400, {{799, 433}, {799, 599}, {620, 599}}},
    {"FromACellRunningOffTheBottom", 300, 560, {{333, 450}, {500, 599}, {300, 599}}},
    {"FromAWindowAboveTheTop", 300, -30, {{333, 200}, {500, 40}, {340, 32}}},
};

INSTANTIATE_TEST_SUITE_P(Paths, DragEdgeTest, ::testing::ValuesIn(edgePaths),
                         [](const auto& info) { return std::string(info.param.name); });

// A window redrawn under the outer band of a picture larger than the cell,
// where a cell-sized picture would not reach: the picture comes off first,
// stays whole on top, and once it moves on the window shows its new colour.
TEST_F(DragPictureTest, OutputUnderThePartOfAPictureBeyondItsCellTakesItOff) {
    source.hold(bigItem);
    const Point press = openSource(100, 250);
    const Point over(400, 300);
    const int32_t left = over.x - bigItemSide / 2;
    toolkit_test::PatchWindow patch =
        toolkit_test::openPatchWindow(left + bigItemSide - 8, over.y - 20, 60, 40, 0x204060);
    std::unique_ptr<VXShell> patchShell(patch.shell);
    screen.runUntilIdle();
    screen.press(press.x, press.y);
    screen.runUntilIdle();
    at = press;
    dragTo(over);
    ASSERT_EQ(dragPictureX, left);

    patch.patch->fill = 0x60a040;
    patch.shell->draw(patch.shell->bounds());
    screen.runUntilIdle();
    const Rect picture = Rect::fromOriginSize(dragPictureX, dragPictureY, bigItemSide, bigItemSide);
    const std::vector<uint32_t> shown = screen.pixelsIn(picture);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), bigOrange), bigItemSide * bigItemSide)
        << "the window's output lies over the picture";

    dragTo(Point(200, 500));
    const std::vector<uint32_t> window = screen.pixelsIn(patch.screenRect());
    EXPECT_EQ(std::count(window.begin(), window.end(), 0x60a040u), 60 * 40)
        << "the saved patch put the old colour back";
    screen.release(200, 500);
    screen.runUntilIdle();
    EXPECT_EQ(dragSource, nullptr);
}

} // namespace
