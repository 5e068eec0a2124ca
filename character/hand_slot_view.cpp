// The hand cells and their drop rules.
#include "character/hand_slot_view.h"

#include "character/character_record.h"
#include "character/hand_drop_targets.h"
#include "character/status_panel.h"
#include "containers/container_drops.h"
#include "containers/holdings_links.h"
#include "containers/item_code.h"
#include "containers/player_holdings.h"
#include "core/draw_bracket.h"
#include "core/game_archive.h"
#include "frontend/services/client_size.h"
#include "map/critter_table.h"
#include "map/map_view.h"
#include "panels/command_line.h"
#include "platform/tick_clock.h"
#include "resources/record_types.h"
#include "toolkit/input_event.h"
#include "toolkit/port_wrappers.h"

#include <cstdio>
#include <string>

// Draws the two hand cells and turns the end of a drag or click into host commands. handleMouse
// leaves the press and drag to ItemSlotView and acts once that reports the press ended, choosing
// by dropView: the cell itself may mean a double click, the other hand a swap, the figure wearing
// the item. Any other view goes to dropOn, which asks handDropTargets what was hit and passes main
// screen drops on to dropOnMap. On the drawing side, a changed item repaints the whole parent
// panel, and the cell draws its background before its item.
HandDropTargets* handDropTargets = nullptr;

namespace {

uint32_t clockNow() {
    return static_cast<uint32_t>(platform::tickCount());
}

// Coins get two exceptions in dropOn: they may go to a container with no free slot, and a shop
// drop of them sends nothing.
bool isCoins(uint16_t code) {
    return code == coinItemCode;
}

// The prefix byte, then "UT", the hand's letter and a carriage return, as
// four sends: wearing the item.
void sendWear(char hand) {
    if (CommandSender* sender = holdingsCommands.sender) {
        // The zero ends the one-letter string that sendString reads.
        const char tail[] = {hand, 0};
        sender->sendByte(holdingsCommands.prefix).sendString("UT").sendString(tail).sendByte('\r');
    }
}

} // namespace

HandSlotView::HandSlotView(Hand whichHand, CharacterRecord& record) : hand(whichHand), character(record) {
    // Code 0 stands for an empty hand, for which drawItem paints just the background.
    code = 0;
    setSize(cellSize, cellSize);
    borderWidth = 1;
    pictureArea = Rect::fromOriginSize(0, 0, 64, 64);
}

HandSlotView::~HandSlotView() {
    delete handPicture;
}

// The cell owns the picture and replaces it here without redrawing; the first call deletes a null
// pointer, which is harmless.
void HandSlotView::setHandPicture(uint16_t number) {
    delete handPicture;
    handPicture = new SafePicture(gameArchive.get(), archiveTagHandle(ArchiveTag::dobs), number);
}

void HandSlotView::moveTo(int32_t x, int32_t y) {
    ContainerSlotView::moveTo(x, y);
    pictureArea = Rect::fromOriginSize(x + 3, y + 3, 64, 64);
}

// The code is stored even while the cell is hidden, and a later draw picks it up.
void HandSlotView::setHeldItem(uint16_t newCode) {
    code = newCode;
    initAnimation();
    if (isShowing() && parent()) {
        // The panel draws over all of itself.
        DrawBracket bracket(screenAreaOf(*parent(), parent()->bounds()));
        refresh();
        parent()->draw(boundsRect);
    }
}

void HandSlotView::drawBackground() {
    // Every draw of the cell starts here; one that is not the panel's own
    // repaint leaves the face's part over the cell to the panel's next pass.
    if (StatusPanel* panel = character.statusPanel)
        panel->partDrawnAlone();
    refresh();
    if (handPicture)
        drawPicture(handPicture, boundsRect.left + borderWidth, boundsRect.top + borderWidth);
    // While the cell is selected the drag picture is rendered here, and drawItem leaves out the
    // item's normal picture.
    if (isSelected())
        renderDragPicture();
}

void HandSlotView::drawItem() {
    refresh();
    drawBackground();
    if (code != 0 && !isEmpty() && !isSelected())
        drawItemPicture();
}

void HandSlotView::describeOnDoubleClick(ItemSlotView*& source) {
    // Milliseconds become clock ticks at 100 a second: 500 ms gives 50 ticks.
    const uint32_t doubleClickTicks = static_cast<uint32_t>(BXIGetDoubleClickTime()) * 100 / 1000;
    if (dropView == this && lastClickedView == this && clockNow() - lastClickTime < doubleClickTicks) {
        sendPrefixedCommand((std::string("DESCRIBE ") + letter() + "\r").c_str());
        lastClickedView = nullptr;
        lastClickTime = 0;
        // With source cleared, handleMouse does not record this click, so a third quick click
        // starts a new pair instead of describing again.
        source = nullptr;
    }
    if (dropView == this && lastClickedView != this)
        lastClickTime = clockNow();
}

