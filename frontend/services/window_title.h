// The main window's title, set by the game and applied by the window thread.
#pragma once

#include <cstdint>
#include <string>

// Records text (Windows-1252) as the title and wakes the window thread.
void BXISetWindowTitle(const char* text);
// The title last set, and a number that changes with every set.
std::string windowTitle();
uint32_t windowTitleGeneration();
