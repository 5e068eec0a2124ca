// The cursor manager: selection keeps the previous cursor one step back,
// animated cursors cycle their frames, and what the window is asked to show.
#include "frontend/services/cursors.h"
#include "map/cursor_manager.h"
#include "platform/tick_clock.h"

#include <gtest/gtest.h>

namespace {

class Cursors : public ::testing::Test {
  protected:
    Cursors() {
        platform::setTickCount(1000);
        manager.addGameCursors();
        clearRecentCursorNames();
    }
    ~Cursors() override { platform::resumeTickClock(); }
    CursorManager manager;
};

TEST_F(Cursors, RestorePreviousGoesBackToTheCursorBefore) {
    manager.setCursor("target");
    manager.setCursor("touch");
    EXPECT_EQ(manager.restorePrevious()->name, "target");
    EXPECT_EQ(recentCursorNames(), (std::vector<std::string>{"target", "touch", "target"}));
}

TEST_F(Cursors, DefaultIsTheStandardArrowAndUnknownNamesShowIt) {
    manager.setCursor("fire");
    EXPECT_EQ(manager.setCursor("no such cursor")->name, "default");
    EXPECT_EQ(currentFrontCursor(), FrontCursor::standardArrow);
    EXPECT_EQ(recentCursorNames(), (std::vector<std::string>{"fire", "#32512"}));
}

TEST_F(Cursors, SelectingTwiceOrAddingAgainChangesNothing) {
    manager.setCursor("ice");
    CursorRecord* ice = manager.currentRecord();
    CursorRecord* before = ice->prev;
    manager.select(ice);
    EXPECT_EQ(ice->prev, before);
    manager.add("ice", true);
    EXPECT_EQ(manager.find("ice"), ice);
    EXPECT_EQ(ice->animated, 0u);
}

TEST_F(Cursors, AnimatedCursorChangesFrameOnlyAfterMoreThan33Ticks) {
    manager.setCursor("wfire");
    platform::setTickCount(1033);
    manager.animateCurrent();
    platform::setTickCount(1034);
    manager.animateCurrent();
    manager.animateCurrent();
    platform::setTickCount(1068);
    manager.animateCurrent();
    platform::setTickCount(1102);
    manager.animateCurrent();
    EXPECT_EQ(recentCursorNames(), (std::vector<std::string>{"wfire1", "wfire2", "wfire3", "wfire1"}));
}

TEST_F(Cursors, CrossedVariantShowsAtOnceOnTheCurrentCursor) {
    manager.setCursor("spell");
    manager.setXVariant("spell", 1);
    manager.setXVariant("never added", 1);
    EXPECT_EQ(recentCursorNames(), (std::vector<std::string>{"spell", "xspell"}));
    EXPECT_EQ(manager.currentRecord()->resourceName(), "spell");
}

} // namespace
