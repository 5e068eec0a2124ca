#include "containers/player_holdings.h"

#include "containers/holdings_links.h"
#include "core/sound_controller.h"
#include "map/critter_table.h"

#include <cstdio>
#include <cstring>

HoldingsCommands holdingsCommands;
HandSlots* handSlots = nullptr;
GameApplication* gameApplication = nullptr;
void (*playHoldingsSound)(int32_t sound) = [](int32_t sound) { playGameSound(sound, 7, 7, 7); };
PlayerHoldings* playerHoldings = nullptr;

namespace {

constexpr int32_t specialItemGoneSound = 10009;
constexpr int32_t sackFullSound = 10010;

template <typename Cells> int freeSlots(const Cells& cells) {
    int count = 0;
    for (const auto& cell : cells)
        count += cell.isEmpty() ? 1 : 0;
    return count;
}

template <typename Cells> void setSlot(Cells& cells, int slot, uint16_t code) {
    if (slot < 0 || slot >= static_cast<int>(cells.size()))
        return;
    ActionMask none;
    cells[static_cast<std::size_t>(slot)].setItem(code, none);
}

} // namespace

void sendPrefixedCommand(const char* text) {
    if (holdingsCommands.sender)
        holdingsCommands.sender->sendByte(holdingsCommands.prefix).sendString(text);
}

void sendMoveCommand(char source, char target, int16_t slot) {
    char text[32];
    int length = 0;
    text[length++] = static_cast<char>(holdingsCommands.prefix);
    if (source == 'K') {
        std::memcpy(text + length, "LTO", 3);
        length += 3;
    } else {
        text[length++] = source;
        text[length++] = 'T';
    }
    text[length++] = target;
    if (slot != -1)
        length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), " %d", slot);
    text[length++] = '\r';
    text[length] = '\0';
    if (holdingsCommands.sender)
        holdingsCommands.sender->sendString(text);
}

PlayerHoldings::PlayerHoldings() {
    resetSlots();
}

PlayerHoldings::~PlayerHoldings() {
    if (playerHoldings == this)
        playerHoldings = nullptr;
}

void PlayerHoldings::resetSlots() {
    ActionMask none;
    for (auto& cell : sackSlots)
        cell.setItem(emptyItemCode, none);
    for (auto& cell : beltSlots)
        cell.setItem(emptyItemCode, none);
    for (auto& cell : pouchSlots)
        cell.setItem(emptyItemCode, none);
    for (auto& cell : lockerSlots)
        cell.setItem(emptyItemCode, none);
    for (auto& cell : inventorySlots)
        cell.setItem(emptyItemCode, none);
    sackCoins = counterCoins = groundCoins = 0;
    groundLookPending = counterLookPending = false;
    setLockerAvailable(false);
    sackHasSpecialItem = false;
}

void PlayerHoldings::setSackSlot(int slot, uint16_t code, const ActionMask&) {
    if (slot < 0 || slot >= holdingsranges::sackSlotCount)
        return;
    setSlot(sackSlots, slot, code);
    if (code == specialSackItemCode)
        sackHasSpecialItem = true;
}

void PlayerHoldings::setBeltSlot(int slot, uint16_t code) {
    setSlot(beltSlots, slot, code);
}

void PlayerHoldings::setPouchSlot(int slot, uint16_t code) {
    setSlot(pouchSlots, slot, code);
}

void PlayerHoldings::setLockerSlot(int slot, uint16_t code, const ActionMask&) {
    setSlot(lockerSlots, slot, code);
}

void PlayerHoldings::setInventorySlot(int slot, uint16_t code, const ActionMask&) {
    setSlot(inventorySlots, slot, code == 0 ? emptyItemCode : code);
}

void PlayerHoldings::checkSackSounds() {
    if (gameApplication && gameApplication->awaitingFirstRedraw())
        return;
    bool held = false;
    for (const auto& cell : sackSlots)
        held = held || cell.itemCode() == specialSackItemCode;
    if (!held && sackHasSpecialItem) {
        sackHasSpecialItem = false;
        playHoldingsSound(specialItemGoneSound);
        return;
    }
    if (freeSackSlots() == 0)
        playHoldingsSound(sackFullSound);
}

