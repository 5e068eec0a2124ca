// The command line's key-event table: keys typed on the headless screen and
// host ready letters, against the exact bytes on the wire. Then the key
// macros, the function keys, typeText and the line sent beside the field.
#include "panels/tests/command_fixture.h"

#include "core/host_stream_parser.h"
#include "platform/tick_clock.h"
#include "toolkit/shell_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using panels_test::keys::enter;
using panels_test::keys::escape;
using panels_test::keys::f1;
using panels_test::keys::tab;

// One step of a script: "open" opens the bar with the line focused;
// "type:TEXT" types the characters as keys (the line leaves '*' to the main
// screen); "enter", "tab", "esc"; "B" is the host's ready letter; "busy" marks the
// host busy; "ticks:N" moves the clock on; "typeText:TEXT" is the map's or
// a macro's typing; "searching" starts a corpse search.
struct Row {
    const char* name;
    std::vector<std::string> steps;
    std::string wire;
    int32_t queued = 0;
    std::string field = {};
};

class CommandLineTable : public panels_test::CommandTest {
  protected:
    // Runs one step, split at its first colon: "ticks:299" gives the verb ticks and the argument
    // 299, and a later colon stays in the argument. An unknown verb fails and ends this call, but
    // the test that made it goes on.
    void run(const std::string& step) {
        const size_t colon = step.find(':');
        const std::string verb = step.substr(0, colon);
        // Without a colon, colon + 1 would wrap round to 0 and hand over the whole step as its
        // argument. The verb needs no such check, as npos taken as a length means the whole
        // string.
        const std::string argument = colon == std::string::npos ? "" : step.substr(colon + 1);
        if (verb == "type")
            typeCharacters(argument);
        else if (verb == "enter")
            pressKey(enter, '\r');
        else if (verb == "tab")
            pressKey(tab, '\t');
        else if (verb == "esc")
            pressKey(escape, 0x1b);
        else if (verb == "B")
            hostReady();
        else if (verb == "busy")
            status.ready = false;
        else if (verb == "ticks")
            screen.advanceTicks(std::stoi(argument));
        else if (verb == "typeText")
            commandLine->typeText(argument.c_str());
        else if (verb == "open")
            openBar();
        else if (verb == "searching")
            holdings.searching = true;
        else
            FAIL() << "unknown step " << step;
    }
};

// Builds the script that overfills the queue by one: the host is busy from the start, so fifteen
// lines are held and the sixteenth finds no room and stays in the field.
std::vector<std::string> sixteenLines() {
    std::vector<std::string> steps{"busy"};
    for (int32_t i = 1; i <= 16; ++i) {
        steps.push_back("type:line" + std::to_string(i));
        steps.push_back("enter");
    }
    return steps;
}

