// The demo town's map pictures, 64 by 64 at 24 bits, drawn with the kernel.
#include "tools/demo-data/map_art.h"

#include "tools/demo-data/world.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace demo {

namespace {

constexpr int32_t cell = 64;

struct TerrainLook {
    uint16_t terrain;
    uint16_t terrainClass;
    uint32_t base;
};
constexpr TerrainLook terrainLooks[] = {
    {grassTerrain, grassTerrain, 0x4f9a3c},   {flowerGrassTerrain, grassTerrain, 0x4f9a3c},
    {earthTerrain, earthTerrain, 0x9a7448},   {rutEarthTerrain, earthTerrain, 0x9a7448},
    {pavingTerrain, pavingTerrain, 0xa9a49a}, {mossPavingTerrain, pavingTerrain, 0xa9a49a},
    {waterTerrain, waterTerrain, 0x2f6fb4},   {noTerrain, 0, keyColour},
    {debugTerrain, debugTerrain, 0xd040d0},
};

void grass(Canvas& c, uint16_t terrain) {
    c.speckle(terrain, 14);
    for (uint32_t i = 0; i < 40; ++i) {
        const int32_t x = static_cast<int32_t>(hashOf(terrain, i, 1) % 64),
                      y = static_cast<int32_t>(hashOf(terrain, i, 2) % 64);
        c.line(x, y, x + static_cast<int32_t>(hashOf(i) % 3) - 1, y - 3, 0x3c7d2c);
    }
    if (terrain == flowerGrassTerrain)
        for (uint32_t i = 0; i < 9; ++i) {
            const int32_t x = 4 + static_cast<int32_t>(hashOf(7, i, 1) % 56),
                          y = 4 + static_cast<int32_t>(hashOf(7, i, 2) % 56);
            const uint32_t petals[] = {0xf4e04a, 0xf0f0f0, 0xe05a8a};
            c.oval(x - 2, y - 2, 5, 5, petals[i % 3]);
            c.setPixel(x, y, 0xc07020);
        }
}

void earth(Canvas& c, uint16_t terrain) {
    c.speckle(terrain, 18);
    for (uint32_t i = 0; i < 7; ++i) {
        const int32_t x = static_cast<int32_t>(hashOf(terrain, i, 3) % 60),
                      y = static_cast<int32_t>(hashOf(terrain, i, 4) % 60);
        c.oval(x, y, 4, 3, 0x7d5c38);
    }
    if (terrain == rutEarthTerrain) {
        c.line(18, 0, 20, 63, 0x7a5834, 3);
        c.line(44, 0, 42, 63, 0x7a5834, 3);
    }
}

void paving(Canvas& c, uint16_t terrain) {
    // Flagstones in two offset rows per half, with dark joints.
    for (int32_t row = 0; row < 4; ++row) {
        const int32_t shift = row % 2 ? 10 : 0;
        for (int32_t column = -1; column < 3; ++column) {
            const int32_t x = column * 26 + shift, y = row * 16;
            const uint32_t tone =
                shade(0xa9a49a, 88 + static_cast<int32_t>(hashOf(terrain, static_cast<uint32_t>(row),
                                                                 static_cast<uint32_t>(column + 1)) %
                                                          22));
            c.box(x, y, 25, 15, tone);
        }
    }
    c.speckle(terrain, 8);
    for (int32_t row = 0; row < 4; ++row)
        c.box(0, row * 16 + 15, 64, 1, 0x6e6a62);
    if (terrain == mossPavingTerrain)
        for (uint32_t i = 0; i < 12; ++i)
            c.oval(static_cast<int32_t>(hashOf(3, i) % 60), static_cast<int32_t>(hashOf(4, i) % 60), 4, 3,
                   0x5f8a3e);
}

void water(Canvas& c, int32_t frame) {
    c.speckle(waterTerrain, 6);
    for (int32_t row = 0; row < 6; ++row)
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t x = (k * 22 + row * 9 + frame * 4) % 64, y = row * 11 + 4;
            c.line(x, y, x + 7, y, 0x79aee0);
            c.line(x + 7, y, x + 10, y - 1, 0x79aee0);
        }
}

