// The command line: sending, queueing, typing and its keys.
#include "panels/command_line.h"

#include "core/command_sender.h"
#include "core/key_set.h"
#include "core/preferences.h"
#include "core/services/game_memory.h"
#include "panels/command_bar.h"
#include "panels/message_window.h"
#include "panels/panel_links.h"
#include "platform/tick_clock.h"
#include "toolkit/input_event.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/shell_kinds.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

// Carries lines from the keyboard, macros and other panels to the host, one at a time. execute and
// sendCommand both end in submit, which sends at once when the host is ready and otherwise queues
// the line with its mode; sendQueued later takes the oldest. Sending a line in its mode is
// followed by clearing the ready flag, which holds back the next one. handleEvent tries macros
// first, then the special keys, then ordinary typing, which opens a closed bar. The two pending
// arrays are shifted together, and queued tells how many of their slots count.
CommandLine* commandLine = nullptr;

namespace {

// Room for a line, the prefix byte and two carriage returns.
constexpr size_t lineBufferSize = 256;
constexpr char bufferClearText[] = "\rCommand Buffer Clear\r";

uint32_t now() {
    return static_cast<uint32_t>(platform::tickCount());
}

bool equalsIgnoringCase(const char* a, const char* b) {
    return strcasecmp(a, b) == 0;
}

// "*Twig" and "*Drink" go out at once whatever the host says: the whole
// line from the second character on; with a "\r" of its own it queues like
// any other.
bool isImmediate(const char* line) {
    if (line[0] != '*' && line[0] != static_cast<char>(commandPrefix))
        return false;
    for (const char* word : {"Twig", "Drink"})
        if (equalsIgnoringCase(line + 1, word))
            return true;
    return false;
}

void trimTrailingBlanks(char* line) {
    size_t length = std::strlen(line);
    while (length > 0 && line[length - 1] == ' ')
        line[--length] = 0;
}

// The regions overlap, hence memmove; the extra byte carries the terminator along. The buffer
// needs one spare byte.
void prepend(char* line, char first) {
    std::memmove(line + 1, line, std::strlen(line) + 1);
    line[0] = first;
}

bool hostIsReady() {
    // Without a status panel the host counts as ready, so lines go out directly instead of
    // queueing.
    return statusControls ? statusControls->hostReady() : true;
}

void setHostReady(bool ready) {
    if (statusControls)
        statusControls->setHostReady(ready);
}

} // namespace

// Overwrites the terminator and writes a new one behind it, so the caller's buffer needs room for
// one more character.
void appendChar(char* text, char character) {
    const size_t length = std::strlen(text);
    text[length] = character;
    text[length + 1] = 0;
}

CommandLine::CommandLine(int32_t maximumLength, int32_t width, VXPlainShell* owner, Picture* backdrop)
    : TextField(maximumLength, width, backdrop), lastSendTime(now()), bar(owner) {
    takesFocusFlag = 1;
    // The slots are allocated once at full length and reused; later code copies text between them
    // and does not exchange the pointers.
    for (int32_t i = 0; i < queueSize; ++i) {
        pendingLines[i] = static_cast<char*>(gameAllocate(static_cast<uint32_t>(maxLength) + 1));
        std::memset(pendingLines[i], 0, static_cast<size_t>(maxLength) + 1);
        pendingModes[i] = commandMode;
    }
}

CommandLine::~CommandLine() {
    if (commandLine == this)
        commandLine = nullptr;
    for (char* line : pendingLines)
        gameFree(line);
}

bool CommandLine::ownerShowing() const {
    return bar && bar->isMapped();
}

// An empty line counts as blank too.
bool CommandLine::isBlank() const {
    for (const char* c = buffer; *c; ++c)
        if (*c != ' ')
            return false;
    return true;
}

bool CommandLine::isHostReady() const {
    return hostIsReady();
}

void CommandLine::echo(const char* line) {
    if (!messages)
        return;
    messages->appendLine(line, echoColour);
}

// True means the line was used up here and must not be sent. With a search already running, or no
// holdings panel, it returns false and the text goes to the host like another command.
bool CommandLine::handleSearchAll(const char* line) {
    if (!equalsIgnoringCase(line, "search all") || !holdingsControls ||
        holdingsControls->corpseSearchRunning())
        return false;
    holdingsControls->startCorpseSearch();
    return true;
}

