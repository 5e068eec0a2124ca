// The advisor pop-ups against the set tick clock: the queue of one advisor
// and of two, time-outs (also of a text still scrolling), the close kinds,
// a click, a key and a button closing the last message from inside their
// own handlers, buttons handing the message's data to their actions, the
// bounded queue, the remembered window position and the pictures shown.
#include "panels/advisor_manager.h"

#include "panels/tests/panel_fixture.h"
#include "toolkit/button_behavior.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/tests/dialogs_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The colours all differ, so a single pixel tells which picture was drawn at a place.
constexpr uint32_t backOne = 0x304050, backTwo = 0x503020, faceColour = 0xd0a060, buttonColour = 0x20c020;

// A button action that keeps the first two data values of each event it is called with, which
// shows both how often it ran and which message's data it was given.
class Noting final : public Callback {
  public:
    void invoke(VXWidget*, const InputEvent* event) override {
        // The cast to 16 bits keeps the sign of a negative value, so a message's -2 is noted as
        // -2.
        seen.push_back({static_cast<int16_t>(event->data()[0]), static_cast<int16_t>(event->data()[1])});
    }
    std::vector<std::pair<int16_t, int16_t>> seen;
};

class AdvisorManagerTest : public panels_test::PanelTest {
  protected:
    // Advisors 1 and 2 get different sizes and backgrounds, so a window's width or one of its
    // pixels shows whose message is open. Advisors that a test needs beyond these it sets up
    // itself.
    void SetUp() override {
        archive.putSolid("ADVS", 2001, 200, 100, backOne);
        archive.putSolid("ADVS", 2002, 240, 120, backTwo);
        archive.putSolid("ADVS", 10006, 30, 30, faceColour);
        archive.putSolid("ADVS", 1001, 40, 20, buttonColour);
        archive.putSolid("ADVS", 1002, 40, 20, 0x108010);
        archive.open();
        manager = std::make_unique<AdvisorManager>(panels_test::TestGameArchive::file());
        // The values follow from the id: advisor 1 is 200 by 100 with picture 2001, advisor 2 is
        // 240 by 120 with picture 2002.
        for (int16_t id : {1, 2}) {
            manager->setPanelSize(id, static_cast<int16_t>(200 + (id - 1) * 40),
                                  static_cast<int16_t>(100 + (id - 1) * 20));
            manager->setBackground(id, static_cast<int16_t>(2000 + id), "ADVS");
            // A position of -1, -1 opens the pop-up in the middle of the screen.
            manager->setPosition(id, {-1, -1});
            manager->setTextPosition(id, 60, 10);
            // With the 6 by 12 font this area holds three lines of 20 characters, which the
            // scrolling test relies on.
            manager->setTextSize(id, 120, 36);
        }
    }
    void TearDown() override {
        // The manager must go first: its buttons were given plain pointers to the callbacks in
        // actions, and those live until the fixture itself is destroyed.
        manager.reset();
        PanelTest::TearDown();
    }
    // The pop-up's window on the screen.
    Rect window() { return manager->popup()->frame()->screenRect(); }
    void wait(int32_t ticks) {
        screen.advanceTicks(ticks);
        screen.runUntilIdle();
    }
    // Reads the text area of the pop-up, so a message has to be on show.
    std::string shownText() { return manager->textArea()->text().chars(); }
    // Advisor 6's kind: a button that hands on the data and closes.
    Noting* offerButton(int16_t id) {
        // The setters count buttons from 1, while manager->button() and the buttons array count
        // from 0: button 1 here is button(0) in the tests.
        manager->addAdvisor(id);
        manager->setPanelSize(id, 200, 100);
        manager->setBackground(id, 2001, "ADVS");
        manager->setPosition(id, {-1, -1});
        manager->setButtonPicture(id, 1, 1001, "ADVS");
        manager->setButtonPosition(id, 1, 20, 70);
        // Showing a button also takes away the advisor's closing by click, key and time-out, so
        // from here on the button is the way to close it.
        manager->showButton(id, 1, true);
        auto* action = new Noting;
        // The fixture owns the callback. The manager and the caller get plain pointers to it.
        actions.emplace_back(action);
        manager->setButtonAction(id, 1, action);
        return action;
    }

    panels_test::TestGameArchive archive;
    std::unique_ptr<AdvisorManager> manager;
    std::vector<std::unique_ptr<Callback>> actions;
};