// Water lapping in from the given sides over the key colour, with a ragged
// rim of foam, so that the cell's own ground shows beyond it.
void shore(Canvas& c, int32_t sides) {
    for (int32_t y = 0; y < cell; ++y)
        for (int32_t x = 0; x < cell; ++x) {
            const int32_t depths[4] = {y, cell - 1 - x, cell - 1 - y, x};
            const int32_t along[4] = {x, y, x, y};
            for (int32_t side = 0; side < 4; ++side) {
                if (!(sides & (1 << side)))
                    continue;
                const int32_t reach =
                    9 + static_cast<int32_t>(
                            hashOf(static_cast<uint32_t>(side), static_cast<uint32_t>(along[side] / 5)) % 5);
                if (depths[side] < reach - 2) {
                    c.setPixel(x, y, shade(0x2f6fb4, 100 + depths[side] * 2));
                    break;
                }
                if (depths[side] < reach)
                    c.setPixel(x, y, 0xd8e8f0);
            }
        }
}

void stoneBlock(Canvas& c, uint16_t seed, uint32_t face) {
    c.box(0, 0, cell, cell, shade(face, 70));
    for (int32_t row = 0; row < 5; ++row) {
        const int32_t shift = row % 2 ? 11 : 0;
        for (int32_t column = -1; column < 3; ++column) {
            const int32_t x = column * 22 + shift, y = row * 13;
            c.box(x + 1, y + 1, 20, 11,
                  shade(face, 90 + static_cast<int32_t>(hashOf(seed, static_cast<uint32_t>(row),
                                                               static_cast<uint32_t>(column + 1)) %
                                                        20)));
            c.box(x + 1, y + 1, 20, 1, shade(face, 125));
        }
    }
    c.speckle(seed, 6);
}

} // namespace

// The no-terrain picture is all key colour: drawn opaque it leaves the void
// black, and as the second terrain that every new area starts with it draws
// nothing over the cell's own terrain.
std::vector<uint8_t> terrainRecord(uint16_t terrain, int32_t frame) {
    Canvas c(cell, cell);
    if (terrain > shoreTerrain && terrain < shoreTerrain + shoreSides) {
        shore(c, terrain - shoreTerrain);
        return c.record();
    }
    for (const TerrainLook& look : terrainLooks) {
        if (look.terrain != terrain)
            continue;
        c.fill(look.base);
        if (look.terrainClass == grassTerrain)
            grass(c, terrain);
        else if (look.terrainClass == earthTerrain)
            earth(c, terrain);
        else if (look.terrainClass == pavingTerrain)
            paving(c, terrain);
        else if (terrain == waterTerrain)
            water(c, frame);
        else if (terrain == debugTerrain)
            for (int32_t y = 0; y < cell; y += 16)
                for (int32_t x = (y / 16 % 2) * 16; x < cell; x += 32)
                    c.box(x, y, 16, 16, 0x202020);
        return c.record(look.terrainClass);
    }
    return c.record();
}

