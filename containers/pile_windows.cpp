#include "containers/pile_windows.h"

#include "containers/container_drops.h"
#include "containers/holdings_links.h"
#include "containers/player_holdings.h"
#include "core/game_archive.h"
#include "core/preferences.h"
#include "map/critter_table.h"
#include "panels/game_button.h"
#include "resources/record_types.h"
#include "toolkit/drag_handle.h"
#include "toolkit/drawing.h"
#include "toolkit/font_text.h"
#include "toolkit/input_event.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint16_t groundPicture = 40068;
constexpr uint16_t counterPicture = 40069;
constexpr uint16_t sackButtonPicture = 40070;
constexpr uint16_t pouchButtonPicture = 40072;
constexpr uint16_t beltButtonPicture = 40074;
constexpr int32_t cellGap = 82;
constexpr uint32_t countColour = 0xffffff;

int32_t dobs() {
    return archiveTagHandles[static_cast<int32_t>(ArchiveTag::dobs)];
}

void drawNumber(int32_t number, int32_t x, int32_t y) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    FontText(text).drawLine(x, y, countColour);
}

GameButton* dropButton(uint16_t picture, int16_t x, int16_t y) {
    auto* button = new GameButton(gameArchive.get(), dobs(), picture, nullptr);
    button->moveTo(x, y);
    return button;
}

} // namespace

void PileCellView::setEntry(const PileEntry* shown) {
    shownEntry = shown;
    setItem(shown ? shown->code : emptyItemCode, shown ? shown->mask : ActionMask{});
}

void PileCellView::drawBackground() {
    paintBackdrop();
}

void PileCellView::draw(const Rect&) {
    drawBackground();
    if (isEmpty() || !shownEntry)
        return;
    drawItemPicture();
    drawNumber(shownCount(), boundsRect.left + 2, boundsRect.bottom - 12);
}

int32_t PileCellView::shownCount() const {
    if (!shownEntry)
        return 0;
    // The corpse pile counts the host's corpses, whole.
    return shownEntry->code == corpseItemCode && playerHoldings ? playerHoldings->corpses()
                                                                : shownEntry->count;
}

int32_t PileCoinView::handleMouse(const InputEvent& event) {
    clearQueuedPileTakes();
    if (coins == 0 && !dragPicture)
        return eventNotUsed;
    const int32_t answer = ItemSlotView::handleMouse(event);
    if (answer == pressEnded) {
        dropView = dropContainer = nullptr;
        return eventUsed;
    }
    return answer;
}

void PileCoinView::drawBackground() {
    paintBackdrop();
}

void PileCoinView::draw(const Rect&) {
    drawBackground();
    drawNumber(coins, boundsRect.left + 4, boundsRect.top + 4);
}

PileWindow::PileWindow(PilePlace place, int32_t x, int32_t y)
    : ContainerWindow(place == PilePlace::ground ? prefs.groundWindow : prefs.counterWindow,
                      place == PilePlace::ground ? &playerHoldings->groundWindow
                                                 : &playerHoldings->counterWindow),
      pilePlace(place) {
    buildPanel(lazyPicture(place == PilePlace::ground ? groundPicture : counterPicture), 290, 560);
    lastPileNumber = 0;
    const char kind = place == PilePlace::ground ? 'g' : 'c';
    for (int i = 0; i < PileList::visibleCells; ++i) {
        entryCells[static_cast<std::size_t>(i)].setKind(kind);
        itemCells[static_cast<std::size_t>(i)].setKind(kind);
        showCell(entryCells[static_cast<std::size_t>(i)], 35 + 4, 136 + cellGap * i);
        showCell(itemCells[static_cast<std::size_t>(i)], 146 + 4, 136 + cellGap * i);
    }
    showCell(coins, 75, 534);
    coins.setSize(120, 20);
    showCoins();
    sackButton = dropButton(sackButtonPicture, 31, 33);
    pouchButton = dropButton(pouchButtonPicture, 110, 33);
    beltButton = dropButton(beltButtonPicture, 189, 33);
    panel->add(sackButton);
    panel->add(pouchButton);
    panel->add(beltButton);
    const Point places[4] = {{6, 7}, {6, 538}, {261, 7}, {262, 538}};
    addCloseButtons(places);
    open(x, y);
}

