// What the holdings and their cells ask of the objects around them: the host
// connection's sends, the game's sounds, and the application and the hands,
// which lie above the containers. The application sets the pointers; a null
// pointer (tests, start-up) sends nothing and answers the neutral value.
#pragma once

#include "core/command_sender.h"

#include <cstdint>

class VXWidget;

// The character's two hands and figure on the status panel.
class HandSlots {
  public:
    virtual ~HandSlots() = default;
    virtual uint16_t leftHandCode() = 0;
    virtual uint16_t rightHandCode() = 0;
    // The widgets a drop lands on.
    virtual VXWidget* leftHandView() = 0;
    virtual VXWidget* rightHandView() = 0;
    virtual VXWidget* figureView() = 0;
    // The character's figure variant (0 before the host sent it).
    virtual int32_t figureValue() = 0;
};

// The main panel's container buttons.
enum class MainPanelButton : uint8_t { sack, belt, pouch, inventory, locker, counter };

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
    // Advisor 1 thanks for a sale with the shop keeper's face.
    virtual void showThanks() = 0;

    // The main screen's shell and its panel buttons.
    virtual VXWidget* mainWindow() = 0;
    virtual VXWidget* panelButton(MainPanelButton button) = 0;
    // The shells of the open shop, bank and choice dialog; null when closed.
    virtual VXWidget* shopShell() = 0;
    virtual VXWidget* bankShell() = 0;
    virtual VXWidget* choiceDialogShell() = 0;
    // The bank asks for the amount and sends the deposit.
    virtual void depositCoins() = 0;
    // The coin prompt with its entry preset to "1": the amount entered, all
    // when closed with the button for the whole amount; 0 or less for none.
    virtual int32_t askCoinAmount(const char* text, int32_t all) = 0;
};

// The character's service windows (shop, bank and trainer), which lie above
// the containers. The holdings open them at the end of the host's listings,
// tell them of the sack's coins and close them at shutdown.
class ServiceWindows {
  public:
    virtual ~ServiceWindows() = default;
    virtual bool shopWindowOpen() = 0;
    virtual void openShopWindow() = 0;
    // Creates and shows the bank dialog, or refreshes the open one's welcome.
    virtual void openBankWindow() = 0;
    virtual bool trainerWindowOpen() = 0;
    // skills: the 32-bit mask of the host's trainer message.
    virtual void openTrainerWindow(uint32_t skills) = 0;
    // The sack's coin count changed: the open shop window shows it.
    virtual void refreshShopGold() = 0;
    // Closes and frees every open service window (shutdown).
    virtual void closeServiceWindows() = 0;
};

// The host connection's sends and the prefix byte of every command.
struct HoldingsCommands {
    CommandSender* sender = nullptr;
    uint8_t prefix = 2;
};

extern HoldingsCommands holdingsCommands;
extern HandSlots* handSlots;
extern GameApplication* gameApplication;
extern ServiceWindows* serviceWindows;
// Plays a "SNDS" record at the centre; the game's sound by default.
extern void (*playHoldingsSound)(int32_t sound);
