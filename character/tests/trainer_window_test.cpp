// The trainer's window through the real parser: the cells the host's mask
// and the classes leave sensitive, the buttons the classes allow, the
// background and face by the trainer's classes, the selection of a cell,
// the host's values, and the commands with their refusals; the host closing
// the window while its amount prompt is up.
#include "character/trainer_window.h"

#include "character/tests/commerce_fixture.h"
#include "core/draw_bracket.h"
#include "panels/text_view.h"
#include "toolkit/event_manager.h"
#include "toolkit/input_event.h"
#include "toolkit/vx_shell.h"
#include "toolkit/widget_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace character_test;

// Skills are counted down from the top of the word: skill 1 is bit 30 (0x40000000) and skill 16 is
// bit 15 (0x8000). Skill 0 would land on bit 31, which is not a skill.
constexpr uint32_t skillBit(int32_t k) {
    return 1u << (31 - k);
}

// Plays one step on each idle turn of the next modal run; a run still going
// after its steps is ended with Alt+F4, so that a test cannot hang.
class PromptScript final : public Callback {
  public:
    PromptScript(toolkit_test::ToolkitScreen& screen, std::vector<std::function<void()>> steps)
        : screen(screen), steps(std::move(steps)) {}
    // The index moves on before the step runs, so a step that leads to a nested idle turn does not
    // play itself again. Once the steps are used up, idle turns are counted, and the test for
    // exactly 50 sends the closing key a single time.
    void invoke(VXWidget*, const InputEvent*) override {
        if (next < steps.size())
            steps[next++]();
        else if (++spare == 50)
            screen.typeKey(toolkit_test::scan::f4, 0, modifierAlt);
    }

  private:
    // Borrowed from the fixture, so the script has to be dropped before the screen goes away.
    toolkit_test::ToolkitScreen& screen;
    std::vector<std::function<void()>> steps;
    size_t next = 0;
    int32_t spare = 0;
};

