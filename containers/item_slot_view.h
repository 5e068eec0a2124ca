// Item cells: one item shown as a 64 by 64 picture that the player selects,
// drags and drops elsewhere, or double-clicks to have it described. Every
// item cell shares one press, drag and release protocol and one drag state:
// one press at a time in the whole client.
#pragma once

#include "containers/item_code.h"
#include "core/action_mask.h"
#include "core/holdings_drag_source.h"
#include "map/object_animation.h"
#include "toolkit/lifetime.h"
#include "toolkit/rect.h"
#include "toolkit/vx_widget.h"

#include <cstdint>

class Picture;
class PictureCache;
struct grafport;
class Pixmap;
class SafePicture;
struct InputEvent;

class ItemSlotView : public VXWidget, public DraggedItem {
  public:
    // What handleMouse answers.
    static constexpr int32_t eventUsed = 0;
    static constexpr int32_t eventNotUsed = 1;
    static constexpr int32_t pressEnded = 2;

    ItemSlotView();
    ~ItemSlotView() override;

    // The cell's background (or selected look) under the item.
    virtual void drawBackground();
    // The press, drag and release protocol; pressEnded when a left release
    // ended a press on this cell (dropContainer and dropView then tell where).
    virtual int32_t handleMouse(const InputEvent& event);
    void moveBy(int32_t dx, int32_t dy) override;
    void moveTo(int32_t x, int32_t y) override;
    virtual void selectAllOfKind() {}
    virtual void deselectAllOfKind() {}
    virtual void performAction(int32_t, int32_t, int32_t, int32_t, uint16_t) {}
    virtual void openActionMenu(const InputEvent&) {}

    int32_t handleEvent(const InputEvent& event) override;

    void initAnimation();
    int32_t ignoreNotice(int32_t) { return 0; }
    // Ends the press at once when this cell is the drag source.
    void endDrag();
    // Around other output over the dragged picture (the draw bracket).
    void hideDragPicture() override;
    void showDragPicture() override;
    bool overlapsDragPicture(const Rect& area) const override { return containsPoint(area); }
    // r overlaps the dragged picture's rectangle.
    bool containsPoint(const Rect& r) const;
    void highlight();
    void unhighlight();

    bool isSelected() const { return selected; }
    bool isEmpty() const { return code == emptyItemCode; }
    uint16_t itemCode() const { return code; }
    uint16_t pictureCode() const { return code; }
    const ActionMask& actionMask() const { return mask; }
    bool wasDragged() const { return dragged; }
    void clearDragged() { dragged = false; }
    Rect pictureRect() const { return pictureArea; }
    const ObjectAnimation& animation() const { return itemAnimation; }
    // Tells a handler whether the cell outlived a call that runs the event
    // loop or closes its window (a prompt, a dialog).
    Lifetime::Watch watch() const { return lifetime.watch(); }

  protected:
    // Refreshes the cell and draws it whole when it shows.
    void redrawWhole();
    // The same inside the draw bracket, for a redraw during a press.
    void redrawBracketed();
    // The double-click test around the protocol, for the drop handlers:
    // answers the drag source whose drop the handler is to carry out, null
    // when there is none (no release, or a double click, which sent the
    // describe text formatted with the slot, unless describeFormat is null).
    ItemSlotView* pressOrDescribe(const InputEvent& event, int32_t& answer, const char* describeFormat,
                                  int slot);
    // The end of every drop handler: the source becomes the last clicked cell.
    static void finishDrop(ItemSlotView* source);

    uint16_t code = emptyItemCode;
    ActionMask mask;
    bool dragged = false;
    Rect pictureArea;
    bool selected = false;
    ObjectAnimation itemAnimation;

  private:
    Lifetime lifetime;

    int32_t pressLeft(const InputEvent& event);
    int32_t releaseLeft(const InputEvent& event);
    int32_t movePointer();
    // The draw bracket has the picture off the screen.
    bool pictureTakenOff() const;
    void restoreUnderPicture();
    // Saves the screen under the picture's place and draws it there.
    void putPictureAtPosition();
    void freeDragPicture();
};

// The current port again at the end of a scope.
class PortKeeper {
  public:
    PortKeeper();
    ~PortKeeper();
    PortKeeper(const PortKeeper&) = delete;
    PortKeeper& operator=(const PortKeeper&) = delete;

  private:
    grafport* saved;
};

// The shared drag state.
extern ItemSlotView* dragSource;
extern ItemSlotView* pressedView;
extern SafePicture* dragPicture;
extern Pixmap* dragBackground;
extern int32_t dragPictureX, dragPictureY;
extern int32_t dragGrabOffsetX, dragGrabOffsetY;
extern VXWidget* dropContainer;
extern VXWidget* dropView;
extern ItemSlotView* lastClickedView;
extern uint32_t lastClickTime;
extern int16_t shiftSelectionCount;
extern int16_t kindSelectionActive;
inline ItemSlotView* currentDragSource() {
    return dragSource;
}

