// The front end's input record and the arming of input: from BXIInitMouse on,
// the window's key and mouse messages go to the kernel's event queue.
#pragma once

#include "graphics/grafmap.h"
#include "graphics/rect.h"

#include <atomic>
#include <cstdint>

// What the window thread last handed to the kernel.
struct InputRecord {
    uint8_t lastKind; // an eventKind of the kernel
    uint16_t key;
    uint16_t scanCode;
    uint16_t modifiers;
    uint16_t buttons; // bit 0 left, bit 1 right, bit 2 middle
    int16_t x, y;     // surface coordinates
    rect limit;
};

// Written by BXIInitMouse on the game thread before inputReady is set, then by
// the window thread alone.
extern InputRecord inputRecord;
// 0 until BXIInitMouse has run; the hand-off to the kernel does nothing before.
extern std::atomic<int32_t> inputReady;
// The front end's screen bitmap record: all zero, filled by nothing; the
// kernel's software cursor moves over it and so draws nowhere.
extern grafmap frontScreenBitmap;

// The first call clears inputRecord, limits it and the kernel's pointer to the
// screen's pixels (0 .. screenWidth - 1, 0 .. screenHeight - 1), selects cursor shape 2, resets the kernel's
// pointer over frontScreenBitmap and arms input. The argument is not consulted. Answers 1.
int32_t BXIInitMouse(int32_t device);
