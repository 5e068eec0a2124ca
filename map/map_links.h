// What the map asks of the objects above it: the main panel's indicators and
// buttons, the player's character record, the command line, and the
// lighting. The application implements them and hands them to the map.
#pragma once

#include <cstdint>
#include <string>

// The main panel.
class MapPanelLink {
  public:
    virtual ~MapPanelLink() = default;
    // Shows the status panel's host-ready indicators again.
    virtual void showHostReady() = 0;
    // The buttons' enabled states, which the host's first redraw also sets;
    // the setters are called only when a state changes.
    virtual bool counterButtonEnabled() = 0;
    virtual bool lockerButtonEnabled() = 0;
    virtual void setCounterButton(bool enabled) = 0;
    virtual void setLockerButton(bool enabled) = 0;
    // A click on the locker beside the player opens the locker window.
    virtual void openLockerWindow() = 0;
};

// The player's figure as the character record holds it.
struct PlayerFigure {
    uint8_t statusFlags = 0; // bit 0x40: dead, no figure drawn
    uint16_t figureId = 0;
    uint8_t figureFrame = 0;
};
constexpr uint8_t playerDead = 0x40;

class PlayerFigureSource {
  public:
    virtual ~PlayerFigureSource() = default;
    virtual PlayerFigure playerFigure() = 0;
};

// The command line: a typed text completes the command being typed; a
// text ending in "\r" is sent at once.
class MapCommandLine {
  public:
    virtual ~MapCommandLine() = default;
    virtual void typeText(const char* text) = 0;
    // Empty line, cursor "default", normal cursor mode, no macro waiting.
    virtual void reset() = 0;
    // The line's text as typed so far.
    virtual std::string text() = 0;
    // Runs the line as a command (mode 2, as the map's targeting does).
    virtual void execute(int32_t mode) = 0;
};

// The player's holdings: the keeper's talk and the dealing windows, which
// keep the map from taking clicks while they are open.
class MapHoldingsLink {
  public:
    virtual ~MapHoldingsLink() = default;
    // Sends the talk with creature record n (nothing while a choice dialog is open).
    virtual void discussWith(int32_t record) = 0;
    // The training or the bank window is open.
    virtual bool dealingWindowOpen() = 0;
};

// The character's side: its choice dialog and the player's idle pose.
class MapCharacterLink {
  public:
    virtual ~MapCharacterLink() = default;
    virtual bool choiceDialogOpen() = 0;
    // The figure's pose state (3 standing, 8, 9 and 10 idle poses).
    virtual int32_t figureState() = 0;
    virtual void setFigureState(int32_t state) = 0;
};

// The lighting of the view; the map calls it while it draws. Without an
// engine nothing is shaded.
class MapLighting {
  public:
    virtual ~MapLighting() = default;
    // Shades cell n of the off-screen buffer (the current port).
    virtual void lightCell(int32_t) {}
    virtual void applyLightData(const uint8_t*, int32_t) {}
    virtual void startLightTimer() {}
    virtual void setRadiusLimit(bool) {}
};
