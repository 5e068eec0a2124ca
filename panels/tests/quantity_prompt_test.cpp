// The quantity prompt's answers as a table (Enter, both buttons, the loop's
// own closing key, a refused run and entries that are no usable number),
// its window centred with background and face, and the question scrolling
// only when it does not fit.
#include "panels/quantity_prompt.h"

#include "panels/game_button.h"
#include "panels/tests/panel_fixture.h"
#include "panels/text_field.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"
#include "toolkit/tests/dialogs_fixture.h"
#include "toolkit/vx_shell.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Kind = QuantityAnswer::Kind;
// The size is smaller than the 800 by 600 screen in both directions, so centring has a checkable
// result: (800 - 530) / 2 = 135 from the left and (600 - 320) / 2 = 140 from the top.
constexpr int32_t backgroundWidth = 530, backgroundHeight = 320;
constexpr uint32_t backgroundColour = 0x203040, faceColour = 0xc08040;

// Fills and opens a test archive before a prompt is built, then drives the prompt through one idle
// task that plays the user while the modal loop runs. The fixture owns that task through a raw
// pointer.
class QuantityPromptTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        archive.putSolid("ADVS", QuantityPrompt::backgroundId, backgroundWidth, backgroundHeight,
                         backgroundColour);
        // Six small solid pictures stand in the archive for the prompt's and the holder's buttons,
        // each in its own grey: 1005 gives 0x505050, 1010 gives 0xa0a0a0.
        for (uint16_t id : {1005, 1006, 1007, 1008, 1009, 1010})
            archive.putSolid("ADVS", id, 40, 20, 0x101010u * (id - 1000));
        archive.putSolid("ADVS", 10005, 64, 64, faceColour);
        archive.open();
    }
    void TearDown() override {
        // A test that ends with its script still registered leaves it to be cleared here. It is
        // taken off the event manager before it is deleted, so the manager keeps no pointer to a
        // dead task, and all this comes before the base class tears down.
        if (task) {
            eventManager->removeIdleTask(task);
            delete task;
        }
        PanelTest::TearDown();
    }
    // The steps answer the prompt's next modal run, one per idle turn.
    void script(QuantityPrompt& prompt, std::vector<std::function<void()>> steps) {
        // The pointer is overwritten without freeing what it held, so a test that scripts several
        // runs must remove and delete the previous task first, as the table loop does.
        task = new toolkit_test::ScriptTask(&prompt, std::move(steps));
        eventManager->addIdleTask(task);
    }
    void click(VXWidget* widget) {
        // The place is worked out at the time of the call, so this belongs inside a script step,
        // when the running prompt has its window on the screen.
        const Point at = toolkit_test::centreOnScreen(widget);
        screen.click(at.x, at.y);
    }

    panels_test::TestGameArchive archive;
    Callback* task = nullptr;
};

enum class Ending { enter, firstButton, secondButton, altF4, refused };

