// Scaled copy of 8-bit pixels with majority sampling when shrinking.
#include "graphics/scaled_copy.h"

#include "graphics/screen_draw.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// One axis of the scale: the cell count and, per cell, the span of positions
// it covers on the larger side (thousandths of a pixel, summed from zero).
struct ScaleAxis {
    // Also true for equal sizes, where each cell is one position on both sides.
    bool enlarges;
    int32_t cells;
    std::vector<int32_t> edges; // cells + 1 positions on the larger side

    // Both sizes must be above zero, since the smaller one becomes the divisor. Shrinking 10 to 4
    // gives 4 cells, a step of 2500 and edges 0, 2, 5, 7, 10. Rounding the running sum rather than
    // the step spreads the remainder, so cells are 2 and 3 wide in turn. The step is at least
    // 1000, so no cell is empty.
    ScaleAxis(int32_t sourceSize, int32_t destinationSize) {
        enlarges = destinationSize >= sourceSize;
        cells = enlarges ? sourceSize : destinationSize;
        const int32_t larger = enlarges ? destinationSize : sourceSize;
        const int32_t step = larger * 1000 / cells;
        edges.resize(static_cast<size_t>(cells) + 1);
        int32_t sum = 0;
        for (int32_t i = 0; i <= cells; ++i, sum += step)
            edges[static_cast<size_t>(i)] = sum / 1000;
    }
    // Positions of cell i on the source side: [first, last).
    int32_t sourceFirst(int32_t i) const { return enlarges ? i : edges[static_cast<size_t>(i)]; }
    int32_t sourceLast(int32_t i) const { return enlarges ? i + 1 : edges[static_cast<size_t>(i) + 1]; }
    // The mirror of the source side: enlarging 4 to 10, cell 1 reads source position 1 and fills
    // destination positions 2 up to but not including 5.
    int32_t destinationFirst(int32_t i) const { return enlarges ? edges[static_cast<size_t>(i)] : i; }
    int32_t destinationLast(int32_t i) const { return enlarges ? edges[static_cast<size_t>(i) + 1] : i + 1; }
};

} // namespace

// The strict comparison lets the lowest value win a tie: three pixels of 5 and three of 9 give 5.
// A result of 0 means either that nothing was counted or that value 0 won; both become backColor
// when transparent.
uint8_t MajorityValue(const uint32_t* histogram, const grafport* port, bool transparent) {
    uint32_t best = 0;
    int32_t result = 0;
    for (int32_t value = 0; value < 256; ++value) {
        if (histogram[value] > best) {
            best = histogram[value];
            result = value;
        }
    }
    if (result == 0)
        return transparent ? static_cast<uint8_t>(port->backColor) : 0;
    return static_cast<uint8_t>(result);
}

