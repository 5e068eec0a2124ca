// Map cells: construction, reset, item lists and the fixed item node pool.
#include "map/map_cell.h"

#include "core/services/game_memory.h"

// Keeps what lies on a map square and supplies its list nodes from one array shared by the cells.
// addItem takes a node and links it into the cell's ring; removeItem and releaseItems unlink nodes
// and push them back. Adding or removing an item and changing the hover state raise the dirty
// flag, which drawCell reads to decide whether the square is painted again. restartAnimations
// starts from the current layer codes, so those must be stored first.
ItemNodePool itemNodePool;

ItemNode* ItemNodePool::allocate() {
    // A null freeList alone is ambiguous, since it means either untouched or exhausted. The
    // threaded flag tells the two apart, so an empty pool is not threaded again over nodes still
    // in use.
    if (!freeList && !threaded) {
        // The first call threads nodes 242 down to 1 and hands out node 0.
        threaded = true;
        for (int32_t k = nodeCount - 1; k >= 1; --k)
            nodes[k].poolLink = k > 1 ? &nodes[k - 1] : nullptr;
        freeList = &nodes[nodeCount - 1];
        ++inUse;
        nodes[0].link.next = nullptr;
        return &nodes[0];
    }
    ItemNode* node = freeList;
    if (!node)
        return nullptr;
    freeList = node->poolLink;
    node->link.next = nullptr;
    ++inUse;
    return node;
}

void ItemNodePool::free(ItemNode* node) {
    // The node must already be off its ring. It becomes the head of the free list, so the next
    // allocate hands it out first.
    node->poolLink = freeList;
    freeList = node;
    --inUse;
}

int32_t ItemNodePool::freeCount() const {
    return nodeCount - inUse;
}

void ItemNodePool::reset() {
    freeList = nullptr;
    threaded = false;
    inUse = 0;
}

MapCell::MapCell() = default;

// The nodes go back, so a map built again finds the pool whole.
MapCell::~MapCell() {
    releaseItems();
}

void MapCell::setPosition(int32_t x, int32_t y) {
    rect = Rect::fromOriginSize(x, y, mapcodes::cellSize, mapcodes::cellSize);
}

void MapCell::reset() {
    dirty = 1;
    terrain = mapcodes::noTerrain;
    secondTerrain = mapcodes::noTerrain;
    effect = itemGridTile = adornment = secondAdornment = drawID = multiPartTile = id = marker = 0;
    // -1 stands for no code, because 0 is a valid code to applyMultiPartTiles.
    multiPart = -1;
    terrainClass = mapcodes::noTerrain;
    effectAnimation.init(0);
    adornmentAnimation.init(0);
    secondAdornmentAnimation.init(0);
    markerAnimation.init(0);
    terrainAnimation.init(mapcodes::noTerrain);
    secondTerrainAnimation.init(mapcodes::noTerrain);
    critters.clear();
    releaseItems();
}

void MapCell::restartAnimations() {
    effectAnimation.init(effect);
    adornmentAnimation.init(adornment);
    secondAdornmentAnimation.init(secondAdornment);
    terrainAnimation.init(terrain);
    secondTerrainAnimation.init(secondTerrain);
    markerAnimation.init(marker);
}

void MapCell::setHovered(uint32_t value) {
    hovered = value;
    dirty = 1;
}

void MapCell::setHighlighted(uint32_t value) {
    highlighted = value;
    dirty = 1;
}

bool MapCell::addItem(uint16_t code) {
    ItemNode* node = itemNodePool.allocate();
    if (!node) {
        gameLog("map: every item node is in use; an item is not shown");
        return false;
    }
    node->code = code;
    slistAppend(&items, &node->link);
    dirty = 1;
    return true;
}

bool MapCell::removeItem(uint16_t code) {
    SlistIter walk;
    slistIterInit(&walk, &items);
    for (SlistLink* link = slistIterFirst(&walk); link; link = slistIterNext(&walk)) {
        ItemNode* node = itemNodeOf(link);
        if (static_cast<uint16_t>(node->code) == code) {
            // Unlink before freeing and return at once: the walk must not go on from a removed
            // link.
            slistRemove(&items, link);
            itemNodePool.free(node);
            dirty = 1;
            return true;
        }
    }
    return false;
}

void MapCell::releaseItems() {
    while (SlistLink* link = slistTakeFirst(&items))
        itemNodePool.free(itemNodeOf(link));
}

uint16_t lockerObjectFacing(int32_t n) {
    switch (n) {
    case 31:
        return 0x708b;
    case 41:
        return 0x7021;
    case 49:
        return 0x70f5;
    case 39:
        return 0x715f;
    default:
        return 0;
    }
}

bool MapCell::isFacingLocker() const {
    const uint16_t locker = lockerObjectFacing(number);
    // The test against 0 matters: an empty secondAdornment is 0 too and would match on cells that
    // have no locker code.
    return locker != 0 && secondAdornment == locker;
}
