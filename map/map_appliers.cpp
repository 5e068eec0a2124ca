// The appliers of the host's map letters and of the derived layers: each
// stores a value in a cell and marks the cells whose picture changes.
#include "map/map_view.h"

#include <cstdio>

namespace {

bool inView(int32_t n) {
    return n >= 0 && n < mapcodes::cellCount;
}

// The first other cell whose animation of the same layer shares a non-zero
// sync group lends its phase, so one group animates in step.
void takeOverPhase(MapView& map, int32_t n, ObjectAnimation MapCell::*layer) {
    ObjectAnimation& animation = map.cells[n].*layer;
    if (animation.syncGroup() == 0)
        return;
    // Cells are searched from 0 upwards and the lowest match wins: if cells 3 and 7 share the
    // group of cell 5, cell 5 copies from 3. With no match the animation keeps the phase it
    // already has.
    for (int32_t other = 0; other < mapcodes::cellCount; ++other) {
        if (other != n && (map.cells[other].*layer).syncGroup() == animation.syncGroup()) {
            animation.copyPhase(map.cells[other].*layer);
            return;
        }
    }
}

} // namespace

void MapView::markDirty(int cell) {
    if (inView(cell))
        cells[cell].dirty = 1;
}

void MapView::clearArea() {
    wLayerGrid.clear();
    itemLayerGrid.clear();
    effectLayerGrid.clear();
    for (MapCell& cell : cells)
        cell.reset();
    critters.forgetLinks();
}

void MapView::setTerrain(int n, uint16_t picture) {
    if (!inView(n))
        return;
    MapCell& cell = cells[n];
    // A repeated picture leaves here, before init, so the running animation is not started again.
    if (cell.terrain == picture)
        return;
    cell.terrainAnimation.init(picture);
    takeOverPhase(*this, n, &MapCell::terrainAnimation);
    // Must run before the new picture is stored, as it compares the old terrain with the new. The
    // two differ by now, so this holds when terrain appears or disappears, not when one picture
    // replaces another.
    if (cell.terrain == mapcodes::noTerrain || picture == mapcodes::noTerrain)
        markNeighboursDirty(n);
    const uint16_t newClass = pictureCache->terrainClass(picture, tagHandles.mv64);
    cell.terrain = picture;
    // A new picture of the same class redraws this cell alone; the walled neighbours are marked
    // just when the class differs.
    if (newClass != cell.terrainClass) {
        cell.terrainClass = newClass;
        markWalledNeighboursDirty(n);
    }
    cell.dirty = 1;
}

void MapView::setSecondTerrain(int n, uint16_t picture) {
    if (!inView(n) || cells[n].secondTerrain == picture)
        return;
    cells[n].secondTerrainAnimation.init(picture);
    // The phase comes from other cells' second terrain; the base terrain's animation is not
    // consulted.
    takeOverPhase(*this, n, &MapCell::secondTerrainAnimation);
    cells[n].secondTerrain = picture;
    cells[n].dirty = 1;
}

void MapView::setAdornment(int n, uint16_t object) {
    if (!inView(n) || cells[n].adornment == object)
        return;
    cells[n].adornment = object;
    // Unlike terrain and effects, adornments do not take over a phase from another cell.
    cells[n].adornmentAnimation.init(object);
    cells[n].dirty = 1;
}

void MapView::setSecondAdornment(int n, uint16_t object) {
    if (!inView(n) || cells[n].secondAdornment == object)
        return;
    cells[n].secondAdornment = object;
    cells[n].secondAdornmentAnimation.init(object);
    cells[n].dirty = 1;
}

void MapView::setCellId(int n, uint16_t id) {
    if (!inView(n) || cells[n].id == id)
        return;
    cells[n].id = id;
    cells[n].dirty = 1;
    // Changed ids alone get this far. The log is opened for appending and closed for each line,
    // and a failed open skips the line while the id stays stored.
    if (multiLog) {
        if (std::FILE* log = std::fopen("multi.log", "a")) {
            std::fprintf(log, "Hex %d Id %d\n", n, id);
            std::fclose(log);
        }
    }
}

void MapView::setMultiPart(int n, int code) {
    if (!inView(n) || cells[n].multiPart == code)
        return;
    cells[n].multiPart = static_cast<int16_t>(code);
    // The nub and highlight go with the old part, so a new code clears both; a repeated code
    // returned above and leaves them.
    cells[n].doorNub = 0;
    cells[n].highlighted = 0;
    cells[n].dirty = 1;
}

// Stores the flags without marking the cell dirty, so this call alone causes no redraw.
void MapView::setCellFlags(int n, uint8_t flags) {
    if (inView(n))
        cells[n].flags = flags;
}

void MapView::addCellItem(int n, uint16_t code) {
    if (inView(n))
        cells[n].addItem(code);
}

void MapView::removeCellItem(int n, uint16_t code) {
    if (inView(n))
        cells[n].removeItem(code);
}

LayerGrid* MapView::grid(MapLayer layer) {
    switch (layer) {
    case MapLayer::wall:
        return &wLayerGrid;
    case MapLayer::item:
        return &itemLayerGrid;
    case MapLayer::effect:
        return &effectLayerGrid;
    }
    // Reached only by a value outside the three enumerators; callers test for null and then do
    // nothing.
    return nullptr;
}

void MapView::setLayerEntry(MapLayer layer, int position, uint16_t code, bool autoTile) {
    if (LayerGrid* g = grid(layer))
        g->set(position, code, autoTile ? 1 : 0);
}

void MapView::markLayerDirty(MapLayer layer) {
    // This flag belongs to the grid; no cell is marked here.
    if (LayerGrid* g = grid(layer))
        g->dirty = 1;
}

void MapView::setDrawID(int32_t n, uint16_t tile) {
    // Writing the same tile again marks nothing, so a layer can be worked out afresh and only
    // cells with a different tile are redrawn.
    if (inView(n) && cells[n].drawID != tile) {
        cells[n].drawID = tile;
        cells[n].dirty = 1;
    }
}

void MapView::setItemGridTile(int32_t n, uint16_t tile) {
    if (inView(n) && cells[n].itemGridTile != tile) {
        cells[n].itemGridTile = tile;
        cells[n].dirty = 1;
    }
}

void MapView::setEffect(int32_t n, uint16_t object) {
    if (!inView(n) || cells[n].effect == object)
        return;
    cells[n].effectAnimation.init(object);
    takeOverPhase(*this, n, &MapCell::effectAnimation);
    cells[n].effect = object;
    cells[n].dirty = 1;
}

void MapView::setMultiPartTile(int32_t n, uint16_t tile) {
    if (!inView(n) || cells[n].multiPartTile == tile)
        return;
    cells[n].multiPartTile = tile;
    // Same rule as in setMultiPart: both setters clear these shared fields on a change.
    cells[n].doorNub = 0;
    cells[n].highlighted = 0;
    cells[n].dirty = 1;
}
