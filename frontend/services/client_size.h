// The main window's client area and the double-click time.
#pragma once

#include <cstdint>

// right - left + 1 and bottom - top + 1 of the client area: an 800 by 600
// area answers 801 and 601. The window host sets the area.
int32_t BXIGetClientWidth();
int32_t BXIGetClientHeight();
void setClientAreaSize(int32_t width, int32_t height);

// Milliseconds between the two presses of a double click.
int32_t BXIGetDoubleClickTime();
