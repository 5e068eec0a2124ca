// The shop's stock, its rows and the window over the map; the purchase.
#include "character/shop_window.h"

#include "containers/action_menu.h"
#include "containers/holdings_links.h"
#include "containers/item_slot_view.h"
#include "containers/pile_cells.h"
#include "containers/player_holdings.h"
#include "core/draw_bracket.h"
#include "core/game_archive.h"
#include "map/critter_table.h"
#include "map/map_view.h"
#include "map/picture_cache.h"
#include "panels/advisor_manager.h"
#include "panels/game_button.h"
#include "panels/quantity_prompt.h"
#include "panels/text_view.h"
#include "resources/record_types.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/input_event.h"
#include "toolkit/picture.h"
#include "toolkit/picture_composites.h"
#include "toolkit/pixmap.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_constraint.h"

#include <algorithm>
#include <cstdio>

namespace {

// Lets the player buy from the shop. The stock owns the row widgets and their price labels for its
// whole life, and a window borrows them while it is open. A dragged row, when released, turns its
// drop target into a destination letter and passes it to the stock's purchase step, which settles
// the quantity by room and coins and then sends the host one buy command per item. The window must
// give the rows and labels back before its shell is deleted. A corner button merely raises a flag,
// and the idle task does the closing.
constexpr int32_t rowSize = 64;
constexpr int32_t boardSize = 528;
constexpr uint16_t boardPicture = 1001;
constexpr int32_t boardBandRows = 150;
constexpr uint16_t emptyRowPictureId = 4001;
constexpr int32_t emptyRowBandRows = 5;
constexpr uint16_t closeButtonPicture = 40005;
constexpr uint16_t sackButtonPicture = 40070;
constexpr uint32_t rowHelp = 1072;
constexpr uint32_t goldHelp = 1073;
constexpr uint32_t sackHelp = 1074;
constexpr int32_t labelFont = 6;
constexpr int32_t goldFont = 3;
constexpr int32_t centred = 2;
constexpr int32_t goldWidth = 136;
constexpr int16_t shopAdvisor = 1;

struct Place {
    int16_t x, y;
};

// Where each row stands on the board: five, four, two and two in four lines.
constexpr Place rowPlaces[ShopStock::rowLimit] = {
    {73, 103},  {153, 103}, {233, 103}, {313, 103}, {393, 103}, {73, 187},  {153, 187},
    {313, 187}, {393, 187}, {73, 271},  {393, 271}, {73, 355},  {393, 355},
};
constexpr Place cornerPlaces[4] = {{6, 6}, {6, 508}, {508, 6}, {509, 508}};

int32_t mv64Tag() {
    return archiveTagHandle(ArchiveTag::mv64);
}

// Without a critter table the cell is -1, and that number goes into the host commands as it
// stands.
int32_t selectedCell() {
    return critterTable ? critterTable->selectedIndex() : -1;
}

int32_t keeperFace() {
    return critterTable ? critterTable->shopKeeperPicture() : 0;
}

// The keeper speaks: advisor 1 with the keeper's face.
void keeperSays(const char* text) {
    // Without an advisor manager the words are dropped, and the caller carries on as if they had
    // been shown.
    if (!advisorManager)
        return;
    advisorManager->setFace(shopAdvisor, static_cast<int16_t>(keeperFace()), "ADVS");
    advisorManager->showMessage(shopAdvisor, text);
}

// A null widget matches nothing, not even another null. Without this, a release over no view would
// count as a hit on a button or window that does not exist.
bool is(const VXWidget* widget, const VXWidget* candidate) {
    return widget && widget == candidate;
}

VXWidget* panelButton(MainPanelButton which) {
    return gameApplication ? gameApplication->panelButton(which) : nullptr;
}

// Hands are not counted here: 'L' and 'R' fall to the default and give 0, so the purchase asks for
// room only when the destination is a container.
int freeSlots(char destination) {
    if (!playerHoldings)
        return 0;
    switch (destination) {
    case 's':
        return playerHoldings->freeSackSlots();
    case 'p':
        return playerHoldings->freePouchSlots();
    case 'b':
        return playerHoldings->freeBeltSlots();
    default:
        return 0;
    }
}

const char* fullText(char destination) {
    switch (destination) {
    case 's':
        return "Your sack is full";
    case 'p':
        return "Your pouch is full";
    default:
        return "Your belt is full";
    }
}

// Missing hand slots count as an empty right hand, which makes the right hand the one the purchase
// works with.
bool rightHandEmpty() {
    return !handSlots || handSlots->rightHandCode() == emptyItemCode;
}

} // namespace

