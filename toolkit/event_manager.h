// The toolkit's input dispatcher: the main and modal loops over the kernel's
// event ring, the widget under the pointer with its enter and leave events,
// the stack of pointer grabs, key routing through the focus chain, the idle
// tasks and the alt hot keys.
#pragma once

#include "core/services/game_heap_object.h"
#include "graphics/event_queue.h"
#include "toolkit/input_event.h"
#include "toolkit/ptr_list.h"
#include "toolkit/rect.h"

#include <cstdint>

class Callback;
class DialogHolder;
class VXShell;
class VXWidget;
class vxapp;

// Event masks: without a grab pointer motion is not queued.
constexpr uint16_t maskWithoutGrab = 62;
constexpr uint16_t maskWithGrab = 63;
// The ring the event manager sets up in place of the kernel's default one.
constexpr int32_t toolkitEventRingSize = 200;

// Anything that can change which widget lies under a resting pointer (the
// window stack, a widget moved, resized, made insensitive, added or taken
// away, a grab, an event or host message handled) calls this, so that the
// next pass tests the pointer again.
void pointerTargetsChanged();

// Answers non-zero when it consumed the event.
using EventHook = int32_t (*)(const InputEvent& event);

class EventManager : public GameHeapObject {
  public:
    EventManager();
    ~EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // A task added twice runs twice per walk. Either change ends a running walk.
    void addIdleTask(Callback* task);
    void removeIdleTask(Callback* task);

    void grabPointer(VXWidget* widget);
    // The grab makes the composite's hit test answer the composite itself.
    void grabComposite(VXWidget* widget);
    // Takes away the innermost grab that widget holds; another widget's grab
    // is never popped.
    void releasePointer(VXWidget* widget);
    VXWidget* grabbedWidget() const { return grabStack.first(); }
    bool noPointerGrab() const { return grabStack.isEmpty(); }
    // Takes every grab of widgets inside root (root included) off the stack.
    void dropGrabsWithin(const VXWidget* root);

    VXWidget* widgetUnderPointer() const { return underPointer; }
    // A destroyed widget leaves the pointer fields and the grab stack.
    void forgetWidget(VXWidget* widget);
    void setEventHook(EventHook hook) { eventHook = hook; }
    void setTrackPointer(int32_t on) {
        trackPointer = on;
        pointerTargetsChanged();
    }
    int32_t trackPointerFlag() const { return trackPointer; }

    // After an idle walk: the ticks until the earliest task is due (their
    // ticksUntilDue; idleNotDue when none is).
    int32_t ticksUntilNextTask(int32_t now) const;
    // The length of the last idle wait in ticks (idleNotDue: it had no end),
    // and how many pointer hit tests the passes have made.
    int32_t lastIdleWaitTicks() const { return lastWaitTicks; }
    uint32_t hitTestCount() const { return hitTests; }

    // Runs passes until app's quit code is set.
    void runMainLoop(vxapp* app);
    // Runs passes until run's done flag is set, delivering input only to its window.
    void runModalLoop(DialogHolder* run);
    // One pass of the main loop for app (the quit code is not tested), or of
    // the modal loop for run. Answer whether an event was taken.
    bool mainPass(vxapp* app);
    bool modalPass(DialogHolder* run);

    // Raised and lowered by the item views while they drag.
    int32_t dragCounter = 0;

  private:
    struct Pass; // the modal window of a pass, if any
    bool runPass(const Pass& pass);
    bool takeEvent(InputEvent& event);
    bool eventPending();
    void trackUnderPointer(const Pass& pass);
    void dispatchButton(const Pass& pass, const InputEvent& event, VXWidget* grab);
    void dispatchKey(const Pass& pass, const InputEvent& event);
    // False when a task changed the list and so ended the walk.
    bool idleWalk();
    void waitForNextTask(const Pass& pass, bool walkedAll);
    void popGrab(PtrQueueNode* node);
    void applyMask();

    PtrQueue<VXWidget> grabStack; // innermost first
    PtrQueue<Callback> idleTasks;
    int32_t idleListChanged = 0;
    EventHook eventHook = nullptr;
    VXWidget* underPointer = nullptr;
    VXWidget* previousUnderPointer = nullptr;
    vxapp* application = nullptr;
    int32_t trackPointer = 1;
    Callback* tooltipTask = nullptr;
    int32_t lastWaitTicks = 0;
    // What the widget under the pointer was found for: the pointer's place,
    // the count of pointerTargetsChanged calls and the modal run of the pass.
    bool hitKnown = false;
    Point hitPosition;
    uint32_t hitChanges = 0;
    const DialogHolder* hitModal = nullptr;
    uint32_t hitTests = 0;
};

extern EventManager* eventManager;
// While non-zero the alt hot keys 'x' and 'c' do nothing.
extern int32_t hotKeysDisabled;
// The number of the next screen capture.
extern int32_t captureCounter;
// KeyCodes of the kernel's scan codes 0 to 168.
extern const uint8_t keyCodeTable[169];

// The kernel record as the widgets see it.
InputEvent translateEvent(const eventRecord& record);
// Writes the screen to "cap%d.pcx" with the palette of "tile.pcx".
void captureScreen();

// The small accessors the game's code uses.
inline void setWordMember(EventManager* manager, int32_t value) {
    manager->setTrackPointer(value);
}
inline int32_t noPointerGrab(const EventManager* manager) {
    return manager->noPointerGrab() ? 1 : 0;
}
inline int32_t grabStackEmpty(const EventManager* manager) {
    return noPointerGrab(manager);
}
inline VXWidget* grabbedWidget(const EventManager* manager) {
    return manager->grabbedWidget();
}
inline void incrementCounter(EventManager* manager) {
    ++manager->dragCounter;
}
inline void decrementUnlessZero(EventManager* manager) {
    if (manager->dragCounter != 0)
        --manager->dragCounter;
}
