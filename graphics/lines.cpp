// Thin Bresenham lines and wide lines swept between two pen squares.
#include "graphics/lines.h"

#include "frontend/services/memory_hooks.h"
#include "graphics/pen.h"
#include "graphics/pixels.h"
#include "graphics/screen_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// Draws the current port's lines: LineTo picks the thin or the wide engine from the pen size,
// wraps the drawing in a screen bracket and then moves the pen. ThinLine plots one pixel for each
// step along the longer axis. WideLine pairs points on the edges of two pen squares through the
// pairings table and hands each pair to ThinLine. The port's penPosition is the shared start
// point: ThinLine reads it, and WideLine rewrites it for each line of the sweep.
enum class Side { top, right, bottom, left };

struct EdgeWalk {
    Side side;
    bool reversed;
};

// The square of a wide pen around a point, right and bottom exclusive.
struct PenSquare {
    // With half 2 around x = 10 the square runs from 8 to 12 and holds the columns 8 to 11.
    int32_t left, top, right, bottom;
    PenSquare(int32_t x, int32_t y, int32_t half)
        : left(x - half), top(y - half), right(x + half), bottom(y + half) {}

    // Point i of count along one edge.
    point along(EdgeWalk walk, int32_t i, int32_t count) const {
        // Reversed, the walk starts at the edge's far end: of 4 points, i = 0 gives k = 3.
        const int32_t k = walk.reversed ? count - 1 - i : i;
        switch (walk.side) {
        case Side::top:
            return at(left + k, top);
        case Side::right:
            return at(right - 1, top + k);
        case Side::bottom:
            return at(left + k, bottom - 1);
        case Side::left:
            break;
        }
        return at(left, top + k);
    }
    static point at(int32_t x, int32_t y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }
};

// Each start edge's end edges, in order of preference.
struct Pairing {
    Side start;
    EdgeWalk ends[3];
};
// The last end edge in each row faces the start edge and is allowed whenever that start edge is
// used, so the search in WideLine finds an entry. For a line going right and down, top pairs with
// right and left with bottom, both reversed, so both sweeps begin on the diagonal from the start's
// top left to the end's bottom right pixel.
constexpr Pairing pairings[] = {
    {Side::top, {{Side::right, true}, {Side::left, false}, {Side::bottom, false}}},
    {Side::right, {{Side::top, true}, {Side::bottom, false}, {Side::left, false}}},
    {Side::bottom, {{Side::right, false}, {Side::left, true}, {Side::top, false}}},
    {Side::left, {{Side::top, false}, {Side::bottom, true}, {Side::right, false}}},
};

using PointList = std::unique_ptr<point[], void (*)(void*)>;

// The deleter hands the block back to BXIMemFree. The points hold no values until the caller
// writes them.
PointList allocatePoints(int32_t count) {
    return PointList(static_cast<point*>(BXIMemAlloc(count * static_cast<int32_t>(sizeof(point)))),
                     BXIMemFree);
}

// A pen that is not square counts as its diagonal, rounded down: 3 x 4 gives 5, 2 x 3 gives 3.
int32_t penDiameter(point size) {
    if (size.x == size.y)
        return size.x;
    return static_cast<int32_t>(std::sqrt(static_cast<double>(size.x * size.x + size.y * size.y)));
}

// The pen is thin while both of its sides are at most 1.
bool thinPen(const grafport* port) {
    return port->penSize.x <= 1 && port->penSize.y <= 1;
}

} // namespace

void ThinLine(grafport* port, int32_t x1, int32_t y1) {
    int32_t x0 = port->penPosition.x, y0 = port->penPosition.y;
    const bool yMajor = std::abs(y1 - y0) > std::abs(x1 - x0);
    // Walk along the major axis a from its smaller end (the start point on a
    // tie); the dash runs from there, even when that is the line's end.
    int32_t a0 = yMajor ? y0 : x0, b0 = yMajor ? x0 : y0;
    int32_t a1 = yMajor ? y1 : x1, b1 = yMajor ? x1 : y1;
    // Both pairs are swapped together, so the line keeps its slope and the loop can count a
    // upwards.
    if (a1 < a0) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const int32_t da = a1 - a0, db = std::abs(b1 - b0);
    const int32_t bStep = b1 > b0 ? 1 : -1;
    // The sign of d tells whether b steps before the next pixel. With da = 4 and db = 1, d runs
    // -2, 0, -6, -4 and b moves once, after the second pixel.
    int32_t d = 2 * db - da;
    for (int32_t a = a0, b = b0;; ++a) {
        const int32_t x = yMajor ? b : a, y = yMajor ? a : b;
        // Hidden pixels are handed over too, with their visibility as a flag, rather than skipped.
        PlotPenPixel(port, x, y, PixelVisible(port, x, y));
        // Tested after plotting, so both end points are drawn and a line of length zero plots one
        // pixel.
        if (a == a1)
            break;
        if (d < 0) {
            d += 2 * db;
        } else {
            b += bStep;
            d += 2 * (db - da);
        }
    }
}

