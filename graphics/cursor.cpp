// The eight built-in cursor shapes, the shape table and the software cursor
// drawn over the pointer grafmap with a save area beneath it.
#include "graphics/cursor.h"

#include "frontend/services/memory_hooks.h"
#include "graphics/event_queue.h"
#include "graphics/image_block.h"
#include "graphics/pointer.h"
#include "graphics/screen_draw.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

// '#' fore colour, '.' back colour, ' ' not part of the cursor.
struct cursorArt {
    // The pixel of the shape that lies on the pointer position: cursorBoxLocked subtracts it, so a
    // shape with 7, 7 begins seven pixels left of and above that position.
    int16_t hotX, hotY;
    std::array<std::string_view, builtInCursorSize> rows;
};

// clang-format off
constexpr std::array<cursorArt, cursorShapeCount> builtInArt{{
    {0, 0, {"#               ",
            "##              ",
            "#.#             ",
            "#..#            ",
            "#...#           ",
            "#....#          ",
            "#.....#         ",
            "#......#        ",
            "#.......#       ",
            "#........#      ",
            "#.....#####     ",
            "#..#..#         ",
            "#.# #..#        ",
            "##  #..#        ",
            "#    #..#       ",
            "     ####       "}},
    {7, 7, {" ############## ",
            "  #..........#  ",
            "  #..........#  ",
            "   #........#   ",
            "    #......#    ",
            "     #....#     ",
            "      #..#      ",
            "       ##       ",
            "      #..#      ",
            "     #....#     ",
            "    #..##..#    ",
            "   #..####..#   ",
            "  #.########.#  ",
            "  #..........#  ",
            " ############## ",
            "                "}},
    {7, 7, {"      ...       ",
            "      .#.       ",
            "      .#.       ",
            "      .#.       ",
            "      .#.       ",
            "      ...       ",
            "......   ...... ",
            ".#####. .#####. ",
            "......   ...... ",
            "      ...       ",
            "      .#.       ",
            "      .#.       ",
            "      .#.       ",
            "      .#.       ",
            "      ...       ",
            "                "}},
    {7, 7, {"    ### ###     ",
            "       #        ",
            "       #        ",
            "       #        ",
            "       #        ",
            "       #        ",
            "       #        ",
            "       #        ",
            "       #        ",
            "       #        ",
            "       #        ",
            "       #        ",
            "       #        ",
            "       #        ",
            "    ### ###     ",
            "                "}},
    {5, 0, {"     ##         ",
            "    #..#        ",
            "    #..#        ",
            "    #..#        ",
            "    #..####     ",
            "    #..#..####  ",
            " ## #..#..#..## ",
            "#..##.........# ",
            "#...#.........# ",
            " #............# ",
            "  #...........# ",
            "  #..........#  ",
            "   #.........#  ",
            "    #.......#   ",
            "    #.......#   ",
            "    #########   "}},
    {7, 7, {"       #        ",
            "      ###       ",
            "     #####      ",
            "       #        ",
            "       #        ",
            "  #    #    #   ",
            " ##    #    ##  ",
            "############### ",
            " ##    #    ##  ",
            "  #    #    #   ",
            "       #        ",
            "       #        ",
            "     #####      ",
            "      ###       ",
            "       #        ",
            "                "}},
    {7, 7, {"                ",
            "                ",
            "                ",
            "                ",
            "                ",
            "   #       #    ",
            "  ##       ##   ",
            " #############  ",
            "  ##       ##   ",
            "   #       #    ",
            "                ",
            "                ",
            "                ",
            "                ",
            "                ",
            "                "}},
    {7, 7, {"                ",
            "       #        ",
            "      ###       ",
            "     #####      ",
            "       #        ",
            "       #        ",
            "       #        ",
            "       #        ",
            "       #        ",
            "       #        ",
            "       #        ",
            "     #####      ",
            "      ###       ",
            "       #        ",
            "                ",
            "                "}},
}};
// clang-format on

constexpr bool artIsWellFormed() {
    // A row left out of a shape is an empty string_view and fails the size test, so the packing
    // below can read columns 0 to 15 without a check of its own.
    for (const cursorArt& art : builtInArt)
        for (std::string_view row : art.rows)
            if (row.size() != builtInCursorSize || row.find_first_not_of(" .#") != std::string_view::npos)
                return false;
    return true;
}
static_assert(artIsWellFormed(), "every cursor row is 16 pixels of ' ', '.' or '#'");

// Sixteen one-bit pixels take 2 bytes a row, so each plane of a shape has 32 bytes.
constexpr int32_t builtInRowBytes = builtInCursorSize / 8;
constexpr int32_t builtInBytes = builtInRowBytes * builtInCursorSize;

