// options-picture ARCHIVE CLIENT.ppm GAME.ppm: the option dialogs' visual
// check. Starts the kernel on a headless 800 by 600 screen, opens the client
// options dialog with a few options on, writes the screen once the dialog
// stands and presses its Cancel button; then the same for the game options
// dialog. The pictures come from the game archive ARCHIVE (the demo folder's
// data/morvane).
#include "core/preferences.h"
#include "graphics/event_queue.h"
#include "graphics/pointer.h"
#include "panels/option_dialogs.h"
#include "support/headless_screen.h"
#include "toolkit/callback.h"
#include "toolkit/event_manager.h"
#include "toolkit/vx_app.h"
#include "tools/common/tool_archive.h"
#include "tools/common/tool_lines.h"

#include <cstdio>

namespace {

// The dialogs stand centred; Cancel lies at (259, 371) in them, 80 by 24.
constexpr int32_t cancelX = (tools_common::screenW - 460) / 2 + 259 + 40;
constexpr int32_t cancelY = (tools_common::screenH - 460) / 2 + 371 + 12;

// At the modal run's first idle turn: the screen written, then a click on
// Cancel, which ends the run.
class ShootAndCancel final : public Callback {
  public:
    explicit ShootAndCancel(const char* fileName) : file(fileName) {}
    void invoke(VXWidget*, const InputEvent*) override {
        if (done)
            return;
        done = true;
        written = tools_common::writeScreenPpm(file);
        MovePointer(static_cast<int16_t>(cancelX), static_cast<int16_t>(cancelY), 0);
        PostButtonEvent(buttonDownEvent, 1);
        PostButtonEvent(buttonUpEvent, 0);
    }
    bool written = false;

  private:
    const char* file;
    bool done = false;
};

// Runs show with the shooting task beside it; answers whether the picture was written.
template <typename Show> bool shoot(const char* fileName, Show show) {
    ShootAndCancel task(fileName);
    eventManager->addIdleTask(&task);
    show();
    eventManager->removeIdleTask(&task);
    return task.written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: options-picture ARCHIVE CLIENT.ppm GAME.ppm\n");
        return 2;
    }
    tools_common::sayOnlyWhatWentWrong("options-picture");
    tools_common::DiscardingPresenter presenter;
    if (!tools_common::startToolScreen("options-picture", presenter))
        return 1;
    if (!tools_common::openToolArchive("options-picture", argv[1]))
        return 1;
    auto* app = new vxapp;
    prefs.tooltips = 1;
    prefs.soundEffects = 1;
    prefs.animationLevel = 2;
    prefs.fontSize = 1;
    prefs.lightingMode = 0;
    prefs.smoothEdges = 1;
    prefs.allowNonHostileTargetting = 0;
    hostPrefsLatch.offer(HostPrefsLatch::pauseBeforeWater | HostPrefsLatch::pauseBeforeIce);
    bool written = shoot(argv[2], [] { showClientOptions({}); });
    written = shoot(argv[3], [] { showGameOptions(nullptr); }) && written;
    if (!written)
        std::fprintf(stderr, "options-picture: cannot write the pictures\n");
    delete app;
    closeGameArchive();
    setSurfacePresenter(nullptr);
    return written ? 0 : 1;
}