TEST_F(CommandLineTable, WireFormsOfTypedLines) {
    // A leading star becomes the byte 0x02 in a command, while chat sends it as it is after the
    // opening quote. A return inside typeText ends the line and is itself sent, so *twig with its
    // return goes out as 0x02, twig and two returns. Two pieces from typeText are joined with a
    // blank, unless the line holds a single character: look then north gives "look north", but a
    // star then look gives the star form.
    std::vector<Row> rows = {
        {"command without star", {"type:look", "enter"}, "look\r"},
        {"command with star", {"open", "typeText:*look", "enter"}, "\x02look\r"},
        {"a typed star stays out", {"open", "type:*look", "enter"}, "look\r"},
        {"trailing blanks go", {"open", "typeText:*look  ", "enter"}, "\x02look\r"},
        {"blank line: nothing sent, nothing emptied", {"type:   ", "enter"}, "", 0, "   "},
        {"chat", {"open", "tab", "type:hello there", "enter"}, "\"hello there\r"},
        {"chat keeps a star", {"open", "tab", "typeText:*look", "enter"}, "\"*look\r"},
        {"yell", {"open", "tab", "tab", "type:help", "enter"}, "@help\r"},
        {"twig while busy", {"open", "busy", "typeText:*Twig", "enter"}, "\x02Twig\r"},
        {"drink in chat, any case",
         {"open", "tab", "busy", "typeText:*dRINK", "enter"},
         "\x02"
         "dRINK\r"},
        {"twig typed with its return waits", {"busy", "typeText:*twig\r"}, "", 1},
        {"twig typed with its return", {"busy", "typeText:*twig\r", "B"}, "\x02twig\r\r"},
        {"busy line waits", {"busy", "type:look", "enter"}, "", 1},
        {"fifteen held, the sixteenth stays", sixteenLines(), "", 15, "line16"},
        {"one line per B",
         [] {
             std::vector<std::string> steps = sixteenLines();
             // The two ready letters release line1 and line2, the oldest first, which leaves 13 of
             // the fifteen queued. The room they free is not given to line16, which stays in the
             // field.
             steps.insert(steps.end(), {"B", "B"});
             return steps;
         }(),
         "line1\rline2\r", 13, "line16"},
        {"held chat keeps its mode",
         {"busy", "open", "tab", "type:hi", "enter", "open", "tab", "tab", "B"},
         "\"hi\r"},
        {"held star line", {"busy", "open", "typeText:*look", "enter", "B"}, "\x02look\r"},
        {"keep-alive not before 300 ticks", {"ticks:299", "B"}, ""},
        {"keep-alive after 300 ticks", {"ticks:300", "B", "B"}, "\x02\r"},
        {"keep-alive counts from the last queued send",
         {"busy", "type:a", "enter", "ticks:200", "B", "ticks:299", "B", "ticks:1", "B"},
         "a\r\x02\r"},
        {"search all opens the search", {"type:search all", "enter"}, ""},
        {"search all while searching", {"searching", "type:Search All", "enter"}, "Search All\r"},
        {"unfocused esc drops the queue", {"busy", "type:a", "enter", "type:b", "enter", "esc", "B"}, "", 0},
        {"typeText", {"typeText:look", "typeText:north\r"}, "look north\r\r"},
        {"typeText after one character", {"open", "typeText:*", "typeText:look\r"}, "\x02look\r\r"},
        {"typeText leaves the line open", {"typeText:cast at"}, "", 0, "cast at"},
        {"a macro's blank stays when a key opens the bar",
         {"typeText:*say ", "type:hi", "enter"},
         "\x02say hi\r"},
    };
    for (const Row& row : rows) {
        // The rows share one fixture, so what an earlier one left behind is undone first: tabs
        // change the input mode, a script may set searching or leave the host busy, and bytes pile
        // up in the recorder.
        prefs.inputMode = commandMode;
        buildBar();
        holdings.searching = false;
        status.ready = true;
        wire.bytes.clear();
        for (const std::string& step : row.steps)
            run(step);
        EXPECT_EQ(wire.bytes, row.wire) << row.name;
        EXPECT_EQ(commandLine->pendingCount(), row.queued) << row.name;
        EXPECT_EQ(std::string(commandLine->text()), row.field) << row.name;
    }
}

TEST_F(CommandLineTable, ChatAndYellAreEchoedOnANewLineBeforeTheySend) {
    openBar();
    run("tab");
    typeCharacters("hello");
    run("enter");
    const TextLine* line = messages->store().newestLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(TextStore::lineText(line), "hello");
    EXPECT_EQ(line->first.colour, 0x0000ffu);
    // The line before the echo ends in its line break.
    ASSERT_NE(line->previous, nullptr);
    const std::string before = TextStore::lineText(line->previous);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back(), '\r');
    // Held, the echo waits for the release.
    run("busy");
    // Sending hello closed the bar, so it is opened again. No tab follows, as the input mode is
    // still chat from the first line.
    openBar();
    typeCharacters("later");
    run("enter");
    EXPECT_EQ(TextStore::lineText(messages->store().newestLine()), "hello");
    run("B");
    EXPECT_EQ(TextStore::lineText(messages->store().newestLine()), "later");
}

TEST_F(CommandLineTable, EscWithoutFocusReportsTheClearedQueueOnce) {
    run("busy");
    typeCharacters("a");
    run("enter");
    // Enter has closed the bar and taken the focus from the field, so this Esc goes to the queue
    // with its one held line and not to the text.
    run("esc");
    EXPECT_EQ(TextStore::lineText(messages->store().newestLine()), "Command Buffer Clear\r");
    const int16_t used = messages->store().linesUsed();
    run("esc");
    EXPECT_EQ(messages->store().linesUsed(), used);
}

