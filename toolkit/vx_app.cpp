// The application object: start-up and shutdown of the managers in their
// fixed orders, the quit code and application messages.
#include "toolkit/vx_app.h"

#include "core/services/game_memory.h"
#include "graphics/event_queue.h"
#include "graphics/grafmap.h"
#include "platform/diagnostic.h"
#include "resources/resource_file.h"
#include "toolkit/color_scheme.h"
#include "toolkit/desktop.h"
#include "toolkit/event_manager.h"
#include "toolkit/font.h"
#include "toolkit/font_text.h"
#include "toolkit/frame_shell.h"
#include "toolkit/menu_classes.h"
#include "toolkit/row_column.h"
#include "toolkit/screen_cursor.h"
#include "toolkit/tooltip_window.h"
#include "toolkit/utilities.h"
#include "toolkit/vx_constraint.h"
#include "toolkit/vx_frame.h"
#include "toolkit/vx_label.h"

#include <cstdio>
#include <cstring>
#include <mutex>

vxapp* theApp = nullptr;

namespace {
// The idle task that opens and closes the tooltip's window as the tooltip
// check decides, behind that check; one for the toolkit's run.
Callback* tooltipWindowTask = nullptr;
} // namespace
ResourceFile* systemArchive = nullptr;

namespace {

constexpr char systemArchiveName[] = "system";

// Held while bxiquit reaches the application and while the destructor lets
// it go, so that whichever comes second finds the other done.
std::mutex& lifetimeLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

template <typename T> void stop(const char* trace, T*& manager) {
    gameLog(trace);
    delete manager;
    // Cleared, so a later application starts the toolkit afresh.
    manager = nullptr;
}

} // namespace

vxapp::vxapp() {
    {
        std::lock_guard guard(lifetimeLock());
        theApp = this;
    }
    startSystem();
}

vxapp::~vxapp() {
    // The tooltip's window closes while the window manager still stands.
    uninstallTooltipWindow(tooltipWindowTask);
    tooltipWindowTask = nullptr;
    stop("about to delete system resource", systemArchive);
    stop("about to delete desktop", desktop);
    stop("about to delete win mgr", windowManager);
    stop("about to delete font mgr", fontManager);
    stop("about to delete event mgr", eventManager);
    stop("about to delete cursor", screenCursor);
    stop("about to delete draw", colorScheme);
    gameLog("about to query errror");
    if (const int32_t error = QueryError())
        platform::diagnostic("metawindow error (%d)(%d)", error >> 7, error & 0x7f);
    gameLog("about to vmm_unlock");
    vmm_unlock(nullptr, 0);
    gameLog("exiting vxapp destructor");
    std::lock_guard guard(lifetimeLock());
    if (theApp == this)
        theApp = nullptr;
}

void startSystem() {
    if (colorScheme)
        return;
    // The registry in the system's fixed order, behind the classes offered
    // from above (the map's MoveHex).
    registerLeadingClasses();
    registerClassesInOrder({&VXLabel::descriptor,         &TObject::descriptor,
                            &VXWidget::descriptor,        &VXComposite::descriptor,
                            &VXShell::descriptor,         &VXPlainShell::descriptor,
                            &VXDialogShell::descriptor,   &VXApplicationShell::descriptor,
                            &VXTitleShell::descriptor,    &VXConstraint::descriptor,
                            &VXBulletinBoard::descriptor, &VXRowColumn::descriptor,
                            &VXRadioBox::descriptor,      &VXCheckBox::descriptor,
                            &VXFrame::descriptor,         &VXPane::descriptor,
                            &VXBorder::descriptor,        &VXShadowBorder::descriptor,
                            &VXCascadeButton::descriptor, &VXMenu::descriptor,
                            &VXMenuBar::descriptor,       &VXPulldownMenu::descriptor,
                            &VXMenuShell::descriptor});
    colorScheme = new ColorScheme;
    systemArchive = new ResourceFile(systemArchiveName, ArchiveAccess::readOnly);
    if (!systemArchive->isOpen() || !systemArchive->indexIsOpen())
        platform::diagnostic("toolkit archive %s (the toolkit's pictures are missing)",
                             archiveFailure(systemArchiveName).c_str());
    screenCursor = new ScreenCursor;
    eventManager = new EventManager;
    tooltipWindowTask = installTooltipWindow();
    fontManager = new FontManager;
    windowManager = new WindowManager;
    desktop = new Desktop;
    vmm_lock(nullptr, 0);
}

void vxapp::run() {
    eventManager->runMainLoop(this);
}

void vxapp::setHelpFile(const char* name) {
    std::strncpy(helpName, name ? name : "", sizeof helpName - 1);
    helpName[sizeof helpName - 1] = 0;
}

void bxiquit() {
    std::lock_guard guard(lifetimeLock());
    if (!theApp)
        return;
    theApp->setQuitCode(appQuitDefault());
    gameLog("bxiquit got called");
}

int32_t appGone() {
    std::lock_guard guard(lifetimeLock());
    return theApp ? 0 : 1;
}

void postAppMessage(vxapp*, uint32_t value) {
    eventRecord message{};
    message.kind = applicationEvent;
    message.data = value;
    StoreEvent(&message);
}

int32_t vmm_lock(const void*, int32_t) {
    return 1;
}

int32_t vmm_unlock(const void*, int32_t) {
    return 1;
}
