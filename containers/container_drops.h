// What a drop of container cells sends: the take of each dragged item into
// a free hand, then the move of that hand to where the item was dropped.
#pragma once

#include "containers/item_slot_view.h"
#include "toolkit/rect.h"

// Where a drop landed, found from dropContainer and dropView.
enum class DropTarget : uint8_t {
    none,
    hand,
    figure,
    inventory,
    pouch,
    belt,
    sack,
    locker,
    counter,
    ground,
    creature,
    shop,
    bank,
    choice,
};

struct DropPlace {
    DropTarget target = DropTarget::none;
    // The hand dropped on: 'R' or 'L'.
    char hand = 0;
    // The creature's cell number.
    int32_t creature = -1;
    // Found by a button of a panel rather than by a window.
    bool byButton = false;
};

// The target of the drop now in dropContainer and dropView, released at the
// screen point; from the source's own container, its window is no target and
// its button is the screen holding the button.
DropPlace findDropPlace(HeldContainer source, Point release);
// The same for a source that is no container (the pile cells).
DropPlace findDropPlaceFrom(DropTarget own, Point release);

// The hand a drop takes into, after "swap\r" where the drop asks for it.
char chooseHand(const DropPlace& place, bool& bothHandsEmpty);
// "SELL", the hand, a blank, the creature's cell and "\r" after the prefix.
void sendSale(char hand, int32_t cell);
// The container's letter of a move ('P', 'B', 'S', 'L'), 0 for others.
char containerLetter(DropTarget target);
// Free slots of a container target, -1 for other targets.
int freeSlotsOf(DropTarget target);
// The refusal of a full container target.
const char* fullText(DropTarget target);

// The cell number of the creature drawn under the screen point, -1 for none.
int32_t creatureUnder(Point release);

struct DropOutcome {
    const char* refusal = nullptr;
    bool sold = false;
};

// The drop rules of the container cells: cell is the cell that handles the
// release, source the cell the drag started on.
DropOutcome dropContainerItems(HeldSlotView& cell, ItemSlotView* source, Point release);

// Every cell of the container unselected (the sack's with its coin cell).
void unhighlightContainer(HeldContainer container);