// Both messages are queued before the screen runs. The second one's 300 ticks must start when it
// comes on show, not when it was posted, or both would end together.
TEST_F(AdvisorManagerTest, MessagesOfOneAdvisorFollowInOnePopUpEachWithItsOwnTimeout) {
    ASSERT_EQ(manager->showMessage(1, "First"), AdvisorManager::done);
    ASSERT_EQ(manager->showMessage(1, "Second"), AdvisorManager::done);
    screen.runUntilIdle();
    ASSERT_NE(manager->popup(), nullptr);
    // Kept for comparison, to show that the next text goes into the same pop-up and not into a new
    // one.
    VXPlainShell* popup = manager->popup();
    EXPECT_EQ(shownText(), "First");
    const Rect r = window();
    // Centred on the 800 pixel wide screen, so the left edge is at 300.
    EXPECT_EQ(r.left, (800 - 200) / 2);
    EXPECT_EQ(screen.pixel(r.left + 3, r.top + 3), backOne);

    // The time-out is 3 seconds, 300 ticks: at 299 the text still stands, and the next tick ends
    // it.
    wait(299);
    EXPECT_EQ(shownText(), "First") << "3 seconds have not passed";
    wait(1);
    EXPECT_EQ(manager->popup(), popup) << "the same pop-up shows the next text";
    EXPECT_EQ(shownText(), "Second");
    wait(299);
    EXPECT_EQ(shownText(), "Second") << "the time-out starts anew";
    wait(1);
    EXPECT_EQ(manager->popup(), nullptr);
    EXPECT_EQ(manager->queued(), 0);
    EXPECT_EQ(screen.pixel(r.left + 3, r.top + 3), toolkit_test::windowBackground) << "the window has gone";
}

// Unlike two messages of one advisor, this change has to bring the other advisor's size and
// background along with its text.
TEST_F(AdvisorManagerTest, AnotherAdvisorsMessageWaitsAndOpensWithItsOwnLook) {
    manager->setTimed(2, true);
    manager->showMessage(1, "Mine");
    manager->showMessage(2, "Yours");
    screen.runUntilIdle();
    EXPECT_EQ(manager->currentAdvisor()->id, 1);
    EXPECT_EQ(window().width(), 200);
    // A close by click succeeds only if the advisor has the flag for it, so the true answer also
    // shows that advisor 1 may be clicked away.
    EXPECT_TRUE(manager->closeCurrent(AdvisorManager::byClick));
    screen.runUntilIdle();
    ASSERT_NE(manager->popup(), nullptr);
    EXPECT_EQ(manager->currentAdvisor()->id, 2);
    EXPECT_EQ(shownText(), "Yours");
    EXPECT_EQ(window().width(), 240);
    EXPECT_EQ(window().height(), 120);
    const Rect r = window();
    EXPECT_EQ(screen.pixel(r.left + 3, r.top + 3), backTwo);
}