void PlayerHoldings::setLockerAvailable(bool available) {
    if (available != lockerAvailable && gameApplication)
        gameApplication->setLockerButton(available);
    lockerAvailable = available;
}

void PlayerHoldings::setGroundCoins(int32_t count) {
    groundCoins = count;
}

void PlayerHoldings::setSackCoins(int32_t count) {
    sackCoins = count;
}

void PlayerHoldings::setCounterCoins(int32_t count) {
    counterCoins = count;
}

void PlayerHoldings::setCorpseCount(int32_t count) {
    corpseCount = count;
}

int PlayerHoldings::freeSackSlots() const {
    return freeSlots(sackSlots);
}
int PlayerHoldings::freeBeltSlots() const {
    return freeSlots(beltSlots);
}
int PlayerHoldings::freePouchSlots() const {
    return freeSlots(pouchSlots);
}
int PlayerHoldings::freeLockerSlots() const {
    return freeSlots(lockerSlots);
}
int PlayerHoldings::freeInventorySlots() const {
    return freeSlots(inventorySlots);
}

void PlayerHoldings::clearPileEntries(PilePlace) {}
void PlayerHoldings::appendPileEntry(PilePlace, int, uint16_t, uint8_t, const ActionMask&) {}
void PlayerHoldings::clearPileItems(PilePlace) {}
void PlayerHoldings::setPileNumber(PilePlace, uint8_t) {}
void PlayerHoldings::addPileItem(PilePlace, uint16_t, uint8_t) {}
bool PlayerHoldings::pileWindowOpen(PilePlace) {
    return false;
}
void PlayerHoldings::clearEntryStrip(PilePlace) {}
void PlayerHoldings::clearItemStrip(PilePlace) {}
void PlayerHoldings::refreshEntries(PilePlace) {}
void PlayerHoldings::refreshItems(PilePlace) {}
void PlayerHoldings::openPileWindow(PilePlace) {}

bool PlayerHoldings::lookPending(PilePlace place) {
    return place == PilePlace::ground ? groundLookPending : counterLookPending;
}

void PlayerHoldings::clearLookPending(PilePlace place) {
    (place == PilePlace::ground ? groundLookPending : counterLookPending) = false;
}

void PlayerHoldings::closeGroundWindow() {}
void PlayerHoldings::openServiceWindow() {}
void PlayerHoldings::openSkillsWindow(uint32_t) {}
bool PlayerHoldings::corpseSearchRunning() {
    return false;
}
void PlayerHoldings::stepCorpseSearch() {}
uint32_t PlayerHoldings::lastPileNumber() {
    return lastPile;
}
void PlayerHoldings::clearLastPileNumber() {
    lastPile = 0;
}

void PlayerHoldings::sendLook(const char* text) {
    sendPrefixedCommand(text);
}

void PlayerHoldings::toggleGroundView() {
    if (pileWindowOpen(PilePlace::ground)) {
        closeGroundWindow();
        return;
    }
    groundLookPending = true;
    sendLook("look g\r");
}

void PlayerHoldings::toggleCounterView() {
    if (pileWindowOpen(PilePlace::counter))
        return;
    counterLookPending = true;
    sendLook("look c\r");
}

void PlayerHoldings::discussWith() {
    if (gameApplication && gameApplication->choiceDialogOpen())
        return;
    const int32_t cell = critterTable ? critterTable->selectedIndex() : -1;
    if (cell < 0 || !holdingsCommands.sender)
        return;
    char number[16];
    std::snprintf(number, sizeof number, "%d", cell);
    holdingsCommands.sender->sendByte(holdingsCommands.prefix)
        .sendString("DISCUSS ")
        .sendString(number)
        .sendByte('\r');
}

bool PlayerHoldings::refuseWhenHandsFull() {
    if (!handSlots || handSlots->leftHandCode() == emptyItemCode ||
        handSlots->rightHandCode() == emptyItemCode)
        return false;
    if (gameApplication)
        gameApplication->showRefusal("You can't do that with your hands full!");
    return true;
}
