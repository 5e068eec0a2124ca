// The map's pictures of the demo town: terrain of four classes, stone walls
// with their edge masks, doors, items, creatures, the player and adornments.
#pragma once

#include "tools/demo-data/canvas.h"

#include <cstdint>
#include <vector>

namespace demo {

// The edge mask types in the archive's order: N, NE, E, SE, S, SW, W, NW.
inline constexpr const char* maskTags[8] = {"MSKN", "MKNE", "MSKE", "MKSE", "MSKS", "MKSW", "MSKW", "MKNW"};

// A terrain picture (frame 0 the base set) with its class word.
std::vector<uint8_t> terrainRecord(uint16_t terrain, int32_t frame);
// Wall pieces of both base codes and the doors.
std::vector<uint8_t> wallRecord(uint16_t code);
// Edge mask of side (an index of maskTags) for a wall or door picture number.
std::vector<uint8_t> maskRecord(int32_t side, uint16_t number);
// A door's outline shape (for the highlight and the hit test), and its nub.
std::vector<uint8_t> doorOutlineRecord(uint16_t code);
std::vector<uint8_t> doorNubRecord(uint16_t code);
// An item lying on a cell (64 by 64), and the same item as a 24 by 24 icon.
std::vector<uint8_t> itemRecord(uint16_t code, int32_t size);
// Creature and player figures, adornments (frame 0 the base set).
std::vector<uint8_t> figureRecord(uint16_t number);
std::vector<uint8_t> adornmentRecord(uint16_t number, int32_t frame);
// Draws item code's picture into a square canvas of any size.
void drawItem(Canvas& canvas, uint16_t code);
// Draws a face for an advisor or portrait picture number into the canvas.
void drawFace(Canvas& canvas, uint32_t seed);

} // namespace demo
