// The kept help file name and topic.
#include "frontend/services/help.h"

#include "frontend/services/process_exit.h"
#include "platform/diagnostic.h"

#include <cstring>

namespace {

char helpFileName[helpFileNameLimit + 1] = {};
int32_t helpContext = 0;
HelpNotices* helpNotices = nullptr;

void keepName(const char* helpFile) {
    const char* name = helpFile ? helpFile : "";
    size_t length = ::strnlen(name, helpFileNameLimit);
    std::memcpy(helpFileName, name, length);
    helpFileName[length] = 0;
}

void tellPlayer(const char* line) {
    if (helpNotices)
        helpNotices->tellPlayer(line);
}

} // namespace

void setHelpNotices(HelpNotices* notices) {
    helpNotices = notices;
}

HelpNotices* currentHelpNotices() {
    return helpNotices;
}

void BXIShowHelpPopup(const char* helpFile, int32_t context) {
    traceServiceDuringShutdown("BXIShowHelpPopup()");
    keepName(helpFile);
    helpContext = context;
    // The topic's number means nothing to the player: the line names what was
    // asked about as the player did it, by a click in help mode.
    tellPlayer("There is no help viewer here: help on what you clicked cannot be shown.");
}

void BXIShowHelpContents(const char* helpFile) {
    traceServiceDuringShutdown("BXIShowHelpContents()");
    keepName(helpFile);
    helpContext = 0;
    platform::diagnostic("no help viewer here to show the contents of %s", helpFileName);
    tellPlayer("There is no help viewer here: the help contents cannot be shown.");
}

const char* lastHelpFileName() {
    return helpFileName;
}
int32_t lastHelpContext() {
    return helpContext;
}
