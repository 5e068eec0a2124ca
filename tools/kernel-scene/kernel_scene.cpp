// kernel-scene: draws patterns, frames, thin, wide and dashed lines, region
// fills, clipping by a region, copies, image blocks and a scroll into an
// 800 x 600 grafmap of 24 bits and writes it as a binary PPM file.
#include "frontend/services/memory_hooks.h"
#include "graphics/copy_blit.h"
#include "graphics/fill_rects.h"
#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "graphics/image_block.h"
#include "graphics/lines.h"
#include "graphics/pen.h"
#include "graphics/pixels.h"
#include "graphics/regions.h"
#include "graphics/scroll_pixels.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr const char* usage = "usage: kernel-scene OUT.ppm\n";
constexpr int16_t sceneWidth = 800, sceneHeight = 600;

// Lets a unique_ptr give a region back to the allocator that BXIMemFree serves; a null region is
// never passed to it, since unique_ptr skips the call.
struct RegionRelease {
    void operator()(region* rgn) const { BXIMemFree(rgn); }
};
using OwnedRegion = std::unique_ptr<region, RegionRelease>;

// A grafmap of its own with a port over the whole of it.
struct OffscreenPort {
    grafmap map{};
    grafport port{};
    // Tells whether the grafmap was set up. Callers must test it before they use the port, and the
    // destructor closes the map only when it is true.
    bool ready = false;

    // The size and depth must be in the map before InitBitmap, which returns 0 on success. The
    // calls after InitPort name no port and so rely on the new one being current; a caller that
    // wants to go on drawing elsewhere must call SetPort.
    OffscreenPort(int16_t width, int16_t height, int16_t bitsPerPixel) {
        map.width = static_cast<uint16_t>(width);
        map.height = static_cast<uint16_t>(height);
        map.bitsPerPixel = bitsPerPixel;
        map.unitX = map.unitY = map.planes = 1;
        ready = InitBitmap(1, &map) == 0;
        if (!ready)
            return;
        InitPort(&port);
        SetPortBitmap(&map);
        PortSize(width, height);
        ClipRect(nullptr);
    }
    // Another port should be current by now, because the map that this port draws into goes away
    // here.
    ~OffscreenPort() {
        if (ready)
            CloseBitmap(&map);
    }
};

// Right and bottom lie one past the last pixel: box(10, 10, 390, 190) ends at 400, 200. The sums
// must fit 16 bits.
rect box(int32_t left, int32_t top, int32_t width, int32_t height) {
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(left + width),
            static_cast<int16_t>(top + height)};
}

void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    MoveTo(static_cast<int16_t>(x0), static_cast<int16_t>(y0));
    LineTo(static_cast<int16_t>(x1), static_cast<int16_t>(y1));
}

// A panel: erased in its colour and framed.
void panel(const rect& r, uint32_t colour) {
    BackColor(colour);
    EraseRect(&r);
    PenColor(0xC8C8C8);
    PenSize(1, 1);
    RasterOp(0);
    DashStyle(1);
    // FrameRect draws on the right and bottom coordinates themselves, so both are drawn in by one
    // to keep the frame on the erased area's last column and row.
    const rect outline = {r.left, r.top, static_cast<int16_t>(r.right - 1),
                          static_cast<int16_t>(r.bottom - 1)};
    FrameRect(&outline);
}

// The thirty patterns of the set, each a framed swatch.
void patternSwatches() {
    panel(box(10, 10, 390, 190), 0x303848);
    for (int16_t n = 2; n < patternCount; ++n) {
        // Ten swatches to a row, counted from pattern 2: pattern 13 gives column 1, row 1 and a
        // swatch whose corner is at 57, 78.
        const int32_t column = (n - 2) % 10, row = (n - 2) / 10;
        const rect swatch = box(20 + column * 37, 20 + row * 58, 32, 48);
        // Set anew for each swatch, because the outline below leaves the pen white.
        PenColor(0xF0D060);
        BackColor(0x283040);
        FillRect(&swatch, n);
        PenColor(0xFFFFFF);
        // One pixel outside the swatch on every side: a swatch from 20, 20 to 52, 68 gets a frame
        // from 19, 19 to 52, 68, which leaves the pattern uncovered.
        const rect outline = box(swatch.left - 1, swatch.top - 1, 33, 49);
        FrameRect(&outline);
    }
}

