// Our own cursor pictures: 32 by 32 pixels, a shape in the cursor's colour
// ringed in black so it shows on any ground, drawn once at start-up.
#include "frontend/host/cursor_pictures.h"

#include <cmath>
#include <cstdint>
#include <map>

namespace {

constexpr int32_t side = 32;
// Drawing treats this value as untouched: outline() rings whatever differs from it, so no shape
// may be painted in it.
constexpr uint32_t clear = 0x00000000;
constexpr uint32_t black = 0xff000000;
constexpr uint32_t white = 0xffffffff;

struct Painter {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(side * side, clear);

    void set(int32_t x, int32_t y, uint32_t colour) {
        // Pixels off the picture are dropped, so shapes may run over an edge.
        if (x >= 0 && y >= 0 && x < side && y < side)
            pixels[static_cast<size_t>(y * side + x)] = colour;
    }
    uint32_t at(int32_t x, int32_t y) const {
        return x >= 0 && y >= 0 && x < side && y < side ? pixels[static_cast<size_t>(y * side + x)] : clear;
    }
    void disc(int32_t cx, int32_t cy, double radius, uint32_t colour) {
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                if (std::hypot(x - cx, y - cy) <= radius)
                    set(x, y, colour);
    }
    // Colours pixels within half the width either side of the radius: 10 and 2.2 keep distances
    // from 8.9 to 11.1.
    void ring(int32_t cx, int32_t cy, double radius, double width, uint32_t colour) {
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
                if (std::fabs(std::hypot(x - cx, y - cy) - radius) <= width / 2)
                    set(x, y, colour);
    }
    // Steps along the longer axis and stamps a width by width square at each point, which grows
    // right and down from the line. From (6,14) to (10,22) takes 8 steps; step 3 lands on (7,17),
    // as the division drops the fraction. Equal ends give zero steps: one square and no division.
    void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width, uint32_t colour) {
        const int32_t steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int32_t i = 0; i <= steps; ++i) {
            const int32_t x = x0 + (steps ? (x1 - x0) * i / steps : 0);
            const int32_t y = y0 + (steps ? (y1 - y0) * i / steps : 0);
            for (int32_t dy = 0; dy < width; ++dy)
                for (int32_t dx = 0; dx < width; ++dx)
                    set(x + dx, y + dy, colour);
        }
    }
    void box(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) {
        for (int32_t y = top; y <= bottom; ++y)
            for (int32_t x = left; x <= right; ++x)
                set(x, y, colour);
    }
    // A black ring of one pixel around everything drawn.
    void outline() {
        // Neighbours are looked up in this copy. In pixels itself the fresh black would count as
        // drawn and the ring would spread on across the picture.
        const std::vector<uint32_t> drawn = pixels;
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x) {
                if (drawn[static_cast<size_t>(y * side + x)] != clear)
                    continue;
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx) {
                        const int32_t nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < side && ny < side &&
                            drawn[static_cast<size_t>(ny * side + nx)] != clear)
                            set(x, y, black);
                    }
            }
    }
};

// help has no name in the table below; drawHelpCursor alone asks for it.
enum class Shape { arrow, help, touch, crosshair, spell, breath, path, door, wait, nice, tool };

// Where the help pointer's question mark lies: its column, the centre of
// its hook and its dot.
constexpr int32_t helpMarkX = 21, helpHookY = 7, helpDotY = 20;

struct CursorKind {
    Shape shape;
    uint32_t colour;
    // Decides whether the name is listed with the frames 1 to 3 instead of bare.
    bool animated;
};

