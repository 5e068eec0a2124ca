// CopyBlit: clips a copy between ports, cuts it into pieces along the
// destination's clip region, and hands every piece to the row blitters.
#include "graphics/copy_blit.h"

#include "graphics/blitters.h"
#include "graphics/pixels.h"
#include "graphics/rect_buffer.h"
#include "graphics/region_bands.h"
#include "graphics/region_block.h"
#include "graphics/regions.h"
#include "graphics/screen_draw.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace {

rect moved(const rect& r, int32_t dx, int32_t dy) {
    return {wrapCoordinate(r.left + dx), wrapCoordinate(r.top + dy), wrapCoordinate(r.right + dx),
            wrapCoordinate(r.bottom + dy)};
}

// Cuts a copy (grafmap coordinates; the size is the source's, the destination
// gives its top-left) to what lies inside both grafmaps. Afterwards both
// rectangles have the same size; false when nothing is left.
bool clampToGrafmaps(const grafmap& from, const grafmap& to, rect& source, rect& destination) {
    int32_t sourceLeft = source.left, sourceTop = source.top;
    int32_t left = destination.left, top = destination.top;
    int32_t width = source.right - source.left, height = source.bottom - source.top;
    const int32_t cutLeft = std::max(0, -std::min(sourceLeft, left));
    const int32_t cutTop = std::max(0, -std::min(sourceTop, top));
    sourceLeft += cutLeft;
    left += cutLeft;
    sourceTop += cutTop;
    top += cutTop;
    width = std::min(width - cutLeft, std::min(from.width - sourceLeft, to.width - left));
    height = std::min(height - cutTop, std::min(from.height - sourceTop, to.height - top));
    if (width <= 0 || height <= 0)
        return false;
    source = rect{wrapCoordinate(sourceLeft), wrapCoordinate(sourceTop), wrapCoordinate(sourceLeft + width),
                  wrapCoordinate(sourceTop + height)};
    destination = rect{wrapCoordinate(left), wrapCoordinate(top), wrapCoordinate(left + width),
                       wrapCoordinate(top + height)};
    return true;
}

// Whether the two grafmaps' pixel blocks share memory, so that the copy's
// direction matters.
bool sharePixels(const grafmap& from, const grafmap& to) {
    if (&from == &to)
        return true;
    const auto start = [](const grafmap& map) { return reinterpret_cast<uintptr_t>(map.rows[0]); };
    const auto end = [&start](const grafmap& map) {
        return start(map) + static_cast<uintptr_t>(map.rowBytes) * map.height;
    };
    return start(from) < end(to) && start(to) < end(from);
}

// Touching rectangles count as overlapping.
bool overlap(const rect& source, const rect& destination) {
    return !(source.right < destination.left || source.top > destination.bottom ||
             source.left > destination.right || source.bottom < destination.top);
}

// Pixels added after a row's last pixel for a grafmap of width pixels.
int32_t rowSkip(int32_t width, int32_t copied, RowWalk walk, bool upwards) {
    if (walk == RowWalk::leftToRight)
        return upwards ? -(width + copied) : width - copied;
    return upwards ? -(width - copied) : width + copied;
}

// The rows of a copy that lies inside both grafmaps, s and t of one size.
void blitInside(const grafport* source, const grafport* destination, const rect& s, const rect& t) {
    const grafmap* from = source->map;
    const grafmap* to = destination->map;
    const int32_t width = s.right - s.left;
    const int32_t height = s.bottom - s.top;

    RowWalk walk = RowWalk::leftToRight;
    bool upwards = false;
    if (sharePixels(*from, *to) && overlap(s, t)) {
        if (s.left < t.left)
            walk = RowWalk::rightToLeft;
        upwards = s.top < t.top;
    }
    const BlitterEntry blit = blitterFor(from->bitsPerPixel, to->bitsPerPixel, walk);
    if (!blit)
        return;

    const int32_t column = walk == RowWalk::rightToLeft ? width - 1 : 0;
    const int32_t row = upwards ? height - 1 : 0;
    const uint8_t* sourcePixel = from->rows[s.top + row] + (s.left + column) * bytesPerPixel(from);
    uint8_t* destinationPixel = to->rows[t.top + row] + (t.left + column) * bytesPerPixel(to);
    blit(destination->rasterOp, destinationPixel, sourcePixel, width, height,
         rowSkip(from->width, width, walk, upwards), rowSkip(to->width, width, walk, upwards),
         destination->blitForeColor, destination->blitBackColor);
}

