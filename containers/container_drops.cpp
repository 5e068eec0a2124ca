/*
 * Turns the release of dragged container cells into text commands for the host. dropContainerItems
 * works out the target from dropView and dropContainer, asks accepts whether the source may go
 * there and picks a hand, then walks the selected cells, sending a take into that hand and a move
 * or sale out of it. Coins take a path of their own, since most of their targets need an amount
 * from the player. After the walk a look at the counter or the ground may be requested. The slots
 * themselves are not changed here.
 */
#include "containers/container_drops.h"

#include "containers/container_windows.h"
#include "containers/holdings_links.h"
#include "containers/pile_windows.h"
#include "containers/player_holdings.h"
#include "map/critter_table.h"
#include "map/map_view.h"
#include "panels/game_button.h"
#include "toolkit/port_wrappers.h"

#include <cstdio>
#include <vector>

namespace {

VXWidget* button(MainPanelButton which) {
    return gameApplication ? gameApplication->panelButton(which) : nullptr;
}

// The null test matters: a drop without a view and a window that is not open are both null and
// would otherwise count as a match.
bool is(const VXWidget* widget, const VXWidget* candidate) {
    return widget && widget == candidate;
}

// The container's cells in slot order, the sack's coin cell last.
std::vector<HeldSlotView*> cellsOf(HeldContainer container) {
    std::vector<HeldSlotView*> cells;
    if (!playerHoldings)
        return cells;
    auto add = [&cells](auto& array) {
        for (auto& cell : array)
            cells.push_back(&cell);
    };
    switch (container) {
    case HeldContainer::inventory:
        add(playerHoldings->inventorySlots);
        break;
    case HeldContainer::belt:
        add(playerHoldings->beltSlots);
        break;
    case HeldContainer::locker:
        add(playerHoldings->lockerSlots);
        break;
    case HeldContainer::sack:
        // The coin cell belongs to the sack window, so with the sack closed the walk covers the
        // slots alone.
        add(playerHoldings->sackSlots);
        if (SackWindow* sack = playerHoldings->openSack())
            cells.push_back(sack->coinCell());
        break;
    case HeldContainer::pouch:
        add(playerHoldings->pouchSlots);
        break;
    }
    return cells;
}

DropTarget targetOf(HeldContainer container) {
    switch (container) {
    case HeldContainer::inventory:
        return DropTarget::inventory;
    case HeldContainer::belt:
        return DropTarget::belt;
    case HeldContainer::locker:
        return DropTarget::locker;
    case HeldContainer::sack:
        return DropTarget::sack;
    case HeldContainer::pouch:
        return DropTarget::pouch;
    }
    return DropTarget::none;
}

// Which targets each source accepts (the source's own container never).
bool accepts(HeldContainer source, DropTarget target) {
    if (target == DropTarget::none || target == targetOf(source))
        return false;
    // The default lets through the hand, the ground, the counter, a creature and the containers
    // other than the source.
    switch (target) {
    case DropTarget::figure:
        return source != HeldContainer::inventory;
    case DropTarget::shop:
        return source != HeldContainer::locker;
    case DropTarget::bank:
    case DropTarget::choice:
        return source == HeldContainer::sack;
    default:
        return true;
    }
}

char handLetter(bool right) {
    return right ? 'R' : 'L';
}

// Gives -1 when there is no critter table, and that number then goes into the command as it is.
int32_t selectedCritter() {
    return critterTable ? critterTable->selectedIndex() : -1;
}

void sendPurchase() {
    char text[32];
    // This command goes out piece by piece through the sender: the prefix byte, the text, then
    // byte 13 as the carriage return. Without a sender nothing is sent.
    std::snprintf(text, sizeof text, "BUY %d 0", selectedCritter());
    if (holdingsCommands.sender)
        holdingsCommands.sender->sendByte(holdingsCommands.prefix).sendString(text).sendByte(13);
}

// An upper bound for the walk in dropContainerItems, used when the target has no count of free
// slots or the source is the inventory.
int cellCount(HeldContainer source) {
    switch (source) {
    case HeldContainer::belt:
    case HeldContainer::pouch:
        return 5;
    case HeldContainer::locker:
        return 20;
    case HeldContainer::sack:
        return 31;
    case HeldContainer::inventory:
        return 15;
    }
    return 0;
}

// The inventory has a command of its own, such as "INVR 7"; the other sources send a move from the
// container's letter to the hand, with the slot.
void sendTake(HeldContainer source, char hand, int slot) {
    switch (source) {
    case HeldContainer::inventory: {
        char text[24];
        std::snprintf(text, sizeof text, "INV%c %d\r", hand, slot);
        sendPrefixedCommand(text);
        break;
    }
    case HeldContainer::belt:
        sendMoveCommand('B', hand, static_cast<int16_t>(slot));
        break;
    case HeldContainer::locker:
        // The locker is 'K' as a source but 'L' in containerLetter as a target. In this first
        // position 'L' already means the left hand, so the two letters cannot be exchanged.
        sendMoveCommand('K', hand, static_cast<int16_t>(slot));
        break;
    case HeldContainer::sack:
        sendMoveCommand('S', hand, static_cast<int16_t>(slot));
        break;
    case HeldContainer::pouch:
        sendMoveCommand('P', hand, static_cast<int16_t>(slot));
        break;
    }
}

// The coins' drop, asked for first: false when the walk ends.
bool dropCoins(SackCoinSlotView& coins, const DropPlace& place, char hand, bool bothHandsEmpty,
               bool& groundMove) {
    // The cell loses its highlight before anything else, so it is unselected even if the player
    // cancels the prompt.
    coins.unhighlight();
    const DropTarget target = place.target;
    if (target == DropTarget::choice) {
        sendPurchase();
        return true;
    }
    // The watch has to be taken before a prompt runs, since the cell it watches may be destroyed
    // while the prompt is open.
    const Lifetime::Watch coinsAlive = coins.watch();
    if (target == DropTarget::bank) {
        if (gameApplication)
            gameApplication->depositCoins();
        // The bank's prompt ran a modal loop: the sack window may have gone.
        return coinsAlive.alive();
    }
    const bool containerButton =
        place.byButton &&
        (target == DropTarget::pouch || target == DropTarget::belt || target == DropTarget::locker);
    // Coins go to a pouch, belt or locker only by way of its button, not its open window. Anywhere
    // else not listed here, such as the shop, the coins stay put and the walk goes on.
    const bool takesCoins = target == DropTarget::hand || target == DropTarget::ground ||
                            target == DropTarget::counter || target == DropTarget::creature ||
                            containerButton || (target == DropTarget::inventory && place.byButton);
    if (!takesCoins || !gameApplication || !playerHoldings)
        return true;
    const int32_t amount = gameApplication->askCoinAmount("How many coins do you wish to drop?",
                                                          playerHoldings->sackCoinCount());
    // The prompt ran a modal loop: the sack window may have gone meanwhile.
    if (!coinsAlive.alive() || !playerHoldings)
        return false;
    // Zero or a negative amount ends the whole walk, and no coins are taken.
    if (amount <= 0)
        return false;
    char text[48];
    // For 25 coins this sends "take 25 coins from sack" and a carriage return, straight through
    // the sender and without the prefix.
    std::snprintf(text, sizeof text, "take %d coins from sack\r", amount);
    if (holdingsCommands.sender)
        holdingsCommands.sender->sendString(text);
    // The take names no hand. A drop on the left hand with both hands empty gets its swap here,
    // after the take, because chooseHand sends one for the left only when the left is holding
    // something.
    if (target == DropTarget::hand && place.hand == 'L' && bothHandsEmpty)
        sendPrefixedCommand("swap\r");
    switch (target) {
    case DropTarget::hand:
        break;
    case DropTarget::creature:
        sendSale(hand, place.creature);
        break;
    case DropTarget::counter:
        sendMoveCommand(hand, 'C', -1);
        break;
    default:
        // A container reached by its button gets its own letter. The ground, and the inventory
        // reached by its button, share the ground move, which is reported back so that the caller
        // asks for a look at the ground.
        if (containerButton) {
            sendMoveCommand(hand, containerLetter(target), -1);
        } else {
            sendMoveCommand(hand, 'G', -1);
            groundMove = true;
        }
        break;
    }
    return true;
}

} // namespace