// A fan of thin lines and a polyline with a wide pen.
void lineFan() {
    panel(box(410, 10, 380, 280), 0x182028);
    const int32_t cx = 600, cy = 150;
    for (int32_t i = 0; i < 48; ++i) {
        // 48 steps of a 24th of pi make one full turn; step 12 points straight down, to 600, 275.
        const double angle = i * 3.14159265358979 / 24;
        const int32_t x = cx + static_cast<int32_t>(std::lround(125 * std::cos(angle)));
        const int32_t y = cy + static_cast<int32_t>(std::lround(125 * std::sin(angle)));
        // Red climbs from 64 to 252 while green falls from 255 to 67, so neither leaves its byte
        // and spills into the next component.
        PenColor(static_cast<uint32_t>(0x40 + i * 4) << 16 | static_cast<uint32_t>(0xFF - i * 4) << 8 | 0x80);
        line(cx, cy, x, y);
    }
    PenColor(0xFF4040);
    PenSize(5, 5);
    MoveTo(430, 270);
    // Each LineTo starts where the last one ended, so the zigzag is one joined line: odd points at
    // height 240, even ones at 270, ending at x 774.
    for (int32_t i = 1; i <= 8; ++i)
        LineTo(static_cast<int16_t>(430 + i * 43), static_cast<int16_t>(i % 2 ? 240 : 270));
    PenSize(1, 1);
}

// Pens from 2 to 12 pixels, and the dash entries, plain and doubled.
void widthsAndDashes() {
    panel(box(10, 210, 390, 180), 0x283828);
    const int16_t sizes[] = {2, 3, 4, 6, 8, 12};
    for (int32_t i = 0; i < 6; ++i) {
        // Adds 16 to red and to blue for each wider pen; the last is 0xB0E0F0, so no byte carries
        // over.
        PenColor(0x60E0A0 + static_cast<uint32_t>(i) * 0x100010);
        PenSize(sizes[i], sizes[i]);
        line(30 + i * 28, 230, 60 + i * 28, 370);
    }
    PenSize(1, 1);
    grafport* port = theGrafPort;
    for (int16_t n = 1; n < dashEntryCount; ++n) {
        // The dash state is written straight into the current port, so it stays in force until the
        // flags are cleared after the loop.
        port->dashIndex = n;
        port->penFlags = static_cast<uint16_t>(port->penFlags | penDashed | penDashOn);
        // Only the last entry is drawn doubled, with a background colour of its own to set it
        // apart from the plain ones.
        if (n == dashEntryCount - 1) {
            port->penFlags |= penDoubleDash;
            port->fillPattern = 0;
            BackColor(0x4060FF);
        }
        PenColor(0xFFFFFF);
        line(210, 230 + n * 20, 390, 230 + n * 20);
    }
    // Without this, lines of later panels would still carry the dash flags.
    port->penFlags &= static_cast<uint16_t>(~(penDashed | penDashOn | penDoubleDash));
}

// Region fills: a union painted with a pattern, an intersection inverted.
void regionFills() {
    panel(box(10, 400, 250, 190), 0x383028);
    // The two overlap from 100, 470 to 170, 510, which is the part inverted below.
    const rect a = box(30, 420, 140, 90), b = box(100, 470, 140, 100);
    // Each region call returns a new region that the caller owns; the operands stay owned here and
    // are freed on return.
    OwnedRegion first(RectToRegion(&a)), second(RectToRegion(&b));
    OwnedRegion both(UnionRegion(first.get(), second.get()));
    OwnedRegion overlap(IntersectRegion(first.get(), second.get()));
    PenColor(0x80C0FF);
    BackColor(0x203050);
    FillRegion(both.get(), 25);
    // Must follow the fill, as it inverts the pixels that the pattern has just painted.
    InvertRegion(overlap.get());
}

// A ring-shaped clip region: lines and a patterned paint show only inside it.
void clippedByRegion() {
    panel(box(270, 400, 250, 190), 0x202020);
    const rect outer = box(290, 415, 210, 160), inner = box(340, 455, 110, 80);
    OwnedRegion outside(RectToRegion(&outer)), hole(RectToRegion(&inner));
    // Leaves a band 50 pixels wide at the sides and 40 high at top and bottom.
    OwnedRegion ring(SubtractRegion(outside.get(), hole.get()));
    ClipRegion(ring.get());
    PenColor(0x30A030);
    BackColor(0x102010);
    DashStyle(11);
    // Reaches past the ring on all sides, so that a failure to clip would show.
    const rect all = box(280, 405, 230, 180);
    PaintRect(&all);
    DashStyle(1);
    PenColor(0xFFE040);
    // Every line passes through 395, 495, the middle of the hole, so each must break off at the
    // ring's inner edge and resume beyond it.
    for (int32_t i = 0; i <= 20; ++i)
        line(280, 405 + i * 9, 510, 585 - i * 9);
    // Ends the clipping before the ring is freed; otherwise the next panel would be cut to it.
    ClipRegion(nullptr);
}

