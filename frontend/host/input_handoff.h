// The hand-off of the window's input to the kernel: the front end's input
// record, the pointer, buttons and keys posted to the kernel's queue, and the
// console-style key queue. Window thread only, apart from the key readers.
#pragma once

#include <cstdint>

// Clamps (x, y), client coordinates, to the pointer limits (the screen's
// pixels), records a motion and hands it to the kernel: 1 when the position
// was inside, 0 when it was clamped or input is not armed.
int32_t BXIPostMouseMove(int32_t x, int32_t y);
// button 0 left, 1 right, 2 middle; down 1, up 0. Every release is posted.
void BXIPostMouseButton(int32_t button, int32_t down);
// keyData: repeat count in bits 0-15, scan code in bits 16-23. One key event
// per repeat; each key-down also goes to the key queue as scan * 256 + character.
void BXIPostKey(uint32_t keyData, uint16_t character, uint16_t modifiers, int32_t down);

// The modifier word of key events.
constexpr uint16_t shiftModifiers = 3; // either Shift gives both bits
constexpr uint16_t controlModifier = 4;
constexpr uint16_t altModifier = 8;

// The key queue: 257 slots, at most 256 codes; a full queue drops the new
// code with the trace "Buffer full, keypress discarded.".
void BXIPutKey(int32_t code);
// The oldest code (taken when remove is non-zero), or -1 when empty.
int32_t BXIGetKey(int32_t remove);
// Console-style reading: waits for a key; a key without a character answers
// 0 first and its scan code on the next call.
int32_t BXIGetch();
// Tests: an empty queue.
void clearKeyQueue();