PileWindow::~PileWindow() {
    for (auto& cell : entryCells)
        cell.endDrag();
    for (auto& cell : itemCells)
        cell.endDrag();
    if (PileObject* shown = pile()) {
        shown->clearEntries();
        shown->clearItems();
    }
    lastPileNumber = 0;
    if (playerHoldings)
        playerHoldings->clearLookPending(pilePlace);
    // The cells are this window's own members: they leave the panel before
    // they are destroyed.
    closeFrame();
    releaseCells();
}

PileObject* PileWindow::pile() const {
    return pilePlace == PilePlace::ground ? groundPile : counterPile;
}

template <typename Cells> void PileWindow::assign(PileList& list, Cells& shown) {
    for (int i = 0; i < PileList::visibleCells; ++i) {
        const int index = list.firstVisible + i;
        auto& cell = shown[static_cast<std::size_t>(i)];
        cell.endDrag();
        cell.setEntry(index < list.count() ? &list.entry(index) : nullptr);
    }
}

void PileWindow::redrawCell(PileCellView& cell) {
    cell.refresh();
    if (cell.isShowing())
        cell.draw(cell.bounds());
}

// The list's entries assigned to the cells and drawn.
template <typename Cells> void PileWindow::refreshList(PileList& list, Cells& shown) {
    grafport* saved = currentPort();
    assign(list, shown);
    for (auto& cell : shown)
        redrawCell(cell);
    selectPort(saved);
}

void PileWindow::refreshEntries() {
    if (PileObject* shown = pile())
        refreshList(shown->entryList, entryCells);
}

void PileWindow::refreshItems() {
    if (PileObject* shown = pile())
        refreshList(shown->slotList, itemCells);
}

void PileWindow::scrollEntries(int32_t steps) {
    if (PileObject* shown = pile()) {
        shown->entryList.firstVisible = std::max(0, shown->entryList.firstVisible + steps);
        refreshEntries();
    }
}

void PileWindow::scrollItems(int32_t steps) {
    if (PileObject* shown = pile()) {
        shown->slotList.firstVisible = std::max(0, shown->slotList.firstVisible + steps);
        refreshItems();
    }
}

void PileWindow::showCoins() {
    if (!playerHoldings)
        return;
    coins.setCoins(pilePlace == PilePlace::ground ? playerHoldings->groundCoinCount()
                                                  : playerHoldings->counterCoinCount());
    grafport* saved = currentPort();
    coins.refresh();
    if (coins.isShowing())
        coins.draw(coins.bounds());
    selectPort(saved);
}

void PileWindow::showCorpseCount() {
    grafport* saved = currentPort();
    for (auto& cell : entryCells)
        if (cell.entry() && cell.itemCode() == corpseItemCode)
            redrawCell(cell);
    for (auto& cell : itemCells)
        if (cell.entry() && cell.itemCode() == corpseItemCode)
            redrawCell(cell);
    selectPort(saved);
}

PileObject* PileCellView::pile() const {
    return kind == 'c' ? counterPile : groundPile;
}

void PileCellView::sendTake(char hand) const {
    char text[32];
    std::snprintf(text, sizeof text, "it%c %c 1 *%u\r", hand, kind, code);
    sendPrefixedCommand(text);
}

void PileCellView::sendPileRequest(int32_t number) const {
    char text[24];
    std::snprintf(text, sizeof text, "pile %c %d\r", kind, number);
    sendPrefixedCommand(text);
}

void PileCellView::setLookFlag() const {
    if (!playerHoldings)
        return;
    if (kind == 'c')
        playerHoldings->setCounterLookPending();
    else
        playerHoldings->setGroundLookPending();
}

