// The command bar, the input-mode selectors and the quick commands.
#include "panels/command_bar.h"

#include "core/command_sender.h"
#include "core/game_archive.h"
#include "core/preferences.h"
#include "panels/command_line.h"
#include "panels/game_button.h"
#include "panels/game_callbacks.h"
#include "panels/panel_links.h"
#include "resources/record_types.h"
#include "toolkit/drag_handle.h"
#include "toolkit/font_text.h"
#include "toolkit/frame_shell.h"
#include "toolkit/picture_composites.h"
#include "toolkit/shell_kinds.h"

// Builds the floating bar, keeps its mode buttons and line in step with the input mode in the
// preferences, and carries out the quick commands. The constructor sets commandBar as its last
// step; until then a mode selector changes just the preference. restoreInputMode therefore belongs
// after construction, when it can also hand the saved position to the shell. The quick commands
// work through holdingsControls or the bar's connection and skip whichever is null.
CommandBar* commandBar = nullptr;

namespace {

constexpr uint32_t commandBarLayer = 2;
constexpr uint16_t backgroundPicture = 2320;
constexpr uint16_t chatPicture = 2209, yellPicture = 2211, commandPicture = 2213;
constexpr uint32_t lineTip = 1030;

GameButton* modeButton(uint16_t picture, void (*select)(), int32_t x, const char* tip) {
    auto* button = new GameButton(gameArchive.get(), archiveTagHandle(ArchiveTag::dobs), picture,
                                  new FunctionCallback(select));
    button->moveTo(x, 3);
    const FontText text(tip);
    button->setTipText(&text);
    button->setHelpId(1);
    return button;
}

// The mode's button shown pressed and insensitive, the others released.
void showMode(uint16_t mode) {
    // Set before the test for a bar, so that a mode chosen without one is kept, and before the
    // line is redrawn, which takes its text colour from it.
    prefs.inputMode = mode;
    if (!commandBar)
        return;
    const struct {
        GameButton* button;
        uint16_t mode;
    } buttons[] = {{commandBar->commandButton, commandMode},
                   {commandBar->chatButton, chatMode},
                   {commandBar->yellButton, yellMode}};
    for (const auto& each : buttons) {
        // The current mode's button takes no further press; the other two stay available for
        // switching.
        each.button->setSensitive(each.mode == mode ? 0 : 1);
        if (each.mode == mode)
            each.button->showPressed();
        else
            each.button->showReleased();
    }
    if (commandBar->line->isShowing())
        commandBar->line->draw(commandBar->line->bounds());
}

} // namespace

// The shell holds the drag handle, and the handle holds the background, the line and the buttons.
// The background must exist before the line, which is given its picture as backdrop, and so must
// the shell, which the line later opens and closes.
CommandBar::CommandBar(CommandSender* sender, MessageWindow* messages) : connection(sender) {
    ResourceFile* archive = gameArchive.get();
    const int32_t dobs = archiveTagHandle(ArchiveTag::dobs);
    shell = new VXPlainShell(0, 0);
    shell->setLayer(commandBarLayer);
    handle = new DragHandle(605, 50, 0);
    background = new PicturePanel(archive, dobs, backgroundPicture);
    background->setSensitive(0);
    handle->add(background);
    chatButton = modeButton(chatPicture, selectChatMode, 496, "Chat");
    yellButton = modeButton(yellPicture, selectYellMode, 532, "Yell");
    commandButton = modeButton(commandPicture, selectCommandMode, 568, "Command");
    line = new CommandLine(commandLineLength, commandLineWidth, shell, background->picture());
    line->moveTo(12, 13);
    line->setFirstColour(0xeeeeee);
    line->setSecondColour(0xde00aa);
    line->setColor4(0xee24fe);
    line->setHelpId(lineTip);
    line->loadTipText(archive, static_cast<int32_t>(lineTip));
    line->setConnection(sender);
    line->setMessageWindow(messages);
    handle->add(line);
    handle->add(commandButton);
    handle->add(chatButton);
    handle->add(yellButton);
    shell->add(handle);
    shell->layout();
    // Placeholder until restoreInputMode or resetWindowPositions writes a real position.
    shell->savedX = -1;
    shell->savedY = -1;
    commandLine = line;
    commandBar = this;
}

CommandBar::~CommandBar() {
    // Cleared first, so that a selector called from here on no longer reaches the widgets about to
    // be deleted.
    if (commandBar == this)
        commandBar = nullptr;
    if (shell->isMapped())
        shell->destroyWindow();
    delete shell;
}

void selectCommandMode() {
    showMode(commandMode);
}

void selectChatMode() {
    showMode(chatMode);
}

void selectYellMode() {
    showMode(yellMode);
}

void restoreInputMode() {
    if (commandBar) {
        commandBar->shell->savedX = prefs.commandBarPosition[0];
        commandBar->shell->savedY = prefs.commandBarPosition[1];
    }
    // Goes through the selectors so that buttons and line follow too. A stored value that is
    // neither Chat nor Yell is overwritten with Command.
    if (prefs.inputMode == chatMode)
        selectChatMode();
    else if (prefs.inputMode == yellMode)
        selectYellMode();
    else
        selectCommandMode();
}

void showPouch() {
    if (holdingsControls)
        holdingsControls->openPouchWindow();
}

void showSack() {
    if (holdingsControls)
        holdingsControls->openSackWindow();
}

void showBelt() {
    if (holdingsControls)
        holdingsControls->openBeltWindow();
}

void openLockerWindow() {
    if (holdingsControls)
        holdingsControls->openLockerWindow();
}

void showInventory() {
    // Opens but does not toggle: an inventory window already open is left alone.
    if (holdingsControls && !holdingsControls->inventoryWindowOpen())
        holdingsControls->openInventoryWindow();
}

void showCounter() {
    if (holdingsControls) {
        // Marked before the command goes out, so that the listing that answers it is taken as the
        // counter's. The command is written straight to the connection and does not wait in the
        // command line's queue.
        holdingsControls->setCounterLookPending();
        holdingsControls->openCounterWindow();
    }
    if (commandBar && commandBar->connection)
        commandBar->connection->sendByte(commandPrefix).sendString("look c\r");
}

void quitGame() {
    // Sent without the command prefix; the byte 0x0d is the carriage return that ends the line.
    if (commandBar && commandBar->connection)
        commandBar->connection->sendString("quit").sendByte(0x0d);
}

void resetWindowPositions() {
    if (holdingsControls)
        holdingsControls->moveWindowsToCorner();
    if (!commandBar)
        return;
    VXPlainShell* shell = commandBar->shell;
    // An open bar moves at once. A closed one has no frame to move, so the position is stored in
    // the shell for its next opening.
    if (shell->isMapped() && shell->frame()) {
        shell->frame()->moveTo(resetBarX, resetBarY);
    } else {
        shell->savedX = resetBarX;
        shell->savedY = resetBarY;
    }
}
