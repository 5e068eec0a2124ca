// The ground and counter windows: for their pile, the column of piles lying
// there and the column of items of the opened pile, each with its scroll
// strip, the coins lying there, drop buttons for the sack, pouch and belt,
// and a close button in each corner. The ground window also shows the
// corpse count.
#pragma once

#include "containers/container_windows.h"
#include "containers/pile_object.h"
#include "core/holdings_message_sink.h"

class ScrollStrip;

class PileWindow : public ContainerWindow {
  public:
    PileWindow(PilePlace place, int32_t x, int32_t y);
    // Empties the pile's lists and lets them go with the window.
    ~PileWindow() override;

    PilePlace place() const { return pilePlace; }
    // The strips back to no entries while a listing arrives.
    void clearEntryStrip();
    void clearItemStrip();
    // The pile's listing applied to the cells.
    void refreshEntries();
    void refreshItems();
    void showCoins();
    // The ground's corpse pile takes the host's corpse count, whole.
    void showCorpseCount();

    PileEntryView& entryCell(int i);
    PileSlotView& itemCell(int i);
    CoinSlotView& coinCell() { return *coins; }
    ScrollStrip& entryScroll() { return *entryStrip; }
    ScrollStrip& itemScroll() { return *itemStrip; }
    // The drop buttons: into the sack, the pouch and the belt.
    PanelButton* sackButton = nullptr;
    PanelButton* pouchButton = nullptr;
    PanelButton* beltButton = nullptr;

  private:
    PileObject& pile() const;
    void showCoinCount();
    void refreshList(PileList& list, ScrollStrip& strip);

    PilePlace pilePlace;
    // Children of the window's panel.
    ScrollStrip* entryStrip = nullptr;
    ScrollStrip* itemStrip = nullptr;
    CoinSlotView* coins = nullptr;
};
