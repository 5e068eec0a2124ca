/*
 * Builds the windows of the belt, pouch, locker, inventory and sack around cells that mostly
 * belong to playerHoldings and outlive them. A constructor builds the panel, places cells and
 * buttons, and opens the frame last; releaseCells later unhooks the cells without deleting them.
 * Closing, and the sack's change between six and ten columns, wait as flags for the idle hook. On
 * closing, the position goes back into the window's placement block.
 */
#include "containers/container_windows.h"

#include "containers/pile_cells.h"
#include "containers/player_holdings.h"
#include "core/game_archive.h"
#include "core/preferences.h"
#include "panels/game_button.h"
#include "panels/text_view.h"
#include "resources/record_types.h"
#include "toolkit/drag_handle.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/picture.h"
#include "toolkit/pixmap.h"

#include <cstdio>

namespace {

constexpr uint16_t closeButtonPicture = 40005;
constexpr uint16_t beltPicture = 40000;
constexpr uint16_t pouchPicture = 40001;
constexpr uint16_t lockerPicture = 40002;
constexpr uint16_t sackPicture = 40003;
constexpr int32_t lazyBandRows = 64;
constexpr int32_t cellStep = 64;
constexpr int32_t firstCell = 35;
constexpr int32_t coinCellWidth = 136;
constexpr int32_t coinFont = 3;

int32_t dobsTag() {
    return archiveTagHandles[static_cast<int32_t>(ArchiveTag::dobs)];
}

// A picture that came without pixels is no picture.
Picture* keepIfRead(Picture* picture) {
    if (picture && picture->width() > 0)
        return picture;
    // Callers then need to test for null alone and fall back to fixed sizes or a plain background.
    delete picture;
    return nullptr;
}

const Point smallWindowCloseButtons[4] = {{5, 7}, {5, 119}, {376, 6}, {376, 120}};

// Cell i of the container at (35 + 64 (i mod columns), 35 + 64 (i div columns)).
template <typename Cells> void showGrid(ContainerWindow& window, Cells& cells, int32_t columns) {
    // In five columns cell 7 lands in column 2 of row 1, at (35 + 128, 35 + 64) = (163, 99).
    for (int32_t i = 0; i < static_cast<int32_t>(cells.size()); ++i) {
        auto& cell = cells[static_cast<std::size_t>(i)];
        cell.initAnimation();
        window.showCell(cell, firstCell + cellStep * (i % columns), firstCell + cellStep * (i / columns));
    }
}

} // namespace

Picture* lazyPicture(uint16_t id) {
    return keepIfRead(new LazyPicture(gameArchive.get(), dobsTag(), id, lazyBandRows));
}

ContainerWindow::ContainerWindow(WindowPlacement& placementBlock, ContainerWindow** slot)
    : VXPlainShell(0, 0), block(placementBlock), holder(slot),
      idleTask(&ContainerWindow::idleHook, this, &ContainerWindow::idleHookDue) {
    // The window is entered in its holder before the derived constructor has run, so the pointer
    // in playerHoldings is already set while the panel is still being built.
    if (holder)
        *holder = this;
    if (eventManager)
        eventManager->addIdleTask(&idleTask);
}

ContainerWindow::~ContainerWindow() {
    // While the window and its cells still hang together.
    forgetDragState(*this);
    if (eventManager)
        eventManager->removeIdleTask(&idleTask);
    closeFrame();
    // Cleared only if it still names this window, so a newer one entered in the same place is
    // kept.
    if (holder && *holder == this)
        *holder = nullptr;
    // The cells have to leave the panel while it still exists, since they go on living in
    // playerHoldings.
    releaseCells();
    // The panel owns the background picture.
    background = nullptr;
}

void ContainerWindow::closeFrame() {
    // Without a frame there is no position to save, and the block keeps the one it had.
    if (!frame())
        return;
    // savedX and savedY are read after the frame has been destroyed, here as in switchColumns.
    destroyWindow();
    block.x = static_cast<uint16_t>(savedX);
    block.y = static_cast<uint16_t>(savedY);
}

void ContainerWindow::releaseCells() {
    for (ContainerSlotView* cell : cells) {
        cell->endDrag();
        if (panel)
            panel->removeChild(cell);
        // The backdrop is this window, so a cell that kept it would point at freed memory once the
        // window is gone.
        cell->setBackdrop(nullptr);
    }
    cells.clear();
}