class TrainerWindowTest : public CommerceTest {
  protected:
    // The seven backgrounds differ by one in the last colour byte, 0x303030 for 8001 up to
    // 0x303036 for 8007, so no two share a colour. The advisor pictures 1005 to 1008 are likewise
    // graded, from 0x505050 to 0x808080.
    void putMorePictures() override {
        archive.addType("SKLS");
        for (uint16_t id = 8001; id <= 8007; ++id)
            archive.putSolid("SKLS", id, 800, 600, 0x303030 + id - 8001);
        for (uint16_t id = 6001; id <= 6016; ++id)
            archive.putSolid("SKLS", id, 64, 64, 0x80A0C0);
        archive.putSolid("SKLS", 7001, 72, 85, 0x604020);
        archive.putSolid("SKLS", 7002, 72, 85, 0xF0C040);
        for (uint16_t id = 10001; id <= 10008; ++id)
            archive.putSolid("SKLS", id, 80, 28, 0x2080F0);
        for (uint16_t id : {1005, 1006, 1007, 1008})
            archive.putSolid("ADVS", id, 40, 20, 0x101010u * (id - 1000));
        archive.putSolid("ADVS", 2004, 300, 150, 0x203040);
        putAdvisorPictures();
    }
    // The script is taken off the event manager and the global advisor pointer is cleared before
    // the base class takes down what both of them refer to.
    void TearDown() override {
        dropScript();
        advisorManager = nullptr;
        CommerceTest::TearDown();
    }
    // Asked afresh on each use, since the window may have closed in between; null then means that
    // no trainer window is open.
    TrainerWindow* window() { return commerce->currentTrainerWindow(); }
    // A trainer of these classes selected, and the host's skill list.
    void openAt(uint16_t trainerClasses, uint32_t mask) {
        // The creature is selected before the list arrives, because the window takes its
        // background, face and buttons from the selected trainer's classes.
        selectCreature(7, "Gorm", trainerClasses, 50);
        // The mask travels highest byte first, after a 32-bit zero: skillBit(1) goes out as 40 00
        // 00 00. The call opens a window only if none is open, so a test that loops must close the
        // last one first.
        feed(HostBytes().letter('2').u32(0).byte(mask >> 24).byte(mask >> 16).byte(mask >> 8).byte(mask));
        screen.runUntilIdle();
    }
    // Needs an open window, as the pointer is used without a check.
    std::set<int32_t> sensitiveCells() {
        std::set<int32_t> cells;
        for (int32_t k = 1; k <= TrainerWindow::skillCount; ++k)
            if (window()->cell(k)->isSensitive())
                cells.insert(k);
        return cells;
    }
    // A click on the button whose release runs a prompt; the steps answer the prompt.
    void clickIntoPrompt(VXWidget* button, std::vector<std::function<void()>> steps) {
        // The centre is worked out before the press, because the prompt's steps may close the
        // window and take the button with it; nothing after this line touches the button.
        const Point at = toolkit_test::centreOnScreen(button);
        screen.press(at.x, at.y);
        screen.runUntilIdle();
        dropScript();
        // The script goes in between the press and the release. Added earlier, its steps would be
        // spent on the idle turns of the press, before there is a prompt to answer.
        task = new PromptScript(screen, std::move(steps));
        eventManager->addIdleTask(task);
        // The release starts the prompt's own modal run, and the script plays inside it. By the
        // time the script is dropped below, the prompt has ended, either by a step or by the
        // script's closing key.
        screen.release(at.x, at.y);
        screen.runUntilIdle();
        dropScript();
    }
    // Does nothing when no script is installed, so it can be called before a new script, after a
    // prompt and again in TearDown. The task leaves the event manager's list before it is deleted,
    // or the next idle turn would call a dead object.
    void dropScript() {
        if (!task)
            return;
        eventManager->removeIdleTask(task);
        delete task;
        task = nullptr;
    }
    // The global is pointed at an object the fixture owns, which is why TearDown has to clear it.
    void useAdvisors() {
        startAdvisors();
        advisorManager = advisors.get();
    }
    // The amount prompt's entry typed, then Enter.
    std::vector<std::function<void()>> typeAmount(const std::string& digits) {
        // One key for each idle turn: "125" gives four steps, and "" gives Enter alone. The
        // character is captured by value because the steps run after this function and its loop
        // variable are gone. The scan code is the same 3 for all the digits; the character code
        // tells them apart.
        std::vector<std::function<void()>> steps;
        for (char c : digits)
            steps.emplace_back([this, c] { screen.typeKey(3, static_cast<uint16_t>(c)); });
        steps.emplace_back([this] { screen.typeKey(toolkit_test::scan::enter, KeyCode::enter); });
        return steps;
    }

    // Owned here from clickIntoPrompt until dropScript; null when no script is installed.
    Callback* task = nullptr;
};

TEST_F(TrainerWindowTest, TheMaskAndTheClassesChooseTheSensitiveCells) {
    struct Case {
        const char* name;
        uint32_t mask;
        uint16_t classes;
        std::set<int32_t> cells;
    };
    // Skill 12 has two cells, 10 and 12. With no class its bit lights both; a Mentalist keeps 12
    // and a Healer keeps 10. The last row sets bit 31 and bits 14 to 0, the ones on either side of
    // the skills' range.
    const Case cases[] = {
        {"only skill 1", skillBit(1), 0, {1}},
        {"skills 1 and 12", skillBit(1) | skillBit(12), 0, {1, 10, 12}},
        {"a Mentalist loses cell 10", skillBit(1) | skillBit(12), classbits::mentalist, {1, 12}},
        {"a Healer loses cell 12", skillBit(1) | skillBit(12), classbits::healer, {1, 10}},
        {"bit 31 and the low bits are not skills", 0x80007FFFu, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record->setClassMask(c.classes);
        commerce->character = record.get();
        openAt(classbits::warrior, c.mask);
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(sensitiveCells(), c.cells);
        // The host's own closing message. Without it the next pass would send its list to a window
        // still open, and that list would be ignored.
        feed(HostBytes().letter('T').byte(0x20).byte(0x20));
        EXPECT_EQ(window(), nullptr);
    }
}

TEST_F(TrainerWindowTest, TheClassesDecideWhetherDedicatingAndTrainingAreOffered) {
    struct Case {
        uint16_t character, trainer;
        bool dedicate, train;
    };
    // The rows fit two rules on the masks. Training needs a class in common: 0x01 and 0x21 share
    // 0x01. Dedicating needs a trainer who has all the character's classes and at least one more:
    // 0x21 adds 0x20 to 0x01, while 0x01 adds nothing to itself and lacks 0x02.
    const Case cases[] = {
        {0, 0x01, true, false},
        {0x01, 0x21, true, true},
        {0x01, 0x01, false, true},
        {0x02, 0x01, false, false},
    };
    commerce->character = record.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.character) + " at " + std::to_string(c.trainer));
        record->setClassMask(c.character);
        openAt(c.trainer, skillBit(1));
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(window()->dedicateButton()->isSensitive(), c.dedicate);
        EXPECT_EQ(window()->trainButton()->isSensitive(), c.train);
        commerce->closeServiceWindows();
    }
}

