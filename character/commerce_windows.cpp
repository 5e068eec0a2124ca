/*
 * Opens, updates and closes the service windows on behalf of the host and the holdings. The bank,
 * the trainer and the choice dialog are tracked by plain pointers that double as the open flag:
 * null means closed, and a window clears its pointer when it goes. The shop window is reached
 * through the stock, which the bank is built on too. A question takes three steps in order:
 * openChoiceDialog creates or refills the dialog, addChoiceOption fills its lines, and
 * showChoiceDialog puts it on screen.
 */
#include "character/commerce_windows.h"

#include "character/bank_dialog.h"
#include "character/choice_dialog.h"
#include "character/trainer_window.h"
#include "toolkit/vx_shell.h"

CommerceWindows::CommerceWindows() = default;

// The windows have to go here, before the members are destroyed, because they clear pointers that
// live in this object.
CommerceWindows::~CommerceWindows() {
    closeServiceWindows();
}

void CommerceWindows::closeServiceWindows() {
    closeChoiceAndTrainer();
    closeShopAndBank();
}

// ---- Shop and bank --------------------------------------------------------

bool CommerceWindows::shopWindowOpen() {
    return stock->window() != nullptr;
}
void CommerceWindows::openShopWindow() {
    stock->openWindow();
}
// An open bank just gets a new welcome. A new one is handed the bank pointer to register itself
// in, as nothing in this class assigns it.
void CommerceWindows::openBankWindow() {
    if (bank) {
        bank->refreshWelcome();
        return;
    }
    (new BankDialog(*stock, bank))->show();
}
void CommerceWindows::refreshShopGold() {
    if (ShopWindow* window = stock->window())
        window->refreshGold();
}
void CommerceWindows::clearShopStock() {
    stock->clear();
}
// The price arrives as 32 bits and counts as a signed number.
void CommerceWindows::addShopRow(uint16_t code, uint32_t price, const ActionMask& mask) {
    stock->addRow(code, static_cast<int32_t>(price), mask);
}
bool CommerceWindows::bankDialogOpen() {
    return bank != nullptr;
}
void CommerceWindows::refreshBankWelcome() {
    if (bank)
        bank->refreshWelcome();
}
VXWidget* CommerceWindows::shopShell() {
    ShopWindow* window = stock->window();
    return window ? window->dropWidget() : nullptr;
}
VXWidget* CommerceWindows::bankShell() {
    return bank ? bank->shell.get() : nullptr;
}
void CommerceWindows::depositCoins() {
    if (bank)
        bank->deposit();
}
void CommerceWindows::closeShopAndBank() {
    stock->closeWindow();
    // The bank clears its pointer as it goes; nothing is sent.
    delete bank;
}

// ---- Choice dialog and trainer --------------------------------------------

bool CommerceWindows::trainerWindowOpen() {
    return trainerWindow != nullptr;
}
// While a trainer is open the call does nothing, so the new skills value is ignored.
void CommerceWindows::openTrainerWindow(uint32_t skills) {
    if (!trainerWindow)
        new TrainerWindow(skills, trainerWindow, character);
}
void CommerceWindows::setTrainerValue(uint8_t skill, float value) {
    // Only the sixteen skills have a value text.
    if (trainerWindow && skill >= 1 && skill <= TrainerWindow::skillCount)
        trainerWindow->setValue(skill, value);
}
void CommerceWindows::refreshTrainerGold() {
    if (trainerWindow)
        trainerWindow->refreshGold();
}
// The -1 lies outside the skill numbers 1 to 16 and so carries no skill's value. It goes straight
// to the window, since the range check in setTrainerValue would stop it.
void CommerceWindows::refreshTrainerClasses() {
    if (trainerWindow)
        trainerWindow->setValue(-1, 0.0f);
}
void CommerceWindows::openChoiceDialog(int optionCount, uint32_t firstValue, uint32_t secondValue,
                                       const char* body, const char* leaveText) {
    if (choiceDialog) {
        choiceDialog->reset(optionCount, firstValue, secondValue, body, leaveText);
        return;
    }
    auto* dialog = new ChoiceDialog(optionCount, firstValue, secondValue, body, leaveText);
    // Sets choiceDialog and lets the dialog null it later, also when the player closes the window.
    dialog->keepAsCurrent(choiceDialog);
}
void CommerceWindows::addChoiceOption(const char* text) {
    if (choiceDialog)
        choiceDialog->addOption(text);
}
void CommerceWindows::showChoiceDialog() {
    if (choiceDialog)
        choiceDialog->show();
}
bool CommerceWindows::choiceDialogOpen() {
    return choiceDialog != nullptr;
}
VXWidget* CommerceWindows::choiceDialogShell() {
    return choiceDialog ? choiceDialog->shell.get() : nullptr;
}
// Deleting the choice dialog directly sends the host no leave code, unlike cancel.
void CommerceWindows::closeChoiceAndTrainer() {
    // Each clears its pointer as it goes.
    delete choiceDialog;
    delete trainerWindow;
}
