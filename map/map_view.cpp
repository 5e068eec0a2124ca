// The map view widget: construction of the cells and the off-screen buffer,
// its own draw, the cell queries, the host reader and the creature letters.
#include "map/map_view.h"

#include "core/host_reader.h"
#include "graphics/pixels.h"
#include "map/map_lighting.h"
#include "map/move_hex.h"
#include "resources/record_types.h"
#include "toolkit/callback.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/vx_shell.h"

#include <algorithm>
#include <cstdio>

// Holds the map's 81 cells and an off-screen buffer in which they are drawn; the widget's own draw
// only copies the buffer to the shell. The constructor builds the parts in order of need: ports
// and resource tags, cells, buffer, caches, lighting, then the input widgets and the highlight
// task. Host data comes in through the reader and the forwarding methods, which pass it to the
// creature table and the lighting. The queries check the cell number themselves and give a neutral
// answer outside 0 to 80.
MapView* mapView = nullptr;

MapView::MapView(ResourceFile* source)
    : VXBulletinBoard(innerSize, innerSize, bevel), archive(source ? source : gameArchive.get()),
      critters(this) {
    // The first view made becomes the global one, and likewise its creature table; a later view
    // leaves both alone.
    if (!mapView)
        mapView = this;
    if (!critterTable)
        critterTable = &critters;
    preparePort(&offscreenPort);
    if (archive) {
        MapTags& t = tagHandles;
        t.mv64 = archive->findType("MV64");
        t.door = archive->findType("DOOR");
        t.dnub = archive->findType("DNUB");
        t.dobs = archive->findType("DOBS");
        t.mskn = archive->findType("MSKN");
        t.mkne = archive->findType("MKNE");
        t.mske = archive->findType("MSKE");
        t.mkse = archive->findType("MKSE");
        t.msks = archive->findType("MSKS");
        t.mksw = archive->findType("MKSW");
        t.mskw = archive->findType("MSKW");
        t.mknw = archive->findType("MKNW");
    }
    healthBarHostile.reset(Picture::fromResource(archive, tagHandles.dobs, 4));
    healthBarService.reset(Picture::fromResource(archive, tagHandles.dobs, 2));
    healthBarNeutral.reset(Picture::fromResource(archive, tagHandles.dobs, 3));
    statusPicture1.reset(new SafePicture(archive, tagHandles.dobs, 6));
    statusPicture2.reset(new SafePicture(archive, tagHandles.dobs, 7));
    statusPicture8.reset(new SafePicture(archive, tagHandles.dobs, 5));
    statusPicture16.reset(new SafePicture(archive, tagHandles.dobs, 8));
    for (int32_t r = 0; r < mapcodes::rowLength; ++r)
        for (int32_t c = 0; c < mapcodes::rowLength; ++c) {
            // Row by row, the numbering that neighbourCell and cellAt rely on: row 1, column 2 is
            // cell 11, two cell widths across and one down.
            const int32_t n = r * mapcodes::rowLength + c;
            cells[n].setPosition(c * mapcodes::cellSize, r * mapcodes::cellSize);
            cells[n].number = static_cast<int16_t>(n);
        }
    // The pixel map is made before the port is bound to it, and the buffer is white before any
    // cell is drawn.
    initOffscreenGrafmap(&offscreenMap, bufferSize, bufferSize, 0);
    bindPortToGrafmap(&offscreenPort, &offscreenMap);
    selectPort(&offscreenPort);
    eraseRectWhite(Rect::fromSize(bufferSize, bufferSize), 0);
    iconCache = std::make_unique<IconCache>(archive);
    pictureCache = std::make_unique<PictureCache>(archive);
    loadAnimationDefinitions(archive);
    // Made after the buffer is set up, since its engine shades that buffer. lighting is a plain
    // pointer to the driver that ownLighting owns.
    ownLighting = std::make_unique<MapLightingDriver>(*this);
    lighting = ownLighting.get();
    // The input widgets tile the visible map: widget n covers the points
    // that show cell n.
    const Rect visible = innerRect();
    for (int32_t n = 0; n < mapcodes::cellCount; ++n) {
        // The table holds one widget for each cell, and a slot that is already filled keeps its
        // widget.
        if (moveHexCells[n])
            continue;
        auto* widget = new MoveHex(n);
        widget->moveTo(visible.left - visibleOffset + n % mapcodes::rowLength * mapcodes::cellSize,
                       visible.top - visibleOffset + n / mapcodes::rowLength * mapcodes::cellSize);
        // Cuts the widget to the visible map, as the outer cells can reach beyond it.
        widget->clampToMap(visible);
        moveHexCells[n] = widget;
        add(widget);
    }
    highlightTask =
        std::make_unique<MemberCallback<MapView>>(&MapView::highlightTick, this, &MapView::highlightDue);
    // The event manager gets a bare pointer while the view keeps ownership, so the destructor must
    // take the task out before it dies.
    if (eventManager)
        eventManager->addIdleTask(highlightTask.get());
    // The set-up drew into the off-screen port; the screen port is made current again for what
    // follows.
    selectPort(screenPort);
}

