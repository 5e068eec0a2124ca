// The demo town's picture numbers and codes, shared by the archive's art and
// the session that places them on the map.
#pragma once

#include <cstdint>

namespace demo {

// A two-character item or icon code: the first character in the low byte.
constexpr uint16_t itemCode(char first, char second) {
    return static_cast<uint16_t>(static_cast<uint8_t>(first) | static_cast<uint8_t>(second) << 8);
}

// Terrain: each class's base picture number is the class word itself.
constexpr uint16_t grassTerrain = 1001;
constexpr uint16_t earthTerrain = 1002;
constexpr uint16_t pavingTerrain = 1003;
constexpr uint16_t waterTerrain = 1004;
constexpr uint16_t flowerGrassTerrain = 1011;
constexpr uint16_t rutEarthTerrain = 1021;
constexpr uint16_t mossPavingTerrain = 1031;
constexpr uint16_t noTerrain = 9763;
// Shore pieces, drawn as the second terrain of a cell beside water: the
// number plus the sides the water lies on (bit 0 north, 1 east, 2 south,
// 3 west), 1 to 15.
constexpr uint16_t shoreTerrain = 1040;
constexpr int32_t shoreSides = 16;
constexpr uint16_t debugTerrain = 9761;

// Stone walls: the two auto-tiled base pieces of family 0x3d and their 16
// pieces each; the doors are fixed wall codes of the same family.
constexpr uint16_t wallBase = 0x3d21;
constexpr uint16_t windowWallBase = 0x3d35;
constexpr int32_t wallPieces = 16;
constexpr uint16_t singleDoor = 0x3d9f;
constexpr uint16_t doubleDoorNorth = 0x3dab;
constexpr uint16_t doubleDoorSouth = 0x3dac;
// An open door's pictures follow its code as the map derives them: the single
// door's doorway and its leaf swung open; the double door's north doorway,
// its north wing swung open, and the south doorway with its wing open.
constexpr uint16_t openSingleDoor = singleDoor + 1;
constexpr uint16_t openSingleLeaf = singleDoor + 2;
constexpr uint16_t openDoubleNorth = doubleDoorNorth + 2;
constexpr uint16_t openDoubleNorthLeaf = doubleDoorNorth + 3;
constexpr uint16_t openDoubleSouth = doubleDoorSouth + 3;
// The shop's counter: a wall tile of the counters' range, which the map draws
// without edge pieces and by which the counter's button lights.
constexpr uint16_t counterWall = 0x3d5d;

// Adornments and creatures.
constexpr uint16_t treeAdornment = 3001;
constexpr uint16_t lampAdornment = 3002;
constexpr uint16_t wellAdornment = 3003;
constexpr uint16_t barrelAdornment = 3004;
constexpr uint16_t signAdornment = 3005;
// The locker objects, each facing the side from which the player reaches it.
constexpr uint16_t lockerFacingSouth = 0x708b;
constexpr uint16_t lockerFacingWest = 0x7021;
constexpr uint16_t lockerFacingNorth = 0x70f5;
constexpr uint16_t lockerFacingEast = 0x715f;
constexpr uint16_t shopkeeperFigure = 5001;
constexpr uint16_t trainerFigure = 5002;
constexpr uint16_t wolfFigure = 5003;
constexpr uint16_t goblinFigure = 5004;
constexpr uint16_t bankerFigure = 5005;
constexpr uint16_t innkeeperFigure = 5006;
// The shop keepers' portraits ("SHOP") and their faces in the prompts
// ("ADVS"), one person for each of the four.
constexpr uint16_t firstKeeperPortrait = 2001;
constexpr uint16_t firstKeeperFace = 10001;
constexpr int32_t keeperPictures = 4;
// The player's figure: the host's 'P' value 17581 plus 1536, and the figure
// frames 40 apart.
constexpr uint16_t playerFigureValue = 17581;
constexpr uint16_t playerFigure = playerFigureValue + 1536;
constexpr int32_t playerFrames = 4;
// Every figure the host's 'P' chooses among: six of each of two kinds, and
// the status panel's figure variants that go with them (11 poses each).
inline constexpr uint16_t playerFigureValues[12] = {17581, 17582, 17583, 17584, 17585, 17586,
                                                    17591, 17592, 17593, 17594, 17595, 17596};
constexpr uint16_t figureVariant(int32_t i) {
    return static_cast<uint16_t>(i < 6 ? 7001 + 11 * i : 7067 + 11 * (i - 6));
}
constexpr int32_t figurePoses = 11;

// The items, with their names as the object name table gives them.
struct DemoItem {
    uint16_t code;
    const char* name;
};
inline constexpr DemoItem demoItems[] = {
    {itemCode('2', 'x'), "gold coins"},  {itemCode('=', 'x'), "corpse"},
    {itemCode('c', 'x'), "glowing gem"}, {itemCode('s', 'w'), "sword"},
    {itemCode('a', 'x'), "axe"},         {itemCode('s', 'h'), "shield"},
    {itemCode('h', 'm'), "helmet"},      {itemCode('b', 'w'), "bow"},
    {itemCode('p', 'o'), "red potion"},  {itemCode('k', 'e'), "iron key"},
    {itemCode('a', 'p'), "apple"},       {itemCode('s', 'c'), "scroll"},
    {itemCode('t', 'o'), "torch"},       {itemCode('r', 'i'), "silver ring"},
};

} // namespace demo
