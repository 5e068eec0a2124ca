/*
 * Keeps the state of the player's containers and passes changes on to whichever windows are open.
 * A setter stores its value first and then notifies the window, because the windows read counts
 * back from here. Window pointers are null while closed; opening and closing rely on each window
 * keeping its own pointer up to date, so no code here assigns them after new or delete. Pile data
 * goes to the global pile objects instead, and is dropped when the pile does not exist. Player
 * actions leave as text commands through holdingsCommands, and the look flags record that an
 * answer is expected.
 */
#include "containers/player_holdings.h"

#include "containers/container_windows.h"
#include "containers/corpse_search.h"
#include "containers/holdings_links.h"
#include "containers/pile_object.h"
#include "containers/pile_windows.h"
#include "core/draw_bracket.h"
#include "core/preferences.h"
#include "core/sound_controller.h"
#include "map/critter_table.h"
#include "toolkit/frame_shell.h"

#include "toolkit/port_wrappers.h"

#include <cstdio>
#include <cstring>
#include <iterator>

HoldingsCommands holdingsCommands;
// The hand slots, application and service windows are optional: the code here tests each pointer
// before using it.
HandSlots* handSlots = nullptr;
GameApplication* gameApplication = nullptr;
ServiceWindows* serviceWindows = nullptr;
// A replaceable hook that is called without a null test, so a replacement must be a real function.
void (*playHoldingsSound)(int32_t sound) = [](int32_t sound) { playGameSound(sound, 7, 7, 7); };
PlayerHoldings* playerHoldings = nullptr;

namespace {

constexpr int32_t specialItemGoneSound = 10009;
constexpr int32_t sackFullSound = 10010;

// A template because each container is an array of a different cell type.
template <typename Cells> int freeSlots(const Cells& cells) {
    int count = 0;
    for (const auto& cell : cells)
        count += cell.isEmpty() ? 1 : 0;
    return count;
}

// A slot outside the array is ignored. The size is cast to int so that a negative slot is compared
// as a signed number. Callers that have no mask, the belt and the pouch, get a default one.
template <typename Cells> void setSlot(Cells& cells, int slot, uint16_t code, const ActionMask& mask = {}) {
    if (slot < 0 || slot >= static_cast<int>(cells.size()))
        return;
    cells[static_cast<std::size_t>(slot)].setItem(code, mask);
}

} // namespace

void sendPrefixedCommand(const char* text) {
    if (holdingsCommands.sender)
        holdingsCommands.sender->sendByte(holdingsCommands.prefix).sendString(text);
}

// Source 'S', target 'R' and slot 3 give the prefix byte and then "STR 3" with a carriage return;
// source 'K', target 'S' and slot 2 give "LTOS 2" in the same way. The longest text, a locker
// source with slot -32768, takes 14 bytes with its terminator, well inside the buffer. Unlike
// sendPrefixedCommand, the prefix travels in the same send as the text.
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

namespace {

template <typename Cells> void numberSlots(Cells& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i].setSlot(static_cast<int>(i));
}

} // namespace

// Each cell learns its index in its own array once, here; resetSlots later changes the contents
// but not the numbers.
PlayerHoldings::PlayerHoldings() {
    numberSlots(sackSlots);
    numberSlots(beltSlots);
    numberSlots(pouchSlots);
    numberSlots(lockerSlots);
    numberSlots(inventorySlots);
    resetSlots();
}

PlayerHoldings::~PlayerHoldings() {
    delete corpseSearch;
    // The windows show the cells: they go first.
    for (ContainerWindow** window : {&inventoryWindow, &sackWindow, &pouchWindow, &groundWindow, &beltWindow,
                                     &counterWindow, &lockerWindow})
        delete *window;
    // Cleared only after the windows are gone, because the destructor of PileWindow still calls
    // clearLookPending through this pointer. The comparison leaves the global alone when it names
    // another object.
    if (playerHoldings == this)
        playerHoldings = nullptr;
}

