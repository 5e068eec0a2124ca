// The pointer state, the input writers of the window thread and the pointer
// calls; everything here runs under the queue lock.
#include "graphics/pointer.h"

#include "graphics/cursor.h"
#include "graphics/grafport.h"
#include "platform/idle_wait.h"

#include <algorithm>

namespace {

// Until LimitPointer is called, the limits of 0 clamp every move to (0, 0), and until TrackCursor
// turns tracking on, moves are dropped altogether.
pointerState pointer{
    .limit = {0, 0, 0, 0},
    .lastPosition = {0, 0},
    .buttons = 0,
    .modifiers = 0,
    .tracking = false,
    .open = false,
    .map = nullptr,
    .shape = 0,
    .showLevel = -1,
    .drawnPosition = {-1, -1},
    .protectedRect = {0, 0, 0, 0},
    .overlapsProtected = false,
};

// A record {kind, buttons, position, current modifiers} of the pointer.
eventRecord pointerRecord(eventKind kind, uint16_t buttons, point position) {
    eventRecord record{};
    record.kind = kind;
    record.buttons = buttons;
    record.x = position.x;
    record.y = position.y;
    // Mouse records carry the modifiers kept from the last key event the queue took, as the mouse
    // writers are given none. The caller must hold the queue lock.
    record.modifiers = pointer.modifiers;
    return record;
}

} // namespace

pointerState& pointerStateLocked() {
    // The lock must be held for as long as the reference is used, not just for this call.
    return pointer;
}

int32_t MovePointer(int16_t x, int16_t y, uint16_t buttons) {
    std::lock_guard guard(eventQueueLock());
    // Both ends are allowed: with limits 0 to 639, an x of 700 becomes 639. The clamp needs left
    // <= right and top <= bottom, which LimitPointer gets from SetRect.
    x = std::clamp(x, pointer.limit.left, pointer.limit.right);
    y = std::clamp(y, pointer.limit.top, pointer.limit.bottom);
    // Untracked motion is dropped whole; not even lastPosition changes.
    if (!pointer.tracking)
        return 0;
    int32_t queued = 0;
    // Has to be worked out before lastPosition is overwritten below. The buttons are stored even
    // when nothing moved.
    const bool moved = x != pointer.lastPosition.x || y != pointer.lastPosition.y;
    if (eventQueueTakes(pointerMotionEvent) && moved)
        queued = storeEventLocked(pointerRecord(pointerMotionEvent, buttons, point{x, y}));
    // Motion that is not queued still wakes the game loop, for hover and tips.
    if (moved && !queued)
        platform::wakeIdleWait();
    pointer.lastPosition = point{x, y};
    pointer.buttons = buttons;
    eventRecord& state = eventStateLocked();
    state.x = x;
    state.y = y;
    state.buttons = buttons;
    updateCursorOverlapLocked();
    return queued;
}

int32_t PostButtonEvent(eventKind kind, uint16_t buttons) {
    std::lock_guard guard(eventQueueLock());
    // Stored before the tracking test, unlike a position, so TrackCursor can later hand over the
    // buttons as they are then.
    pointer.buttons = buttons;
    if (!pointer.tracking)
        return 0;
    int32_t queued = 0;
    if (eventQueueTakes(kind))
        queued = storeEventLocked(pointerRecord(kind, buttons, pointer.lastPosition));
    eventStateLocked().buttons = buttons;
    return queued;
}

int32_t PostKeyEvent(eventKind kind, uint16_t scanCode, uint16_t key, uint16_t modifiers) {
    std::lock_guard guard(eventQueueLock());
    int32_t queued = 0;
    if (eventQueueTakes(kind)) {
        // The modifiers are kept only for a kind the queue takes; otherwise the state record below
        // gets the earlier ones again. Tracking plays no part for keys.
        pointer.modifiers = modifiers;
        eventRecord stroke{};
        stroke.kind = kind;
        stroke.key = key;
        stroke.scanCode = scanCode;
        stroke.modifiers = modifiers;
        stroke.buttons = pointer.buttons;
        queued = storeEventLocked(stroke);
    }
    eventStateLocked().modifiers = pointer.modifiers;
    return queued;
}

