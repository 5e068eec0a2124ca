// The event manager: one event taken per pass, dispatched by kind; idle
// tasks in passes without one, followed by a wait until the earliest task is
// due that input, pointer motion and host bytes end at once.
#include "toolkit/event_manager.h"

#include "core/services/game_memory.h"
#include "graphics/grafport.h"
#include "platform/dos_path.h"
#include "platform/idle_wait.h"
#include "platform/tick_clock.h"
#include "resources/pcx_codec.h"
#include "toolkit/callback.h"
#include "toolkit/dialog_holder.h"
#include "toolkit/drawing.h"
#include "toolkit/frame_shell.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/screen_cursor.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/utilities.h"
#include "toolkit/vx_app.h"
#include "toolkit/vx_widget.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

EventManager* eventManager = nullptr;
int32_t hotKeysDisabled = 0;
int32_t captureCounter = 0;

namespace {
uint32_t pointerTargetChanges = 0;
} // namespace

void pointerTargetsChanged() {
    ++pointerTargetChanges;
}

// clang-format off
const uint8_t keyCodeTable[169] = {
    0, 0x1b, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30, 0x2d, 0x3d, 0x08, 0x09,
    0x71, 0x77, 0x65, 0x72, 0x74, 0x79, 0x75, 0x69, 0x6f, 0x70, 0x5b, 0x5d, 0x0d, 0,
    0x61, 0x73, 0x64, 0x66, 0x67, 0x68, 0x6a, 0x6b, 0x6c, 0x3b, 0x27, 0x60, 0, 0x5c,
    0x7a, 0x78, 0x63, 0x76, 0x62, 0x6e, 0x6d, 0x2c, 0x2e, 0x2f, 0, 0x2a, 0, 0x20, 0,
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,               // 59 to 68
    0x45, 0x46, 0x93, 0x8c, 0x8d, 0x2d, 0x92, 0x4c, 0x8e, 0x2b, 0x91, 0x90,   // 69 to 80
    0x8f, 0x94, 0xe0,                                                         // 81 to 83
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,               // 84 to 93
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,               // 94 to 103
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,               // 104 to 113
    0, 0x92, 0x8e, 0x91, 0x8f, 0x93,                                          // 114 to 119
    0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30, 0x2d, 0x3d,   // 120 to 131
    0x8d, 0x8a, 0x8b, 0x8a, 0x8b, 0x8a, 0x8b, 0x8a, 0x8b, 0x8c, 0x2d, 0,      // 132 to 143
    0x2b, 0x90, 0x94, 0xe0, 0x09, 0x2f, 0x2a, 0, 0x8c, 0, 0, 0x92, 0,        // 144 to 156
    0x8e, 0, 0, 0x90, 0, 0, 0, 0x2f, 0x09, 0, 0, 0,                          // 157 to 168
};
// clang-format on

namespace {

constexpr char capturePaletteFile[] = "tile.pcx";
constexpr char captureNameFormat[] = "cap%d.pcx";
constexpr uint8_t altQuitKey = 'x';
constexpr uint8_t altCaptureKey = 'c';
constexpr uint8_t altCloseKey = 0x83; // F4
// Scan codes whose control characters keep their code.
constexpr uint16_t scanEnter = 28;
constexpr uint16_t scanBackspace = 14;
constexpr uint16_t scanTab = 15;
constexpr uint16_t scanExtended = 224;

// The buttons of the last taken event; previousEventButtons holds the ones before.
uint16_t currentEventButtons = 0;

void advanceButtons(uint16_t buttons) {
    previousEventButtons = currentEventButtons;
    currentEventButtons = buttons;
}

} // namespace

// During a modal run: its window; a widget belongs to it when its root shell
// is the modal shell or its frame.
struct EventManager::Pass {
    vxapp* app = nullptr;
    DialogHolder* modal = nullptr;
    VXShell* modalShell = nullptr;
    VXShell* modalFrame = nullptr;

    bool admits(VXWidget* widget) const {
        if (!modal || !widget)
            return widget != nullptr;
        VXShell* root = widget->rootShell();
        // A frame belongs where its client does, so an owned pop-up's own
        // frame counts with the dialog.
        if (root && root->frame() == root)
            root = static_cast<FrameShell*>(root)->client()->rootShell();
        return root && (root == modalShell || root == modalFrame);
    }
};

