// The tree object of one record type: its slot and its small cache of pages.
#pragma once

#include "core/services/game_heap_object.h"
#include "resources/index_node.h"

#include <array>
#include <cstddef>
#include <memory>

// One cached page and the clock reading of when it was loaded.
struct NodeCacheEntry : public GameHeapObject {
    explicit NodeCacheEntry(int16_t order);

    IndexNode node;
    uint16_t page = noPage; // "none" while the entry is empty
    uint32_t stamp;         // ticks of the 100 Hz clock
};

class TypeTree : public GameHeapObject {
  public:
    static constexpr int16_t maximumCacheEntries = 20;

    // A tree of the type in slot with cacheEntries entries (clamped to 0 to 20).
    TypeTree(int32_t slot, int16_t cacheEntries, int16_t order);

    // The entry that holds page, or null; the first empty entry ends the scan.
    NodeCacheEntry* cachedEntry(uint16_t page);
    // The entry a newly loaded page goes into (the first empty one, else the
    // one loaded longest ago), or null when the tree has no entries.
    NodeCacheEntry* entryToLoad(uint16_t rootPage);

    std::array<std::unique_ptr<NodeCacheEntry>, maximumCacheEntries> entries;
    int16_t entryCount;
    int32_t slot;
};
