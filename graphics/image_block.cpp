// Image blocks: reading a rectangle of the current port into a block and
// writing a block into the port through the blitter of the two depths.
#include "graphics/image_block.h"

#include "graphics/blitters.h"
#include "graphics/clip_pieces.h"
#include "graphics/grafport.h"
#include "graphics/pixels.h"
#include "graphics/screen_draw.h"
#include "platform/little_endian.h"

#include <algorithm>

namespace {

constexpr int32_t highestColorIndex = 255;

// Row bytes of a block width pixels wide: an even number of pixels.
int32_t blockRowBytes(int32_t width, int32_t bytesPerPixel) {
    return (width + (width & 1)) * bytesPerPixel;
}

// The part of r inside the port's clip rectangle; false when there is no
// port, grafmap or image, or nothing is left.
bool clipToPort(const grafport* port, const rect* r, const void* image, rect* clipped) {
    return port && port->map && image && !EmptyRect(r) && InceptRect(r, &port->clipRect, clipped) &&
           !EmptyRect(clipped);
}

// Rows of pixels from one buffer to another, a blitter call per row, so that
// the block's row bytes need not be a whole number of pixels.
struct RowTransfer {
    BlitterEntry blit;
    int32_t mode;
    uint32_t keyColour, outlineColour;

    void run(uint8_t* destination, int32_t destinationStride, const uint8_t* source, int32_t sourceStride,
             int32_t width, int32_t rows) const {
        for (int32_t k = 0; k < rows; ++k, destination += destinationStride, source += sourceStride)
            blit(mode, destination, source, width, 1, 0, 0, keyColour, outlineColour);
    }
};

} // namespace

// Field by field, little-endian, as the picture records of the archive hold it.
void storeImageHeader(uint8_t* block, const imageHeader& header) {
    storeU16(block, header.width);
    storeU16(block + 2, header.height);
    block[4] = header.xOffset;
    block[5] = header.zero;
    storeU16(block + 6, header.rowBytes);
    storeU16(block + 8, header.bitsPerPixel);
    storeU16(block + 10, header.planes);
}

imageHeader loadImageHeader(const uint8_t* block) {
    return {loadU16(block),     loadU16(block + 2), block[4],           block[5],
            loadU16(block + 6), loadU16(block + 8), loadU16(block + 10)};
}

int32_t ImageSize(const rect* r) {
    const grafport* port = theGrafPort;
    if (!port || !port->map || !r)
        return 0;
    const int32_t width = std::max(r->right - r->left, 0), height = std::max(r->bottom - r->top, 0);
    return imageHeaderSize + blockRowBytes(width, bytesPerPixel(port->map)) * height;
}

int32_t QueryColors() {
    return highestColorIndex;
}

void ReadImage(const rect* r, void* image) {
    const grafport* port = theGrafPort;
    rect clipped;
    if (!clipToPort(port, r, image, &clipped))
        return;
    const grafmap& map = *port->map;
    const int32_t bytes = bytesPerPixel(&map);
    // The block is r whole, wherever the clip or the grafmap's edge cuts it,
    // so that PutImage of the same rect puts every pixel back where it was
    // read; the pixels cut away keep what the block held.
    const int32_t width = r->right - r->left, height = r->bottom - r->top;
    const int32_t rowBytes = blockRowBytes(width, bytes);
    if (rowBytes > UINT16_MAX || height > UINT16_MAX)
        return;
    uint8_t* block = static_cast<uint8_t*>(image);
    storeImageHeader(block, {static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0, 0,
                             static_cast<uint16_t>(rowBytes), static_cast<uint16_t>(map.bitsPerPixel), 1});

    const BlitterEntry blit = blitterFor(map.bitsPerPixel, map.bitsPerPixel, RowWalk::leftToRight);
    rect area;
    if (!blit || !localRectInGrafmap(port, clipped, &area))
        return;
    // Pixels sit at their offset from r's corner, where PutImage takes them.
    const GrafmapPoint box = portPointToGrafmap(port, r->left, r->top);
    const RowTransfer copy{blit, 0, 0, 0};
    // A read of the screen takes the overlay off first, so the copy holds
    // what lies under it.
    BeginScreenDraw();
    if (&map == screenGrafmap)
        ScreenAreaAhead(&area);
    forEachClipPiece(port, area, [&](const rect& piece) {
        uint8_t* destination =
            block + imageHeaderSize + (piece.top - box.y) * rowBytes + (piece.left - box.x) * bytes;
        copy.run(destination, rowBytes, map.rows[piece.top] + piece.left * bytes, map.rowBytes,
                 piece.right - piece.left, piece.bottom - piece.top);
    });
    EndScreenDraw();
}

void PutImage(const rect* r, const void* image) {
    grafport* port = theGrafPort;
    rect clipped;
    if (!clipToPort(port, r, image, &clipped))
        return;
    const uint8_t* block = static_cast<const uint8_t*>(image);
    const imageHeader header = loadImageHeader(block);
    const grafmap& map = *port->map;
    const int32_t sourceBytes = header.bitsPerPixel / 8;
    const int32_t bytes = bytesPerPixel(&map);
    // The image's top-left pixel goes to r's top-left.
    const GrafmapPoint box = portPointToGrafmap(port, r->left, r->top);

    BeginScreenDraw();
    rect area;
    if (localRectInGrafmap(port, clipped, &area)) {
        // Never read past the pixels the block holds, whatever r says.
        const int32_t columns =
            sourceBytes > 0 ? std::min<int32_t>(header.width, header.rowBytes / sourceBytes) : 0;
        area.right = static_cast<int16_t>(std::min<int32_t>(area.right, box.x + columns - header.xOffset));
        area.bottom = static_cast<int16_t>(std::min<int32_t>(area.bottom, box.y + header.height));
        const RowTransfer transfer{blitterFor(header.bitsPerPixel, map.bitsPerPixel, RowWalk::leftToRight),
                                   port->rasterOp, port->blitForeColor, port->blitBackColor};
        if (!EmptyRect(&area) && &map == screenGrafmap)
            ScreenAreaAhead(&area);
        if (!EmptyRect(&area))
            forEachClipPiece(port, area, [&](const rect& piece) {
                if (transfer.blit) {
                    const uint8_t* source = block + imageHeaderSize + (piece.top - box.y) * header.rowBytes +
                                            (piece.left - box.x + header.xOffset) * sourceBytes;
                    transfer.run(map.rows[piece.top] + piece.left * bytes, map.rowBytes, source,
                                 header.rowBytes, piece.right - piece.left, piece.bottom - piece.top);
                }
                if (&map == screenGrafmap)
                    MarkScreenRect(&piece);
            });
    }
    EndScreenDraw();
}

bool PutImageDraws(int32_t bitsPerPixel) {
    const grafport* port = theGrafPort;
    return port && port->map && blitterFor(bitsPerPixel, port->map->bitsPerPixel, RowWalk::leftToRight);
}

void WriteImage(const rect*, const rect*, const void*) {}
