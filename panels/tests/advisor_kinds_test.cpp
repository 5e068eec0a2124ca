// The game's advisors as configured: the wand bars' buttons typing their
// commands and closing, the ability offer handing its macro on and closing
// on a click without adding it, the death prompt, a notice waiting behind
// a look, and a second look replacing a timed message at once.
#include "panels/advisor_kinds.h"

#include "core/advisor_commands.h"
#include "core/key_set.h"
#include "panels/advisor_manager.h"
#include "panels/tests/panel_fixture.h"
#include "toolkit/button_behavior.h"
#include "toolkit/frame_shell.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/tests/dialogs_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The default face picture "ADVS" 10001.
constexpr uint32_t faceColour = 0xff00ff;

// One recorder stands behind all three links of AdvisorCommands, so a test reads the typed text,
// the cursor name and the cursor mode from one object. Assigning a fresh Typing() empties it in
// place, and the pointers held in the commands stay valid.
struct Typing final : CommandLineInput, CursorManagerControls, MapCursorControls {
    void typeText(const char* text) override { typed += text; }
    void setCursor(const char* name) override { cursor = name; }
    void setXVariant(int32_t) override {}
    void setCursorMode(uint32_t value) override { mode = value; }
    void clearMarks() override {}
    std::string typed, cursor;
    uint32_t mode = 0;
};

class AdvisorKindsTest : public panels_test::PanelTest {
  protected:
    // The pictures go into the archive before it is opened, and the manager is built from the
    // opened archive's file. The advisors are configured last, when the manager and all three
    // command links exist.
    void SetUp() override {
        archive.putSolid("ADVS", 2001, 372, 165, 0x304050);
        archive.putSolid("ADVS", 2002, 372, 165, 0x403050);
        archive.putSolid("ADVS", 2003, 366, 189, 0x405030);
        for (uint16_t id : {1001, 1002, 1003, 1004})
            archive.putSolid("ADVS", id, 60, 30, 0x20a020);
        // The two bars' backgrounds differ by one pixel in width, 432 for terrain (2321) and 431
        // for creatures (2341), which is how a test tells which bar has opened.
        archive.putSolid("DOBS", 2321, 432, 132, 0x202060);
        archive.putSolid("ADVS", 10001, 64, 64, faceColour);
        archive.putSolid("DOBS", 2341, 431, 131, 0x206020);
        // Each picture gets a colour of its own from its id, for example 2322 gives 0x808912. None
        // of them equals faceColour, so they cannot disturb the count of face pixels.
        for (uint16_t id = 2322; id <= 2340; ++id)
            archive.putSolid("DOBS", id, 50, 50, 0x808000u + id);
        archive.open();
        manager = std::make_unique<AdvisorManager>(panels_test::TestGameArchive::file());
        commands.commandLine = &typing;
        commands.cursors = &typing;
        commands.map = &typing;
        configureAdvisors(*manager, commands);
        // The key set is global, so macros that an earlier test put into a group must be wiped
        // here.
        keySet = KeySet();
    }
    void TearDown() override {
        // The manager goes while the archive and the recorder it was set up with still exist, and
        // before the base fixture takes its own things down.
        manager.reset();
        PanelTest::TearDown();
    }
    // Buttons are counted from 0 here. A failed ASSERT returns from this helper alone: the test is
    // marked as failed but its body carries on.
    void clickButton(int32_t index) {
        ASSERT_NE(manager->button(index), nullptr);
        const Point at = toolkit_test::centreOnScreen(manager->button(index));
        screen.click(at.x, at.y);
        screen.runUntilIdle();
    }
    // A tick is a hundredth of a second, so 400 ticks are the 4 seconds of a notice. Running until
    // idle lets the time-outs that fell due close their windows.
    void wait(int32_t ticks) {
        screen.advanceTicks(ticks);
        screen.runUntilIdle();
    }

    panels_test::TestGameArchive archive;
    std::unique_ptr<AdvisorManager> manager;
    Typing typing;
    AdvisorCommands commands;
};

