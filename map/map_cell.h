// One cell of the 9 by 9 map as the host last described it: its picture
// layers with their animations, the creatures standing on it, the items lying
// on it, the host's flag byte and the pointer's hover state; and the fixed
// pool the cells' item nodes come from.
#pragma once

#include "map/object_animation.h"
#include "toolkit/font_text.h"
#include "toolkit/ptr_list.h"
#include "toolkit/rect.h"

#include <cstddef>
#include <cstdint>

struct CritterRecord;

namespace mapcodes {
constexpr uint16_t noTerrain = 9763;     // also the fallback picture
constexpr uint16_t freshTerrain = 13145; // a cell no host message reached yet
constexpr uint16_t blankCode = 0x2020;   // two blanks: no picture
constexpr int32_t cellCount = 81;
constexpr int32_t rowLength = 9;
constexpr int32_t cellSize = 64;
constexpr int32_t playerCell = 40;

// A counter tile: low byte 0x5d..0x6c, but not the 0x3e5d..0x3e6c series,
// which shares those low bytes.
constexpr bool isCounterTile(uint16_t tile) {
    const uint8_t lo = tile & 0xff;
    return lo >= 0x5d && lo <= 0x6c && !(tile >= 0x3e5d && tile <= 0x3e6c);
}
} // namespace mapcodes

// Bits of the host's flag byte that the map reads.
enum : uint8_t {
    cellClickable = 0x1,
    cellMoveTarget = 0x2,
    cellSpellTarget = 0x4,
    cellHighlights = 0x20,
};

// An item lying on a cell: a ring node of the cell's item list.
struct ItemNode {
    SlistLink link{nullptr};
    ItemNode* poolLink = nullptr;
    uint32_t code = 0; // a two-character item code, first character low; also its "MV64" picture
};

// The nodes of every cell's item list together: a fixed array that is never
// grown, threaded on its first use.
class ItemNodePool {
  public:
    static constexpr int32_t nodeCount = 243;

    // A free node, or null when every node is in a list.
    ItemNode* allocate();
    void free(ItemNode* node);
    int32_t freeCount() const;
    ItemNode* node(int32_t index) { return &nodes[index]; }
    // Every node free again, and unthreaded (for a map built anew).
    void reset();

  private:
    ItemNode nodes[nodeCount];
    ItemNode* freeList = nullptr;
    bool threaded = false;
    int32_t inUse = 0;
};

// The one pool of the map's items.
extern ItemNodePool itemNodePool;

struct MapCell {
    MapCell();
    ~MapCell();
    MapCell(const MapCell&) = delete;
    MapCell& operator=(const MapCell&) = delete;

    void setPosition(int32_t x, int32_t y);
    // The cell as a new area leaves it: no terrain, empty layers and lists, dirty.
    void reset();
    void restartAnimations();
    void setHovered(uint32_t value);
    void setHighlighted(uint32_t value);

    // False (and a trace line) when the pool is exhausted: the item is not shown.
    bool addItem(uint16_t code);
    // The first item of the code; false when the cell holds none.
    bool removeItem(uint16_t code);
    void releaseItems();
    int32_t itemCount() const { return slistCount(&items); }
    // The cell beside the player whose second adornment is the locker facing it.
    bool isFacingLocker() const;

    FontText nameText;
    uint8_t dirty = 0;
    uint16_t cursorSet = 0;
    uint16_t openSide = 0;
    int16_t number = 0;
    uint8_t flags = 0;
    uint16_t terrain = mapcodes::freshTerrain;
    ObjectAnimation terrainAnimation;
    uint16_t secondTerrain = mapcodes::blankCode;
    ObjectAnimation secondTerrainAnimation;
    uint16_t drawID = 0;
    int16_t multiPart = -1;
    uint16_t multiPartTile = 0;
    uint16_t effect = 0;
    ObjectAnimation effectAnimation;
    PtrQueue<CritterRecord> critters;
    SlistLink* items = nullptr; // ring of ItemNode::link, tail pointer
    uint16_t itemGridTile = 0;
    uint16_t adornment = 0;
    ObjectAnimation adornmentAnimation;
    uint16_t secondAdornment = 0;
    ObjectAnimation secondAdornmentAnimation;
    uint16_t marker = 0;
    ObjectAnimation markerAnimation;
    uint16_t terrainClass = mapcodes::noTerrain;
    uint16_t id = 0;
    Rect rect{0, 0, 63, 63};
    uint32_t hovered = 0;
    uint32_t highlighted = 0;
    uint32_t doorNub = 0;
    CritterRecord* drawCritter = nullptr;
};

// The node of a cell's item ring link.
inline ItemNode* itemNodeOf(SlistLink* link) {
    return reinterpret_cast<ItemNode*>(reinterpret_cast<char*>(link) - offsetof(ItemNode, link));
}

// The locker object of the cell on that side of the player (31 north, 41
// east, 49 south, 39 west), 0 for any other cell.
uint16_t lockerObjectFacing(int32_t n);
