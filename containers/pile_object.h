// The piles on the ground under the player and on the shop counter: the
// host's listing of the piles lying there, the items of the one pile the
// player opened, and the takes queued by a pile drag that the item listing
// drains. The lists are widgets of five cells that the ground and counter
// windows show while they are open; the entries are fixed arrays, so no
// allocation happens while listings arrive.
#pragma once

#include "containers/pile_cells.h"
#include "toolkit/vx_composite.h"

#include <array>
#include <cstdint>

class PileList : public VXComposite {
  public:
    static constexpr int capacity = 255;
    static constexpr int visibleCells = 5;
    static constexpr int32_t cellGap = 82;

    PileList();
    // Empties the list, and its cells show nothing until they are assigned
    // again: a cell left on a cleared entry would still draw and take its
    // item.
    void reset();
    // Appends unless full; answers whether it did.
    bool append(uint8_t number, uint16_t code, uint8_t count, const ActionMask& mask);
    int count() const { return used; }
    const PileEntry& entry(int index) const { return entries[static_cast<std::size_t>(index)]; }
    // The corpse pile's entry takes the host's count; the walk stops at the
    // first entry without a code.
    void storeCorpseCount(int32_t corpses);
    void hide() { drawEnabled = false; }
    void show() { drawEnabled = true; }
    // The five cells, only while drawing is enabled.
    void draw(const Rect& area) override;
    void drawVisible(const Rect& area) { draw(area); }
    // Moves what the cells show by n entries and draws the list.
    virtual void scrollForward(int32_t n);
    virtual void scrollBack(int32_t n);
    // Ends a drag that started on one of the cells.
    void endCellDrags();
    // Cell i shows entry firstVisible + i, or nothing past the end.
    void assignCells();
    virtual PileCellView& cell(int i) = 0;
    // The opened pile's number is to be asked for again at the next item listing.
    void publishCurrentNumber() const;
    static void clearLastPileNumber();

    int firstVisible = 0;
    int32_t currentNumber = PileEntry::noNumber;
    bool drawEnabled = false;

  protected:
    // The cells in one column, 82 pixels apart; the list owns them.
    template <typename Cell> void makeCells(std::array<Cell*, visibleCells>& cells, char kind) {
        for (int i = 0; i < visibleCells; ++i) {
            auto* made = new Cell(kind);
            made->moveTo(4, cellGap * i);
            add(made);
            cells[static_cast<std::size_t>(i)] = made;
        }
    }

  private:
    void scrollTo(int first);
    void emptyEntries();

    std::array<PileEntry, capacity> entries;
    int used = 0;
};

// The piles lying there.
class PileEntryList : public PileList {
  public:
    explicit PileEntryList(char kind) { makeCells(cells, kind); }
    PileEntryView& cell(int i) override { return *cells[static_cast<std::size_t>(i)]; }

  private:
    std::array<PileEntryView*, visibleCells> cells{};
};

// The items of the opened pile.
class PileSlotList : public PileList {
  public:
    explicit PileSlotList(char kind) { makeCells(cells, kind); }
    PileSlotView& cell(int i) override { return *cells[static_cast<std::size_t>(i)]; }

  private:
    std::array<PileSlotView*, visibleCells> cells{};
};

class PileObject {
  public:
    // kind: 'g' the ground, 'c' the counter.
    explicit PileObject(char kind);

    char kind() const { return pileKind; }
    void clearEntries() { entryList.reset(); }
    void clearItems() { slotList.reset(); }
    // A pile lying here (number: the host's pile number minus one); coins
    // are shown apart and never listed.
    void appendEntry(uint8_t number, uint16_t code, uint8_t count, const ActionMask& mask);
    void setCurrentNumber(int32_t number) { entryList.currentNumber = number; }
    int32_t currentNumber() const { return entryList.currentNumber; }
    // An item of the opened pile: queued takes go out for it first.
    void addItem(uint16_t code, uint8_t count);
    // The count of the pile the host numbers n; 0 when it is not listed.
    int pileCount(int n) const;
    void setPendingTakes(int32_t n) { pendingTakes = n; }
    int32_t queuedTakes() const { return pendingTakes; }
    // The take's text up to the item code.
    void setQueuedText(const char* text);
    void setFollowUpMove(char source, char target) {
        followUpSource = source;
        followUpTarget = target;
    }
    void setLookPending(bool value) { lookPending = value; }
    // The animation level changed: the shown cells start their animations
    // again and the showing lists are drawn.
    void redrawLists();

    // Both lists' widgets belong to the pile; a window shows them while open.
    PileEntryList entryList;
    PileSlotList slotList;

  private:
    char pileKind;
    bool lookPending = false;
    int32_t pendingTakes = 0;
    char followUpSource = 0;
    char followUpTarget = 0;
    char queuedText[256] = {};
};

// The ground's and the counter's piles, made by the application.
extern PileObject* groundPile;
extern PileObject* counterPile;
// The host number of a pile whose item listing is to be asked for again
// when the next item listing arrives; 0 for none.
extern uint32_t lastPileNumber;

// The thumb of a scroll strip over a list of count entries, five shown.
struct ScrollGeometry {
    int32_t steps = 1;
    float pixelsPerStep = 0;
    int32_t thumbLength = 0;
    int32_t segmentCount = 0;
    int32_t travel = 0;
    static ScrollGeometry forCount(int32_t count, int32_t maxPosition, int32_t troughHeight,
                                   int32_t segmentHeight);
};