TEST_F(TrainerWindowTest, TheFirstTrainerClassInOrderChoosesBackgroundAndFace) {
    struct Case {
        uint16_t classes;
        uint16_t background, face;
    };
    // Rows with two bits fix the order of precedence: 0x20 wins over 0x01 and 0x80, 0x10 over
    // 0x80, 0x01 over 0x02, and 0x08 over 0x40. A trainer with no class gets the same pair as
    // 0x03, 8006 and 10009.
    const Case cases[] = {
        {0x21, 8003, 10013}, {0x90, 8007, 10014}, {0x10, 8007, 10014}, {0x03, 8006, 10009},
        {0x02, 8005, 10012}, {0x04, 8004, 10011}, {0x48, 8002, 10010}, {0x40, 8001, 10008},
        {0x00, 8006, 10009}, {0xa0, 8003, 10013},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classes);
        openAt(c.classes, skillBit(1));
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(window()->backgroundId(), c.background);
        EXPECT_EQ(window()->faceId(), c.face);
        commerce->closeServiceWindows();
    }
}

TEST_F(TrainerWindowTest, ASecondSkillListWhileOpenIsIgnored) {
    openAt(classbits::warrior, skillBit(1));
    TrainerWindow* first = window();
    // A mask of all ones would light far more than cell 1 if it were taken, and it reads the same
    // in whatever order its bytes are sent.
    feed(HostBytes().letter('2').u32(0).u32(0xFFFFFFFFu));
    EXPECT_EQ(window(), first);
    EXPECT_EQ(sensitiveCells(), std::set<int32_t>{1});
}

TEST_F(TrainerWindowTest, AHealerAssessingCellTenAsksForSkillTwelveAndSeesItsValueThere) {
    record->setClassMask(classbits::healer);
    commerce->character = record.get();
    // For a Healer, skill 12's bit leaves cell 10 sensitive and cell 12 not, so cell 10 is the one
    // that can be clicked here.
    openAt(classbits::healer, skillBit(12));
    clickOn(window()->cell(10));
    EXPECT_EQ(window()->selectedSkill(), 12);
    clickOn(window()->assessButton());
    // The literal is split after \x02 because a hex escape takes in all the hex digits that
    // follow, and the A of ASSESS is one. The numbers are the creature, 7, and the skill, 12, not
    // the cell that was clicked.
    EXPECT_EQ(sent(), "\x02"
                      "ASSESS 7 12\r");
    // The value message holds the skill, the whole part and the hundredths. The hundredths are
    // padded to two digits, so 7 and 5 read 7.05 and not 7.5.
    feed(HostBytes().letter('3').byte(12).byte(7).byte(5));
    EXPECT_EQ(window()->valueText(10)->text(), "7.05");
    EXPECT_EQ(window()->valueText(12)->text(), "?");
    // A value of zero is shown as a number; the question mark stands for a value the host has not
    // sent.
    feed(HostBytes().letter('3').byte(3).byte(0).byte(0));
    EXPECT_EQ(window()->valueText(3)->text(), "0.00");
}

TEST_F(TrainerWindowTest, SkillValuesOutsideTheSixteenAreIgnored) {
    openAt(classbits::warrior, skillBit(1));
    // 0 and 17 lie just outside the range at either end. The bytes of a refused message must still
    // be consumed, or the valid one sent afterwards would be misread.
    for (uint8_t skill : {0, 17, 200, 255})
        feed(HostBytes().letter('3').byte(skill).byte(9).byte(9));
    for (int32_t k = 1; k <= TrainerWindow::skillCount; ++k)
        EXPECT_EQ(window()->valueText(k)->text(), "?") << k;
    // The stream goes on after them.
    feed(HostBytes().letter('3').byte(1).byte(12).byte(50));
    EXPECT_EQ(window()->valueText(1)->text(), "12.50");
}