TEST_F(QuantityPromptTest, OnlyAnExplicitChoiceAsksForAQuantity) {
    // An amount comes back as typed only when the entry begins with a number from 1 to 2147483647
    // and the run ended by Enter or the first button. The second button ignores the entry, and the
    // other rows answer none with amount 0.
    struct Case {
        const char* entry;
        Ending ending;
        Kind kind;
        int32_t amount;
    };
    const Case cases[] = {
        {"25", Ending::enter, Kind::typed, 25},
        {"7", Ending::firstButton, Kind::typed, 7},
        {"12 coins", Ending::enter, Kind::typed, 12},
        {"7", Ending::secondButton, Kind::whole, 0},
        {"7", Ending::altF4, Kind::none, 0},
        {"7", Ending::refused, Kind::none, 0},
        {"0", Ending::enter, Kind::none, 0},
        {"", Ending::enter, Kind::none, 0},
        {"many", Ending::enter, Kind::none, 0},
        {"-5", Ending::firstButton, Kind::none, 0},
        {"2147483647", Ending::enter, Kind::typed, 2147483647},
        {"2147483648", Ending::enter, Kind::none, 0},
        {"9999999999999999999", Ending::enter, Kind::none, 0},
        // Past the range, also where the low 32 bits would read as a number.
        {"4294967297", Ending::enter, Kind::none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " ending " + std::to_string(static_cast<int>(c.ending)));
        // Each row gets a new prompt, so no answer can carry over from the row before.
        QuantityPrompt prompt("How many coins do you wish to drop?", 10005, QuantityPrompt::confirmButtonId,
                              QuantityPrompt::wholeButtonId, 1);
        prompt.setEntryText(c.entry);
        GameButton holder(panels_test::TestGameArchive::file(),
                          panels_test::TestGameArchive::handle(ArchiveTag::advs), 1005, nullptr);
        // The pointer grab held by another widget is what makes the run refuse to start; the
        // holder has no other part in the test.
        if (c.ending == Ending::refused)
            eventManager->grabPointer(&holder);
        // The step captures the row and the prompt by reference. That holds because the task is
        // removed and deleted before this iteration ends.
        script(prompt, {[&] {
                   switch (c.ending) {
                   case Ending::enter:
                       screen.typeKey(toolkit_test::scan::enter, KeyCode::enter);
                       break;
                   case Ending::firstButton:
                       click(prompt.firstButton());
                       break;
                   case Ending::secondButton:
                       click(prompt.allButton());
                       break;
                   case Ending::altF4:
                       screen.typeKey(toolkit_test::scan::f4, 0, modifierAlt);
                       break;
                   case Ending::refused:
                       break;
                   }
               }});
        // Alt+F4 returns 0 just like a real choice, so the return value tells a refused run from a
        // finished one but not a cancelled one; that difference shows in the answer's kind.
        EXPECT_EQ(prompt.run(-1, -1), c.ending == Ending::refused ? -1 : 0);
        if (c.ending == Ending::refused)
            eventManager->releasePointer(&holder);
        const QuantityAnswer answer = prompt.answer();
        EXPECT_EQ(answer.kind, c.kind);
        EXPECT_EQ(answer.amount, c.amount);
        EXPECT_FALSE(prompt.shell->isMapped());
        // Clearing the pointer after the delete keeps TearDown from deleting the task a second
        // time.
        eventManager->removeIdleTask(task);
        delete task;
        task = nullptr;
    }
}

TEST_F(QuantityPromptTest, TheEntryKeepsNineteenCharactersAndTypedKeysReachIt) {
    QuantityPrompt prompt("How many?", 0, QuantityPrompt::confirmButtonId, QuantityPrompt::wholeButtonId, 1);
    prompt.setEntryText("");
    // Three steps, so each key arrives in its own idle turn: the two digits build up 42 in the
    // entry, and Enter then ends the run.
    script(prompt, {[&] { screen.typeKey(3, '4'); }, [&] { screen.typeKey(4, '2'); },
                    [&] { screen.typeKey(toolkit_test::scan::enter, KeyCode::enter); }});
    prompt.run(-1, -1);
    // Enter counts as a press of the first button, which is why the answer is read as typed.
    EXPECT_EQ(prompt.pressedButton(), prompt.firstButton());
    EXPECT_EQ(prompt.answer().amount, 42);

    // 23 characters go in and the first 19 stay; the buffer has one more place for the terminating
    // zero.
    prompt.setEntryText("12345678901234567890123");
    char typed[QuantityPrompt::entryLength + 1];
    prompt.readEntry(typed);
    EXPECT_STREQ(typed, "1234567890123456789");
}

