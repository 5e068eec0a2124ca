// The bank: a choice dialog whose options the client answers itself. The
// player deposits gold from the sack or withdraws it again; each choice asks
// for an amount and sends the host's ordinary trading commands addressed to
// the banker, the creature selected on the map. The banker's list ('p')
// gives the deposit as the price of its first row.
#pragma once

#include "character/choice_dialog.h"

#include <cstdint>
#include <memory>

class ShopStock;

class BankDialog final : public ChoiceDialog {
  public:
    // The most coins one command moves.
    static constexpr int32_t amountLimit = 500000;
    static constexpr uint16_t bankerFace = 10005;

    // holder: the one open bank, cleared when the bank goes.
    BankDialog(ShopStock& stock, BankDialog*& holder);
    ~BankDialog() override;

    // 0 deposits, 1 withdraws, 2 (the leave line) closes without a reply.
    void onOption(int32_t k) override;
    // The welcome text with the deposit and the sack's coins.
    void refreshWelcome();
    // Also a sack item dropped on the bank's window.
    void deposit();
    void withdraw();

  private:
    // The amount asked for, cut to the limit; 0 for none.
    static int32_t askAmount(const char* question);

    ShopStock& stock;
    BankDialog** holder;
    // Read after a prompt to learn whether this dialog still exists.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
