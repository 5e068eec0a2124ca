// Titled modal dialogs and bare holders answered by a scripted idle task,
// alt+F4, a run refused while a grab is held, the chained closer, and title
// windows deleted by their closers.
#include "toolkit/modal_dialog.h"

#include "toolkit/event_manager.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/tests/dialogs_fixture.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using toolkit_test::ColourPatch;
using toolkit_test::ToolkitScreen;

// Logs its mark when invoked and the negated mark when deleted, so one list shows the order of
// both. Marks must not be 0, or the two entries would look alike. The log must outlive the object,
// because the destructor still writes to it.
class Noted final : public Callback {
  public:
    Noted(std::vector<int>* log, int mark) : marks(log), value(mark) {}
    ~Noted() override { marks->push_back(-value); }
    void invoke(VXWidget*, const InputEvent*) override { marks->push_back(value); }

  private:
    std::vector<int>* marks;
    int value;
};

using ModalDialogTest = toolkit_test::ScriptedRunTest;

// The titled dialog and the bare holder (with a shell of its caller's, as
// the game's own dialogs have) run alike.
struct Holder {
    const char* name;
    std::function<DialogHolder*()> make;
    // The ModalDialog row reaches its own run through a static cast, so a row's run may only be
    // given a dialog that came from the same row's make.
    std::function<int32_t(DialogHolder&, int32_t, int32_t)> run;
};

const Holder holders[] = {
    {"ModalDialog", [] { return new ModalDialog("Question"); },
     [](DialogHolder& dialog, int32_t x, int32_t y) { return static_cast<ModalDialog&>(dialog).run(x, y); }},
    {"DialogHolder",
     [] {
         auto* holder = new DialogHolder;
         // The holder takes ownership of the shell here. It must be set before the test starts,
         // since the scripted step and the later checks read dialog->shell for both rows.
         holder->shell.reset(new VXPlainShell(0, 0));
         return holder;
     },
     [](DialogHolder& dialog, int32_t x, int32_t y) { return dialog.run(x, y); }},
};

TEST_F(ModalDialogTest, EitherHolder_EndsTheRunWithTheButtonAndStartsEachRunFromNothing) {
    for (const Holder& holder : holders) {
        SCOPED_TRACE(holder.name);
        std::unique_ptr<DialogHolder> dialog(holder.make());
        auto* ok = new ColourPatch(40, 20, 0x00ff00);
        // Ties the button to the holder: firing it ends the run and leaves the button in result.
        ok->setCallback(Callback::make<DialogHolder>(dialog.get()));
        dialog->add(ok);
        bool shownOnDialogLayer = false;
        // The step runs while run is still on the stack, so what it sees goes into a local that is
        // checked after run returns.
        script(*dialog, {[&] {
            shownOnDialogLayer = dialog->shell->isMapped() && dialog->shell->layer() == dialogLayer;
            ok->fireCallback(nullptr);
        }});
        EXPECT_EQ(holder.run(*dialog, -1, -1), 0);
        EXPECT_TRUE(shownOnDialogLayer);
        EXPECT_EQ(dialog->result, ok);
        EXPECT_FALSE(dialog->shell->isMapped()) << "the window goes, the shell stays";
        // Only a ModalDialog has a close action. For the bare holder the cast gives null and the
        // check is skipped.
        if (auto* titled = dynamic_cast<ModalDialog*>(dialog.get())) {
            EXPECT_EQ(titled->closeAction(), nullptr);
        }

        // A second run starts from result 0; alt+F4 answers 0.
        script(*dialog, {[&] { screen.typeKey(toolkit_test::scan::f4, 0, modifierAlt); }});
        EXPECT_EQ(holder.run(*dialog, 10, 10), 0);
        // result still pointed at ok after the first run, so null here proves that the second run
        // replaced it.
        EXPECT_EQ(dialog->result, nullptr);
        EXPECT_EQ(dialog->done, 1);

        // Refused while a widget holds the grab: nothing shows, nothing is left.
        ColourPatch grabber(8, 8, 0);
        eventManager->grabPointer(&grabber);
        // Plants a stale result, while done is still 1 from the run before, so the checks below
        // show that even a refused run clears both.
        dialog->result = &grabber;
        EXPECT_EQ(holder.run(*dialog, 10, 10), -1);
        EXPECT_EQ(dialog->result, nullptr);
        EXPECT_EQ(dialog->done, 0);
        EXPECT_EQ(dialog->shell->frame(), nullptr);
        // The grab must go before grabber leaves scope, and before the next holder, whose first
        // run would otherwise be refused.
        eventManager->releasePointer(&grabber);
    }
}

