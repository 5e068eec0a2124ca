// The drop rules of the ground's and the counter's cells: the piles lying
// there, the items of the opened pile and the coins. Every take goes into a
// free hand, then the hand's move to where the cell was dropped.
#include "containers/action_menu.h"
#include "containers/container_drops.h"
#include "containers/holdings_links.h"
#include "containers/pile_object.h"
#include "containers/pile_windows.h"
#include "containers/player_holdings.h"
#include "panels/command_line.h"
#include "toolkit/input_event.h"

#include <algorithm>
#include <cstdio>

// For hand 'R', kind 'g' and code 1234 the line is "itR g 1 *1234" and a carriage return. It asks
// for one item and leaves it in the hand, so a caller that wants it elsewhere has to follow up
// with sendMoves.
void PileCellView::sendTake(char hand) const {
    char text[32];
    std::snprintf(text, sizeof text, "it%c %c 1 *%u\r", hand, kind, code);
    sendPrefixedCommand(text);
}

// The number is the host's pile number, one more than the number stored in a pile's entry;
// PileEntryView::handleMouse adds the one before it calls this.
void PileCellView::sendPileRequest(int32_t number) const {
    char text[24];
    std::snprintf(text, sizeof text, "pile %c %d\r", kind, number);
    sendPrefixedCommand(text);
}

void PileCellView::sendLook() const {
    const char look[] = {'l', 'o', 'o', 'k', ' ', kind, '\r', 0};
    sendPrefixedCommand(look);
}

// Asks for the opened pile's items again after a command that may have changed them. Takes still
// queued are dropped first, since the listing requested here would otherwise drain them in
// PileObject::addItem. keepOpened decides only whether the pile's number is published for the next
// item listing; the request at the end goes out either way, as long as a pile is opened.
void PileCellView::renewOpenedPile(bool keepOpened) const {
    PileObject* shown = pile();
    if (!shown)
        return;
    shown->setPendingTakes(0);
    shown->setLookPending(false);
    if (keepOpened)
        shown->entryList.publishCurrentNumber();
    else
        PileList::clearLastPileNumber();
    if (shown->currentNumber() != PileEntry::noNumber)
        sendPileRequest(shown->currentNumber());
}

void PileCellView::setLookFlag() const {
    if (!playerHoldings)
        return;
    if (kind == 'c')
        playerHoldings->setCounterLookPending();
    else
        playerHoldings->setGroundLookPending();
}

// Tests the cell's own window first, then the other pile window, and leaves the rest to
// findDropPlaceFrom. Off the three buttons of its own window the answer is a default DropPlace.
DropPlace PileCellView::place(Point release) const {
    DropPlace found;
    if (!playerHoldings)
        return found;
    PileWindow* own = playerHoldings->openPile(kind == 'c' ? PilePlace::counter : PilePlace::ground);
    if (own && dropContainer == own) {
        // In the cell's own window only its three buttons are targets.
        const std::pair<PanelButton*, DropTarget> buttons[] = {{own->sackButton, DropTarget::sack},
                                                               {own->pouchButton, DropTarget::pouch},
                                                               {own->beltButton, DropTarget::belt}};
        for (const auto& [button, target] : buttons)
            if (dropView && dropView == button) {
                found.target = target;
                found.byButton = true;
            }
        return found;
    }
    PileWindow* other = playerHoldings->openPile(kind == 'c' ? PilePlace::ground : PilePlace::counter);
    if (other && dropContainer == other) {
        // The other pile window's buttons are that window.
        found.target = kind == 'c' ? DropTarget::ground : DropTarget::counter;
        return found;
    }
    return findDropPlaceFrom(DropTarget::none, release);
}