namespace {

// The box of the pen's squares at both ends of a wide line.
rect wideLineBounds(const grafport* port, int32_t x1, int32_t y1) {
    const int32_t half = penDiameter(port->penSize) / 2;
    const PenSquare start(port->penPosition.x, port->penPosition.y, half), end(x1, y1, half);
    return {static_cast<int16_t>(std::min(start.left, end.left)),
            static_cast<int16_t>(std::min(start.top, end.top)),
            static_cast<int16_t>(std::max(start.right, end.right)),
            static_cast<int16_t>(std::max(start.bottom, end.bottom))};
}

} // namespace

void WideLine(grafport* port, int32_t x1, int32_t y1, rect* bounds) {
    const int32_t x0 = port->penPosition.x, y0 = port->penPosition.y;
    const int32_t half = penDiameter(port->penSize) / 2;
    const PenSquare start(x0, y0, half), end(x1, y1, half);
    *bounds = wideLineBounds(port, x1, y1);

    // Start edges trail the direction of travel, end edges lead it.
    const bool down = y0 < y1;
    const bool up = y0 > y1;
    const bool right = x0 < x1;
    const bool left = x0 > x1;
    // A diagonal line uses two start edges, a horizontal or vertical one uses one, and a line of
    // length zero none.
    auto startUsed = [&](Side side) {
        return (side == Side::top && down) || (side == Side::right && left) || (side == Side::bottom && up) ||
               (side == Side::left && right);
    };
    auto endAllowed = [&](Side side) {
        return (side == Side::right && right) || (side == Side::left && left) ||
               (side == Side::bottom && down) || (side == Side::top && up);
    };

    // The squares are 2 * half pixels on a side, so start and end edges have equally many points
    // and pair up one to one.
    const int32_t edgePoints = half > 0 ? 2 * half : 0;
    int32_t startEdges = 0;
    for (const Pairing& pairing : pairings)
        startEdges += startUsed(pairing.start);
    const int32_t count = edgePoints * startEdges;
    PointList from = allocatePoints(count);
    // The second block is requested only if the first was obtained. If either is null the sweep is
    // skipped, but the pen still moves to the end.
    PointList to = from ? allocatePoints(count) : PointList(nullptr, BXIMemFree);
    if (from && to) {
        int32_t n = 0;
        for (const Pairing& pairing : pairings) {
            if (!startUsed(pairing.start))
                continue;
            const EdgeWalk* endWalk =
                std::find_if(std::begin(pairing.ends), std::end(pairing.ends),
                             [&](const EdgeWalk& walk) { return endAllowed(walk.side); });
            for (int32_t i = 0; i < edgePoints; ++i, ++n) {
                from[n] = start.along({pairing.start, false}, i, edgePoints);
                to[n] = end.along(*endWalk, i, edgePoints);
            }
        }
        for (int32_t i = 0; i < count; ++i) {
            // ThinLine starts at the pen position. It is set directly, not through MoveTo, so the
            // dash is not restarted between the lines of the sweep.
            port->penPosition = from[i];
            ThinLine(port, to[i].x, to[i].y);
        }
    }
    // The sweep left the pen on a start edge, so it has to be put at the line's end here.
    port->penPosition = {static_cast<int16_t>(x1), static_cast<int16_t>(y1)};
    restartDash(port);
}

void LineTo(int16_t x, int16_t y) {
    grafport* port = theGrafPort;
    if (!port || !port->map)
        return;
    BeginScreenDraw();
    const bool thin = thinPen(port);
    const point pen = port->penPosition;
    // The thin box holds the end pixels themselves; adding one to right and bottom below makes
    // those sides exclusive.
    rect bounds = thin ? rect{std::min(pen.x, x), std::min(pen.y, y), std::max(pen.x, x), std::max(pen.y, y)}
                       : wideLineBounds(port, x, y);
    ++bounds.right;
    ++bounds.bottom;
    rect marked = bounds;
    PortRectToGlobal(port, &marked);
    // The area has to be known before drawing starts, which is why the wide bounds are worked out
    // here and WideLine's own result goes unused.
    if (port->map == screenGrafmap)
        ScreenAreaAhead(&marked);
    if (thin) {
        ThinLine(port, x, y);
    } else {
        rect drawn;
        WideLine(port, x, y, &drawn);
    }
    // ThinLine leaves the pen at the start, so this moves it. After WideLine it only repeats the
    // same position and dash restart.
    MoveTo(x, y);
    if (port->map == screenGrafmap)
        MarkScreenRect(&marked);
    EndScreenDraw();
}

// The offsets are added to the pen position and the sums cut to 16 bits. With no map LineTo
// returns early and the pen stays.
void Line(int16_t dx, int16_t dy) {
    if (!theGrafPort)
        return;
    const point pen = theGrafPort->penPosition;
    LineTo(static_cast<int16_t>(pen.x + dx), static_cast<int16_t>(pen.y + dy));
}