namespace {

// The sides each of the sixteen wall pieces joins, as the auto-tiling picks
// them from the neighbours: bit 0 north, 1 east, 2 south, 3 west.
constexpr uint8_t pieceSides[wallPieces] = {0, 15, 14, 13, 11, 7, 6, 12, 9, 3, 4, 8, 1, 2, 5, 10};
constexpr int32_t wallHalf = 15; // half the wall's thickness

// A stone wall band from the centre towards each joined side, over the key
// colour, so that the cell's terrain shows around it.
void wallBands(Canvas& c, uint8_t sides, uint16_t seed) {
    Canvas stones(cell, cell);
    stoneBlock(stones, seed, 0x8c8577);
    const int32_t lo = 32 - wallHalf, hi = 32 + wallHalf;
    for (int32_t y = 0; y < cell; ++y)
        for (int32_t x = 0; x < cell; ++x) {
            const bool centre = x >= lo && x < hi && y >= lo && y < hi;
            const bool inBand = (x >= lo && x < hi && ((sides & 1 && y < hi) || (sides & 4 && y >= lo))) ||
                                (y >= lo && y < hi && ((sides & 8 && x < hi) || (sides & 2 && x >= lo)));
            if (centre || inBand)
                c.setPixel(x, y, stones.pixel(x, y));
        }
    // A dark foot on the wall's south faces gives it height.
    for (int32_t x = 0; x < cell; ++x)
        for (int32_t y = cell - 1; y > 0; --y)
            if (c.pixel(x, y) == keyColour && c.pixel(x, y - 1) != keyColour &&
                c.pixel(x, y - 1) != 0x2c2a26) {
                c.box(x, y, 1, std::min(4, cell - y), 0x2c2a26);
                break;
            }
}

// The wooden leaf of a door as its wall picture shows it: the single door
// across an east-west wall, a double door's wing in a north-south wall
// meeting the other wing at the cell's south (north wing) or north side.
void doorLeaf(Canvas& c, uint16_t code) {
    if (code == singleDoor) {
        c.box(14, 32 - wallHalf, 36, 2 * wallHalf, 0x6b4423);
        for (int32_t x = 18; x < 50; x += 8)
            c.box(x, 32 - wallHalf, 1, 2 * wallHalf, 0x4e2f16);
        c.box(14, 32 - wallHalf, 36, 3, 0x3a3a3a);
        c.box(14, 32 + wallHalf - 3, 36, 3, 0x3a3a3a);
        c.oval(42, 29, 5, 5, 0xd8b040);
        return;
    }
    const bool north = code == doubleDoorNorth;
    const int32_t top = north ? 10 : 0, height = 54;
    c.box(32 - wallHalf, top, 2 * wallHalf, height, 0x74492a);
    for (int32_t y = top + 4; y < top + height; y += 8)
        c.box(32 - wallHalf, y, 2 * wallHalf, 1, 0x4e2f16);
    c.box(32 - wallHalf, top, 3, height, 0x3a3a3a);
    c.box(32 + wallHalf - 3, top, 3, height, 0x3a3a3a);
    c.oval(29, north ? 58 : 1, 6, 5, 0xd8b040);
}

// The door of an open door's picture, and whether the picture is its doorway
// (the wall with the opening) or its leaf.
uint16_t doorOfOpenPicture(uint16_t code, bool& doorway) {
    doorway = code == openSingleDoor || code == openDoubleNorth || code == openDoubleSouth;
    if (code == openSingleDoor || code == openSingleLeaf)
        return singleDoor;
    if (code == openDoubleNorth || code == openDoubleNorthLeaf)
        return doubleDoorNorth;
    return code == openDoubleSouth ? doubleDoorSouth : 0;
}

// An open door's leaf, swung round its hinge across the doorway's side: the
// single door's at its west jamb, each wing of the double door at its end.
void openLeaf(Canvas& c, uint16_t door) {
    const int32_t x = door == singleDoor ? 14 : 32 - wallHalf, y = door == singleDoor        ? 0
                                                                   : door == doubleDoorNorth ? 10
                                                                                             : 54;
    const int32_t w = door == singleDoor ? 8 : 40, h = door == singleDoor ? 40 : 8;
    c.box(x, y, w, h, 0x6b4423);
    c.frame(x, y, w, h, 0x3a3a3a);
}

// The shop's counter: a wooden board across the cell, lit along its top.
void counterBoard(Canvas& c) {
    c.box(0, 14, 64, 36, 0x7a5232);
    c.box(0, 14, 64, 4, 0x9a7252);
    c.box(0, 46, 64, 4, 0x4a3222);
    for (int32_t x = 12; x < 64; x += 16)
        c.box(x, 18, 1, 28, 0x5a3a22);
}

// A locker: an iron-bound wooden chest whose front, with its two doors and
// the lock between them, faces the side the player reaches it from.
void locker(Canvas& c, uint16_t code) {
    c.box(8, 8, 48, 48, 0x5a3a22);
    c.box(8, 22, 48, 3, 0x505050);
    c.box(8, 39, 48, 3, 0x505050);
    c.frame(8, 8, 48, 48, 0x2a1a10);
    const bool across = code == lockerFacingSouth || code == lockerFacingNorth;
    const int32_t x = code == lockerFacingEast ? 42 : 8, y = code == lockerFacingSouth ? 42 : 8;
    const int32_t w = across ? 48 : 14, h = across ? 14 : 48;
    c.box(x, y, w, h, 0x9a6a3a);
    c.frame(x, y, w, h, 0x2a1a10);
    if (across)
        c.box(31, y, 2, h, 0x2a1a10);
    else
        c.box(x, 31, w, 2, 0x2a1a10);
    c.oval(x + w / 2 - 4, y + h / 2 - 4, 8, 8, 0xd8b040);
}

} // namespace