// Sends the second half of a drop, once sendTake has asked for the item. The caller has to have
// checked playerHoldings, as the ground test below reads it. counterMove and groundMove are set
// here but not cleared, so they add up over a loop of takes and must start out false.
void PileCellView::sendMoves(const DropPlace& target, char hand, bool& counterMove, bool& groundMove) const {
    switch (target.target) {
    // The take itself ends in a hand, so no second command is due.
    case DropTarget::hand:
        return;
    case DropTarget::figure:
    case DropTarget::inventory:
        sendMoveCommand('U', hand, -1);
        return;
    case DropTarget::creature:
        sendSale(hand, target.creature);
        return;
    default:
        break;
    }
    const char letter = containerLetter(target.target);
    if (letter)
        sendMoveCommand(hand, letter, -1);
    VXWidget* mainWindow = gameApplication ? gameApplication->mainWindow() : nullptr;
    const bool onCounter = target.target == DropTarget::counter;
    if (onCounter && kind != 'c') {
        sendMoveCommand(hand, 'C', -1);
        counterMove = true;
    }
    // The main window stands for the ground only when the item comes from the counter; for a
    // ground cell it has to be the ground's own drop widget.
    const bool onGround = dropContainer && (dropContainer == playerHoldings->groundDropWidget() ||
                                            (dropContainer == mainWindow && kind != 'g'));
    if (!letter && !onCounter && onGround) {
        sendMoveCommand(hand, 'G', -1);
        groundMove = true;
    }
}

namespace {

// Room in a container target: the refusal when full, else the most to take.
int32_t roomFor(const DropPlace& target, int32_t wanted, const char*& refusal) {
    if (!containerLetter(target.target) || !playerHoldings)
        return wanted;
    // Wanting 5 with 3 free slots gives 3. With none free the result is 0 and refusal is set,
    // which the callers test before they send anything. Targets that are no container have
    // returned above without a limit.
    const int free = freeSlotsOf(target.target);
    if (free == 0)
        refusal = fullText(target.target);
    return std::min<int32_t>(wanted, free);
}

// Ends a pile cell's event and answers it: a release is always used.
int32_t finishPileEvent(ItemSlotView& cell, bool released, ItemSlotView* source, const char* refusal,
                        int32_t answer) {
    if (released)
        cell.unhighlight();
    // The drop's view and container belong to one event, so they are cleared once the handler has
    // read them. Comparisons against them have to come before this call.
    dropView = dropContainer = nullptr;
    if (source)
        lastClickedView = source;
    if (refusal && gameApplication)
        gameApplication->showRefusal(refusal);
    return released ? ItemSlotView::eventUsed : answer;
}

} // namespace

// Handles one item of the opened pile. Its code is known, so takes go out at once, unlike those
// PileEntryView queues. The place is found first because the choice of hand depends on it; then
// the room limits the count, takes and moves go out, and the source is asked for again.
int32_t PileSlotView::handleMouse(const InputEvent& event) {
    clearQueuedPileTakes();
    int32_t answer = eventNotUsed;
    const char* format = kind == 'c' ? "DESCRIBE COUNTER %d" : "DESCRIBE GROUND %d";
    ItemSlotView* source = pressOrDescribe(event, answer, format, code);
    const bool released = answer == pressEnded;
    const char* refusal = nullptr;
    if (source && shownEntry) {
        refresh();
        if (dropView && dragged && playerHoldings) {
            shiftSelectionCount = kindSelectionActive = 0;
            dragged = false;
            if (!playerHoldings->refuseWhenHandsFull()) {
                const DropPlace target = place(Point(event.x, event.y));
                bool bothHandsEmpty = false;
                const char hand = chooseHand(target, bothHandsEmpty);
                if (target.target != DropTarget::none) {
                    // With control down the whole count is wanted, else one item. A count of 4
                    // dropped with control on a container with 3 free slots sends 3 takes.
                    int32_t n = event.ctrlDown() ? shownEntry->count : 1;
                    n = roomFor(target, n, refusal);
                    bool counterMove = false;
                    bool groundMove = false;
                    // For a container the move frees the hand for the next take, so the two
                    // commands have to alternate.
                    for (int32_t i = 0; !refusal && i < n; ++i) {
                        sendTake(hand);
                        sendMoves(target, hand, counterMove, groundMove);
                    }
                    // The two flags cover drops that end on the counter or the ground without
                    // landing on its drop widget, such as a counter item let go over the main
                    // window.
                    if (dropContainer == playerHoldings->counterDropWidget() || counterMove)
                        playerHoldings->setCounterLookPending();
                    else if (dropContainer == playerHoldings->groundDropWidget() || groundMove)
                        playerHoldings->setGroundLookPending();
                    sendLook();
                    const PileObject* shown = pile();
                    // The count comes from the pile listing held here, so it is the number before
                    // these takes. With 3 in the pile, taking 1 keeps it opened, while taking 3
                    // empties it and clears the published number; a pile of 1 is not kept either.
                    const int m = shown ? shown->pileCount(shownEntry->number) : 0;
                    renewOpenedPile(m > 1 && m != n);
                }
            }
        }
    }
    return finishPileEvent(*this, released, source, refusal, answer);
}

