// The per-type page cache and its replacement rule.
#include "resources/type_tree.h"

#include "platform/tick_clock.h"

#include <algorithm>

NodeCacheEntry::NodeCacheEntry(int16_t order)
    : node(order), stamp(static_cast<uint32_t>(platform::tickCount())) {}

TypeTree::TypeTree(int32_t slot, int16_t cacheEntries, int16_t order)
    : entryCount(std::clamp<int16_t>(cacheEntries, 0, maximumCacheEntries)), slot(slot) {
    for (int16_t i = 0; i < entryCount; ++i)
        entries[i] = std::make_unique<NodeCacheEntry>(order);
}

NodeCacheEntry* TypeTree::cachedEntry(uint16_t page) {
    for (int16_t i = 0; i < entryCount && entries[i]->page != noPage; ++i)
        if (entries[i]->page == page)
            return entries[i].get();
    return nullptr;
}

NodeCacheEntry* TypeTree::entryToLoad(uint16_t rootPage) {
    if (entryCount == 0)
        return nullptr;
    for (int16_t i = 0; i < entryCount; ++i)
        if (entries[i]->page == noPage)
            return entries[i].get();
    // Start from the last entry that does not hold the root, then move to any
    // entry strictly older, so among equally old entries the first one wins.
    int16_t choice = static_cast<int16_t>(entryCount - 1);
    while (choice > 0 && entries[choice]->page == rootPage)
        --choice;
    for (int16_t i = 0; i < entryCount; ++i)
        if (entries[i]->stamp < entries[choice]->stamp)
            choice = i;
    return entries[choice].get();
}
