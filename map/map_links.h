// What the map asks of the objects above it: the main panel's indicators and
// buttons, the player's character record, the command line, and the
// lighting. The application implements them and hands them to the map.
#pragma once

#include <cstdint>

// The main panel.
class MapPanelLink {
  public:
    virtual ~MapPanelLink() = default;
    // Shows the status panel's host-ready indicators again.
    virtual void showHostReady() = 0;
    // Called only when the button's state changes.
    virtual void setCounterButton(bool enabled) = 0;
    virtual void setLockerButton(bool enabled) = 0;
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

// The command line: a typed text completes the command being typed.
class MapCommandLine {
  public:
    virtual ~MapCommandLine() = default;
    virtual void typeText(const char* text) = 0;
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
