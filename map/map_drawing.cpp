// Cell drawing: every layer of one cell into the off-screen buffer in the
// map's layer order, then the lighting and the creature's annotations.
#include "core/preferences.h"
#include "graphics/blitters.h"
#include "map/blit_log.h"
#include "map/cursor_manager.h"
#include "map/map_view.h"
#include "toolkit/drawing.h"
#include "toolkit/font_text.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"

#include <algorithm>

namespace {

// Paints one map cell from the bottom layer up and finishes it with light and text. drawCell goes
// from terrain through wall, effect, adornments and items to the creature and the player, then to
// the overlays, so later calls cover earlier ones. While it runs, cell.drawCritter carries the
// chosen creature to drawAnnotations and setCursorForCell. Light is applied before the
// annotations, so it does not shade them. The highlighted, doorNub and openSide fields that
// setDoorHighlight writes steer the white door outlines.
constexpr uint32_t white = 0xffffff;
constexpr uint32_t yellow = 0xffff00;
constexpr uint32_t red = 0xff0000;
constexpr uint32_t blue = 0x0000ff;
constexpr uint32_t green = 0x00ff00;

bool isDoorTile(uint16_t tile) {
    const uint8_t lo = tile & 0xff;
    return lo >= 0x99 && lo <= 0xbb;
}

// The door's frame piece: high byte with low byte 0x21, plus 4 or 14.
uint16_t doorFrame(uint16_t highSource, uint8_t lo) {
    // The high byte and the low byte come in separately because drawCell mixes two tiles. With
    // high byte 0x3e, low byte 0x9f gives 0x3e21 + 4 = 0x3e25, and 0xa1 gives 0x3e21 + 14 =
    // 0x3e2f.
    const bool short4 = lo == 0x99 || lo == 0x9f || lo == 0xa0 || lo == 0xa3 || lo == 0xa4;
    return static_cast<uint16_t>(((highSource & 0xff00) | 0x21) + (short4 ? 4 : 14));
}

// drawCell holds these two objects back until the items are painted, so they cover the items
// instead of lying under them.
bool isSecondPlaceAdornment(uint16_t object) {
    return object == 0x3d85 || object == 0x3d87;
}

Rect shrunk(const Rect& r) {
    return {static_cast<int16_t>(r.left + 1), static_cast<int16_t>(r.top + 1),
            static_cast<int16_t>(r.right - 1), static_cast<int16_t>(r.bottom - 1)};
}

} // namespace

void MapView::drawLayer(const ObjectAnimation& layer, int32_t x, int32_t y, uint32_t colour) {
    pictureCache->draw(layer.objectType(), x, y, layer.pictureTag(), true, colour);
}

void MapView::drawPictureAt(uint16_t number, int32_t x, int32_t y, int32_t tag, uint32_t colour,
                            bool openSide, const MapCell& cell) {
    // outlineCutSide is shared state of the view. It is set for this one draw and put back to
    // outlineEverySide, or later outlines would lose a side as well.
    if (openSide)
        outlineCutSide = cell.openSide;
    pictureCache->draw(number, x, y, tag, true, colour);
    if (openSide)
        outlineCutSide = outlineEverySide;
}