std::vector<uint8_t> wallRecord(uint16_t code) {
    Canvas c(cell, cell);
    if (code == counterWall) {
        counterBoard(c);
        return c.record();
    }
    bool doorway = false;
    if (const uint16_t door = doorOfOpenPicture(code, doorway)) {
        // The wall with the doorway cleared, the leaf drawn on its own picture,
        // except for the double door's south wing, which shares its doorway's.
        if (doorway) {
            wallBands(c, door == singleDoor ? 2 | 8 : 1 | 4, door);
            if (door == singleDoor)
                c.box(14, 32 - wallHalf, 36, 2 * wallHalf + 4, keyColour);
            else
                c.box(32 - wallHalf, door == doubleDoorNorth ? 10 : 0, 2 * wallHalf, 54, keyColour);
        }
        if (!doorway || door == doubleDoorSouth)
            openLeaf(c, door);
        return c.record();
    }
    if (code == singleDoor || code == doubleDoorNorth || code == doubleDoorSouth) {
        // An east-west wall with a wooden door across its middle, or one
        // wing of a double door in a north-south wall.
        wallBands(c, code == singleDoor ? 2 | 8 : 1 | 4, code);
        doorLeaf(c, code);
        return c.record();
    }
    const bool windowed = (code & 0xff) >= (windowWallBase & 0xff);
    const int32_t piece = (code & 0xff) - ((windowed ? windowWallBase : wallBase) & 0xff);
    wallBands(c, pieceSides[piece], code);
    if (windowed) {
        // The second base piece: a wall with a lit window in its middle.
        c.box(22, 22, 20, 20, 0x2a2a2a);
        c.box(24, 24, 16, 16, 0xe8c870);
        c.box(31, 24, 2, 16, 0x2a2a2a);
        c.box(24, 31, 16, 2, 0x2a2a2a);
    }
    return c.record();
}

std::vector<uint8_t> maskRecord(int32_t side, uint16_t number) {
    // The cell's own terrain stays on the masked side: a band one third of
    // the cell deep with a ragged border, dark stone where it is drawn as a
    // wall's edge piece.
    Canvas c(cell, cell);
    static constexpr int32_t dx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    for (int32_t y = 0; y < cell; ++y)
        for (int32_t x = 0; x < cell; ++x) {
            const int32_t u = dx[side] == 0 ? 0 : dx[side] > 0 ? x : cell - 1 - x;
            const int32_t v = dy[side] == 0 ? 0 : dy[side] > 0 ? y : cell - 1 - y;
            const int32_t depth = dx[side] && dy[side] ? (u + v) / 2 : u + v;
            const int32_t ragged =
                40 + static_cast<int32_t>(hashOf(number, static_cast<uint32_t>(side),
                                                 static_cast<uint32_t>(dx[side] ? y : x) / 4) %
                                          6);
            if (depth >= ragged)
                c.setPixel(x, y, shade(0x5c574d, 80 + (depth - ragged) * 2));
        }
    return c.record();
}

// The map draws a highlighted door's shape over the door, outlined: the
// shape is the leaf itself, so that only the outline shows.
std::vector<uint8_t> doorOutlineRecord(uint16_t code) {
    Canvas c(cell, cell);
    bool doorway = false;
    if (const uint16_t door = doorOfOpenPicture(code, doorway))
        openLeaf(c, door);
    else
        doorLeaf(c, code);
    return c.record();
}

// Drawn on the other half of a highlighted door, open towards the door: a
// double door's other wing, so that both read as one door. The single door
// is paired with its east neighbour, a wall, where nothing is drawn.
std::vector<uint8_t> doorNubRecord(uint16_t code) {
    Canvas c(cell, cell);
    if (code == doubleDoorNorth || code == doubleDoorSouth)
        doorLeaf(c, code == doubleDoorNorth ? doubleDoorSouth : doubleDoorNorth);
    return c.record();
}