namespace {

void raise(ContainerWindow* window) {
    if (window->frame())
        window->frame()->raise();
}

// The result of new is not stored here: the window is expected to enter itself in the slot, as
// PileWindow does by handing its base class the pointer's address. The saved coordinates are
// narrowed to 16 bits.
template <typename Window> void openAt(ContainerWindow*& slot, const WindowPlacement& block) {
    if (slot)
        raise(slot);
    else
        new Window(static_cast<int16_t>(block.x), static_cast<int16_t>(block.y));
}

// The slot is not set to null after the delete, since the window clears its own pointer as it
// goes.
template <typename Window> void toggle(ContainerWindow*& slot, const WindowPlacement& block) {
    if (slot)
        delete slot;
    else
        openAt<Window>(slot, block);
}

} // namespace

// Does not use openAt because this window takes a third argument, the figure value from the hand
// slots, or 0 when there are none.
void PlayerHoldings::openInventoryWindow() {
    if (inventoryWindow) {
        raise(inventoryWindow);
        return;
    }
    new InventoryWindow(static_cast<int16_t>(prefs.inventoryWindow.x),
                        static_cast<int16_t>(prefs.inventoryWindow.y),
                        handSlots ? handSlots->figureValue() : 0);
}

void PlayerHoldings::openBeltWindow() {
    openAt<BeltWindow>(beltWindow, prefs.beltWindow);
}
void PlayerHoldings::openLockerWindow() {
    openAt<LockerWindow>(lockerWindow, prefs.lockerWindow);
}
void PlayerHoldings::openSackWindow() {
    openAt<SackWindow>(sackWindow, prefs.sackWindow);
}
void PlayerHoldings::openPouchWindow() {
    openAt<PouchWindow>(pouchWindow, prefs.pouchWindow);
}

void PlayerHoldings::toggleInventoryWindow() {
    if (inventoryWindow)
        delete inventoryWindow;
    else
        openInventoryWindow();
}

void PlayerHoldings::toggleBeltWindow() {
    toggle<BeltWindow>(beltWindow, prefs.beltWindow);
}
void PlayerHoldings::toggleLockerWindow() {
    toggle<LockerWindow>(lockerWindow, prefs.lockerWindow);
}
void PlayerHoldings::toggleSackWindow() {
    toggle<SackWindow>(sackWindow, prefs.sackWindow);
}
void PlayerHoldings::togglePouchWindow() {
    toggle<PouchWindow>(pouchWindow, prefs.pouchWindow);
}

VXWidget* PlayerHoldings::inventoryDropWidget() const {
    return inventoryWindow;
}
VXWidget* PlayerHoldings::beltDropWidget() const {
    return beltWindow;
}
VXWidget* PlayerHoldings::pouchDropWidget() const {
    return pouchWindow;
}
VXWidget* PlayerHoldings::lockerDropWidget() const {
    return lockerWindow;
}
VXWidget* PlayerHoldings::sackDropWidget() const {
    return sackWindow;
}
VXWidget* PlayerHoldings::groundDropWidget() const {
    return groundWindow;
}
VXWidget* PlayerHoldings::counterDropWidget() const {
    return counterWindow;
}
// The cast holds as long as nothing but a SackWindow is put in sackWindow; a closed sack stays
// null through it.
SackWindow* PlayerHoldings::openSack() const {
    return static_cast<SackWindow*>(sackWindow);
}

// All cells restart before the first window is drawn, so each window draws cells that have already
// started over. Cells of closed windows are skipped, and the port that was current on entry is
// selected again at the end.
void PlayerHoldings::restartAnimations() {
    grafport* saved = currentPort();
    auto restart = [](ContainerWindow* window, auto& cells) {
        if (window)
            for (auto& cell : cells)
                cell.initAnimation();
    };
    restart(inventoryWindow, inventorySlots);
    restart(sackWindow, sackSlots);
    restart(pouchWindow, pouchSlots);
    restart(beltWindow, beltSlots);
    restart(lockerWindow, lockerSlots);
    for (ContainerWindow* window : {inventoryWindow, sackWindow, beltWindow, pouchWindow, lockerWindow})
        if (window) {
            // The bracket lives for one pass of the loop, so each window's drawing is closed
            // before the next one begins.
            DrawBracket bracket(screenAreaOf(*window, window->bounds()));
            window->refresh();
            window->draw(window->bounds());
        }
    selectPort(saved);
}

