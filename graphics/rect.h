// The kernel's rectangle and point values and the small operations on them.
#pragma once

#include <cstdint>

// Right and bottom exclusive: the pixel (x, y) is {x, y, x + 1, y + 1}.
struct rect {
    int16_t left, top, right, bottom;
};

struct point {
    int16_t x, y;
};

// A wider value held to the coordinate range.
inline int16_t toCoordinate(int64_t value) {
    return static_cast<int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value);
}
// A sum of coordinates wrapped to 16 bits, as the kernel's coordinate arithmetic is.
inline int16_t wrapCoordinate(int32_t value) {
    return static_cast<int16_t>(value);
}

// Whether a copy may use r: all of its coordinates >= 0 and not empty; the
// copies do no partial clipping at 0.
inline bool copyableRect(const rect& r) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom;
}

struct grafport;

void SetRect(rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom);
void DupRect(const rect* source, rect* destination);
int32_t EqualRect(const rect* a, const rect* b);
int32_t EmptyRect(const rect* r);
void NullRect(rect* r);
void OffsetRect(rect* r, int16_t dx, int16_t dy);
int32_t InceptRect(const rect* a, const rect* b, rect* out);
void InsetRect(rect* r, int16_t dx, int16_t dy);
void UnionRect(const rect* a, const rect* b, rect* out);
int32_t PtInRect(point p, const rect* r, int16_t w, int16_t h);
int32_t ShiftRect(rect* r, int16_t dx, int16_t dy, rect* strip1, rect* strip2);
void SetPt(point* p, int16_t x, int16_t y);

// Local coordinates of the current port <-> grafmap coordinates.
void RectLocalToGlobal(rect* r);
void RectGlobalToLocal(rect* r);
// The same with an explicit port, for the drawing engines.
void PortRectToGlobal(const grafport* port, rect* r);
void PortRectToLocal(const grafport* port, rect* r);