void sendSale(char hand, int32_t cell) {
    char text[32];
    // The right hand and creature 4 give "SELLR 4" and a carriage return.
    std::snprintf(text, sizeof text, "SELL%c %d\r", hand, cell);
    sendPrefixedCommand(text);
}

// The 0 doubles as the answer "not a container", which dropContainerItems tests before it checks
// for free slots.
char containerLetter(DropTarget target) {
    switch (target) {
    case DropTarget::pouch:
        return 'P';
    case DropTarget::belt:
        return 'B';
    case DropTarget::sack:
        return 'S';
    case DropTarget::locker:
        return 'L';
    default:
        return 0;
    }
}

// playerHoldings must exist: it is used here without a test. The figure counts as the inventory,
// since drops on either one are sent as the same 'U' move.
int freeSlotsOf(DropTarget target) {
    switch (target) {
    case DropTarget::pouch:
        return playerHoldings->freePouchSlots();
    case DropTarget::belt:
        return playerHoldings->freeBeltSlots();
    case DropTarget::sack:
        return playerHoldings->freeSackSlots();
    case DropTarget::locker:
        return playerHoldings->freeLockerSlots();
    case DropTarget::figure:
    case DropTarget::inventory:
        return playerHoldings->freeInventorySlots();
    default:
        return -1;
    }
}

