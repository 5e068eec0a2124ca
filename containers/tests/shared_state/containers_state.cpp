// The holdings' state that tests change: the holdings and piles, the links
// upward, the item pictures and the drag state of the item cells.
#include "containers/action_menu.h"
#include "containers/holdings_links.h"
#include "containers/item_slot_view.h"
#include "containers/pile_object.h"
#include "containers/player_holdings.h"
#include "testing/shared_state.h"

namespace {

const bool holdingsKept =
    test_support::keepValues(playerHoldings, groundPile, counterPile, lastPileNumber, actionMenuContext,
                             holdingsCommands, handSlots, gameApplication, serviceWindows, playHoldingsSound);
const bool dragKept =
    test_support::keepValues(dragSource, pressedView, dragPicture, dragBackground, dragPictureX, dragPictureY,
                             dragGrabOffsetX, dragGrabOffsetY, dropContainer, dropView, lastClickedView,
                             lastClickTime, shiftSelectionCount, kindSelectionActive);

} // namespace
