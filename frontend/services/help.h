// Help requests. Linux has no help viewer of the game's help files: the file
// name and topic are kept (the exit closes the viewer by that name) and
// nothing is shown. A request for the contents says so on standard error,
// and every request tells the player through the help notices.
#pragma once

#include <cstdint>

// Help file names are kept up to this many characters.
constexpr int32_t helpFileNameLimit = 271;

// Where the player reads that the help asked for cannot be shown: the
// application points it at the message window. None (tests, start-up):
// the player is told nothing.
class HelpNotices {
  public:
    virtual ~HelpNotices() = default;
    // One line of plain words.
    virtual void tellPlayer(const char* line) = 0;
};

// Not owned; null clears it.
void setHelpNotices(HelpNotices* notices);
HelpNotices* currentHelpNotices();

void BXIShowHelpPopup(const char* helpFile, int32_t context);
void BXIShowHelpContents(const char* helpFile);
const char* lastHelpFileName();
int32_t lastHelpContext();