InputEvent translateEvent(const eventRecord& record) {
    const uint16_t character = record.key;
    const uint16_t scan = record.scanCode;
    uint16_t key;
    if (character == 0 || character == scan || character >= 127)
        key = scan <= 168 ? keyCodeTable[scan] : 0;
    else if (character < 27 && scan != scanEnter && scan != scanBackspace && scan != scanTab &&
             scan != scanExtended)
        key = static_cast<uint16_t>(character + 96);
    else
        key = character;
    InputEvent event;
    event.set(record.time, record.kind, static_cast<uint8_t>(key), record.modifiers, record.buttons, record.x,
              record.y, &record.data);
    return event;
}

void captureScreen() {
    pcxHeader header{};
    pcxPalette palette{};
    if (readPcxHeader(capturePaletteFile, &header, &palette) != 1) {
        // Without the picture the capture gets a grey ramp.
        for (int32_t entry = 0; entry < pcxPaletteColors; ++entry)
            for (int32_t channel = 0; channel < 3; ++channel)
                palette.components[entry * 3 + channel] = static_cast<uint16_t>(entry << 8);
    }
    selectPort(toolkitScreenPort);
    char name[32];
    std::snprintf(name, sizeof name, captureNameFormat, static_cast<int>(captureCounter));
    ++captureCounter;
    writePcx(name, nullptr, &palette);
}

EventManager::EventManager() {
    GrafQueue(toolkitEventRingSize);
    EventQueue(1);
    SetEventMask(maskWithoutGrab);
    currentEventButtons = previousEventButtons = 0;
    // A new start has no tip pending or shown.
    tooltips = TooltipState{};
    tooltipTask = new IdleFunction(tipIdleCheck, tipCheckDue);
    addIdleTask(tooltipTask);
}

EventManager::~EventManager() {
    StopEvent();
    idleTasks.clear();
    grabStack.clear();
    delete tooltipTask;
}

void EventManager::addIdleTask(Callback* task) {
    idleTasks.append(task);
    idleListChanged = 1;
}

void EventManager::removeIdleTask(Callback* task) {
    idleTasks.remove(task);
    idleListChanged = 1;
}

void EventManager::applyMask() {
    SetEventMask(grabStack.isEmpty() ? maskWithoutGrab : maskWithGrab);
}

void EventManager::grabPointer(VXWidget* widget) {
    pointerTargetsChanged();
    if (grabStack.isEmpty())
        SetEventMask(maskWithGrab);
    grabStack.prepend(widget);
    if (isKindOf(widget, &VXComposite::descriptor))
        static_cast<VXComposite*>(widget)->grabFlag = 0;
}

void EventManager::grabComposite(VXWidget* widget) {
    grabPointer(widget);
    pointerTargetsChanged();
    if (isKindOf(widget, &VXComposite::descriptor))
        static_cast<VXComposite*>(widget)->grabFlag = 1;
}

void EventManager::releasePointer(VXWidget* widget) {
    pointerTargetsChanged();
    if (widget && grabStack.remove(widget) && isKindOf(widget, &VXComposite::descriptor))
        static_cast<VXComposite*>(widget)->grabFlag = 0;
    applyMask();
}

void EventManager::dropGrabsWithin(const VXWidget* root) {
    pointerTargetsChanged();
    bool removed = true;
    while (removed) {
        removed = false;
        PtrQueueIter<VXWidget> walk(grabStack);
        for (VXWidget* holder = walk.currentItem(); holder; holder = walk.nextItem())
            if (root->contains(holder)) {
                grabStack.remove(holder);
                removed = true;
                break;
            }
    }
    applyMask();
}

void EventManager::forgetWidget(VXWidget* widget) {
    pointerTargetsChanged();
    if (previousUnderPointer == widget)
        previousUnderPointer = nullptr;
    if (underPointer == widget) {
        if (widget->isSensitive())
            widget->pointerLeave();
        underPointer = nullptr;
    }
    if (grabStack.remove(widget)) {
        while (grabStack.remove(widget)) {
        }
        applyMask();
    }
}

