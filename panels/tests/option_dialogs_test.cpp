// The option dialogs run modally and answered by scripted clicks: the game
// options sending the pause mask behind the prefix byte, Cancel sending
// nothing, the latch showing the host's last report; the client options
// rewriting "morvane.prm", re-fonting the message window only when the size
// changed, restarting animations only when the level changed, keeping the
// advertisement view while the host wants it, and Cancel changing nothing.
#include "panels/option_dialogs.h"

#include "core/preferences.h"
#include "panels/message_window.h"
#include "panels/tests/command_fixture.h"
#include "toolkit/font.h"
#include "toolkit/tests/dialogs_fixture.h"
#include "toolkit/tests/font_fixture.h"
#include "toolkit/vx_widget.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Noted final : MapOptionControls,
                     HoldingsOptionControls,
                     StatusPanelOptionControls,
                     AdvertisementControls {
    void restartAnimations() override { calls.push_back("restart animations"); }
    void setLightRadiusLimit(bool on) override { limit = on; }
    void reopenSavedWindows() override { calls.push_back("reopen windows"); }
    void redrawPileLists() override { calls.push_back("pile lists"); }
    void restartHandAnimations() override { calls.push_back("hand views"); }
    void closeAdView() override { calls.push_back("close ads"); }
    std::vector<std::string> calls;
    int limit = -1;
};