void PileSlotView::openActionMenu(const InputEvent& event) {
    ActionMenu::openFor(Point(event.x, event.y), code, mask, 0);
}

// A menu action is treated like the take of one item: the pile stays opened only if its listing
// counted more than one.
void PileSlotView::performAction(int32_t column, int32_t row, int32_t action, int32_t n, uint16_t itemCode) {
    ActionMenu::sendCommand(column, row, action, n, itemCode);
    setLookFlag();
    sendLook();
    const PileObject* shown = pile();
    renewOpenedPile(shown && shown->pileCount(shownPile) > 1);
}

// Handles a pile as a whole. A release without a drag opens the pile, a drag takes from it. One
// item is taken at once by the entry's code; several have to wait for the item listing, which
// brings the code of each.
int32_t PileEntryView::handleMouse(const InputEvent& event) {
    clearQueuedPileTakes();
    // Read before the base handler runs, so that finishPileEvent gets the source as it was when
    // the event came in.
    ItemSlotView* remembered = dragSource;
    // Alt pressed over a corpse entry starts the search and skips the normal handling, unless a
    // search exists already or the entry's count is 0.
    if (event.isKeyDown() && (event.modifierBits & modifierAlt) && code == corpseItemCode && playerHoldings &&
        !playerHoldings->corpseSearch && shownEntry && shownEntry->count != 0) {
        playerHoldings->startCorpseSearch();
        return finishPileEvent(*this, false, remembered, nullptr, eventUsed);
    }
    int32_t answer = ItemSlotView::handleMouse(event);
    const bool released = answer == pressEnded;
    ItemSlotView* source = released ? remembered : nullptr;
    const char* refusal = nullptr;
    PileObject* shown = pile();
    if (released && shownEntry && shown && playerHoldings) {
        refresh();
        // Entries store the host's number minus one, so entry number 4 is asked for as pile 5.
        const int32_t number = shownEntry->number + 1;
        if (!dropView || !dragged) {
            // A plain click opens the pile. The number is set before the request, because addItem
            // files the listed items under it.
            shown->setCurrentNumber(number);
            setLookFlag();
            sendPileRequest(number);
        } else {
            shiftSelectionCount = kindSelectionActive = 0;
            dragged = false;
            if (!playerHoldings->refuseWhenHandsFull()) {
                const DropPlace target = place(Point(event.x, event.y));
                bool bothHandsEmpty = false;
                const char hand = chooseHand(target, bothHandsEmpty);
                int32_t n =
                    target.target == DropTarget::none ? 0 : roomFor(target, shownEntry->count, refusal);
                // A hand, the figure and the inventory get one item: a pile of 6 dropped there
                // sends a single take. A drop on no target has n at 0 and skips both branches
                // below.
                if (target.target == DropTarget::hand || target.target == DropTarget::figure ||
                    target.target == DropTarget::inventory)
                    n = std::min<int32_t>(n, 1);
                if (n == 1 && !refusal) {
                    bool counterMove = false;
                    bool groundMove = false;
                    sendTake(hand);
                    sendMoves(target, hand, counterMove, groundMove);
                    if (kind == 'c')
                        sendPrefixedCommand("look c\r");
                    else if (!(handSlots && dropView == handSlots->figureView()))
                        sendPrefixedCommand("look g\r");
                } else if (n > 1 && !refusal) {
                    // The items' codes are not known yet, so the take is queued without one: "itR
                    // g 1 *" becomes a full command when addItem puts a listed code such as 1234
                    // behind it. The whole queue has to be set before the request below, whose
                    // listing sets it off.
                    shown->setCurrentNumber(number);
                    shown->setPendingTakes(n);
                    char text[24];
                    std::snprintf(text, sizeof text, "it%c %c 1 *", hand, kind);
                    shown->setQueuedText(text);
                    const char letter = containerLetter(target.target);
                    // A source of 0 tells addItem to send no move after a take.
                    shown->setFollowUpMove(letter ? hand : 0, letter);
                    setLookFlag();
                    sendPileRequest(number);
                }
            }
        }
    }
    return finishPileEvent(*this, released, source, refusal, answer);
}