// Works cell by cell: each pair of an across and a down cell reads its source span, settles on one
// value and fills its destination span with it. The rects are used directly as positions in the
// grafmaps, with no port conversion here.
void ScaleRows(const grafport* source, grafport* destination, const rect* sourceRect,
               const rect* destinationRect) {
    const grafmap* from = source->map;
    grafmap* to = destination->map;
    const rect& s = *sourceRect;
    const rect& t = *destinationRect;
    const ScaleAxis across(s.right - s.left, t.right - t.left);
    const ScaleAxis down(s.bottom - s.top, t.bottom - t.top);
    const bool transparent = source->rasterOp == 0 || source->rasterOp == 16;
    // If only one axis enlarges, cells still go through the vote, with a single source position
    // along that axis.
    const bool bothEnlarge = across.enlarges && down.enlarges;
    // Counters are wide enough for any cell, so a crowded cell cannot wrap.
    std::array<uint32_t, 256> histogram{};

    // Reads and writes stay inside the grafmaps whatever the rectangles say.
    auto sourcePixel = [&](int32_t x, int32_t y, uint8_t& value) {
        if (x < 0 || y < 0 || x >= from->width || y >= from->height)
            return false;
        // Rows are reached from rows[0] by rowBytes, so the pixel rows must lie evenly spaced in
        // one piece of memory.
        value = from->rows[0][static_cast<size_t>(y) * from->rowBytes + static_cast<size_t>(x)];
        return true;
    };
    auto fillCell = [&](int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t value) {
        // Right and bottom are exclusive. A cell wholly outside the grafmap ends up with an empty
        // range, and the loops write nothing.
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min<int32_t>(right, to->width);
        bottom = std::min<int32_t>(bottom, to->height);
        for (int32_t y = top; y < bottom; ++y) {
            uint8_t* row = to->rows[0] + static_cast<size_t>(y) * to->rowBytes;
            for (int32_t x = left; x < right; ++x)
                row[x] = value;
        }
    };

    for (int32_t j = 0; j < down.cells; ++j) {
        for (int32_t i = 0; i < across.cells; ++i) {
            const int32_t destinationLeft = t.left + across.destinationFirst(i);
            const int32_t destinationRight = t.left + across.destinationLast(i);
            const int32_t destinationTop = t.top + down.destinationFirst(j);
            const int32_t destinationBottom = t.top + down.destinationLast(j);
            uint8_t value = 0;
            if (bothEnlarge) {
                // A source pixel outside its grafmap leaves the destination cell as it was. In the
                // voting branch such pixels merely go uncounted, and the cell is filled even if
                // none were counted.
                if (!sourcePixel(s.left + i, s.top + j, value))
                    continue;
            } else {
                // The counters are shared by all cells, so votes of the previous cell must be
                // cleared first.
                histogram.fill(0);
                for (int32_t y = s.top + down.sourceFirst(j); y < s.top + down.sourceLast(j); ++y) {
                    for (int32_t x = s.left + across.sourceFirst(i); x < s.left + across.sourceLast(i); ++x) {
                        uint8_t pixel;
                        if (!sourcePixel(x, y, pixel))
                            continue;
                        // Background pixels take no part in the vote, so one pixel of another
                        // colour among eight background ones decides the cell. A cell of
                        // background alone leaves the histogram empty, and MajorityValue returns
                        // backColor.
                        if (transparent && pixel == static_cast<uint8_t>(source->backColor))
                            continue;
                        ++histogram[pixel];
                    }
                }
                value = MajorityValue(histogram.data(), source, transparent);
            }
            fillCell(destinationLeft, destinationTop, destinationRight, destinationBottom, value);
        }
    }
}

void CopyBlitScaled(const grafport* source, grafport* destination, const rect* sourceRect,
                    const rect* destinationRect) {
    if (!source || !destination || !sourceRect || !destinationRect)
        return;
    // The pixel code reads and writes one byte per pixel, so any other depth is turned away on
    // either side.
    if (!source->map || !destination->map || source->map->bitsPerPixel != 8 ||
        destination->map->bitsPerPixel != 8)
        return;
    rect s;
    if (!InceptRect(sourceRect, &source->clipRect, &s) || EmptyRect(&s))
        return;
    // The destination's edges move as far as the source's did; it keeps its size.
    rect t = {static_cast<int16_t>(destinationRect->left + (s.left - sourceRect->left)),
              static_cast<int16_t>(destinationRect->top + (s.top - sourceRect->top)),
              static_cast<int16_t>(destinationRect->right + (s.right - sourceRect->right)),
              static_cast<int16_t>(destinationRect->bottom + (s.bottom - sourceRect->bottom))};
    if (!InceptRect(&t, &destination->clipRect, &t) || EmptyRect(&t))
        return;
    // Nothing is drawn while this flag is set. Like the other early returns it comes before
    // BeginScreenDraw, so that call is always matched by EndScreenDraw.
    if (destination->portFlags & portClipRegionOn)
        return;

    BeginScreenDraw();
    s.right = std::min(s.right, source->clipRect.right);
    s.bottom = std::min(s.bottom, source->clipRect.bottom);
    if (copyableRect(s) && copyableRect(t)) {
        // Comes after the clip against clipRect and before the screen calls and ScaleRows, which
        // all take the converted t.
        PortRectToGlobal(destination, &t);
        if (destination->map == screenGrafmap)
            ScreenAreaAhead(&t);
        // The screen area to be read is announced as well, before any pixel is touched. A copy is
        // converted because ScaleRows still needs s as it is.
        if (source->map == screenGrafmap) {
            rect from = s;
            PortRectToGlobal(source, &from);
            ScreenAreaAhead(&from);
        }
        ScaleRows(source, destination, &s, &t);
        // Only the destination is marked, once its pixels are written; the source was merely read.
        if (destination->map == screenGrafmap)
            MarkScreenRect(&t);
    }
    EndScreenDraw();
}