void MapView::drawWall(MapCell& cell) {
    if (cell.drawID == 0)
        return;
    const int32_t n = cell.number;
    const int32_t row = n / 9;
    const int32_t column = n % 9;
    const int32_t x = cell.rect.left;
    const int32_t y = cell.rect.top;
    pictureCache->draw(cell.drawID, x, y, tagHandles.mv64, true, 0);
    const uint8_t lo = cell.drawID & 0xff;
    // Tiles in these low byte ranges are complete with the one picture above and get no edge
    // pieces.
    if (mapcodes::isCounterTile(cell.drawID) || (lo >= 0x71 && lo <= 0x78) || (lo >= 0x35 && lo <= 0x44))
        return;
    uint16_t piece = cell.drawID;
    const bool door = isDoorTile(cell.drawID);
    if (door)
        piece = doorFrame(cell.drawID, lo);
    // Moves the low bytes 0xd5..0xe4 down to 0x21..0x30, so these tiles borrow the edge pieces of
    // that range. Door tiles end at 0xbb, so a door piece is not moved.
    if (lo >= 0xd5 && lo <= 0xe4)
        piece = static_cast<uint16_t>(piece - 0xb4);
    struct EdgePiece {
        int32_t direction;
        int32_t tag;
        bool allowed;
    };
    // Directions run clockwise from 0 for north, so the odd ones are corners. Certain tiles lose
    // one corner in one quadrant of the map around the centre cell, row 4 and column 4. For low
    // byte 0x2a, cell 50 (row 5, column 5) drops its southwest corner, while cell 49 (row 5,
    // column 4) keeps it.
    const EdgePiece pieces[] = {
        {2, tagHandles.mske, true},
        {6, tagHandles.mskw, true},
        {0, tagHandles.mskn, true},
        {4, tagHandles.msks, true},
        {5, tagHandles.mksw, !(lo == 0x2a || lo == 0x2e) || row <= 4 || column <= 4},
        {7, tagHandles.mknw, !(lo == 0x26 || lo == 0x27) || row >= 4 || column <= 4},
        {1, tagHandles.mkne, lo != 0x28 || row >= 4 || column >= 4},
        {3, tagHandles.mkse, lo != 0x29 || row <= 4 || column >= 4},
    };
    for (const EdgePiece& edge : pieces)
        if (edge.allowed && isVoid(n, edge.direction))
            pictureCache->draw(piece, x, y, edge.tag, true, 0);
    if (door && cell.highlighted && (cell.flags & cellHighlights))
        pictureCache->draw(cell.drawID, x, y, tagHandles.door, true, white);
}