void drawItem(Canvas& c, uint16_t code) {
    // Drawn on a 64-pixel design grid; smaller canvases scale the coordinates.
    const int32_t s = c.width();
    const auto p = [s](int32_t v) { return v * s / 64; };
    switch (code) {
    case itemCode('2', 'x'):
        for (int32_t i = 0; i < 5; ++i)
            c.oval(p(18 + i * 5 - (i % 2) * 8), p(34 - i * 4), p(18), p(10), i % 2 ? 0xd8a428 : 0xf2c64a);
        break;
    case itemCode('=', 'x'):
        c.oval(p(12), p(26), p(40), p(16), 0x7a6a5a);
        c.oval(p(44), p(24), p(12), p(12), 0xc8a888);
        c.line(p(16), p(34), p(50), p(34), 0x4a3a2a);
        break;
    case itemCode('c', 'x'):
        c.polygon({{p(32), p(18)}, {p(44), p(30)}, {p(32), p(46)}, {p(20), p(30)}}, 0x50e0e8);
        c.polygon({{p(32), p(18)}, {p(38), p(30)}, {p(32), p(46)}}, 0xb0f8ff);
        break;
    case itemCode('s', 'w'):
        c.line(p(18), p(46), p(44), p(20), 0xd8dce0, std::max(1, p(4)));
        c.line(p(16), p(38), p(26), p(48), 0x8a6a2a, std::max(1, p(3)));
        break;
    case itemCode('a', 'x'):
        // A long haft leaning right, and near its top a flat blade that
        // flares out to the left into a curved cutting edge, dark-rimmed so
        // that it stands out on any ground; a short poll behind the haft.
        c.line(p(24), p(54), p(40), p(10), 0x8a5a2a, std::max(1, p(4)));
        c.polygon({{p(40), p(16)}, {p(44), p(12)}, {p(49), p(17)}, {p(43), p(21)}}, 0x505458);
        c.polygon(
            {{p(38), p(14)}, {p(22), p(3)}, {p(15), p(10)}, {p(12), p(19)}, {p(15), p(28)}, {p(34), p(25)}},
            0x303438);
        c.polygon(
            {{p(36), p(16)}, {p(23), p(6)}, {p(17), p(12)}, {p(15), p(19)}, {p(17), p(25)}, {p(33), p(23)}},
            0xb8bcc0);
        c.line(p(22), p(6), p(16), p(13), 0xf0f4f8, std::max(1, p(2)));
        c.line(p(16), p(13), p(16), p(24), 0xf0f4f8, std::max(1, p(2)));
        break;
    case itemCode('s', 'h'):
        c.roundBox(p(20), p(16), p(24), p(32), p(10), 0x3a5aa8);
        c.box(p(30), p(18), std::max(1, p(4)), p(28), 0xe0c040);
        break;
    case itemCode('h', 'm'):
        c.oval(p(20), p(20), p(24), p(24), 0x9a9ea4);
        c.box(p(20), p(32), p(24), p(10), 0x9a9ea4);
        c.box(p(24), p(32), p(16), std::max(1, p(3)), 0x2a2a2a);
        break;
    case itemCode('b', 'w'): {
        // Pale limbs edged in black, so the bow stands out on wood too.
        const int32_t limb = std::max(1, p(4));
        for (const auto& [colour, width] : {std::pair{0x101010u, limb + 2}, std::pair{0xf0c878u, limb}}) {
            c.line(p(22), p(14), p(38), p(32), colour, width);
            c.line(p(38), p(32), p(22), p(50), colour, width);
        }
        c.line(p(21), p(14), p(21), p(50), 0x101010, 3);
        c.line(p(21), p(14), p(21), p(50), 0xffffff);
        break;
    }
    case itemCode('p', 'o'):
        c.oval(p(22), p(28), p(20), p(20), 0xc82828);
        c.box(p(29), p(18), p(6), p(12), 0xd8e0e8);
        c.box(p(28), p(16), p(8), p(3), 0x8a5a2a);
        break;
    case itemCode('k', 'e'):
        c.oval(p(16), p(26), p(12), p(12), 0x707478);
        c.line(p(26), p(32), p(48), p(32), 0x707478, std::max(1, p(3)));
        c.box(p(42), p(32), p(3), p(7), 0x707478);
        break;
    case itemCode('a', 'p'):
        c.oval(p(22), p(24), p(20), p(20), 0xd83a2a);
        c.line(p(32), p(24), p(34), p(18), 0x5a3a1a);
        c.oval(p(34), p(16), p(7), p(4), 0x4aa03a);
        break;
    case itemCode('s', 'c'):
        c.box(p(18), p(20), p(28), p(24), 0xeedcb0);
        c.oval(p(14), p(18), p(8), p(28), 0xd8c490);
        c.oval(p(42), p(18), p(8), p(28), 0xd8c490);
        for (int32_t y = 26; y < 40; y += 5)
            c.line(p(24), p(y), p(40), p(y), 0x6a5a4a);
        break;
    case itemCode('t', 'o'):
        c.line(p(26), p(50), p(34), p(26), 0x6a4a2a, std::max(1, p(4)));
        c.oval(p(30), p(14), p(10), p(14), 0xf0a030);
        c.oval(p(32), p(18), p(6), p(8), 0xf8e070);
        break;
    case itemCode('r', 'i'):
        c.oval(p(24), p(24), p(16), p(16), 0xd0d4d8);
        c.oval(p(28), p(28), p(8), p(8), keyColour);
        c.oval(p(30), p(20), p(5), p(5), 0x50a0f0);
        break;
    default:
        c.oval(p(24), p(24), p(16), p(16), 0xa0a0a0);
        break;
    }
}