int32_t InitPointer() {
    GrafTrace("InitPointer Called");
    std::lock_guard guard(eventQueueLock());
    // The erase runs while the map and drawn position still hold their old values; the lines below
    // reset both. Limits, last position and shape survive the call.
    eraseCursorLocked();
    pointer.map = nullptr;
    pointer.protectedRect = rect{0, 0, 0, 0};
    pointer.showLevel = -1;
    pointer.tracking = false;
    pointer.drawnPosition = point{-1, -1};
    pointer.open = true;
    // A new start holds no button or modifier from an earlier run of the pointer.
    pointer.buttons = 0;
    pointer.modifiers = 0;
    eventRecord& state = eventStateLocked();
    state.buttons = 0;
    state.modifiers = 0;
    updateCursorOverlapLocked();
    return 0;
}

void SetPointerGrafmap(grafmap* map) {
    std::lock_guard guard(eventQueueLock());
    // The assignment is handed over as an action, so changeCursorLocked decides when it happens
    // relative to its own cursor work.
    changeCursorLocked([map] { pointer.map = map; });
}

void LimitPointer(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    std::lock_guard guard(eventQueueLock());
    // The stored position is not clamped here; new limits take effect with the next MovePointer.
    SetRect(&pointer.limit, left, top, right, bottom);
}

void SetPointerPos(int16_t x, int16_t y) {
    std::lock_guard guard(eventQueueLock());
    // The limits are not applied. As lastPosition stays, a move can go unnoticed: with the last
    // position (10, 10) and the state set to (50, 50), MovePointer to (10, 10) queues nothing, yet
    // puts the state back to (10, 10).
    changeCursorLocked([x, y] {
        eventRecord& state = eventStateLocked();
        state.x = x;
        state.y = y;
    });
}

void SetCursorShape(int16_t n) {
    if (n < 0 || n >= cursorShapeCount)
        return;
    std::lock_guard guard(eventQueueLock());
    changeCursorLocked([n] { pointer.shape = n; });
}

void TrackCursor(int32_t on) {
    std::lock_guard guard(eventQueueLock());
    pointer.tracking = on != 0;
    // Turning tracking off leaves the state record as it is; GetPointerState then reports no
    // buttons.
    if (!pointer.tracking)
        return;
    eventRecord& state = eventStateLocked();
    state.x = pointer.lastPosition.x;
    state.y = pointer.lastPosition.y;
    state.buttons = pointer.buttons;
    updateCursorOverlapLocked();
}

void GetPointerState(int16_t* x, int16_t* y, int16_t* showLevel, uint16_t* buttons) {
    // The clip rectangle's top-left on the screen, as the position is.
    point origin{0, 0};
    if (theGrafPort) {
        origin = point{theGrafPort->clipRect.left, theGrafPort->clipRect.top};
        // With the clip's corner at (100, 50) on the screen, a state position of (130, 60) is
        // answered as (30, 10). Without a current port the screen position comes back unchanged.
        PortPointToGlobal(theGrafPort, &origin);
    }
    std::lock_guard guard(eventQueueLock());
    const eventRecord& state = eventStateLocked();
    if (x)
        *x = static_cast<int16_t>(state.x - origin.x);
    if (y)
        *y = static_cast<int16_t>(state.y - origin.y);
    if (showLevel)
        *showLevel = pointer.showLevel;
    if (buttons)
        *buttons = pointer.tracking ? state.buttons : 0;
}

int32_t QueryMouse() {
    return 0;
}

void StopPointer() {
    std::lock_guard guard(eventQueueLock());
    // Only the open mark changes; tracking and the cursor stay as they were.
    pointer.open = false;
}

void ReadPointerState(pointerState* out) {
    if (!out)
        return;
    // One lock spans the whole copy, so its fields belong together. The map is copied as a
    // pointer, so the grafmap itself is shared.
    std::lock_guard guard(eventQueueLock());
    *out = pointer;
}
