// The border, shadow and title frames on the headless screen: their sizes
// and where the client lies, the title bar with a close button from a
// "BTNS" record of the system archive, what a press on each part does, the
// title's active and inactive colours and the resize cursors.
#include "toolkit/title_frame.h"

#include "graphics/pointer.h"
#include "resources/resource_file.h"
#include "toolkit/color_scheme.h"
#include "toolkit/event_manager.h"
#include "toolkit/tests/controls_fixture.h"
#include "toolkit/tests/picture_fixture.h"
#include "toolkit/vx_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using toolkit_test::ColourPatch;
using toolkit_test::CountCallback;

constexpr uint32_t red = 0xff0000;

// A shell opened in any frame kind, as the shell kinds open theirs.
class FramedShell : public VXTitleShell {
  public:
    FramedShell(int32_t width, int32_t height) : VXTitleShell(width, height, "") {}
    template <class Frame, class... Extra> Frame* openIn(int32_t x, int32_t y, Extra... extra) {
        layout();
        realize();
        auto* frame = new Frame(this, boundsRect.width(), boundsRect.height(), extra...);
        VXShell::openIn(frame, x, y, frameNormal);
        refresh();
        focusNext();
        return frame;
    }
};

int16_t cursorShape() {
    pointerState state{};
    ReadPointerState(&state);
    return state.shape;
}

class FrameKinds : public toolkit_test::WindowTest {
  protected:
    void SetUp() override {
        // Close button pictures 1 and 2, 16 by 14, in a "BTNS" archive.
        for (uint16_t id = 1; id <= 2; ++id)
            buttons.put(id, toolkit_test::soundRecord(16, 14, 24, id));
        saved = systemArchive;
        systemArchive = &buttons.open();
    }
    void TearDown() override {
        shells.clear();
        systemArchive = saved;
    }
    FramedShell* client(int32_t width, int32_t height, uint32_t colour = red) {
        auto* shell = new FramedShell(width, height);
        shell->add(new ColourPatch(width, height, colour));
        shells.emplace_back(shell);
        return shell;
    }

    toolkit_test::PictureArchive buttons{"BTNS", "buttons"};
    ResourceFile* saved = nullptr;
};

TEST_F(FrameKinds, EachKindMeasuresItsDecorationAroundTheClient) {
    struct Case {
        const char* name;
        std::function<FrameShell*(FramedShell*)> open;
        Rect frame;  // on the screen
        Point inset; // of the client in the frame
    };
    const Case cases[] = {
        {"plain", [](FramedShell* s) { return s->openIn<PlainFrame>(50, 40); }, {50, 40, 249, 139}, {0, 0}},
        {"border", [](FramedShell* s) { return s->openIn<BorderFrame>(50, 40); }, {50, 40, 255, 145}, {3, 3}},
        {"shadow", [](FramedShell* s) { return s->openIn<ShadowFrame>(50, 40); }, {50, 40, 251, 141}, {1, 1}},
        {"title",
         [](FramedShell* s) { return s->openIn<TitleFrame>(50, 40, static_cast<Callback*>(nullptr)); },
         {50, 40, 255, 165},
         {3, 23}},
    };
    for (const Case& c : cases) {
        FramedShell* shell = client(200, 100);
        FrameShell* frame = c.open(shell);
        EXPECT_EQ(frame->screenRect(), c.frame) << c.name;
        const grafport* port = shell->placement();
        EXPECT_EQ(port->position.x, c.frame.left + c.inset.x) << c.name;
        EXPECT_EQ(port->position.y, c.frame.top + c.inset.y) << c.name;
        EXPECT_EQ(screen.pixel(c.frame.left + c.inset.x, c.frame.top + c.inset.y), red) << c.name;
        shell->destroyWindow();
    }
}