std::vector<uint8_t> itemRecord(uint16_t code, int32_t size) {
    Canvas c(size, size);
    drawItem(c, code);
    return c.record();
}

namespace {

// A round-headed figure seen from above and in front: body colour, head,
// and what it holds.
void person(Canvas& c, uint32_t body, uint32_t skin, uint32_t hair, uint32_t trim) {
    c.oval(16, 52, 32, 10, 0x2a3a22); // shadow
    c.roundBox(20, 26, 24, 30, 8, body);
    c.box(20, 40, 24, 3, trim);
    c.oval(23, 8, 18, 20, skin);
    c.oval(23, 6, 18, 9, hair);
    c.setPixel(28, 18, 0x202020);
    c.setPixel(35, 18, 0x202020);
    c.box(14, 30, 6, 16, body);
    c.box(44, 30, 6, 16, body);
}

} // namespace

std::vector<uint8_t> figureRecord(uint16_t number) {
    Canvas c(cell, cell);
    if (number == shopkeeperFigure) {
        person(c, 0x7a3a8a, 0xe8c098, 0x5a3a1a, 0xe0c040);
        c.box(18, 44, 28, 10, 0xf0f0e0); // apron
    } else if (number == trainerFigure) {
        person(c, 0x8a2a2a, 0xd8a878, 0x303030, 0xc0c0c0);
        c.line(50, 12, 50, 54, 0x8a6a3a, 3); // staff
    } else if (number == bankerFigure) {
        person(c, 0x2a3a6a, 0xd8a878, 0xd0d0d0, 0xe0c040);
        c.box(44, 34, 8, 10, 0x6a4a2a); // ledger
        c.box(45, 35, 6, 8, 0xf0e8d0);
    } else if (number == innkeeperFigure) {
        person(c, 0x3a6a3a, 0xe8c098, 0xb07a3a, 0xf0e0b0);
        c.box(18, 42, 28, 12, 0xe8d8b0); // apron
        c.box(46, 32, 7, 9, 0x8a5a2a);   // mug
        c.box(47, 30, 5, 2, 0xf8f0e0);   // its froth
    } else if (number == wolfFigure) {
        c.oval(10, 50, 44, 10, 0x2a3a22);
        c.oval(12, 28, 36, 22, 0x6a6a70);
        c.oval(38, 18, 18, 18, 0x7a7a80);
        c.polygon({{42, 20}, {45, 10}, {48, 20}}, 0x5a5a60);
        c.polygon({{49, 20}, {52, 10}, {55, 20}}, 0x5a5a60);
        c.setPixel(46, 25, 0xf0d020);
        c.setPixel(51, 25, 0xf0d020);
        c.line(12, 34, 4, 26, 0x6a6a70, 3);
    } else if (number == goblinFigure) {
        person(c, 0x4a6a2a, 0x7ab04a, 0x2a3a1a, 0x8a5a2a);
        c.polygon({{23, 14}, {14, 10}, {24, 20}}, 0x7ab04a);
        c.polygon({{41, 14}, {50, 10}, {40, 20}}, 0x7ab04a);
        c.line(48, 24, 56, 46, 0xb8bcc0, 2);
    } else {
        // The player's figures: adventurers in cloaks of their own colour,
        // empty-handed (what the hands hold shows in the status panel);
        // the frames, 40 numbers apart, shift the stride.
        const int32_t offset = number - playerFigure, frame = offset / 40, figure = offset % 40;
        static constexpr uint32_t cloaks[16] = {0x2a5aa8, 0x8a2a6a, 0x2a8a5a, 0xa86a2a, 0x5a5a6a, 0x6a3a2a,
                                                0x2a6a8a, 0x7a2a2a, 0x4a7a2a, 0x3a3a8a, 0x8a7a3a, 0x2a2a2a,
                                                0x2a5aa8, 0x8a2a6a, 0x2a8a5a, 0xa86a2a};
        person(c, cloaks[figure % 16], figure >= 10 ? 0xd8a878 : 0xe8c098, figure >= 10 ? 0x303030 : 0xb07a3a,
               0xe0c040);
        c.box(frame % 2 ? 22 : 26, 54, 6, 6, 0x3a2a1a);
        c.box(frame % 2 ? 36 : 32, 54, 6, 6, 0x3a2a1a);
    }
    return c.record();
}

