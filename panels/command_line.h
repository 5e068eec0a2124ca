// The command line: the one-line entry of the command bar in which the
// player types commands, chat and yells, and the funnel through which the
// game's "typed" commands (macros, clicks on creatures, advisor buttons, the
// map's targeting) are sent. A line goes out in the host's form for its
// input mode, or waits in a queue of up to 15 while the host is busy; each
// host ready letter releases one. Its keys also carry the function keys and
// the key macros.
#pragma once

#include "panels/text_field.h"

#include <cstdint>

class CommandSender;
class MessageWindow;
class Picture;
class VXPlainShell;

// The input modes of Preferences::inputMode.
constexpr uint16_t commandMode = 2;
constexpr uint16_t chatMode = 4;
constexpr uint16_t yellMode = 8;
constexpr uint8_t commandPrefix = 2;
// The longest macro command (79 characters) and what targeting appends.
constexpr int32_t commandLineLength = 96;
constexpr int32_t commandLineWidth = 470;
constexpr uint32_t echoColour = 0x0000ff;
// A host ready letter with nothing queued sends a keep-alive only after this long.
constexpr int32_t keepAliveTicks = 300;

// Appends one character and a new terminator; the caller guarantees the room.
void appendChar(char* text, char character);

class CommandLine : public TextField {
  public:
    static constexpr int32_t queueSize = 15;

    // owner: the command bar's shell (not owned).
    CommandLine(int32_t maximumLength, int32_t width, VXPlainShell* owner, Picture* backdrop);
    ~CommandLine() override;

    // The host connection (null: none) and the window of the echoes.
    void setConnection(CommandSender* sender) { connection = sender; }
    CommandSender* hostConnection() const { return connection; }
    void setMessageWindow(MessageWindow* window) { messages = window; }

    // Sends or queues the line; mode 0 is the current input mode.
    void execute(uint16_t mode = 0);
    // One host ready letter: the next queued line, or a keep-alive.
    void sendQueued();
    // Appends text as if typed; a "\r" in it executes the line.
    void typeText(const char* text);
    // Sends command (a Command-mode line: a leading '*' becomes the prefix
    // byte) as a line of its own, or queues it while the host is busy; the
    // text in the field, the caret and the bar stay as they are.
    void sendCommand(const char* command);

    int32_t handleEvent(const InputEvent& event) override;
    void draw(const Rect& area) override;
    void reset();
    // The focused Esc: a blank line closes the bar.
    void clear();
    bool isBlank() const;
    bool isHostReady() const;
    bool handleSearchAll(const char* line);
    bool checkMacroKeys(const InputEvent& event);
    void runMacro(int32_t index);

    int32_t pendingCount() const { return queued; }
    const char* pendingLine(int32_t index) const { return pendingLines[index]; }
    uint8_t pendingMode(int32_t index) const { return pendingModes[index]; }
    VXPlainShell* owner() const { return bar; }

  private:
    enum class FromField { yes, no };
    // Trims, then sends or queues line (room for the prefix and "\r\r");
    // a line taken from the field empties the field once it went or waited.
    void submit(char* line, uint16_t mode, FromField fromField);
    // The host's form of a line in its mode, sent; the echo for chat and yells.
    void sendInMode(char* line, uint16_t mode);
    void echo(const char* line);
    // The cursor, the cursor mode, the marks and the armed ability after a line.
    void afterExecute();
    bool ownerShowing() const;

    char* pendingLines[queueSize];
    uint8_t pendingModes[queueSize];
    uint16_t queued = 0;
    uint32_t lastSendTime;
    VXPlainShell* bar; // not owned
    CommandSender* connection = nullptr;
    MessageWindow* messages = nullptr;
};

// The one command line, set by the command bar's builder.
extern CommandLine* commandLine;
