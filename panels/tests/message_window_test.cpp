// The message window on the headless screen: where its lines sit, what an
// owed redraw and a flush show, the arrow pictures as the view scrolls, the
// arrows' repeat, and the host text reaching it through its sink.
#include "panels/message_window.h"

#include "core/host_stream_parser.h"
#include "core/tests/solid_drag_picture.h"
#include "graphics/grafport.h"
#include "panels/tests/panel_fixture.h"
#include "toolkit/font.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t wx = 300, wy = 200;
constexpr uint32_t paper = 0x808080;
constexpr uint16_t upperBase = 2307, lowerBase = 2315;

// The arrow pictures 2301 to 2316, each its own colour.
uint32_t arrowColour(uint16_t id) {
    return 0x0f0000u * (id - 2300u) + 0x40;
}

class MessageWindowTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        REQUIRE_SIX_BY_TWELVE();
        archive.putSolid("DOBS", 2317, 226, 149, paper);
        for (uint16_t id = 2301; id <= 2316; ++id)
            archive.putSolid("DOBS", id, 226, 21, arrowColour(id));
        archive.open();
        window = new MessageWindow(archive.file(), 226, 149, 150, systemFont, 226, 21, "DOBS", 2317,
                                   upperBase, lowerBase, 13, 21);
        openWith(window, wx, wy);
        window->flush();
    }
    // The first screen row of the text area where colour shows.
    int32_t inkRow(uint32_t colour) const {
        for (int32_t y = wy + 21; y < wy + 170; ++y)
            for (int32_t x = wx + 13; x < wx + 200; ++x)
                if (screen.pixel(x, y) == colour)
                    return y - (wy + 21);
        return -1;
    }
    void fill(int32_t lineCount) {
        for (int32_t i = 0; i < lineCount; ++i)
            window->appendText("line\r", 0x202020, false);
        window->appendText("last", 0x202020, false);
        window->flush();
    }

    panels_test::TestGameArchive archive;
    MessageWindow* window = nullptr;
};

TEST_F(MessageWindowTest, IsBuiltAtItsSizeWithItsArrowsInPlace) {
    EXPECT_EQ(window->bounds().width(), 226);
    EXPECT_EQ(window->bounds().height(), 191);
    EXPECT_EQ(window->visibleLines(), 12);
    EXPECT_EQ(window->upperArrow()->spotY(), 1);
    EXPECT_EQ(window->lowerArrow()->spotY(), 168);
    EXPECT_EQ(screen.pixel(wx + 100, wy + 5), arrowColour(upperBase));
    EXPECT_EQ(screen.pixel(wx + 100, wy + 180), arrowColour(lowerBase));
    EXPECT_EQ(screen.pixel(wx + 100, wy + 100), paper);
}

// The text area ends where the lower arrow begins (168, 147 rows below the
// text origin), so the newest line is whole above it.
TEST_F(MessageWindowTest, ThreeLinesOfTwelvePixelsSitAt111And123And135AboveTheLowerArrow) {
    window->appendText("mmm", 0xff0000, true);
    const int32_t ink = inkRow(0xff0000) - 135;
    ASSERT_GE(ink, 0);
    window->appendText("\r", 0, true);
    window->appendText("mmm", 0x00ff00, true);
    window->appendText("\r", 0, true);
    window->appendText("mmm", 0x0000ff, true);
    EXPECT_EQ(inkRow(0xff0000), 111 + ink);
    EXPECT_EQ(inkRow(0x00ff00), 123 + ink);
    EXPECT_EQ(inkRow(0x0000ff), 135 + ink);
    const uint32_t arrow = arrowColour(window->lowerArrow()->pictureId());
    for (int32_t y = wy + 168; y < wy + 189; ++y)
        for (int32_t x = wx; x < wx + 226; ++x)
            ASSERT_EQ(screen.pixel(x, y), arrow) << "at (" << x - wx << ", " << y - wy << ")";
}

TEST_F(MessageWindowTest, TextAppendedWithoutRedrawShowsAtTheFlush) {
    window->appendText("mmm", 0xff0000, false);
    window->appendChar('m', 0xff0000, false);
    EXPECT_EQ(inkRow(0xff0000), -1);
    EXPECT_EQ(messageRedrawPending, 1);
    window->flush();
    EXPECT_NE(inkRow(0xff0000), -1);
    EXPECT_EQ(messageRedrawPending, 0);
}

