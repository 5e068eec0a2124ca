// Rectangle and region operations: clipping, pattern anchoring and screen
// marking around the fill engines, and the frame drawn with the pen.
#include "graphics/fill_rects.h"

#include "graphics/clip_pieces.h"
#include "graphics/fill_runs.h"
#include "graphics/grafport.h"
#include "graphics/lines.h"
#include "graphics/pen.h"
#include "graphics/pixels.h"
#include "graphics/regions.h"
#include "graphics/screen_draw.h"

#include <cstdint>

namespace {

// Runs engine (port, piece, px, py) on every piece of r that the clip leaves,
// the pattern anchored at r's top-left; marks the whole of r on the screen.
template <class Engine> void drawRect(const rect* r, Engine engine) {
    grafport* port = theGrafPort;
    if (!port || !port->map || EmptyRect(r))
        return;
    if (RegionRecording()) {
        RecordRegionRect(r);
        return;
    }
    rect clipped, piece;
    if (!InceptRect(r, &port->clipRect, &clipped) || EmptyRect(&clipped) ||
        !localRectInGrafmap(port, clipped, &piece))
        return;
    // An empty clip region draws and marks nothing.
    if ((port->portFlags & portClipRegionOn) && EmptyRegion(port->clipRegion))
        return;
    const GrafmapPoint anchor = portPointToGrafmap(port, r->left, r->top);
    auto run = [&](const rect& part) { engine(port, part, part.left - anchor.x, part.top - anchor.y); };

    BeginScreenDraw();
    if (port->map == screenGrafmap)
        ScreenAreaAhead(&piece);
    forEachClipPiece(port, piece, run);
    if (port->map == screenGrafmap) {
        rect marked = *r;
        PortRectToGlobal(port, &marked);
        MarkScreenRect(&marked);
    }
    EndScreenDraw();
}

// Runs engine on every rect of the region cut to the grafmap, the pattern
// anchored at the port's local origin, and marks what it drew on the screen.
template <class Engine> void drawRegion(const region* rgn, Engine engine) {
    grafport* port = theGrafPort;
    if (!port || !port->map || EmptyRegion(rgn))
        return;
    const rect whole = {0, 0, static_cast<int16_t>(port->map->width),
                        static_cast<int16_t>(port->map->height)};
    const GrafmapPoint origin = portPointToGrafmap(port, 0, 0);
    BeginScreenDraw();
    for (const rect& r : regionRects(rgn)) {
        rect part;
        if (!InceptRect(&r, &whole, &part) || EmptyRect(&part))
            continue;
        if (port->map == screenGrafmap) {
            ScreenAreaAhead(&part);
            MarkScreenRect(&part);
        }
        engine(port, part, part.left - origin.x, part.top - origin.y);
    }
    EndScreenDraw();
}

void erase(grafport* port, const rect& r, int32_t, int32_t) {
    EraseRun(port, &r);
}
void paint(grafport* port, const rect& r, int32_t px, int32_t py) {
    PaintRun(port, &r, px, py);
}
void invert(grafport* port, const rect& r, int32_t, int32_t) {
    InvertRun(port, &r);
}
auto fillWith(int16_t pattern) {
    return [pattern](grafport* port, const rect& r, int32_t px, int32_t py) {
        FillRun(port, &r, pattern, px, py);
    };
}

} // namespace

void EraseRect(const rect* r) {
    drawRect(r, erase);
}
void FillRect(const rect* r, int16_t pattern) {
    drawRect(r, fillWith(pattern));
}
void PaintRect(const rect* r) {
    drawRect(r, paint);
}
void InvertRect(const rect* r) {
    drawRect(r, invert);
}

void EraseRegion(const region* rgn) {
    GrafTrace("EraseRegion Called (%X)", traceAddress(rgn));
    drawRegion(rgn, erase);
}

void FillRegion(const region* rgn, int16_t pattern) {
    GrafTrace("FillRegion Called (%X)", traceAddress(rgn));
    drawRegion(rgn, fillWith(pattern));
}

void PaintRegion(const region* rgn) {
    GrafTrace("PaintRegion Called (%X)", traceAddress(rgn));
    drawRegion(rgn, paint);
}

void InvertRegion(const region* rgn) {
    drawRegion(rgn, invert);
}

void FrameRect(const rect* r) {
    grafport* port = theGrafPort;
    if (!port || !port->map || !r)
        return;
    if (RegionRecording()) {
        RecordRegionRect(r);
        return;
    }
    const point saved = port->penPosition;
    BeginScreenDraw();
    // Each stroke leaves out its first corner, which the stroke before drew.
    const int16_t left = r->left, top = r->top, right = r->right, bottom = r->bottom;
    MoveTo(static_cast<int16_t>(left + 1), top);
    LineTo(right, top);
    MoveTo(right, static_cast<int16_t>(top + 1));
    LineTo(right, bottom);
    MoveTo(static_cast<int16_t>(right - 1), bottom);
    LineTo(left, bottom);
    MoveTo(left, static_cast<int16_t>(bottom - 1));
    LineTo(left, top);
    MoveTo(saved.x, saved.y);
    if (port->map == screenGrafmap) {
        rect marked = {left, top, static_cast<int16_t>(right + 1), static_cast<int16_t>(bottom + 1)};
        PortRectToGlobal(port, &marked);
        MarkScreenRect(&marked);
    }
    EndScreenDraw();
}
