// The kernel's regions: areas of a grafmap made of rects, their algebra, the
// point and rect tests, and the recording of drawn shapes into a new region.
#pragma once

#include "graphics/rect.h"

#include <cstdint>
#include <span>

// One block from BXIMemAlloc: this header, then the rects from first to last
// inclusive (an empty list has last one before first). The owner releases the
// block with BXIMemFree. Coordinates are grafmap coordinates.
struct region {
    uint32_t rgnAlloc; // bytes of the whole block, header included
    uint32_t size;     // bytes in use: the header and 8 per rect
    uint32_t kind;     // 0 made empty by CreateRegion, 1 built from rects
    rect boundingBox;  // the region is empty when this is
    rect* first;
    rect* last; // the last rect itself, not the place after it
};

constexpr uint32_t regionHeaderBytes = sizeof(region);
static_assert(sizeof(rect) == 8);
static_assert(regionHeaderBytes % alignof(rect) == 0);

// The rect list as stored, first to last (an empty region may still hold rects).
std::span<const rect> regionRects(const region* rgn);

// Allocates the algebra's scratch pool once: 0, or -3 when the allocation fails.
int32_t InitRegionPool();

region* CreateRegion(int32_t bytes);
region* DupRegion(const region* rgn);
int32_t EmptyRegion(const region* rgn);
void NullRegion(region* rgn);
void OffsetRegion(region* rgn, int16_t dx, int16_t dy);
// r and rects are local to the current port.
region* RectToRegion(const rect* r);
region* RectListToRegion(int32_t count, const rect* rects);

// New regions owned by the caller; the operands are not changed. The union is
// banded (region_bands.h), so it covers each of its pixels once; so are the
// intersection and difference of banded regions. Those of other operands keep
// the order of their lists and overlap only where the operands do.
region* IntersectRegion(const region* a, const region* b);
region* UnionRegion(const region* a, const region* b);
region* SubtractRegion(const region* a, const region* b);

// r and the point are local to the current port.
int32_t RectInRegion(const rect* r, const region* rgn);
int32_t PtInRegion(point p, const region* rgn, int16_t w, int16_t h);

// Recording: while a region is open, the rect and frame operations hand their
// rect (local to the current port) to RecordRegionRect instead of drawing.
void OpenRegion();
region* CloseRegion();
bool RegionRecording();
void RecordRegionRect(const rect* r);
