// Fill engines over whole rows. The transfer mode and the depth are chosen once
// per run; a solid colour over whole rows becomes a single span, since rows
// follow each other without a gap.
#include "graphics/fill_runs.h"

#include "graphics/pattern_span.h"
#include "graphics/pen.h"
#include "graphics/pixel_access.h"
#include "graphics/raster_ops.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

constexpr uint8_t clearRows[8] = {};
constexpr uint8_t setRows[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The eight row bytes of a pattern index, or null for one the port lacks.
const uint8_t* patternRows(const grafport* port, int32_t index) {
    if (index == patternBackColor)
        return clearRows;
    if (index == patternPenColor)
        return setRows;
    if (index < 0 || index >= patternCount || !port->patterns || !port->patterns->images[index])
        return nullptr;
    return port->patterns->images[index]->rows;
}

bool allRowsAre(const uint8_t* rows, uint8_t value) {
    for (int32_t k = 0; k < 8; ++k)
        if (rows[k] != value)
            return false;
    return true;
}

// Row byte py + k with bit px moved to bit 0.
uint32_t rowBits(const uint8_t* rows, int32_t px, int32_t py, int32_t k) {
    const uint32_t bits = rows[(py + k) & 7];
    const int32_t shift = px & 7;
    return (bits >> shift | bits << (8 - shift)) & 0xFF;
}

// The rectangle of a run: its grafmap, first row and size.
struct RunArea {
    grafmap* map;
    int32_t left, top, width, height;

    RunArea(grafport* port, const rect& r)
        : map(port->map), left(r.left), top(r.top), width(r.right - r.left), height(r.bottom - r.top) {}
    uint8_t* row(int32_t k, int32_t bytes) const {
        return map->rows[top + k] + static_cast<ptrdiff_t>(left) * bytes;
    }
    // Whole rows that lie one after the other: the run is one span.
    bool oneSpan(int32_t bytes) const {
        if (left != 0 || width != map->width || map->rowBytes != width * bytes)
            return false;
        return map->rows[top + height - 1] ==
               map->rows[top] + static_cast<ptrdiff_t>(height - 1) * map->rowBytes;
    }
};

// Pattern colours stored as they are: setColour for set bits, clearColour for clear.
template <class Pixel>
void storePatternRows(const RunArea& area, const uint8_t* rows, int32_t px, int32_t py, uint32_t setColour,
                      uint32_t clearColour) {
    if (allRowsAre(rows, 0) || allRowsAre(rows, 0xFF)) {
        const PatternPeriod<Pixel> solid = solidPeriod<Pixel>(rows[0] ? setColour : clearColour);
        if (area.oneSpan(Pixel::bytes)) {
            storePatternSpan(area.row(0, Pixel::bytes), static_cast<size_t>(area.width) * area.height, solid);
            return;
        }
        for (int32_t k = 0; k < area.height; ++k)
            storePatternSpan(area.row(k, Pixel::bytes), static_cast<size_t>(area.width), solid);
        return;
    }
    for (int32_t k = 0; k < area.height; ++k)
        storePatternSpan(area.row(k, Pixel::bytes), static_cast<size_t>(area.width),
                         patternPeriod<Pixel>(rowBits(rows, px, py, k), setColour, clearColour));
}

// The paint modes; they differ from the blitters' at 4, 10 and 11.
template <int32_t op> constexpr uint32_t paintCombine(uint32_t s, uint32_t d) {
    constexpr int32_t base = op & 15;
    if constexpr (base == 4)
        return rasterCombineOp<14>(s, d);
    else if constexpr (base == 10)
        return rasterCombineOp<0>(s, d);
    else if constexpr (base == 11)
        return rasterCombineOp<7>(s, d);
    else
        return rasterCombineOp<base>(s, d);
}

// Every pixel combined with its pattern colour; from op 16 on only the pixels
// of set bits, with setColour, and the others kept.
template <class Pixel, int32_t op>
void combineRows(const RunArea& area, const uint8_t* rows, int32_t px, int32_t py, uint32_t setColour,
                 uint32_t clearColour) {
    const uint32_t colours[2] = {clearColour, setColour};
    for (int32_t k = 0; k < area.height; ++k) {
        const uint32_t bits = rowBits(rows, px, py, k);
        uint8_t* p = area.row(k, Pixel::bytes);
        for (int32_t j = 0; j < area.width; ++j, p += Pixel::bytes) {
            const uint32_t set = bits >> (j & 7) & 1;
            const uint32_t d = Pixel::load(p);
            if constexpr (op < 16) {
                Pixel::store(p, paintCombine<op>(colours[set], d));
            } else {
                const uint32_t keep = set - 1;
                Pixel::store(p, (paintCombine<op>(setColour, d) & ~keep) | (d & keep));
            }
        }
    }
}

// setColour where the pattern's bits are set; the other pixels are kept.
template <class Pixel>
void storeWhereSet(const RunArea& area, const uint8_t* rows, int32_t px, int32_t py, uint32_t setColour) {
    if (allRowsAre(rows, 0))
        return;
    if (allRowsAre(rows, 0xFF))
        storePatternRows<Pixel>(area, rows, px, py, setColour, setColour);
    else
        combineRows<Pixel, 16>(area, rows, px, py, setColour, setColour);
}

using PaintLoop = void (*)(const RunArea&, const uint8_t*, int32_t, int32_t, uint32_t, uint32_t);

template <class Pixel, int32_t op>
void paintLoop(const RunArea& area, const uint8_t* rows, int32_t px, int32_t py, uint32_t pen,
               uint32_t back) {
    if constexpr (op == 0 || op == 10)
        storePatternRows<Pixel>(area, rows, px, py, pen, back);
    else if constexpr (op == 24 || op == 26)
        return;
    else
        combineRows<Pixel, op>(area, rows, px, py, pen, back);
}

template <class Pixel, size_t... op>
constexpr std::array<PaintLoop, sizeof...(op)> paintTable(std::index_sequence<op...>) {
    return {&paintLoop<Pixel, static_cast<int32_t>(op)>...};
}

// One loop per transfer mode, per depth.
template <class Pixel>
constexpr std::array<PaintLoop, 32> paintLoops = paintTable<Pixel>(std::make_index_sequence<32>());

bool transparentMode(const grafport* port) {
    return port->rasterOp >= 16;
}

} // namespace