// The default answers with the locker, so call it only for a target that has a container letter.
const char* fullText(DropTarget target) {
    switch (target) {
    case DropTarget::pouch:
        return "Your pouch is full.";
    case DropTarget::belt:
        return "Your belt is full.";
    case DropTarget::sack:
        return "Your sack is full.";
    default:
        return "Your locker is full.";
    }
}

int32_t creatureUnder(Point release) {
    if (!mapView || !critterTable)
        return -1;
    // globalToLocal works in the current port. The port in use is saved first and put back after
    // the conversion, so the caller's port survives whatever refresh selects.
    grafport* saved = currentPort();
    mapView->refresh();
    Point local = release;
    local.globalToLocal();
    selectPort(saved);
    const int32_t cell = mapView->cellAt(local);
    if (cell < 0 || mapView->cellHasNoCritter(cell))
        return -1;
    CritterRecord* record = mapView->firstCritterOnCell(cell);
    // The result is the record's index in critterTable, not the map cell the creature stands on.
    return record ? critterTable->indexOf(record) : -1;
}

DropPlace findDropPlace(HeldContainer source, Point release) {
    return findDropPlaceFrom(targetOf(source), release);
}

char chooseHand(const DropPlace& place, bool& bothHandsEmpty) {
    // Without handSlots both hands count as empty, and the right one is taken.
    const bool rightEmpty = !handSlots || handSlots->rightHandCode() == emptyItemCode;
    const bool leftEmpty = !handSlots || handSlots->leftHandCode() == emptyItemCode;
    bothHandsEmpty = rightEmpty && leftEmpty;
    // The right hand is preferred; the left is chosen whenever the right is holding something,
    // even if the left is too. dropContainerItems therefore stops on full hands before it calls
    // this.
    char hand = handLetter(rightEmpty);
    if (place.target == DropTarget::hand && place.hand == 'L') {
        // The swap frees the hand that was dropped on. With an item in the left hand and the right
        // empty, a drop on the left first sends "swap", and the take then goes into the left.
        if (!leftEmpty && rightEmpty)
            sendPrefixedCommand("swap\r");
        hand = 'L';
    } else if (place.target == DropTarget::hand && place.hand == 'R') {
        hand = 'R';
        if (!rightEmpty && leftEmpty)
            sendPrefixedCommand("swap\r");
    }
    return hand;
}

