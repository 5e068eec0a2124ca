// The map's input widgets and the direction path.
#include "map/move_hex.h"

#include "core/command_sender.h"
#include "core/key_set.h"
#include "map/cursor_manager.h"
#include "map/map_view.h"
#include "map/target_click.h"
#include "toolkit/input_event.h"
#include "toolkit/port_wrappers.h"

#include <cstdio>

// Turns pointer motion and left clicks on a map cell into hover marks, cursor changes, host
// commands and command line text. Entering a cell records it in hoveredCell and leaving clears the
// marks again. A click is offered in turn to a creature, a door or object, a locker, a hidden
// creature, the targeting mode and last a move. In targeting modes the clicked cells build a path
// in the shared path globals, with directions recounted from the latest cell.
ClassDescriptor MoveHex::descriptor{"MoveHex", 96, 0xffff, &VXWidget::descriptor};

MoveHex* moveHexCells[81] = {};
MapCell* hoveredCell = nullptr;
// One entry longer than maxPathLength: the count stops at 6, and further clicks go on writing
// entry 6.
int16_t pathCells[7] = {};
int16_t pathLength = 0;
int16_t lastPathCell = -1;
const char* const kDirectionNames[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

namespace {

constexpr int32_t maxPathLength = 6;
constexpr uint32_t firstTargetedMode = 0x2;
// Door tiles: low bytes 0x99..0xbb.
constexpr uint8_t firstDoorTile = 0x99;
constexpr uint8_t lastDoorTile = 0xbb;

bool targeting() {
    return (cursorMode & cursorTargetingModes) != 0;
}

void showCursor(const char* name) {
    if (cursorManager)
        cursorManager->setCursor(name);
}

// Redraws the dirty cells with the caller's port kept.
void redrawKeepingPort(MapView& map) {
    grafport* previous = currentPort();
    map.redrawDirty(false);
    selectPort(previous);
}

} // namespace

MoveHex::MoveHex(int32_t n) : VXWidget(64, 64), cell(n) {
    takesFocusFlag = 0;
    helpContext = helpNumber;
    transparent = 1;
}

const ClassDescriptor* MoveHex::getClass() const {
    return &descriptor;
}

void offerMapClasses() {
    offerLeadingClass(&MoveHex::descriptor);
}

// Cuts the widget to its overlap with the visible area. With a visible left of 23, a cell from 0
// to 64 becomes 23 to 64.
void MoveHex::clampToMap(const Rect& visible) {
    boundsRect.left = std::max(boundsRect.left, visible.left);
    boundsRect.top = std::max(boundsRect.top, visible.top);
    boundsRect.right = std::min(boundsRect.right, visible.right);
    boundsRect.bottom = std::min(boundsRect.bottom, visible.bottom);
}

void MoveHex::pointerEnter() {
    if (!mapView)
        return;
    MapView& map = *mapView;
    MapCell& here = map.cells[cell];
    hoveredCell = &here;
    map.setHovered(cell, 0);
    map.setHighlighted(cell, 0);
    if (!targeting()) {
        bool shown = false;
        if (CritterRecord* critter = here.critters.first()) {
            map.setHovered(cell, 1);
            TargetClick::cursorForMode(map, *critter);
            shown = true;
        }
        // On a cell with a nonzero id the first hidden creature counts as well. With both present,
        // its cursor call comes last.
        if (here.id != 0)
            if (CritterRecord* hidden = map.critterRecords().firstHidden()) {
                map.setHovered(cell, 1);
                TargetClick::cursorForMode(map, *hidden);
                shown = true;
            }
        if (!shown)
            showCursor("default");
    }
    redrawKeepingPort(map);
}

void MoveHex::pointerLeave() {
    if (!mapView)
        return;
    MapView& map = *mapView;
    MapCell& here = map.cells[cell];
    if (!targeting()) {
        CritterRecord* critter = here.critters.first();
        CritterRecord* hidden = here.id != 0 ? map.critterRecords().firstHidden() : nullptr;
        if (critter || hidden) {
            map.setHovered(cell, 0);
            TargetClick::restoreCursor(map, critter ? *critter : *hidden);
        } else {
            showCursor("default");
        }
    }
    // Works on hoveredCell, not on this widget's cell. It is set dirty before the redraw, which is
    // asked for dirty cells alone, and cleared after its last use.
    if (hoveredCell) {
        map.setDoorHighlight(hoveredCell->number, false);
        hoveredCell->setHighlighted(0);
        hoveredCell->dirty = 1;
        redrawKeepingPort(map);
    }
    hoveredCell = nullptr;
}

int32_t MoveHex::handleEvent(const InputEvent& event) {
    if (!mapView || !event.isButton() || !event.leftPressed())
        return VXWidget::handleEvent(event);
    MapView& map = *mapView;
    if (map.clicksHeld())
        return VXWidget::handleEvent(event);
    refresh();
    Point shellPoint = event.position();
    shellPoint.globalToLocal();
    const Point point = map.cellPoint(shellPoint, cell);
    MapCell& here = map.cells[cell];
    const int32_t column = cell % 9, row = cell / 9;
    // A creature comes before the cell's other uses. pointerEnter runs first so that hoveredCell
    // and the marks belong to this cell when the click is acted on.
    if (CritterRecord* critter = map.critterRecords().findByCell(cell)) {
        pointerEnter();
        TargetClick::onCritter(map, *critter);
        return 0;
    }
    // A hit counts just on cells flagged cellHighlights; otherwise the click falls through. Cell
    // 49 gives column 4 and row 5, so "A 4 5 0" follows the prefix byte.
    if ((map.hitsDoor(cell, point) || map.hitsObject(cell, point)) && (here.flags & cellHighlights)) {
        char text[32];
        std::snprintf(text, sizeof text, "A %d %d %d\r", column, row, 0);
        if (CommandSender* sender = map.commandSender())
            sender->sendByte(TargetClick::commandPrefix).sendString(text);
        return 0;
    }
    if (here.isFacingLocker()) {
        if (MapPanelLink* panel = map.panelLink())
            panel->openLockerWindow();
        return 0;
    }
    if (here.id != 0)
        if (CritterRecord* hidden = map.critterRecords().firstHidden()) {
            pointerEnter();
            TargetClick::onCritter(map, *hidden);
            return 0;
        }
    // The click ends here even when targetAction finds nothing to do, so a targeting click cannot
    // turn into a move.
    if (cursorMode >= firstTargetedMode && cursorMode <= cursorDoor) {
        targetAction(map, *this, cursorMode);
        return 0;
    }
    if (cell != mapcodes::playerCell && (here.flags & cellMoveTarget)) {
        char text[32];
        std::snprintf(text, sizeof text, "M %d %d\r", column, row);
        if (CommandSender* sender = map.commandSender())
            sender->sendByte(TargetClick::commandPrefix).sendString(text);
    }
    return 0;
}

void MoveHex::targetAction(MapView& map, MoveHex& widget, uint32_t mode) {
    const int32_t n = widget.cell;
    if (n != mapcodes::playerCell && mode != cursorDoor && map.sendCellClick(n, mode) == 1)
        return;
    MapCommandLine* line = map.commandLineLink();
    if (mode == cursorDoor) {
        // Only the four straight neighbours have a door to work.
        if (widget.direction < 0 || widget.direction % 2 != 0 || !line)
            return;
        const MapCell& here = map.cells[n];
        const uint8_t tile = here.drawID & 0xff;
        // A multi-part tile selects "close", whatever the draw tile. Without one, a low byte in
        // the door range selects "open": 0x12a0 has low byte 0xa0, so north gives "open N".
        const char* verb = here.multiPart != -1                            ? "close"
                           : tile >= firstDoorTile && tile <= lastDoorTile ? "open"
                                                                           : nullptr;
        if (!verb)
            return;
        char text[16];
        std::snprintf(text, sizeof text, "%s %s\r", verb, kDirectionNames[widget.direction]);
        line->reset();
        line->typeText(text);
        return;
    }
    if (widget.direction == -1)
        return;
    if (line)
        line->typeText(kDirectionNames[widget.direction]);
    pathCells[pathLength] = static_cast<int16_t>(n);
    if (pathLength < maxPathLength)
        ++pathLength;
    // Old directions are wiped first: markNeighbours sets the centre and its neighbours, and would
    // leave other widgets pointing from the previous cell.
    clearPathDirections();
    markNeighbours(map, n);
}

void MoveHex::markNeighbours(MapView&, int32_t n) {
    lastPathCell = static_cast<int16_t>(n);
    if (!moveHexCells[n])
        return;
    // The centre gets no direction, so clicking it again adds no step in targetAction.
    moveHexCells[n]->direction = -1;
    for (int16_t direction = 0; direction < 8; ++direction) {
        const int32_t neighbour = MapView::neighbourCell(n, direction);
        if (neighbour >= 0 && moveHexCells[neighbour])
            moveHexCells[neighbour]->direction = direction;
    }
}

void MoveHex::clearPathDirections() {
    for (MoveHex* widget : moveHexCells)
        if (widget)
            widget->direction = -1;
}

// Empties the path and makes the widgets sensitive again. Directions stay at -1, so markNeighbours
// has to run before a first step can be typed.
void MoveHex::resetPath() {
    for (MoveHex* widget : moveHexCells)
        if (widget) {
            widget->direction = -1;
            widget->setSensitive(1);
        }
    pathLength = 0;
    lastPathCell = mapcodes::playerCell;
    keySet.targetingMacro = 0;
}
