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
    // The clock at each idle call and the frame the window then shows.
    const struct {
        int32_t ticks;
        const char* shown;
    } steps[] = {{1033, "wfire1"}, {1034, "wfire2"}, {1034, "wfire2"}, {1067, "wfire2"},
                 {1068, "wfire3"}, {1102, "wfire1"}, {1136, "wfire2"}};
    for (const auto& step : steps) {
        platform::setTickCount(step.ticks);
        manager.animateCurrent();
        EXPECT_EQ(recentCursorNames().back(), step.shown) << step.ticks;
    }
    EXPECT_EQ(recentCursorNames(),
              (std::vector<std::string>{"wfire1", "wfire2", "wfire3", "wfire1", "wfire2"}));
}

// Selected again, an animated cursor shows the frame it stood at and then
// starts its frames afresh from that moment.
TEST_F(Cursors, AnAnimatedCursorSelectedAgainRestartsItsFrames) {
    manager.setCursor("wwall");
    platform::setTickCount(1034);
    manager.animateCurrent();
    manager.setCursor("target");
    platform::setTickCount(1050);
    clearRecentCursorNames();
    manager.setCursor("wwall");
    platform::setTickCount(1083); // 33 ticks after the selection: no frame yet
    manager.animateCurrent();
    platform::setTickCount(1084);
    manager.animateCurrent();
    EXPECT_EQ(recentCursorNames(), (std::vector<std::string>{"wwall2", "wwall2"}));
}

TEST_F(Cursors, CrossedVariantShowsAtOnceOnTheCurrentCursor) {
    manager.setCursor("spell");
    manager.setXVariant("spell", 1);
    manager.setXVariant("never added", 1);
    EXPECT_EQ(recentCursorNames(), (std::vector<std::string>{"spell", "xspell"}));
    EXPECT_EQ(manager.currentRecord()->resourceName(), "spell");
}

// Every named cursor of the game, with whether it animates in three frames.
TEST_F(Cursors, EveryGameCursorShowsWithItsFrames) {
    const std::vector<std::string> still{
        "touch",  "target", "atkspll", "fire",     "firestm", "blast",    "ice",      "lightng", "light",
        "dark",   "earth",  "acid",    "spell",    "icebrth", "firbrth",  "path",     "door",    "wait",
        "nice",   "xtouch", "xtarget", "xatkspll", "xfire",   "xfirestm", "xblast",   "xice",    "xlightng",
        "xlight", "xdark",  "xearth",  "xacid",    "xspell",  "xicebrth", "xfirbrth", "xnice"};
    const std::vector<std::string> animated{"wand",  "wice",   "wfire",  "wwall",  "wpath", "wwtr",  "wgras",
                                            "xwice", "xwfire", "xwwall", "xwpath", "xwwtr", "xwgras"};
    for (const auto& [names, frames] : {std::pair{still, false}, std::pair{animated, true}}) {
        for (const std::string& name : names) {
            manager.setCursor(name.c_str());
            ASSERT_EQ(manager.currentRecord()->name, name);
            EXPECT_EQ(manager.currentRecord()->animated, frames ? 1u : 0u) << name;
            EXPECT_EQ(recentCursorNames().back(), frames ? name + "1" : name);
        }
    }
    EXPECT_EQ(manager.setCursor("xwand")->name, "default"); // the first wand has no crossed form
}

} // namespace