// The order of the tests decides where several match: hands and figure, buttons of the pile
// windows, containers by window or button, a creature in the main window, the shop, bank and
// choice shells, and last the ground.
DropPlace findDropPlaceFrom(DropTarget own, Point release) {
    DropPlace place;
    VXWidget* view = dropView;
    VXWidget* shell = dropContainer;
    if (!playerHoldings)
        return place;
    auto found = [&place, own](DropTarget target, bool byButton) {
        // The source's own button is the screen that holds it.
        if (target == own && byButton)
            return false;
        // The source's own window still matches here, so a drop inside it ends the search and
        // accepts then refuses it. Its own button is passed over instead, and the search goes on
        // to what lies around it.
        place.target = target;
        place.byButton = byButton;
        return true;
    };
    if (handSlots && is(view, handSlots->rightHandView())) {
        place.target = DropTarget::hand;
        place.hand = 'R';
        return place;
    }
    if (handSlots && is(view, handSlots->leftHandView())) {
        place.target = DropTarget::hand;
        place.hand = 'L';
        return place;
    }
    if (handSlots && is(view, handSlots->figureView())) {
        place.target = DropTarget::figure;
        return place;
    }
    struct Container {
        DropTarget target;
        VXWidget* window;
        MainPanelButton button;
    };
    // Built anew on every call, because the windows come and go; one that is not open gives null,
    // which is() never matches.
    const Container containers[] = {
        {DropTarget::inventory, playerHoldings->inventoryDropWidget(), MainPanelButton::inventory},
        {DropTarget::pouch, playerHoldings->pouchDropWidget(), MainPanelButton::pouch},
        {DropTarget::belt, playerHoldings->beltDropWidget(), MainPanelButton::belt},
        {DropTarget::sack, playerHoldings->sackDropWidget(), MainPanelButton::sack},
        {DropTarget::locker, playerHoldings->lockerDropWidget(), MainPanelButton::locker},
        {DropTarget::counter, playerHoldings->counterDropWidget(), MainPanelButton::counter},
    };
    // The drop buttons of the ground and counter windows.
    for (PilePlace pilePlace : {PilePlace::ground, PilePlace::counter})
        if (PileWindow* window = playerHoldings->openPile(pilePlace); window && is(shell, window)) {
            const std::pair<PanelButton*, DropTarget> buttons[] = {{window->sackButton, DropTarget::sack},
                                                                   {window->pouchButton, DropTarget::pouch},
                                                                   {window->beltButton, DropTarget::belt}};
            for (const auto& [pileButton, target] : buttons)
                if (is(view, pileButton) && found(target, true))
                    return place;
        }
    for (const Container& container : containers) {
        if (is(shell, container.window) && found(container.target, false))
            return place;
        // Of these buttons only the locker's is checked for being enabled. Without gameApplication
        // it passes as usable, but button() then returns null and nothing matches.
        const bool buttonUsable = container.target != DropTarget::locker || !gameApplication ||
                                  gameApplication->lockerButtonEnabled();
        if (is(view, button(container.button)) && buttonUsable && found(container.target, true))
            return place;
    }
    VXWidget* mainWindow = gameApplication ? gameApplication->mainWindow() : nullptr;
    if (is(shell, mainWindow)) {
        // Creatures are looked for before the ground, since both lie in the main window and the
        // ground would otherwise take every drop there.
        const int32_t creature = creatureUnder(release);
        if (creature >= 0) {
            place.target = DropTarget::creature;
            place.creature = creature;
            return place;
        }
    }
    if (gameApplication) {
        if (is(shell, gameApplication->shopShell())) {
            place.target = DropTarget::shop;
            return place;
        }
        if (is(shell, gameApplication->bankShell())) {
            place.target = DropTarget::bank;
            return place;
        }
        if (is(shell, gameApplication->choiceDialogShell())) {
            place.target = DropTarget::choice;
            return place;
        }
    }
    // What is left is the ground: its own window, or the main window with no creature under the
    // release. Any other place keeps the target none.
    if (is(shell, playerHoldings->groundDropWidget()) || is(shell, mainWindow))
        place.target = DropTarget::ground;
    return place;
}

void unhighlightContainer(HeldContainer container) {
    for (HeldSlotView* cell : cellsOf(container))
        cell->unhighlight();
}

