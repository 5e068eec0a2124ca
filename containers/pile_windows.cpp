#include "containers/pile_windows.h"

#include "containers/player_holdings.h"
#include "core/game_archive.h"
#include "core/preferences.h"
#include "panels/game_button.h"
#include "resources/record_types.h"
#include "toolkit/drag_handle.h"
#include "toolkit/drawing.h"
#include "toolkit/font_text.h"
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

Picture* windowPicture(uint16_t id) {
    auto* picture = new LazyPicture(gameArchive.get(), dobs(), id, 64);
    if (picture->width() > 0)
        return picture;
    delete picture;
    return nullptr;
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
    if (backdrop)
        backdrop->paintUnder(boundsRect);
    else
        eraseRectWhite(boundsRect, colour[3]);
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
    if (backdrop)
        backdrop->paintUnder(boundsRect);
    else
        eraseRectWhite(boundsRect, colour[3]);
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
    buildPanel(windowPicture(place == PilePlace::ground ? groundPicture : counterPicture), 290, 560);
    lastPileNumber = 0;
    for (int i = 0; i < PileList::visibleCells; ++i) {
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
}

PileObject* PileWindow::pile() const {
    return pilePlace == PilePlace::ground ? groundPile : counterPile;
}

void PileWindow::assign(PileList& list, std::array<PileCellView, PileList::visibleCells>& shown) {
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

void PileWindow::refreshEntries() {
    PileObject* shown = pile();
    if (!shown)
        return;
    grafport* saved = currentPort();
    assign(shown->entryList, entryCells);
    for (auto& cell : entryCells)
        redrawCell(cell);
    selectPort(saved);
}

void PileWindow::refreshItems() {
    PileObject* shown = pile();
    if (!shown)
        return;
    grafport* saved = currentPort();
    assign(shown->slotList, itemCells);
    for (auto& cell : itemCells)
        redrawCell(cell);
    selectPort(saved);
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
    for (auto* cells : {&entryCells, &itemCells})
        for (auto& cell : *cells)
            if (cell.entry() && cell.itemCode() == corpseItemCode)
                redrawCell(cell);
    selectPort(saved);
}