ShopItemSlot::ShopItemSlot() {
    setSize(rowSize, rowSize);
    pictureArea = Rect::fromOriginSize(0, 0, rowSize, rowSize);
    colour[3] = 0;
    setSpareWord(1);
    setHelpId(rowHelp);
}

// The index is sent to the host as the row number in the buy and describe commands, so it must
// equal the row's position in the stock's array.
void ShopItemSlot::setOwner(ShopStock* stock, int index) {
    owner = stock;
    rowIndex = index;
}

// Stores the values without repainting. The price text lives in a separate label, which the stock
// sets alongside.
void ShopItemSlot::setRow(uint16_t newCode, int32_t newPrice, const ActionMask& actions) {
    code = newCode;
    unitPrice = newPrice;
    mask = actions;
}

// Restores the board's picture beneath the row by cutting out the part at the row's own bounds and
// drawing it in the same place. This works because row and picture share the board's coordinates.
void ShopItemSlot::drawBackground() {
    if (!backdrop)
        return;
    Pixmap piece = backdrop->subPicture(boundsRect);
    restoreScreenRect(Rect::fromOriginSize(boundsRect.left, boundsRect.top, piece.width(), piece.height()),
                      piece);
    piece.free();
}

void ShopItemSlot::draw(const Rect&) {
    grafport* port = currentPort();
    Rect previousClip;
    portBounds(port, previousClip);
    // The clip holds an oversized picture to the row's square, so it cannot spill over the price
    // label or a neighbouring row. The earlier clip is put back at the end.
    setPortClip(port, Rect::fromOriginSize(boundsRect.left, boundsRect.top, rowSize, rowSize));
    drawBackground();
    // The empty row's picture also stands in for a real item when there is no picture cache.
    if (!isEmpty() && itemPictureCache)
        itemPictureCache->draw(code, boundsRect.left, boundsRect.top, mv64Tag(), false, 0);
    else if (Picture* empty = owner ? owner->emptyRowPicture() : nullptr)
        empty->drawAt(boundsRect.left, boundsRect.top); // read band by band
    setPortClip(port, previousClip);
}

void ShopItemSlot::openActionMenu(const InputEvent& event) {
    ActionMenu::openFor(Point(event.x, event.y), code, mask, rowIndex);
}

// Windows are matched against the container of the drop, buttons and hands against the view
// itself. The sack has three targets: this window's sack button, the open sack and the main
// panel's button.
char ShopItemSlot::destination() const {
    ShopWindow* window = owner ? owner->window() : nullptr;
    const VXWidget* sackWindow = playerHoldings ? playerHoldings->sackDropWidget() : nullptr;
    const VXWidget* pouchWindow = playerHoldings ? playerHoldings->pouchDropWidget() : nullptr;
    const VXWidget* beltWindow = playerHoldings ? playerHoldings->beltDropWidget() : nullptr;
    if ((window && is(dropView, window->sackButton)) || is(dropContainer, sackWindow) ||
        is(dropView, panelButton(MainPanelButton::sack)))
        return 's';
    if (is(dropContainer, pouchWindow) || is(dropView, panelButton(MainPanelButton::pouch)))
        return 'p';
    if (is(dropContainer, beltWindow) || is(dropView, panelButton(MainPanelButton::belt)))
        return 'b';
    if (handSlots && is(dropView, handSlots->leftHandView()))
        return 'L';
    if (handSlots && is(dropView, handSlots->rightHandView()))
        return 'R';
    return 0;
}

