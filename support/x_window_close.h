// Asks an X window to close as a window manager does, for the tests and tools
// under Xvfb (no window manager runs there). Kept apart: Xlib's macros clash
// with gtest.
#pragma once

#include <string>

// Sends WM_DELETE_WINDOW to window on display: false when the display cannot
// be opened or the server refused it (a window that has gone).
bool askWindowToClose(const std::string& display, unsigned long window);