void PlayerHoldings::reopenSavedWindows() {
    restartAnimations();
    // Pairs each placement with its opener. The table covers the five slot containers, not the
    // ground and counter windows. The placements are references, so the open flag is read when the
    // loop reaches it.
    const struct {
        const WindowPlacement& block;
        void (PlayerHoldings::*open)();
    } saved[] = {{prefs.inventoryWindow, &PlayerHoldings::openInventoryWindow},
                 {prefs.sackWindow, &PlayerHoldings::openSackWindow},
                 {prefs.pouchWindow, &PlayerHoldings::openPouchWindow},
                 {prefs.beltWindow, &PlayerHoldings::openBeltWindow},
                 {prefs.lockerWindow, &PlayerHoldings::openLockerWindow}};
    for (const auto& window : saved)
        if (window.block.open)
            (this->*window.open)();
}

void PlayerHoldings::saveAndCloseWindows() {
    // The two arrays run in parallel: index i must mean the same window in both, so a new window
    // goes at the same place in each.
    WindowPlacement* blocks[] = {&prefs.inventoryWindow, &prefs.sackWindow, &prefs.pouchWindow,
                                 &prefs.groundWindow,    &prefs.beltWindow, &prefs.counterWindow,
                                 &prefs.lockerWindow};
    ContainerWindow** windows[] = {&inventoryWindow, &sackWindow,    &pouchWindow, &groundWindow,
                                   &beltWindow,      &counterWindow, &lockerWindow};
    // Every flag is cleared first, so a window that is already closed is recorded as closed.
    for (WindowPlacement* block : blocks)
        block->open = 0;
    for (std::size_t i = 0; i < std::size(windows); ++i)
        if (*windows[i]) {
            delete *windows[i];
            // Set after the delete, so the flag ends as 1 whatever the closing window wrote to its
            // placement.
            blocks[i]->open = 1;
        }
    if (serviceWindows)
        serviceWindows->closeServiceWindows();
}

// Also called by the constructor, so it must work before any window exists and while the global
// playerHoldings may still be null.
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
    // Goes through the setter rather than the field, so the locker button follows the change and
    // an open locker window closes.
    setLockerAvailable(false);
    sackHasSpecialItem = false;
}

void PlayerHoldings::setSackSlot(int slot, uint16_t code, const ActionMask& mask) {
    // setSlot makes the same range test, but it is needed here as well: a rejected slot must not
    // raise the special item flag below.
    if (slot < 0 || slot >= holdingsranges::sackSlotCount)
        return;
    setSlot(sackSlots, slot, code, mask);
    // The flag is only raised here. Overwriting the item leaves it set, which is how
    // checkSackSounds notices later that the item has gone.
    if (code == specialSackItemCode)
        sackHasSpecialItem = true;
}

void PlayerHoldings::setBeltSlot(int slot, uint16_t code) {
    setSlot(beltSlots, slot, code);
}

void PlayerHoldings::setPouchSlot(int slot, uint16_t code) {
    setSlot(pouchSlots, slot, code);
}

void PlayerHoldings::setLockerSlot(int slot, uint16_t code, const ActionMask& mask) {
    setSlot(lockerSlots, slot, code, mask);
}

// An item code of 0 is stored as emptyItemCode, so both spellings of an empty slot end up the
// same.
void PlayerHoldings::setInventorySlot(int slot, uint16_t code, const ActionMask& mask) {
    setSlot(inventorySlots, slot, code == 0 ? emptyItemCode : code, mask);
}

// Compares the sack as it stands with the remembered flag, so it belongs after a batch of slot
// updates: called halfway, it could take an item that is only changing slots for a lost one. While
// the application awaits its first redraw nothing is played and the flag is kept for a later call.
void PlayerHoldings::checkSackSounds() {
    if (gameApplication && gameApplication->awaitingFirstRedraw())
        return;
    bool held = false;
    for (const auto& cell : sackSlots)
        held = held || cell.itemCode() == specialSackItemCode;
    // Clearing the flag makes this sound play once per loss. The return keeps the full-sack sound
    // from playing in the same call.
    if (!held && sackHasSpecialItem) {
        sackHasSpecialItem = false;
        playHoldingsSound(specialItemGoneSound);
        return;
    }
    // Nothing remembers that this was played, so it sounds again on each call that gets here with
    // a full sack.
    if (freeSackSlots() == 0)
        playHoldingsSound(sackFullSound);
}