TEST_F(CommandLineTable, TabCyclesChatYellCommand) {
    typeCharacters("x"); // opens the bar, focuses the line
    // The walk starts from command mode and takes four tabs, one more than there are modes, so
    // that the wrap from command back to chat is covered too.
    const uint16_t expected[] = {chatMode, yellMode, commandMode, chatMode};
    for (uint16_t mode : expected) {
        run("tab");
        EXPECT_EQ(prefs.inputMode, mode);
    }
    EXPECT_FALSE(bar->chatButton->isSensitive());
    EXPECT_TRUE(bar->chatButton->isPressed());
    EXPECT_TRUE(bar->commandButton->isSensitive());
    // An at sign, a hash and a quote pick yell, command and chat directly. The order starts from
    // chat, so each of the three has a mode to change.
    typeCharacters("@");
    EXPECT_EQ(prefs.inputMode, yellMode);
    typeCharacters("#");
    EXPECT_EQ(prefs.inputMode, commandMode);
    typeCharacters("\"");
    EXPECT_EQ(prefs.inputMode, chatMode);
    EXPECT_STREQ(commandLine->text(), "x"); // the selecting characters are not typed
}

TEST_F(CommandLineTable, TheBarOpensOnAPrintableKeyAndClosesAfterALine) {
    EXPECT_FALSE(bar->shell->isMapped());
    pressKey(f1);
    EXPECT_FALSE(bar->shell->isMapped());
    typeCharacters("l");
    ASSERT_TRUE(bar->shell->isMapped());
    EXPECT_TRUE(commandLine->hasFocus());
    EXPECT_STREQ(commandLine->text(), "l");
    // Read while the bar is still up, because Enter closes it and must store just this position in
    // the preferences.
    const int32_t x = bar->shell->windowX(), y = bar->shell->windowY();
    run("enter");
    EXPECT_FALSE(bar->shell->isMapped());
    EXPECT_EQ(prefs.commandBarPosition[0], x);
    EXPECT_EQ(prefs.commandBarPosition[1], y);
    EXPECT_EQ(wire.bytes, "l\r");
    // Esc on a line with text empties it and keeps the bar open; on an
    // empty line it closes the bar without storing the position. Both clear
    // the map's marks.
    prefs.commandBarPosition[0] = 1;
    typeCharacters("ab");
    const int32_t marks = map.marksCleared;
    run("esc");
    EXPECT_TRUE(bar->shell->isMapped());
    EXPECT_STREQ(commandLine->text(), "");
    EXPECT_EQ(map.marksCleared, marks + 1);
    // A line of one blank counts as empty here: Esc closes the bar at once instead of clearing the
    // text first.
    typeCharacters(" ");
    run("esc");
    EXPECT_FALSE(bar->shell->isMapped());
    EXPECT_EQ(prefs.commandBarPosition[0], 1);
    EXPECT_EQ(map.marksCleared, marks + 2);
}

