#include "character/commerce_windows.h"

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
    return false;
}
void CommerceWindows::openTrainerWindow(uint32_t) {}
void CommerceWindows::setTrainerValue(uint8_t, float) {}
void CommerceWindows::refreshTrainerGold() {}
void CommerceWindows::openChoiceDialog(int, uint32_t, uint32_t, const char*, const char*) {}
void CommerceWindows::addChoiceOption(const char*) {}
void CommerceWindows::showChoiceDialog() {}
bool CommerceWindows::choiceDialogOpen() {
    return false;
}
VXWidget* CommerceWindows::choiceDialogShell() {
    return nullptr;
}
void CommerceWindows::closeChoiceAndTrainer() {}
