// SeedFill: a run fill in grafmap coordinates. Each run of seed pixels is
// filled whole, then the rows above and below it are searched for more.
#include "graphics/seed_fill.h"

#include "graphics/colour_lookup.h"
#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "graphics/pixels.h"
#include "graphics/raster_ops.h"
#include "graphics/rect_buffer.h"
#include "graphics/screen_draw.h"

#include <algorithm>
#include <cstdint>

namespace {

// The fill of one seed inside area (grafmap coordinates); the runs it filled are
// kept until the rows beside them have been searched.
class RunFill {
  public:
    RunFill(grafport* port, const rect& area, uint32_t seed, uint32_t fill)
        : port(port), area(area), seed(seed), fill(fill) {}

    // Fills the run of seed pixels through (x, y) and answers its right end.
    int32_t fillRun(int32_t x, int32_t y) {
        int32_t left = x, right = x + 1;
        while (left > area.left && GetPixelRaw(port, left - 1, y) == seed)
            --left;
        while (right < area.right && GetPixelRaw(port, right, y) == seed)
            ++right;
        FillSpanRaw(port, left, y, right - left, fill);
        const rect run = {static_cast<int16_t>(left), static_cast<int16_t>(y), static_cast<int16_t>(right),
                          static_cast<int16_t>(y + 1)};
        if (anyFilled)
            UnionRect(&box, &run, &box);
        else
            box = run;
        anyFilled = true;
        // Without memory the run's neighbours go unsearched; the fill still ends.
        filled.append(run);
        return right;
    }

    // Every filled run is searched below and above across its own columns.
    void spread() {
        for (int32_t next = 0; next < filled.size(); ++next) {
            const rect run = filled[next];
            searchRow(run, run.top + 1);
            searchRow(run, run.top - 1);
        }
    }

    const rect& filledBox() const { return box; }

  private:
    void searchRow(const rect& run, int32_t y) {
        if (y < area.top || y >= area.bottom)
            return;
        for (int32_t x = run.left; x < run.right; ++x)
            if (GetPixelRaw(port, x, y) == seed)
                x = fillRun(x, y);
    }

    grafport* port;
    rect area;
    uint32_t seed, fill;
    RectBuffer filled;
    bool anyFilled = false;
    rect box{};
};

void fillFromSeed(grafport* port, int16_t x, int16_t y, const rect* bounds) {
    rect limits = port->clipRect;
    if (bounds && !InceptRect(bounds, &port->clipRect, &limits))
        return;
    rect area;
    if (!localRectInGrafmap(port, limits, &area))
        return;
    const GrafmapPoint start = portPointToGrafmap(port, x, y);
    if (start.x < area.left || start.x >= area.right || start.y < area.top || start.y >= area.bottom)
        return;
    // The fill reads and writes anywhere inside the limits.
    if (port->map == screenGrafmap)
        ScreenAreaAhead(&area);
    const uint32_t seed = GetPixelRaw(port, start.x, start.y);
    // The pen colour as a pixel reads back, so a filled pixel never passes for
    // a seed pixel.
    const uint32_t fill = port->penColor & pixelMask(port->map->bitsPerPixel);
    if (seed == fill)
        return;
    RunFill runFill(port, area, seed, fill);
    runFill.fillRun(start.x, start.y);
    runFill.spread();
    if (port->map == screenGrafmap) {
        rect marked = runFill.filledBox();
        MarkScreenRect(&marked);
    }
}

} // namespace

void SeedFill(int16_t x, int16_t y, const rect* bounds) {
    grafport* port = theGrafPort;
    if (!port || !port->map || !isPixelDepth(port->map->bitsPerPixel))
        return;
    BeginScreenDraw();
    fillFromSeed(port, x, y, bounds);
    EndScreenDraw();
}
