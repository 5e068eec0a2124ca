// What the host stream tells the map view: cells, layer grids, creatures,
// lighting and redraw. The map implements it; the parser calls it.
//
// Ranges the implementation may rely on (the parser never passes others):
// - cell: a view cell 0..80 (row-major, 9 x row + column);
// - grid: a layer-grid position 0..120 of the 11 x 11 grids (view and ring);
// - record: a creature record 0..80; an update's source record 0..25;
// - light data: 82..2633 bytes laid out as 81 bytes, n, 4 x n bytes, m, 6 x m bytes.
#pragma once

#include <cstdint>

namespace mapranges {
constexpr int viewCellCount = 81;
constexpr int layerGridCount = 121;
constexpr int critterRecordCount = 81;
constexpr int movableRecordCount = 26;
constexpr int playerCell = 40;
constexpr int lightDataMinimum = 81 + 1 + 1;
constexpr int lightDataMaximum = 81 + 1 + 4 * 255 + 1 + 6 * 255;
} // namespace mapranges

enum class MapLayer : uint8_t { wall, item, effect };

// One creature as a 'C' record describes it.
struct CritterFields {
    int record = 0;          // 0..80
    int cell = 0;            // 0..80
    uint16_t firstValue = 0; // first host value
    int secondValue = 0;     // 0 for a blank, else the byte - 0x40 (-64..191)
    int health = 0;          // percent, byte - 0x20 (-32..223)
    int flags = 0;           // byte - 0x20 (-32..223)
    uint16_t equipment[3]{}; // in the record's order: the wire's second, first and third code
    uint8_t kind = 0;
    uint8_t sex = 0;
    uint16_t flagsWord = 0; // bit 15 always clear
    const char* name = "";  // at most 15 characters
};

class MapMessageSink {
  public:
    virtual ~MapMessageSink() = default;

    virtual void setTerrain(int cell, uint16_t code) = 0;
    virtual void setSecondTerrain(int cell, uint16_t code) = 0;
    virtual void setAdornment(int cell, uint16_t code) = 0;
    virtual void setSecondAdornment(int cell, uint16_t code) = 0;
    virtual void setCellId(int cell, uint16_t code) = 0;
    // part 0..255, or -1 to clear the cell's multi-part code.
    virtual void setMultiPart(int cell, int part) = 0;
    virtual void setLayerEntry(MapLayer layer, int grid, uint16_t code, bool autoTile) = 0;
    virtual void markLayerDirty(MapLayer layer) = 0;
    virtual void addCellItem(int cell, uint16_t code) = 0;
    virtual void removeCellItem(int cell, uint16_t code) = 0;
    virtual void setCellFlags(int cell, uint8_t flags) = 0;
    // The light data is only valid during the call.
    virtual void applyLightData(const uint8_t* data, int size) = 0;
    virtual void markDirty(int cell) = 0;
    virtual void redrawDirty(bool forceAll) = 0;
    // Arms the relighting task (after the first redraw).
    virtual void startLightTimer() = 0;
    virtual void clearArea() = 0;

    virtual void clearCritters() = 0;
    virtual void removeCritter(int record) = 0;
    // The name is only valid during the call.
    virtual void setCritter(const CritterFields& critter) = 0;
    virtual void beginCritterUpdate() = 0;
    virtual void updateCritter(int source, int target, int cell, uint16_t firstValue, int health, int flags,
                               int secondValue) = 0;
    virtual void setCritterId(int record, uint32_t id) = 0;
    virtual void noteCombatResult(int kind, int32_t value, int code) = 0;

    // The selected creature's flags word, 0 when none is selected.
    virtual uint16_t selectedCritterFlags() = 0;
    // The picture of the shop keeper being dealt with.
    virtual int32_t shopKeeperPicture() = 0;
};
