// The cells of the ground and counter windows: the piles lying there, the
// items of the opened pile, the coins lying there, and the picture buttons
// that light up under the pointer and take drops into the sack, pouch and
// belt.
#pragma once

#include "containers/item_slot_view.h"
#include "toolkit/picture_composites.h"

#include <cstdint>

class PileObject;
class TextView;
struct DropPlace;

// One entry of a pile list.
struct PileEntry {
    static constexpr uint8_t noNumber = 0xff;
    // In the list of piles the host's pile number minus one; in the list of
    // an opened pile's items the host's number of that pile.
    uint8_t number = 0;
    // The listing's count; the ground's corpse pile takes the host's corpse
    // count, which may pass 255.
    int32_t count = 0;
    uint16_t code = 0;
    ActionMask mask;
};

// A cell of a pile column: the entry's item with its count at the top left.
class PileCellView : public ContainerSlotView {
  public:
    static constexpr uint16_t noPile = 0xffff;

    // kind: 'g' the ground's cells, 'c' the counter's.
    explicit PileCellView(char kind);
    ~PileCellView() override;

    // No entry: the cell is empty.
    void setEntry(const PileEntry* shown);
    const PileEntry* entry() const { return shownEntry; }
    uint16_t pileNumber() const { return shownPile; }
    // The entry's count, the one drawn; 0 without one.
    int32_t count() const { return shownEntry ? shownEntry->count : 0; }
    // The label as last drawn.
    const TextView& label() const { return *countLabel; }
    void drawBackground() override;
    void draw(const Rect& area) override;
    char pileKind() const { return kind; }

  protected:
    // A new entry shown: the item cells drop their selection.
    virtual void entryChanged() {}
    PileObject* pile() const;
    // The take of one of the cell's items into the hand.
    void sendTake(char hand) const;
    // The moves after a take by the target's rules; notes the counter and
    // ground moves.
    void sendMoves(const DropPlace& place, char hand, bool& counterMove, bool& groundMove) const;
    // Where the drop landed; none in the cell's own window away from its
    // three buttons.
    DropPlace place(Point release) const;
    void sendPileRequest(int32_t number) const;
    void setLookFlag() const;
    // "look" and the cell's kind.
    void sendLook() const;
    // After a change to the opened pile: its queued takes dropped, its number
    // kept for the next item listing while keepOpened, and its items asked
    // for again.
    void renewOpenedPile(bool keepOpened) const;

    const PileEntry* shownEntry = nullptr;
    uint16_t shownPile = noPile;
    char kind;
    TextView* countLabel;
};

// A pile lying there: a click opens it, a drag takes it.
class PileEntryView : public PileCellView {
  public:
    using PileCellView::PileCellView;
    int32_t handleMouse(const InputEvent& event) override;
};

// An item of the opened pile: a drag takes one, or all with Ctrl.
class PileSlotView : public PileCellView {
  public:
    using PileCellView::PileCellView;
    int32_t handleMouse(const InputEvent& event) override;
    void drawBackground() override;
    void draw(const Rect& area) override;
    // The item's actions at the event's point, for the player's own cell.
    void openActionMenu(const InputEvent& event) override;
    // A chosen action on the item: its command, then the pile's look and the
    // opened pile asked for again.
    void performAction(int32_t column, int32_t row, int32_t action, int32_t n, uint16_t itemCode) override;

  protected:
    void entryChanged() override { selected = false; }
};

// The coins lying on the ground or the counter, as text on the window's
// picture; a drag of them takes them into a hand.
class CoinSlotView : public ContainerSlotView {
  public:
    static constexpr int32_t width = 136;

    // framePicture: the window's background, not owned.
    explicit CoinSlotView(Picture* framePicture);
    ~CoinSlotView() override;

    void setCoins(int32_t count) { coins = count; }
    int32_t shownCoins() const { return coins; }
    int32_t handleMouse(const InputEvent& event) override;
    void drawBackground() override {}
    void renderDragPicture() override {}
    void draw(const Rect& area) override;
    void pointerEnter() override;
    void pointerLeave() override;

  private:
    // The drop of the coins; the kind is the cell's window's.
    void dropCoins(const InputEvent& event);

    TextView* coinLabel;
    int32_t coins = 0;
};

// The decimal count in the label, placed at where and drawn for the area.
void drawCountText(TextView& label, const Rect& where, int32_t count, const Rect& area);

// A drop target of the pile windows: picture id, lit (id + 1) while the
// pointer is over it, on the window's background.
class PanelButton : public PictureButtonPanel {
  public:
    // frame: the window that paints its background under the button.
    PanelButton(uint16_t id, CellBackdrop* frame);

    uint16_t pictureNumber() const { return pictureId; }
    void draw(const Rect& area) override;
    void pointerEnter() override;
    void pointerLeave() override;

  private:
    void redrawLit(bool lit);

    uint16_t pictureId;
    bool pictureLoaded = false;
    CellBackdrop* framePicture; // not owned
};