// The shape table holds plain pointers into these two planes, so they need static storage.
struct packedCursor {
    std::array<uint8_t, builtInBytes> image{};
    std::array<uint8_t, builtInBytes> mask{};
};

// Packs the drawings into bit planes at compile time. The arrow's third row, "#.#" and then
// blanks, becomes mask bytes E0 00 and image bytes A0 00.
constexpr std::array<packedCursor, cursorShapeCount> packedShapes = [] {
    std::array<packedCursor, cursorShapeCount> packed{};
    for (size_t n = 0; n < builtInArt.size(); ++n) {
        for (int32_t row = 0; row < builtInCursorSize; ++row) {
            for (int32_t column = 0; column < builtInCursorSize; ++column) {
                const char pixel = builtInArt[n].rows[row][column];
                // The leftmost pixel is the highest bit of its byte; bitSet reads the bits in the
                // same order, so the two must change together.
                const auto bit = static_cast<uint8_t>(0x80 >> (column % 8));
                // Row 2, column 9 lands in byte 2 * 2 + 1 = 5, under bit 0x40.
                const int32_t at = row * builtInRowBytes + column / 8;
                // A '#' sets both planes and a '.' the mask alone. A blank sets neither, so
                // drawing leaves the pixel below it as it was.
                if (pixel != ' ')
                    packed[n].mask[at] |= bit;
                if (pixel == '#')
                    packed[n].image[at] |= bit;
            }
        }
    }
    return packed;
}();

// One header does for image and mask of all built-in shapes, since both planes have the same size
// and row length.
constexpr imageHeader builtInHeader{builtInCursorSize, builtInCursorSize, 0, 0, builtInRowBytes, 1, 1};

// Until ResetCursors or DefineCursor fills an entry its imageBits is null, and drawCursorLocked
// draws nothing for it. The functions here change the table with eventQueueLock() held.
std::array<cursorShape, cursorShapeCount> shapes{};
// Both colours are stored into the grafmap unconverted: at 8 bits the low byte is the palette
// index, so they have to be set to suit the pointer grafmap's depth.
uint32_t foreColor = 0x000000;
uint32_t backColor = 0xFFFFFF;

// The pixels under the drawn cursor, in the rows of the rectangle it covered.
constexpr int32_t largestBytesPerPixel = 3;
uint8_t* saveArea = nullptr; // from BXIMemAlloc, kept for the whole run
int32_t saveAreaSize = 0;
// A half-open rectangle on a grafmap. In covered it is already cut to the grafmap, and the map is
// kept with it so that erasing reaches the grafmap that was drawn on even if the pointer's has
// changed since. cursorBoxLocked returns the same type uncut.
struct coveredArea {
    grafmap* map = nullptr; // null while nothing is saved
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
coveredArea covered;

// Room for a shape of width x height at the deepest grafmap: false when it cannot grow.
bool reserveSaveArea(int32_t width, int32_t height) {
    // Multiplied in 64 bits, as the header's width and height may be large. A 16 x 16 shape needs
    // 16 * 16 * 3 = 768 bytes.
    const int64_t bytes = int64_t{width} * height * largestBytesPerPixel;
    if (bytes <= saveAreaSize)
        return true;
    if (bytes > INT32_MAX)
        return false;
    // The new block is obtained before the old one is freed, so a failure leaves the old area
    // usable. Saved pixels are not carried over, so the area may grow only while no cursor is
    // drawn; changeCursorLocked and ShowCursor erase first.
    auto* grown = static_cast<uint8_t*>(BXIMemAlloc(static_cast<int32_t>(bytes)));
    if (!grown)
        return false;
    BXIMemFree(saveArea);
    saveArea = grown;
    saveAreaSize = static_cast<int32_t>(bytes);
    return true;
}

// The shape's rectangle at the state position less the hot spot, in screen
// coordinates; 32-bit so that no position overflows it.
coveredArea cursorBoxLocked() {
    const pointerState& pointer = pointerStateLocked();
    const eventRecord& state = eventStateLocked();
    const cursorShape& shape = shapes[pointer.shape];
    // With the position at 100, 50 and a 16 x 16 shape whose hot spot is 7, 7, the box runs from
    // 93, 43 to 109, 59, right and bottom excluded.
    const int32_t left = state.x - shape.hotX;
    const int32_t top = state.y - shape.hotY;
    return coveredArea{pointer.map, left, top, left + shape.image.width, top + shape.image.height};
}

// There is no bounds check: row and column must lie inside the shape, which drawCursorLocked
// ensures by cutting to the shape's box.
bool bitSet(const uint8_t* bits, uint16_t rowBytes, int32_t row, int32_t column) {
    return (bits[row * rowBytes + column / 8] & (0x80 >> (column % 8))) != 0;
}

// A pixel value stored in the grafmap format of bytesPerPixel (Blue first at 24 bits).
void storePixel(uint8_t* at, int32_t bytesPerPixel, uint32_t value) {
    // The lowest byte goes first: 0x112233 is stored as 33 22 11 in three bytes, and as 33 alone
    // in one.
    for (int32_t byte = 0; byte < bytesPerPixel; ++byte)
        at[byte] = static_cast<uint8_t>(value >> (8 * byte));
}

// Copies the covered rows between the grafmap and the save area.
void transferCovered(bool save) {
    const int32_t bytesPerPixel = covered.map->bitsPerPixel / 8;
    // The saved rows lie one after another without padding. Restoring works out the same length
    // from covered, so covered must not change between the save and the restore.
    const size_t rowBytes = static_cast<size_t>(covered.right - covered.left) * bytesPerPixel;
    uint8_t* saved = saveArea;
    for (int32_t y = covered.top; y < covered.bottom; ++y, saved += rowBytes) {
        uint8_t* pixels = covered.map->rows[y] + static_cast<size_t>(covered.left) * bytesPerPixel;
        if (save)
            std::memcpy(saved, pixels, rowBytes);
        else
            std::memcpy(pixels, saved, rowBytes);
    }
}

// Reads covered, so it has to run before eraseCursorLocked clears it. The cut to the grafmap keeps
// the coordinates from being negative.
void markCovered() {
    if (covered.map != screenGrafmap)
        return;
    const rect drawn{static_cast<int16_t>(covered.left), static_cast<int16_t>(covered.top),
                     static_cast<int16_t>(covered.right), static_cast<int16_t>(covered.bottom)};
    MarkScreenRect(&drawn);
}

} // namespace