void MapView::drawCell(MapCell& cell) {
    const int32_t n = cell.number;
    cell.drawCritter = nullptr;
    if (!mapDepthSupported(offscreenMap.bitsPerPixel))
        return;
    // A cell that is not dirty keeps its painted layers and only goes through the lighting. The
    // flag is read here but not cleared.
    if (!cell.dirty) {
        lighting->lightCell(n);
        return;
    }
    const int32_t x = cell.rect.left;
    const int32_t y = cell.rect.top;
    const bool highlightedDoor = cell.highlighted && (cell.flags & cellHighlights);
    // The base terrain is painted only when drawCellEdges returns false.
    if (!drawCellEdges(cell))
        pictureCache->drawModed(cell.terrainAnimation.objectType(), x, y, cell.terrainAnimation.pictureTag(),
                                true, 0);
    if (cell.secondTerrain != mapcodes::blankCode)
        drawLayer(cell.secondTerrainAnimation, x, y, 0);
    // Without terrain, everything from the wall to the multi-part overlays is skipped. The door
    // nub, the id picture and the lighting below still run.
    if (cell.terrain != mapcodes::noTerrain) {
        if (cell.multiPartTile == 0)
            drawWall(cell);
        if (cell.itemGridTile != 0)
            pictureCache->draw(cell.itemGridTile, x, y, tagHandles.mv64, true, 0);
        if (cell.effect != 0)
            drawLayer(cell.effectAnimation, x, y, 0);
        const uint32_t adornmentColour = highlightedDoor ? white : 0;
        // 0x2150 and 0x2152 are not painted by this layer, although hitsObject still lets them be
        // pointed at.
        if (cell.adornment != 0 && cell.adornment != 0x2150 && cell.adornment != 0x2152 &&
            !isSecondPlaceAdornment(cell.adornment))
            drawLayer(cell.adornmentAnimation, x, y, adornmentColour);
        drawLayer(cell.secondAdornmentAnimation, x, y, cell.highlighted && cell.isFacingLocker() ? white : 0);
        SlistIter walk;
        slistIterInit(&walk, &cell.items);
        for (SlistLink* link = slistIterFirst(&walk); link; link = slistIterNext(&walk))
            pictureCache->draw(static_cast<uint16_t>(itemNodeOf(link)->code), x, y, tagHandles.mv64, true, 0);
        if (isSecondPlaceAdornment(cell.adornment))
            drawLayer(cell.adornmentAnimation, x, y, adornmentColour);
        // A tile on a cell with its own multiPart code goes under the creature. A tile that a
        // neighbour placed here, with multiPart -1, is painted further down and covers creature
        // and player.
        if (cell.multiPartTile != 0 && cell.multiPart != -1) {
            pictureCache->draw(cell.multiPartTile, x, y, tagHandles.mv64, true, 0);
            if (highlightedDoor)
                drawPictureAt(cell.multiPartTile, x, y, tagHandles.door, white, true, cell);
        }
        // Only the first creature of the queue is shown. Its outline appears on hover, and
        // hostility is tested before the offered service, so a creature that has both is red.
        if (CritterRecord* critter = cell.critters.first()) {
            cell.drawCritter = critter;
            uint32_t outline = 0;
            if (cell.hovered)
                outline = critter->isHostile() ? red : critter->offersService() ? blue : green;
            pictureCache->draw(static_cast<uint16_t>(critter->picture), x, y, tagHandles.mv64, true, outline);
        }
        if (n == mapcodes::playerCell && player) {
            const PlayerFigure figure = player->playerFigure();
            // A dead player's figure is left out. Otherwise frames lie 40 pictures apart: frame 2
            // of figure 5 is picture 85.
            if (!(figure.statusFlags & playerDead))
                pictureCache->draw(static_cast<uint16_t>(40 * figure.figureFrame + figure.figureId), x, y,
                                   tagHandles.mv64, true, 0);
        }
        if (cell.multiPartTile != 0) {
            if (cell.multiPart == -1) {
                pictureCache->draw(cell.multiPartTile, x, y, tagHandles.mv64, true, 0);
                if (highlightedDoor)
                    drawPictureAt(cell.multiPartTile, x, y, tagHandles.door, white, true, cell);
                if (isDoorTile(cell.drawID)) {
                    // The frame takes its high byte from the multi-part tile but its shape from
                    // the wall tile underneath. Only the four straight sides are framed here, not
                    // the corners as in drawWall.
                    const uint16_t frame = doorFrame(cell.multiPartTile, cell.drawID & 0xff);
                    const int32_t sides[4][2] = {{2, tagHandles.mske},
                                                 {6, tagHandles.mskw},
                                                 {0, tagHandles.mskn},
                                                 {4, tagHandles.msks}};
                    for (const auto& side : sides)
                        if (isVoid(n, side[0]))
                            pictureCache->draw(frame, x, y, side[1], true, 0);
                }
            } else if ((cell.multiPart >> 4) == 1) {
                // For codes 16..31 the object has a second picture, one number higher, painted
                // over the creature. With the lower one already drawn, the creature stands between
                // the two.
                const uint16_t upper = static_cast<uint16_t>(cell.multiPartTile + 1);
                pictureCache->draw(upper, x, y, tagHandles.mv64, true, 0);
                if (highlightedDoor)
                    drawPictureAt(upper, x, y, tagHandles.door, white, true, cell);
            }
        }
    }
    // doorNub holds the tile code of the highlighted other half of a door, so its outline
    // continues into this cell.
    if (cell.doorNub != 0)
        drawPictureAt(static_cast<uint16_t>(cell.doorNub), x, y, tagHandles.dnub, white, true, cell);
    if (cell.id != 0) {
        pictureCache->draw(cell.id, x, y, tagHandles.mv64, true, cell.hovered ? yellow : 0);
        // The id picture covers the creature drawn above, so the first hidden creature, or none,
        // takes its place for annotations and cursor.
        cell.drawCritter = critters.firstHidden();
    }
    lighting->lightCell(n);
    if (cell.drawCritter &&
        (cell.hovered || prefs.showCritterNames || prefs.showHealthBars || prefs.showCritterEquipment)) {
        if (const CritterData* data = critters.findDataByCell(n))
            drawAnnotations(cell, *data);
    }
    // Must run before drawCritter is cleared, because the choice of cursor depends on it.
    setCursorForCell(cell);
    cell.drawCritter = nullptr;
}

