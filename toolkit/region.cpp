// Region over the kernel's region algebra.
#include "toolkit/region.h"

#include "core/services/game_memory.h"
#include "frontend/services/memory_hooks.h"
#include "graphics/fill_rects.h"
#include "graphics/pen.h"
#include "toolkit/screen.h"

#include <algorithm>

namespace {

// The screen's last column and row.
Rect screenBounds() {
    if (toolkitScreenPort)
        return Rect::fromKernel(toolkitScreenPort->portRect);
    if (screenGrafmap)
        return Rect::fromSize(screenGrafmap->width, screenGrafmap->height);
    // With neither a port nor a grafmap to measure, the far bound is the largest int16_t, so
    // clamping takes effect at 0 alone.
    return Rect(0, 0, INT16_MAX, INT16_MAX);
}

} // namespace

Region::Region(const Rect& r) {
    const Rect screen = screenBounds();
    Rect clamped = r;
    // The bounds are in screen coordinates, so the clamp is done there and the result turned back
    // afterwards. In a port whose origin is at screen column 100, a left edge of -150 becomes -50,
    // is clamped to 0 and returns as -100.
    rectLocalToGlobal(clamped);
    clamped.left = std::max<int16_t>(clamped.left, 0);
    clamped.top = std::max<int16_t>(clamped.top, 0);
    clamped.right = std::min(clamped.right, screen.right);
    clamped.bottom = std::min(clamped.bottom, screen.bottom);
    rectGlobalToLocal(clamped);
    const rect k{clamped.left, clamped.top, static_cast<int16_t>(clamped.right + 1),
                 static_cast<int16_t>(clamped.bottom + 1)};
    rgn = RectToRegion(&k);
}

Region::Region(const Region& other) : rgn(other.rgn ? DupRegion(other.rgn) : nullptr) {}

Region::~Region() {
    BXIMemFree(rgn);
}

Region& Region::operator=(const Region& other) {
    if (this != &other)
        replace(other.rgn ? DupRegion(other.rgn) : nullptr);
    return *this;
}

// Frees the held region and adopts made, which must not be rgn itself. A caller may compute made
// from rgn, because the argument is complete before the free.
void Region::replace(region* made) {
    BXIMemFree(rgn);
    rgn = made;
}

Region& Region::unite(const Region& other) {
    return uniteKernel(other.rgn);
}

Region& Region::uniteKernel(const region* other) {
    if (!other)
        return *this;
    // An unset receiver takes a copy, so other stays with its owner.
    replace(rgn ? UnionRegion(rgn, other) : DupRegion(other));
    return *this;
}

Region& Region::uniteRect(const Rect& r) {
    // The temporary owns the kernel region made from r and frees it on return.
    const Region piece(r);
    return unite(piece);
}

Region& Region::subtract(const Region& other) {
    if (rgn && other.rgn)
        replace(SubtractRegion(rgn, other.rgn));
    return *this;
}

Region& Region::subtractRect(const Rect& r) {
    if (!rgn)
        return *this;
    const Region piece(r);
    return subtract(piece);
}

Region* Region::intersect(const Region& other) const {
    if (!rgn)
        return new Region(other);
    // An unset other gives an unset result, whereas an unset receiver above places no limit on
    // other.
    if (!other.rgn)
        return new Region();
    return new Region(IntersectRegion(rgn, other.rgn));
}

void Region::clip() const {
    // No check for an unset region here: the null passed on is the same call that unclip makes.
    ClipRegion(rgn);
}
void Region::unclip() const {
    ClipRegion(nullptr);
}

void Region::erase() const {
    if (rgn)
        EraseRegion(rgn);
}

void Region::fill(int32_t pattern) const {
    if (rgn)
        FillRegion(rgn, static_cast<int16_t>(pattern));
}

void Region::invert() const {
    if (rgn)
        InvertRegion(rgn);
}

void Region::paint() const {
    if (rgn)
        PaintRegion(rgn);
}

void Region::open() {
    OpenRegion();
}

// The region held before open stays in place until a new one has been made. When the kernel
// returns none, it is kept and the result is false.
bool Region::close() {
    region* made = CloseRegion();
    if (!made)
        return false;
    replace(made);
    return true;
}

bool Region::isEmpty() const {
    return !rgn || EmptyRegion(rgn);
}

void Region::clear() {
    replace(nullptr);
}

void Region::offset(int32_t dx, int32_t dy) {
    if (rgn)
        OffsetRegion(rgn, static_cast<int16_t>(dx), static_cast<int16_t>(dy));
}

bool Region::containsPoint(Point p) const {
    return rgn && PtInRegion(point{p.x, p.y}, rgn, 1, 1);
}

bool Region::meetsRect(const Rect& r) const {
    if (!rgn)
        return false;
    // The far edges become exclusive, as in toKernel, but the edges are not ordered by SetRect.
    const rect k{r.left, r.top, static_cast<int16_t>(r.right + 1), static_cast<int16_t>(r.bottom + 1)};
    return RectInRegion(&k, rgn);
}

Rect& Region::bounds(Rect& out) const {
    // An empty box is caught first, since {0, 0, 0, 0} would come back from fromKernel as {0, 0,
    // -1, -1}.
    if (!rgn || rgn->boundingBox.left >= rgn->boundingBox.right ||
        rgn->boundingBox.top >= rgn->boundingBox.bottom)
        out = emptyRect;
    else
        out = Rect::fromKernel(rgn->boundingBox);
    return out;
}