bool EventManager::eventPending() {
    selectPort(toolkitScreenPort);
    eventRecord record{};
    if (PeekEvent(1, &record) != 1)
        return false;
    if (!eventHook)
        return true;
    const uint16_t savedPrevious = previousEventButtons;
    const uint16_t savedCurrent = currentEventButtons;
    advanceButtons(record.buttons);
    if (eventHook(translateEvent(record))) {
        KeyEvent(0, &record);
        pointerTargetsChanged();
        return false;
    }
    previousEventButtons = savedPrevious;
    currentEventButtons = savedCurrent;
    return true;
}

bool EventManager::takeEvent(InputEvent& event) {
    event.clear();
    // The hook is offered each event it lets pass twice.
    if (!eventPending() || !eventPending())
        return false;
    selectPort(toolkitScreenPort);
    eventRecord record{};
    if (KeyEvent(0, &record) != 1)
        return false;
    advanceButtons(record.buttons);
    event = translateEvent(record);
    return true;
}

void EventManager::trackUnderPointer(const Pass& pass) {
    const Point position = pointerPosition();
    // A pointer at rest over an unchanged screen is over the same widget.
    const bool known =
        hitKnown && position == hitPosition && hitChanges == pointerTargetChanges && hitModal == pass.modal;
    if (!known) {
        ++hitTests;
        VXShell* shell = windowManager ? windowManager->shellAt(position) : nullptr;
        underPointer = nullptr;
        if (shell && pass.admits(shell)) {
            shell->refresh();
            Point local = position;
            local.globalToLocal();
            underPointer = shell->hitTest(local);
            selectPort(toolkitScreenPort);
        }
        hitKnown = true;
        hitPosition = position;
        hitChanges = pointerTargetChanges;
        hitModal = pass.modal;
    }
    if (underPointer == previousUnderPointer)
        return;
    if (previousUnderPointer && previousUnderPointer->isSensitive()) {
        previousUnderPointer->refresh();
        previousUnderPointer->pointerLeave();
    }
    // The leave handler may have destroyed the new widget.
    if (underPointer && underPointer->isSensitive()) {
        underPointer->refresh();
        underPointer->pointerEnter();
    }
    selectPort(toolkitScreenPort);
}

void EventManager::dispatchButton(const Pass& pass, const InputEvent& event, VXWidget* grab) {
    const Point position = event.position();
    FrameShell* frame = windowManager->frameAt(position);
    if (frame && !pass.admits(frame))
        frame = nullptr;
    if (!frame && !grab)
        return;
    if (!pass.modal && event.leftPressed() && frame)
        frame->raise();
    VXWidget* target = grab;
    if (!target) {
        VXShell* shell = windowManager->shellAt(position);
        target = shell && pass.admits(shell) ? shell : nullptr;
    }
    if (!target)
        return;
    target->refresh();
    Point local = position;
    local.globalToLocal();
    VXWidget* receiver = target->hitTest(local);
    if (!receiver && grab)
        receiver = grab;
    if (receiver) {
        receiver->refresh();
        bool used = false;
        if (receiver->isSensitive()) {
            hideTip(receiver);
            receiver->refresh();
            used = receiver->handleEvent(event) == 0;
        }
        // A used event ends here: its action may have destroyed the receiver.
        if (!used) {
            for (VXWidget* widget = receiver->parent(); !used && widget; widget = widget->parent())
                if (widget->isSensitive())
                    used = widget->handleEvent(event) == 0;
        }
    }
    selectPort(toolkitScreenPort);
}

void EventManager::dispatchKey(const Pass& pass, const InputEvent& event) {
    VXShell* shell = pass.modal ? pass.modalShell : windowManager->activeShell();
    VXShell* fallback = pass.modal ? nullptr : applicationShell;
    bool used = false;
    if (shell) {
        if (VXWidget* focus = shell->focusWidget()) {
            focus->refresh();
            used = focus->handleEvent(event) == 0;
            for (VXWidget* widget = focus->parent(); !used && widget; widget = widget->parent())
                if (widget->isSensitive())
                    used = widget->handleEvent(event) == 0;
        } else {
            used = shell->VXComposite::handleEvent(event) == 0;
            if (!used)
                used = shell->handleEvent(event) == 0;
        }
    }
    if (!used && fallback)
        fallback->handleEvent(event);
    selectPort(toolkitScreenPort);

    if (pass.modal && event.altDown() && event.key() == altCloseKey)
        pass.modal->endModal(nullptr);
    if (hotKeysDisabled || !event.altDown())
        return;
    if (event.key() == altQuitKey) {
        if (pass.modal)
            pass.modal->endModal(nullptr);
        else if (pass.app)
            pass.app->setQuitCode(appQuitDefault());
    } else if (event.key() == altCaptureKey) {
        captureScreen();
    }
}

