// Item cells: one item shown as a 64 by 64 picture that the player selects,
// drags and drops elsewhere, or double-clicks to have it described.
#pragma once

#include "containers/item_code.h"
#include "core/action_mask.h"
#include "toolkit/vx_widget.h"

#include <cstdint>

class ItemSlotView : public VXWidget {
  public:
    ItemSlotView();
    ~ItemSlotView() override;

    bool isSelected() const { return selected; }
    bool isEmpty() const { return code == emptyItemCode; }
    uint16_t itemCode() const { return code; }
    uint16_t pictureCode() const { return code; }
    const ActionMask& actionMask() const { return mask; }

  protected:
    uint16_t code = emptyItemCode;
    ActionMask mask;
    bool selected = false;
};

// The cell of a container slot.
class ContainerSlotView : public ItemSlotView {
  public:
    ContainerSlotView();
    // Stores a new item; a container cell's mask stays clear.
    virtual void setItem(uint16_t newCode, const ActionMask& ignored);
};

class InventorySlotView : public ContainerSlotView {};
class BeltSlotView : public ContainerSlotView {};
class PouchSlotView : public ContainerSlotView {};
class SackSlotView : public ContainerSlotView {};
class LockerSlotView : public ContainerSlotView {
  public:
    // A code equal to the one held changes nothing.
    void setItem(uint16_t newCode, const ActionMask& ignored) override;
};