// The line shows its text in the colour of the input mode, drawn as soon as
// the text is typed into it.
TEST_F(CommandLineTable, TheLineShowsItsTextInTheColourOfItsMode) {
    const struct {
        uint16_t mode;
        uint32_t ink;
    } rows[] = {{commandMode, 0x000000}, {chatMode, 0x0000ff}, {yellMode, 0xff0000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        prefs.inputMode = row.mode;
        buildBar();
        openBar();
        // The field's bounds are relative to the bar's window, so the window's own position is
        // added to get the screen area to read.
        const int32_t x = bar->shell->windowX() + commandLine->bounds().left;
        const int32_t y = bar->shell->windowY() + commandLine->bounds().top;
        const Rect area =
            Rect::fromOriginSize(x, y, commandLine->bounds().width(), commandLine->bounds().height());
        const auto inked = [&](uint32_t colour) {
            const std::vector<uint32_t> pixels = screen.pixelsIn(area);
            return std::count(pixels.begin(), pixels.end(), colour);
        };
        // Nothing in the empty field may have the ink colour already, or the count after typing
        // would prove nothing.
        ASSERT_EQ(inked(row.ink), 0);
        // No events are run between typing and counting: the text has to be on the screen when
        // typeText returns.
        commandLine->typeText("mmmm");
        EXPECT_GT(inked(row.ink), 20);
        for (const auto& other : rows) {
            if (other.ink != row.ink) {
                EXPECT_EQ(inked(other.ink), 0) << std::hex << other.ink;
            }
        }
    }
}

// Only the printable characters 0x20 to 0x7e open the closed bar (no key
// arrives as 0x7f: that character takes its key from the scan code).
TEST_F(CommandLineTable, ThePrintableRangeOpensTheBarToItsEnds) {
    for (const auto& [character, opens] :
         {std::pair<uint8_t, bool>{0x1f, false}, {0x20, true}, {0x7e, true}}) {
        // A bar left open by the previous character would hide whether the next one opens it. This
        // matters for 0x7e, which follows the 0x20 that opened the bar.
        if (bar->shell->isMapped())
            bar->shell->destroyWindow();
        screen.runUntilIdle();
        ASSERT_FALSE(bar->shell->isMapped());
        pressKey(panels_test::keys::letterScan, character);
        EXPECT_EQ(bar->shell->isMapped(), opens) << std::hex << int{character};
    }
}

TEST_F(CommandLineTable, FunctionKeysWorkWithAndWithoutTheBar) {
    const char* toggles[] = {"toggleGroundView", "toggleSackWindow",   "togglePouchWindow",
                             "toggleBeltWindow", "toggleLockerWindow", "toggleInventoryWindow",
                             "toggleCounterView"};
    for (int32_t open = 0; open < 2; ++open) {
        if (open)
            typeCharacters("x");
        holdings.calls.clear();
        for (uint16_t key = 0; key < 7; ++key)
            pressKey(static_cast<uint16_t>(f1 + key));
        EXPECT_EQ(holdings.calls, std::vector<std::string>(std::begin(toggles), std::end(toggles)));
    }
    // The starting values are kept because the keys flip whatever is set: a nonzero value goes to
    // 0, and 0 goes to 1.
    const uint16_t before[3] = {prefs.showCritterEquipment, prefs.showCritterNames, prefs.showHealthBars};
    for (uint16_t key = 7; key < 10; ++key)
        pressKey(static_cast<uint16_t>(f1 + key));
    EXPECT_EQ(prefs.showCritterEquipment, before[0] ? 0 : 1);
    EXPECT_EQ(prefs.showCritterNames, before[1] ? 0 : 1);
    EXPECT_EQ(prefs.showHealthBars, before[2] ? 0 : 1);
    EXPECT_EQ(map.critterRedraws, 3);
}

TEST_F(CommandLineTable, KeyMacrosTakeF1ToF12AndLetters) {
    keySet.macroCount = 4;
    std::strcpy(keySet.macros[0].command, "*look g\r");
    keySet.macros[0].key = 12; // F12
    std::strcpy(keySet.macros[1].command, "*cast fire");
    // Stored as a capital and pressed below as a small q: the letter's case does not matter, but
    // control does.
    keySet.macros[1].key = 'Q';
    keySet.macros[1].ctrl = 1;
    std::strcpy(keySet.macros[2].command, "*enter");
    keySet.macros[2].key = 13; // kept in the file, but Enter stays Enter
    std::strcpy(keySet.macros[3].command, "*bow");
    keySet.macros[3].key = 'b';
    keySet.macros[3].autoReturn = 1;

    pressKey(134, 0); // F12
    EXPECT_EQ(wire.bytes, "\x02look g\r\r");
    EXPECT_EQ(holdings.calls, (std::vector<std::string>{"setGroundLookPending", "clearLastPileNumber"}));

    wire.bytes.clear();
    // Sending the look line left the host not ready; without this the later lines would be queued
    // and not reach the wire.
    status.ready = true;
    typeCharacters("qq"); // without control: typed, no macro
    EXPECT_STREQ(commandLine->text(), "qq");
    pressKey(panels_test::keys::letterScan, 'q', modifierControl);
    // The macro is set off from the typed text by a blank. Its star now stands in the middle of
    // the line, so it goes out below as a plain star, with no 0x02.
    EXPECT_STREQ(commandLine->text(), "qq *cast fire");
    EXPECT_EQ(map.cursor, "target"); // waits for a target on the map

    // The macro stored with key 13 would add its own text if it ran here. The wire shows just the
    // line in the field.
    run("enter");
    EXPECT_EQ(wire.bytes, "qq *cast fire\r");
    EXPECT_EQ(map.cursor, "default");

    wire.bytes.clear();
    status.ready = true;
    pressKey(panels_test::keys::letterScan, 'b');
    // The literal is split because a hex escape takes in all the hex digits that follow it, and b
    // is one: unsplit, the first character would be read as 0x2b.
    EXPECT_EQ(wire.bytes, "\x02"
                          "bow\r");
}

// Key values 1 to 12 are the function keys F1 to F12, each its own macro
// (ahead of what the key does otherwise).
TEST_F(CommandLineTable, EachFunctionKeyRunsTheMacroOfItsOwnNumber) {
    // F11 and F12 do not follow on from F10 (68) but sit at 133 and 134, so the codes are listed
    // instead of counted up from F1.
    const uint16_t scans[12] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134}; // F1 to F12
    keySet.macroCount = 12;
    for (int32_t k = 1; k <= 12; ++k) {
        std::snprintf(keySet.macros[k - 1].command, sizeof keySet.macros[k - 1].command, "*m%d", k);
        // Key k is held at index k - 1: F1 is entry 0 and sends 0x02, m1 and a return. The
        // differing numbers show up a key that runs its neighbour's macro.
        keySet.macros[k - 1].key = static_cast<uint8_t>(k);
        keySet.macros[k - 1].autoReturn = 1;
    }
    for (int32_t k = 1; k <= 12; ++k) {
        wire.bytes.clear();
        holdings.calls.clear();
        status.ready = true;
        pressKey(scans[k - 1], 0);
        EXPECT_EQ(wire.bytes, "\x02m" + std::to_string(k) + "\r") << "F" << k;
        // F1 to F7 would leave a toggle call here if they did their usual work as well; the macro
        // has to replace it.
        EXPECT_EQ(holdings.calls, std::vector<std::string>{}) << "F" << k;
    }
}