// What the pieces of one copy share: the ports, the offset from a
// destination piece to its source (local coordinates), and where each port's
// local origin lies in its grafmap.
struct CopyJob {
    CopyJob(const grafport* from, grafport* to, int16_t dx, int16_t dy)
        : source(from), destination(to), dx(dx), dy(dy), sourceOrigin(portPointToGrafmap(from, 0, 0)),
          destinationOrigin(portPointToGrafmap(to, 0, 0)), onScreen(to->map == screenGrafmap) {}
    const grafport* source;
    grafport* destination;
    int16_t dx, dy;
    GrafmapPoint sourceOrigin, destinationOrigin;
    bool onScreen;
};

// The source of a destination piece, both in local coordinates, cut on the
// right and bottom to the source's clip rectangle.
rect sourceOf(const CopyJob& job, const rect& piece) {
    rect from = moved(piece, job.dx, job.dy);
    from.right = std::min(from.right, job.source->clipRect.right);
    from.bottom = std::min(from.bottom, job.source->clipRect.bottom);
    return from;
}

// A piece with a negative coordinate on either side is left out whole.
bool usablePiece(const CopyJob& job, const rect& piece) {
    return copyableRect(sourceOf(job, piece)) && copyableRect(piece);
}

// Before the copy of t (destination-local) touches the screen: what it
// writes there and, from a screen source, what it reads.
void announceScreenAreas(const CopyJob& job, const rect& t) {
    if (!screenOverlayWatching)
        return;
    if (job.onScreen) {
        const rect to = moved(t, job.destinationOrigin.x, job.destinationOrigin.y);
        ScreenAreaAhead(&to);
    }
    if (job.source->map == screenGrafmap) {
        const rect from = moved(sourceOf(job, t), job.sourceOrigin.x, job.sourceOrigin.y);
        ScreenAreaAhead(&from);
    }
}

// One destination piece in the destination port's local coordinates.
void copyPiece(const CopyJob& job, const rect& piece) {
    if (!usablePiece(job, piece))
        return;
    rect from = sourceOf(job, piece);
    from = moved(from, job.sourceOrigin.x, job.sourceOrigin.y);
    rect to = moved(piece, job.destinationOrigin.x, job.destinationOrigin.y);
    if (!job.source->map->rows || !job.destination->map->rows ||
        !clampToGrafmaps(*job.source->map, *job.destination->map, from, to))
        return;
    blitInside(job.source, job.destination, from, to);
    if (job.onScreen)
        MarkScreenRect(&to);
}

// The pieces of a copy inside one grafmap, kept from call to call (copies run
// on the game thread only).
RectBuffer usablePieces, bandedPieces;

// Copies the usable pieces of a copy inside one grafmap so that none reads
// what another has written: cut into bands, any two pieces share their rows
// or have none in common, and the bands are copied starting on the side the
// pixels move towards, each band's pieces likewise. False when there was no
// memory for it (then nothing is copied).
bool copyPiecesInOrder(const CopyJob& job) {
    bandedPieces.truncate(0);
    const std::span<const rect> pieces(usablePieces.data(), static_cast<size_t>(usablePieces.size()));
    if (!appendBanded(pieces, bandedPieces))
        return false;
    // Where the source of the destination's local origin lies in the grafmap.
    const bool downwards = job.sourceOrigin.y + job.dy < job.destinationOrigin.y;
    const bool rightwards = job.sourceOrigin.x + job.dx < job.destinationOrigin.x;
    rect* first = bandedPieces.data();
    std::sort(first, first + bandedPieces.size(), [downwards, rightwards](const rect& a, const rect& b) {
        if (a.top != b.top)
            return downwards ? a.top > b.top : a.top < b.top;
        return rightwards ? a.left > b.left : a.left < b.left;
    });
    for (int32_t index = 0; index < bandedPieces.size(); ++index)
        copyPiece(job, bandedPieces[index]);
    return true;
}

} // namespace

