// The bank's welcome, deposit and withdrawal.
#include "character/bank_dialog.h"

#include "character/shop_window.h"
#include "containers/container_drops.h"
#include "containers/holdings_links.h"
#include "containers/player_holdings.h"
#include "map/critter_table.h"
#include "panels/quantity_prompt.h"

#include <algorithm>
#include <cstdio>

namespace {

// The dialog changes no gold itself: it asks for an amount and sends text commands to the host,
// ending each transaction with a fresh "prices" request. The question runs a loop that still
// handles host messages, so the dialog may be destroyed before the answer comes. Both transactions
// therefore copy the shared alive flag first and check it before touching a member again.
constexpr int32_t bankOptions = 2;
constexpr const char* leaveTheBank = "Leave the bank";

int32_t bankerCell() {
    return critterTable ? critterTable->selectedIndex() : -1;
}

void sendPrices(int32_t cell) {
    char text[32];
    std::snprintf(text, sizeof text, "prices %d\r", cell);
    sendPrefixedCommand(text);
}

// 'R' when the right hand is empty, else 'L' when the left one is, else 0.
char freeHand() {
    // Without hand slots to look at, the right hand is assumed free.
    if (!handSlots || handSlots->rightHandCode() == emptyItemCode)
        return 'R';
    if (handSlots->leftHandCode() == emptyItemCode)
        return 'L';
    return 0;
}

} // namespace

// The caller's pointer names this dialog for as long as it lives, so that pointer must outlive the
// dialog.
BankDialog::BankDialog(ShopStock& shopStock, BankDialog*& openBank)
    : ChoiceDialog(bankOptions, 0, 0, "", leaveTheBank), stock(shopStock), holder(&openBank) {
    openBank = this;
    setFace(bankerFace);
    addOption("I'd like to deposit some gold");
    addOption("I'd like to withdraw some gold");
    refreshWelcome();
}

BankDialog::~BankDialog() {
    *alive = false;
    // A newer bank may have put itself in the holder already, and its entry must stay.
    if (*holder == this)
        *holder = nullptr;
}

void BankDialog::onOption(int32_t k) {
    switch (k) {
    case 0:
        deposit();
        break;
    case 1:
        withdraw();
        break;
    case 2:
        close();
        break;
    default:
        break;
    }
}

void BankDialog::refreshWelcome() {
    char text[160];
    // Row 0 of the stock carries the gold on deposit in its price field.
    std::snprintf(text, sizeof text, "%s %d %s %d %s", "Welcome to the Bank of Vesk!  You have",
                  stock.row(0).price(), "gold coins on deposit and",
                  playerHoldings ? playerHoldings->sackCoinCount() : 0, "gold coins in your sack.");
    setBody(text);
}

int32_t BankDialog::askAmount(const char* question) {
    const QuantityAnswer answer = QuantityPrompt::ask(question, bankerFace);
    // An answer of "whole" becomes the largest amount allowed; deposit then cuts it to the sack's
    // coins.
    if (answer.kind == QuantityAnswer::Kind::whole)
        return amountLimit;
    return std::min(answer.amount, amountLimit);
}

void BankDialog::deposit() {
    if (!playerHoldings || playerHoldings->refuseWhenHandsFull())
        return;
    // The local copy keeps the flag readable even when the dialog that owned the other one is
    // gone.
    const std::shared_ptr<bool> stillOpen = alive;
    int32_t amount = askAmount("How many coins do you want to deposit?");
    // The prompt's loop kept reading the host, whose 'T' may have closed the bank.
    if (!*stillOpen || !playerHoldings)
        return;
    // The hand is chosen from the hands as they are after the prompt: the host
    // may have filled one meanwhile.
    if (playerHoldings->refuseWhenHandsFull())
        return;
    const char hand = freeHand();
    if (!hand)
        return;
    // With 240 coins in the sack, both "whole" and 500 become 240; an empty sack ends the deposit
    // here.
    amount = std::min(amount, playerHoldings->sackCoinCount());
    if (amount <= 0)
        return;
    const int32_t cell = bankerCell();
    char take[48];
    std::snprintf(take, sizeof take, "take %d coins from sack\r", amount);
    if (holdingsCommands.sender)
        holdingsCommands.sender->sendString(take);
    // The order matters: the coins must be in the hand before the sale names it.
    sendSale(hand, cell);
    sendPrices(cell);
}

void BankDialog::withdraw() {
    if (!playerHoldings || playerHoldings->refuseWhenHandsFull())
        return;
    const std::shared_ptr<bool> stillOpen = alive;
    const int32_t amount = askAmount("How many coins do you want to withdraw?");
    if (!*stillOpen || amount <= 0)
        return;
    const int32_t cell = bankerCell();
    char text[48];
    // A withdrawal is a purchase from the banker: cell 3 and 200 coins give "buy 3 200".
    std::snprintf(text, sizeof text, "buy %d %d\r", cell, amount);
    sendPrefixedCommand(text);
    sendPrices(cell);
}