// Works from the whole box, including its transparent pixels and parts off the grafmap, and
// whether or not the cursor is shown. It has to run again after a change of position, shape or
// protected rectangle.
void updateCursorOverlapLocked() {
    pointerState& pointer = pointerStateLocked();
    const rect& guarded = pointer.protectedRect;
    const coveredArea box = cursorBoxLocked();
    // Edges that merely touch do not overlap: a box ending at 109 is clear of a rectangle starting
    // at 109. An empty protected rectangle overlaps nothing.
    pointer.overlapsProtected = !EmptyRect(&guarded) && box.left < guarded.right &&
                                guarded.left < box.right && box.top < guarded.bottom &&
                                guarded.top < box.bottom;
}

bool eraseCursorLocked() {
    if (!covered.map)
        return false;
    BeginScreenDraw();
    transferCovered(false);
    markCovered();
    EndScreenDraw();
    // With the map null again, a second erase returns false instead of writing stale pixels over
    // newer drawing.
    covered = coveredArea{};
    pointerStateLocked().drawnPosition = point{-1, -1};
    return true;
}

// The previous cursor must have been erased first. Otherwise its own pixels would be saved as
// background, and the real ones under it would be lost.
void drawCursorLocked() {
    pointerState& pointer = pointerStateLocked();
    grafmap* map = pointer.map;
    // The division also sorts out the depths: 1 bit gives 0 and 32 bits give 4, and both are
    // refused below, as is a missing grafmap.
    const int32_t bytesPerPixel = map ? map->bitsPerPixel / 8 : 0;
    if (pointer.showLevel != 0 || !map || !map->rows || bytesPerPixel < 1 ||
        bytesPerPixel > largestBytesPerPixel)
        return;
    const cursorShape& shape = shapes[pointer.shape];
    // Room is reserved for the uncut shape at three bytes a pixel, so the cut rows saved below
    // always fit.
    if (!shape.imageBits || !reserveSaveArea(shape.image.width, shape.image.height))
        return;
    // Only the part of the shape that lies on the grafmap is drawn and saved.
    const coveredArea box = cursorBoxLocked();
    // At position 0 with a hot spot of 7, a 16-pixel shape has its box from -7 to 9, and columns 0
    // to 8 of the grafmap are covered.
    covered =
        coveredArea{map, std::max(box.left, 0), std::max(box.top, 0),
                    std::min(box.right, int32_t{map->width}), std::min(box.bottom, int32_t{map->height})};
    // The shape lies wholly off the grafmap. Resetting covered keeps the next erase from restoring
    // pixels that were never saved.
    if (covered.left >= covered.right || covered.top >= covered.bottom) {
        covered = coveredArea{};
        return;
    }
    BeginScreenDraw();
    // The background has to be saved before the first cursor pixel is written.
    transferCovered(true);
    for (int32_t y = covered.top; y < covered.bottom; ++y) {
        for (int32_t x = covered.left; x < covered.right; ++x) {
            // Counted from the uncut box, so a cursor cut at the left or top shows its remaining
            // part: with the box at -7, grafmap column 0 takes shape column 7.
            const int32_t row = y - box.top;
            const int32_t column = x - box.left;
            if (!bitSet(shape.maskBits, shape.mask.rowBytes, row, column))
                continue;
            const uint32_t color =
                bitSet(shape.imageBits, shape.image.rowBytes, row, column) ? foreColor : backColor;
            storePixel(map->rows[y] + static_cast<size_t>(x) * bytesPerPixel, bytesPerPixel, color);
        }
    }
    markCovered();
    EndScreenDraw();
    const eventRecord& state = eventStateLocked();
    pointer.drawnPosition = point{state.x, state.y};
}