// A notice stays 4 seconds, a look of the second kind 5, and a host look
// with no face shows the default one.
TEST_F(AdvisorKindsTest, NoticesStayFourSecondsAndLooksFive) {
    // Each row posts one kind of message and gives its full time on show in ticks. The posting is
    // kept in a function so that all rows share the same checks.
    const struct {
        const char* name;
        std::function<void()> post;
        int32_t ticks;
    } rows[] = {{"notice", [&] { postNotice(*manager, "Your sack is full.", 10001); }, 400},
                {"host look", [&] { postHostLook(*manager, "a rat", 0); }, 400},
                {"look", [&] { manager->showMessage(advisor::look, "a bat"); }, 500}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.post();
        screen.runUntilIdle();
        ASSERT_NE(manager->popup(), nullptr);
        // The deadline is bracketed rather than hit exactly: a notice is looked at after 350 ticks
        // and again after 410, a look after 450 and 510.
        wait(row.ticks - 50);
        EXPECT_NE(manager->popup(), nullptr) << "still shown";
        wait(60);
        EXPECT_EQ(manager->popup(), nullptr) << "closed by its time-out";
    }
    // A face number of 0 asks for the default. A host look goes out through the notice advisor, so
    // that is where the face is read.
    postHostLook(*manager, "a rat", 0);
    EXPECT_EQ(manager->find(advisor::notice)->faceShown.number, 10001);
    manager->closeCurrent(AdvisorManager::always);
}

// The host's message board opens over the middle of the map; the wand bars
// show their background with no face on it.
TEST_F(AdvisorKindsTest, TheBoardOpensOverTheMapAndTheBarsShowNoFace) {
    postBoardText(*manager, "News of the realm");
    screen.runUntilIdle();
    ASSERT_NE(manager->popup(), nullptr);
    const Rect board = manager->popup()->frame()->screenRect();
    EXPECT_EQ(board.left, advisor::boardX);
    EXPECT_EQ(board.top, advisor::boardY);
    manager->closeCurrent(AdvisorManager::always);
    // Both functions take just the manager, so one loop can call them through pointers.
    for (const auto post : {postTerrainWands, postCreatureWands}) {
        post(*manager);
        screen.runUntilIdle();
        ASSERT_NE(manager->popup(), nullptr);
        const Rect bar = manager->popup()->frame()->screenRect();
        // The whole window is read, not one spot, so a face would be found wherever it was drawn.
        // The archive does hold the face picture, so a count of 0 means that it was not drawn.
        const std::vector<uint32_t> pixels = screen.pixelsIn(bar);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), faceColour), 0);
        manager->closeCurrent(AdvisorManager::always);
    }
}

