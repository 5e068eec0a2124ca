// What the dialog and list tests share: the screen centre of a widget, an
// idle task that plays a script, one step per idle turn of a modal run, and
// a screen whose modal runs such a script answers.
#pragma once

#include "toolkit/callback.h"
#include "toolkit/dialog_holder.h"
#include "toolkit/event_manager.h"
#include "toolkit/rect.h"
#include "toolkit/tests/controls_fixture.h"
#include "toolkit/tests/harness/toolkit_harness.h"
#include "toolkit/vx_widget.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace toolkit_test {

inline Point centreOnScreen(VXWidget* widget) {
    widget->refresh();
    Rect r = widget->bounds();
    rectLocalToGlobal(r);
    return {static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
}

// Runs the next step on each idle turn; a run still going well after its
// last step is ended with no result, so that a test cannot hang. A click
// inside the run is a press and a release on two turns.
class ScriptTask final : public Callback {
  public:
    ScriptTask(DialogHolder* run, std::vector<std::function<void()>> script)
        : dialog(run), steps(std::move(script)) {}
    void invoke(VXWidget*, const InputEvent*) override {
        if (next < steps.size())
            steps[next++]();
        else if (++spare > 100)
            dialog->endModal(nullptr);
    }

  private:
    DialogHolder* dialog;
    std::vector<std::function<void()>> steps;
    size_t next = 0;
    int32_t spare = 0;
};

// The screen with the script that answers the next modal run; a new script
// takes the place of the one before.
class ScriptedRunTest : public ::testing::Test {
  protected:
    void TearDown() override { dropScript(); }
    void script(DialogHolder& dialog, std::vector<std::function<void()>> steps) {
        dropScript();
        task = new ScriptTask(&dialog, std::move(steps));
        eventManager->addIdleTask(task);
    }
    // A click in the modal run is a press and a release on two idle turns.
    void press(VXWidget* widget) {
        const Point at = centreOnScreen(widget);
        screen.press(at.x, at.y);
    }
    void release(VXWidget* widget) {
        const Point at = centreOnScreen(widget);
        screen.release(at.x, at.y);
    }

    ToolkitScreen screen;

  private:
    void dropScript() {
        if (!task)
            return;
        eventManager->removeIdleTask(task);
        delete task;
        task = nullptr;
    }

    Callback* task = nullptr;
};

} // namespace toolkit_test