// A picture drawn off screen, copied in, read back as an image block, put
// through a 16-bit grafmap, and a part of it scrolled.
void copiesAndBlocks(grafport* screen) {
    panel(box(530, 300, 260, 290), 0x282838);
    OffscreenPort picture(96, 96, 24);
    if (!picture.ready)
        return;
    SetPort(&picture.port);
    for (int16_t y = 0; y < 96; ++y)
        for (int16_t x = 0; x < 96; ++x) {
            // Scales 0 to 95 onto 0 to 255, so the last column is full red and the last row full
            // green.
            PenColor(static_cast<uint32_t>(x * 255 / 95) << 16 | static_cast<uint32_t>(y * 255 / 95) << 8 |
                     0x60);
            SetPixel(x, y);
        }
    PenColor(0xFFFFFF);
    PenSize(3, 3);
    line(10, 86, 86, 10);
    PenSize(1, 1);
    const rect whole = box(0, 0, 96, 96);
    SetPort(screen);
    const rect left = box(545, 315, 96, 96);
    CopyBlit(&picture.port, screen, &whole, &left);

    // The size is asked for and the pixels are read with the same port current, here the 24-bit
    // screen and further down the 16-bit grafmap.
    std::vector<uint8_t> block(static_cast<size_t>(ImageSize(&left)));
    ReadImage(&left, block.data());
    OffscreenPort reduced(96, 96, 16);
    if (!reduced.ready)
        return;
    SetPort(&reduced.port);
    // Puts the 24-bit block into 16-bit pixels; reading it back and drawing it on the screen shows
    // the picture with the colour precision that survives.
    PutImage(&whole, block.data());
    std::vector<uint8_t> reducedBlock(static_cast<size_t>(ImageSize(&whole)));
    ReadImage(&whole, reducedBlock.data());
    SetPort(screen);
    const rect right = box(675, 315, 96, 96);
    PutImage(&right, reducedBlock.data());

    const rect below = box(545, 440, 96, 96);
    PutImage(&below, block.data());
    BackColor(0x282838);
    // Covers only the upper 48 of the picture's 96 rows, so the lower half stays in place for
    // comparison.
    const rect scrolled = box(545, 440, 96, 48);
    ScrollPixels(&scrolled, 20, 12);
    const rect inverted = box(675, 440, 96, 96);
    PutImage(&inverted, block.data());
    InvertRect(&inverted);
}

// Writes the grafmap's blue, green, red pixels as red, green, blue.
bool writePpm(const char* path, const grafmap& map) {
    // Closes the file on every way out, including a short write.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), std::fclose);
    if (!file)
        return false;
    std::fprintf(file.get(), "P6\n%d %d\n255\n", map.width, map.height);
    std::vector<uint8_t> row(static_cast<size_t>(map.width) * 3);
    for (int32_t y = 0; y < map.height; ++y) {
        // Rows are found through the grafmap's row table, so nothing is assumed about their
        // padding or order in memory.
        const uint8_t* pixel = map.rows[y];
        for (size_t x = 0; x < map.width; ++x, pixel += 3) {
            row[x * 3] = pixel[2];
            row[x * 3 + 1] = pixel[1];
            row[x * 3 + 2] = pixel[0];
        }
        if (std::fwrite(row.data(), 1, row.size(), file.get()) != row.size())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    // Height comes before width here, and the two calls signal success differently: 1 from the
    // first, 0 from the second.
    if (StartGraphics(sceneHeight, sceneWidth, 24, nullptr) != 1 || InitGraphics() != 0) {
        std::fputs("kernel-scene: the graphics kernel did not start\n", stderr);
        return 1;
    }
    grafport screen;
    InitPort(&screen);
    BackColor(0x101418);
    const rect all = box(0, 0, sceneWidth, sceneHeight);
    EraseRect(&all);
    patternSwatches();
    lineFan();
    widthsAndDashes();
    regionFills();
    clippedByRegion();
    copiesAndBlocks(&screen);
    // A band across two panels: xor paint and an inverted strip.
    PenColor(0x808080);
    // Has to come after the panels, whose erasing would wipe the band. Xor with 0x808080 flips the
    // top bit of each component: the bare ground between the panels turns from 0x101418 to
    // 0x909498.
    RasterOp(2);
    const rect band = box(300, 180, 200, 14);
    PaintRect(&band);
    RasterOp(0);
    if (!writePpm(argv[1], *screenGrafmap)) {
        std::fprintf(stderr, "kernel-scene: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