// Needs a connection, and room in the line for a leading mark and a return. In chat mode "hello"
// is echoed as typed and then sent as a double quote, hello and "\r"; in yell mode the mark is
// '@'. In command mode "*look" keeps its length, as the star is replaced by the prefix byte.
void CommandLine::sendInMode(char* line, uint16_t mode) {
    if (mode == chatMode || mode == yellMode) {
        echo(line);
        prepend(line, mode == chatMode ? '"' : '@');
    } else if (holdingsControls) {
        // A macro's look at a pile marks the listing that answers it.
        if (equalsIgnoringCase(line, "*look g\r")) {
            holdingsControls->setGroundLookPending();
            holdingsControls->clearLastPileNumber();
        } else if (equalsIgnoringCase(line, "*look c\r")) {
            holdingsControls->setCounterLookPending();
            holdingsControls->clearLastPileNumber();
        }
    }
    // Runs after the look tests above, which still expect the star in first place.
    if (mode == commandMode) {
        if (handleSearchAll(line))
            return;
        if (line[0] == '*')
            line[0] = static_cast<char>(commandPrefix);
    }
    appendChar(line, '\r');
    connection->sendString(line);
}

// The field is emptied once its line has been sent or queued. With no connection, a blank line or
// a full queue the method returns early and the typed text stays. The line is changed in place, so
// callers pass a buffer of their own with spare room.
void CommandLine::submit(char* line, uint16_t mode, FromField fromField) {
    if (!connection)
        return;
    trimTrailingBlanks(line);
    if (!line[0])
        return;
    if (isImmediate(line)) {
        // Goes out whatever the mode, and leaves the ready flag as it is, so a waiting queue is
        // not affected.
        line[0] = static_cast<char>(commandPrefix);
        appendChar(line, '\r');
        connection->sendString(line);
        if (fromField == FromField::yes)
            reset();
        return;
    }
    // Mode 0 stands for the selected mode. It is resolved now, so a line that has to wait keeps
    // the mode it was entered in even if the player switches meanwhile.
    if (mode == 0)
        mode = static_cast<uint16_t>(prefs.inputMode & 0xff);
    if (hostIsReady()) {
        sendInMode(line, mode);
        setHostReady(false);
        if (fromField == FromField::yes)
            reset();
        return;
    }
    if (queued >= queueSize)
        return; // the line stays where it is
    std::strncpy(pendingLines[queued], line, static_cast<size_t>(maxLength));
    // strncpy writes no terminator when the line fills the whole length.
    pendingLines[queued][maxLength] = 0;
    pendingModes[queued] = static_cast<uint8_t>(mode);
    ++queued;
    if (fromField == FromField::yes)
        reset();
}

void CommandLine::afterExecute() {
    if (mapControls) {
        mapControls->setCursor("default");
        mapControls->setCursorMode(normalCursorMode);
        mapControls->clearMarks();
    }
    keySet.finishTargeting();
}

void CommandLine::execute(uint16_t mode) {
    char line[lineBufferSize] = {};
    getValues(reinterpret_cast<uint8_t*>(line));
    if (ownerShowing()) {
        // The position has to be read while the window still exists; the text was copied out
        // before that.
        prefs.commandBarPosition[0] = static_cast<int16_t>(bar->windowX());
        prefs.commandBarPosition[1] = static_cast<int16_t>(bar->windowY());
        bar->destroyWindow();
    }
    submit(line, mode, FromField::yes);
    afterExecute();
}

void CommandLine::sendCommand(const char* command) {
    char line[lineBufferSize] = {};
    // A null command becomes an empty line, which submit drops. Longer text is cut at maxLength,
    // and the zeroed buffer supplies the terminator.
    std::strncpy(line, command ? command : "", static_cast<size_t>(maxLength));
    submit(line, commandMode, FromField::no);
}

