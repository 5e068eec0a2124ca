// Ovals and rounded rectangles: the kernel's circle walk, as the oval's circle
// or squeezed into a rounded corner, cut into one-row spans for the rectangle
// operations or plotted with the pen as the rounded frame.
#include "graphics/ovals.h"

#include "graphics/fill_rects.h"
#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "graphics/lines.h"
#include "graphics/pixels.h"
#include "graphics/screen_draw.h"

#include <algorithm>
#include <cstdint>

namespace {

// The outline of a quarter oval with half-axes (halfWidth, halfHeight), from
// its top (0, halfHeight) to its right end on y = 0, each point once. It is the
// midpoint circle over the larger half-axis, squeezed along the other, so a
// circle keeps the walk's own points.
class QuarterArc {
  public:
    QuarterArc(int32_t halfWidth, int32_t halfHeight)
        : halfWidth(halfWidth), halfHeight(halfHeight), radius(std::max(halfWidth, halfHeight)), y(radius),
          decision(2 * (1 - int64_t{radius})) {}

    bool next(int32_t* outX, int32_t* outY) {
        while (y >= 0) {
            const int32_t squeezedX = squeeze(x, halfWidth), squeezedY = squeeze(y, halfHeight);
            step();
            // Squeezing folds neighbouring points of the circle into one.
            if (squeezedX == lastX && squeezedY == lastY)
                continue;
            *outX = lastX = squeezedX;
            *outY = lastY = squeezedY;
            return true;
        }
        return false;
    }

  private:
    // value * half / radius, rounded to nearest.
    int32_t squeeze(int32_t value, int32_t half) const {
        if (half == radius)
            return value;
        return static_cast<int32_t>((2 * int64_t{value} * half + radius) / (2 * int64_t{radius}));
    }

    // The decision is the circle's error at (x + 1, y - 1).
    void step() {
        if (decision + y > 0) {
            --y;
            decision -= 2 * int64_t{y} - 1;
        }
        if (x > decision) {
            ++x;
            decision += 2 * int64_t{x} + 1;
        }
    }

    int32_t halfWidth, halfHeight, radius;
    int32_t x = 0, y;
    int64_t decision;
    int32_t lastX = -1, lastY = -1;
};

// An oval without width or without height has no outline.
template <class Point> void forEachArcPoint(int32_t halfWidth, int32_t halfHeight, Point point) {
    if (halfWidth <= 0 || halfHeight <= 0)
        return;
    QuarterArc arc(halfWidth, halfHeight);
    int32_t x, y;
    while (arc.next(&x, &y))
        point(x, y);
}

// row(y, x) for each row of the quarter arc from y = halfHeight down to 0, with
// the arc's widest x on that row.
template <class Row> void forEachArcRow(int32_t halfWidth, int32_t halfHeight, Row row) {
    int32_t rowY = -1, rowX = 0;
    forEachArcPoint(halfWidth, halfHeight, [&](int32_t x, int32_t y) {
        if (y != rowY && rowY >= 0)
            row(rowY, rowX);
        rowY = y;
        rowX = x;
    });
    if (rowY >= 0)
        row(rowY, rowX);
}

// Rows of width 0 are no part of the shape and are not handed over.
void handSpan(SpanOperation operation, int16_t argument, int32_t left, int32_t y, int32_t right) {
    const rect span = {toCoordinate(left), toCoordinate(y), toCoordinate(right),
                       toCoordinate(y + int64_t{1})};
    if (!EmptyRect(&span))
        operation(&span, argument);
}

// The rounded rectangle's corner oval, cut down to the rect, and the inner
// rect whose corners are its centres.
struct Corners {
    int32_t halfWidth, halfHeight;
    int32_t innerLeft, innerTop, innerRight, innerBottom;
};

Corners cornersOf(const rect& r, int32_t ovalWidth, int32_t ovalHeight) {
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    int32_t halfWidth = std::clamp(ovalWidth, 0, width) / 2;
    int32_t halfHeight = std::clamp(ovalHeight, 0, height) / 2;
    // A corner without width or without height is no corner at all.
    if (halfWidth == 0 || halfHeight == 0)
        halfWidth = halfHeight = 0;
    return {halfWidth,          halfHeight,          r.left + halfWidth,
            r.top + halfHeight, r.right - halfWidth, r.bottom - halfHeight};
}

void eraseSpan(const rect* span, int16_t) {
    EraseRect(span);
}
void fillSpan(const rect* span, int16_t pattern) {
    FillRect(span, pattern);
}
void paintSpan(const rect* span, int16_t) {
    PaintRect(span);
}
void invertSpan(const rect* span, int16_t) {
    InvertRect(span);
}

// The shape's spans inside one screen bracket.
template <class Spans> void drawShape(const rect* r, Spans spans) {
    if (EmptyRect(r))
        return;
    BeginScreenDraw();
    spans();
    EndScreenDraw();
}

// A straight side from a pen position set directly, so the dash runs on.
void side(grafport* port, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    port->penPosition = {toCoordinate(fromX), toCoordinate(fromY)};
    LineTo(toCoordinate(toX), toCoordinate(toY));
}

} // namespace

