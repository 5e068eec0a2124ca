// The toolkit's geometry values: Point and the inclusive Rect, whose right and
// bottom edges lie inside it, and their conversion to the kernel's exclusive rect.
#pragma once

#include "graphics/rect.h"

#include <cstdint>

struct Point {
    int16_t x = 0;
    int16_t y = 0;

    constexpr Point() = default;
    constexpr Point(int16_t px, int16_t py) : x(px), y(py) {}
    static constexpr Point zero() { return {}; }
    static constexpr Point copy(const Point& source) { return source; }

    constexpr bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(const Point& other) const { return !(*this == other); }

    // In place, between screen (grafmap) coordinates and the current port's.
    void globalToLocal();
    void localToGlobal();
};

struct Rect {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(int16_t l, int16_t t, int16_t r, int16_t b) : left(l), top(t), right(r), bottom(b) {}
    // {0, 0, width - 1, height - 1}; a size of 0 gives edge 0.
    static Rect fromSize(int32_t width, int32_t height);
    // {x, y, x + width - 1, y + height - 1}; a size of 0 gives edge x (or y).
    static Rect fromOriginSize(int32_t x, int32_t y, int32_t width, int32_t height);
    static constexpr Rect empty() { return {}; }
    Rect& makeEmpty();

    void set(int32_t l, int32_t t, int32_t r, int32_t b);
    Rect& setEdges(int32_t l, int32_t t, int32_t r, int32_t b) {
        set(l, t, r, b);
        return *this;
    }

    // right - left + 1 when right > left, else 0 (height likewise).
    int32_t width() const { return right > left ? right - left + 1 : 0; }
    int32_t height() const { return bottom > top ? bottom - top + 1 : 0; }
    // A Rect one pixel wide or high counts as empty.
    bool isEmpty() const { return left >= right || top >= bottom; }
    // Edges included.
    bool contains(Point p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    constexpr bool operator==(const Rect& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    constexpr bool operator!=(const Rect& other) const { return !(*this == other); }

    void offset(int32_t dx, int32_t dy);
    // The top-left corner to (x, y), keeping right - left and bottom - top.
    void moveTo(int32_t x, int32_t y);
    void expand(int32_t dx, int32_t dy);
    void expandEach(int32_t a, int32_t b, int32_t c, int32_t d);

    // The inclusive edges compared strictly: Rects sharing only their last
    // column or row do not meet. result is emptyRect when they do not.
    Rect& intersect(const Rect& other, Rect& result) const;
    // The smallest Rect holding both, computed into the receiver and copied
    // into result.
    Rect& unite(const Rect& other, Rect& result);

    // {left, top, right + 1, bottom + 1}, edges ordered by SetRect.
    rect toKernel() const;
    // The way back: right and bottom less 1.
    static Rect fromKernel(const rect& r);
};

// Shared constants: no rectangle given (the whole area), and no position.
inline constexpr Rect emptyRect{0, 0, 0, 0};
inline constexpr Point noPoint{-1, -1};

inline Rect makeEmptyRect() {
    return emptyRect;
}

// In place, between screen coordinates and the current port's, through the
// kernel's rect conversion.
void rectGlobalToLocal(Rect& r);
void rectLocalToGlobal(Rect& r);
// Bytes of an image block holding r's pixels at the current port's depth.
int32_t rectImageSize(const Rect& r);

// The smaller and the larger; a when they are equal.
inline int16_t min16(int16_t a, int16_t b) {
    return b < a ? b : a;
}
inline int16_t max16(int16_t a, int16_t b) {
    return b > a ? b : a;
}
// The smaller and the larger; b when they are equal.
inline int32_t minInt(int32_t a, int32_t b) {
    return a < b ? a : b;
}
inline int32_t maxInt(int32_t a, int32_t b) {
    return a > b ? a : b;
}
