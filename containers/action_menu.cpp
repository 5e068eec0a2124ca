/*
 * Turns an item's action mask into a pop-up menu and the chosen entry into either a call on an
 * owner cell or an "A" command. The context of the open menu sits in actionMenuContext; a choice
 * moves it to retiring, because the entry that chose belongs to the menu about to be deleted. The
 * context's own idle task then deletes it, and the same task clears away a menu that closed
 * without a choice.
 */
#include "containers/action_menu.h"

#include "containers/item_slot_view.h"
#include "containers/player_holdings.h"
#include "frontend/services/surface.h"
#include "toolkit/event_manager.h"

#include <cstdio>

// The index is the action number and also the bit position in the mask, so the order must not
// change: byte 1, bit 3 is action 8 + 3 = 11, "Appraise".
const char* const kItemActionLabels[itemActionCount] = {
    "Look At", "Take",    "Drop",     "Wear",     "Remove",        "Put in sack", "Break",    "Buy",
    "Sell",    "Give to", "Throw at", "Appraise", "Swap",          "Take all",    "Drop all", "Drink",
    "Fill",    "Open",    "Close",    "Read",     "Use",           "Set",         "Disarm",   "Light",
    "Douse",   "Eat",     "Form",     "Sweep",    "Put in locker",
};

ActionMenuContext* actionMenuContext = nullptr;

namespace {

constexpr int32_t menuFirstValue = 20;
constexpr uint16_t rightButtonSelector = 1;
constexpr uint32_t highlightColour = 0xff0000;

// Contexts whose choice was made inside their own entry's callback: freed at
// the next idle pass, once the entry has returned.
ActionMenuContext* retiring = nullptr;

} // namespace

ActionMenuContext::ActionMenuContext()
    : watch(&ActionMenuContext::checkClosed, this, &ActionMenuContext::closedDue) {
    if (eventManager)
        eventManager->addIdleTask(&watch);
}

ActionMenuContext::~ActionMenuContext() {
    if (eventManager)
        eventManager->removeIdleTask(&watch);
    // Both globals are cleared here, so neither a later choice nor the next retirement can reach a
    // freed context.
    if (actionMenuContext == this)
        actionMenuContext = nullptr;
    if (retiring == this)
        retiring = nullptr;
    delete menu;
}

int32_t ActionMenuContext::closedDue(int32_t) const {
    // The same test as in checkClosed; if the two differed, the task could come due without
    // freeing anything.
    return retiring == this || !menu || !menu->isOpen() ? idleDueNow : idleNotDue;
}

void ActionMenuContext::checkClosed() {
    // The destructor unregisters the very task that is running, and no member may be touched after
    // the delete.
    if (retiring == this || !menu || !menu->isOpen())
        delete this;
}

ActionMenuContext* ActionMenu::open(ActionMenuContext* context, Point point, uint16_t code,
                                    const ActionMask* mask, int32_t n, int32_t cell, ItemSlotView* owner) {
    context->menu = new PopupMenu(menuFirstValue, 0, 0, rightButtonSelector);
    context->code = code;
    // Only the address of the mask is kept; the entries are built from its bits below.
    context->actionMask = mask;
    context->itemNumber = n + 1;
    context->cell = cell;
    context->owner = owner;
    if (mask)
        for (int byte = 0; byte < ActionMask::byteCount; ++byte)
            for (int bit = 0; bit < 8; ++bit) {
                const int action = byte * 8 + bit;
                // Bits without a label are passed over: byte 3, bit 4 is action 28, the last one,
                // and bit 5 would be 29.
                if ((mask->byteAt(byte) >> bit & 1) && action < itemActionCount)
                    context->menu->addChild(new ActionMenuEntry(kItemActionLabels[action], action));
            }
    context->menu->moveTo(point.x, point.y);
    context->menu->popUp();
    return context;
}

void ActionMenu::perform(ActionMenuContext* context, int32_t action) {
    if (!context)
        return;
    // Cells are numbered along rows of nine, so playerMapCell, 40, gives column 4 and row 4.
    const int32_t column = context->cell % 9;
    const int32_t row = context->cell / 9;
    if (context->owner) {
        context->owner->performAction(column, row, action, context->itemNumber, context->code);
    } else {
        sendCommand(column, row, action, context->itemNumber, context->code);
    }
    // The entry that chose is still running: the menu goes at the next idle pass.
    if (actionMenuContext == context)
        actionMenuContext = nullptr;
    if (context->menu && context->menu->isOpen())
        context->menu->hide();
    // retiring holds a single context, so one still waiting there is freed before its place is
    // taken.
    if (retiring && retiring != context)
        delete retiring;
    retiring = context;
}

void ActionMenu::sendCommand(int32_t column, int32_t row, int32_t action, int32_t n, uint16_t code) {
    char text[64];
    std::snprintf(text, sizeof text, "A %d %d %d %d %d\r", column, row, action, n, code);
    sendPrefixedCommand(text);
}

void ActionMenu::openFor(Point point, uint16_t code, const ActionMask& mask, int32_t n) {
    // Freeing the open context first keeps to one menu; with none open this deletes null, which
    // does nothing.
    delete actionMenuContext;
    actionMenuContext =
        ActionMenu::open(new ActionMenuContext, point, code, &mask, n, playerMapCell, nullptr);
}

ActionMenuEntry::ActionMenuEntry(const char* labelText, int32_t action)
    : PopupMenuItem(rightButtonSelector), name(labelText), actionNumber(action), text(labelText) {
    setSize(text.width(), text.height());
    setCallback(new MemberCallback<ActionMenuEntry>(&ActionMenuEntry::choose, this));
}

void ActionMenuEntry::choose() {
    // An entry does not know its context. Whoever calls open must store the result in
    // actionMenuContext, as openFor does; once a choice has cleared it, a second choice does
    // nothing.
    ActionMenu::perform(actionMenuContext, actionNumber);
}

void ActionMenuEntry::highlight() {
    // A repeated call returns early and so causes no needless repaint.
    if (highlighted)
        return;
    highlighted = true;
    refresh();
    if (isShowing())
        draw(boundsRect);
}

void ActionMenuEntry::unhighlight() {
    if (!highlighted)
        return;
    highlighted = false;
    refresh();
    if (isShowing())
        draw(boundsRect);
}

void ActionMenuEntry::draw(const Rect&) {
    LockSurface();
    text.drawLine(boundsRect.left, boundsRect.top, highlighted ? highlightColour : 0);
    UnlockSurface(0);
}