std::vector<uint8_t> adornmentRecord(uint16_t number, int32_t frame) {
    Canvas c(cell, cell);
    switch (number) {
    case treeAdornment:
        c.oval(10, 44, 44, 14, 0x2a4a22);
        c.box(28, 36, 8, 20, 0x6a4a2a);
        c.oval(8, 4, 48, 40, 0x2f7a2a);
        c.oval(14, 8, 24, 20, 0x3f9a3a);
        c.speckle(number, 10);
        break;
    case lampAdornment:
        c.box(30, 20, 4, 40, 0x303030);
        c.box(24, 56, 16, 4, 0x303030);
        c.oval(22, 4, 20, 20, frame == 0 ? 0xf8e080 : frame == 1 ? 0xf8d060 : 0xfff0a0);
        c.frame(22, 4, 20, 20, 0x303030);
        break;
    case wellAdornment:
        c.oval(10, 14, 44, 40, 0x8c8577);
        c.oval(16, 20, 32, 28, 0x1a3a6a);
        c.line(10, 10, 54, 10, 0x6a4a2a, 3);
        break;
    case barrelAdornment:
        c.oval(18, 14, 28, 40, 0x8a5a2a);
        c.box(18, 22, 28, 3, 0x505050);
        c.box(18, 44, 28, 3, 0x505050);
        break;
    case signAdornment:
        c.box(30, 30, 4, 30, 0x6a4a2a);
        c.box(12, 12, 40, 20, 0xb08a50);
        c.frame(12, 12, 40, 20, 0x5a3a1a);
        c.line(18, 20, 44, 20, 0x3a2a1a);
        c.line(18, 25, 38, 25, 0x3a2a1a);
        break;
    case lockerFacingSouth:
    case lockerFacingWest:
    case lockerFacingNorth:
    case lockerFacingEast:
        locker(c, number);
        break;
    default:
        c.oval(24, 24, 16, 16, 0x808080);
        break;
    }
    return c.record();
}

void drawFace(Canvas& c, uint32_t seed) {
    // The person stands in a centred square, so that a wide portrait and a
    // square face of one seed show the same person.
    const int32_t s = std::min(c.width(), c.height());
    const int32_t x = (c.width() - s) / 2, y = (c.height() - s) / 2;
    const uint32_t skins[] = {0xe8c098, 0xd8a878, 0xb07a50, 0x7ab04a};
    const uint32_t hairs[] = {0x5a3a1a, 0x303030, 0xb07a3a, 0xd0d0d0, 0x8a2a1a};
    const uint32_t cloth[] = {0x7a3a8a, 0x8a2a2a, 0x2a5aa8, 0x4a6a2a, 0x6a6a6a};
    c.fill(shade(0x3a4a5a, 80 + static_cast<int32_t>(seed % 5) * 8));
    c.oval(x + s / 8, y + s * 3 / 4, s * 3 / 4, s / 2, cloth[seed % 5]);
    c.oval(x + s / 4, y + s / 6, s / 2, s * 5 / 8, skins[seed / 5 % 4]);
    c.oval(x + s / 4, y + s / 8, s / 2, s / 4, hairs[seed / 3 % 5]);
    const int32_t eye = std::max(2, s / 12), eyeHeight = std::max(2, s / 14);
    c.oval(x + s * 3 / 8, y + s * 7 / 16, eye, eyeHeight, 0x202020);
    c.oval(x + s * 9 / 16, y + s * 7 / 16, eye, eyeHeight, 0x202020);
    c.line(x + s * 7 / 16, y + s * 5 / 8, x + s * 9 / 16, y + s * 5 / 8, 0x8a3a3a);
}

} // namespace demo
