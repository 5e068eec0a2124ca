// The two hand cells of the status panel, showing what the character holds.
// An item dragged out of a hand and released somewhere becomes one host
// command: a swap of hands, a move into a container, wearing it, a drop on
// the ground or the counter, a sale or a throw at a map cell; a double click
// asks the host to describe it.
#pragma once

#include "containers/item_slot_view.h"
#include "core/character_message_sink.h"
#include "toolkit/picture.h"

#include <cstdint>

class CharacterRecord;

class HandSlotView final : public ContainerSlotView {
  public:
    static constexpr int32_t cellSize = 66;

    HandSlotView(Hand hand, CharacterRecord& record);
    ~HandSlotView() override;

    void setHandPicture(uint16_t number);
    // The host's hand letter.
    void setHeldItem(uint16_t code);
    void drawBackground() override;
    // The hand's picture, then the item unless the hand is empty or the cell
    // selected: what the status panel draws for the hand, and the cell's own
    // redraws through draw.
    void drawItem();
    void draw(const Rect&) override { drawItem(); }
    int32_t handleMouse(const InputEvent& event) override;
    void moveTo(int32_t x, int32_t y) override;

    char letter() const { return hand == Hand::left ? 'L' : 'R'; }

  private:
    void dropOn(const InputEvent& event);
    void dropOnMap(const InputEvent& event);
    void describeOnDoubleClick(ItemSlotView*& source);

    Hand hand;
    CharacterRecord& character;
    SafePicture* handPicture = nullptr;
};
