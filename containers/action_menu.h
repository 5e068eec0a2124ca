// The item action menu: a pop-up of the actions an item's mask allows, one
// entry per set bit among the 29 labelled actions; a choice sends the host
// the action command, or hands it to an owner cell. One menu at a time.
#pragma once

#include "core/action_mask.h"
#include "toolkit/callback.h"
#include "toolkit/font_text.h"
#include "toolkit/popup_menu.h"
#include "toolkit/rect.h"

#include <cstdint>

class ItemSlotView;

constexpr int itemActionCount = 29;
extern const char* const kItemActionLabels[itemActionCount];

struct ActionMenuContext {
    ActionMenuContext();
    ~ActionMenuContext();
    ActionMenuContext(const ActionMenuContext&) = delete;
    ActionMenuContext& operator=(const ActionMenuContext&) = delete;
    // Frees the context once its pop-up has closed without a choice.
    void checkClosed();
    // The pop-up closes only in a pass, so the watch is due only once it has.
    int32_t closedDue(int32_t now) const;

    uint16_t code = 0;
    const ActionMask* actionMask = nullptr;
    PopupMenu* menu = nullptr;
    int32_t itemNumber = 0;
    int32_t cell = 0;
    ItemSlotView* owner = nullptr;
    MemberCallback<ActionMenuContext> watch;
};

// The open menu's context, null when none is open.
extern ActionMenuContext* actionMenuContext;

class ActionMenu {
  public:
    // Builds and pops up the menu at point for the item; n + 1 is the number
    // the action command carries.
    static ActionMenuContext* open(ActionMenuContext* context, Point point, uint16_t code,
                                   const ActionMask* mask, int32_t n, int32_t cell, ItemSlotView* owner);
    // The choice: the owner performs it, else the action command goes out;
    // the context closes.
    static void perform(ActionMenuContext* context, int32_t action);
    // "A" with the map column and row, the action, the item number and code.
    static void sendCommand(int32_t column, int32_t row, int32_t action, int32_t n, uint16_t code);
    // The openers of the item cells: a new context (the open one is freed)
    // with the player's own map cell and no owner.
    static void openFor(Point point, uint16_t code, const ActionMask& mask, int32_t n);
};

class ActionMenuEntry : public PopupMenuItem {
  public:
    ActionMenuEntry(const char* labelText, int32_t actionNumber);
    void pointerEnter() override { highlight(); }
    void pointerLeave() override { unhighlight(); }
    void draw(const Rect& area) override;
    void choose();
    void highlight();
    void unhighlight();
    int32_t action() const { return actionNumber; }
    const char* labelText() const { return name; }

  private:
    const char* name;
    int32_t actionNumber;
    bool highlighted = false;
    FontText text;
};

// The player's own cell of the map, where the openers' actions point.
constexpr int32_t playerMapCell = 40;