TEST_F(TrainerWindowTest, ClickingACellSelectsItAloneAndPressingItAgainChangesNothing) {
    // This mask covers skills 1 to 15; skill 16's bit is 0x8000 and is not in it.
    openAt(classbits::warrior, 0xFFFF0000u);
    clickOn(window()->cell(3));
    clickOn(window()->cell(5));
    EXPECT_FALSE(window()->cell(3)->isSelected());
    EXPECT_TRUE(window()->cell(5)->isSelected());
    EXPECT_EQ(window()->selectedSkill(), 5);
    clickOn(window()->cell(5));
    EXPECT_TRUE(window()->cell(5)->isSelected());
    EXPECT_FALSE(window()->cell(5)->isPressed());
}

// Selection follows the pointer while the cell is pressed: it comes with the press, goes when the
// pointer leaves and returns with it. A release outside does not end the press; that takes a
// release over the cell.
TEST_F(TrainerWindowTest, APressThatLeftTheCellKeepsItsPressUntilItComesBack) {
    openAt(classbits::warrior, 0xFFFF0000u);
    TrainerSkillRow* cell = window()->cell(4);
    const Point at = toolkit_test::centreOnScreen(cell);
    screen.press(at.x, at.y);
    screen.runUntilIdle();
    EXPECT_TRUE(cell->isSelected());
    screen.movePointer(at.x + 200, at.y);
    screen.runUntilIdle();
    EXPECT_FALSE(cell->isSelected());
    screen.release(at.x + 200, at.y);
    screen.runUntilIdle();
    EXPECT_FALSE(cell->isSelected());
    EXPECT_TRUE(cell->isPressed());
    screen.movePointer(at.x, at.y);
    screen.runUntilIdle();
    EXPECT_TRUE(cell->isSelected());
    screen.press(at.x, at.y);
    screen.runUntilIdle();
    screen.release(at.x, at.y);
    screen.runUntilIdle();
    EXPECT_TRUE(cell->isSelected());
    EXPECT_FALSE(cell->isPressed());
}

TEST_F(TrainerWindowTest, TrainAndDedicateNameTheSelectedCreature) {
    record->setClassMask(classbits::warrior);
    commerce->character = record.get();
    // These trainer classes leave both buttons usable to a warrior, which the clicks below depend
    // on. No cell is selected, so the commands carry skill 0.
    openAt(0x21, skillBit(1));
    clickOn(window()->trainButton());
    EXPECT_EQ(sent(), "\x02"
                      "TRAIN 7 0 50\r");
    clickOn(window()->dedicateButton());
    // Dedicating makes three separate sends: a line addressed to the creature by name, then the
    // prefix and a TRAIN with amount 0. They are read from the sender directly, so they have to be
    // cleared by hand, which sent() does for itself.
    EXPECT_EQ(sender.sends, (std::vector<std::string>{"Gorm,dedicate\r", "\x02", "TRAIN 7 0 0\r"}));
    sender.sends.clear();

    // Without a creature selected, training names cell -1 and dedicating sends nothing.
    critters->select(nullptr);
    clickOn(window()->trainButton());
    EXPECT_EQ(sent(), "\x02"
                      "TRAIN -1 0 50\r");
    clickOn(window()->dedicateButton());
    EXPECT_EQ(sent(), "");
}

TEST_F(TrainerWindowTest, WithoutASelectedSkillTheTrainerSaysSoAndNothingIsSent) {
    useAdvisors();
    openAt(classbits::paladin, skillBit(1));
    clickOn(window()->assessButton());
    EXPECT_EQ(advisorText(1), "Please select the skill you want to assess");
    // The message wears the trainer's own face, the one the background test expects for 0x21.
    EXPECT_EQ(advisors->find(1)->faceShown.number, 10013);
    // The first message is closed so that the text read next belongs to the second refusal.
    advisors->closeCurrent(3);
    clickOn(window()->amountButton());
    EXPECT_EQ(advisorText(1), "Please select the skill you want to train in");
    EXPECT_EQ(sent(), "");
}