int32_t ContainerWindow::idleHookDue(int32_t) const {
    return closeRequested ? idleDueNow : idleNotDue;
}

void ContainerWindow::idleHook() {
    // Nothing may follow the delete, which is why SackWindow::idleHook calls this last.
    if (closeRequested)
        delete this;
}

void ContainerWindow::paintUnder(const Rect& bounds) {
    // Without a picture the area is erased to white, so the cells still get a clean ground to draw
    // on.
    if (!background) {
        eraseRectWhite(bounds, colour[3]);
        return;
    }
    paintPictureUnder(*background, bounds);
}

void ContainerWindow::buildPanel(Picture* picture, int32_t width, int32_t height) {
    background = picture;
    // The picture's own size wins; the width and height passed in count only when it could not be
    // read.
    if (background) {
        width = background->width();
        height = background->height();
    }
    panel = new DragHandle(width, height, 0);
    panel->setPicture(background);
    setSize(width, height);
}

// Needs the panel, so buildPanel has to come first. The buttons are also kept in closeButtons, in
// the order of the places, so that the sack can move them later.
void ContainerWindow::addCloseButtons(const Point (&places)[4]) {
    for (const Point& place : places) {
        auto* button =
            new GameButton(gameArchive.get(), dobsTag(), closeButtonPicture,
                           new MemberCallback<ContainerWindow>(&ContainerWindow::requestClose, this));
        panel->add(button);
        button->moveTo(place.x, place.y);
        closeButtons.push_back(button);
    }
}

void ContainerWindow::showCell(ContainerSlotView& cell, int32_t x, int32_t y) {
    cell.moveTo(x, y);
    cell.setBackdrop(this);
    panel->add(&cell);
    cells.push_back(&cell);
}

// Called last by the constructors, so the frame appears with its cells and buttons already in
// place.
void ContainerWindow::open(int32_t x, int32_t y) {
    add(panel);
    createFrame(x, y);
}

BeltWindow::BeltWindow(int32_t x, int32_t y)
    : ContainerWindow(prefs.beltWindow, &playerHoldings->beltWindow) {
    buildPanel(lazyPicture(beltPicture), 410, 150);
    showGrid(*this, playerHoldings->beltSlots, 5);
    addCloseButtons(smallWindowCloseButtons);
    open(x, y);
}

PouchWindow::PouchWindow(int32_t x, int32_t y)
    : ContainerWindow(prefs.pouchWindow, &playerHoldings->pouchWindow) {
    buildPanel(lazyPicture(pouchPicture), 410, 150);
    showGrid(*this, playerHoldings->pouchSlots, 5);
    addCloseButtons(smallWindowCloseButtons);
    open(x, y);
}

LockerWindow::LockerWindow(int32_t x, int32_t y)
    : ContainerWindow(prefs.lockerWindow, &playerHoldings->lockerWindow) {
    buildPanel(lazyPicture(lockerPicture), 410, 324);
    showGrid(*this, playerHoldings->lockerSlots, 5);
    // The taller window has its lower pair of buttons at 293 and 294 instead of 119 and 120.
    const Point places[4] = {{5, 7}, {5, 293}, {376, 6}, {376, 294}};
    addCloseButtons(places);
    open(x, y);
}

namespace {

struct FigurePicture {
    int32_t figure;
    uint16_t picture;
};

constexpr FigurePicture figurePictures[] = {
    {7001, 30002}, {7012, 30012}, {7023, 30004}, {7034, 30010}, {7045, 30008}, {7056, 30006},
    {7067, 30001}, {7078, 30011}, {7089, 30003}, {7100, 30009}, {7111, 30007}, {7122, 30005},
};

struct InventoryPlace {
    int slot;
    int16_t x, y;
    uint32_t help;
};

// The first number is the index into inventorySlots, so the order of the entries is free. Slots 3
// and 4 and those above 12 have no place, are never added to the window and are not touched by
// releaseCells.
constexpr InventoryPlace inventoryPlaces[] = {
    {7, 214, 37, 1084},  {11, 133, 37, 1085}, {8, 300, 131, 1086},  {12, 46, 131, 1087},
    {6, 300, 213, 1088}, {5, 46, 213, 1089},  {10, 300, 295, 1090}, {9, 46, 295, 1091},
    {0, 91, 392, 1092},  {1, 173, 392, 1093}, {2, 255, 392, 1094},
};

constexpr int32_t inventoryWidth = 408;
constexpr int32_t inventoryHeight = 491;

} // namespace

