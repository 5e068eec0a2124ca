// The text engine: the glyphs of a run of characters are set into a mask of
// one byte per pixel (1 ink, 0 paper), which is then transferred piece by
// piece into the port's grafmap inside the clip rectangle and clip region.
#include "graphics/glyph_engine.h"

#include "frontend/services/memory_hooks.h"
#include "graphics/clip_pieces.h"
#include "graphics/font_record.h"
#include "graphics/grafport.h"
#include "graphics/pixels.h"
#include "graphics/raster_ops.h"
#include "graphics/rect.h"
#include "graphics/regions.h"
#include "graphics/screen_draw.h"
#include "graphics/text_transfer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

namespace {

// The work buffers made at start-up; they live for the whole run.
uint8_t* glyphStrip = nullptr;
uint32_t* glyphTable = nullptr; // glyph bitmap offsets in the record
uint32_t* widthTable = nullptr;

// A buffer for one call: the start-up one when the need fits it, else a
// block of the heap that is given back when the call ends.
class WorkBuffer {
  public:
    WorkBuffer(void* startupBuffer, bool fits, int64_t bytes) {
        if (fits && startupBuffer)
            block = startupBuffer;
        else if (bytes > 0 && bytes <= std::numeric_limits<int32_t>::max())
            block = owned = BXIMemAlloc(static_cast<int32_t>(bytes));
    }
    ~WorkBuffer() { BXIMemFree(owned); }
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;
    template <class T> T* as() const { return static_cast<T*>(block); }

  private:
    void* block = nullptr;
    void* owned = nullptr;
};

rect clampedRect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return {toCoordinate(left), toCoordinate(top), toCoordinate(right), toCoordinate(bottom)};
}

// Mask rows are written a word at a time, and the last word of a row may
// reach past it: each row is followed by this much room.
constexpr int64_t maskSlack = 8;

// The eight mask bytes (0 or 1) of a byte of glyph bits, the leftmost pixel
// (the top bit) first.
struct BitsToBytes {
    std::array<uint64_t, 256> words{};
    constexpr BitsToBytes() {
        for (uint32_t bits = 0; bits < 256; ++bits)
            for (int32_t pixel = 0; pixel < 8; ++pixel)
                words[bits] |= uint64_t{bits >> (7 - pixel) & 1} << (8 * pixel);
    }
};
constexpr BitsToBytes bitsToBytes{};

// Sets the mask rows (stride bytes apart) of every glyph: glyph i starts at
// the sum of the own widths before it, and each ink pixel also inks the bold
// pixels to its right. Glyphs go left to right, each word stored whole: the
// bytes a word sets beyond its glyph are paper, and the next glyph's words
// or the room behind the row take them.
void buildMask(uint8_t* mask, int64_t total, int64_t stride, int32_t height, const uint8_t* record,
               uint32_t rowBytes, const uint32_t* bitmaps, const uint32_t* widths, int32_t glyphs,
               int32_t bold) {
    int64_t column = 0;
    for (int32_t glyph = 0; glyph < glyphs; ++glyph) {
        const int32_t width = static_cast<int32_t>(widths[glyph]);
        if (width == 0)
            continue;
        const int32_t lastByte = (width - 1) >> 3;
        // Bits beyond the glyph's own width are never drawn.
        const uint8_t lastBits = static_cast<uint8_t>(0xFF00 >> ((width - 1) % 8 + 1));
        for (int32_t row = 0; row < height; ++row) {
            const uint8_t* bits = record + bitmaps[glyph] + static_cast<size_t>(row) * rowBytes;
            uint8_t* out = mask + row * stride + column;
            for (int32_t byte = 0; byte < lastByte; ++byte)
                std::memcpy(out + 8 * byte, &bitsToBytes.words[bits[byte]], sizeof(uint64_t));
            std::memcpy(out + 8 * lastByte, &bitsToBytes.words[bits[lastByte] & lastBits], sizeof(uint64_t));
        }
        column += width;
    }
    // Paper beyond the glyphs: the bold extra of the text at each row's end.
    if (column < total)
        for (int32_t row = 0; row < height; ++row)
            std::memset(mask + row * stride + column, 0, static_cast<size_t>(total - column));
    if (bold <= 0)
        return;
    // A byte is ink when an ink byte of the plain glyphs lies at most bold
    // bytes to its left (or is the byte itself).
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* out = mask + row * stride;
        int64_t lastInk = -int64_t{bold} - 1;
        for (int64_t x = 0; x < total; ++x) {
            lastInk = out[x] ? x : lastInk;
            out[x] = x - lastInk <= bold;
        }
    }
}

using Transfer = void (*)(const MaskPiece&);
constexpr int32_t textOpCount = 32;

template <class Pixel, int32_t op> constexpr Transfer transferFor() {
    if constexpr (op == 0)
        return transferPieceWords<Pixel, OpaqueText>;
    else if constexpr (op >= 16)
        return transferPieceWords<Pixel, TransparentText>;
    else if constexpr (std::is_same_v<Pixel, Pixels8>)
        return transferPiecePlain<Pixel, MaskSourceText<op>>;
    else
        return transferPiecePlain<Pixel, PenOnInkText<op>>;
}

template <class Pixel, size_t... ops>
constexpr std::array<Transfer, textOpCount> transferTable(std::index_sequence<ops...>) {
    return {transferFor<Pixel, static_cast<int32_t>(ops)>()...};
}