// The reader and the highlight task leave the idle list first, while the view they work on is
// still whole.
MapView::~MapView() {
    detachReader();
    if (eventManager)
        eventManager->removeIdleTask(highlightTask.get());
    // The children go with the composite; the table forgets them.
    for (MoveHex*& widget : moveHexCells)
        if (widget && widget->parent() == this)
            widget = nullptr;
    hoveredCell = nullptr;
    // The port is left before the pixel map bound to it is released.
    leavePort(&offscreenPort);
    releasePort(&offscreenMap);
    // Cleared only if they are this view's own, so destroying a second view leaves the first one
    // in place.
    if (mapView == this)
        mapView = nullptr;
    if (critterTable == &critters)
        critterTable = nullptr;
}

// The visible map in shell coordinates: the bounds less the bevel on each side.
Rect MapView::innerRect() const {
    Rect inner = bounds();
    inner.left = static_cast<int16_t>(inner.left + bevel);
    inner.top = static_cast<int16_t>(inner.top + bevel);
    inner.right = static_cast<int16_t>(inner.right - bevel);
    inner.bottom = static_cast<int16_t>(inner.bottom - bevel);
    return inner;
}

// Draws no cell and ignores the given area: the whole visible part of the buffer is copied each
// time, then the bevel is drawn round it.
void MapView::draw(const Rect&) {
    VXWidget::refresh();
    VXShell* shell = getShell();
    if (!shell)
        return;
    const Rect destination = innerRect();
    const Rect source = Rect::fromOriginSize(visibleOffset, visibleOffset, innerSize, innerSize);
    if (panel)
        panel->showHostReady();
    copyPortRect(&offscreenPort, shell->placement(), source, destination, 0);
    drawBevel(bounds(), bevel, colour[0], colour[1]);
}

// Replaces both caches with empty ones, which ends the life of pictures the old ones owned. No
// cell is marked, so the buffer keeps its image until cells are next drawn.
void MapView::emptyCaches() {
    pictureCache = std::make_unique<PictureCache>(archive);
    iconCache = std::make_unique<IconCache>(archive);
}

MapCell* MapView::cellRecord(int32_t n) {
    return n >= 0 && n < mapcodes::cellCount ? &cells[n] : nullptr;
}

uint8_t MapView::cellFlags(int32_t n) const {
    return n >= 0 && n < mapcodes::cellCount ? cells[n].flags : 0;
}

// A number outside the grid also answers 1, so callers needn't check it first.
int32_t MapView::cellHasNoCritter(int32_t n) const {
    return n < 0 || n >= mapcodes::cellCount || cells[n].critters.isEmpty() ? 1 : 0;
}

CritterRecord* MapView::firstCritterOnCell(int32_t n) const {
    return n < 0 || n >= mapcodes::cellCount ? nullptr : cells[n].critters.first();
}

int32_t MapView::cellAt(Point point) const {
    const Rect b = bounds();
    // The test takes in the bevel and the right and bottom edges themselves; the clamps below then
    // give such points to the nearest cell.
    if (point.x < b.left || point.x > b.right || point.y < b.top || point.y > b.bottom)
        return -1;
    // The buffer point under the shell point, cell by cell as drawn.
    const int32_t x = point.x - (b.left + bevel) + visibleOffset;
    const int32_t y = point.y - (b.top + bevel) + visibleOffset;
    const int32_t column = std::clamp(x / mapcodes::cellSize, 0, mapcodes::rowLength - 1);
    const int32_t row = std::clamp(y / mapcodes::cellSize, 0, mapcodes::rowLength - 1);
    return row * mapcodes::rowLength + column;
}

// -1 stands both for a point off the map and for a cell that isn't clickable.
int32_t MapView::clickableCellAt(Point point) const {
    const int32_t n = cellAt(point);
    return n >= 0 && (cells[n].flags & cellClickable) ? n : -1;
}

