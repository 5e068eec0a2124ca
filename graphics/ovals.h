// Ovals and rounded rectangles of the current port: each shape is cut into
// one-row spans that the rectangle operations draw, and the rounded frame is
// plotted with the pen.
#pragma once

#include "graphics/rect.h"

#include <cstdint>

// Draws one span {left, y, right, y + 1} (local coordinates) with an argument:
// the pattern index for the fill forms, else 0.
using SpanOperation = void (*)(const rect* span, int16_t argument);

// Local coordinates; a null or empty rect does nothing.
void EraseOval(const rect* r);
void FillOval(const rect* r, int16_t pattern);
void PaintOval(const rect* r);
// Each pixel of the oval is inverted once.
void InvertOval(const rect* r);

// The corners are quarters of an ovalWidth x ovalHeight oval, cut down to the
// rect's own width and height.
void EraseRoundRect(const rect* r, int32_t ovalWidth, int32_t ovalHeight);
void FillRoundRect(const rect* r, int32_t ovalWidth, int32_t ovalHeight, int16_t pattern);
void PaintRoundRect(const rect* r, int32_t ovalWidth, int32_t ovalHeight);
void InvertRoundRect(const rect* r, int32_t ovalWidth, int32_t ovalHeight);
// The outline with the current pen, on the rect's right and bottom coordinates
// like FrameRect; the pen stays at the last side's end.
void FrameRoundRect(const rect* r, int32_t ovalWidth, int32_t ovalHeight);

// The span generators: every row of the shape goes to operation once, from the
// outermost rows inwards. The oval is the circle of radius height / 2 around
// column left + width / 2, cut to the rect's columns: rows top to
// top + 2 * (height / 2). A rect less than two pixels wide or high draws
// nothing. The rounded rectangle covers rows top to bottom.
void OvalSpans(const rect* r, SpanOperation operation, int16_t argument);
void RoundRectSpans(const rect* r, int32_t ovalWidth, int32_t ovalHeight, SpanOperation operation,
                    int16_t argument);