constexpr auto transfers8 = transferTable<Pixels8>(std::make_index_sequence<textOpCount>());
constexpr auto transfers16 = transferTable<Pixels16>(std::make_index_sequence<textOpCount>());
constexpr auto transfers24 = transferTable<Pixels24>(std::make_index_sequence<textOpCount>());

// The loop for a depth and raster op; ops outside 0 to 31 draw as op 0.
Transfer transferOf(int32_t bitsPerPixel, int32_t op) {
    if (op < 0 || op >= textOpCount)
        op = 0;
    switch (bitsPerPixel) {
    case 8:
        return transfers8[op];
    case 16:
        return transfers16[op];
    case 24:
        return transfers24[op];
    default:
        return nullptr;
    }
}

} // namespace

int32_t InitTextBuffers() {
    if (!glyphStrip)
        glyphStrip = static_cast<uint8_t*>(BXIMemAlloc(glyphStripBytes));
    if (!glyphTable)
        glyphTable = static_cast<uint32_t*>(BXIMemAlloc(glyphTableEntries * sizeof(uint32_t)));
    if (!widthTable)
        widthTable = static_cast<uint32_t*>(BXIMemAlloc(glyphTableEntries * sizeof(uint32_t)));
    return glyphStrip && glyphTable && widthTable ? 0 : -3;
}

int32_t DrawGlyphs(grafport* port, const char* characters, int32_t n) {
    if (!port || !port->font || !characters || n <= 0)
        return 0;
    const fontRecord* font = port->font;
    const fontLayout layout = readFontLayout(font);
    const int32_t bold = (port->textFace & textFaceBold) ? std::max<int32_t>(port->boldAmount, 0) : 0;

    const bool tablesFit = n < glyphTableEntries;
    const WorkBuffer bitmapBuffer(glyphTable, tablesFit, int64_t{n} * sizeof(uint32_t));
    const WorkBuffer widthBuffer(widthTable, tablesFit, int64_t{n} * sizeof(uint32_t));
    uint32_t* bitmaps = bitmapBuffer.as<uint32_t>();
    uint32_t* widths = widthBuffer.as<uint32_t>();
    if (!bitmaps || !widths)
        return 0;
    int32_t glyphs = 0;
    int64_t total = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t index = static_cast<uint8_t>(characters[i]) - int32_t{layout.firstChar};
        if (index < 0 || index >= layout.charCount())
            continue;
        bitmaps[glyphs] = glyphBitmapOffset(font, layout, index);
        widths[glyphs] = glyphWidth(font, layout, index);
        total += widths[glyphs] + bold;
        ++glyphs;
    }

    // The text box in local coordinates, placed by the alignment.
    const point pen = port->penPosition;
    const int64_t left = port->textAlignHorizontal == 0   ? pen.x
                         : port->textAlignHorizontal == 2 ? pen.x - total
                                                          : pen.x - total / 2;
    const int32_t height = layout.height;
    const int32_t top = port->textAlignVertical == 0   ? pen.y - layout.ascent
                        : port->textAlignVertical == 1 ? pen.y - height
                        : port->textAlignVertical == 3 ? pen.y
                                                       : pen.y - height / 2;
    const int64_t right = left + total, bottom = top + height;
    port->penPosition.x = static_cast<int16_t>(right);

    const rect box = clampedRect(left, top, right, bottom);
    rect clipped, inGrafmap;
    if (!ClipIntersect(&box, &port->clipRect, &clipped) || EmptyRect(&clipped) ||
        !localRectInGrafmap(port, clipped, &inGrafmap))
        return 0;
    const Transfer transfer = transferOf(port->map->bitsPerPixel, port->rasterOp);
    const bool regionOn = port->portFlags & portClipRegionOn;
    if (!transfer || (regionOn && EmptyRegion(port->clipRegion)))
        return 0;

    // The strip serves while 12 + 2 x the mask bytes stays below its size and
    // the rows with their room fit it.
    const int64_t maskStride = total + maskSlack;
    const bool maskFits =
        total * height < (glyphStripBytes - 12) / 2 && maskStride * height <= glyphStripBytes;
    const WorkBuffer maskBuffer(glyphStrip, maskFits, maskStride * height);
    uint8_t* mask = maskBuffer.as<uint8_t>();
    if (!mask)
        return 0;
    buildMask(mask, total, maskStride, height, fontRecordBytes(font), layout.rowBytes(), bitmaps, widths,
              glyphs, bold);

    const GrafmapPoint origin = portPointToGrafmap(port, 0, 0);
    const int64_t maskLeft = left + origin.x, maskTop = top + origin.y;
    int32_t transferred = 0;
    auto transferInside = [&](const rect& part) {
        const uint8_t* partMask = mask + (part.top - maskTop) * maskStride + (part.left - maskLeft);
        transfer(MaskPiece{port->map->rows, part.left, part.top, part.right - part.left,
                           part.bottom - part.top, partMask, maskStride, port->penColor, port->backColor});
        transferred = -1;
    };

    // The whole text box widened by one.
    const rect marked = clampedRect(maskLeft, maskTop, maskLeft + total + 1, maskTop + height + 1);
    BeginScreenDraw();
    if (port->map == screenGrafmap)
        ScreenAreaAhead(&marked);
    forEachClipPiece(port, inGrafmap, transferInside);
    // Marked once, when any piece was drawn.
    if (transferred && port->map == screenGrafmap)
        MarkScreenRect(&marked);
    EndScreenDraw();
    return transferred;
}