// Completes the command being typed with the cell's number. For cell 12 the text is " #12\r": the
// space parts it from the words before, and the "\r" sends the line at once. Returns 1 when the
// cell and mode were accepted, even if there is no command line to type into.
int32_t MapView::sendCellClick(int32_t n, uint32_t mode) {
    static constexpr uint32_t targetModes[] = {0x2,    0x4,     0x8,     0x10,    0x20,    0x40,
                                               0x80,   0x100,   0x200,   0x800,   0x1000,  0x2000,
                                               0x8000, 0x10000, 0x20000, 0x40000, 0x80000, 0x100000};
    if (n < 0 || n >= mapcodes::cellCount || !(cells[n].flags & cellSpellTarget))
        return 0;
    // The mode must equal one entry exactly. Combined bits such as 0x6 are refused, and so are the
    // values the list leaves out, such as 0x400 and 0x4000.
    if (std::find(std::begin(targetModes), std::end(targetModes), mode) == std::end(targetModes))
        return 0;
    char text[16];
    std::snprintf(text, sizeof text, " #%d\r", n);
    if (commandLine)
        commandLine->typeText(text);
    return 1;
}

void MapView::setHovered(int32_t n, uint32_t value) {
    if (MapCell* cell = cellRecord(n))
        cell->setHovered(value);
}

void MapView::setHighlighted(int32_t n, uint32_t value) {
    if (MapCell* cell = cellRecord(n))
        cell->setHighlighted(value);
}

// One reader at a time: while one is attached, a further call changes nothing, so another
// connection needs detachReader first.
void MapView::attachReader(HostConnection* connection, HostByteSink& parser) {
    if (hostReader)
        return;
    hostReader = std::make_unique<HostReader>(connection, parser);
    if (eventManager)
        eventManager->addIdleTask(hostReader.get());
}

void MapView::detachReader() {
    if (!hostReader)
        return;
    // Taken off the idle list before it is destroyed, so no idle pass can call a dead reader.
    if (eventManager)
        eventManager->removeIdleTask(hostReader.get());
    hostReader.reset();
}

void MapView::setLightRadiusLimit() {
    lighting->setRadiusLimit(true);
}

void MapView::clearLightRadiusLimit() {
    lighting->setRadiusLimit(false);
}

void MapView::applyLightData(const uint8_t* data, int size) {
    lighting->applyLightData(data, size);
}

void MapView::startLightTimer() {
    lighting->startLightTimer();
}

// Hidden creatures are not put on the cell. The rest join at the end of its list, so
// firstCritterOnCell keeps giving the one that came earliest.
void MapView::addCritterToCell(int32_t n, CritterRecord* record) {
    if (!record || record->isHidden() || n < 0 || n >= mapcodes::cellCount)
        return;
    cells[n].critters.append(record);
    cells[n].dirty = 1;
}

// Doesn't ask whether the record is hidden, so one that was hidden after it was added can still be
// taken off.
void MapView::removeCritterFromCell(int32_t n, CritterRecord* record) {
    if (!record || n < 0 || n >= mapcodes::cellCount)
        return;
    cells[n].critters.remove(record);
    cells[n].dirty = 1;
}

void MapView::clearCritters() {
    critters.clear();
}

void MapView::removeCritter(int record) {
    critters.remove(record);
}

void MapView::setCritter(const CritterFields& c) {
    // The table takes the equipment as one array of 32-bit values, so the three fields are widened
    // into a local one.
    const uint32_t equipment[3] = {c.equipment[0], c.equipment[1], c.equipment[2]};
    critters.set(c.record, c.cell, c.firstValue, c.secondValue, c.health, c.flags, equipment, c.kind, c.sex,
                 c.flagsWord, c.name);
}

void MapView::beginCritterUpdate() {
    critters.beginUpdate();
}

void MapView::updateCritter(int source, int target, int cell, uint16_t firstValue, int health, int flags,
                            int secondValue) {
    critters.update(source, target, cell, firstValue, health, flags, secondValue);
}

void MapView::setCritterId(int record, uint32_t id) {
    critters.setCritterId(record, static_cast<int32_t>(id));
}

void MapView::noteCombatResult(int kind, int32_t value, int code) {
    critters.noteCombatResult(kind, value, code);
}

uint16_t MapView::selectedCritterFlags() {
    const int32_t flags = critters.selectedFlags();
    // A negative answer becomes 0, no flags set; cast directly, -1 would turn into 0xffff with
    // every flag set.
    return flags < 0 ? 0 : static_cast<uint16_t>(flags);
}

int32_t MapView::shopKeeperPicture() {
    return critters.shopKeeperPicture();
}