TEST_F(MessageWindowTest, AppendTextFlipsTheArrowFramesAndAppendCharDoesNot) {
    window->appendChar('a', 0, true);
    EXPECT_EQ(window->upperArrow()->pictureId(), upperBase);
    window->appendText("b", 0, false);
    EXPECT_EQ(window->upperArrow()->pictureId(), upperBase); // shows at the next redraw
    window->flush();
    EXPECT_EQ(window->upperArrow()->pictureId(), upperBase + 1);
    EXPECT_EQ(window->lowerArrow()->pictureId(), lowerBase + 1);
    EXPECT_EQ(screen.pixel(wx + 100, wy + 5), arrowColour(upperBase + 1));
}

TEST_F(MessageWindowTest, WithFewerLinesThanVisibleNeitherArrowScrolls) {
    fill(5);
    window->scrollUp();
    window->scrollDown();
    EXPECT_EQ(window->scrollPosition(), 0);
    EXPECT_EQ(window->upperArrow()->pictureId() - window->animationFrame(), upperBase);
}

TEST_F(MessageWindowTest, ArrowPicturesShowHowFarTheViewLiesFromEachEnd) {
    fill(200); // 150 lines in use, 12 visible: a step of 46 lines
    struct Case {
        int32_t scroll;
        uint16_t upper, lower;
    } cases[] = {{0, 2301, 2315},  {1, 2301, 2313},  {45, 2301, 2313},  {46, 2303, 2313}, {47, 2303, 2311},
                 {92, 2305, 2311}, {93, 2305, 2309}, {137, 2305, 2309}, {138, 2307, 2309}};
    int32_t scrolled = 0;
    for (const Case& c : cases) {
        while (scrolled < c.scroll) {
            window->scrollUp();
            ++scrolled;
        }
        ASSERT_EQ(window->scrollPosition(), c.scroll);
        const int32_t frame = window->animationFrame();
        EXPECT_EQ(window->upperArrow()->pictureId(), c.upper + frame) << c.scroll;
        EXPECT_EQ(window->lowerArrow()->pictureId(), c.lower + frame) << c.scroll;
        EXPECT_EQ(screen.pixel(wx + 100, wy + 5), arrowColour(static_cast<uint16_t>(c.upper + frame)));
        EXPECT_EQ(screen.pixel(wx + 100, wy + 180), arrowColour(static_cast<uint16_t>(c.lower + frame)));
    }
    window->scrollUp(); // already at the oldest text
    EXPECT_EQ(window->scrollPosition(), 138);
}

// Each step redraws the view and flips both arrows' frames on the screen; a
// step back down shows the screen as it was.
TEST_F(MessageWindowTest, EachScrollStepShowsTheViewAndFlipsTheArrows) {
    for (int32_t i = 0; i < 19; ++i)
        window->appendText("line\r", 0x202020, false);
    window->appendText("mmm", 0xff0000, false);
    window->flush();
    const Rect area = Rect::fromOriginSize(wx, wy, 226, 191);
    const std::vector<uint32_t> newest = screen.pixelsIn(area);
    ASSERT_NE(inkRow(0xff0000), -1);
    const int32_t frame = window->animationFrame();
    // 20 lines in use, 12 visible: the upper arrow one step from its base.
    EXPECT_EQ(screen.pixel(wx + 100, wy + 5), arrowColour(static_cast<uint16_t>(2305 + frame)));
    EXPECT_EQ(screen.pixel(wx + 100, wy + 180), arrowColour(static_cast<uint16_t>(2315 + frame)));
    window->scrollUp();
    EXPECT_EQ(inkRow(0xff0000), -1) << "the newest line lies below the view";
    EXPECT_EQ(screen.pixel(wx + 100, wy + 5), arrowColour(static_cast<uint16_t>(2305 + (frame ^ 1))));
    EXPECT_EQ(screen.pixel(wx + 100, wy + 180), arrowColour(static_cast<uint16_t>(2313 + (frame ^ 1))));
    window->scrollDown();
    EXPECT_EQ(screen.pixelsIn(area), newest);
}

// A flush with nothing owed still copies the window to the screen (its
// arrows and its text area; the rows around them are see-through).
TEST_F(MessageWindowTest, AFlushWithNothingOwedShowsTheWindowAgain) {
    const Rect area = Rect::fromOriginSize(wx + 1, wy + 2, 224, 185);
    const std::vector<uint32_t> shown = screen.pixelsIn(area);
    ASSERT_EQ(messageRedrawPending, 0);
    grafport* previous = currentPort();
    selectPort(screenPort);
    eraseRectWhite(area, 0x00ff00);
    selectPort(previous);
    ASSERT_EQ(screen.pixel(wx + 100, wy + 100), 0x00ff00u);
    window->flush();
    EXPECT_EQ(screen.pixelsIn(area), shown);
}

