// What the command line and the command bar ask of the objects around them:
// the player's holdings and the status panel, which lie above the main
// panel, and the map's cursor and marks. Each is a narrow interface named
// after its receiver; the application sets the pointers, and a null pointer
// (tests, start-up) answers nothing or the neutral value.
#pragma once

#include <cstdint>

// The player's holdings: container windows, pile looks, the corpse search
// and the item being dragged.
class HoldingsControls {
  public:
    virtual ~HoldingsControls() = default;
    // The function keys: each window or view opens when closed, closes when open.
    virtual void toggleGroundView() = 0;
    virtual void toggleSackWindow() = 0;
    virtual void togglePouchWindow() = 0;
    virtual void toggleBeltWindow() = 0;
    virtual void toggleLockerWindow() = 0;
    virtual void toggleInventoryWindow() = 0;
    virtual void toggleCounterView() = 0;
    // The panel's container buttons: created at the saved place, or raised.
    virtual void openPouchWindow() = 0;
    virtual void openSackWindow() = 0;
    virtual void openBeltWindow() = 0;
    virtual void openLockerWindow() = 0;
    virtual void openInventoryWindow() = 0;
    virtual void openCounterWindow() = 0;
    virtual bool inventoryWindowOpen() = 0;
    // Each open container window to the screen's top-left corner, in the
    // order inventory, sack, pouch, ground, belt, locker, counter.
    virtual void moveWindowsToCorner() = 0;
    // The next pile listing answers a look at the ground or the counter.
    virtual void setGroundLookPending() = 0;
    virtual void setCounterLookPending() = 0;
    virtual void clearLastPileNumber() = 0;
    virtual bool corpseSearchRunning() = 0;
    // Creates the search, keeps it and takes its first step.
    virtual void startCorpseSearch() = 0;
    // An item view is dragging an item.
    virtual bool itemBeingDragged() = 0;
};

// The character record and the status panel: whether the host takes the
// next command, and the status flags (bit 0 holds the queued lines back).
class StatusControls {
  public:
    virtual ~StatusControls() = default;
    virtual bool hostReady() = 0;
    // Sets the flag and redraws the ready indicators.
    virtual void setHostReady(bool ready) = 0;
    virtual uint8_t statusFlags() = 0;
};

// The map: its cursor, cursor mode and marks, and the creatures' cells.
class MapControls {
  public:
    virtual ~MapControls() = default;
    // "default", "target", "touch", ...
    virtual void setCursor(const char* name) = 0;
    virtual const char* cursorName() = 0;
    virtual void setCursorMode(uint32_t mode) = 0;
    virtual uint32_t cursorMode() = 0;
    virtual void clearMarks() = 0;
    virtual void redrawCritterCells() = 0;
};

// Not owned; set by the application.
extern HoldingsControls* holdingsControls;
extern StatusControls* statusControls;
extern MapControls* mapControls;

constexpr uint32_t normalCursorMode = 1;
