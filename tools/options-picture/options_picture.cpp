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
#include <string>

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

// The pictures the dialogs are made of: the two faces, the toggles' and the
// buttons' pictures. Without them the dialogs have no size and Cancel lies
// nowhere, so the modal run would never end.
struct DialogPicture {
    uint16_t id;
    const char* what;
};
constexpr DialogPicture dialogPictures[] = {
    {2002, "the client options dialog's face"},
    {2003, "the game options dialog's face"},
    {1750, "the toggles' picture"},
    {1752, "the OK button's picture"},
    {1758, "the Cancel button's picture"},
};

// Whether the archive holds every picture the dialogs need; says which one it lacks.
bool dialogPicturesFound(const char* base) {
    for (const DialogPicture& picture : dialogPictures)
        if (gameArchive->locateByTag(picture.id, "DOBS") == 0) {
            tools_common::sayFileFault("options-picture", platform::hostPath(std::string(base) + ".dat"),
                                       "has no DOBS " + std::to_string(picture.id) + " (" + picture.what +
                                           ")");
            return false;
        }
    return true;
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
    if (!dialogPicturesFound(argv[1])) {
        closeGameArchive();
        return 1;
    }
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
