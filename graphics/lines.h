// Lines of the current port drawn with its pen: thin lines pixel by pixel,
// wide lines as a sweep of thin lines between the pen squares at both ends.
#pragma once

#include "graphics/grafport.h"
#include "graphics/rect.h"

#include <cstdint>

// From the pen position to (x, y), local coordinates; the pen moves there and
// the dash restarts.
void LineTo(int16_t x, int16_t y);
void Line(int16_t dx, int16_t dy);

// The engines, from the port's pen position to local (x, y); the pen stays.
void ThinLine(grafport* port, int32_t x, int32_t y);
// bounds gets the union of the pen squares at both ends; the pen then moves to
// (x, y) with the dash restarted.
void WideLine(grafport* port, int32_t x, int32_t y, rect* bounds);