DropPlace PileCellView::place(Point release) const {
    DropPlace found;
    if (!playerHoldings)
        return found;
    PileWindow* own = playerHoldings->openPile(kind == 'c' ? PilePlace::counter : PilePlace::ground);
    if (own && dropContainer == own) {
        // In the cell's own window only its three buttons are targets.
        const std::pair<GameButton*, DropTarget> buttons[] = {{own->sackButton, DropTarget::sack},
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

bool PileCellView::sendMoves(const DropPlace& target, char hand, bool& counterMove, bool& groundMove) const {
    switch (target.target) {
    case DropTarget::hand:
        return false;
    case DropTarget::figure:
    case DropTarget::inventory:
        sendMoveCommand('U', hand, -1);
        return false;
    case DropTarget::creature:
        sendSale(hand, target.creature);
        return false;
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
    const bool onGround = dropContainer && (dropContainer == playerHoldings->groundDropWidget() ||
                                            (dropContainer == mainWindow && kind != 'g'));
    if (!letter && !onCounter && onGround) {
        sendMoveCommand(hand, 'G', -1);
        groundMove = true;
    }
    return true;
}

namespace {

// Room in a container target: the refusal when full, else the most to take.
int32_t roomFor(const DropPlace& target, int32_t wanted, const char*& refusal) {
    if (!containerLetter(target.target) || !playerHoldings)
        return wanted;
    const int free = freeSlotsOf(target.target);
    if (free == 0)
        refusal = fullText(target.target);
    return std::min<int32_t>(wanted, free);
}

void finishPileEvent(ItemSlotView& cell, bool released, ItemSlotView* source, const char* refusal) {
    if (released)
        cell.unhighlight();
    dropView = dropContainer = nullptr;
    if (source)
        lastClickedView = source;
    if (refusal && gameApplication)
        gameApplication->showRefusal(refusal);
}

} // namespace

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
                    int32_t n = event.ctrlDown() ? shownEntry->count : 1;
                    n = roomFor(target, n, refusal);
                    bool counterMove = false;
                    bool groundMove = false;
                    for (int32_t i = 0; !refusal && i < n; ++i) {
                        sendTake(hand);
                        sendMoves(target, hand, counterMove, groundMove);
                    }
                    if (dropContainer == playerHoldings->counterDropWidget() || counterMove)
                        playerHoldings->setCounterLookPending();
                    else if (dropContainer == playerHoldings->groundDropWidget() || groundMove)
                        playerHoldings->setGroundLookPending();
                    const char look[] = {'l', 'o', 'o', 'k', ' ', kind, '\r', 0};
                    sendPrefixedCommand(look);
                    PileObject* shown = pile();
                    if (shown) {
                        shown->setPendingTakes(0);
                        shown->setLookPending(false);
                        const int m = shown->pileCount(shownEntry->number);
                        lastPileNumber = m > 1 && m != n ? static_cast<uint32_t>(shown->currentNumber()) : 0;
                        if (shown->currentNumber() != PileEntry::noNumber)
                            sendPileRequest(shown->currentNumber());
                    }
                }
            }
        }
    }
    if (released)
        answer = eventUsed;
    finishPileEvent(*this, released, source, refusal);
    return answer;
}

int32_t PileEntryView::handleMouse(const InputEvent& event) {
    clearQueuedPileTakes();
    ItemSlotView* remembered = dragSource;
    if (event.isKeyDown() && (event.modifierBits & modifierAlt) && code == corpseItemCode && playerHoldings &&
        !playerHoldings->corpseSearch && shownEntry && shownEntry->count != 0) {
        playerHoldings->startCorpseSearch();
        finishPileEvent(*this, false, remembered, nullptr);
        return eventUsed;
    }
    int32_t answer = ItemSlotView::handleMouse(event);
    const bool released = answer == pressEnded;
    ItemSlotView* source = released ? remembered : nullptr;
    const char* refusal = nullptr;
    PileObject* shown = pile();
    if (released && shownEntry && shown && playerHoldings) {
        refresh();
        const int32_t number = shownEntry->number + 1;
        if (!dropView || !dragged) {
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
                    shown->setCurrentNumber(number);
                    shown->setPendingTakes(n);
                    char text[24];
                    std::snprintf(text, sizeof text, "it%c %c 1 *", hand, kind);
                    shown->setQueuedText(text);
                    const char letter = containerLetter(target.target);
                    shown->setFollowUpMove(letter ? hand : 0, letter);
                    setLookFlag();
                    sendPileRequest(number);
                }
            }
        }
    }
    if (released)
        answer = eventUsed;
    finishPileEvent(*this, released, source, refusal);
    return answer;
}
