// The pen, colours, raster op and clipping of the current port, and the
// built-in patterns and dash table that every port starts with.
#include "graphics/pen.h"

#include "graphics/colour_lookup.h"

#include <cstddef>

namespace {

// Keeps the drawing state of the port that theGrafPort points to, and holds the tables of patterns
// and dashes. Colours are converted to pixel values when they are set, at the depth of the port's
// map, so the map has to be in place first. Pattern and clip region each have a flag that their
// setter keeps in step. MoveTo and PenNormal both end in restartDash, which reloads the dash
// counter from the port's table. BuildDefaultPatternSet has to run before the default set refers
// to the built-in images.
constexpr imageHeader patternHeader{8, 8, 0, 0, 1, 1, 1};

// The dash table keeps pointers to these arrays, so they need static storage.
constexpr uint8_t dashLengths0[] = {1};
constexpr uint8_t dashLengths1[] = {82, 21};
constexpr uint8_t dashLengths2[] = {48, 21};
constexpr uint8_t dashLengths3[] = {14, 14};
constexpr uint8_t dashLengths4[] = {7, 7};
constexpr uint8_t dashLengths5[] = {48, 14, 14, 14, 14, 14};
constexpr uint8_t dashLengths6[] = {48, 14, 7, 14, 7, 14, 48, 14};
constexpr uint8_t dashLengths7[] = {48, 14, 7, 14, 7, 14};

// The count is deduced from the array, so it follows any change to the lengths: dashLengths5 gives
// 6, dashLengths6 gives 8.
template <std::size_t length> constexpr dashEntry dash(const uint8_t (&lengths)[length]) {
    return dashEntry{static_cast<int16_t>(length), 0, lengths};
}

// The setters' common step: the old pixel value out, the converted colour in.
uint32_t setColor(uint32_t grafport::*field, uint32_t colour) {
    // Without a port the result is 0, which can also be a real old value.
    if (!theGrafPort)
        return 0;
    const uint32_t old = theGrafPort->*field;
    // Without a map the depth tried is 0. If isPixelDepth refuses the depth, the field keeps its
    // value, and the caller still gets that value back.
    const int32_t depth = theGrafPort->map ? theGrafPort->map->bitsPerPixel : 0;
    if (isPixelDepth(depth))
        theGrafPort->*field = pixelOfColor(colour, depth);
    return old;
}

} // namespace