TEST_F(CommandLineTable, ACommandSentBesideTheFieldLeavesTheTypedTextAlone) {
    typeCharacters("half typ");
    const int32_t caret = commandLine->caretPosition();
    commandLine->sendCommand("*get left\r");
    EXPECT_EQ(wire.bytes, "\x02get left\r\r");
    EXPECT_STREQ(commandLine->text(), "half typ");
    EXPECT_EQ(commandLine->caretPosition(), caret);
    EXPECT_TRUE(bar->shell->isMapped());
    // While the host is busy it waits in the queue like a typed line.
    wire.bytes.clear();
    // The line sent above left the host not ready and nothing has set it back, which is why this
    // one is held.
    commandLine->sendCommand("swap");
    EXPECT_EQ(wire.bytes, "");
    EXPECT_EQ(commandLine->pendingCount(), 1);
    hostReady();
    EXPECT_EQ(wire.bytes, "swap\r");
    EXPECT_STREQ(commandLine->text(), "half typ");
}

TEST_F(CommandLineTable, AnExecutedLineEndsTheTargetingAndTheArmedAbility) {
    // Plants a targeting in progress, with an armed ability and a cursor and map mode other than
    // the normal ones, so that the resets checked below have something to undo.
    keySet.targetingMacro = 6;
    keySet.abilityArmed = 1;
    map.cursor = "wfire";
    map.mode = 0x10000;
    typeCharacters("look");
    run("enter");
    EXPECT_EQ(wire.bytes, "look\r");
    EXPECT_EQ(keySet.targetingMacro, 0);
    EXPECT_EQ(keySet.abilityArmed, 0u);
    EXPECT_EQ(map.cursor, "default");
    EXPECT_EQ(map.mode, normalCursorMode);
    EXPECT_EQ(map.marksCleared, 1);
}