void MapView::drawAnnotations(MapCell& cell, const CritterData& data) {
    // The annotations stack down from the cell's top. A name font taller than
    // the layout allows pushes them past the cell's bottom, onto a cell that
    // is not redrawn with this one: everything stays inside the cell's square.
    grafport* port = currentPort();
    Rect noted;
    // This rectangle becomes the clip again at the end; otherwise later drawing would stay
    // confined to this one cell.
    portBounds(port, noted);
    const Rect square = cell.rect;
    setPortClip(port, square);
    const int32_t x0 = cell.rect.left;
    int32_t y0 = cell.rect.top;
    const bool hovered = cell.hovered != 0;
    if (hovered || prefs.showCritterNames) {
        cell.nameText.assign(data.name, nameFont);
        // The 4 extra pixels leave 2 on each side: one for the frame and one for the yellow
        // margin. A text 40 wide gives a box of 44 starting at x0 + 10; wider names stop at the
        // cell's 64.
        const int32_t w = std::min(cell.nameText.width() + 4, mapcodes::cellSize);
        const int32_t h = cell.nameText.height() + 4;
        Rect box = Rect::fromOriginSize(x0 + 32 - w / 2, y0, w, h);
        eraseRectWhite(box, 0);
        box = shrunk(box);
        eraseRectWhite(box, yellow);
        box = shrunk(box);
        // The text sets its own clip and clears it after.
        Rect shown;
        box.intersect(square, shown);
        drawTextInRectA(cell.nameText, box, alignLeft, 0, shown);
        setPortClip(port, square);
        y0 += h;
    }
    const bool bar = hovered || prefs.showHealthBars;
    // Leaves 10 pixels for the health bar between name and icons. y0 itself stays put, since the
    // bar is drawn there afterwards.
    const int32_t y1 = bar ? y0 + 10 : y0;
    if (hovered || prefs.showCritterEquipment) {
        const int32_t places[3][2] = {{x0 + 8, y1 + 17}, {x0 + 32, y1 + 17}, {x0 + 20, y1}};
        for (int32_t i = 0; i < 3; ++i)
            if (data.equipment[i] != 0x2020)
                iconCache->draw(static_cast<uint16_t>(data.equipment[i]), places[i][0], places[i][1]);
    }
    if (bar && healthBarNeutral) {
        const int32_t health = std::clamp(data.health, 0, 100);
        const int32_t bx = x0 + 32 - healthBarNeutral->width() / 2;
        Picture* frame = cell.drawCritter->isHostile()       ? healthBarHostile.get()
                         : cell.drawCritter->offersService() ? healthBarService.get()
                                                             : healthBarNeutral.get();
        setTransferMode(currentPort(), 0);
        frame->drawAt(bx, y0);
        // The lambda holds copies of the position because y0 moves on below. It keeps only a
        // pointer to the picture, which must outlive the logged call.
        logBlit([frame, port = currentPort(), bx, y0] {
            selectPort(port);
            frame->drawAt(bx, y0);
        });
        // The bar is 25 pixels long, 4 points each, and is blanked from its right end. Health 40
        // gives m = 15 and erases bx + 10 up to bx + 25; health 97 gives 0 and erases nothing.
        const int32_t m = (100 - health) / 4;
        if (m != 0)
            eraseRectWhite(Rect::fromOriginSize(bx + 25 - m, y0 + 1, m, 7), white);
        y0 += healthBarNeutral->height();
        int32_t sx = bx;
        const struct {
            uint8_t bit;
            SafePicture* picture;
        } marks[] = {{critterMark1, statusPicture1.get()},
                     {critterMark2, statusPicture2.get()},
                     {critterMark8, statusPicture8.get()},
                     {critterMark16, statusPicture16.get()}};
        // Set marks close up without gaps: if only the second and fourth bits are set, their
        // pictures stand at bx and bx + 6.
        for (const auto& mark : marks)
            if (data.flags & mark.bit) {
                drawPicture(mark.picture, sx, y0, blitKeyedCopy, 0);
                logBlit([picture = mark.picture, port = currentPort(), sx, y0] {
                    selectPort(port);
                    drawPicture(picture, sx, y0, blitKeyedCopy, 0);
                });
                sx += 6;
            }
    }
    setPortClip(port, noted);
}

void MapView::setCursorForCell(MapCell& cell) {
    // cursorSet remembers that this cell asked for a creature's cursor, so the default returns
    // once, when the creature is gone while the pointer is still here. In a targeting mode neither
    // branch touches the cursor.
    const bool targeting = (cursorMode & cursorTargetingModes) != 0;
    if (cell.hovered && cell.drawCritter && !targeting) {
        cell.cursorSet = 1;
        critters.cursorForCritter(cell.drawCritter);
    } else if (cell.hovered && cell.cursorSet == 1 && !cell.drawCritter && !targeting) {
        cell.cursorSet = 0;
        if (cursorManager)
            cursorManager->setCursor("default");
    }
}