TEST_F(FrameKinds, TheCloseButtonSitsAtTheRightEndOfTheBarAndFiresWithoutDragging) {
    int32_t closed = 0;
    FramedShell* shell = client(200, 100);
    auto* frame = shell->openIn<TitleFrame>(50, 40, static_cast<Callback*>(new CountCallback(&closed)));
    frame->setTitle("Inventory");
    screen.runUntilIdle();
    // The bar runs from (3, 3) to (202, 22) of the frame; the button's right
    // edge is 2 inside the bar's, its top 3 below the bar's.
    EXPECT_EQ(frame->titleBar()->bounds(), Rect(3, 3, 202, 22));
    EXPECT_EQ(frame->titleLabel()->bounds().top, 3);
    VXWidget* button = frame->titleBar()->children().first();
    button = frame->titleBar()->childAfter(button);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->bounds(), Rect(185, 6, 200, 19));
    screen.click(50 + 190, 40 + 10);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(shell->windowX(), 50);
    EXPECT_EQ(shell->windowY(), 40);
}

TEST_F(FrameKinds, APressOnTheTitleOrTheBorderDragsTheWindow) {
    FramedShell* shell = client(200, 100);
    shell->openIn<TitleFrame>(50, 40, static_cast<Callback*>(nullptr));
    const Point parts[] = {{50, 10}, {1, 60}}; // the title text, the left border, in the window
    int32_t x = 50, y = 40;
    for (Point part : parts) {
        const Point p(static_cast<int16_t>(x + part.x), static_cast<int16_t>(y + part.y));
        screen.press(p.x, p.y);
        screen.runUntilIdle();
        screen.movePointer(p.x + 30, p.y - 10);
        screen.release(p.x + 30, p.y - 10);
        screen.runUntilIdle();
        x += 30, y -= 10;
        EXPECT_EQ(shell->windowX(), x) << part.x;
        EXPECT_EQ(shell->windowY(), y) << part.x;
    }
}

TEST_F(FrameKinds, TheTitleShowsTheInactiveColoursWhileAnotherWindowIsActive) {
    FramedShell* titled = client(200, 100);
    titled->openIn<TitleFrame>(50, 40, static_cast<Callback*>(nullptr));
    screen.runUntilIdle();
    const uint32_t active = colorScheme->colour(ColorScheme::activeTitleBackground);
    const uint32_t inactive = colorScheme->colour(ColorScheme::inactiveTitleBackground);
    ASSERT_NE(active, inactive);
    EXPECT_EQ(screen.pixel(150, 45), active);
    FramedShell* other = client(100, 50, 0x0000ff);
    other->openIn<PlainFrame>(400, 300);
    screen.runUntilIdle();
    EXPECT_EQ(screen.pixel(150, 45), inactive);
    screen.click(150, 45);
    EXPECT_EQ(screen.pixel(150, 45), active);
}

// A new title shows at once in the bar of a window that is open, and the old
// one is gone from it.
TEST_F(FrameKinds, ANewTitleIsDrawnAtOnceOverTheOld) {
    FramedShell* shell = client(200, 100);
    auto* frame = shell->openIn<TitleFrame>(50, 40, static_cast<Callback*>(nullptr));
    screen.runUntilIdle();
    Rect inside = toolkit_test::boundsOnScreen(frame->titleLabel());
    inside.expand(-1, -1);
    const uint32_t background = colorScheme->colour(ColorScheme::activeTitleBackground);
    const auto inked = [&] {
        const std::vector<uint32_t> pixels = screen.pixelsIn(inside);
        return pixels.size() - static_cast<size_t>(std::count(pixels.begin(), pixels.end(), background));
    };
    ASSERT_EQ(inked(), 0u) << "an empty title";

    frame->setTitle("Inventory");
    const std::vector<uint32_t> titled = screen.pixelsIn(inside);
    EXPECT_GT(inked(), 20u) << "the new title shows";
    frame->setTitle("");
    EXPECT_EQ(inked(), 0u) << "the old title is left in the bar";
    frame->setTitle("Inventory");
    EXPECT_EQ(screen.pixelsIn(inside), titled);
}

TEST_F(FrameKinds, ResizeHandlesShowCornerAndEdgeCursors) {
    FramedShell* shell = client(200, 100);
    shell->openIn<TitleFrame>(50, 40, static_cast<Callback*>(nullptr));
    screen.movePointer(51, 41); // the top-left corner
    screen.runUntilIdle();
    EXPECT_EQ(cursorShape(), 3);
    screen.movePointer(150, 41); // the top edge
    screen.runUntilIdle();
    EXPECT_EQ(cursorShape(), 2);
    screen.movePointer(150, 100); // the client
    screen.runUntilIdle();
    EXPECT_EQ(cursorShape(), 0);
}

} // namespace