int32_t CoinSlotView::handleMouse(const InputEvent& event) {
    clearQueuedPileTakes();
    shiftSelectionCount = kindSelectionActive = 0;
    // Without coins there is nothing to press, but a drag under way still has its picture and must
    // reach the base handler to be ended.
    if (coins == 0 && !dragPicture)
        return eventNotUsed;
    ItemSlotView* remembered = dragSource;
    int32_t answer = ItemSlotView::handleMouse(event);
    if (answer == pressEnded) {
        refresh();
        if (dropView && dragged) {
            shiftSelectionCount = kindSelectionActive = 0;
            dragged = false;
            if (playerHoldings && !playerHoldings->refuseWhenHandsFull())
                dropCoins(event);
        }
        answer = eventUsed;
        unhighlight();
    }
    dropView = dropContainer = nullptr;
    // Unlike the pile cells' normal path, this is done after any event that had a drag source, not
    // just after a release.
    if (remembered)
        lastClickedView = remembered;
    return answer;
}

namespace {

VXWidget* mainButton(MainPanelButton which) {
    return gameApplication ? gameApplication->panelButton(which) : nullptr;
}

// A null widget matches nothing, not even another null, so a closed window or an absent button
// cannot be mistaken for a drop without a view or container.
bool is(const VXWidget* widget, const VXWidget* candidate) {
    return widget && widget == candidate;
}

// The letter of the pile window's drop button the coins landed on: 's', 'p'
// or 'b'; 0 for any other view there.
char buttonLetter(PileWindow* window, const VXWidget* view) {
    if (!window)
        return 0;
    if (is(view, window->sackButton))
        return 's';
    if (is(view, window->pouchButton))
        return 'p';
    if (is(view, window->beltButton))
        return 'b';
    return 0;
}

} // namespace

