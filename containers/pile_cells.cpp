/*
 * Paints pile cells in layers: the window's background, then the count, then the item's current
 * frame. What a cell shows comes from the last setEntry, and a cell without an entry stops after
 * the background. A selected PileSlotView takes its whole look from drawBackground instead.
 * Buttons switch between two pictures as the pointer enters and leaves, loading the needed one
 * during draw.
 */
#include "containers/pile_cells.h"

#include "containers/container_windows.h"
#include "containers/pile_object.h"
#include "core/draw_bracket.h"
#include "core/game_archive.h"
#include "panels/text_view.h"
#include "resources/record_types.h"
#include "toolkit/picture.h"

#include <cstdio>

namespace {

constexpr int32_t countFont = 3;
constexpr int32_t countLabelHeight = 18;
constexpr int32_t cellSide = 64;

int32_t dobs() {
    return archiveTagHandles[static_cast<int32_t>(ArchiveTag::dobs)];
}

} // namespace

void drawCountText(TextView& label, const Rect& where, int32_t count, const Rect& area) {
    // The longest int32_t, -2147483648, takes 11 characters and a terminator, so 16 bytes hold
    // every count.
    char number[16];
    std::snprintf(number, sizeof number, "%d", count);
    label.boundsRef() = where;
    label.setText(number);
    label.draw(area);
}

PileCellView::PileCellView(char pileKind)
    : kind(pileKind), countLabel(new TextView(countFont, nullptr, 0, 0)) {
    setSize(cellSide, cellSide);
    countLabel->setSize(cellSide, countLabelHeight);
    code = emptyItemCode;
}

PileCellView::~PileCellView() {
    delete countLabel;
}

// Keeps the pointer for the count but copies code, mask and number, so the entry must stay alive
// until the next setEntry. Null resets all of them to the empty state.
void PileCellView::setEntry(const PileEntry* shown) {
    shownEntry = shown;
    code = shown ? shown->code : emptyItemCode;
    mask = shown ? shown->mask : ActionMask{};
    shownPile = shown ? shown->number : noPile;
    initAnimation();
    entryChanged();
}

PileObject* PileCellView::pile() const {
    // Every kind other than 'c' means the ground.
    return kind == 'c' ? counterPile : groundPile;
}

// The window's background under the cell and the gap above it.
void PileCellView::drawBackground() {
    refresh();
    Rect extended = boundsRect;
    // With the top at 100, the painted area starts at 82.
    extended.top = static_cast<int16_t>(extended.top - countLabelHeight);
    if (backdrop)
        backdrop->paintUnder(extended);
    else
        paintBackdrop();
}

void PileCellView::draw(const Rect& area) {
    drawBackground();
    if (isEmpty() || !shownEntry)
        return;
    drawCountText(*countLabel,
                  Rect::fromOriginSize(boundsRect.left, boundsRect.top, cellSide, countLabelHeight),
                  shownEntry->count, area);
    drawItemPicture();
}

void PileSlotView::drawBackground() {
    PileCellView::drawBackground();
    if (selected)
        renderDragPicture();
}

void PileSlotView::draw(const Rect& area) {
    // Skips the count and the item, because drawBackground already renders the selected look.
    if (selected) {
        drawBackground();
        return;
    }
    PileCellView::draw(area);
}

CoinSlotView::CoinSlotView(Picture* framePicture) : coinLabel(new TextView(countFont, framePicture, 2, 0)) {
    const int32_t height = coinLabel->pictureHeight();
    // Falls back to 24 when the label reports no picture height.
    setSize(width, height > 0 ? height : 24);
    code = coinItemCode;
}

CoinSlotView::~CoinSlotView() {
    delete coinLabel;
}

void CoinSlotView::draw(const Rect& area) {
    drawCountText(*coinLabel, boundsRect, coins, area);
}

void CoinSlotView::pointerEnter() {
    // With no coins lying there, the item cell's own pointer handling is bypassed.
    if (coins != 0)
        ContainerSlotView::pointerEnter();
    else
        VXWidget::pointerEnter();
}

void CoinSlotView::pointerLeave() {
    if (coins != 0)
        ContainerSlotView::pointerLeave();
    else
        VXWidget::pointerLeave();
}

PanelButton::PanelButton(uint16_t id, CellBackdrop* frame)
    : PictureButtonPanel(gameArchive.get(), dobs(), id), pictureId(id), framePicture(frame) {}

void PanelButton::draw(const Rect& area) {
    if (!pictureLoaded) {
        image = std::make_unique<SafePicture>(gameArchive.get(), dobs(),
                                              static_cast<uint16_t>(pictureId + (isPressed() ? 1 : 0)));
        pictureLoaded = true;
    }
    if (framePicture)
        framePicture->paintUnder(boundsRect);
    PictureButtonPanel::draw(area);
}

void PanelButton::redrawLit(bool lit) {
    DrawBracket bracket(screenAreaOf(*this, boundsRect));
    // Destroyed before the bracket, so the port is restored before the bracket closes.
    PortKeeper keep;
    // Makes draw load the picture again; without this the old look would stay.
    pictureLoaded = false;
    if (lit)
        setPressed();
    else
        clearPressed();
    refresh();
    draw(boundsRect);
}

void PanelButton::pointerEnter() {
    redrawLit(true);
    VXWidget::pointerEnter();
}

void PanelButton::pointerLeave() {
    redrawLit(false);
    VXWidget::pointerLeave();
}
