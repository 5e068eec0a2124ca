// The region block: creation, copies, emptiness, offsets, regions from rects,
// and the rect and point tests.
#include "graphics/regions.h"

#include "frontend/services/memory_hooks.h"
#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "graphics/region_block.h"

#include <cstring>
#include <limits>

namespace {

// Block sizes travel as int32_t, so the checks on a count or byte size take the header off this
// limit first; the later addition then cannot overflow.
constexpr int32_t largestRegionBytes = std::numeric_limits<int32_t>::max();

// Fills the header except kind and last, which the callers must set. The zero box makes the region
// count as empty until a caller writes a real one.
region* allocateBlock(int32_t bytes) {
    if (bytes < static_cast<int32_t>(regionHeaderBytes))
        return nullptr;
    auto* rgn = static_cast<region*>(BXIMemAlloc(bytes));
    if (!rgn)
        return nullptr;
    rgn->rgnAlloc = static_cast<uint32_t>(bytes);
    rgn->size = static_cast<uint32_t>(bytes);
    rgn->boundingBox = {0, 0, 0, 0};
    rgn->first = reinterpret_cast<rect*>(reinterpret_cast<uint8_t*>(rgn) + regionHeaderBytes);
    return rgn;
}

} // namespace

// A count of 0 passes and puts last one rect before first, the form of an empty list; a count of 3
// puts it at first + 2.
region* allocateRegion(int32_t count) {
    if (count < 0 || count > (largestRegionBytes - static_cast<int32_t>(regionHeaderBytes)) / 8)
        return nullptr;
    region* rgn = allocateBlock(static_cast<int32_t>(regionHeaderBytes) + 8 * count);
    if (!rgn)
        return nullptr;
    rgn->kind = 1;
    rgn->last = rgn->first + count - 1;
    return rgn;
}

// The box stays all zero as allocateBlock left it, so activeRects gives nothing although the list
// holds one rect.
region* emptyResultRegion() {
    region* rgn = allocateRegion(1);
    if (rgn)
        *rgn->first = {0, 0, 0, 0};
    return rgn;
}

// Goes by the list alone and ignores the box. Since last is inclusive, a single rect means last
// equals first, hence the + 1.
std::span<const rect> regionRects(const region* rgn) {
    if (!rgn || rgn->last < rgn->first)
        return {};
    return {rgn->first, static_cast<size_t>(rgn->last - rgn->first + 1)};
}

std::span<const rect> activeRects(const region* rgn) {
    return EmptyRegion(rgn) ? std::span<const rect>{} : regionRects(rgn);
}

// The list of a created region is empty: last lies one rect before first.
region* CreateRegion(int32_t bytes) {
    if (bytes < 0 || bytes > largestRegionBytes - static_cast<int32_t>(regionHeaderBytes))
        return nullptr;
    // The argument is the room for rects alone; the header comes on top of it.
    region* rgn = allocateBlock(static_cast<int32_t>(regionHeaderBytes) + bytes);
    if (!rgn)
        return nullptr;
    rgn->kind = 0;
    rgn->last = rgn->first - 1;
    return rgn;
}

region* DupRegion(const region* rgn) {
    if (!rgn)
        return nullptr;
    if (rgn->rgnAlloc == 0) {
        GrafLog("DupRegion - rgnAlloc null!");
        return nullptr;
    }
    // A size below the header would leave the copy without a complete header to patch, and one
    // above the limit would not fit the int32_t passed to BXIMemAlloc.
    if (rgn->rgnAlloc < regionHeaderBytes || rgn->rgnAlloc > static_cast<uint32_t>(largestRegionBytes))
        return nullptr;
    auto* copy = static_cast<region*>(BXIMemAlloc(static_cast<int32_t>(rgn->rgnAlloc)));
    if (!copy)
        return nullptr;
    std::memcpy(copy, rgn, rgn->rgnAlloc);
    const auto* from = reinterpret_cast<const uint8_t*>(rgn);
    auto* to = reinterpret_cast<uint8_t*>(copy);
    // The copied pointers still lead into the source block. Their byte distances from its start
    // are applied to the new block, which also keeps the last of an empty list one rect before
    // first.
    copy->first = reinterpret_cast<rect*>(to + (reinterpret_cast<const uint8_t*>(rgn->first) - from));
    copy->last = reinterpret_cast<rect*>(to + (reinterpret_cast<const uint8_t*>(rgn->last) - from));
    return copy;
}

int32_t EmptyRegion(const region* rgn) {
    return !rgn || EmptyRect(&rgn->boundingBox) ? 1 : 0;
}

// Touches only the box; the rects stay in the list, so regionRects still returns them while
// activeRects does not.
void NullRegion(region* rgn) {
    if (rgn)
        NullRect(&rgn->boundingBox);
}

void OffsetRegion(region* rgn, int16_t dx, int16_t dy) {
    if (!rgn)
        return;
    OffsetRect(&rgn->boundingBox, dx, dy);
    for (rect* r = rgn->first; r <= rgn->last; ++r)
        OffsetRect(r, dx, dy);
}

region* RectToRegion(const rect* r) {
    if (!r)
        return nullptr;
    region* rgn = allocateRegion(1);
    if (!rgn)
        return nullptr;
    *rgn->first = *r;
    // Converts the copy inside the block, so the caller's rect keeps its local coordinates.
    RectLocalToGlobal(rgn->first);
    rgn->boundingBox = *rgn->first;
    return rgn;
}

region* RectListToRegion(int32_t count, const rect* rects) {
    if (count <= 0 || !rects)
        return nullptr;
    region* rgn = allocateRegion(count);
    if (!rgn)
        return nullptr;
    rect& box = rgn->boundingBox;
    for (int32_t i = 0; i < count; ++i) {
        rect& r = rgn->first[i];
        r = rects[i];
        RectLocalToGlobal(&r);
        // The first rect replaces the zero box instead of being united with it, so the origin
        // plays no part in the bounds.
        if (i == 0)
            box = r;
        else
            UnionRect(&box, &r, &box);
    }
    return rgn;
}

// Every rect is tried: recorded and listed regions are not sorted by top.
int32_t RectInRegion(const rect* r, const region* rgn) {
    if (!r || EmptyRegion(rgn))
        return 0;
    rect global = *r;
    RectLocalToGlobal(&global);
    rect meet;
    // A rect that misses the box misses every member, so the walk can be skipped. Only the return
    // value matters here; meet is thrown away.
    if (!InceptRect(&global, &rgn->boundingBox, &meet))
        return 0;
    for (const rect& member : activeRects(rgn)) {
        if (InceptRect(&global, &member, &meet))
            return 1;
    }
    return 0;
}

// The point is passed by value, so the conversion does not reach the caller. A null or empty
// region gives 0 because activeRects is then empty.
int32_t PtInRegion(point p, const region* rgn, int16_t w, int16_t h) {
    LocalToGlobal(&p);
    for (const rect& member : activeRects(rgn)) {
        if (PtInRect(p, &member, w, h))
            return 1;
    }
    return 0;
}