void EraseRun(grafport* port, const rect* r) {
    const uint8_t* rows = patternRows(port, port->fillPattern);
    if (!rows)
        return;
    const RunArea area(port, *r);
    withPixelType(port->map->bitsPerPixel, [&](auto pixel) {
        using Pixel = decltype(pixel);
        if (transparentMode(port))
            storeWhereSet<Pixel>(area, rows, 0, 0, port->backColor);
        else
            storePatternRows<Pixel>(area, rows, 0, 0, port->penColor, port->backColor);
    });
}

void FillRun(grafport* port, const rect* r, int32_t pattern, int32_t px, int32_t py) {
    const uint8_t* rows = patternRows(port, pattern);
    if (!rows)
        return;
    const RunArea area(port, *r);
    const bool plainIndex = pattern == patternBackColor || pattern == patternPenColor;
    withPixelType(port->map->bitsPerPixel, [&](auto pixel) {
        using Pixel = decltype(pixel);
        if (transparentMode(port) && plainIndex)
            storeWhereSet<Pixel>(area, rows, px, py, port->backColor);
        else
            storePatternRows<Pixel>(area, rows, px, py, port->penColor, port->backColor);
    });
}

void PaintRun(grafport* port, const rect* r, int32_t px, int32_t py) {
    const uint8_t* rows = patternRows(port, port->penPattern);
    const int32_t op = port->rasterOp;
    if (!rows || op < 0 || op >= 32)
        return;
    const RunArea area(port, *r);
    withPixelType(port->map->bitsPerPixel, [&](auto pixel) {
        using Pixel = decltype(pixel);
        paintLoops<Pixel>[static_cast<size_t>(op)](area, rows, px, py, port->penColor, port->backColor);
    });
}

void InvertRun(grafport* port, const rect* r) {
    const RunArea area(port, *r);
    // A 16-bit pixel is left as it is.
    withPixelType(port->map->bitsPerPixel, [&](auto pixel) {
        using Pixel = decltype(pixel);
        if constexpr (Pixel::bytes != 2) {
            const bool oneSpan = area.oneSpan(Pixel::bytes);
            const int32_t spans = oneSpan ? 1 : area.height;
            const size_t bytes = static_cast<size_t>(area.width) * Pixel::bytes * (oneSpan ? area.height : 1);
            for (int32_t k = 0; k < spans; ++k) {
                uint8_t* p = area.row(k, Pixel::bytes);
                for (size_t i = 0; i < bytes; ++i)
                    p[i] = static_cast<uint8_t>(~p[i]);
            }
        }
    });
}
