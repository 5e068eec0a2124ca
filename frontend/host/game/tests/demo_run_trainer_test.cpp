// The whole client at the demo town's trainer: her values unknown until a
// skill is assessed, and the lessons she refuses over her window.
#include "frontend/host/game/tests/demo_run.h"

#include "containers/player_holdings.h"
#include "panels/text_view.h"
#include "toolkit/frame_shell.h"

namespace {

using namespace demo_run;

// The trainer's window opened by a click on the trainer, south-east of
// the start.
void addTrainerOpen(std::vector<Step>& steps, GameWiring& wiring) {
    addClick(steps, [] { return cellPoint(5, 3); });
    steps.push_back([&] { return wiring.commerce()->trainerWindowOpen() && hostAnswered(); });
}

// Her window closed by its corner button, then the run's end.
void addTrainerCloseAndQuit(std::vector<Step>& steps, GameWiring& wiring) {
    addClick(steps, [&] { return middleOf(wiring.commerce()->currentTrainerWindow()->cornerButton(0)); });
    steps.push_back([&] { return !wiring.commerce()->trainerWindowOpen(); });
    steps.push_back(quitStep());
}

TEST_F(DemoRun, TheTrainersValuesAreUnknownUntilAssessedAndAnAssessmentShowsTheSkillsValue) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    const auto trainer = [&] { return wiring.commerce()->currentTrainerWindow(); };
    // The window's values, and the pixels of skill 2's value and of skill 3's.
    struct Look {
        std::vector<std::string> values;
        std::vector<uint32_t> assessed, other;
    } opened, assessed;
    const auto look = [&](Look& into) {
        return [&] {
            for (int32_t skill = 1; skill <= 16; ++skill)
                into.values.push_back(trainer()->valueText(skill)->text());
            into.assessed = pixelsIn(screenBounds(trainer()->valueText(2)));
            into.other = pixelsIn(screenBounds(trainer()->valueText(3)));
            return true;
        };
    };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    addTrainerOpen(steps, wiring);
    steps.push_back(look(opened));
    // Shortsword (skill 2) selected and assessed.
    addClick(steps, [&] { return middleOf(trainer()->cell(2)); });
    addClick(steps, [&] { return middleOf(trainer()->assessButton()); });
    steps.push_back([&] { return std::string(trainer()->valueText(2)->text()) != "?" && hostAnswered(); });
    steps.push_back(look(assessed));
    std::vector<std::string> notices;
    steps.push_back(noticesRead(notices));
    addNoticesClose(steps, 1);
    addTrainerCloseAndQuit(steps, wiring);
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_EQ(opened.values, std::vector<std::string>(16, "?"));
    // Its level, 6, and the price of its next lesson in a notice: the other
    // skills stay unknown.
    std::vector<std::string> expected(16, "?");
    expected[1] = "6.00";
    EXPECT_EQ(assessed.values, expected);
    EXPECT_NE(assessed.assessed, opened.assessed);
    EXPECT_EQ(assessed.other, opened.other);
    EXPECT_TRUE(logHas("\x02TRAIN 1 0 0\r\x02"
                       "ASSESS 1 2\r"));
    EXPECT_EQ(notices, std::vector<std::string>{"A lesson in Shortsword costs 35 gold"});
}

// The trainer's window follows the character's classes: before the
// dedication her Train button is dim and Dedicate lit; after it, the other
// way round.
TEST_F(DemoRun, TheDedicationLightsTheTrainersTrainButtonAndDimsHerDedicateButton) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    const auto trainer = [&] { return wiring.commerce()->currentTrainerWindow(); };
    std::vector<uint32_t> trainBefore, dedicateBefore, trainAfter, dedicateAfter;
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    addTrainerOpen(steps, wiring);
    steps.push_back([&] {
        trainBefore = pixelsIn(screenBounds(trainer()->trainButton()));
        dedicateBefore = pixelsIn(screenBounds(trainer()->dedicateButton()));
        return true;
    });
    addDedication(steps, wiring);
    steps.push_back([&] {
        trainAfter = pixelsIn(screenBounds(trainer()->trainButton()));
        dedicateAfter = pixelsIn(screenBounds(trainer()->dedicateButton()));
        return true;
    });
    addTrainerCloseAndQuit(steps, wiring);
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_NE(trainAfter, trainBefore) << "the Train button did not light";
    EXPECT_NE(dedicateAfter, dedicateBefore) << "the Dedicate button did not dim";
}

// A lesson the trainer refuses: asked for before the character is her
// student, or offered too little gold for.
struct TrainerRefusal {
    const char* name;
    bool dedicated;
    const char* amount; // typed into the amount prompt
    std::vector<std::string> notices;
};