TEST_F(CommandLineTable, HeldLinesStayWhileTheStatusFlagIsSet) {
    run("busy");
    typeCharacters("a");
    run("enter");
    status.flags = 0x01;
    // A ready letter that comes while the flag is set neither sends nor drops the line; it goes
    // out on the next B after the flag is cleared.
    run("B");
    EXPECT_EQ(wire.bytes, "");
    EXPECT_EQ(commandLine->pendingCount(), 1);
    status.flags = 0;
    run("B");
    EXPECT_EQ(wire.bytes, "a\r");
}

TEST_F(CommandLineTable, NoConnectionSendsNothingAndKeepsTheLine) {
    commandLine->setConnection(nullptr);
    typeCharacters("look");
    run("enter");
    EXPECT_FALSE(bar->shell->isMapped());
    EXPECT_STREQ(commandLine->text(), "look");
}

// Only the bare word goes out beside the queue and leaves the host's
// readiness as it was; a line closed by its own return is an ordinary one.
TEST_F(CommandLineTable, OnlyTheBareWordLeavesHostReadyAlone) {
    const struct {
        const char* typed;
        const char* wire;
        bool readyAfter;
    } rows[] = {
        {"*Twig", "\x02Twig\r", true},
        {"*drink",
         "\x02"
         "drink\r",
         true},
        {"*twig\r", "\x02twig\r\r", false},
        {"*Drink\r",
         "\x02"
         "Drink\r\r",
         false},
    };
    for (const auto& row : rows) {
        buildBar();
        status.ready = true;
        wire.bytes.clear();
        commandLine->typeText(row.typed);
        // A return inside the text has already executed the line from within typeText, so execute
        // is called just for the rows without one.
        if (std::strchr(row.typed, '\r') == nullptr)
            commandLine->execute(0);
        EXPECT_EQ(wire.bytes, row.wire) << row.typed;
        // After *Twig the host is still ready; *twig with its return uses the readiness up, as an
        // ordinary line does.
        EXPECT_EQ(status.ready, row.readyAfter) << row.typed;
    }
}

TEST_F(CommandLineTable, AFullLineTakesNoMoreTypedText) {
    commandLine->typeText(std::string(120, 'x').c_str());
    EXPECT_EQ(std::strlen(commandLine->text()), 96u);
}

} // namespace

namespace {

// The host stream parser's message and ready letters through the window's sink.
TEST_F(CommandLineTable, HostTextAndReadyLettersReachTheWindowAndTheLine) {
    MessageWindowSink panel(*messages, commandLine);
    panels_test::WireRecorder others;
    // The window's sink takes the fourth place and the recorder the line writes to takes the last;
    // the other four share a recorder whose bytes are not checked.
    HostStreamParser parser({others, others, others, panel, others, wire});
    // std::string leaves out the literal's closing zero, so one is added to reach the parser after
    // the text. The leading D selects the message and is not part of the stored line.
    for (char c : std::string("Dthe gate opens") + '\0')
        parser.feed(static_cast<uint8_t>(c));
    EXPECT_EQ(TextStore::lineText(messages->store().newestLine()), "the gate opens");
    // With no line queued, 300 ticks are enough for the next B to draw a keep-alive, 0x02 and a
    // return; at 299 it would draw nothing.
    screen.advanceTicks(300);
    parser.feed('B');
    EXPECT_EQ(wire.bytes, "\x02\r");
    run("busy");
    openBar();
    typeCharacters("north");
    run("enter");
    wire.bytes.clear();
    parser.feed('B');
    EXPECT_EQ(wire.bytes, "north\r");
}

} // namespace

namespace {

// Only a macro's look, with its return, marks the pile listing that answers it.
TEST_F(CommandLineTable, OnlyALookWithItsReturnMarksThePileListing) {
    openBar();
    commandLine->typeText("*look g");
    run("enter");
    EXPECT_EQ(wire.bytes, "\x02look g\r");
    // The line was finished by Enter and not by a return of its own, so it goes out without
    // touching the pile state.
    EXPECT_TRUE(holdings.calls.empty());
    status.ready = true;
    // Case does not matter to the match. The letter after the look picks the listing: C means the
    // counter here, as g meant the ground in the F12 macro.
    commandLine->typeText("*LOOK C\r");
    EXPECT_EQ(holdings.calls, (std::vector<std::string>{"setCounterLookPending", "clearLastPileNumber"}));
}

} // namespace
