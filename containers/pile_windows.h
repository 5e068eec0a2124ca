// The ground and counter windows: for their pile, the column of piles lying
// there and the column of items of the opened pile, five cells each, the
// coins lying there, drop buttons for the sack, pouch and belt, and a close
// button in each corner. The ground window also shows the corpse count.
#pragma once

#include "containers/container_windows.h"
#include "containers/pile_object.h"
#include "core/holdings_message_sink.h"

#include <array>

class GameButton;

// One cell of a pile column: the entry's item and its count.
struct DropPlace;

class PileCellView : public ContainerSlotView {
  public:
    // No entry: the cell is empty.
    void setEntry(const PileEntry* shown);
    const PileEntry* entry() const { return shownEntry; }
    void draw(const Rect& area) override;
    void drawBackground() override;
    // The count drawn: the corpse pile shows the host's corpse count.
    int32_t shownCount() const;

    // 'g' in the ground window, 'c' in the counter window.
    void setKind(char pileKind) { kind = pileKind; }

  protected:
    PileObject* pile() const;
    // The take of one of the cell's items into the hand.
    void sendTake(char hand) const;
    // The move after a take by the target's rules; notes the counter and
    // ground moves; false when the take ends there (a hand, the figure,
    // the inventory, a creature).
    bool sendMoves(const DropPlace& place, char hand, bool& counterMove, bool& groundMove) const;
    // Where the drop landed; none in the cell's own window away from its
    // three buttons.
    DropPlace place(Point release) const;
    void sendPileRequest(int32_t number) const;
    void setLookFlag() const;

    const PileEntry* shownEntry = nullptr;
    char kind = 'g';
};

// A pile lying there: a click opens it, a drag takes it.
class PileEntryView : public PileCellView {
  public:
    int32_t handleMouse(const InputEvent& event) override;
};

// An item of the opened pile: a drag takes one, or all with Ctrl.
class PileSlotView : public PileCellView {
  public:
    int32_t handleMouse(const InputEvent& event) override;
};

// The coins lying on the ground or the counter.
class PileCoinView : public ContainerSlotView {
  public:
    PileCoinView() { code = coinItemCode; }
    void setCoins(int32_t count) { coins = count; }
    int32_t shownCoins() const { return coins; }
    // Coins lying there can be pressed and dragged.
    int32_t handleMouse(const InputEvent& event) override;
    void draw(const Rect& area) override;
    void drawBackground() override;

  private:
    int32_t coins = 0;
};

class PileWindow : public ContainerWindow {
  public:
    PileWindow(PilePlace place, int32_t x, int32_t y);
    // Empties the pile's lists and lets them go with the window.
    ~PileWindow() override;

    PilePlace place() const { return pilePlace; }
    // The pile's listing applied to the cells.
    void refreshEntries();
    void refreshItems();
    void showCoins();
    // The ground's corpse pile shows the host's corpse count, whole.
    void showCorpseCount();
    // The first cells: scrolling moves what they show.
    void scrollEntries(int32_t steps);
    void scrollItems(int32_t steps);

    PileEntryView& entryCell(int i) { return entryCells[static_cast<std::size_t>(i)]; }
    PileSlotView& itemCell(int i) { return itemCells[static_cast<std::size_t>(i)]; }
    PileCoinView& coinCell() { return coins; }
    // The drop buttons: into the sack, the pouch and the belt.
    GameButton* sackButton = nullptr;
    GameButton* pouchButton = nullptr;
    GameButton* beltButton = nullptr;

  private:
    PileObject* pile() const;
    template <typename Cells> void assign(PileList& list, Cells& cells);
    template <typename Cells> void refreshList(PileList& list, Cells& cells);
    void redrawCell(PileCellView& cell);

    PilePlace pilePlace;
    std::array<PileEntryView, PileList::visibleCells> entryCells;
    std::array<PileSlotView, PileList::visibleCells> itemCells;
    PileCoinView coins;
};