const std::map<std::string, CursorKind>& kinds() {
    static const std::map<std::string, CursorKind> table = {
        {"default", {Shape::arrow, white, false}},       {"touch", {Shape::touch, 0xfff0d0a0, false}},
        {"target", {Shape::crosshair, white, false}},    {"atkspll", {Shape::crosshair, 0xffff8000, false}},
        {"fire", {Shape::spell, 0xffff3010, false}},     {"firestm", {Shape::spell, 0xffff8020, false}},
        {"blast", {Shape::spell, 0xffffe040, false}},    {"ice", {Shape::spell, 0xff80e0ff, false}},
        {"lightng", {Shape::spell, 0xffffff60, false}},  {"light", {Shape::spell, 0xfffffff0, false}},
        {"dark", {Shape::spell, 0xff6030a0, false}},     {"earth", {Shape::spell, 0xffa07030, false}},
        {"acid", {Shape::spell, 0xff60ff30, false}},     {"spell", {Shape::spell, 0xffc080ff, false}},
        {"icebrth", {Shape::breath, 0xff80e0ff, false}}, {"firbrth", {Shape::breath, 0xffff3010, false}},
        {"path", {Shape::path, 0xffc0a060, false}},      {"door", {Shape::door, 0xffa06020, false}},
        {"wand", {Shape::tool, 0xffffe040, true}},       {"wice", {Shape::tool, 0xff80e0ff, true}},
        {"wfire", {Shape::tool, 0xffff3010, true}},      {"wwall", {Shape::tool, 0xffa0a0a0, true}},
        {"wpath", {Shape::tool, 0xffc0a060, true}},      {"wwtr", {Shape::tool, 0xff3070ff, true}},
        {"wgras", {Shape::tool, 0xff40c040, true}},      {"wait", {Shape::wait, 0xffe0c080, false}},
        {"nice", {Shape::nice, 0xffffe040, false}},
    };
    return table;
}

// The names that have an "x" variant: every cursor but "default", "wand", "wait" and "nice" itself.
bool hasCrossedVariant(const std::string& name) {
    return name != "default" && name != "wand" && name != "wait";
}

// Draws the shape, rings it, then lays the cross on top. frame must be 0 to 2, as it indexes the
// sparks; shapes other than tool ignore it.
CursorPicture paint(const CursorKind& kind, int32_t frame, bool crossed) {
    Painter p;
    // The middle, kept by the shapes that set no hot spot of their own.
    int32_t hotX = 15, hotY = 15;
    switch (kind.shape) {
    case Shape::arrow:
    case Shape::help:
        // Row y is filled up to column y * 10 / 16, so the last row, 16, is 11 pixels wide; the
        // shift by one leaves row and column 0 for the black ring.
        for (int32_t y = 0; y < 17; ++y)
            for (int32_t x = 0; x <= y * 10 / 16; ++x)
                p.set(x + 1, y + 1, kind.colour);
        p.line(6, 14, 10, 22, 3, kind.colour);
        if (kind.shape == Shape::help) {
            // The question mark beside the arrow: the hook's upper half and
            // its right side down to the stem, the stem and the dot.
            for (int32_t y = 0; y < side; ++y)
                for (int32_t x = 0; x < side; ++x)
                    if ((y <= helpHookY || x >= helpMarkX) &&
                        std::fabs(std::hypot(x - helpMarkX, y - helpHookY) - 4) <= 1.1)
                        p.set(x, y, kind.colour);
            // Columns 20 and 21, rows 11 to 15; the dot begins at row 19, which keeps a gap.
            p.line(helpMarkX - 1, helpHookY + 4, helpMarkX - 1, helpHookY + 7, 2, kind.colour);
            p.disc(helpMarkX, helpDotY, 1.2, kind.colour);
        }
        hotX = hotY = 1;
        break;
    case Shape::touch:
        p.box(12, 4, 16, 18, kind.colour); // the finger
        p.box(8, 14, 22, 26, kind.colour); // the hand
        hotX = 14;
        hotY = 4;
        break;
    case Shape::crosshair:
    case Shape::spell:
    case Shape::breath:
    case Shape::path:
        p.ring(15, 15, 10, 2.2, kind.colour);
        p.line(15, 1, 15, 9, 2, kind.colour);
        p.line(15, 21, 15, 29, 2, kind.colour);
        p.line(1, 15, 9, 15, 2, kind.colour);
        p.line(21, 15, 29, 15, 2, kind.colour);
        // The aim point at the hot spot.
        p.disc(15, 15, kind.shape == Shape::spell ? 3.5 : 1, kind.colour);
        // A wedge closing on the aim point: column 2 covers rows 12 to 18, column 11 only row 15.
        if (kind.shape == Shape::breath)
            for (int32_t x = 2; x < 12; ++x)
                p.line(x, 15 - (12 - x) / 3, x, 15 + (12 - x) / 3, 1, kind.colour);
        if (kind.shape == Shape::path)
            for (int32_t i = 0; i < 3; ++i)
                p.disc(9 + 6 * i, 21 - 6 * i, 1.5, kind.colour);
        break;
    case Shape::door:
        p.box(9, 4, 22, 27, kind.colour);
        p.disc(19, 16, 1.5, 0xffffe040);
        break;
    case Shape::wait:
        // Two halves of an hourglass: the rows shrink from columns 5 to 26 down to 15 and 16, from
        // row 4 to 14 above and from 27 back to 17 below.
        for (int32_t y = 0; y < 11; ++y) {
            p.line(5 + y, 4 + y, 26 - y, 4 + y, 1, kind.colour);
            p.line(5 + y, 27 - y, 26 - y, 27 - y, 1, kind.colour);
        }
        break;
    case Shape::nice:
        p.disc(15, 15, 11, kind.colour);
        p.disc(11, 12, 1.5, black);
        p.disc(19, 12, 1.5, black);
        // A smile: y grows downwards, so the middle at row 22 lies below the ends at row 20 (22 -
        // 25 / 12).
        for (int32_t x = 10; x <= 20; ++x)
            p.set(x, 22 - (x - 15) * (x - 15) / 12, black);
        break;
    case Shape::tool:
        p.line(4, 4, 24, 24, 3, 0xff805020); // the stick
        p.disc(4, 4, 3, kind.colour);
        // A spark that turns with the frame.
        static constexpr int32_t sparks[3][2] = {{12, 3}, {11, 11}, {3, 12}};
        p.disc(sparks[frame][0], sparks[frame][1], 1.5, white);
        hotX = hotY = 4;
        break;
    }
    // Before the cross, which would otherwise get a black ring of its own.
    p.outline();
    if (crossed) {
        p.line(19, 19, 29, 29, 2, 0xffff0000);
        p.line(29, 19, 19, 29, 2, 0xffff0000);
    }
    return {side, side, hotX, hotY, p.pixels};
}

} // namespace