TEST_F(ModalDialogTest, TheCloseActionRunsTheCallbackFirstAndEndsTheRunWithTheCloseButton) {
    std::vector<int> log;
    ModalDialog dialog("Question");
    dialog.add(new ColourPatch(40, 20, 0x00ff00));
    ColourPatch closeButton(8, 8, 0);
    script(dialog, {[&] {
               // A failed ASSERT leaves only this lambda, not the test.
               ASSERT_NE(dialog.closeAction(), nullptr);
               // The widget handed to invoke becomes the run's result. It need not be one of the
               // dialog's own widgets.
               dialog.closeAction()->invoke(&closeButton, nullptr);
               log.push_back(dialog.done);
           }});
    EXPECT_EQ(dialog.run(20, 20, new Noted(&log, 7)), 0);
    EXPECT_EQ(dialog.result, &closeButton);
    // The dialog is still alive here, so the -7 shows that the callback was deleted by the time
    // run returned, not by the dialog's destructor.
    EXPECT_EQ(log, (std::vector<int>{7, 1, -7})) << "callback, end of run, callback deleted with the closer";
}

TEST_F(ModalDialogTest, ARunWhileAWidgetHoldsTheGrabAnswersMinusOneAndShowsNothing) {
    ModalDialog dialog("Question");
    dialog.add(new ColourPatch(40, 20, 0x00ff00));
    ColourPatch holder(8, 8, 0);
    eventManager->grabPointer(&holder);
    // Stale values for result and done, so that the refused run has something to clear.
    dialog.result = &holder;
    dialog.done = 1;
    std::vector<int> log;
    // run takes over the callback even when it refuses to start, so the caller must not delete it.
    // A lone -1 in the log means deleted without being invoked.
    EXPECT_EQ(dialog.run(0, 0, new Noted(&log, 1)), -1);
    EXPECT_EQ(dialog.result, nullptr);
    EXPECT_EQ(dialog.done, 0);
    EXPECT_EQ(dialog.shell->frame(), nullptr);
    EXPECT_EQ(log, std::vector<int>{-1}) << "the unused callback is deleted";
    eventManager->releasePointer(&holder);
}

TEST(TitleWindowTest, TheDefaultCloserDeletesTheWindowAndItsWidgets) {
    ToolkitScreen screen;
    bool alive = true;
    auto* window = new TitleWindow(0, 0, "Macros");
    auto* patch = new ColourPatch(40, 20, 0xff0000);
    patch->alive = &alive;
    EXPECT_EQ(window->add(patch), window->shell());
    window->open(10, 10);
    EXPECT_TRUE(window->shell()->isMapped());
    // window and patch are dangling after this call. Only the alive flag, which lives on the
    // test's stack, may still be read.
    window->closeAction()->invoke(patch, nullptr);
    EXPECT_FALSE(alive);
    screen.runUntilIdle();
}

TEST(TitleWindowTest, AChainedCloserRunsItsCallbackWhileTheWindowStillExists) {
    ToolkitScreen screen;
    struct Case {
        bool withCallback;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        bool alive = true;
        bool sawWindow = false;
        auto* window = new TitleWindow;
        auto* patch = new ColourPatch(40, 20, 0xff0000);
        patch->alive = &alive;
        window->add(patch);
        window->open(-1, -1);
        struct Apply final : Callback {
            bool* alive;
            bool* saw;
            // Copies the patch's flag at the moment of the call: true only if the window's widgets
            // have not been deleted yet.
            void invoke(VXWidget*, const InputEvent*) override { *saw = *alive; }
        };
        // Stays null in the second case, where the closer must still delete the window with no
        // callback to run first.
        Apply* apply = nullptr;
        if (c.withCallback) {
            apply = new Apply;
            apply->alive = &alive;
            apply->saw = &sawWindow;
        }
        Callback* ok = Callback::makeWithData(window, apply);
        ok->invoke(patch, nullptr);
        EXPECT_FALSE(alive);
        EXPECT_EQ(sawWindow, c.withCallback);
        // The closer and the chained callback are deleted separately, unlike a callback given to
        // ModalDialog::run. Deleting a null apply does nothing.
        delete ok;
        delete apply;
    }
}

} // namespace