// The running drag of the item cells, for the draw bracket.
HoldingsDragSource& itemCellDrags();

// Every drag global that points at going or into it (a cell, or a window
// with its cells) is cleared, a drag from there ended first; every cell and
// window calls it as it goes, so no global outlives its object.
void forgetDragState(VXWidget& going);

// Where a container cell takes its background: the window that shows it.
class CellBackdrop {
  public:
    virtual ~CellBackdrop() = default;
    // Puts the window's background under the cell's bounds on the current port.
    virtual void paintUnder(const Rect& bounds) = 0;
};

// Copies the part of a window's background picture under bounds onto the
// current port, at bounds.
void paintPictureUnder(Picture& background, const Rect& bounds);

// The cell of a container slot, and of the pile and hand cells.
class ContainerSlotView : public ItemSlotView {
  public:
    ContainerSlotView();
    ~ContainerSlotView() override;
    ContainerSlotView(const ContainerSlotView&) = delete;
    ContainerSlotView& operator=(const ContainerSlotView&) = delete;

    int32_t handleMouse(const InputEvent&) override { return eventNotUsed; }
    void moveTo(int32_t x, int32_t y) override;
    void draw(const Rect& area) override;
    // Stores a new item with the actions the host allows on it.
    virtual void setItem(uint16_t newCode, const ActionMask& actions);
    void pointerEnter() override;
    void pointerLeave() override;
    // The selected look: the item framed by a dotted line.
    virtual void renderDragPicture();
    // The item's current frame at the cell's corner.
    void drawItemPicture();

    void setBackdrop(CellBackdrop* window) { backdrop = window; }

  protected:
    // The window's background under the cell, or the cell's colour.
    void paintBackdrop();
    CellBackdrop* backdrop = nullptr;
};

enum class HeldContainer : uint8_t { inventory, belt, locker, sack, pouch };

// The cells of the five containers. The background is the window's piece
// under the cell and the selected look; the item is drawn over it unless the
// cell is selected. The drop handlers come with each container.
class HeldSlotView : public ContainerSlotView {
  public:
    void drawBackground() override;
    void draw(const Rect& area) override;
    int32_t handleMouse(const InputEvent& event) override;
    // The index of the cell in its container.
    void setSlot(int index) { slotIndex = index; }
    int slot() const { return slotIndex; }
    virtual HeldContainer container() const = 0;

  protected:
    // The describe command's format ("DESCRIBE SACK %d"); null sends none.
    virtual const char* describeFormat() const = 0;
    // The drop of a press that started on this cell, turned into commands by
    // the rules of the container; at the release point (screen).
    virtual void dropFrom(ItemSlotView* source, Point release);
    // Shown after the drop: a refusal of a full container, the thanks of a sale.
    const char* pendingRefusal = nullptr;
    bool saleMade = false;
    int slotIndex = 0;
};

class InventorySlotView : public HeldSlotView {
  public:
    // The item action menu of the item at the event's point.
    void openActionMenu(const InputEvent& event) override;
    HeldContainer container() const override { return HeldContainer::inventory; }

  protected:
    const char* describeFormat() const override { return "DESCRIBE INVENTORY %d"; }
};
class BeltSlotView : public HeldSlotView {
  public:
    HeldContainer container() const override { return HeldContainer::belt; }

  protected:
    const char* describeFormat() const override { return "DESCRIBE BELT %d"; }
    void selectAllOfKind() override;
    void deselectAllOfKind() override;
};
class PouchSlotView : public HeldSlotView {
  public:
    HeldContainer container() const override { return HeldContainer::pouch; }

  protected:
    const char* describeFormat() const override { return "DESCRIBE POUCH %d"; }
    void selectAllOfKind() override;
    void deselectAllOfKind() override;
};
class SackSlotView : public HeldSlotView {
  public:
    // The item action menu of the item at the event's point.
    void openActionMenu(const InputEvent& event) override;
    HeldContainer container() const override { return HeldContainer::sack; }

  protected:
    const char* describeFormat() const override {
        return code == coinItemCode ? nullptr : "DESCRIBE SACK %d";
    }
    void selectAllOfKind() override;
    void deselectAllOfKind() override;
};
class LockerSlotView : public HeldSlotView {
  public:
    // The item action menu of the item at the event's point.
    void openActionMenu(const InputEvent& event) override;
    HeldContainer container() const override { return HeldContainer::locker; }

  public:
    // A code equal to the one held changes nothing.
    void setItem(uint16_t newCode, const ActionMask& ignored) override;

  protected:
    const char* describeFormat() const override { return "DESCRIBE LOCKER %d"; }
    void selectAllOfKind() override;
    void deselectAllOfKind() override;
};
