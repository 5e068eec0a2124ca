// Polygons: the crossings of each row with the edges, paired into spans and
// merged down the rows into rects, then drawn by the rectangle operations.
#include "graphics/polygons.h"

#include "frontend/services/memory_hooks.h"
#include "graphics/fill_rects.h"
#include "graphics/rect_buffer.h"
#include "graphics/screen_draw.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int32_t maxCrossings = 10;

// numerator / denominator, halves rounded away from zero.
int64_t divideRounded(int64_t numerator, int64_t denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const int64_t half = numerator >= 0 ? denominator : -denominator;
    return (2 * numerator + half) / (2 * denominator);
}

// Where the edge p-q crosses row y; the line is y = slope / 100 * x + intercept
// with the slope in hundredths.
int64_t crossingX(point p, point q, int32_t y) {
    if (q.x == p.x)
        return p.x;
    const int64_t rise = q.y - p.y, run = q.x - p.x;
    const int64_t slope = rise * 100 / run;
    // An edge flatter than a hundredth has no slope in hundredths: interpolate.
    if (slope == 0)
        return p.x + divideRounded((y - p.y) * run, rise);
    const int64_t intercept = p.y - divideRounded(slope * p.x, 100);
    return divideRounded((y - intercept) * 10000 / slope, 100);
}

// Rects arrive in order of top, then left, so only the last one needs
// comparing under the list's rule.
void addToList(RectBuffer& list, const rect& r) {
    if (list.size() > 0) {
        rect& last = list[list.size() - 1];
        switch (listStepAfter(last, r)) {
        case ListStep::extendLast:
            last.bottom = r.bottom;
            return;
        case ListStep::replaceLast:
            last = r;
            return;
        case ListStep::leaveOut:
            return;
        case ListStep::append:
            break;
        }
    }
    list.append(r);
}

// The spans of the rows, merged: a span with the pending rect's columns extends
// it down to its own row, any other span ends it.
class RectCollector {
  public:
    void span(int64_t left, int32_t y, int64_t right) {
        const rect r = {toCoordinate(left), toCoordinate(y), toCoordinate(right),
                        toCoordinate(y + int64_t{1})};
        if (hasPending && pending.left == r.left && pending.right == r.right) {
            pending.bottom = r.bottom;
            return;
        }
        flush();
        pending = r;
        hasPending = true;
    }

    void flush() {
        if (hasPending && !EmptyRect(&pending))
            addToList(list, pending);
        hasPending = false;
    }

    // The list as one block of its own.
    void handOver(rect** rects, int32_t* count) {
        *rects = nullptr;
        *count = 0;
        if (list.size() == 0)
            return;
        const int32_t bytes = list.size() * static_cast<int32_t>(sizeof(rect));
        auto* block = static_cast<rect*>(BXIMemAlloc(bytes));
        if (!block)
            return;
        std::memcpy(block, list.data(), static_cast<size_t>(bytes));
        *rects = block;
        *count = list.size();
    }

  private:
    RectBuffer list;
    rect pending{};
    bool hasPending = false;
};

void drawPolygons(int32_t count, const polygon* records, const point* points, void (*draw)(const rect*)) {
    if (count <= 0 || !records || !points)
        return;
    BeginScreenDraw();
    for (int32_t index = 0; index < count; ++index) {
        rect* rects;
        int32_t rectCount;
        PolygonToRects(&records[index], points, &rects, &rectCount);
        for (int32_t r = 0; r < rectCount; ++r)
            draw(&rects[r]);
        BXIMemFree(rects);
    }
    EndScreenDraw();
}

} // namespace

void PolygonToRects(const polygon* record, const point* points, rect** rects, int32_t* count) {
    if (!rects || !count)
        return;
    *rects = nullptr;
    *count = 0;
    if (!record || !points)
        return;
    RectCollector collector;
    for (int32_t y = record->bounds.top; y <= record->bounds.bottom; ++y) {
        int64_t crossings[maxCrossings];
        int32_t found = 0;
        for (int32_t edge = record->first; edge <= record->last && found < maxCrossings; ++edge) {
            const point p = points[edge], q = points[edge == record->last ? record->first : edge + 1];
            if (std::min(p.y, q.y) <= y && y < std::max(p.y, q.y))
                crossings[found++] = crossingX(p, q, y);
        }
        std::sort(crossings, crossings + found);
        for (int32_t pair = 0; pair + 1 < found; pair += 2)
            collector.span(crossings[pair], y, crossings[pair + 1]);
    }
    collector.flush();
    collector.handOver(rects, count);
}

void PaintPoly(int32_t count, const polygon* records, const point* points) {
    drawPolygons(count, records, points, PaintRect);
}

void InvertPoly(int32_t count, const polygon* records, const point* points) {
    drawPolygons(count, records, points, InvertRect);
}
