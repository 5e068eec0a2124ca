#include "containers/item_slot_view.h"

ItemSlotView::ItemSlotView() {
    mask.clear();
}

ItemSlotView::~ItemSlotView() = default;

ContainerSlotView::ContainerSlotView() {
    setSize(64, 64);
}

void ContainerSlotView::setItem(uint16_t newCode, const ActionMask&) {
    code = newCode;
}

void LockerSlotView::setItem(uint16_t newCode, const ActionMask& ignored) {
    if (newCode != code)
        ContainerSlotView::setItem(newCode, ignored);
}