void PrintTo(const TrainerRefusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class DemoRunTrainerRefusal : public DemoRun, public ::testing::WithParamInterface<TrainerRefusal> {};

TEST_P(DemoRunTrainerRefusal, ShowsOverHerWindowAndLeavesItAsItWas) {
    const TrainerRefusal& refusal = GetParam();
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    const auto trainer = [&] { return wiring.commerce()->currentTrainerWindow(); };
    std::vector<std::string> notices;
    VXWidget* onTop = nullptr;
    Rect noticeArea{};
    std::vector<uint32_t> beforeNotice, underNotice, afterNotice;
    int32_t coinsAfter = -1;
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    addTrainerOpen(steps, wiring);
    if (refusal.dedicated)
        addDedication(steps, wiring);
    // The amount offered for a Shortsword lesson, which costs 35.
    addClick(steps, [&] { return middleOf(trainer()->cell(2)); });
    addClick(steps, [&] { return middleOf(trainer()->amountButton()); });
    steps.push_back([&] {
        VXWidget* top = windowManager->shellAt(Point(400, 300));
        return top && top != screen.panel.shell() && top != static_cast<VXWidget*>(trainer()->windowShell());
    });
    // Her answer is held back until the window has been seen without it.
    steps.push_back(holdAnswers());
    steps.push_back([&] {
        for (const char* digit = refusal.amount; *digit; ++digit)
            pressKey(*digit == '0' ? 11 : *digit - '0' + 1, static_cast<uint8_t>(*digit));
        pressKey(28, KeyCode::enter);
        return true;
    });
    // Once the prompt has gone, the trainer's window as it stands.
    steps.push_back([&] {
        return windowManager->shellAt(Point(400, 300)) == static_cast<VXWidget*>(trainer()->windowShell());
    });
    steps.push_back([&] {
        beforeNotice = pixelsIn(Rect(0, 0, 800, 600));
        return true;
    });
    steps.push_back(releaseAnswers());
    steps.push_back([&] {
        AdvisorPanel* panel = advisorManager->panelWidget();
        return advisorManager->queued() > 0 && panel && panel->isShowing() && hostAnswered();
    });
    steps.push_back([&] {
        for (const AdvisorMessage* m = advisorManager->head(); m; m = m->next)
            notices.push_back(m->text);
        noticeArea = screenBounds(advisorManager->panelWidget());
        onTop = windowManager->shellAt(middleOf(advisorManager->panelWidget()));
        underNotice = pixelsIn(noticeArea);
        coinsAfter = wiring.holdings()->sackCoinCount();
        return true;
    });
    addNoticesClose(steps, static_cast<int32_t>(refusal.notices.size()));
    steps.push_back([&] {
        afterNotice = pixelsIn(Rect(0, 0, 800, 600));
        return true;
    });
    addTrainerCloseAndQuit(steps, wiring);
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_TRUE(logHas("\x02TRAIN 1 2 " + std::string(refusal.amount) + "\r"));
    EXPECT_EQ(notices, refusal.notices);
    // The notice stands in front of the trainer's window, and once closed
    // the window is as it was; the coins were not taken.
    EXPECT_EQ(onTop, static_cast<VXWidget*>(advisorManager ? advisorManager->popup() : onTop));
    EXPECT_NE(onTop, nullptr);
    ASSERT_FALSE(noticeArea.isEmpty());
    std::vector<uint32_t> windowThere;
    for (int32_t y = noticeArea.top; y < noticeArea.bottom; ++y)
        for (int32_t x = noticeArea.left; x < noticeArea.right; ++x)
            windowThere.push_back(beforeNotice[static_cast<size_t>(y * 800 + x)]);
    EXPECT_NE(underNotice, windowThere);
    EXPECT_EQ(afterNotice, beforeNotice);
    EXPECT_EQ(coinsAfter, 125);
}

INSTANTIATE_TEST_SUITE_P(
    DemoRun, DemoRunTrainerRefusal,
    ::testing::Values(
        // The whole price offered, but the character follows none of her
        // classes yet: her train button is dim, and she gives no lesson.
        TrainerRefusal{"BeforeDedication",
                       false,
                       "35",
                       {"You are not a student of my teachings",
                        "Dedicate yourself to my teachings first, with the Dedicate button; then I will "
                        "train you."}},
        TrainerRefusal{"TooLittleGold",
                       true,
                       "1",
                       {"Proper monetary compensation is required", "A lesson in Shortsword costs 35 gold"}}),
    [](const ::testing::TestParamInfo<TrainerRefusal>& info) { return std::string(info.param.name); });

} // namespace
