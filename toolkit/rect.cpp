// Point and Rect operations; the coordinate conversions go through the kernel.
#include "toolkit/rect.h"

#include "graphics/grafport.h"
#include "graphics/image_block.h"

namespace {

// Builds, moves and combines inclusive rectangles. Sums are formed in 32 bits and then cut to
// int16_t by edge, which does not clamp. Moving and growing a Rect both end in set, so their
// narrowing happens in one place. The coordinate conversions copy the value into the kernel's
// type, let the kernel change it in place and copy it back, so the port that the coordinates
// belong to must be current before the call.
int16_t edge(int32_t value) {
    return static_cast<int16_t>(value);
}

} // namespace

void Point::globalToLocal() {
    point p{x, y};
    GlobalToLocal(&p);
    x = p.x;
    y = p.y;
}

void Point::localToGlobal() {
    point p{x, y};
    LocalToGlobal(&p);
    x = p.x;
    y = p.y;
}

Rect Rect::fromSize(int32_t width, int32_t height) {
    // Sizes 0 and 1 both give edge 0, while 640 gives 639.
    return {0, 0, edge(width == 0 ? 0 : width - 1), edge(height == 0 ? 0 : height - 1)};
}

Rect Rect::fromOriginSize(int32_t x, int32_t y, int32_t width, int32_t height) {
    return {edge(x), edge(y), edge(width == 0 ? x : x + width - 1), edge(height == 0 ? y : y + height - 1)};
}

Rect& Rect::makeEmpty() {
    *this = emptyRect;
    return *this;
}

void Rect::set(int32_t l, int32_t t, int32_t r, int32_t b) {
    left = edge(l);
    top = edge(t);
    right = edge(r);
    bottom = edge(b);
}

void Rect::offset(int32_t dx, int32_t dy) {
    set(left + dx, top + dy, right + dx, bottom + dy);
}

void Rect::moveTo(int32_t x, int32_t y) {
    offset(x - left, y - top);
}

// Negative amounts shrink: expand(-1, -1) turns {0, 0, 9, 9} into {1, 1, 8, 8}.
void Rect::expand(int32_t dx, int32_t dy) {
    expandEach(dx, dy, dx, dy);
}

void Rect::expandEach(int32_t a, int32_t b, int32_t c, int32_t d) {
    set(left - a, top - b, right + c, bottom + d);
}

Rect& Rect::intersect(const Rect& other, Rect& result) const {
    // Both operands are copied before result is written, so result may be one of them.
    rect a, b, out;
    SetRect(&a, left, top, right, bottom);
    SetRect(&b, other.left, other.top, other.right, other.bottom);
    if (InceptRect(&a, &b, &out))
        result = {out.left, out.top, out.right, out.bottom};
    else
        result = emptyRect;
    return result;
}

Rect& Rect::unite(const Rect& other, Rect& result) {
    set(min16(left, other.left), min16(top, other.top), max16(right, other.right),
        max16(bottom, other.bottom));
    result = *this;
    return result;
}

rect Rect::toKernel() const {
    rect r;
    // The 1 added makes the far edges exclusive: {0, 0, 9, 9} becomes {0, 0, 10, 10}.
    SetRect(&r, left, top, edge(right + 1), edge(bottom + 1));
    return r;
}

Rect Rect::fromKernel(const rect& r) {
    return {r.left, r.top, edge(r.right - 1), edge(r.bottom - 1)};
}

void rectGlobalToLocal(Rect& r) {
    rect k = r.toKernel();
    RectGlobalToLocal(&k);
    r = Rect::fromKernel(k);
}

void rectLocalToGlobal(Rect& r) {
    rect k = r.toKernel();
    RectLocalToGlobal(&k);
    r = Rect::fromKernel(k);
}

int32_t rectImageSize(const Rect& r) {
    const rect k = r.toKernel();
    return ImageSize(&k);
}
