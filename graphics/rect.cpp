// Rectangles and points: setting, comparing, intersecting, shifting, and the
// conversion between a port's local coordinates and its grafmap's.
#include "graphics/rect.h"

#include "graphics/grafport.h"

#include <algorithm>
#include <cstring>

namespace {

// Converts both corners of r with one of the port's point conversions.
void convertCorners(const grafport* port, rect* r, void (*convert)(const grafport*, point*)) {
    // The conversion rewrites a point in place, so both corners go through copies and r is stored
    // only once both are done.
    point topLeft{r->left, r->top};
    point bottomRight{r->right, r->bottom};
    convert(port, &topLeft);
    convert(port, &bottomRight);
    *r = rect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

} // namespace

// Sorts each pair of edges, so the result is never inverted: 10, 5, 2, 9 is stored as {2, 5, 10,
// 9}. Equal edges give an empty rect.
void SetRect(rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    r->left = std::min(left, right);
    r->top = std::min(top, bottom);
    r->right = std::max(left, right);
    r->bottom = std::max(top, bottom);
}

void DupRect(const rect* source, rect* destination) {
    std::memcpy(destination, source, sizeof(rect));
}

// A byte comparison is enough because a rect is four int16_t without padding. Two empty rects with
// different coordinates are not equal.
int32_t EqualRect(const rect* a, const rect* b) {
    return std::memcmp(a, b, sizeof(rect)) == 0 ? 1 : 0;
}

int32_t EmptyRect(const rect* r) {
    return (!r || r->left >= r->right || r->top >= r->bottom) ? 1 : 0;
}

void NullRect(rect* r) {
    *r = rect{0, 0, 0, 0};
}

// The sums are formed in int and then wrapped, so a right edge of 32767 moved by 1 becomes -32768
// and the rect turns out empty.
void OffsetRect(rect* r, int16_t dx, int16_t dy) {
    if (!r)
        return;
    r->left = wrapCoordinate(r->left + dx);
    r->right = wrapCoordinate(r->right + dx);
    r->top = wrapCoordinate(r->top + dy);
    r->bottom = wrapCoordinate(r->bottom + dy);
}

int32_t InceptRect(const rect* a, const rect* b, rect* out) {
    if (!a || !b || !out)
        return 0;
    // Edges are exclusive, so rects that only touch do not meet: right 10 against left 10 gives 0
    // and a zeroed out. Null arguments also give 0 but leave out untouched.
    if (a->right <= b->left || a->top >= b->bottom || a->left >= b->right || a->bottom <= b->top) {
        NullRect(out);
        return 0;
    }
    // Out may be a or b: read everything before writing.
    const rect meet{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                    std::min(a->bottom, b->bottom)};
    *out = meet;
    return 1;
}

// Positive amounts shrink and negative ones grow. The edges may cross: {0, 0, 4, 4} inset by 3
// becomes {3, 3, 1, 1}, which EmptyRect reports as empty.
void InsetRect(rect* r, int16_t dx, int16_t dy) {
    if (!r)
        return;
    r->left = wrapCoordinate(r->left + dx);
    r->right = wrapCoordinate(r->right - dx);
    r->top = wrapCoordinate(r->top + dy);
    r->bottom = wrapCoordinate(r->bottom - dy);
}

// Empty operands are not skipped: {5, 5, 9, 9} joined with a zeroed rect gives {0, 0, 9, 9}. Out
// may be a or b.
void UnionRect(const rect* a, const rect* b, rect* out) {
    const rect joined{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                      std::max(a->bottom, b->bottom)};
    *out = joined;
}

// Tests whether a w by h box centred on p overlaps r. A 1 by 1 box is the pixel p itself; w = 4 at
// x = 10 covers columns 8 to 11.
int32_t PtInRect(point p, const rect* r, int16_t w, int16_t h) {
    // Halves rounded toward minus infinity.
    const int16_t left = wrapCoordinate(p.x - (w >> 1));
    const int16_t top = wrapCoordinate(p.y - (h >> 1));
    const int16_t right = wrapCoordinate(left + w);
    const int16_t bottom = wrapCoordinate(top + h);
    return (right > r->left && top < r->bottom && left < r->right && bottom > r->top) ? 1 : 0;
}

// Moves r and returns how many strips hold the part of its old place that the new one leaves
// uncovered. Strip2 is written only when the result is 2.
int32_t ShiftRect(rect* r, int16_t dx, int16_t dy, rect* strip1, rect* strip2) {
    if (!strip1 || !strip2 || !r || (dx == 0 && dy == 0))
        return 0;
    const rect old = *r;
    rect s = old;
    OffsetRect(&s, dx, dy);
    rect meet;
    if (!InceptRect(&old, &s, &meet)) {
        *strip1 = old;
        *r = s;
        return 1;
    }
    *r = s;
    if (dx == 0) {
        *strip1 =
            dy < 0 ? rect{s.left, s.bottom, s.right, old.bottom} : rect{s.left, old.top, s.right, s.top};
        return 1;
    }
    if (dy == 0) {
        *strip1 =
            dx < 0 ? rect{s.right, s.top, old.right, s.bottom} : rect{old.left, s.top, s.left, s.bottom};
        return 1;
    }
    // On a diagonal move the side strip takes the full old height and the other only the remaining
    // columns, so they never overlap: {0, 0, 10, 10} moved by (3, 2) leaves {0, 0, 3, 10} and {3,
    // 0, 10, 2}.
    if (dx > 0) {
        *strip1 = rect{old.left, old.top, s.left, old.bottom};
        *strip2 =
            dy < 0 ? rect{s.left, s.bottom, old.right, old.bottom} : rect{s.left, old.top, old.right, s.top};
    } else {
        *strip1 =
            dy < 0 ? rect{old.left, s.bottom, s.right, old.bottom} : rect{old.left, old.top, s.right, s.top};
        *strip2 = rect{s.right, old.top, old.right, old.bottom};
    }
    return 2;
}

void SetPt(point* p, int16_t x, int16_t y) {
    *p = point{x, y};
}

void PortRectToGlobal(const grafport* port, rect* r) {
    convertCorners(port, r, PortPointToGlobal);
}

void PortRectToLocal(const grafport* port, rect* r) {
    convertCorners(port, r, PortPointToLocal);
}

// Without a current port r stays as it is.
void RectLocalToGlobal(rect* r) {
    if (theGrafPort)
        PortRectToGlobal(theGrafPort, r);
}

void RectGlobalToLocal(rect* r) {
    if (theGrafPort)
        PortRectToLocal(theGrafPort, r);
}
