#include "character/commerce_windows.h"

#include "character/choice_dialog.h"
#include "character/trainer_window.h"
#include "toolkit/vx_shell.h"

CommerceWindows::CommerceWindows() = default;

CommerceWindows::~CommerceWindows() {
    closeServiceWindows();
}

void CommerceWindows::closeServiceWindows() {
    closeChoiceAndTrainer();
    closeShopAndBank();
}

// ---- Shop and bank --------------------------------------------------------

bool CommerceWindows::shopWindowOpen() {
    return false;
}
void CommerceWindows::openShopWindow() {}
void CommerceWindows::openBankWindow() {}
void CommerceWindows::refreshShopGold() {}
void CommerceWindows::clearShopStock() {}
void CommerceWindows::addShopRow(uint16_t, uint32_t, const ActionMask&) {}
bool CommerceWindows::bankDialogOpen() {
    return false;
}
void CommerceWindows::refreshBankWelcome() {}
VXWidget* CommerceWindows::shopShell() {
    return nullptr;
}
VXWidget* CommerceWindows::bankShell() {
    return nullptr;
}
void CommerceWindows::depositCoins() {}
void CommerceWindows::closeShopAndBank() {}

// ---- Choice dialog and trainer --------------------------------------------

bool CommerceWindows::trainerWindowOpen() {
    return trainerWindow != nullptr;
}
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
void CommerceWindows::closeChoiceAndTrainer() {
    // Each clears its pointer as it goes.
    delete choiceDialog;
    delete trainerWindow;
}