int32_t ShopItemSlot::handleMouse(const InputEvent& event) {
    setSize(rowSize, rowSize);
    // The describe text carries the keeper's cell and the row.
    char describe[40];
    // The doubled percent sign leaves a "%d" in the text for the row, which is passed separately.
    // With cell 57 selected the text becomes "DESCRIBE SALE 57 %d".
    std::snprintf(describe, sizeof describe, "DESCRIBE SALE %d %%d", selectedCell());
    int32_t answer = eventNotUsed;
    ItemSlotView* source = pressOrDescribe(event, answer, describe, rowIndex);
    setSize(rowSize, rowSize);
    // The hands are asked about last, so a refusal can come only from a finished press that was
    // released over some view.
    if (answer == pressEnded && dropView && playerHoldings && !playerHoldings->refuseWhenHandsFull()) {
        const char target = destination();
        // The drop is forgotten before the purchase, because the quantity prompt runs its own loop
        // while this call waits. The row belongs to the stock, so it is still there afterwards
        // even if the window was closed meanwhile.
        dropView = dropContainer = nullptr;
        if (target && owner)
            owner->buy(target, rowIndex);
    }
    if (answer == pressEnded)
        finishDrop(source);
    dropView = dropContainer = nullptr;
    return answer;
}

ShopStock::ShopStock() {
    for (int i = 0; i < rowLimit; ++i) {
        rows[static_cast<size_t>(i)].setOwner(this, i);
        // The label has no backdrop yet; each window supplies its own picture when it borrows the
        // label.
        auto* label = new TextView(labelFont, nullptr, centred, 0);
        label->setSize(rowSize, label->pictureHeight());
        labels[static_cast<size_t>(i)] = label;
    }
    // Comes after the loop because it writes to every label.
    clear();
}

ShopStock::~ShopStock() {
    // The window goes first: its closing takes the rows and labels out of the board, so they must
    // still exist.
    shown.reset();
    for (TextView*& label : labels) {
        delete label;
        label = nullptr;
    }
}

// Empties the contents but keeps the widgets, so an open window goes on holding the same rows.
// Nothing is repainted here.
void ShopStock::clear() {
    filledRows = 0;
    for (int i = 0; i < rowLimit; ++i) {
        rows[static_cast<size_t>(i)].setRow(emptyItemCode, 0, ActionMask{});
        labels[static_cast<size_t>(i)]->setText("");
    }
}

void ShopStock::addRow(uint16_t code, int32_t price, const ActionMask& mask) {
    if (filledRows >= rowLimit)
        return;
    rows[static_cast<size_t>(filledRows)].setRow(code, price, mask);
    // Large enough for any 32-bit price: "-2147483648" takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", price);
    labels[static_cast<size_t>(filledRows)]->setText(text);
    ++filledRows;
}

Picture* ShopStock::emptyRowPicture() {
    if (!emptyRow && gameArchive) {
        auto picture =
            std::make_unique<LazyPicture>(gameArchive.get(), shopTag(), emptyRowPictureId, emptyRowBandRows);
        // A picture without width is not kept, so a failed read is tried again at the next call.
        if (picture->width() > 0)
            emptyRow = std::move(picture);
    }
    return emptyRow.get();
}

int32_t ShopStock::shopTag() const {
    return gameArchive ? gameArchive->findType("SHOP") : -1;
}

void ShopStock::openWindow() {
    if (shown)
        return;
    // Raised for each new window, so a purchase waiting in its prompt can tell a reopened window
    // from the one it started in.
    ++windowsOpened;
    shown = std::make_unique<ShopWindow>(*this);
}

void ShopStock::closeWindow() {
    shown.reset();
}