void BlitRows(const grafport* source, const grafport* destination, const rect* sourceRect,
              const rect* destinationRect) {
    if (!source || !destination || !sourceRect || !destinationRect)
        return;
    const grafmap* from = source->map;
    const grafmap* to = destination->map;
    if (!from || !to || !from->rows || !to->rows)
        return;
    rect s = *sourceRect;
    rect t = *destinationRect;
    if (clampToGrafmaps(*from, *to, s, t))
        blitInside(source, destination, s, t);
}

void CopyBlit(const grafport* source, grafport* destination, const rect* sourceRect,
              const rect* destinationRect) {
    GrafTrace("CopyBlit Called (%X)(%X)", traceAddress(source), traceAddress(destination));
    if (!source || !destination || !sourceRect || !destinationRect || !source->map || !destination->map)
        return;
    rect s;
    if (!InceptRect(sourceRect, &source->clipRect, &s) || EmptyRect(&s))
        return;
    // The destination's edges move as far as clipping moved the source's; it
    // takes the source's size (no stretching).
    rect t{wrapCoordinate(destinationRect->left + (s.left - sourceRect->left)),
           wrapCoordinate(destinationRect->top + (s.top - sourceRect->top)), 0, 0};
    t.right = wrapCoordinate(t.left + (s.right - s.left));
    t.bottom = wrapCoordinate(t.top + (s.bottom - s.top));
    const int16_t dx = wrapCoordinate(s.left - t.left);
    const int16_t dy = wrapCoordinate(s.top - t.top);
    if (!InceptRect(&t, &destination->clipRect, &t) || EmptyRect(&t))
        return;
    const CopyJob job(source, destination, dx, dy);

    if (!(destination->portFlags & portClipRegionOn)) {
        BeginScreenDraw();
        announceScreenAreas(job, t);
        copyPiece(job, t);
        EndScreenDraw();
        return;
    }

    const std::span<const rect> areas = activeRects(destination->clipRegion);
    if (areas.empty())
        return;
    BeginScreenDraw();
    announceScreenAreas(job, t);
    // D: the part of the destination whose source lies inside the destination
    // rectangle, copied first; F and G: the parts whose source lies outside it.
    const rect from = moved(t, dx, dy);
    rect inner;
    InceptRect(&from, &t, &inner);
    const rect pieceD = moved(inner, -dx, -dy);
    rect pieceF{0, 0, 0, 0}, pieceG{0, 0, 0, 0};
    if (!EqualRect(&t, &from)) {
        rect shifted = from;
        ShiftRect(&shifted, wrapCoordinate(-dx), wrapCoordinate(-dy), &pieceF, &pieceG);
        if (!EmptyRect(&pieceF))
            pieceF = moved(pieceF, -dx, -dy);
        if (!EmptyRect(&pieceG))
            pieceG = moved(pieceG, -dx, -dy);
    }
    // A source above its destination is copied from the bottom up. Inside one
    // grafmap the pieces are gathered and put in an order of both directions.
    const bool upwards = dy < 0;
    const rect* order[3] = {&pieceD, upwards ? &pieceG : &pieceF, upwards ? &pieceF : &pieceG};
    bool gather = source->map == destination->map;
    bool gathered = true;
    usablePieces.truncate(0);
    auto walkPieces = [&](const rect& area) {
        const rect local = moved(area, -job.destinationOrigin.x, -job.destinationOrigin.y);
        for (const rect* piece : order) {
            rect u;
            if (EmptyRect(piece) || !InceptRect(piece, &local, &u) || EmptyRect(&u))
                continue;
            if (!gather)
                copyPiece(job, u);
            else if (usablePiece(job, u) && !usablePieces.append(u))
                gathered = false;
        }
    };
    auto walkRegion = [&] {
        if (upwards)
            std::for_each(areas.rbegin(), areas.rend(), walkPieces);
        else
            std::for_each(areas.begin(), areas.end(), walkPieces);
    };
    walkRegion();
    if (gather && !(gathered && copyPiecesInOrder(job))) {
        // Without memory for the order, the pieces go in the region's order.
        gather = false;
        walkRegion();
    }
    EndScreenDraw();
}
