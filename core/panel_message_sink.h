// What the host stream tells the main panel's widgets: message-window text,
// advisor pop-ups, the command line's queue and the first map's panel
// buttons. The panels implement it; the parser calls it.
//
// Ranges the implementation may rely on: advisor ids 1, 5 and 8; texts are
// zero-terminated, at most 2999 characters, and only valid during the call.
#pragma once

#include <cstdint>

class PanelMessageSink {
  public:
    virtual ~PanelMessageSink() = default;

    // One character in colour 0, not yet drawn.
    virtual void appendMessageChar(uint8_t character) = 0;
    // Draws what was appended since the last flush.
    virtual void flushMessages() = 0;
    // A text in colour 0, drawn at once.
    virtual void appendMessageText(const char* text) = 0;

    virtual void setAdvisorTimeout(int advisor, int timeout) = 0;
    // type: the picture's record type, "ADVS" or "MV64".
    virtual void setAdvisorFace(int advisor, int32_t picture, const char* type) = 0;
    virtual void showAdvisorMessage(int advisor, const char* text) = 0;
    // Closes the advisor message on display; kind is the kind of close (1:
    // as by its time-out, so a timed message goes at once), not an advisor id.
    virtual void closeAdvisor(int kind) = 0;

    // Releases the next command held while the host was busy.
    virtual void sendQueuedCommands() = 0;
    // After the first map: the six panel picture buttons and the encumbrance
    // indicator are enabled, then drawn.
    virtual void enablePanelButtons() = 0;
};