// Builds the names that drawGameCursor takes apart again: wice gives wice1 to wice3 and xwice1 to
// xwice3, fire gives fire and xfire.
std::vector<std::string> gameCursorPictureNames() {
    std::vector<std::string> names;
    for (const auto& [name, kind] : kinds()) {
        for (const bool crossed : {false, true}) {
            if (crossed && !hasCrossedVariant(name))
                continue;
            const std::string base = crossed ? "x" + name : name;
            if (kind.animated)
                for (int32_t frame = 1; frame <= 3; ++frame)
                    names.push_back(base + std::to_string(frame));
            else
                names.push_back(base);
        }
    }
    return names;
}

CursorPicture drawGameCursor(const std::string& name) {
    std::string base = name;
    // A leading x marks the crossed variant only when the whole name is not in the table, so a
    // cursor whose own name began with x would stay whole.
    const bool crossed = base.size() > 1 && base[0] == 'x' && !kinds().count(base);
    if (crossed)
        base.erase(0, 1);
    int32_t frame = 0;
    // The digit comes off only when the name is unknown with it: wfire2 becomes wfire, frame 1.
    // back() needs the test for an empty name first.
    if (!kinds().count(base) && !base.empty() && base.back() >= '1' && base.back() <= '3') {
        frame = base.back() - '1';
        base.pop_back();
    }
    auto found = kinds().find(base);
    // An unknown base gets the arrow, still crossed if an x was taken off.
    return paint(found != kinds().end() ? found->second : kinds().at("default"), frame, crossed);
}

CursorPicture drawHelpCursor() {
    return paint({Shape::help, white, false}, 0, false);
}

// A name wins over the system id. Named pictures, the arrow's included, are looked up among the
// defined ones and so must be defined first; the help pointer is painted anew on each call.
std::optional<CursorPicture> pictureOfChoice(const CursorChoice& choice) {
    if (!choice.name.empty())
        return cursorPicture(choice.name);
    if (choice.systemId == systemArrowCursor)
        return cursorPicture("default");
    if (choice.systemId == systemHelpCursor)
        return drawHelpCursor();
    return std::nullopt;
}

void defineGameCursorPictures() {
    for (const std::string& name : gameCursorPictureNames())
        defineCursorPicture(name.c_str(), drawGameCursor(name));
}