// Settles the quantity first, then checks coins, hands and room, and sends commands only when all
// of them allow it. A drop on a hand skips the prompt and buys one.
void ShopStock::buy(char destination, int row) {
    if (row < 0 || row >= rowLimit)
        return;
    const bool toHand = destination == 'L' || destination == 'R';
    int64_t quantity = 1;
    if (!toHand) {
        const uint32_t windowBefore = windowsOpened;
        const QuantityAnswer answer =
            QuantityPrompt::ask("How many do you want to purchase?", static_cast<uint16_t>(keeperFace()));
        // The prompt's loop kept reading the host: a window closed meanwhile
        // ends the purchase.
        if (!shown || windowsOpened != windowBefore)
            return;
        if (answer.kind == QuantityAnswer::Kind::none)
            return;
        // Room is counted after the prompt, since the holdings may have changed while it waited.
        // With 4 free slots, an answer of 10 becomes 4. With none the quantity is 0, which passes
        // the coin check and ends at the "full" message below.
        const int free = freeSlots(destination);
        quantity = answer.kind == QuantityAnswer::Kind::whole ? free : std::min<int64_t>(answer.amount, free);
    }

    // A price of 0 is free: only the room limits it. Any other price, a
    // negative one too, caps the quantity at coins / price, so a negative
    // price buys nothing.
    const int64_t price = rows[static_cast<size_t>(row)].price();
    // Widened to 64 bits because the price times the quantity can exceed 32.
    const int64_t coins = playerHoldings ? playerHoldings->sackCoinCount() : 0;
    if (price != 0) {
        // With 100 coins, a price of 30 and 5 wanted, this gives 3. The 150 needed is more than
        // the coins, so the quantity drops to 3. At a price of 120 it gives 0 and the keeper
        // refuses.
        const int64_t affordable = coins / price;
        if (price * quantity > coins) {
            if (affordable <= 0) {
                keeperSays(quantity <= 1 ? "You do not have enough gold to purchase that item"
                                         : "You do not have enough gold to purchase those items");
                return;
            }
            quantity = affordable;
        }
        // Changes nothing for a positive price, whose quantity already fits. For a price of -5 and
        // 100 coins the quotient is -20, so the loop below does not run.
        quantity = std::min(quantity, affordable);
    }

    // Purchases for a container need a free hand too, since each item passes through it. The check
    // at the release is repeated because the prompt may have let the hands fill.
    if (playerHoldings && playerHoldings->refuseWhenHandsFull()) {
        keeperSays("Your hands are full");
        return;
    }
    if (!toHand && freeSlots(destination) <= 0) {
        keeperSays(fullText(destination));
        return;
    }

    // The free hand is chosen from the hands as they are now: the host may
    // have filled one while the quantity prompt waited.
    const char freeHand = rightHandEmpty() ? 'R' : 'L';
    char text[48];
    std::snprintf(text, sizeof text, "buy %d %d\r", selectedCell(), row);
    // Each item is taken to arrive in the free hand, then is moved to the container or swapped to
    // the other hand. With both hands empty the free hand is the right one, so a drop on the left
    // sends "buy" and then "swap".
    for (int64_t i = 0; i < quantity; ++i) {
        sendPrefixedCommand(text);
        if (!toHand)
            sendMoveCommand(freeHand, destination, -1);
        else if (destination != freeHand)
            sendPrefixedCommand("swap\r");
    }
    if (quantity > 0)
        keeperSays("Thank you for your purchase");
}

// Serves the sack button, which is given this window as its backdrop. After closing there is no
// background and nothing is painted.
void ShopWindow::paintUnder(const Rect& bounds) {
    if (background)
        paintPictureUnder(*background, bounds);
}

