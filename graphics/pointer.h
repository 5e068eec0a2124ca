// The pointer state, the input writers that the front end's window thread
// calls, and the pointer calls of the front end and the toolkit.
#pragma once

#include "graphics/event_queue.h"
#include "graphics/grafmap.h"
#include "graphics/rect.h"

#include <cstdint>

// Read and written under eventQueueLock().
struct pointerState {
    rect limit; // SetRect-ordered; the pointer may stand on all four edges
    point lastPosition;
    uint16_t buttons;   // the current buttons
    uint16_t modifiers; // the current modifiers
    bool tracking;      // pointer input is taken only while set
    bool open;
    grafmap* map;  // the grafmap over which the software cursor moves
    int16_t shape; // cursor shape index
    // The software cursor's bookkeeping.
    int16_t showLevel;   // drawn at 0, hidden below
    point drawnPosition; // (-1, -1) while not drawn
    rect protectedRect;  // screen coordinates
    bool overlapsProtected;
};

// Window thread. Each answers 1 when it queued a record, else 0.
// Clamps (x, y) to the limits; while tracking, moves the pointer and queues a
// motion when the position changed.
int32_t MovePointer(int16_t x, int16_t y, uint16_t buttons);
// kind buttonDownEvent or buttonUpEvent.
int32_t PostButtonEvent(eventKind kind, uint16_t buttons);
// kind keyDownEvent or keyUpEvent; called once per repeat of a key.
int32_t PostKeyEvent(eventKind kind, uint16_t scanCode, uint16_t key, uint16_t modifiers);

// Clears the grafmap and protected rectangle, hides the cursor, stops
// tracking, releases every button and modifier and marks the pointer open: 0.
int32_t InitPointer();
void SetPointerGrafmap(grafmap* map);
void LimitPointer(int16_t left, int16_t top, int16_t right, int16_t bottom);
// Moves the state record's position, not the last stored one.
void SetPointerPos(int16_t x, int16_t y);
// 0 <= n < cursorShapeCount; other values are ignored.
void SetCursorShape(int16_t n);
// Turning tracking on brings the state record to the last position and buttons.
void TrackCursor(int32_t on);
// The state position relative to the top-left of the current port's clip
// rectangle, the cursor's show level and the state buttons (0 while not
// tracking). Null outs are skipped.
void GetPointerState(int16_t* x, int16_t* y, int16_t* showLevel, uint16_t* buttons);
// The kernel opens no pointer device of its own: always 0.
int32_t QueryMouse();
void StopPointer();
// The whole pointer state, the last position and buttons among it.
void ReadPointerState(pointerState* out);

// Within the kernel, with eventQueueLock() held.
pointerState& pointerStateLocked();
