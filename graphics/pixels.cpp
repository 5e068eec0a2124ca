// Single pixels: the pen pixel, the visibility of a point, raw pixel access.
#include "graphics/pixels.h"

#include "graphics/pattern_span.h"
#include "graphics/pen.h"
#include "graphics/pixel_access.h"
#include "graphics/raster_ops.h"
#include "graphics/regions.h"
#include "graphics/screen_draw.h"

#include <algorithm>

namespace {

// Ops 16 to 31 on a pen colour that is not the back colour: a colour of 0
// leaves the destination, and so does op 24 for every colour.
bool transparentSkips(int32_t op, uint32_t colour) {
    return op == 24 || colour == 0;
}

// Counts one pixel of the dash; at a segment's end the phase flips and the
// next segment's length is loaded.
void advanceDash(grafport* port) {
    const dashEntry* table = port->dashTable;
    // With no table or an index outside it, the dash stands still: penDashOn keeps its value and
    // the line continues in its current phase.
    if (!table || port->dashIndex < 0 || port->dashIndex >= dashEntryCount)
        return;
    const dashEntry& entry = table[port->dashIndex];
    if (entry.count <= 0)
        return;
    // A segment of length 0 ends at once rather than never.
    if (--port->dashCount > 0)
        return;
    // With lengths 3 and 2 and dashCount 3, the first two calls leave 2 and 1, and the third
    // reaches 0, flips the phase and loads 2. PlotPenPixel reads the flag after this, so the pixel
    // that ends a segment already takes the next phase. An odd count swaps the roles on each pass:
    // a single length of 4 gives 4 on, then 4 off.
    port->penFlags ^= penDashOn;
    if (++port->dashSegment >= entry.count)
        port->dashSegment = 0;
    port->dashCount = entry.lengths[port->dashSegment];
}

} // namespace

// With position.x 100 and portRect.left 10, local x 15 becomes 105.
GrafmapPoint portPointToGrafmap(const grafport* port, int32_t x, int32_t y) {
    return {x + port->position.x - port->portRect.left, y + port->position.y - port->portRect.top};
}

bool insideGrafmap(const grafmap* map, int32_t x, int32_t y) {
    return map && x >= 0 && y >= 0 && x < map->width && y < map->height;
}

bool localRectInGrafmap(const grafport* port, const rect& local, rect* inGrafmap) {
    if (!port->map)
        return false;
    const GrafmapPoint topLeft = portPointToGrafmap(port, local.left, local.top);
    const GrafmapPoint bottomRight = portPointToGrafmap(port, local.right, local.bottom);
    // A span from -5 to 700 on a map 640 wide becomes 0 to 640. Right and bottom are exclusive, so
    // equal edges mean nothing is left, and inGrafmap then stays unwritten.
    const int32_t left = std::max(topLeft.x, 0), top = std::max(topLeft.y, 0);
    const int32_t right = std::min<int32_t>(bottomRight.x, port->map->width);
    const int32_t bottom = std::min<int32_t>(bottomRight.y, port->map->height);
    if (left >= right || top >= bottom)
        return false;
    *inGrafmap = {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                  static_cast<int16_t>(bottom)};
    return true;
}

int32_t bytesPerPixel(const grafmap* map) {
    return map->bitsPerPixel / 8;
}

uint8_t* PixelPointer(const grafport* port, int32_t x, int32_t y) {
    // Each row has its own pointer, so rows need not lie one after another in memory; only x is
    // scaled by the pixel size.
    return port->map->rows[y] + static_cast<ptrdiff_t>(x) * bytesPerPixel(port->map);
}

void PutPixelRaw(grafport* port, int32_t x, int32_t y, uint32_t value) {
    uint8_t* p = PixelPointer(port, x, y);
    withPixelType(port->map->bitsPerPixel, [&](auto pixel) { decltype(pixel)::store(p, value); });
}

uint32_t GetPixelRaw(const grafport* port, int32_t x, int32_t y) {
    const uint8_t* p = PixelPointer(port, x, y);
    // Stays 0 for a depth withPixelType does not handle, since the action then never runs.
    uint32_t value = 0;
    withPixelType(port->map->bitsPerPixel, [&](auto pixel) { value = decltype(pixel)::load(p); });
    return value;
}

void FillSpanRaw(grafport* port, int32_t x, int32_t y, int32_t count, uint32_t value) {
    // Must come before the cast to size_t, which would turn -1 into an enormous count.
    if (count <= 0)
        return;
    uint8_t* p = PixelPointer(port, x, y);
    withPixelType(port->map->bitsPerPixel, [&](auto pixel) {
        using Pixel = decltype(pixel);
        storePatternSpan(p, static_cast<size_t>(count), solidPeriod<Pixel>(value));
    });
}