ShopWindow::ShopWindow(ShopStock& owner)
    : stock(owner), idleTask(&ShopWindow::idleCheck, this, &ShopWindow::idleCheckDue) {
    ResourceFile* archive = gameArchive.get();
    const int32_t dobs = archiveTagHandle(ArchiveTag::dobs);
    shell = new VXPlainShell(0, 0);
    shell->setLayer(0);
    board = new VXBulletinBoard(boardSize, boardSize, 0);
    // Created before the gold view, rows and labels, which all use it as their backdrop. The board
    // owns it.
    background = new LazyPicture(archive, stock.shopTag(), boardPicture, boardBandRows);
    board->setPicture(background);

    const int32_t portrait = critterTable ? critterTable->shopWindowPicture() : 0;
    auto* keeper = new PictureButtonPanel(archive, stock.shopTag(), static_cast<uint16_t>(portrait));
    keeper->moveTo(132, 265);
    board->add(keeper);
    for (const Place& place : cornerPlaces) {
        auto* button = new GameButton(archive, dobs, closeButtonPicture,
                                      new MemberCallback<ShopWindow>(&ShopWindow::dismiss, this));
        button->moveTo(place.x, place.y);
        board->add(button);
    }
    sackButton = new PanelButton(sackButtonPicture, this);
    sackButton->moveTo(40, 438);
    sackButton->setHelpId(sackHelp);
    sackButton->loadTipText(archive, static_cast<int32_t>(sackHelp));
    board->add(sackButton);
    goldView = new TextView(goldFont, background, centred, 0);
    goldView->setSize(goldWidth, goldView->pictureHeight());
    goldView->moveTo(200, 501);
    goldView->setHelpId(goldHelp);
    goldView->loadTipText(archive, static_cast<int32_t>(goldHelp));
    char coins[16];
    std::snprintf(coins, sizeof coins, "%d", playerHoldings ? playerHoldings->sackCoinCount() : 0);
    goldView->setText(coins);
    board->add(goldView);
    for (int i = 0; i < ShopStock::rowLimit; ++i) {
        ShopItemSlot& row = stock.row(i);
        TextView& label = stock.priceLabel(i);
        const Place& place = rowPlaces[i];
        row.moveTo(place.x, place.y);
        row.setBackdrop(background);
        row.loadTipText(archive, static_cast<int32_t>(rowHelp));
        label.setBackdrop(background);
        // The row must be moved first, because the label's height on the board is read from the
        // row's new bounds.
        label.moveTo(place.x, row.bounds().bottom + 1);
        board->add(&row);
        board->add(&label);
    }
    shell->add(board);

    Point corner(0, 0);
    if (mapView) {
        grafport* saved = currentPort();
        // Selects the map's port, so that its corner is converted to screen coordinates from the
        // right origin. The caller's port is selected again afterwards.
        mapView->refresh();
        corner = Point(mapView->bounds().left, mapView->bounds().top);
        corner.localToGlobal();
        selectPort(saved);
    }
    shell->createFrame(corner.x + 2, corner.y + 2);
    if (eventManager)
        eventManager->addIdleTask(&idleTask);
}

ShopWindow::~ShopWindow() {
    close();
}

// Does nothing on a second call, so the destructor can run it after an explicit close.
void ShopWindow::close() {
    if (!shell)
        return;
    forgetDragState(*shell);
    // The task is a member of this window, so the event manager must let go of it before the
    // window is freed.
    if (eventManager)
        eventManager->removeIdleTask(&idleTask);
    for (int i = 0; i < ShopStock::rowLimit; ++i) {
        ShopItemSlot& row = stock.row(i);
        // Any drag is ended and the row taken off the board before the shell is deleted. Left in
        // place, the stock's rows and labels would be deleted along with the shell's own widgets.
        row.endDrag();
        board->removeChild(&row);
        board->removeChild(&stock.priceLabel(i));
    }
    shell->destroyWindow();
    delete shell;
    // The cleared pointers make later calls to close, refresh the gold or paint the background do
    // nothing.
    shell = nullptr;
    board = nullptr;
    background = nullptr;
    sackButton = nullptr;
    goldView = nullptr;
}

VXWidget* ShopWindow::dropWidget() const {
    return shell;
}

void ShopWindow::refreshGold() {
    if (!goldView)
        return;
    grafport* saved = currentPort();
    char coins[16];
    std::snprintf(coins, sizeof coins, "%d", playerHoldings ? playerHoldings->sackCoinCount() : 0);
    goldView->setText(coins);
    // The text is updated even when the view is hidden, so it is right at the next draw; only the
    // drawing depends on visibility.
    if (goldView->isShowing()) {
        DrawBracket bracket(screenAreaOf(*goldView, goldView->bounds()));
        goldView->refresh();
        goldView->draw(goldView->bounds());
    }
    selectPort(saved);
}

// Runs from the idle loop, when the corner button's press is over. Closing inside the button's
// callback would delete the button while it was still handling the press.
void ShopWindow::idleCheck() {
    // Deletes this window: nothing of it is touched after.
    if (dismissRequested)
        stock.closeWindow();
}