// The terrain commands are typed without a return and bring their own cursor and mode, while heal
// ends in a return and leaves the default cursor.
TEST_F(AdvisorKindsTest, TheWandBarsTypeTheirCommandsAndCloseOnlyThroughTheirButtons) {
    struct Case {
        bool terrain;
        int32_t button;
        const char* typed;
        const char* cursor;
        uint32_t mode;
    };
    // The last row's "default" and 1 are real results too: an untouched recorder holds an empty
    // cursor name and mode 0.
    const Case cases[] = {{true, 0, " wall", "wwall", 0x8000},
                          {true, 5, " ice", "wice", 0x20000},
                          {false, 1, " heal\r", "default", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typing = Typing();
        if (c.terrain)
            postTerrainWands(*manager);
        else
            postCreatureWands(*manager);
        screen.runUntilIdle();
        const Rect r = manager->popup()->frame()->screenRect();
        EXPECT_EQ(r.width(), c.terrain ? 432 : 431);
        // The click lands on the bar near its corner. Together with the key and the wait it tries
        // the three ways by which other advisors close.
        screen.click(r.left + 5, r.top + 5);
        screen.typeKey(toolkit_test::scan::a, 'a');
        // Ten seconds, longer than the 4, 5 and 8 seconds that the other advisors in these tests
        // stay.
        wait(1000);
        ASSERT_NE(manager->popup(), nullptr) << "neither a click, a key nor a time-out closes a bar";
        clickButton(c.button);
        EXPECT_EQ(manager->popup(), nullptr);
        EXPECT_EQ(typing.typed, c.typed);
        EXPECT_EQ(typing.cursor, c.cursor);
        EXPECT_EQ(typing.mode, c.mode);
    }
}

// Two offers are queued, 17 on show and 18 behind it. The button must add 17, not the macro posted
// last, and the click on the second offer's background must close it without adding 18.
TEST_F(AdvisorKindsTest, TheAbilityOfferAddsItsOwnMacroOrClosesOnAClickWithoutAdding) {
    keySet.groupCount = 1;
    // Slot 0 is taken, so the offered macro has to go into slot 1, the first free one.
    keySet.groups[0].buttonMacros[0] = 2;
    postAbilityOffer(*manager, 17, "You have gained the ability to heal. Shall I add it to a group?");
    postAbilityOffer(*manager, 18, "You have gained the ability to form Ice. Shall I add it to a group?");
    screen.runUntilIdle();
    clickButton(0);
    EXPECT_EQ(keySet.groups[0].buttonMacros[1], 17) << "the macro of the message on show";
    ASSERT_NE(manager->popup(), nullptr);
    const Rect r = manager->popup()->frame()->screenRect();
    screen.click(r.left + 5, r.top + 5);
    screen.runUntilIdle();
    EXPECT_EQ(manager->popup(), nullptr);
    // 0 marks an empty slot: the refused macro 18 would have gone here.
    EXPECT_EQ(keySet.groups[0].buttonMacros[2], 0);
}

// Button 0 types the restore command with its return, and button 1 closes the prompt and types
// nothing.
TEST_F(AdvisorKindsTest, TheDeathPromptRestoresOrDismisses) {
    for (int32_t button : {0, 1}) {
        typing = Typing();
        postDeathPrompt(*manager);
        screen.runUntilIdle();
        EXPECT_EQ(std::string(manager->textArea()->text().chars()),
                  "You have died.  Would you like to be restored at this time?");
        clickButton(button);
        EXPECT_EQ(manager->popup(), nullptr);
        EXPECT_EQ(typing.typed, button == 0 ? "restore\r" : "");
    }
}

// The queue starts as rat, notice. The second look ends the rat at once and joins the end, which
// leaves notice, bat.
TEST_F(AdvisorKindsTest, ANoticeWaitsBehindALookAndASecondLookReplacesItAtOnce) {
    postSecondLook(*manager, "a rat", 0);
    postNotice(*manager, "Your sack is full.", 10006);
    screen.runUntilIdle();
    EXPECT_EQ(std::string(manager->textArea()->text().chars()), "You are looking at a rat");
    // A second look closes the timed one on show: the notice comes first.
    postSecondLook(*manager, "a bat", 0);
    screen.runUntilIdle();
    EXPECT_EQ(manager->currentAdvisor()->id, advisor::notice);
    EXPECT_EQ(std::string(manager->textArea()->text().chars()), "Your sack is full.");
    // The notice's 4 seconds pass and the bat opens on that very tick, so its own time is counted
    // from here.
    wait(400);
    EXPECT_EQ(manager->currentAdvisor()->id, advisor::look);
    EXPECT_EQ(std::string(manager->textArea()->text().chars()), "You are looking at a bat");
    // A second look stays 8 seconds, where a look posted straight through showMessage stays 5.
    EXPECT_EQ(manager->find(advisor::look)->timeout, 8);
    // 799 ticks are one short of the 8 seconds, and the next tick closes the pop-up.
    wait(799);
    EXPECT_NE(manager->popup(), nullptr);
    wait(1);
    EXPECT_EQ(manager->popup(), nullptr);
}

} // namespace