// A figure that is not in the table gives 0, and the window then opens without a background
// picture.
uint16_t InventoryWindow::pictureFor(int32_t figure) {
    for (const FigurePicture& entry : figurePictures)
        if (entry.figure == figure)
            return entry.picture;
    return 0;
}

InventoryWindow::InventoryWindow(int32_t x, int32_t y, int32_t figure)
    : ContainerWindow(prefs.inventoryWindow, &playerHoldings->inventoryWindow) {
    const uint16_t picture = pictureFor(figure);
    buildPanel(picture ? lazyPicture(picture) : nullptr, inventoryWidth, inventoryHeight);
    // The panel keeps its size whatever the picture's.
    panel->setSize(inventoryWidth, inventoryHeight);
    setSize(inventoryWidth, inventoryHeight);
    for (const InventoryPlace& place : inventoryPlaces) {
        auto& cell = playerHoldings->inventorySlots[static_cast<std::size_t>(place.slot)];
        // One number serves twice, as the help id and as the record the tip text is loaded from.
        cell.setHelpId(place.help);
        cell.loadTipText(gameArchive.get(), static_cast<int32_t>(place.help));
        showCell(cell, place.x, place.y);
    }
    const Point places[4] = {{6, 6}, {387, 6}, {6, 471}, {388, 471}};
    addCloseButtons(places);
    open(x, y);
}

SackCoinSlotView::SackCoinSlotView(Picture* windowPicture)
    : text(new TextView(coinFont, windowPicture, 2, 0)) {
    const int32_t height = text->pictureHeight();
    // The text decides the height; 24 stands in when it reports none.
    setSize(coinCellWidth, height > 0 ? height : 24);
    // This code is how the drop walk tells the coins from the items in the sack.
    code = coinItemCode;
}

SackCoinSlotView::~SackCoinSlotView() {
    delete text;
}

void SackCoinSlotView::setBackground(Picture* windowPicture) {
    text->setBackdrop(windowPicture);
}

void SackCoinSlotView::draw(const Rect& area) {
    // The count is read from the holdings at every draw, so a change shows with the next repaint;
    // without holdings it is 0.
    drawCountText(*text, boundsRect, playerHoldings ? playerHoldings->sackCoinCount() : 0, area);
}

int32_t SackCoinSlotView::handleMouse(const InputEvent& event) {
    // A mouse event on the coins ends a shift or kind selection and drops the queued pile takes,
    // even when the sack holds no coins.
    shiftSelectionCount = kindSelectionActive = 0;
    clearQueuedPileTakes();
    // With no coins the event is left unused, unless a drag picture exists: a drag under way must
    // still be able to finish if the count falls to 0 meanwhile.
    if ((!playerHoldings || playerHoldings->sackCoinCount() == 0) && !dragPicture)
        return eventNotUsed;
    return SackSlotView::handleMouse(event);
}

void SackCoinSlotView::pointerEnter() {
    // An empty coin cell behaves as a plain widget and skips what a container cell does when the
    // pointer enters.
    if (playerHoldings && playerHoldings->sackCoinCount() != 0)
        ContainerSlotView::pointerEnter();
    else
        VXWidget::pointerEnter();
}

void SackCoinSlotView::pointerLeave() {
    if (playerHoldings && playerHoldings->sackCoinCount() != 0)
        ContainerSlotView::pointerLeave();
    else
        VXWidget::pointerLeave();
}

namespace {

// The sack window's controls by its column count.
struct SackLayout {
    // In the order of closeButtons, since placeControls pairs them by index.
    Point close[4];
    uint16_t firstPicture;
    Point first;
    uint16_t secondPicture;
    Point second;
    Point coins;
};

const SackLayout& sackLayout(int32_t columnCount) {
    static const SackLayout six{
        {{6, 7}, {6, 363}, {458, 7}, {459, 363}}, 40080, {5, 182}, 40082, {459, 182}, {172, 359}};
    static const SackLayout ten{
        {{6, 7}, {6, 250}, {682, 7}, {683, 250}}, 40084, {4, 120}, 40086, {681, 120}, {285, 246}};
    return columnCount == 10 ? ten : six;
}

} // namespace