class OptionDialogsTest : public panels_test::CommandTest {
  protected:
    void SetUp() override {
        archive.putSolid("DOBS", 2002, 460, 460, 0x223344);
        archive.putSolid("DOBS", 2003, 460, 460, 0x334422);
        for (uint16_t id : {1750, 1751})
            archive.putSolid("DOBS", id, 20, 20, 0x10u * id);
        for (uint16_t id : {1752, 1753, 1758, 1759})
            archive.putSolid("DOBS", id, 60, 24, 0x20u * id);
        CommandTest::SetUp();
        // "morvane.prm" is written in a folder of the test's own (tests run
        // side by side); the archive stays open from where it was made.
        const std::string folder =
            std::string("options-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        mkdir(folder.c_str(), 0700);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        movedIn = true;
        hostPrefsLatch.reset();
        std::remove("morvane.prm");
        targets.map = &noted;
        targets.holdings = &noted;
        targets.statusPanel = &noted;
        targets.advertisements = &noted;
        targets.messages = messages.get();
        const std::string path = toolkit_test::xfontsFon("6x12");
        for (const Font*& font : targets.messageFonts) {
            fonts.push_back(path.empty() ? std::make_unique<Font>(nullptr, 0)
                                         : std::make_unique<Font>(path.c_str()));
            font = fonts.back().get();
        }
        haveFonts = !path.empty();
    }
    void TearDown() override {
        dropScript();
        CommandTest::TearDown();
        if (movedIn) {
            EXPECT_EQ(chdir(".."), 0);
        }
    }
    // Clicks at dialog places (x, y inside the centred 460 by 460 dialog), one per turn pair.
    void answer(std::vector<std::pair<int, int>> clicks) {
        dropScript();
        std::vector<std::function<void()>> steps;
        for (auto [x, y] : clicks) {
            const int sx = (800 - 460) / 2 + x, sy = (600 - 460) / 2 + y;
            steps.push_back([this, sx, sy] { screen.press(sx, sy); });
            steps.push_back([this, sx, sy] { screen.release(sx, sy); });
        }
        holder.done = 0;
        script = new ScriptRun(std::move(steps),
                               [this] { screen.typeKey(toolkit_test::scan::f4, 0, modifierAlt); });
        eventManager->addIdleTask(script);
    }
    void dropScript() {
        if (!script)
            return;
        eventManager->removeIdleTask(script);
        delete script;
        script = nullptr;
    }
    static bool prmExists() {
        struct stat info {};
        return stat("morvane.prm", &info) == 0;
    }

    // The steps of the next modal run, one an idle turn.
    class ScriptRun final : public Callback {
      public:
        // A run still open long after the clicks is closed by closing, so a test cannot hang.
        ScriptRun(std::vector<std::function<void()>> list, std::function<void()> closing)
            : steps(std::move(list)), close(std::move(closing)) {}
        void invoke(VXWidget*, const InputEvent*) override {
            if (next < steps.size())
                steps[next++]();
            else if (++spare == 200)
                close();
        }

      private:
        std::vector<std::function<void()>> steps;
        std::function<void()> close;
        size_t next = 0;
        int32_t spare = 0;
    };

    static constexpr std::pair<int, int> ok{168, 383}, cancel{289, 383};
    Noted noted;
    ClientOptionTargets targets;
    std::vector<std::unique_ptr<Font>> fonts;
    DialogHolder holder;
    bool haveFonts = false;
    bool movedIn = false;
    Callback* script = nullptr;
};

TEST_F(OptionDialogsTest, TheGameOptionsSendThePauseMaskBehindThePrefix) {
    struct Case {
        std::vector<std::pair<int, int>> clicks;
        const char* wire;
        uint16_t nonHostile;
    };
    const Case cases[] = {
        {{{78, 133}, {78, 163}, {78, 193}, ok}, "\x02SETPREFS 0 7\r", 0},
        {{{78, 81}, ok}, "\x02SETPREFS 0 0\r", 1},
        {{{78, 133}, cancel}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        wire.bytes.clear();
        hostPrefsLatch.reset();
        prefs.allowNonHostileTargetting = 0;
        std::remove("morvane.prm");
        answer(c.clicks);
        showGameOptions(&wire);
        EXPECT_EQ(wire.bytes, c.wire);
        EXPECT_EQ(prefs.allowNonHostileTargetting, c.nonHostile);
        EXPECT_EQ(prmExists(), c.wire[0] != 0) << "saved on Ok only";
    }
}

TEST_F(OptionDialogsTest, ReopenedBeforeTheHostReportsTheBoxesShowTheLastReport) {
    hostPrefsLatch.offer(2); // the host's report: fire
    answer({{78, 133}, ok});
    showGameOptions(&wire);
    EXPECT_EQ(wire.bytes, "\x02SETPREFS 0 3\r");
    EXPECT_EQ(hostPrefsLatch.get(), 2u) << "the offer waits for the host's next report";
    wire.bytes.clear();
    answer({ok});
    showGameOptions(&wire);
    EXPECT_EQ(wire.bytes, "\x02SETPREFS 0 2\r") << "the boxes of the host's report";
}

TEST_F(OptionDialogsTest, TheClientOptionsApplyWhatChangedAndRewriteThePreferences) {
    REQUIRE_XFONTS("6x12");
    ASSERT_TRUE(haveFonts) << test_support::builtTool("bdf2fnt") << " did not make 6x12";
    struct Case {
        std::vector<std::pair<int, int>> clicks;
        uint16_t fontSize, animationLevel;
        bool refonted, animationsRestarted, saved;
    };
    prefs.fontSize = 1;
    prefs.animationLevel = 2;
    const Case cases[] = {
        {{{78, 306}, ok}, 0, 2, true, false, true}, // Small
        {{{78, 256}, ok}, 0, 0, false, true, true}, // None
        {{{258, 306}, cancel}, 0, 0, false, false, false},
    };
    for (const Case& c : cases) {
        noted.calls.clear();
        messages->setFont(systemFont);
        std::remove("morvane.prm");
        answer(c.clicks);
        showClientOptions(targets);
        EXPECT_EQ(prefs.fontSize, c.fontSize);
        EXPECT_EQ(prefs.animationLevel, c.animationLevel);
        EXPECT_EQ(messages->currentFont() == targets.messageFonts[0], c.refonted);
        // A new animation level restarts the map's animations, then the
        // holdings' (reopening their windows and drawing the pile lists
        // again), then the hand views of the status panel.
        std::vector<std::string> restarts = noted.calls;
        restarts.erase(std::remove(restarts.begin(), restarts.end(), "close ads"), restarts.end());
        const std::vector<std::string> allRestarts{"restart animations", "restart animations",
                                                   "reopen windows", "pile lists", "hand views"};
        EXPECT_EQ(restarts, c.animationsRestarted ? allRestarts : std::vector<std::string>{});
        EXPECT_EQ(prmExists(), c.saved);
        if (c.saved) {
            Preferences reread;
            reread.load();
            EXPECT_EQ(reread.fontSize, c.fontSize);
            EXPECT_EQ(reread.animationLevel, c.animationLevel);
        }
    }
}

TEST_F(OptionDialogsTest, AFontSizeOutsideTheGroupStoresLargeAndAdsStayWhileTheHostWantsThem) {
    prefs.fontSize = 5;
    prefs.advertisementsOn = 0;
    targets.hostAdFlags = 1;
    answer({{78, 111}, ok}); // the ads box shows on: this switches it off
    showClientOptions(targets);
    EXPECT_EQ(prefs.fontSize, 2);
    EXPECT_EQ(prefs.advertisementsOn, 0);
    EXPECT_EQ(std::count(noted.calls.begin(), noted.calls.end(), "close ads"), 0);
    EXPECT_EQ(noted.limit, 1) << "no smooth edges: the radius limit is set";

    targets.hostAdFlags = 0;
    answer({ok});
    showClientOptions(targets);
    EXPECT_EQ(std::count(noted.calls.begin(), noted.calls.end(), "close ads"), 1);
}

// Each pause box alone gives its own bit of the mask.
TEST_F(OptionDialogsTest, EachPauseBoxGivesItsOwnBit) {
    const std::pair<std::pair<int, int>, const char*> boxes[] = {{{78, 133}, "\x02SETPREFS 0 1\r"},
                                                                 {{78, 163}, "\x02SETPREFS 0 2\r"},
                                                                 {{78, 193}, "\x02SETPREFS 0 4\r"}};
    for (const auto& [box, sent] : boxes) {
        wire.bytes.clear();
        hostPrefsLatch.reset();
        answer({box, ok});
        showGameOptions(&wire);
        EXPECT_EQ(wire.bytes, sent);
    }
}

// Every control of the client options at its place, each clicked alone from
// a record where that click changes its field, and the value Ok stores.
TEST_F(OptionDialogsTest, EveryClientControlStoresItsOwnField) {
    if (!haveFonts)
        GTEST_SKIP() << "needs xfonts-base and pcf2bdf for 6x12";
    struct Row {
        const char* name;
        std::pair<int, int> place;
        uint16_t Preferences::*field;
        uint16_t before, after;
    };
    const Row rows[] = {
        {"Abridged Combat Messages", {78, 81}, &Preferences::abridgedCombatMessages, 0, 1},
        {"Advertisements On", {78, 111}, &Preferences::advertisementsOn, 0, 1},
        {"Switch Left Right Buttons", {78, 141}, &Preferences::switchLeftRightButtons, 0, 1},
        {"Tooltips", {78, 171}, &Preferences::tooltips, 0, 1},
        {"Sound Effects", {78, 201}, &Preferences::soundEffects, 0, 127},
        {"Music", {258, 201}, &Preferences::music, 0, 127},
        {"None", {78, 256}, &Preferences::animationLevel, 3, 0},
        {"Light", {168, 256}, &Preferences::animationLevel, 3, 1},
        {"Medium", {258, 256}, &Preferences::animationLevel, 3, 2},
        {"Full", {353, 256}, &Preferences::animationLevel, 0, 3},
        {"Small", {78, 306}, &Preferences::fontSize, 1, 0},
        {"Medium", {168, 306}, &Preferences::fontSize, 0, 1},
        {"Large", {258, 306}, &Preferences::fontSize, 1, 2},
        {"Static", {78, 356}, &Preferences::lightingMode, 0, 1},
        {"Dynamic", {168, 356}, &Preferences::lightingMode, 1, 0},
        {"smooth edges", {258, 356}, &Preferences::smoothEdges, 0, 1},
    };
    const uint16_t shownTips = tooltips.enabled;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        prefs.setDefaults();
        prefs.*row.field = row.before;
        Preferences expected = prefs;
        expected.*row.field = row.after;
        setTooltipsEnabled(prefs.tooltips); // as the game shows them before the dialog
        answer({row.place, ok});
        showClientOptions(targets);
        EXPECT_EQ(prefs.*row.field, row.after);
        EXPECT_EQ(tooltips.enabled, prefs.tooltips) << "the tips follow the box at once";
        for (const Row& other : rows)
            if (other.field != row.field) {
                EXPECT_EQ(prefs.*other.field, expected.*other.field) << other.name;
            }
    }
    setTooltipsEnabled(shownTips);
}

} // namespace
