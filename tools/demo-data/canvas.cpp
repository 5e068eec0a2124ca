// Pictures of the demo world, drawn with the kernel's own shapes.
#include "tools/demo-data/canvas.h"

#include "graphics/fill_rects.h"
#include "graphics/font_record.h"
#include "graphics/lines.h"
#include "graphics/ovals.h"
#include "graphics/pen.h"
#include "graphics/polygons.h"
#include "graphics/text.h"
#include "platform/little_endian.h"

#include <algorithm>
#include <stdexcept>

namespace demo {

namespace {

// Draws shapes, text and noise into a 24-bit bitmap that the canvas owns, then packs its rows into
// a picture record. The kernel draws into whichever port is current, so the shape and text methods
// first go through select, directly or through box, and only then set their colour and pass on
// coordinates narrowed to 16 bits. Single pixels bypass the kernel and go straight to the bitmap's
// rows, which speckle and record rely on.
rect boxRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + w),
            static_cast<int16_t>(y + h)};
}

// The floor of 2 also keeps a speckled pixel from turning into the key colour, which a later
// speckle would skip.
int32_t clampChannel(int32_t v) {
    return std::clamp(v, 2, 255);
}

} // namespace

// Unsigned arithmetic wraps, so equal inputs give equal results everywhere. The differing
// multipliers make swapped coordinates hash differently, and the shifts fold high bits into the
// low ones that a caller's modulo depends on.
uint32_t hashOf(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u) * 0x85ebca6bu ^ (c + 0x165667b1u) * 0xc2b2ae35u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    return h ^ (h >> 15);
}

uint32_t shade(uint32_t colour, int32_t percent) {
    // Division truncates: 0x3a4250 at 70 percent has channels 58, 66 and 80, which become 40, 46
    // and 56, or 0x282e38. Percentages above 100 saturate at 255.
    const auto channel = [&](int32_t s) {
        return static_cast<uint32_t>(clampChannel(static_cast<int32_t>((colour >> s) & 0xff) * percent / 100))
               << s;
    };
    return channel(16) | channel(8) | channel(0);
}

Canvas::Canvas(int32_t width, int32_t height) {
    map.width = static_cast<uint16_t>(width);
    map.height = static_cast<uint16_t>(height);
    map.bitsPerPixel = 24;
    map.unitX = map.unitY = map.planes = 1;
    // The bitmap must exist before the port is attached to it. A throw here skips the destructor,
    // so CloseBitmap runs only for a bitmap that was made.
    if (InitBitmap(1, &map) != 0)
        throw std::runtime_error("the kernel cannot make a grafmap");
    InitPort(&port);
    SetPortBitmap(&map);
    PortSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
    ClipRect(nullptr);
    fill(keyColour);
}

Canvas::~Canvas() {
    CloseBitmap(&map);
}

// Resets the pen and raster state so that nothing left by an earlier call leaks into the next
// shape, and canvases can be drawn on in turn. The cast lets const methods such as textWidth use
// it.
void Canvas::select() const {
    SetPort(const_cast<grafport*>(&port));
    RasterOp(0);
    PenSize(1, 1);
    DashStyle(1);
}

void Canvas::fill(uint32_t colour) {
    box(0, 0, width(), height(), colour);
}

void Canvas::box(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    select();
    BackColor(colour);
    const rect r = boxRect(x, y, w, h);
    EraseRect(&r);
}

void Canvas::frame(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    select();
    PenColor(colour);
    // The far corner is the last pixel inside, not one past it: a frame at 0 with width 460 passes
    // 459.
    const rect r = boxRect(x, y, w - 1, h - 1);
    FrameRect(&r);
}

void Canvas::oval(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    select();
    PenColor(colour);
    const rect r = boxRect(x, y, w, h);
    PaintOval(&r);
}

void Canvas::roundBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t corner, uint32_t colour) {
    select();
    PenColor(colour);
    const rect r = boxRect(x, y, w, h);
    PaintRoundRect(&r, corner, corner);
}

void Canvas::line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour, int32_t thickness) {
    select();
    PenColor(colour);
    PenSize(static_cast<int16_t>(thickness), static_cast<int16_t>(thickness));
    MoveTo(static_cast<int16_t>(x0), static_cast<int16_t>(y0));
    LineTo(static_cast<int16_t>(x1), static_cast<int16_t>(y1));
    PenSize(1, 1);
}