// A close request names its kind, and the advisor's flags decide whether it counts. The kind
// always passes with no flag set, and an unknown kind such as 7 is refused.
TEST_F(AdvisorManagerTest, EachCloseKindNeedsItsFlag) {
    struct Case {
        uint16_t flags;
        int32_t kind;
        bool closes;
    };
    const Case cases[] = {
        {Advisor::closeOnClick, AdvisorManager::byClick, true},
        {Advisor::closeOnKey | Advisor::timed, AdvisorManager::byClick, false},
        {Advisor::timed, AdvisorManager::byTimeout, true},
        {Advisor::closeOnClick | Advisor::closeOnKey, AdvisorManager::byTimeout, false},
        {Advisor::closeOnKey, AdvisorManager::byKey, true},
        {Advisor::closeOnClick, AdvisorManager::byKey, false},
        {0, AdvisorManager::always, true},
        {0, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The flags are replaced as a whole, so nothing is left over from the row before.
        manager->find(1)->flags = c.flags;
        manager->showMessage(1, "Note");
        EXPECT_EQ(manager->closeCurrent(c.kind), c.closes);
        // The message on show still counts as queued: a refused close leaves 1, a granted one 0.
        EXPECT_EQ(manager->queued(), c.closes ? 0 : 1);
        // Clears away a message that the row's own close kind left standing, so that the next row
        // starts with an empty queue.
        manager->closeCurrent(AdvisorManager::always);
        screen.runUntilIdle();
    }
}

// The text has 120 characters and so needs at least six lines of 20, where the area shows three.
// Reaching the deadline must not cut off the part that nobody has seen yet.
TEST_F(AdvisorManagerTest, ATimedMessageThatScrollsStaysUntilItsTextHasEnded) {
    REQUIRE_SIX_BY_TWELVE();
    std::string longText;
    for (int i = 0; i < 20; ++i)
        longText += "words ";
    manager->showMessage(1, longText.c_str());
    screen.runUntilIdle();
    // An overflow index other than 0 means that some of the text does not fit into the area yet.
    ASSERT_NE(manager->textArea()->overflowIndex(), 0);
    // Exactly the 3 seconds after which a text that fits would have closed.
    wait(300);
    EXPECT_NE(manager->popup(), nullptr) << "past the deadline, still scrolling";
    // The scrolling is followed in steps of 6 ticks. The limit of 200 steps ends the loop even if
    // the text should stop moving.
    for (int step = 0; step < 200 && manager->popup() && manager->textArea()->overflowIndex() != 0; ++step)
        wait(6);
    ASSERT_NE(manager->popup(), nullptr);
    EXPECT_EQ(manager->textArea()->overflowIndex(), 0) << "the rest now fits";
    EXPECT_GT(manager->textArea()->text().length(), 0u);
    // The deadline is long past, so once the text has ended a single tick is enough.
    wait(1);
    EXPECT_EQ(manager->popup(), nullptr) << "closed at the next tick past the deadline";
}

// Each close destroys the pop-up while one of its own handlers is still running. The rows that
// stay open show the limits: a shifted key does not count, and a click beside the button of
// advisor 6 does nothing.
TEST_F(AdvisorManagerTest, AClickAKeyAndAButtonCloseTheLastMessageFromInsideTheirHandlers) {
    Noting* action = offerButton(6);
    enum class Way { click, plainKey, shiftedKey, button };
    struct Case {
        Way way;
        int16_t advisorId;
        bool closes;
    };
    const Case cases[] = {{Way::click, 1, true},
                          {Way::plainKey, 1, true},
                          {Way::shiftedKey, 1, false},
                          {Way::click, 6, false},
                          {Way::button, 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.way));
        // Every row passes the same data, but only the button row may hand it to the action. The
        // negative value shows that the sign survives.
        const int16_t data[2] = {41, -2};
        manager->showMessage(c.advisorId, "Close me", data);
        screen.runUntilIdle();
        const Rect r = window();
        switch (c.way) {
        case Way::click:
            // Clear of advisor 6's button, which covers 20 to 59 across and 70 to 89 down, so this
            // click meets the background in both click rows.
            screen.click(r.left + 150, r.top + 80);
            break;
        case Way::plainKey:
            screen.typeKey(toolkit_test::scan::a, 'a');
            break;
        case Way::shiftedKey:
            screen.typeKey(toolkit_test::scan::a, 'A', modifierShiftLeft);
            break;
        case Way::button: {
            const Point at = toolkit_test::centreOnScreen(manager->button(0));
            screen.click(at.x, at.y);
            break;
        }
        }
        screen.runUntilIdle();
        EXPECT_EQ(manager->popup() == nullptr, c.closes);
        // Closes what the row left open. In the other rows the pop-up has already gone by now.
        manager->closeCurrent(AdvisorManager::always);
        screen.runUntilIdle();
    }
    // Exactly one entry: the action ran once, for the button row, and not for the click beside it.
    EXPECT_EQ(action->seen, (std::vector<std::pair<int16_t, int16_t>>{{41, -2}}));
}

// No action is set for this button, so the click has nothing to call and still has to close the
// message.
TEST_F(AdvisorManagerTest, AButtonWithoutActionOnlyClosesAndShowingAButtonEndsOtherClosing) {
    manager->setButtonPicture(3, 1, 1001, "ADVS");
    manager->setBackground(3, 2001, "ADVS");
    manager->setPanelSize(3, 200, 100);
    EXPECT_EQ(manager->showButton(3, 1, true), AdvisorManager::done);
    EXPECT_EQ(manager->find(3)->flags & (Advisor::closeOnClick | Advisor::closeOnKey | Advisor::timed), 0);
    manager->showMessage(3, "Buttons only");
    screen.runUntilIdle();
    // Ten seconds, more than three times the usual time-out of 3.
    wait(1000);
    ASSERT_NE(manager->popup(), nullptr) << "no time-out";
    const Point at = toolkit_test::centreOnScreen(manager->button(0));
    screen.click(at.x, at.y);
    screen.runUntilIdle();
    EXPECT_EQ(manager->popup(), nullptr);
}