bool EventManager::idleWalk() {
    if (idleTasks.isEmpty())
        return true;
    idleListChanged = 0;
    PtrQueueIter<Callback> walk(idleTasks);
    for (Callback* task = walk.currentItem(); task; task = walk.nextItem()) {
        task->invoke(nullptr, nullptr);
        // The task changed the list (perhaps removing itself): the walk ends.
        if (idleListChanged)
            return false;
    }
    return true;
}

int32_t EventManager::ticksUntilNextTask(int32_t now) const {
    int32_t earliest = idleNotDue;
    PtrQueueIter<Callback> walk(idleTasks);
    for (Callback* task = walk.currentItem(); task && earliest > idleDueNow; task = walk.nextItem())
        earliest = std::min(earliest, task->ticksUntilDue(now));
    return earliest;
}

void EventManager::waitForNextTask(const Pass& pass, bool walkedAll) {
    // A pass that ends its loop, or a walk cut short, comes back at once or
    // at the next tick; otherwise nothing is due before the earliest task.
    const bool loopEnds = (pass.app && pass.app->quitCode() != 0) || (pass.modal && pass.modal->done);
    // A record behind one the hook took has had its wake-up already.
    eventRecord waiting{};
    if (loopEnds || PeekEvent(1, &waiting) == 1) {
        lastWaitTicks = 0;
        return;
    }
    // A walk that changed the windows or a widget under the resting pointer
    // (a host message opened a window there) has its hit test now, so the
    // widget is entered before the sleep and its tooltip delay counts in it.
    if (trackPointer && hitChanges != pointerTargetChanges) {
        previousUnderPointer = underPointer;
        trackUnderPointer(pass);
    }
    const int32_t due = walkedAll ? ticksUntilNextTask(platform::tickCount()) : idleDueNow;
    lastWaitTicks = due == idleNotDue ? idleNotDue : std::max(due, 1);
    platform::idleWaitTicks(due == idleNotDue ? platform::idleWaitWithoutEnd : lastWaitTicks);
}

bool EventManager::runPass(const Pass& pass) {
    selectPort(toolkitScreenPort);
    VXWidget* grab = grabbedWidget();
    if (grab && !pass.admits(grab))
        grab = nullptr;
    if (trackPointer)
        trackUnderPointer(pass);
    InputEvent event;
    const bool taken = takeEvent(event);
    if (taken) {
        // A handler may change anything under the pointer.
        pointerTargetsChanged();
        if (event.isMotion()) {
            if (grab && grab->isShowing())
                grab->handleEvent(event);
        } else if (event.isButton()) {
            dispatchButton(pass, event, grab);
        } else if (event.isKeyDown()) {
            dispatchKey(pass, event);
        } else if (event.isHostEvent()) {
            // A message taken before the main loop started goes to the one application.
            vxapp* app = application ? application : theApp;
            if (app)
                app->msghandler(event.dataWord());
        }
    } else {
        const bool walkedAll = idleWalk();
        // Sleep until the earliest task is due (nothing runs finer than the
        // clock) unless input or host bytes come first.
        waitForNextTask(pass, walkedAll);
    }
    previousUnderPointer = underPointer;
    return taken;
}

bool EventManager::mainPass(vxapp* app) {
    application = app;
    Pass pass;
    pass.app = app;
    return runPass(pass);
}

bool EventManager::modalPass(DialogHolder* run) {
    Pass pass;
    pass.app = application ? application : theApp;
    pass.modal = run;
    pass.modalShell = run->shell.get();
    pass.modalFrame = run->shell ? run->shell->frame() : nullptr;
    return runPass(pass);
}

void EventManager::runMainLoop(vxapp* app) {
    application = app;
    while (app->quitCode() == 0)
        mainPass(app);
}

void EventManager::runModalLoop(DialogHolder* run) {
    // A quit (the window closing) ends the run too, so the game can still save.
    while (!run->done) {
        vxapp* app = application ? application : theApp;
        if (app && app->quitCode() != 0)
            break;
        modalPass(run);
    }
}