TEST_F(TrainerWindowTest, TheAmountPromptTrainsTheSelectedSkillForTheTypedAmount) {
    openAt(classbits::warrior, skillBit(1) | skillBit(6));
    clickOn(window()->cell(6));
    clickIntoPrompt(window()->amountButton(), typeAmount("125"));
    EXPECT_EQ(sent(), "\x02"
                      "TRAIN 7 6 125\r");
    EXPECT_NE(window(), nullptr);

    // An amount past 32 bits stops at the largest.
    clickIntoPrompt(window()->amountButton(), typeAmount("99999999999"));
    EXPECT_EQ(sent(), "\x02"
                      "TRAIN 7 6 2147483647\r");

    // An empty entry is 0 and goes out as it is; the cancel key sends nothing.
    clickIntoPrompt(window()->amountButton(), typeAmount(""));
    EXPECT_EQ(sent(), "\x02"
                      "TRAIN 7 6 0\r");
    // The single step is the same key the script falls back on, so the prompt ends on its first
    // idle turn.
    clickIntoPrompt(window()->amountButton(),
                    {[this] { screen.typeKey(toolkit_test::scan::f4, 0, modifierAlt); }});
    EXPECT_EQ(sent(), "");
}

TEST_F(TrainerWindowTest, TheHostClosingTheWindowDuringThePromptEndsTheHandler) {
    openAt(classbits::warrior, skillBit(1));
    clickOn(window()->cell(1));
    // The window is closed on the first idle turn, while the handler that opened the prompt is
    // still waiting on it. The digits and Enter stay in the script, so even an amount entered
    // after that must not send a command.
    std::vector<std::function<void()>> steps{[this] { feed(HostBytes().letter('T').byte(0x20).byte(0x20)); }};
    for (auto& step : typeAmount("40"))
        steps.push_back(step);
    clickIntoPrompt(window()->amountButton(), std::move(steps));
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(sent(), "");
    // A new list opens a new window.
    openAt(classbits::warrior, skillBit(1));
    EXPECT_NE(window(), nullptr);
}

TEST_F(TrainerWindowTest, ACornerButtonClosesTheWindowWithoutAWord) {
    openAt(classbits::warrior, skillBit(1));
    clickOn(window()->cornerButton(3));
    EXPECT_EQ(window(), nullptr);
    EXPECT_FALSE(commerce->trainerWindowOpen());
    EXPECT_EQ(sent(), "");
}

TEST_F(TrainerWindowTest, TheGoldFollowsTheSackAndAClassChangeSwitchesOnTheClassCell) {
    // The coins are set before the window opens, which checks the opening value; the host's
    // message below checks the update while it is open.
    holdings->setSackCoins(35);
    commerce->character = record.get();
    openAt(classbits::martialArtist, skillBit(1));
    EXPECT_EQ(window()->goldText()->text(), "35");
    feed(HostBytes().letter('O').byte(6).text("120"));
    EXPECT_EQ(window()->goldText()->text(), "120");

    EXPECT_FALSE(window()->cell(8)->isSensitive());
    EXPECT_TRUE(window()->dedicateButton()->isSensitive());
    // The expectations follow with no idle turn between, so the window has to react within the
    // call itself. Cell 8 lights although the host's mask holds skill 1 alone: the class supplies
    // it.
    record->setClassMask(classbits::martialArtist);
    EXPECT_TRUE(window()->cell(8)->isSensitive());
    EXPECT_FALSE(window()->dedicateButton()->isSensitive());
    EXPECT_TRUE(window()->trainButton()->isSensitive());
    EXPECT_FALSE(window()->cell(9)->isSensitive());
    record->setClassMask(classbits::thief);
    EXPECT_TRUE(window()->cell(9)->isSensitive());
}