void CommandLine::sendQueued() {
    if (queued == 0) {
        // The division is whole-numbered, so an empty command goes out from 300 ticks on: 299 /
        // 100 is 2, 300 / 100 is 3. The unsigned difference stays right when the tick count wraps.
        if ((now() - lastSendTime) / 100 > 2 && connection) {
            connection->sendByte(commandPrefix).sendString("\r");
            lastSendTime = now();
        }
        return;
    }
    if (statusControls && (statusControls->statusFlags() & 0x01))
        return;
    --queued;
    char line[lineBufferSize] = {};
    std::memcpy(line, pendingLines[0], static_cast<size_t>(maxLength) + 1);
    const uint16_t mode = pendingModes[0];
    // Closes the gap so that slot 0 is again the oldest. With three lines waiting, slots 1 and 2
    // move to 0 and 1, queued is 2, and the next line goes into slot 2.
    for (int32_t i = 0; i < queueSize - 1; ++i) {
        std::memcpy(pendingLines[i], pendingLines[i + 1], static_cast<size_t>(maxLength) + 1);
        pendingModes[i] = pendingModes[i + 1];
    }
    std::memset(pendingLines[queueSize - 1], 0, static_cast<size_t>(maxLength) + 1);
    pendingModes[queueSize - 1] = commandMode;
    if (!connection)
        return; // the taken line is dropped
    sendInMode(line, mode);
    setHostReady(false);
    lastSendTime = now();
}

void CommandLine::typeText(const char* text) {
    eraseCaret();
    // Separates appended text from what is there: "say" followed by "hello" gives "say hello".
    // With the caret at 1 no blank is added, so a single leading character joins the text
    // directly.
    if (!isBlank() && caret != 1 && caret < maxLength) {
        buffer[caret++] = ' ';
        buffer[caret] = 0;
    }
    for (const char* c = text ? text : ""; *c && caret < maxLength; ++c) {
        buffer[caret++] = *c;
        buffer[caret] = 0;
        // The return is already in the buffer and goes along with the line. Text after it is
        // dropped.
        if (*c == '\r') {
            execute(commandMode);
            return;
        }
    }
    // Scrolls so that the last four characters before the caret stay in view: caret 30 gives 26,
    // caret 3 gives 0.
    if (lastVisibleIndex() < caret && widthOf(scroll, textLength() - scroll) > avail())
        scroll = std::max(caret - 4, 0);
    if (ownerShowing()) {
        grafport* previous = currentPort();
        refresh();
        bar->draw(emptyRect);
        selectPort(previous);
    }
}

void CommandLine::reset() {
    setText(nullptr);
    if (!ownerShowing())
        caret = 0;
    if (mapControls) {
        mapControls->setCursor("default");
        mapControls->setCursorMode(normalCursorMode);
    }
    keySet.targetingMacro = 0;
}

void CommandLine::clear() {
    // Tested before reset empties the field. With text on the line the first Esc just clears it,
    // and a second one closes the bar.
    if (isBlank() && ownerShowing())
        bar->destroyWindow();
    reset();
    if (mapControls)
        mapControls->clearMarks();
}

bool CommandLine::checkMacroKeys(const InputEvent& event) {
    uint8_t key = event.key();
    if (key >= 'A' && key <= 'Z')
        key = static_cast<uint8_t>(key + ('a' - 'A'));
    for (int32_t i = 0; i < keySet.macroCount && i < maxMacros; ++i) {
        const Macro& macro = keySet.macros[i];
        uint8_t code = macro.key;
        if (code == 0 || (code > 12 && code <= 15))
            continue; // no key, or a function key past F12 that nothing can press
        // Codes 1 to 12 are the function keys F1 to F12 and become 0x80 to 0x8b, the range of the
        // event's key codes. Letters are compared in lower case on both sides, so Shift counts
        // through its own flag alone.
        if (code <= 12)
            code = static_cast<uint8_t>(code + 0x7f);
        else if (code >= 'A' && code <= 'Z')
            code = static_cast<uint8_t>(code + ('a' - 'A'));
        // The modifiers must match exactly: a macro on plain F5 does not run with Ctrl held. When
        // two macros share a key, the one earlier in the list runs.
        if (code == key && (macro.ctrl != 0) == event.ctrlDown() && (macro.alt != 0) == event.altDown() &&
            (macro.shift != 0) == event.shiftDown()) {
            runMacro(i);
            return true;
        }
    }
    return false;
}

void CommandLine::runMacro(int32_t index) {
    // The stored command may fill its field without a terminator; the extra zero byte ends it.
    char command[macroCommandSize + 1] = {};
    std::memcpy(command, keySet.macros[index].command, macroCommandSize);
    typeText(command);
    // Without the automatic return the command stays on the line, to be completed by a target or
    // more typing.
    if (keySet.macros[index].autoReturn)
        execute(commandMode);
    else if (mapControls)
        mapControls->setCursor("target");
    if (ownerShowing())
        setCaret(caret);
}