void Canvas::polygon(std::initializer_list<std::pair<int32_t, int32_t>> points, uint32_t colour) {
    select();
    PenColor(colour);
    std::vector<point> corners;
    // Starting from the opposite extremes lets the first corner set both bounds. Only the vertical
    // extent is measured; horizontally the bounds span the whole canvas.
    int32_t top = height(), bottom = 0;
    for (const auto& [x, y] : points) {
        corners.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    // The second field is the corner count less one, so the list needs at least one point.
    const ::polygon shape{
        0,
        static_cast<uint16_t>(corners.size() - 1),
        {0, static_cast<int16_t>(top), static_cast<int16_t>(width()), static_cast<int16_t>(bottom)}};
    PaintPoly(1, &shape, corners.data());
}

void Canvas::bevel(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t face, bool pressed) {
    box(x, y, w, h, pressed ? shade(face, 85) : face);
    // Pressing swaps the edges' roles: the top and left strips drop to 60 percent and the bottom
    // and right rise to 150, so the panel looks sunken.
    const uint32_t light = shade(face, pressed ? 60 : 150), dark = shade(face, pressed ? 150 : 55);
    box(x, y, w, 2, light);
    box(x, y, 2, h, light);
    box(x, y + h - 2, w, 2, dark);
    box(x + w - 2, y, 2, h, dark);
}

namespace {

// The font bytes with the few spare bytes the kernel may read past a glyph.
std::vector<uint8_t> selectFont(const std::vector<uint8_t>& font) {
    std::vector<uint8_t> record = font;
    record.resize(record.size() + 8, 0);
    // The kernel is given a pointer into this copy, so the caller must hold the returned vector
    // until it clears the font. The length passed leaves out the spare bytes.
    SetFont(asFontRecord(record.data()), static_cast<uint32_t>(font.size()));
    return record;
}

} // namespace

int32_t Canvas::textWidth(const std::vector<uint8_t>& font, const char* text) const {
    select();
    const std::vector<uint8_t> record = selectFont(font);
    const int32_t width = StringWidth(text);
    // Cleared before the local copy is freed, so the kernel keeps no dangling font.
    SetFont(nullptr, 0);
    return width;
}

void Canvas::label(const std::vector<uint8_t>& font, const char* text, int32_t x, int32_t y, uint32_t colour,
                   bool centred) {
    // Raster op 16 leaves out the pixels between the glyphs.
    constexpr int16_t transparentText = 16;
    select();
    const std::vector<uint8_t> record = selectFont(font);
    // Measuring needs the font already selected. A text 41 wide centred on 100 starts at 80.
    const int32_t left = centred ? x - StringWidth(text) / 2 : x;
    PenColor(colour);
    // Has to follow select, which sets the raster op back to 0.
    RasterOp(transparentText);
    MoveTo(static_cast<int16_t>(left), static_cast<int16_t>(y));
    DrawString(text);
    RasterOp(0);
    SetFont(nullptr, 0);
}

uint32_t Canvas::pixel(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return keyColour;
    const uint8_t* p = map.rows[y] + x * 3;
    // The colour's low byte is stored first; setPixel writes the same order.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
}

void Canvas::setPixel(int32_t x, int32_t y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    uint8_t* p = map.rows[y] + x * 3;
    p[0] = static_cast<uint8_t>(colour);
    p[1] = static_cast<uint8_t>(colour >> 8);
    p[2] = static_cast<uint8_t>(colour >> 16);
}

void Canvas::speckle(uint32_t seed, int32_t amount) {
    for (int32_t y = 0; y < height(); ++y)
        for (int32_t x = 0; x < width(); ++x) {
            const uint32_t c = pixel(x, y);
            // Transparent areas must keep the exact key colour to stay transparent.
            if (c == keyColour)
                continue;
            // With amount 7 the hash modulo 15 gives 0 to 14, shifted to -7 to 7. One offset
            // serves all three channels, so brightness varies rather than hue.
            const int32_t d =
                static_cast<int32_t>(hashOf(seed, static_cast<uint32_t>(x), static_cast<uint32_t>(y)) %
                                     static_cast<uint32_t>(2 * amount + 1)) -
                amount;
            const auto channel = [&](int32_t s) {
                return static_cast<uint32_t>(clampChannel(static_cast<int32_t>((c >> s) & 0xff) + d)) << s;
            };
            setPixel(x, y, channel(16) | channel(8) | channel(0));
        }
}

std::vector<uint8_t> Canvas::record(uint16_t leadingWord) const {
    // Rounds the width up to an even pixel count: 5 pixels take 18 bytes, the last 3 staying zero.
    const int32_t rowBytes = (width() + 1) / 2 * 2 * 3;
    std::vector<uint8_t> bytes(14 + static_cast<size_t>(rowBytes) * static_cast<size_t>(height()), 0);
    storeU16(&bytes[0], leadingWord);
    storeU16(&bytes[2], static_cast<uint16_t>(width()));
    storeU16(&bytes[4], static_cast<uint16_t>(height()));
    storeU16(&bytes[8], static_cast<uint16_t>(rowBytes));
    storeU16(&bytes[10], 24);
    storeU16(&bytes[12], 1);
    // Copies row by row because the record's row length need not match the bitmap's.
    for (int32_t y = 0; y < height(); ++y)
        std::copy(map.rows[y], map.rows[y] + width() * 3, &bytes[14 + static_cast<size_t>(y) * rowBytes]);
    return bytes;
}

} // namespace demo