SackWindow::SackWindow(int32_t x, int32_t y)
    : ContainerWindow(prefs.sackWindow, &playerHoldings->sackWindow) {
    // An unset preference is stored as 6. Any other value except 10 is also shown in six columns,
    // but stays in the preferences until the first switch.
    if (prefs.sackColumns == 0)
        prefs.sackColumns = 6;
    columnCount = prefs.sackColumns == 10 ? 10 : 6;
    // Made without a picture, because the background is read only in buildPanel; setBackground
    // supplies it right after.
    coins = new SackCoinSlotView(nullptr);
    buildPanel(readPicture(), columnCount == 10 ? 720 : 500, columnCount == 10 ? 290 : 400);
    coins->setBackground(background);
    coins->setBackdrop(this);
    placeCells();
    // These places are provisional: placeControls moves the buttons to the layout of the column
    // count.
    addCloseButtons(smallWindowCloseButtons);
    // Made with their pictures; placeControls sets them again after a switch.
    const SackLayout& layout = sackLayout(columnCount);
    for (int i = 0; i < 2; ++i) {
        columnButtons[i] =
            new GameButton(gameArchive.get(), dobsTag(), i == 0 ? layout.firstPicture : layout.secondPicture,
                           new MemberCallback<SackWindow>(&SackWindow::requestSwitch, this));
        panel->add(columnButtons[i]);
    }
    panel->add(coins);
    // Needs the close buttons, both column buttons and the coin cell, so it follows all of them.
    placeControls();
    open(x, y);
}

Picture* SackWindow::readPicture() const {
    // The comparison adds 0 or 1: picture 40003 for six columns, 40004 for ten.
    return keepIfRead(Picture::fromResource(gameArchive.get(), dobsTag(),
                                            static_cast<uint16_t>(sackPicture + (columnCount == 10))));
}

void SackWindow::placeCells() {
    showGrid(*this, playerHoldings->sackSlots, columnCount);
}

void SackWindow::placeControls() {
    const SackLayout& layout = sackLayout(columnCount);
    for (std::size_t i = 0; i < closeButtons.size() && i < 4; ++i)
        closeButtons[i]->moveTo(layout.close[i].x, layout.close[i].y);
    columnButtons[0]->setPictures(gameArchive.get(), dobsTag(), layout.firstPicture);
    columnButtons[0]->moveTo(layout.first.x, layout.first.y);
    columnButtons[1]->setPictures(gameArchive.get(), dobsTag(), layout.secondPicture);
    columnButtons[1]->moveTo(layout.second.x, layout.second.y);
    coins->moveTo(layout.coins.x, layout.coins.y);
}

int32_t SackWindow::idleHookDue(int32_t now) const {
    return switchRequested ? idleDueNow : ContainerWindow::idleHookDue(now);
}

void SackWindow::idleHook() {
    // A requested close wins over a switch, which would only rebuild a window about to be deleted.
    if (switchRequested && !closeRequested) {
        switchRequested = false;
        switchColumns();
    }
    ContainerWindow::idleHook();
}

// Rebuilds the contents for the other column count inside the same window object, so pointers to
// the window, its buttons and the coin cell stay valid.
void SackWindow::switchColumns() {
    destroyWindow();
    const int32_t x = savedX;
    const int32_t y = savedY;
    // setPicture hands back the old picture, which is freed here. Until readPicture below,
    // background still points at it, so nothing may paint in between; the coin text drops it in
    // the next step.
    delete panel->setPicture(nullptr);
    coins->setBackground(nullptr);
    columnCount = columnCount == 6 ? 10 : 6;
    // Has to come before removeAllChildren, as it also ends drags and clears the backdrops of the
    // cells.
    releaseCells();
    // The children are taken out but not deleted, since the same buttons and coin cell are added
    // again below.
    panel->removeAllChildren(false);
    background = readPicture();
    const int32_t width = background ? background->width() : (columnCount == 10 ? 720 : 500);
    const int32_t height = background ? background->height() : (columnCount == 10 ? 290 : 400);
    panel->setSize(width, height);
    setSize(width, height);
    panel->setPicture(background);
    coins->setBackground(background);
    // Stored at once, so the next sack window opens with the same number of columns.
    prefs.sackColumns = static_cast<uint16_t>(columnCount);
    placeCells();
    for (GameButton* button : closeButtons)
        panel->add(button);
    for (GameButton* button : columnButtons)
        panel->add(button);
    panel->add(coins);
    placeControls();
    panel->layout();
    // The new frame opens at the position the old one had, though its size is different.
    createFrame(x, y);
}