// The step between arrow pictures is a third of the lines beyond the view,
// rounded up: 16 lines with 12 visible give a step of 2.
TEST_F(MessageWindowTest, TheArrowStepIsAThirdOfTheLinesBeyondTheViewRoundedUp) {
    MessageWindow small(archive.file(), 226, 149, 16, systemFont, 226, 21, "DOBS", 2317, upperBase, lowerBase,
                        13, 21);
    for (int32_t i = 0; i < 15; ++i)
        small.appendText("line\r", 0x202020, false);
    small.appendText("last", 0x202020, true);
    ASSERT_EQ(small.store().linesUsed(), 16);
    // (16 - 12 - 1) / 2 steps of lines above the view.
    EXPECT_EQ(small.upperArrow()->pictureId() - small.animationFrame(), upperBase - 2 - 2);
    for (int32_t i = 0; i < 3; ++i)
        small.scrollUp();
    EXPECT_EQ(small.lowerArrow()->pictureId() - small.animationFrame(), lowerBase - 2 - 2);
}

// A font change redraws the window and shows it at once.
TEST_F(MessageWindowTest, AFontChangeShowsTheWindowAnew) {
    window->appendText("mmm", 0xff0000, false);
    ASSERT_EQ(inkRow(0xff0000), -1);
    window->setFont(systemFont);
    EXPECT_NE(inkRow(0xff0000), -1);
}

TEST_F(MessageWindowTest, HoldingAnArrowScrollsAtOnceThenAfter25Ticks) {
    fill(40);
    screen.press(wx + 100, wy + 5);
    screen.runUntilIdle();
    EXPECT_EQ(window->scrollPosition(), 1);
    screen.advanceTicks(25);
    screen.runUntilIdle();
    EXPECT_EQ(window->scrollPosition(), 2);
    screen.release(wx + 100, wy + 5);
    screen.runUntilIdle();
    screen.press(wx + 100, wy + 180, buttonLeft);
    screen.runUntilIdle();
    EXPECT_EQ(window->scrollPosition(), 1);
    screen.release(wx + 100, wy + 180);
    screen.runUntilIdle();
}

TEST_F(MessageWindowTest, HostTextReachesTheWindowThroughItsSink) {
    MessageWindowSink sink(*window);
    sink.appendMessageChar('\r');
    for (char c : std::string("mmm"))
        sink.appendMessageChar(static_cast<uint8_t>(c));
    EXPECT_EQ(inkRow(0), -1);
    sink.flushMessages();
    EXPECT_NE(inkRow(0), -1);
    EXPECT_EQ(TextStore::lineText(window->store().newestLine()), "mmm");
    sink.enablePanelButtons(); // nothing to hand it to
}

TEST_F(MessageWindowTest, AHostTextShowsUnderTheDraggedPictureAndItsDropLeavesTheText) {
    MessageWindowSink sink(*window);
    core_test::CoreBracket core;
    HostCallRecorder others;
    HostStreamParser parser(HostMessageSinks{others, others, others, sink, core, others});
    // Over the start of the newest line.
    const Rect place = Rect::fromOriginSize(wx + 10, wy + 21 + 128, 40, 24);
    core_test::SolidDragPicture picture(place, 0xff00ff);
    picture.start();
    for (const char c : std::string("Dmmmmmmmmmmmmmmmmmmmm"))
        parser.feed(static_cast<uint8_t>(c));
    parser.feed(0);
    const auto inkIn = [this](int32_t left, int32_t right) {
        for (int32_t y = wy + 21 + 128; y < wy + 21 + 152; ++y)
            for (int32_t x = left; x < right; ++x)
                if (screen.pixel(x, y) == 0)
                    return true;
        return false;
    };
    EXPECT_EQ(screen.pixel(place.left + 20, place.top + 12), 0xff00ffu) << "the text lies over the picture";
    EXPECT_EQ(screen.pixel(place.left, place.top), 0xff00ffu);
    EXPECT_TRUE(inkIn(place.right, place.right + 40));
    picture.drop();
    EXPECT_TRUE(inkIn(place.left, place.right)) << "the saved patch put the old lines back";
}

TEST_F(MessageWindowTest, AFontChangeKeepsTheScrollPosition) {
    fill(40);
    for (int32_t i = 0; i < 20; ++i)
        window->scrollUp();
    Font empty(nullptr, 0); // falls back to the kernel's own font
    window->setFont(&empty);
    EXPECT_EQ(window->scrollPosition(), 20);
    EXPECT_GT(window->visibleLines(), 0);
    window->scrollDown();
    EXPECT_EQ(window->scrollPosition(), 19);
    window->setFont(systemFont);
}

} // namespace