// A refused call must change nothing, which the empty queue shows for a message to an unknown
// advisor.
TEST_F(AdvisorManagerTest, SettersAnswerTheirResultCodes) {
    EXPECT_EQ(manager->setTimeout(99, 3), AdvisorManager::noSuchAdvisor);
    EXPECT_EQ(manager->showMessage(99, "Nobody"), AdvisorManager::noSuchAdvisor);
    EXPECT_EQ(manager->queued(), 0);
    EXPECT_EQ(manager->addAdvisor(1), AdvisorManager::noSuchAdvisor) << "the id exists";
    // 0 and 7 lie just outside the button numbers. Advisor 99 does not exist either, so the answer
    // badButton shows which check comes first.
    for (int32_t button : {0, 7})
        EXPECT_EQ(manager->setButtonFlag(99, button, 0), AdvisorManager::badButton)
            << "the number is tested first";
    // The special id reaches all advisors at once, and the loop looks at each of the four that
    // exist from the start.
    EXPECT_EQ(manager->setTimeout(AdvisorManager::everyAdvisor, 9), AdvisorManager::done);
    for (int16_t id : {1, 2, 3, 4})
        EXPECT_EQ(manager->find(id)->timeout, 9);
    // Setting a time-out only stores its length: advisor 2 still does not close by time.
    EXPECT_EQ(manager->find(2)->flags & (Advisor::closeOnKey | Advisor::timed), 0);
    // The array counts from 0, so these are buttons 1 and 4.
    EXPECT_TRUE(manager->find(3)->buttons[0].shown && manager->find(3)->buttons[3].shown);
}

// Advisor 1 can be clicked away and is held to the limit. Advisor 6 closes only through its
// button, so its message asks for an answer and is taken even when the queue is full.
TEST_F(AdvisorManagerTest, AFullQueueDropsNewNoticesButNotPrompts) {
    offerButton(6);
    // Clicking is the one way left to close it, so no time-out can shorten the queue while it
    // fills.
    manager->find(1)->flags = Advisor::closeOnClick;
    for (int32_t i = 0; i < AdvisorManager::queueLimit; ++i)
        ASSERT_EQ(manager->showMessage(1, "Notice"), AdvisorManager::done);
    EXPECT_EQ(manager->showMessage(1, "One too many"), AdvisorManager::outOfMemory);
    EXPECT_EQ(manager->queued(), AdvisorManager::queueLimit);
    EXPECT_EQ(manager->showMessage(6, "Offer"), AdvisorManager::done);
    // The prompt goes one above the limit, and the notice on show keeps its place.
    EXPECT_EQ(manager->queued(), AdvisorManager::queueLimit + 1);
    EXPECT_EQ(shownText(), "Notice");
}

// The face covers 10 to 39 in both directions, so the pixel at 20, 20 lies on it, or on the
// background when no face is drawn. The text starts at 60 and stays clear of it.
TEST_F(AdvisorManagerTest, TheFaceShowsOnlyForANumberAboveZero) {
    manager->setFacePosition(1, 10, 10);
    for (int16_t face : {10006, 0}) {
        SCOPED_TRACE(face);
        manager->setFace(1, face, "ADVS");
        manager->showMessage(1, "Face");
        screen.runUntilIdle();
        const Rect r = window();
        EXPECT_EQ(screen.pixel(r.left + 20, r.top + 20), face ? faceColour : backOne);
        manager->closeCurrent(AdvisorManager::always);
        screen.runUntilIdle();
    }
}

// The place is written back into the advisor when the pop-up closes, so the next message opens
// where the window was left and not at the place set first.
TEST_F(AdvisorManagerTest, AnAdvisorThatRemembersItsPlaceOpensWhereItWasLeft) {
    manager->setPosition(1, {50, 60});
    // Added to the flags already there, so the advisor's ways of closing stay as they were.
    manager->find(1)->flags |= Advisor::rememberPosition;
    manager->showMessage(1, "Here");
    screen.runUntilIdle();
    EXPECT_EQ(window().left, 50);
    manager->popup()->frame()->moveTo(300, 200);
    manager->closeCurrent(AdvisorManager::always);
    screen.runUntilIdle();
    // Read after the close, before the next message opens, so it is the stored place and not that
    // of a live window.
    EXPECT_EQ(manager->find(1)->position.x, 300);
    manager->showMessage(1, "Again");
    screen.runUntilIdle();
    EXPECT_EQ(window().left, 300);
    EXPECT_EQ(window().top, 200);
}

} // namespace