// A cell or button the player cannot use is hatched over its picture.
TEST_F(TrainerWindowTest, WhatCannotBeUsedIsHatched) {
    openAt(classbits::warrior, skillBit(1));
    ASSERT_FALSE(window()->cell(2)->isSensitive());
    ASSERT_FALSE(window()->trainButton()->isSensitive());
    for (VXWidget* widget :
         {static_cast<VXWidget*>(window()->cell(2)), static_cast<VXWidget*>(window()->trainButton())}) {
        // Pending drawing is finished first, so that the pixels kept for comparison are the
        // settled picture.
        screen.runUntilIdle();
        const Rect area = screenAreaOf(*widget, widget->bounds());
        const std::vector<uint32_t> hatched = screen.pixelsIn(area);
        widget->setSensitive(1);
        redrawIfShowing(*widget);
        screen.runUntilIdle();
        EXPECT_NE(screen.pixelsIn(area), hatched);
        widget->setSensitive(0);
        redrawIfShowing(*widget);
        screen.runUntilIdle();
        // Going back must give exactly the first pixels, so nothing of the usable look may remain
        // under the hatching.
        EXPECT_EQ(screen.pixelsIn(area), hatched);
    }
}

} // namespace

namespace {

// Each skill's bit alone in the host's mask: its own cell, the two faces of
// skill 12 together, and none for bit 21 (cell 10 follows skill 12's bit).
TEST_F(TrainerWindowTest, EachSkillsBitAloneLeavesItsOwnCell) {
    for (int32_t k = 1; k <= TrainerWindow::skillCount; ++k) {
        SCOPED_TRACE(k);
        openAt(classbits::warrior, skillBit(k));
        ASSERT_NE(window(), nullptr);
        const std::set<int32_t> expected = k == 10   ? std::set<int32_t>{}
                                           : k == 12 ? std::set<int32_t>{10, 12}
                                                     : std::set<int32_t>{k};
        EXPECT_EQ(sensitiveCells(), expected);
        // Closed on each pass, as a list that arrives while a window is open does not replace it.
        commerce->closeServiceWindows();
    }
}

// Every row of the skill cells' table: icon, help number and place, the
// value text under the cell, and the host's value for the skill shown there.
TEST_F(TrainerWindowTest, EveryCellHasItsIconHelpAndPlaceAndShowsItsValue) {
    // Row k - 1 belongs to cell k, and places are measured from the window's top left corner. The
    // icons are 6001 to 6016, once each, and the help number is the icon less 4968: 6005 goes with
    // 1037.
    const struct {
        uint16_t icon;
        uint32_t help;
        int16_t x, y;
    } cells[] = {
        {6005, 1037, 39, 298},  {6009, 1041, 144, 64},  {6004, 1036, 695, 64},  {6002, 1034, 39, 181},
        {6003, 1035, 590, 64},  {6010, 1042, 144, 181}, {6008, 1040, 695, 181}, {6013, 1045, 144, 415},
        {6014, 1046, 39, 415},  {6016, 1048, 695, 415}, {6007, 1039, 590, 181}, {6015, 1047, 590, 415},
        {6012, 1044, 695, 298}, {6001, 1033, 39, 64},   {6006, 1038, 144, 298}, {6011, 1043, 590, 298},
    };
    openAt(classbits::warrior, 0xFFFF0000u);
    ASSERT_NE(window(), nullptr);
    // The shell's position is subtracted from the screen coordinates below, so the table holds
    // wherever the window opens.
    const int32_t left = window()->windowShell()->windowX();
    const int32_t top = window()->windowShell()->windowY();
    const auto onScreen = [](VXWidget* widget) {
        widget->refresh();
        Rect r = widget->bounds();
        rectLocalToGlobal(r);
        return r;
    };
    for (int32_t k = 1; k <= TrainerWindow::skillCount; ++k) {
        SCOPED_TRACE(k);
        const auto& c = cells[k - 1];
        TrainerSkillRow* cell = window()->cell(k);
        EXPECT_EQ(cell->iconPicture(), c.icon);
        EXPECT_EQ(cell->helpId(), c.help);
        const Rect at = onScreen(cell);
        EXPECT_EQ(at.left - left, c.x);
        EXPECT_EQ(at.top - top, c.y);
        const Rect value = onScreen(window()->valueText(k));
        EXPECT_EQ(value.left, at.left + 2);
        EXPECT_EQ(value.top, at.bottom + 4);
        EXPECT_EQ(window()->valueText(k)->helpId(), c.help);
        // The skill number doubles as the whole part, so cell 7 must read 7.25 and a value put in
        // another skill's place would show.
        feed(HostBytes().letter('3').byte(static_cast<uint8_t>(k)).byte(static_cast<uint8_t>(k)).byte(25));
        EXPECT_EQ(window()->valueText(k)->text(), std::to_string(k) + ".25");
    }
}

} // namespace
