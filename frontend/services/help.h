// Help requests. Linux has no help viewer of the game's help files: the file
// name and topic are kept (the exit closes the viewer by that name) and
// nothing is shown; a request for the contents says so on standard error.
#pragma once

#include <cstdint>

// Help file names are kept up to this many characters.
constexpr int32_t helpFileNameLimit = 271;

void BXIShowHelpPopup(const char* helpFile, int32_t context);
void BXIShowHelpContents(const char* helpFile);
const char* lastHelpFileName();
int32_t lastHelpContext();
