// The command bar on the headless screen for the command line's tests: a
// main screen that hands the keys no window used to the command line, as
// the game's main shell does; the host connection recorded byte by byte
// through core's recording receiver; stand-ins for the holdings, the status
// panel and the map that note what they are asked.
#pragma once

#include "core/host_call_recorder.h"
#include "core/key_set.h"
#include "core/preferences.h"
#include "panels/command_bar.h"
#include "panels/command_line.h"
#include "panels/game_button.h"
#include "panels/message_window.h"
#include "panels/panel_links.h"
#include "panels/tests/panel_fixture.h"
#include "toolkit/input_event.h"
#include "toolkit/shell_kinds.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace panels_test {

// The bytes the client sends, in order.
class WireRecorder final : public HostCallRecorder {
  public:
    // Bytes and strings run together here in the order of sending, so a test compares one string
    // whichever way the client sent it.
    std::string bytes;

  protected:
    // Only the two calls that carry bytes to the host are taken out. All others go on to the base
    // recorder and do not appear in bytes.
    void record(const char* name, std::initializer_list<Arg> args) override {
        if (std::strcmp(name, "sendByte") == 0)
            bytes += static_cast<char>(args.begin()->value);
        else if (std::strcmp(name, "sendString") == 0)
            bytes += args.begin()->text;
        else
            HostCallRecorder::record(name, args);
    }
};

// Requests are noted by name in the order they arrive. Questions are answered from the flags and
// leave no trace, so a test can compare the whole list of calls.
class FakeHoldings final : public HoldingsControls {
  public:
    std::vector<std::string> calls;
    // Set when a search is started. The fake does not end one by itself, so a test clears the flag
    // to do so.
    bool searching = false;
    // Set by the test alone: a noted openInventoryWindow call does not change it.
    bool inventoryOpen = false;
    bool dragging = false;

    void toggleGroundView() override { calls.push_back("toggleGroundView"); }
    void toggleSackWindow() override { calls.push_back("toggleSackWindow"); }
    void togglePouchWindow() override { calls.push_back("togglePouchWindow"); }
    void toggleBeltWindow() override { calls.push_back("toggleBeltWindow"); }
    void toggleLockerWindow() override { calls.push_back("toggleLockerWindow"); }
    void toggleInventoryWindow() override { calls.push_back("toggleInventoryWindow"); }
    void toggleCounterView() override { calls.push_back("toggleCounterView"); }
    void openPouchWindow() override { calls.push_back("openPouchWindow"); }
    void openSackWindow() override { calls.push_back("openSackWindow"); }
    void openBeltWindow() override { calls.push_back("openBeltWindow"); }
    void openLockerWindow() override { calls.push_back("openLockerWindow"); }
    void openInventoryWindow() override { calls.push_back("openInventoryWindow"); }
    void openCounterWindow() override { calls.push_back("openCounterWindow"); }
    bool inventoryWindowOpen() override { return inventoryOpen; }
    void moveWindowsToCorner() override { calls.push_back("moveWindowsToCorner"); }
    void setGroundLookPending() override { calls.push_back("setGroundLookPending"); }
    void setCounterLookPending() override { calls.push_back("setCounterLookPending"); }
    void clearLastPileNumber() override { calls.push_back("clearLastPileNumber"); }
    bool corpseSearchRunning() override { return searching; }
    void startCorpseSearch() override {
        calls.push_back("startCorpseSearch");
        searching = true;
    }
    bool itemBeingDragged() override { return dragging; }
};

// Starts with the host ready. What setHostReady writes is what the next question gets, so the code
// under test and the test share one flag.
class FakeStatus final : public StatusControls {
  public:
    bool ready = true;
    uint8_t flags = 0;
    bool hostReady() override { return ready; }
    void setHostReady(bool value) override { ready = value; }
    uint8_t statusFlags() override { return flags; }
};

// Starts with the default cursor in mode 1, a state in which the panel buttons take clicks.
// Clearing the marks and redrawing are only counted.
class FakeMap final : public MapControls {
  public:
    std::string cursor = "default";
    uint32_t mode = 1;
    int32_t marksCleared = 0;
    int32_t critterRedraws = 0;
    void setCursor(const char* name) override { cursor = name; }
    // The pointer leads into the string held here and is good only until the cursor is next set.
    const char* cursorName() override { return cursor.c_str(); }
    void setCursorMode(uint32_t value) override { mode = value; }
    uint32_t cursorMode() override { return mode; }
    void clearMarks() override { ++marksCleared; }
    void redrawCritterCells() override { ++critterRedraws; }
};