// Image n becomes entry n of the default set, so reordering the rows changes which pattern an
// index selects.
const patternImage builtinPatterns[patternCount] = {
    {patternHeader, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {patternHeader, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {patternHeader, {0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB, 0xEE, 0xBB}},
    {patternHeader, {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}},
    {patternHeader, {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}},
    {patternHeader, {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}},
    {patternHeader, {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}},
    {patternHeader, {0x80, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00}},
    {patternHeader, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
    {patternHeader, {0xC1, 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83}},
    {patternHeader, {0x00, 0x44, 0x22, 0x11, 0x00, 0x44, 0x22, 0x11}},
    {patternHeader, {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11}},
    {patternHeader, {0xE3, 0xF1, 0xF8, 0x7C, 0x3E, 0x1F, 0x8F, 0xC7}},
    {patternHeader, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
    {patternHeader, {0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1}},
    {patternHeader, {0x00, 0x22, 0x44, 0x88, 0x00, 0x22, 0x44, 0x88}},
    {patternHeader, {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}},
    {patternHeader, {0xC7, 0x8F, 0x1F, 0x3E, 0x7C, 0xF8, 0xF1, 0xE3}},
    {patternHeader, {0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, 0xE0}},
    {patternHeader, {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF}},
    {patternHeader, {0x80, 0x80, 0x80, 0x00, 0x08, 0x08, 0x08, 0x00}},
    {patternHeader, {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}},
    {patternHeader, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xFF}},
    {patternHeader, {0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88, 0xFF}},
    {patternHeader, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},
    {patternHeader, {0x11, 0xAA, 0x44, 0xAA, 0x11, 0xAA, 0x44, 0xAA}},
    {patternHeader, {0xFF, 0x08, 0x08, 0x08, 0xFF, 0x80, 0x80, 0x80}},
    {patternHeader, {0xF8, 0x88, 0x88, 0x88, 0x8F, 0x88, 0x88, 0x88}},
    {patternHeader, {0x41, 0x80, 0x80, 0xE3, 0x14, 0x08, 0x08, 0x3E}},
    {patternHeader, {0x00, 0x08, 0x04, 0x02, 0x00, 0x20, 0x40, 0x80}},
    {patternHeader, {0x81, 0x42, 0x24, 0x18, 0x08, 0x04, 0x02, 0x01}},
    {patternHeader, {0x00, 0x00, 0x0A, 0x04, 0x00, 0x00, 0xA0, 0x40}},
};

// The position is the port's dashIndex. The table is not const and is shared, so a change to it
// reaches every port whose dashTable points here.
dashEntry builtinDashTable[dashEntryCount] = {
    dash(dashLengths0), dash(dashLengths1), dash(dashLengths2), dash(dashLengths3),
    dash(dashLengths4), dash(dashLengths5), dash(dashLengths6), dash(dashLengths7),
};

// All image pointers are null until BuildDefaultPatternSet fills them.
patternSet defaultPatternSet = {};

// Stores pointers to the built-in images, not copies, and sets every origin to 0. Running it again
// restores the defaults.
void BuildDefaultPatternSet() {
    for (int32_t n = 0; n < patternCount; ++n) {
        defaultPatternSet.images[n] = &builtinPatterns[n];
        defaultPatternSet.xOrigin[n] = 0;
        defaultPatternSet.yOrigin[n] = 0;
    }
}

// Needs a non-null port. With entry 2 of the built-in table dashCount becomes 48. With no table,
// an index out of range or an empty entry, the segment still goes back to 0 but dashCount keeps
// its old value.
void restartDash(grafport* port) {
    port->dashSegment = 0;
    const dashEntry* table = port->dashTable;
    if (table && port->dashIndex >= 0 && port->dashIndex < dashEntryCount && table[port->dashIndex].count > 0)
        port->dashCount = table[port->dashIndex].lengths[0];
}

// The dash restarts even if the pen is already at (x, y). Code that wants the dash to run on sets
// penPosition directly.
void MoveTo(int16_t x, int16_t y) {
    if (!theGrafPort)
        return;
    theGrafPort->penPosition = point{x, y};
    restartDash(theGrafPort);
}

// Both sums are formed before MoveTo overwrites the position that pen refers to, and are cut to 16
// bits.
void Move(int16_t dx, int16_t dy) {
    if (!theGrafPort)
        return;
    point& pen = theGrafPort->penPosition;
    MoveTo(static_cast<int16_t>(pen.x + dx), static_cast<int16_t>(pen.y + dy));
}

void GetPen(int16_t* x, int16_t* y) {
    *x = theGrafPort->penPosition.x;
    *y = theGrafPort->penPosition.y;
}

// The size is stored unchecked. Lines are thin while both sides are at most 1, so 0 and 1 choose
// the same engine.
void PenSize(int16_t width, int16_t height) {
    if (theGrafPort)
        theGrafPort->penSize = point{width, height};
}

// Returns the previous op so that a caller can put it back; op itself is not checked.
int16_t RasterOp(int16_t op) {
    if (!theGrafPort)
        return 0;
    const int16_t old = theGrafPort->rasterOp;
    theGrafPort->rasterOp = op;
    return old;
}

// Sets the pen's pattern; dashIndex and the running dash are left alone.
void DashStyle(int16_t n) {
    // Negative indices are refused with the others outside the pattern set.
    if (!theGrafPort || n < 0 || n >= patternCount)
        return;
    theGrafPort->penPattern = n;
    // Only indices above patternPenColor raise the flag. The other bits of penFlags are kept in
    // both branches.
    if (n > patternPenColor)
        theGrafPort->penFlags |= penPatterned;
    else
        theGrafPort->penFlags &= static_cast<uint16_t>(~penPatterned);
}

// Pen position, clipping, blit colours and the dash table itself stay as they are.
void PenNormal() {
    if (!theGrafPort)
        return;
    grafport& port = *theGrafPort;
    port.backColor = 0;
    port.penColor = 255; // as it is, whatever the depth
    port.penSize = point{0, 0};
    port.rasterOp = 0;
    port.penPattern = patternPenColor;
    port.dashIndex = 0;
    port.penHideLevel = 0;
    port.penFlags = 0;
    // Has to follow the reset of dashIndex, so that dashCount is loaded from entry 0.
    restartDash(&port);
}

// The four colour setters differ only in the field they pass. Each takes a colour but returns a
// pixel value.
uint32_t PenColor(uint32_t colour) {
    return setColor(&grafport::penColor, colour);
}
uint32_t BackColor(uint32_t colour) {
    return setColor(&grafport::backColor, colour);
}
uint32_t BlitForeColor(uint32_t colour) {
    return setColor(&grafport::blitForeColor, colour);
}
uint32_t BlitBackColor(uint32_t colour) {
    return setColor(&grafport::blitBackColor, colour);
}

void ClipRect(const rect* r) {
    if (!theGrafPort)
        return;
    grafport& port = *theGrafPort;
    // A null rect opens the clip to the whole port.
    port.clipRect = r ? *r : port.portRect;
    if (!port.map)
        return;
    // Only right and bottom are cut to the map: with a map 640 wide, a right side of 700 becomes
    // 640. Without a map the rect is kept as given.
    if (port.clipRect.right > port.map->width)
        port.clipRect.right = static_cast<int16_t>(port.map->width);
    if (port.clipRect.bottom > port.map->height)
        port.clipRect.bottom = static_cast<int16_t>(port.map->height);
}

// Only the pointer is kept, so the region has to live as long as the port uses it. Null switches
// region clipping off and leaves clipRect unchanged.
void ClipRegion(region* clip) {
    if (!theGrafPort)
        return;
    theGrafPort->clipRegion = clip;
    if (clip)
        theGrafPort->portFlags |= portClipRegionOn;
    else
        theGrafPort->portFlags &= static_cast<uint16_t>(~portClipRegionOn);
}
