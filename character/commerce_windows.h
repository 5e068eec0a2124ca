// The commerce and dialog windows the host opens: the choice dialog, the
// bank dialog, the shop window with the merchant's stock and the trainer
// window. One object owns them for the application's life; the character
// record passes the host's letters for them here, and the holdings reach it
// through `ServiceWindows`.
#pragma once

#include "character/shop_window.h"
#include "containers/holdings_links.h"
#include "core/action_mask.h"

#include <cstdint>
#include <memory>

class BankDialog;
class CharacterRecord;
class ChoiceDialog;
class TrainerWindow;
class VXWidget;

class CommerceWindows final : public ServiceWindows {
  public:
    CommerceWindows();
    ~CommerceWindows() override;
    CommerceWindows(const CommerceWindows&) = delete;
    CommerceWindows& operator=(const CommerceWindows&) = delete;

    // ServiceWindows, for the holdings.
    bool shopWindowOpen() override;
    void openShopWindow() override;
    void openBankWindow() override;
    bool trainerWindowOpen() override;
    void openTrainerWindow(uint32_t skills) override;
    void refreshShopGold() override;
    // Also the host's 'T'.
    void closeServiceWindows() override;

    // The host's shop list ('p').
    void clearShopStock();
    void addShopRow(uint16_t code, uint32_t price, const ActionMask& mask);
    // The host's skill value ('3') and the sack's coins for the trainer.
    void setTrainerValue(uint8_t skill, float value);
    void refreshTrainerGold();
    bool bankDialogOpen();
    void refreshBankWelcome();
    // The host's question ('Q'); the texts are only valid during the call.
    void openChoiceDialog(int optionCount, uint32_t firstValue, uint32_t secondValue, const char* body,
                          const char* leaveText);
    void addChoiceOption(const char* text);
    void showChoiceDialog();
    bool choiceDialogOpen();

    // The shells the containers' drop rules compare with; null when closed.
    VXWidget* shopShell();
    VXWidget* bankShell();
    VXWidget* choiceDialogShell();
    // The bank asks for the amount and sends the deposit.
    void depositCoins();
    // The keeper's stock, whose rows the shop window and the bank show.
    ShopStock& shopStock() { return *stock; }
    BankDialog* bankDialog() const { return bank; }
    // The host's open question and the open trainer, null when none.
    ChoiceDialog* currentChoiceDialog() const { return choiceDialog; }
    TrainerWindow* currentTrainerWindow() const { return trainerWindow; }
    // The character whose classes the trainer reads (none: no class); set by the application.
    const CharacterRecord* character = nullptr;
    // The character's classes changed: the open trainer follows them.
    void refreshTrainerClasses();

  private:
    // Shop and bank.
    void closeShopAndBank();
    std::unique_ptr<ShopStock> stock = std::make_unique<ShopStock>();
    BankDialog* bank = nullptr; // the open bank; it clears this as it goes

    // Choice dialog and trainer.
    void closeChoiceAndTrainer();
    ChoiceDialog* choiceDialog = nullptr;   // the host's current question
    TrainerWindow* trainerWindow = nullptr; // the open trainer
};