uint32_t PatternPixel(const grafport* port, int32_t n, int32_t x, int32_t y) {
    if (n == patternPenColor)
        return port->penColor;
    // An index out of range, a port without a pattern set and an empty slot all fall back to the
    // back colour, so the lookup below has a valid image.
    if (n <= patternBackColor || n >= patternCount || !port->patterns || !port->patterns->images[n])
        return port->backColor;
    const patternSet& set = *port->patterns;
    // One byte per column here, bit r of it for row r; & 7 keeps negative points in range.
    const int32_t column = (x + set.xOrigin[n]) & 7;
    const int32_t row = (y + set.yOrigin[n]) & 7;
    // With origins 0, the point (-3, 10) gives column 5 and row 2; if rows[5] is 0x04, its bit 2
    // is set and the pen colour results.
    return (set.images[n]->rows[column] >> row & 1) ? port->penColor : port->backColor;
}

uint32_t PenPatternColor(const grafport* port, int32_t x, int32_t y) {
    return PatternPixel(port, port->penPattern, x, y);
}

uint32_t FillPatternColor(const grafport* port, int32_t x, int32_t y) {
    return PatternPixel(port, port->fillPattern, x, y);
}

int32_t PixelVisible(const grafport* port, int32_t x, int32_t y) {
    // The clip rectangle is local; the grafmap and the region are not.
    const rect& clip = port->clipRect;
    // Right and bottom are exclusive: a clip from 0 to 10 holds 0 and 9 but not 10.
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom)
        return 0;
    const GrafmapPoint g = portPointToGrafmap(port, x, y);
    if (!insideGrafmap(port->map, g.x, g.y))
        return 0;
    if (!(port->portFlags & portClipRegionOn))
        return 1;
    if (EmptyRegion(port->clipRegion))
        return 0;
    // One rectangle holding the point is enough, so the walk stops at the first hit. It comes last
    // because its cost grows with the region, unlike the tests above.
    for (const rect& r : regionRects(port->clipRegion))
        if (g.x >= r.left && g.x < r.right && g.y >= r.top && g.y < r.bottom)
            return 1;
    return 0;
}

void PlotPenPixel(grafport* port, int32_t x, int32_t y, int32_t draw) {
    const GrafmapPoint g = portPointToGrafmap(port, x, y);
    // The pattern is read at the grafmap point, not the local one, so moving the port does not
    // carry the pattern along with it.
    uint32_t colour = PenPatternColor(port, g.x, g.y);
    if (port->penFlags & penDashed) {
        // Advances before the draw test, so clipped pixels use up the dash too and the visible
        // part of a line keeps the same dashes wherever the clip cuts it.
        advanceDash(port);
        if (!(port->penFlags & penDashOn)) {
            if (!(port->penFlags & penDoubleDash))
                return;
            colour = FillPatternColor(port, g.x, g.y);
        }
    }
    // The map is tested here again because draw is the caller's word, and the raw access below
    // tests nothing.
    if (!draw || !insideGrafmap(port->map, g.x, g.y))
        return;
    const uint32_t mask = pixelMask(port->map->bitsPerPixel);
    const uint32_t destination = GetPixelRaw(port, g.x, g.y);
    int32_t op = port->rasterOp;
    // Ops from 16 up are the ops 0 to 15 with transparency: op 18 combines as op 2, but a pixel in
    // the back colour leaves the destination alone.
    if (op >= 16) {
        if (colour == port->backColor || transparentSkips(op, colour))
            return;
        op -= 16;
    }
    PutPixelRaw(port, g.x, g.y, rasterCombine(op, colour, destination, mask));
}

int32_t ClipIntersect(const rect* a, const rect* b, rect* out) {
    return InceptRect(a, b, out) ? ~0 : 0;
}

void SetPixel(int16_t x, int16_t y) {
    grafport* port = theGrafPort;
    if (!port || !port->map)
        return;
    // Off the screen no update bracket is needed. Visibility is passed as draw instead of skipping
    // the call, so a hidden pixel still moves the dash on.
    if (port->map != screenGrafmap) {
        PlotPenPixel(port, x, y, PixelVisible(port, x, y));
        return;
    }
    rect r = {x, y, static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1)};
    PortRectToGlobal(port, &r);
    // Keep this order: the area is announced before the pixel changes and marked after it, all
    // between begin and end.
    BeginScreenDraw();
    ScreenAreaAhead(&r);
    PlotPenPixel(port, x, y, PixelVisible(port, x, y));
    MarkScreenRect(&r);
    EndScreenDraw();
}

uint32_t GetPixel(int16_t x, int16_t y) {
    const grafport* port = theGrafPort;
    if (!port)
        return 0;
    const GrafmapPoint g = portPointToGrafmap(port, x, y);
    // A result of 0 can also be a real pixel value, so it does not prove that the point lies
    // outside.
    return insideGrafmap(port->map, g.x, g.y) ? GetPixelRaw(port, g.x, g.y) : 0;
}

uint8_t* PixelAddress(int16_t x, int16_t y) {
    const grafport* port = theGrafPort;
    if (!port)
        return nullptr;
    const GrafmapPoint g = portPointToGrafmap(port, x, y);
    return insideGrafmap(port->map, g.x, g.y) ? PixelPointer(port, g.x, g.y) : nullptr;
}
