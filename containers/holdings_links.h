// What the holdings and their cells ask of the objects around them: the host
// connection's sends, the game's sounds, and the application and the hands,
// which lie above the containers. The application sets the pointers; a null
// pointer (tests, start-up) sends nothing and answers the neutral value.
#pragma once

#include "core/command_sender.h"

#include <cstdint>

// The character's two hands on the status panel.
class HandSlots {
  public:
    virtual ~HandSlots() = default;
    virtual uint16_t leftHandCode() = 0;
    virtual uint16_t rightHandCode() = 0;
};

// The application and its main panel.
class GameApplication {
  public:
    virtual ~GameApplication() = default;
    // Set until the host's first redraw has been handled.
    virtual bool awaitingFirstRedraw() = 0;
    virtual bool choiceDialogOpen() = 0;
    // The main panel's locker button: its enabled state, set and redrawn.
    virtual bool lockerButtonEnabled() = 0;
    virtual void setLockerButton(bool enabled) = 0;
    // Advisor 1 shows the refusal with the character's advisor face.
    virtual void showRefusal(const char* text) = 0;
};

// The host connection's sends and the prefix byte of every command.
struct HoldingsCommands {
    CommandSender* sender = nullptr;
    uint8_t prefix = 2;
};

extern HoldingsCommands holdingsCommands;
extern HandSlots* handSlots;
extern GameApplication* gameApplication;
// Plays a "SNDS" record at the centre; the game's sound by default.
extern void (*playHoldingsSound)(int32_t sound);