// The game's main shell: keys that no window used go to the command line,
// all but '*'.
class MainScreen final : public VXApplicationShell {
  public:
    MainScreen() : VXApplicationShell(800, 600) {}
    int32_t handleEvent(const InputEvent& event) override {
        // The command line is absent before the bar is built, so it is tested first. A '*' and all
        // events other than a key going down take the base shell's way.
        if (event.isKeyDown() && event.key() != '*' && commandLine)
            return commandLine->handleEvent(event);
        return VXApplicationShell::handleEvent(event);
    }
};

// Scan codes of the keys the tables press.
namespace keys {
constexpr uint16_t letterScan = 30; // any scan code: the character goes through
constexpr uint16_t enter = 28, tab = 15, escape = 1, f1 = 59;
} // namespace keys

// Builds the bar with everything around it for each test. Tests act through the helper methods and
// then read the wire, the fakes and the screen.
class CommandTest : public PanelTest {
  protected:
    // The order matters: preferences and links are set and the main screen stands before the bar
    // is built, because building it also restores the input mode from the preferences.
    void SetUp() override {
        archive.putSolid("DOBS", 2320, 605, 50, 0x202060);
        // Each button picture has a colour of its own, so a pixel tells which button shows and
        // whether it is pressed.
        for (uint16_t id = 2209; id <= 2214; ++id)
            archive.putSolid("DOBS", id, 30, 30, 0x404040 + id);
        for (uint16_t id = 2000; id <= 2005; ++id)
            archive.putSolid("FONT", id, 4, 29, 0xffffff);
        archive.open();
        // Preferences and the key set are global and may still hold what the test before put
        // there.
        prefs.setDefaults();
        keySet.reset();
        holdingsControls = &holdings;
        statusControls = &status;
        mapControls = &map;
        main = std::make_unique<MainScreen>();
        main->createFrame(0, 0);
        buildBar();
    }
    void TearDown() override {
        // The bar goes before the message window, because it was given a plain pointer to that
        // window.
        bar.reset();
        messages.reset();
        // The main screen is missing if the set-up stopped before making it.
        if (main)
            main->destroyWindow();
        main.reset();
        // The links are cleared once the bar has gone, so nothing that might still use them is
        // left, and before the fakes themselves go.
        holdingsControls = nullptr;
        statusControls = nullptr;
        mapControls = nullptr;
        PanelTest::TearDown();
    }
    // A fresh bar, line and queue; the line's clock starts now.
    void buildBar() {
        // Old parts are taken down in the same order as at the end, bar first. A test can
        // therefore call this again in mid-run for a new start with the current preferences.
        bar.reset();
        messages.reset();
        messages = std::make_unique<MessageWindow>(archive.file(), 226, 149, 150, systemFont, 226, 21, "DOBS",
                                                   2317, 2307, 2315, 13, 21);
        // The bar sends through the recorder, so everything it tells the host ends up in wire.
        bar = std::make_unique<CommandBar>(&wire, messages.get());
        // Done as at start-up, so the mode saved in the preferences takes effect.
        restoreInputMode();
    }
    void typeCharacters(const std::string& text) {
        for (char c : text) {
            // The character is widened through uint8_t, or one above 127 would turn into a large
            // wrong code where char is signed. Each key is handled fully before the next is
            // pressed.
            screen.typeKey(keys::letterScan, static_cast<uint8_t>(c));
            screen.runUntilIdle();
        }
    }
    // For keys that matter by their scan code. The character stays 0 unless the test gives one.
    void pressKey(uint16_t scan, uint16_t character = 0, uint16_t modifiers = 0) {
        screen.typeKey(scan, character, modifiers);
        screen.runUntilIdle();
    }
    // Opens the bar without typing, so the line stays as it was. A bar that is already open only
    // gets the focus.
    void openBar() {
        if (!bar->shell->isMapped())
            bar->shell->createFrameAsIs();
        commandLine->takeFocus();
        screen.runUntilIdle();
    }
    // The host's ready letter as the parser hands it on.
    void hostReady() {
        // The flag comes first: the queue is sent on the strength of the host being ready.
        status.ready = true;
        commandLine->sendQueued();
    }

    // Members are destroyed from the bottom up, so the archive, the recorder and the fakes outlive
    // the bar that uses them.
    TestGameArchive archive;
    WireRecorder wire;
    FakeHoldings holdings;
    FakeStatus status;
    FakeMap map;
    std::unique_ptr<MainScreen> main;
    std::unique_ptr<MessageWindow> messages;
    std::unique_ptr<CommandBar> bar;
};

} // namespace panels_test