void PlayerHoldings::setLockerAvailable(bool available) {
    // The application hears only of real changes, so this comparison has to come before the field
    // is overwritten.
    if (available != lockerAvailable && gameApplication)
        gameApplication->setLockerButton(available);
    lockerAvailable = available;
    // Tested on every call, changed or not, so no locker window stays open once the locker is out
    // of reach.
    if (!available && lockerWindow)
        delete lockerWindow;
}

void PlayerHoldings::setGroundCoins(int32_t count) {
    groundCoins = count;
    if (PileWindow* window = openPile(PilePlace::ground))
        window->showCoins();
}

// The total is stored even when nothing shows it. An open shop refreshes its gold, and an open
// sack redraws just its coin cell, with the port put back afterwards.
void PlayerHoldings::setSackCoins(int32_t count) {
    sackCoins = count;
    if (serviceWindows && serviceWindows->shopWindowOpen())
        serviceWindows->refreshShopGold();
    if (SackWindow* sack = openSack()) {
        SackCoinSlotView& cell = *sack->coinCell();
        DrawBracket bracket(screenAreaOf(cell, cell.bounds()));
        grafport* saved = currentPort();
        cell.refresh();
        cell.draw(cell.bounds());
        selectPort(saved);
    }
}

// Resets both the count of takes and the look flag held by each pile object. The groundLookPending
// and counterLookPending flags of PlayerHoldings are separate and stay as they are.
void clearQueuedPileTakes() {
    for (PileObject* pile : {counterPile, groundPile})
        if (pile) {
            pile->setPendingTakes(0);
            pile->setLookPending(false);
        }
}

void PlayerHoldings::setCounterCoins(int32_t count) {
    counterCoins = count;
    if (PileWindow* window = openPile(PilePlace::counter))
        window->showCoins();
}