void OvalSpans(const rect* r, SpanOperation operation, int16_t argument) {
    if (EmptyRect(r) || !operation)
        return;
    // A circle of half the rect's height; the width only places its centre.
    const int32_t half = (r->right - r->left) / 2, radius = (r->bottom - r->top) / 2;
    if (half == 0)
        return;
    const int32_t centreX = r->left + half, centreY = r->top + radius;
    forEachArcRow(radius, radius, [&](int32_t y, int32_t x) {
        // A circle wider than its rect is cut to the rect's columns.
        const int32_t left = std::max(centreX - x, int32_t{r->left});
        const int32_t right = std::min(centreX + x, int32_t{r->right});
        handSpan(operation, argument, left, centreY - y, right);
        if (y != 0)
            handSpan(operation, argument, left, centreY + y, right);
    });
}

void RoundRectSpans(const rect* r, int32_t ovalWidth, int32_t ovalHeight, SpanOperation operation,
                    int16_t argument) {
    if (EmptyRect(r) || !operation)
        return;
    const Corners c = cornersOf(*r, ovalWidth, ovalHeight);
    forEachArcRow(c.halfWidth, c.halfHeight, [&](int32_t y, int32_t x) {
        // The top corners' row 0 lies in the block.
        if (y != 0)
            handSpan(operation, argument, c.innerLeft - x, c.innerTop - y, c.innerRight + x);
        handSpan(operation, argument, c.innerLeft - x, c.innerBottom + y, c.innerRight + x);
    });
    const rect block = {r->left, toCoordinate(c.innerTop), r->right, toCoordinate(c.innerBottom)};
    if (!EmptyRect(&block))
        operation(&block, argument);
}

void EraseOval(const rect* r) {
    GrafTrace("EraseOval Called (%X)", traceAddress(r));
    drawShape(r, [&] { OvalSpans(r, eraseSpan, 0); });
}

void FillOval(const rect* r, int16_t pattern) {
    GrafTrace("FillOval Called (%X) (%d)", traceAddress(r), pattern);
    drawShape(r, [&] { OvalSpans(r, fillSpan, pattern); });
}

void PaintOval(const rect* r) {
    GrafTrace("PaintOval Called (%X)", traceAddress(r));
    drawShape(r, [&] { OvalSpans(r, paintSpan, 0); });
}

void InvertOval(const rect* r) {
    GrafTrace("InvertOval Called (%X)", traceAddress(r));
    drawShape(r, [&] { OvalSpans(r, invertSpan, 0); });
}

void EraseRoundRect(const rect* r, int32_t ovalWidth, int32_t ovalHeight) {
    GrafTrace("EraseRoundRect Called (%X)", traceAddress(r));
    drawShape(r, [&] { RoundRectSpans(r, ovalWidth, ovalHeight, eraseSpan, 0); });
}

void FillRoundRect(const rect* r, int32_t ovalWidth, int32_t ovalHeight, int16_t pattern) {
    GrafTrace("FillRoundRect Called (%X)", traceAddress(r));
    drawShape(r, [&] { RoundRectSpans(r, ovalWidth, ovalHeight, fillSpan, pattern); });
}

void PaintRoundRect(const rect* r, int32_t ovalWidth, int32_t ovalHeight) {
    GrafTrace("PaintRoundRect Called (%X)", traceAddress(r));
    drawShape(r, [&] { RoundRectSpans(r, ovalWidth, ovalHeight, paintSpan, 0); });
}

void InvertRoundRect(const rect* r, int32_t ovalWidth, int32_t ovalHeight) {
    drawShape(r, [&] { RoundRectSpans(r, ovalWidth, ovalHeight, invertSpan, 0); });
}

void FrameRoundRect(const rect* r, int32_t ovalWidth, int32_t ovalHeight) {
    GrafTrace("FrameRoundRect Called (%X)", traceAddress(r));
    grafport* port = theGrafPort;
    if (!port || !port->map || EmptyRect(r))
        return;
    const Corners c = cornersOf(*r, ovalWidth, ovalHeight);
    rect marked = {r->left, r->top, toCoordinate(r->right + 1), toCoordinate(r->bottom + 1)};
    PortRectToGlobal(port, &marked);
    BeginScreenDraw();
    if (port->map == screenGrafmap)
        ScreenAreaAhead(&marked);
    forEachArcPoint(c.halfWidth, c.halfHeight, [&](int32_t x, int32_t y) {
        const point corners[4] = {
            {toCoordinate(c.innerLeft - x), toCoordinate(c.innerTop - y)},
            {toCoordinate(c.innerRight + x), toCoordinate(c.innerTop - y)},
            {toCoordinate(c.innerLeft - x), toCoordinate(c.innerBottom + y)},
            {toCoordinate(c.innerRight + x), toCoordinate(c.innerBottom + y)},
        };
        for (const point& p : corners)
            if (PixelVisible(port, p.x, p.y))
                PlotPenPixel(port, p.x, p.y, 1);
    });
    // The sides reach one past the corners' centres, but never past the frame.
    const int32_t sideBottom = std::min(c.innerBottom + 1, int32_t{r->bottom});
    const int32_t sideRight = std::min(c.innerRight + 1, int32_t{r->right});
    side(port, r->left, c.innerTop, r->left, sideBottom);
    side(port, r->right, c.innerTop, r->right, sideBottom);
    side(port, c.innerLeft, r->top, sideRight, r->top);
    side(port, c.innerLeft, r->bottom, sideRight, r->bottom);
    if (port->map == screenGrafmap)
        MarkScreenRect(&marked);
    EndScreenDraw();
}
