// The host's choice dialog through the real parser: its lines, the replies
// of the options, the leave line and the corner buttons, a second question
// in the same window, the host's close letter, the body's wrapping and
// scrolling, and which current dialog a destroyed one clears.
#include "character/choice_dialog.h"

#include "character/tests/commerce_fixture.h"
#include "core/draw_bracket.h"
#include "panels/game_button.h"
#include "toolkit/vx_shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace character_test;

// The leave reply has the same three-byte shape as an option reply, with 0xFF where the option's
// index would stand.
const std::string leaveReply = "\x01\xFF\r";

// The index is appended as a single char, so index 0 gives the bytes 01 00 0D; built as a C
// string, the text would end at that zero byte.
std::string optionReply(uint8_t k) {
    return std::string("\x01", 1) + static_cast<char>(k) + "\r";
}

class ChoiceDialogTest : public CommerceTest {
  protected:
    // Asked afresh on each call, because leaving or the host's close makes the current dialog null
    // and a kept pointer would dangle.
    ChoiceDialog* dialog() { return commerce->currentChoiceDialog(); }
    // The body's lines on the screen.
    std::vector<uint32_t> shownBody() {
        // Pending drawing has to reach the screen before the pixels are read, or two bodies could
        // compare equal.
        screen.runUntilIdle();
        DialogTextPanel& panel = *dialog()->textPanel();
        return screen.pixelsIn(screenAreaOf(panel, panel.bounds()));
    }
    // The screen is what a whole repaint of the window shows: the body, both
    // arrows and whatever of the text lies over them.
    void expectShownAsARepaint(const char* after) {
        screen.runUntilIdle();
        // The screen is captured before the repaint, so a piece that the step-by-step drawing left
        // stale shows up as a difference from the full drawing.
        const toolkit_test::ExpectedScreen shown(screen);
        VXWidget* shell = commerce->choiceDialogShell();
        shell->refresh();
        shell->draw(emptyRect);
        EXPECT_EQ(shown.differences(screen), "") << "after " << after;
    }
    // Gives the texts of the filled lines in index order. Empty lines are skipped, so a text left
    // over from an earlier question would appear as an extra entry.
    std::vector<std::string> lines() {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < ChoiceDialog::buttonCount; ++i)
            if (dialog()->option(i)->hasText())
                texts.emplace_back(dialog()->option(i)->text().chars());
        return texts;
    }
};

TEST_F(ChoiceDialogTest, AnOptionAnswersItsIndexAndTheLeaveLineTheLeaveCodeAndCloses) {
    selectCreature(4, "Marla", 0, 10);
    // The four bytes of the second value all differ and travel lowest first, 04 03 02 01, so a
    // parser that mixed up their order would fail the check below.
    feed(question("Will you help?", "Goodbye", {"Yes", "No"}, 7, 0x01020304));
    ASSERT_NE(dialog(), nullptr);
    screen.runUntilIdle();
    EXPECT_TRUE(dialog()->isShowing());
    EXPECT_EQ(lines(), (std::vector<std::string>{"Yes", "No", "Goodbye"}));
    // Two host options plus the leave line make three, which puts the leave line at index 2.
    EXPECT_EQ(dialog()->optionCount(), 3);
    EXPECT_EQ(dialog()->hostValue1(), 7u);
    EXPECT_EQ(dialog()->hostValue2(), 0x01020304u);
    EXPECT_EQ(dialog()->bodyText(), "Will you help?");
    EXPECT_EQ(dialog()->facePanel()->pictureId(), critters->shopKeeperPicture());

    clickOn(dialog()->option(1));
    // Taking the sent bytes also clears the recorder, so each check sees just what its own click
    // caused.
    EXPECT_EQ(sent(), optionReply(1));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->isShowing());

    clickOn(dialog()->option(2));
    EXPECT_EQ(sent(), leaveReply);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(commerce->choiceDialogOpen());
    EXPECT_EQ(commerce->choiceDialogShell(), nullptr);
}