// The count must be stored before the window is told, because showCorpseCount reads it back
// through corpses().
void PlayerHoldings::setCorpseCount(int32_t count) {
    corpseCount = count;
    if (PileWindow* window = openPile(PilePlace::ground))
        window->showCorpseCount();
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

namespace {

// Null when that pile does not exist. The callers test for it, so listing data that arrives
// without a pile is ignored.
PileObject* pileAt(PilePlace place) {
    return place == PilePlace::ground ? groundPile : counterPile;
}

} // namespace

void PlayerHoldings::clearPileEntries(PilePlace place) {
    if (PileObject* pile = pileAt(place))
        pile->clearEntries();
}

// The pile number is narrowed to 8 bits, so it has to lie between 0 and 255 to arrive unchanged.
void PlayerHoldings::appendPileEntry(PilePlace place, int pileNumber, uint16_t code, uint8_t count,
                                     const ActionMask& mask) {
    if (PileObject* pile = pileAt(place))
        pile->appendEntry(static_cast<uint8_t>(pileNumber), code, count, mask);
}

void PlayerHoldings::clearPileItems(PilePlace place) {
    if (PileObject* pile = pileAt(place))
        pile->clearItems();
}

void PlayerHoldings::setPileNumber(PilePlace place, uint8_t number) {
    if (PileObject* pile = pileAt(place))
        pile->setCurrentNumber(number);
}

void PlayerHoldings::addPileItem(PilePlace place, uint16_t code, uint8_t count) {
    if (PileObject* pile = pileAt(place))
        pile->addItem(code, count);
}

bool PlayerHoldings::pileWindowOpen(PilePlace place) {
    return (place == PilePlace::ground ? groundWindow : counterWindow) != nullptr;
}

// Both pointers must hold nothing but a PileWindow for this cast to be valid; null means the
// window is closed, and callers use that to skip the update.
PileWindow* PlayerHoldings::openPile(PilePlace place) const {
    return static_cast<PileWindow*>(place == PilePlace::ground ? groundWindow : counterWindow);
}

void PlayerHoldings::clearEntryStrip(PilePlace place) {
    if (PileWindow* window = openPile(place))
        window->clearEntryStrip();
}
void PlayerHoldings::clearItemStrip(PilePlace place) {
    if (PileWindow* window = openPile(place))
        window->clearItemStrip();
}

void PlayerHoldings::refreshEntries(PilePlace place) {
    if (PileWindow* window = openPile(place))
        window->refreshEntries();
}
void PlayerHoldings::refreshItems(PilePlace place) {
    if (PileWindow* window = openPile(place))
        window->refreshItems();
}

void PlayerHoldings::openPileWindow(PilePlace place) {
    if (place == PilePlace::ground)
        openGroundWindow();
    else
        openCounterWindow();
}

void PlayerHoldings::openGroundWindow() {
    // The PileWindow constructor dereferences the pile, so without one no window may be made.
    if (!groundPile)
        return;
    if (groundWindow)
        raise(groundWindow);
    else
        new PileWindow(PilePlace::ground, static_cast<int16_t>(prefs.groundWindow.x),
                       static_cast<int16_t>(prefs.groundWindow.y));
}

void PlayerHoldings::openCounterWindow() {
    if (!counterPile)
        return;
    if (counterWindow)
        raise(counterWindow);
    else
        new PileWindow(PilePlace::counter, static_cast<int16_t>(prefs.counterWindow.x),
                       static_cast<int16_t>(prefs.counterWindow.y));
}

bool PlayerHoldings::lookPending(PilePlace place) {
    return place == PilePlace::ground ? groundLookPending : counterLookPending;
}

// The conditional yields the member itself, not a copy, so the assignment clears the flag of the
// chosen place and leaves the other alone.
void PlayerHoldings::clearLookPending(PilePlace place) {
    (place == PilePlace::ground ? groundLookPending : counterLookPending) = false;
}

void PlayerHoldings::closeGroundWindow() {
    delete groundWindow;
}
// The end of the host's shop listing: a shop keeper (kind 10) opens the shop
// window, a banker (kind 15) the bank.
void PlayerHoldings::openServiceWindow() {
    if (!serviceWindows || !critterTable)
        return;
    switch (critterTable->selectedKind()) {
    case 10:
        // An open shop window is left as it is, while the bank is asked to open each time.
        if (!serviceWindows->shopWindowOpen())
            serviceWindows->openShopWindow();
        break;
    case 15:
        serviceWindows->openBankWindow();
        break;
    default:
        break;
    }
}

void PlayerHoldings::openSkillsWindow(uint32_t value) {
    if (serviceWindows && !serviceWindows->trainerWindowOpen())
        serviceWindows->openTrainerWindow(value);
}
bool PlayerHoldings::corpseSearchRunning() {
    return corpseSearch != nullptr;
}

void PlayerHoldings::stepCorpseSearch() {
    if (corpseSearch)
        corpseSearch->step();
}

// Only one search runs at a time. The first step is taken at once; later ones come through
// stepCorpseSearch.
bool PlayerHoldings::startCorpseSearch() {
    if (corpseSearch)
        return false;
    corpseSearch = new CorpseSearchDialog;
    corpseSearch->step();
    return true;
}
// The leading colons pick the global variable, which shares its name with this method.
uint32_t PlayerHoldings::lastPileNumber() {
    return ::lastPileNumber;
}
void PlayerHoldings::clearLastPileNumber() {
    ::lastPileNumber = 0;
}

void PlayerHoldings::sendLook(const char* text) {
    sendPrefixedCommand(text);
}

void PlayerHoldings::toggleGroundView() {
    if (pileWindowOpen(PilePlace::ground)) {
        closeGroundWindow();
        return;
    }
    // Raised before the command goes out, so the flag is already set when the answer arrives.
    groundLookPending = true;
    sendLook("look g\r");
}

void PlayerHoldings::toggleCounterView() {
    if (pileWindowOpen(PilePlace::counter)) {
        delete counterWindow;
        return;
    }
    counterLookPending = true;
    sendLook("look c\r");
}

// Without a critter table the index counts as -1 and nothing is sent. For creature 12 the host
// gets the prefix byte, "DISCUSS 12" and a carriage return, in four sends.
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

// A single empty hand, or no hand slots at all, gives false. With both hands full the answer is
// true even when there is no application to show the message.
bool PlayerHoldings::refuseWhenHandsFull() {
    if (!handSlots || handSlots->leftHandCode() == emptyItemCode ||
        handSlots->rightHandCode() == emptyItemCode)
        return false;
    if (gameApplication)
        gameApplication->showRefusal("You can't do that with your hands full!");
    return true;
}