// The order of the tests is their precedence. The sack line, the hands, the figure or inventory
// and a creature each end the drop with a return; only then are the other containers, the counter
// and the ground tried. The take has to precede every move, since the moves start from the hand it
// fills.
void CoinSlotView::dropCoins(const InputEvent& event) {
    if (!handSlots || !playerHoldings)
        return;
    // One free hand is enough; with both full nothing is sent.
    if (handSlots->rightHandCode() != emptyItemCode && handSlots->leftHandCode() != emptyItemCode)
        return;
    VXWidget* leftView = handSlots->leftHandView();
    VXWidget* rightView = handSlots->rightHandView();
    DropPlace onHand;
    if (is(dropView, leftView) || is(dropView, rightView)) {
        onHand.target = DropTarget::hand;
        onHand.hand = is(dropView, leftView) ? 'L' : 'R';
    }
    bool bothHandsEmpty = false;
    const char hand = chooseHand(onHand, bothHandsEmpty);
    PileWindow* counterWindow = playerHoldings->openPile(PilePlace::counter);
    PileWindow* groundWindow = playerHoldings->openPile(PilePlace::ground);
    // The source follows from the window the cell sits in; in any other shell than the counter's
    // it counts as the ground.
    const char k = counterWindow && getShell() == counterWindow ? 'c' : 'g';
    VXWidget* mainWindow = gameApplication ? gameApplication->mainWindow() : nullptr;

    // In its own window only the drop buttons count; so from the counter on
    // the main panel's counter button, which stands for that window.
    char b = 0;
    if (k == 'g' && is(dropContainer, groundWindow)) {
        b = buttonLetter(groundWindow, dropView);
        if (!b)
            return;
    } else if (k == 'c' &&
               (is(dropContainer, counterWindow) || is(dropView, mainButton(MainPanelButton::counter)))) {
        b = buttonLetter(counterWindow, dropView);
        if (is(dropView, mainButton(MainPanelButton::sack)))
            b = 's';
        else if (is(dropView, mainButton(MainPanelButton::belt)))
            b = 'b';
        else if (is(dropView, mainButton(MainPanelButton::pouch)))
            b = 'p';
        // Counter coins let go on the main panel's counter button match none of the letters, so b
        // stays 0 and nothing is sent.
        if (!b)
            return;
    }

    // Coins into the sack: one typed line that takes and stows them.
    if (is(dropContainer, playerHoldings->sackDropWidget()) || b == 's') {
        // With 12 coins on the counter this reads "take 12 coins from counter;put coins in sack".
        // It names neither hand nor item code, so the function returns before the take below.
        char text[80];
        std::snprintf(text, sizeof text, "take %d coins from %s;put coins in sack", coins,
                      k == 'c' ? "counter" : "ground");
        // Its own line: what the player is typing stays in the field.
        if (commandLine)
            commandLine->sendCommand(text);
        return;
    }

    // The number of coins does not enter this line; the 1 is sent whatever coins holds.
    char take[32];
    std::snprintf(take, sizeof take, "it%c %c 1 *%u\r", hand, k, code);
    sendPrefixedCommand(take);
    if (is(dropView, leftView) || is(dropView, rightView))
        return;
    if (is(dropView, handSlots->figureView()) || is(dropContainer, playerHoldings->inventoryDropWidget()) ||
        is(dropView, mainButton(MainPanelButton::inventory))) {
        sendMoveCommand('U', hand, -1);
        return;
    }
    if (is(dropContainer, mainWindow)) {
        const int32_t creature = creatureUnder(Point(event.x, event.y));
        // 0 is a valid creature. A negative answer means none, and the drop goes on to the ground
        // test at the end.
        if (creature >= 0) {
            sendSale(hand, creature);
            return;
        }
    }
    // Keeps the ground move at the end from undoing a move into a container. Ground coins dropped
    // on the ground window's belt button give b = 'b' and a move to 'B', yet dropContainer is
    // still the ground window; without this flag a move to 'G' would follow.
    bool stowed = false;
    const auto move = [hand, &stowed](bool holds, char letter) {
        if (!holds)
            return;
        sendMoveCommand(hand, letter, -1);
        stowed = true;
    };
    move(is(dropContainer, playerHoldings->sackDropWidget()) || b == 's' ||
             is(dropView, mainButton(MainPanelButton::sack)),
         'S');
    move(is(dropContainer, playerHoldings->pouchDropWidget()) || b == 'p' ||
             is(dropView, mainButton(MainPanelButton::pouch)),
         'P');
    move(is(dropContainer, playerHoldings->beltDropWidget()) || b == 'b' ||
             is(dropView, mainButton(MainPanelButton::belt)),
         'B');
    // The button counts only while the application has it enabled; the locker's own drop widget
    // needs no such test.
    move(is(dropContainer, playerHoldings->lockerDropWidget()) ||
             (is(dropView, mainButton(MainPanelButton::locker)) && gameApplication &&
              gameApplication->lockerButtonEnabled()),
         'L');
    // After a hit on one of the counter window's buttons the container is still that window, so
    // without the test on k counter coins would get a second move, back to the counter.
    if ((is(dropContainer, counterWindow) || is(dropView, mainButton(MainPanelButton::counter))) && k != 'c')
        sendMoveCommand(hand, 'C', -1);
    if (!stowed && (is(dropContainer, groundWindow) || (is(dropContainer, mainWindow) && k != 'g')))
        sendMoveCommand(hand, 'G', -1);
}