void ResetCursors() {
    GrafTrace("ResetCursors Called");
    std::lock_guard guard(eventQueueLock());
    // The old cursor is lifted before the table changes, and if it was drawn, the pointer's shape
    // is drawn again from the new entries.
    changeCursorLocked([] {
        for (size_t n = 0; n < shapes.size(); ++n) {
            const cursorArt& art = builtInArt[n];
            shapes[n] = cursorShape{art.hotX,
                                    art.hotY,
                                    builtInHeader,
                                    builtInHeader,
                                    packedShapes[n].image.data(),
                                    packedShapes[n].mask.data()};
        }
        // A failure here is not reported: drawCursorLocked asks for the room again and draws
        // nothing while it cannot be had.
        reserveSaveArea(builtInCursorSize, builtInCursorSize);
    });
}

int32_t DefineCursor(int16_t n, const void* image, const void* mask, int16_t hotX, int16_t hotY) {
    GrafTrace("DefineCursor Called - (%d)", n);
    // Null blocks are tested before the index, so they give -1 even when n is out of range.
    if (!image || !mask)
        return -1;
    if (n < 0 || n >= cursorShapeCount)
        return 0;
    const imageHeader imageHead = loadImageHeader(static_cast<const uint8_t*>(image));
    const imageHeader maskHead = loadImageHeader(static_cast<const uint8_t*>(mask));
    const auto fits = [](const imageHeader& head) {
        // The row must be long enough for the width, or bitSet would run into the next row: 17
        // pixels need at least 3 bytes.
        return head.bitsPerPixel == 1 && head.width > 0 && head.height > 0 && head.rowBytes * 8 >= head.width;
    };
    // The row lengths of image and mask may differ, since drawing uses each one's own; their sizes
    // may not, since one box serves both.
    if (!fits(imageHead) || !fits(maskHead) || imageHead.width != maskHead.width ||
        imageHead.height != maskHead.height)
        return 0;
    std::lock_guard guard(eventQueueLock());
    int32_t result = 1;
    changeCursorLocked([&] {
        // Runs with the cursor lifted, so replacing the save area loses nothing. On failure shape
        // n stays as it was and is drawn again if it was visible.
        if (!reserveSaveArea(imageHead.width, imageHead.height)) {
            result = graphicsOutOfMemory;
            return;
        }
        // The headers are copied but the bits are only pointed to, directly behind each header, so
        // the blocks are read again at each later draw.
        shapes[n] = cursorShape{hotX,
                                hotY,
                                imageHead,
                                maskHead,
                                static_cast<const uint8_t*>(image) + imageHeaderSize,
                                static_cast<const uint8_t*>(mask) + imageHeaderSize};
    });
    return result;
}

void CursorColors(uint32_t fore, uint32_t back) {
    std::lock_guard guard(eventQueueLock());
    changeCursorLocked([fore, back] {
        foreColor = fore;
        backColor = back;
    });
}

void ProtectCursor(const rect* r) {
    std::lock_guard guard(eventQueueLock());
    // The rectangle is copied, so the caller's may go away. Null becomes an empty one, which makes
    // the overlap flag false. Nothing drawn changes, so the cursor is not lifted.
    pointerStateLocked().protectedRect = r ? *r : rect{0, 0, 0, 0};
    updateCursorOverlapLocked();
}

void ShowCursor() {
    std::lock_guard guard(eventQueueLock());
    pointerState& pointer = pointerStateLocked();
    // Calls nest: after two HideCursor calls from 0 the level is -2, the first ShowCursor brings
    // it to -1 and draws nothing, and the second reaches 0 and draws.
    if (pointer.showLevel < 0)
        ++pointer.showLevel;
    if (pointer.showLevel == 0) {
        // When the level was already 0 the cursor may still be drawn at an older position; erasing
        // it first moves it instead of leaving a copy behind.
        eraseCursorLocked();
        drawCursorLocked();
    }
}

void HideCursor() {
    std::lock_guard guard(eventQueueLock());
    pointerState& pointer = pointerStateLocked();
    // When the cursor is already hidden this does nothing, and just the level goes down.
    eraseCursorLocked();
    // Stops at the lowest 16-bit value instead of wrapping round; hides beyond that are not
    // counted.
    if (pointer.showLevel > INT16_MIN)
        --pointer.showLevel;
}
