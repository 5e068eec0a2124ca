/*
 * Builds the window for one pile, redraws its parts when the data behind them changes, and takes
 * it apart again. The entry and item lists are parts of the global pile object, lent to the panel
 * while the window lives; the strips, coins and buttons are made here. Counts are read from
 * playerHoldings, so a new value has to be stored there before the window is asked to show it.
 */
#include "containers/pile_windows.h"

#include "containers/player_holdings.h"
#include "containers/scroll_strip.h"
#include "core/draw_bracket.h"
#include "core/preferences.h"
#include "toolkit/drag_handle.h"

namespace {

constexpr uint16_t groundPicture = 40068;
constexpr uint16_t counterPicture = 40069;
constexpr uint16_t sackButtonPicture = 40070;
constexpr uint16_t pouchButtonPicture = 40072;
constexpr uint16_t beltButtonPicture = 40074;
constexpr int32_t stripMaximum = 255;

} // namespace

// The pile chosen by place must already exist, since the body dereferences it; the openers in
// PlayerHoldings return early when it is null. The base class is handed the address of the
// matching window pointer in playerHoldings, so that must exist too.
PileWindow::PileWindow(PilePlace place, int32_t x, int32_t y)
    : ContainerWindow(place == PilePlace::ground ? prefs.groundWindow : prefs.counterWindow,
                      place == PilePlace::ground ? &playerHoldings->groundWindow
                                                 : &playerHoldings->counterWindow),
      pilePlace(place) {
    buildPanel(lazyPicture(place == PilePlace::ground ? groundPicture : counterPicture), 290, 560);
    PileObject& shown = pile();
    entryStrip = new ScrollStrip(&shown.entryList, stripMaximum);
    entryStrip->moveTo(106, 107);
    itemStrip = new ScrollStrip(&shown.slotList, stripMaximum);
    itemStrip->moveTo(220, 107);
    shown.entryList.moveTo(35, 136);
    shown.slotList.moveTo(146, 136);
    PileList::clearLastPileNumber();
    coins = new CoinSlotView(background);
    coins->moveTo(75, 534);
    coins->setBackdrop(this);
    showCoinCount();
    sackButton = new PanelButton(sackButtonPicture, this);
    sackButton->moveTo(31, 33);
    pouchButton = new PanelButton(pouchButtonPicture, this);
    pouchButton->moveTo(110, 33);
    beltButton = new PanelButton(beltButtonPicture, this);
    beltButton->moveTo(189, 33);
    panel->add(entryStrip)->add(itemStrip)->add(&shown.entryList)->add(&shown.slotList);
    panel->add(coins)->add(sackButton)->add(pouchButton)->add(beltButton);
    // The cells outlive this window, so the backdrop pointer set here is taken back in the
    // destructor.
    for (PileList* list : {static_cast<PileList*>(&shown.entryList), static_cast<PileList*>(&shown.slotList)})
        for (int i = 0; i < PileList::visibleCells; ++i)
            list->cell(i).setBackdrop(this);
    const Point places[4] = {{6, 7}, {6, 538}, {261, 7}, {262, 538}};
    addCloseButtons(places);
    open(x, y);
}

PileWindow::~PileWindow() {
    PileObject& shown = pile();
    // Drags end while the cells still have their entries; only then are the lists emptied.
    shown.entryList.endCellDrags();
    shown.slotList.endCellDrags();
    shown.clearEntries();
    shown.clearItems();
    PileList::clearLastPileNumber();
    if (playerHoldings)
        playerHoldings->clearLookPending(pilePlace);
    closeFrame();
    // The lists belong to the pile: they leave the window before it goes.
    for (PileList* list :
         {static_cast<PileList*>(&shown.entryList), static_cast<PileList*>(&shown.slotList)}) {
        panel->removeChild(list);
        // Without this the pile's cells would keep pointing at a destroyed window.
        for (int i = 0; i < PileList::visibleCells; ++i)
            list->cell(i).setBackdrop(nullptr);
    }
}

PileObject& PileWindow::pile() const {
    return *(pilePlace == PilePlace::ground ? groundPile : counterPile);
}

PileEntryView& PileWindow::entryCell(int i) {
    return pile().entryList.cell(i);
}

PileSlotView& PileWindow::itemCell(int i) {
    return pile().slotList.cell(i);
}

void PileWindow::clearEntryStrip() {
    entryStrip->setCount(0);
}

void PileWindow::clearItemStrip() {
    itemStrip->setCount(0);
}

// The list's entries assigned to the cells and drawn, the strip set to them.
void PileWindow::refreshList(PileList& list, ScrollStrip& strip) {
    DrawBracket bracket(screenAreaOf(*this, boundsRect));
    PortKeeper keep;
    refresh();
    list.hide();
    // setCount also puts the strip back at position 0 and recomputes its thumb for the new count.
    strip.setCount(list.count());
    // Drags end before assignCells can give a dragged cell a different entry.
    list.endCellDrags();
    list.assignCells();
    list.show();
    list.refresh();
    if (list.isShowing())
        list.drawVisible(emptyRect);
}

void PileWindow::refreshEntries() {
    refreshList(pile().entryList, *entryStrip);
}

void PileWindow::refreshItems() {
    refreshList(pile().slotList, *itemStrip);
}

void PileWindow::showCoins() {
    DrawBracket bracket(screenAreaOf(*coins, coins->bounds()));
    PortKeeper keep;
    refresh();
    showCoinCount();
    coins->refresh();
    if (coins->isShowing())
        coins->draw(emptyRect);
}

// Only stores the count in the coin cell; showCoins does the drawing. Without holdings the cell
// keeps what it had.
void PileWindow::showCoinCount() {
    if (playerHoldings)
        coins->setCoins(pilePlace == PilePlace::ground ? playerHoldings->groundCoinCount()
                                                       : playerHoldings->counterCoinCount());
}

// The corpse pile's entry takes the host's count, kept whole; the first
// entry cell and every item cell that show it are drawn again.
void PileWindow::showCorpseCount() {
    DrawBracket bracket(screenAreaOf(*this, boundsRect));
    PortKeeper keep;
    PileObject& shown = pile();
    shown.entryList.storeCorpseCount(playerHoldings ? playerHoldings->corpses() : 0);
    // Answers true only when it drew, so a corpse cell that is not showing does not end the entry
    // search below.
    const auto redraw = [](PileCellView& cell) {
        if (cell.itemCode() != corpseItemCode || !cell.isShowing())
            return false;
        cell.refresh();
        cell.draw(emptyRect);
        return true;
    };
    // The loop ends at the first cell without an entry. With entries in cells 0 to 2 and the
    // corpse in cell 1, cell 0 is passed over, cell 1 is drawn and cell 2 is not looked at.
    for (int i = 0; i < PileList::visibleCells && shown.entryList.cell(i).entry(); ++i)
        if (redraw(shown.entryList.cell(i)))
            break;
    for (int i = 0; i < PileList::visibleCells && shown.slotList.cell(i).entry(); ++i)
        redraw(shown.slotList.cell(i));
}
