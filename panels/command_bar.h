// The command bar: the small floating window of the command line and the
// three input-mode buttons "Chat", "Yell" and "Command". It opens when the
// player starts typing on the main screen, can be dragged anywhere, and
// closes when a line is executed or Esc is pressed on an empty line. This
// file also holds the quick commands of the main panel's container buttons
// and the game menu's quit and reset of window positions.
#pragma once

#include <cstdint>

class CommandLine;
class CommandSender;
class DragHandle;
class GameButton;
class MessageWindow;
class PicturePanel;
class ResourceFile;
class VXPlainShell;

constexpr int16_t defaultBarX = 15;
constexpr int16_t defaultBarY = 400;
constexpr int32_t resetBarX = 15;
constexpr int32_t resetBarY = 544;

struct CommandBar {
    // Builds the bar from the "DOBS" pictures of the game archive; the
    // window stays closed. The connection and the message window are not owned.
    CommandBar(CommandSender* connection, MessageWindow* messages);
    // Closes the window and deletes the shell with its widgets.
    ~CommandBar();
    CommandBar(const CommandBar&) = delete;
    CommandBar& operator=(const CommandBar&) = delete;

    VXPlainShell* shell;
    DragHandle* handle;
    PicturePanel* background;
    CommandLine* line;
    GameButton* commandButton;
    GameButton* chatButton;
    GameButton* yellButton;
    CommandSender* connection;
};

// The one command bar, null until it is built.
extern CommandBar* commandBar;

// The input-mode selectors: the mode's button pressed and insensitive, the
// other two released and sensitive, the preference set, the line redrawn.
void selectCommandMode();
void selectChatMode();
void selectYellMode();
// The saved bar position and input mode of the preferences (any mode other
// than Chat or Yell becomes Command).
void restoreInputMode();

// Quick commands.
void showPouch();
void showSack();
void showBelt();
void openLockerWindow();
void showInventory();
void showCounter();
void quitGame();
void resetWindowPositions();