// Targets are tried in order: a creature under the release gets a sale, a map cell a throw, and
// whatever is left drops the item on the ground.
void HandSlotView::dropOnMap(const InputEvent& event) {
    const Point release = event.position();
    const int32_t creature = creatureUnder(release);
    if (creature >= 0) {
        sendSale(letter(), creature);
        return;
    }
    if (mapView) {
        // The conversion below takes no port, so the map view is made current first.
        mapView->refresh();
        Point at = release;
        at.globalToLocal();
        const int32_t cell = mapView->clickableCellAt(at);
        if (cell != -1) {
            char text[40];
            std::snprintf(text, sizeof text, hand == Hand::right ? "throw right #%d" : "throw left #%d",
                          cell);
            // A line of its own: what the player has half typed stays in the field.
            if (commandLine)
                commandLine->sendCommand(text);
            // The release counts as used up by the cell even without a command line, so the item
            // is not dropped on the ground as well.
            return;
        }
    }
    sendMoveCommand(letter(), 'G', -1);
    sendPrefixedCommand("look g\r");
}

void HandSlotView::dropOn(const InputEvent& event) {
    const HandDropTarget target =
        handDropTargets ? handDropTargets->targetOf(dropContainer, dropView) : HandDropTarget::none;
    // A full container is caught here before any command goes out: with 0 free slots an ordinary
    // item brings up the refusal text, while coins are still sent.
    const auto moveUnlessFull = [&](char letterOfTarget, int freeSlots, const char* refusal) {
        if (freeSlots == 0 && !isCoins(code)) {
            // Nothing is sent: the advisor tells why.
            if (gameApplication)
                gameApplication->showRefusal(refusal);
            return;
        }
        sendMoveCommand(letter(), letterOfTarget, -1);
    };
    // Without holdings the free count is taken as 1, so the move is sent.
    PlayerHoldings* holdings = playerHoldings;
    switch (target) {
    case HandDropTarget::inventory:
        sendWear(letter());
        break;
    case HandDropTarget::sack:
        moveUnlessFull('S', holdings ? holdings->freeSackSlots() : 1, "Your sack is full.");
        break;
    case HandDropTarget::pouch:
        moveUnlessFull('P', holdings ? holdings->freePouchSlots() : 1, "Your pouch is full.");
        break;
    case HandDropTarget::belt:
        moveUnlessFull('B', holdings ? holdings->freeBeltSlots() : 1, "Your belt is full.");
        break;
    case HandDropTarget::locker:
        moveUnlessFull('L', holdings ? holdings->freeLockerSlots() : 1, "Your locker is full.");
        break;
    case HandDropTarget::counter:
        sendMoveCommand(letter(), 'C', -1);
        sendPrefixedCommand("look c\r");
        break;
    case HandDropTarget::ground:
        sendMoveCommand(letter(), 'G', -1);
        sendPrefixedCommand("look g\r");
        break;
    case HandDropTarget::mainScreen:
        dropOnMap(event);
        break;
    case HandDropTarget::shop:
        if (!isCoins(code)) {
            sendSale(letter(), critterTable ? critterTable->selectedIndex() : -1);
        }
        break;
    case HandDropTarget::none:
        break;
    }
}

int32_t HandSlotView::handleMouse(const InputEvent& event) {
    clearQueuedPileTakes();
    // The drag source is read before the base handler runs, because it is needed after that call
    // to record the click.
    ItemSlotView* source = dragSource;
    int32_t answer = ItemSlotView::handleMouse(event);
    refresh();
    if (answer != pressEnded)
        return answer;
    unhighlight();
    answer = eventUsed;
    if (!dropView || dropView == this) {
        describeOnDoubleClick(source);
    } else {
        // From here on the status panel must exist, as its hands and figure are compared with
        // dropView.
        StatusPanel* panel = character.statusPanel;
        HandSlotView* other = hand == Hand::right ? panel->leftHand : panel->rightHand;
        if (dropView == other) {
            sendPrefixedCommand("swap\r");
            return answer;
        }
        if (dropView == panel->figureView) {
            sendWear(letter());
        } else {
            dropOn(event);
        }
    }
    dropView = nullptr;
    dropContainer = nullptr;
    // The recorded view is what lets the next release on the same cell count as a double click.
    if (source)
        lastClickedView = source;
    return answer;
}
