// Cursor shapes and the kernel's software cursor: the eight built-in shapes,
// the cursor's save area, its colours and its protected rectangle.
#pragma once

#include "graphics/image_block.h"
#include "graphics/rect.h"

#include <cstdint>

constexpr int16_t cursorShapeCount = 8;
constexpr int16_t builtInCursorSize = 16;

// The built-in shapes, by index.
constexpr int16_t arrowCursor = 0;
constexpr int16_t waitCursor = 1;
constexpr int16_t crossCursor = 2;
constexpr int16_t textCursor = 3;
constexpr int16_t handCursor = 4;
constexpr int16_t moveCursor = 5;
constexpr int16_t widthCursor = 6;
constexpr int16_t heightCursor = 7;

// One shape: 1-bit image and mask of the same size. Where the mask is set the
// cursor shows the fore colour (image set) or the back colour (image clear).
struct cursorShape {
    int16_t hotX, hotY;
    imageHeader image;
    imageHeader mask;
    const uint8_t* imageBits; // not owned: built-in storage or the definer's blocks
    const uint8_t* maskBits;
};

// Every shape back to its built-in one; the save area holds nothing.
void ResetCursors();
// Shape n from two 1-bit image blocks of one size, which the caller keeps
// alive: 1; 0 for a bad n or blocks; -1 for null; -3 when the save area
// cannot grow to the shape's size.
int32_t DefineCursor(int16_t n, const void* image, const void* mask, int16_t hotX, int16_t hotY);
// Pixel values of the pointer grafmap's depth.
void CursorColors(uint32_t fore, uint32_t back);
// The rectangle (screen coordinates) that the cursor is watched against; null clears it.
void ProtectCursor(const rect* r);
// One level up (at most 0, where the cursor is drawn at the pointer's
// position); at 0 it is drawn again where the pointer now is.
void ShowCursor();
// One level down; leaving 0 puts back what the cursor covered.
void HideCursor();

// Within the kernel, with eventQueueLock() held. The software cursor is drawn
// only by calls of the game thread, which owns all drawing; a move from the
// window thread changes its bookkeeping alone.
void updateCursorOverlapLocked();
// Puts back what the drawn cursor covered: false when it was not drawn.
bool eraseCursorLocked();
void drawCursorLocked();

// With the lock held: applies change with the cursor lifted off the grafmap
// and drawn again afterwards when it was drawn.
template <typename Change> void changeCursorLocked(Change&& change) {
    const bool drawn = eraseCursorLocked();
    change();
    updateCursorOverlapLocked();
    if (drawn)
        drawCursorLocked();
}
