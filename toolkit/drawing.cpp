// Drawing helpers: each sets the port's colours and modes and calls one
// kernel routine.
#include "toolkit/drawing.h"

#include "graphics/fill_rects.h"
#include "graphics/image_block.h"
#include "graphics/lines.h"
#include "graphics/pen.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"

#include <algorithm>

namespace {

// Keeps the low 16 bits for the kernel: 40000 would turn into -25536, so callers must stay within
// -32768 to 32767.
int16_t coordinate(int32_t value) {
    return static_cast<int16_t>(value);
}

// Pen pattern indices of the kernel's dash table.
constexpr int16_t solidDash = 1;
constexpr int16_t checkerboardDash = 3;
constexpr int16_t dottedDash = 4;
// Raster ops: destination and source; transparent or.
constexpr int16_t andOp = 7;
constexpr int16_t transparentOrOp = 17;

} // namespace

void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
    PenColor(colour);
    MoveTo(coordinate(x1), coordinate(y1));
    LineTo(coordinate(x2), coordinate(y2));
}

void fillRectColor(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) {
    rect r;
    SetRect(&r, coordinate(left), coordinate(top), coordinate(right), coordinate(bottom));
    PenColor(colour);
    // FrameRect uses the dash and transfer mode already in the port; drawDottedFrame and
    // xorScreenOutline depend on that and set theirs first.
    FrameRect(&r);
}

void fillRect(const Rect& r, uint32_t colour) {
    fillRectColor(r.left, r.top, r.right, r.bottom, colour);
}

void drawDottedFrame(const Rect& r, uint32_t colour) {
    DashStyle(dottedDash);
    fillRect(r, colour);
    // Later outlines would come out dotted without this; the pen colour stays changed.
    DashStyle(solidDash);
}

void eraseRectWhite(const Rect& r, uint32_t colour) {
    BackColor(colour);
    PenColor(0xFFFFFF);
    const rect k = r.toKernel();
    EraseRect(&k);
}

void fillRectPattern(const Rect& r, int32_t pattern, uint32_t penColour, uint32_t backColour) {
    BackColor(backColour);
    PenColor(penColour);
    const rect k = r.toKernel();
    FillRect(&k, static_cast<int16_t>(pattern));
}

void paintRectPen(const Rect& r) {
    const rect k = r.toKernel();
    PaintRect(&k);
}

void greyRect(const Rect& r, uint32_t colour) {
    PenColor(colour);
    RasterOp(transparentOrOp);
    DashStyle(checkerboardDash);
    paintRectPen(r);
    PenNormal();
}

// And with the white pen leaves the pixels under set pattern bits as they were. The others are
// masked with the back colour, which the caller must set beforehand.
void xorRect(const Rect& r, int32_t pattern) {
    PenColor(0xFFFFFF);
    RasterOp(andOp);
    DashStyle(static_cast<int16_t>(pattern));
    paintRectPen(r);
    PenNormal();
}

void drawBevel(const Rect& r, int32_t width, uint32_t colour1, uint32_t colour2) {
    if (width <= 0)
        return;
    const int32_t w = width;
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom;
    const auto band = [](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        Rect out;
        out.set(left, top, right, bottom);
        return out;
    };
    // Edges are inclusive: for r from (0, 0) to (9, 9) and width 3, colour 2 fills columns 7 to 9,
    // then rows 7 to 9 up to column 6.
    eraseRectWhite(band(R - w + 1, T, R, B), colour2);
    eraseRectWhite(band(L, B - w + 1, R - w, B), colour2);
    // Must follow the colour 2 bands, because it overlaps them by one pixel: in the example the
    // top band ends at column 7 and the left band at row 7.
    eraseRectWhite(band(L, T, R - w + 1, T + w - 1), colour1);
    eraseRectWhite(band(L, T + w, L + w - 1, B - w + 1), colour1);
    // Staircases carry colour 1 into the right band along the top rows and
    // into the bottom band along the left columns.
    for (int32_t k = w - 1; k >= 1; --k) {
        // In the example k = 2 covers columns 8 to 9 of row 0 and k = 1 only column 8 of row 1, so
        // colour 1 loses a pixel per row. Width 1 skips the loop.
        drawLine(R - w + 2, T + w - 1 - k, R - w + 1 + k, T + w - 1 - k, colour1);
        drawLine(L + w - 1 - k, B - w + 2, L + w - 1 - k, B - w + 1 + k, colour1);
    }
}

void drawEtchedFrame(const Rect& r, uint32_t colour1, uint32_t colour2) {
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom;
    // The lines stop short of each other so that no corner is drawn twice. In the outer ring the
    // top-right and bottom-left corners get colour 2, the bottom-right colour 1.
    drawLine(L, T, R, T, colour2);
    drawLine(R, T + 1, R, B, colour1);
    drawLine(L + 1, B, R - 1, B, colour1);
    drawLine(L, T + 1, L, B, colour2);
    drawLine(L + 1, T + 1, R - 1, T + 1, colour1);
    drawLine(R - 1, T + 2, R - 1, B - 1, colour2);
    drawLine(L + 2, B - 1, R - 2, B - 1, colour2);
    drawLine(L + 1, T + 2, L + 1, B - 1, colour1);
}

void invertRect(const Rect& r) {
    const rect k = r.toKernel();
    InvertRect(&k);
}

// Has no size to check r against, so block must already have room for all of it; saveScreenRect
// cuts r first.
void saveScreenRectWorker(const Rect& r, uint8_t* block) {
    const rect k = r.toKernel();
    ReadImage(&k, block);
}

void saveScreenRect(const Rect& r, const Pixmap& pixmap) {
    if (!pixmap.holdsBlock())
        return;
    // The kernel writes as many pixels as the rectangle covers: never more
    // than the block was made for. The header holds only the last part read.
    Rect held = r;
    // A pixmap made 10 wide and read from column 5 ends at column 14: a right edge of 20 is cut to
    // 14, while 12 stays.
    held.right = static_cast<int16_t>(std::min<int32_t>(held.right, held.left + pixmap.madeWidth() - 1));
    held.bottom = static_cast<int16_t>(std::min<int32_t>(held.bottom, held.top + pixmap.madeHeight() - 1));
    saveScreenRectWorker(held, pixmap.pixmap());
}

void restoreScreenRectWorker(const Rect& r, const uint8_t* block) {
    const rect k = r.toKernel();
    PutImage(&k, block);
}

void restoreScreenRect(const Rect& r, const Pixmap& pixmap) {
    if (pixmap.holdsBlock())
        restoreScreenRectWorker(r, pixmap.pixmap());
}

void drawPixmapPart(const Rect& destination, const Rect& source, const Pixmap& pixmap) {
    if (!pixmap.holdsBlock())
        return;
    const rect to = destination.toKernel();
    rect from;
    SetRect(&from, source.left, source.top, source.right, source.bottom);
    WriteImage(&to, &from, pixmap.pixmap());
}

void xorScreenOutline(const Rect& r) {
    constexpr int16_t exclusiveOr = 2;
    if (!toolkitScreenPort)
        return;
    grafport* previous = currentPort();
    selectPort(toolkitScreenPort);
    setTransferMode(toolkitScreenPort, exclusiveOr);
    fillRect(r, 0xffffff);
    // The mode stays with the screen port, so leaving it set would make later drawing there
    // exclusive or as well.
    setTransferMode(toolkitScreenPort, 0);
    selectPort(previous);
}