TEST_F(QuantityPromptTest, TheWindowIsCentredWithItsBackgroundAndFace) {
    QuantityPrompt prompt("How many do you want to purchase?", 10005, QuantityPrompt::confirmButtonId,
                          QuantityPrompt::wholeButtonId, 1);
    // Opening without the modal loop leaves the test in control, so it has to let the painting
    // finish before it reads pixels and destroy the window itself at the end.
    prompt.open(-1, -1);
    screen.runUntilIdle();
    const Rect r = prompt.shell->frame()->screenRect();
    EXPECT_EQ(r.left, (800 - backgroundWidth) / 2);
    EXPECT_EQ(r.top, (600 - backgroundHeight) / 2);
    EXPECT_EQ(screen.pixel(r.left + 2, r.top + 2), backgroundColour);
    // The face's corner at (65, 69), the background beside it.
    EXPECT_EQ(screen.pixel(r.left + 65, r.top + 69), faceColour);
    EXPECT_EQ(screen.pixel(r.left + 64, r.top + 69), backgroundColour);
    EXPECT_EQ(screen.pixel(r.left + 65, r.top + 68), backgroundColour);
    // The face is 64 pixels wide and high, so 63 past its corner is its last pixel.
    EXPECT_EQ(screen.pixel(r.left + 65 + 63, r.top + 69 + 63), faceColour);
    // The entry at (61, 211), the text area at (200, 60).
    EXPECT_EQ(prompt.entryField()->bounds().left, 61);
    EXPECT_EQ(prompt.entryField()->bounds().top, 211);
    EXPECT_EQ(prompt.textArea()->bounds().left, 200);
    EXPECT_EQ(prompt.textArea()->bounds().top, 60);
    prompt.shell->destroyWindow();
}

TEST_F(QuantityPromptTest, OnlyAQuestionThatDoesNotFitScrolls) {
    REQUIRE_SIX_BY_TWELVE();
    std::string longQuestion;
    // 600 characters, 3600 pixels at 6 a character, far more than the text area can show.
    for (int i = 0; i < 100; ++i)
        longQuestion += "coins ";
    struct Case {
        std::string question;
        bool scrolls;
    };
    for (const Case& c : {Case{"How much do you want to spend?", false}, Case{longQuestion, true}}) {
        QuantityPrompt prompt(c.question.c_str(), 0, QuantityPrompt::confirmButtonId,
                              QuantityPrompt::giveUpButtonId, 1);
        prompt.open(-1, -1);
        screen.runUntilIdle();
        PromptText* area = prompt.textArea();
        // An index of 0 means the whole question fits; otherwise there is text left over to scroll
        // to.
        EXPECT_EQ(area->overflowIndex() != 0, c.scrolls);
        // Setting the text is the first step; eight more of six ticks are still the pause.
        for (int step = 0; step < 8; ++step) {
            // The clock moves six ticks at a time with an idle pass after each, so that every step
            // is taken separately; one jump of 48 ticks would not test the same thing.
            screen.advanceTicks(6);
            screen.runUntilIdle();
        }
        EXPECT_EQ(area->scrollOffset(), 0);
        // A step of only five ticks does not count.
        screen.advanceTicks(5);
        screen.runUntilIdle();
        EXPECT_EQ(area->scrollOffset(), 0);
        // Together with the five ticks before, this completes the six of one step: the first on
        // opening, eight in the loop, and this the tenth.
        screen.advanceTicks(1);
        screen.runUntilIdle();
        EXPECT_EQ(area->scrollOffset(), c.scrolls ? 1 : 0) << "the tenth step moves it";
        if (c.scrolls) {
            // The text is copied because scrolling changes what the area holds.
            const std::string before = area->text().chars();
            // Twelve more steps, one for each pixel row of a 12 pixel line, are enough for the
            // first line to be dropped from the text.
            for (int step = 0; step < 12; ++step) {
                screen.advanceTicks(6);
                screen.runUntilIdle();
            }
            EXPECT_LT(std::string(area->text().chars()).size(), before.size()) << "the first line has gone";
        }
        prompt.shell->destroyWindow();
    }
}

} // namespace