TEST_F(ChoiceDialogTest, WithoutOptionsOnlyTheLeaveLineShows) {
    feed(question("Nothing to say.", "Farewell", {}));
    ASSERT_NE(dialog(), nullptr);
    screen.runUntilIdle();
    // With no host options the leave line moves up to index 0, yet it must still answer FF rather
    // than the option reply for 0.
    EXPECT_EQ(lines(), std::vector<std::string>{"Farewell"});
    clickOn(dialog()->option(1)); // empty: ignored
    EXPECT_EQ(sent(), "");
    clickOn(dialog()->option(0));
    EXPECT_EQ(sent(), leaveReply);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(ChoiceDialogTest, ASecondQuestionRefillsTheSameWindowAndCountsFromZero) {
    feed(question("First?", "Leave", {"A", "B", "C"}));
    screen.runUntilIdle();
    ChoiceDialog* first = dialog();
    VXWidget* shell = commerce->choiceDialogShell();
    // Going from three options to one moves the leave line from index 3 to index 1. Lines or a
    // count kept from the first question would show in the list or in the replies below.
    feed(question("Second?", "Go", {"D"}));
    screen.runUntilIdle();
    EXPECT_EQ(dialog(), first);
    EXPECT_EQ(commerce->choiceDialogShell(), shell);
    EXPECT_EQ(lines(), (std::vector<std::string>{"D", "Go"}));
    EXPECT_EQ(dialog()->textPanel()->line(0), "Second?");
    expectShownAsARepaint("the second question");
    // The pixels are compared before and after the body is set, with no refresh asked for by the
    // test, so setting the body must itself bring the new text to the screen.
    const std::vector<uint32_t> before = shownBody();
    dialog()->setBody("Another body altogether.");
    EXPECT_NE(shownBody(), before);
    expectShownAsARepaint("a new body");
    clickOn(dialog()->option(0));
    EXPECT_EQ(sent(), optionReply(0));
    clickOn(dialog()->option(1));
    EXPECT_EQ(sent(), leaveReply);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(ChoiceDialogTest, EveryCornerButtonLeaves) {
    for (int32_t corner = 0; corner < 4; ++corner) {
        SCOPED_TRACE(corner);
        // Leaving destroys the dialog, so every corner needs a question of its own.
        feed(question("Stay?", "No", {"Yes"}));
        screen.runUntilIdle();
        ASSERT_NE(dialog(), nullptr);
        clickOn(dialog()->cornerButton(corner));
        EXPECT_EQ(sent(), leaveReply);
        EXPECT_EQ(dialog(), nullptr);
    }
}

TEST_F(ChoiceDialogTest, TheHostsCloseLetterDestroysItWithoutAReply) {
    feed(question("Stay?", "No", {"Yes"}));
    screen.runUntilIdle();
    feed(HostBytes().letter('T').byte(0x20).byte(0x20));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(sent(), "");
    // Options that come after it went are not shown anywhere.
    commerce->addChoiceOption("late");
    commerce->showChoiceDialog();
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(ChoiceDialogTest, EightHostOptionsLeaveTheLeaveOptionWithoutALine) {
    const std::vector<std::string> options{"1", "2", "3", "4", "5", "6", "7", "8"};
    feed(question("Pick one", "Leave", options));
    screen.runUntilIdle();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(lines(), options);
    clickOn(dialog()->option(7));
    EXPECT_EQ(sent(), optionReply(7));
    clickOn(dialog()->cornerButton(0));
    EXPECT_EQ(sent(), leaveReply);
}

TEST_F(ChoiceDialogTest, TheLineUnderThePointerIsRed) {
    feed(question("Well?", "Bye", {"MMMM"}));
    screen.runUntilIdle();
    ChoiceButton* line = dialog()->option(0);
    const auto redPixels = [&] {
        line->refresh();
        Rect r = line->bounds();
        rectLocalToGlobal(r);
        int32_t red = 0;
        // The right and bottom edges count as part of the line's bounds, hence the inclusive
        // loops.
        for (int32_t y = r.top; y <= r.bottom; ++y)
            for (int32_t x = r.left; x <= r.right; ++x)
                red += screen.pixel(x, y) == ChoiceButton::hoverColour;
        return red;
    };
    EXPECT_EQ(redPixels(), 0);
    const Point at = toolkit_test::centreOnScreen(line);
    // A point 150 pixels left of the centre still hovers: the whole line reacts, not just its
    // middle. The later move 200 pixels down is clear of it.
    screen.movePointer(at.x - 150, at.y);
    screen.runUntilIdle();
    EXPECT_TRUE(line->isHovered());
    EXPECT_GT(redPixels(), 0);
    screen.movePointer(at.x, at.y + 200);
    screen.runUntilIdle();
    EXPECT_FALSE(line->isHovered());
    EXPECT_EQ(redPixels(), 0);
}

// Numbered words let a test tell which part of a long body a line came from.
std::string words(int32_t count) {
    std::string text;
    for (int32_t i = 0; i < count; ++i)
        text += "word" + std::to_string(i) + " ";
    return text;
}

TEST_F(ChoiceDialogTest, AShortBodyLeavesBothArrowsAtTheirEndsAndStill) {
    feed(question("Short.", "Bye", {}));
    screen.runUntilIdle();
    DialogTextPanel* panel = dialog()->textPanel();
    EXPECT_EQ(panel->lineCount(), 1);
    EXPECT_EQ(panel->upArrow()->pictureId(), 2012);
    EXPECT_EQ(panel->downArrow()->pictureId(), 2020);
    const Point at = toolkit_test::centreOnScreen(panel->downArrow());
    screen.press(at.x, at.y);
    screen.runUntilIdle();
    // Fifty ticks would be four scroll steps of twelve, so a body that could scroll would have
    // moved.
    screen.advanceTicks(50);
    screen.runUntilIdle();
    screen.release(at.x, at.y);
    screen.runUntilIdle();
    EXPECT_EQ(panel->firstLine(), 0);
}

TEST_F(ChoiceDialogTest, HoldingTheDownArrowScrollsALineEveryTwelveTicksUntilTheEndShows) {
    feed(question(words(400), "Bye", {}));
    screen.runUntilIdle();
    DialogTextPanel* panel = dialog()->textPanel();
    const int32_t count = panel->lineCount(), perPage = panel->linesPerPage();
    // Guarantees at least three steps of scrolling, so the first step does not already reach the
    // end.
    ASSERT_GT(count, perPage + 2);
    EXPECT_LT(panel->downArrow()->pictureId(), 2020);
    const Point at = toolkit_test::centreOnScreen(panel->downArrow());
    screen.press(at.x, at.y);
    screen.runUntilIdle();
    // The press itself scrolls nothing: after 11 ticks the first line is still 0, and the twelfth
    // tick makes it 1.
    screen.advanceTicks(11);
    screen.runUntilIdle();
    EXPECT_EQ(panel->firstLine(), 0);
    screen.advanceTicks(1);
    screen.runUntilIdle();
    EXPECT_EQ(panel->firstLine(), 1);
    EXPECT_EQ(panel->upArrow()->pictureId(), panel->upPicture());
    // One step per line of the body is more than the way to the end needs, so the surplus steps
    // check that scrolling stops there. With 40 lines and 12 to a page, for instance, the first
    // line would stop at 28.
    for (int32_t step = 0; step < count; ++step) {
        screen.advanceTicks(12);
        screen.runUntilIdle();
    }
    EXPECT_EQ(panel->firstLine(), count - perPage);
    EXPECT_EQ(panel->downArrow()->pictureId(), 2020);
    expectShownAsARepaint("the steps down to the end");
    screen.release(at.x, at.y);
    screen.runUntilIdle();
    EXPECT_FALSE(panel->downArrow()->isHeld());
    screen.advanceTicks(100);
    screen.runUntilIdle();
    EXPECT_EQ(panel->firstLine(), count - perPage);

    const Point top = toolkit_test::centreOnScreen(panel->upArrow());
    screen.press(top.x, top.y);
    screen.runUntilIdle();
    screen.advanceTicks(12);
    screen.runUntilIdle();
    screen.release(top.x, top.y);
    screen.runUntilIdle();
    EXPECT_EQ(panel->firstLine(), count - perPage - 1);
    expectShownAsARepaint("a step up");
    // The last shown line reaches over the down arrow, and the panel writes
    // its lines after the arrows.
    const std::vector<uint32_t> arrow =
        screen.pixelsIn(screenAreaOf(*panel->downArrow(), panel->downArrow()->bounds()));
    EXPECT_GT(std::count(arrow.begin(), arrow.end(), DialogTextPanel::textColour), 20);
    // The test archive fills each arrow picture with a colour derived from its id, so the expected
    // colour follows the picture now shown. Of its 40 by 24 = 960 pixels over half must remain,
    // which shows the text was written over the arrow without wiping it.
    EXPECT_GT(std::count(arrow.begin(), arrow.end(), arrowColour + panel->downArrow()->pictureId() - 2006),
              500);
}

TEST_F(ChoiceDialogTest, ABodyKeepsItsFirstFiftyLines) {
    feed(question(words(2000), "Bye", {}));
    ASSERT_NE(dialog(), nullptr);
    DialogTextPanel* panel = dialog()->textPanel();
    EXPECT_EQ(panel->lineCount(), DialogTextPanel::lineLimit);
    // A reverse search limited to position 0 is a prefix test: the kept lines are those from the
    // start of the body, not its end.
    EXPECT_EQ(panel->line(0).rfind("word0 ", 0), 0u);
}

TEST_F(ChoiceDialogTest, ACarriageReturnEndsALine) {
    feed(question("Hail!\rWhat brings you?", "Bye", {}));
    DialogTextPanel* panel = dialog()->textPanel();
    ASSERT_EQ(panel->lineCount(), 2);
    EXPECT_EQ(panel->line(0), "Hail!");
    EXPECT_EQ(panel->line(1), "What brings you?");
}

TEST_F(ChoiceDialogTest, ADestroyedDialogClearsTheCurrentOneOnlyWhenItIsThatOne) {
    ChoiceDialog* current = nullptr;
    auto* kept = new ChoiceDialog(0, 0, 0, "kept", "Bye");
    // The dialog holds on to this variable and sets it to null when destroyed, so the variable
    // must outlive the dialog.
    kept->keepAsCurrent(current);
    auto* other = new ChoiceDialog(0, 0, 0, "other", "Bye");
    // This dialog was never made the current one, so its end must leave the variable alone.
    delete other;
    EXPECT_EQ(current, kept);
    delete kept;
    EXPECT_EQ(current, nullptr);
}

// What a subclass that answers the options itself sees.
class SelfAnswering final : public ChoiceDialog {
  public:
    SelfAnswering() : ChoiceDialog(1, 0, 0, "Choose", "Leave") {
        setFace(10005);
        addOption("Mine");
    }
    // Replaces the replies to the host for every line, the leave line included. With one option
    // added, the leave line is k = 1, and closing on it is left to this override.
    void onOption(int32_t k) override {
        chosen.push_back(k);
        if (k == 1)
            close();
    }
    // Static, so the record can be read after the dialog has closed; it carries over between
    // dialogs and has to be cleared before use.
    static inline std::vector<int32_t> chosen;
};

TEST_F(ChoiceDialogTest, ASubclassAnswersItsOptionsItselfAndTheCornersStillLeave) {
    SelfAnswering::chosen.clear();
    auto* mine = new SelfAnswering;
    mine->show();
    screen.runUntilIdle();
    EXPECT_EQ(mine->facePanel()->pictureId(), 10005);
    clickOn(mine->option(0));
    clickOn(mine->option(1));
    EXPECT_EQ(SelfAnswering::chosen, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(sent(), "");

    mine = new SelfAnswering;
    mine->show();
    screen.runUntilIdle();
    mine->setBody("A new welcome");
    EXPECT_EQ(mine->textPanel()->line(0), "A new welcome");
    clickOn(mine->cornerButton(2));
    // The override sends nothing, so this reply shows that a corner leaves without depending on
    // it.
    EXPECT_EQ(sent(), leaveReply);
}

} // namespace