int32_t CommandLine::handleEvent(const InputEvent& event) {
    if (!event.isKeyDown())
        return TextField::handleEvent(event);
    // '*' is never typed: the main window repeats the last macro with it,
    // also while the line has the focus.
    if (event.key() == '*')
        return 1;
    // Comes before the built-in keys, so a macro assigned to F1 replaces the ground view toggle.
    if (checkMacroKeys(event))
        return 0;
    const bool focused = isShowing() && hasFocus();
    const uint8_t key = event.key();
    switch (key) {
    case KeyCode::enter:
        if (focused) {
            // Mode 0 lets submit use the selected input mode.
            execute(0);
            return 0;
        }
        break;
    case KeyCode::tab:
        if (focused) {
            // Tab goes round from Command to Chat to Yell and back to Command.
            const uint16_t mode = prefs.inputMode & 0xff;
            if (mode == chatMode)
                selectYellMode();
            else if (mode == yellMode)
                selectCommandMode();
            else
                selectChatMode();
            return 0;
        }
        break;
    case KeyCode::escape:
        if (focused) {
            clear();
            return 0;
        }
        if (queued > 0) {
            // Setting the count is enough to drop the waiting lines; new ones are written over the
            // old slots from 0 on.
            queued = 0;
            if (messages)
                messages->appendText(bufferClearText, messageDefaultColour, true);
        }
        break;
    case KeyCode::f1 + 0:
    case KeyCode::f1 + 1:
    case KeyCode::f1 + 2:
    case KeyCode::f1 + 3:
    case KeyCode::f1 + 4:
    case KeyCode::f1 + 5:
    case KeyCode::f1 + 6:
        if (holdingsControls) {
            using Toggle = void (HoldingsControls::*)();
            // Indexed by the distance from F1, so the order is that of the keys: F3 gives index 2,
            // the pouch.
            static constexpr Toggle toggles[] = {
                &HoldingsControls::toggleGroundView,   &HoldingsControls::toggleSackWindow,
                &HoldingsControls::togglePouchWindow,  &HoldingsControls::toggleBeltWindow,
                &HoldingsControls::toggleLockerWindow, &HoldingsControls::toggleInventoryWindow,
                &HoldingsControls::toggleCounterView,
            };
            (holdingsControls->*toggles[key - KeyCode::f1])();
        }
        return 0;
    case KeyCode::f1 + 7:
    case KeyCode::f1 + 8:
    case KeyCode::f10: {
        uint16_t& shown = key == KeyCode::f1 + 7   ? prefs.showCritterEquipment
                          : key == KeyCode::f1 + 8 ? prefs.showCritterNames
                                                   : prefs.showHealthBars;
        shown = shown ? 0 : 1;
        if (mapControls)
            mapControls->redrawCritterCells();
        return 0;
    }
    default:
        break;
    }
    // The key that opens the bar is not used up: it runs on to the tests below and is typed, or
    // switches the mode if it is a mode mark.
    if (!ownerShowing() && key >= 0x20 && key <= 0x7e && bar) {
        // A macro may have left its command on the hidden line for the rest,
        // with a blank after it ("*say "). The focus puts the caret after the
        // last non-blank, where the key would take the blank's place and send
        // "sayhello"; the key goes where the typed text ended instead.
        const int32_t typedEnd = caret;
        bar->createFrameAsIs();
        takeFocus();
        // For "*say " the typed text ended at 5 and the focus puts the caret at 4, so it goes back
        // to 5. The length test keeps it inside the text.
        if (typedEnd > caret && typedEnd <= textLength()) {
            eraseCaret();
            caret = typedEnd;
            drawCaret();
        }
    } else if (ownerShowing()) {
        bar->refresh();
    }
    if (isShowing() && hasFocus()) {
        // The three marks switch the mode wherever the caret stands and are not entered into the
        // line.
        if (key == '"') {
            selectChatMode();
            return 0;
        }
        if (key == '#') {
            selectCommandMode();
            return 0;
        }
        if (key == '@') {
            selectYellMode();
            return 0;
        }
    }
    return TextField::handleEvent(event);
}

void CommandLine::draw(const Rect&) {
    grafport* previous = currentPort();
    refresh();
    const uint16_t mode = prefs.inputMode;
    // The text colour shows the input mode, which is why a mode change redraws the line.
    colour[2] = mode == chatMode ? 0x0000ff : mode == yellMode ? 0xff0000 : 0x000000;
    drawText(true);
    // The background drawn over the caret took it away.
    caretOnScreen = 0;
    if (hasFocus())
        drawCaret();
    selectPort(previous);
}