// Runs once per release and sends commands for the selected cells of the container, not just for
// the one dragged. The outcome carries back a refusal text or the fact of a sale for the caller to
// act on.
DropOutcome dropContainerItems(HeldSlotView& cell, ItemSlotView* source, Point release) {
    DropOutcome outcome;
    const HeldContainer from = cell.container();
    const bool fromInventory = from == HeldContainer::inventory;
    if (!dropView || !cell.wasDragged() || !playerHoldings)
        return outcome;
    // This return comes before clearDragged, so the cell keeps its dragged mark.
    if (fromInventory && handSlots && is(dropView, handSlots->figureView()))
        return outcome;
    cell.clearDragged();
    // Outside the inventory, letting go of a selection of several on the cell itself sends nothing
    // and keeps the selection, which the next line would reset.
    if (!fromInventory && shiftSelectionCount > 1 && dropView == &cell)
        return outcome;
    shiftSelectionCount = kindSelectionActive = 0;
    if (playerHoldings->refuseWhenHandsFull())
        return outcome;
    const DropPlace place = findDropPlace(from, release);
    if (!accepts(from, place.target))
        return outcome;

    bool bothHandsEmpty = false;
    // chooseHand may already send a swap, so it has to wait until the target has been accepted.
    const char hand = chooseHand(place, bothHandsEmpty);

    // The code comes from the cell where the drag began and serves for the whole walk; it is not
    // that of the item in turn.
    const uint16_t draggedCode = source ? source->itemCode() : cell.itemCode();
    bool groundMove = false;
    // The free slots are counted once and the limit falls with the items sent: three selected belt
    // items and a pouch with two free slots give a limit of 2, and the walk stops after the
    // second. For the inventory the limit only has to be above zero; free slots are checked item
    // by item instead.
    int limit = fromInventory ? cellCount(from) : freeSlotsOf(place.target);
    // A target without slots answers -1, and the size of the source then bounds the walk.
    if (limit < 0)
        limit = cellCount(from);
    // With a limit of 0 the walk gets an empty list, so nothing is taken, while the looks at the
    // end can still be sent.
    for (HeldSlotView* item : limit > 0 ? cellsOf(from) : std::vector<HeldSlotView*>{}) {
        if (!item->isSelected())
            continue;
        if (item->itemCode() == coinItemCode && from == HeldContainer::sack) {
            if (!dropCoins(static_cast<SackCoinSlotView&>(*item), place, hand, bothHandsEmpty, groundMove))
                break;
            // The coins use up one of the limit like any other cell.
            if (--limit <= 0)
                break;
            continue;
        }
        const DropTarget target = place.target;
        // Nothing of the sack goes to the bank, and no coins to the shop.
        if (target == DropTarget::bank || (target == DropTarget::shop && draggedCode == coinItemCode))
            break;
        const char letter = containerLetter(target);
        // Only the inventory is refused with a text here, before its take is sent, so the item is
        // not left in the hand. Coins are exempt from the check.
        if (fromInventory && letter && freeSlotsOf(target) == 0 && item->itemCode() != coinItemCode) {
            outcome.refusal = fullText(target);
            break;
        }
        // The take always goes first; the command in the switch then empties the same hand, so the
        // next item can use it again.
        sendTake(from, hand, item->slot());
        bool lowers = true;
        switch (target) {
        case DropTarget::hand:
            item->unhighlight();
            // The inventory puts every selected item into the hand, the
            // other containers only the first.
            if (!fromInventory)
                return outcome;
            break;
        case DropTarget::figure:
        case DropTarget::inventory:
            sendMoveCommand('U', hand, -1);
            break;
        case DropTarget::creature:
            sendSale(hand, place.creature);
            // A sale to a creature fills no slot, so it does not count against the limit.
            lowers = false;
            break;
        case DropTarget::pouch:
        case DropTarget::belt:
        case DropTarget::sack:
        case DropTarget::locker:
            sendMoveCommand(hand, letter, -1);
            break;
        case DropTarget::counter:
            sendMoveCommand(hand, 'C', -1);
            break;
        case DropTarget::ground:
            sendMoveCommand(hand, 'G', -1);
            groundMove = true;
            break;
        case DropTarget::shop:
            sendSale(hand, selectedCritter());
            // A sale is reported only for sources other than the inventory, and stays set once one
            // item has been sold.
            outcome.sold = outcome.sold || !fromInventory;
            break;
        case DropTarget::choice:
            sendPurchase();
            break;
        default:
            break;
        }
        if (!fromInventory && lowers && --limit <= 0)
            break;
    }

    // The pending mark is set before the look goes out. These tests go by where the drop landed,
    // so a look can follow even when no item was moved. A release on the figure asks for no look
    // at the ground.
    if (is(dropContainer, playerHoldings->counterDropWidget())) {
        playerHoldings->setCounterLookPending();
        sendPrefixedCommand("look c\r");
    } else if (!(handSlots && is(dropView, handSlots->figureView())) &&
               (is(dropContainer, playerHoldings->groundDropWidget()) || groundMove)) {
        playerHoldings->setGroundLookPending();
        sendPrefixedCommand("look g\r");
    }
    return outcome;
}
