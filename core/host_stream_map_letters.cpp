// The map letters: terrain, adornments, cell ids, wall and effect layers,
// items on cells, cell flags and lighting.
#include "core/host_stream_parser.h"

#include "core/host_stream_map_letters.h"

#include <algorithm>
#include <array>

using namespace hoststream;

namespace {

// The view cell of a layer-grid position, -1 on the ring around the view.
int cellOfGrid(int grid) {
    // The layer grid is 11 wide: the 9 by 9 view with a ring of one position around it. Position
    // 12 is row 1, column 1 and gives cell 0; position 108 is row 9, column 9 and gives cell 80.
    // This undoes gridOfCell, and the two must change together.
    const int row = grid / 11;
    const int column = grid % 11;
    if (row < 1 || row > 9 || column < 1 || column > 9)
        return -1;
    return 9 * (row - 1) + column - 1;
}

// The walls that join their neighbours, auto-tiled on the wall layer.
constexpr std::array<uint16_t, 24> joiningWallCodes{
    0x3D21, 0x3DD5, 0x3D35, 0x3B21, 0x3C21, 0x3CD5, 0x3E21, 0x3ED5, 0x3E35, 0x4121, 0x4221, 0x4321,
    0x3F21, 0x3FD5, 0x3F35, 0x4021, 0x40D5, 0x3621, 0x3721, 0x3821, 0x3749, 0x3921, 0x3A21, 0x3E5D};
bool isJoiningWall(uint16_t code) {
    return std::find(joiningWallCodes.begin(), joiningWallCodes.end(), code) != joiningWallCodes.end();
}

} // namespace

void HostStreamParser::onMultiCell(uint8_t byte) {
    if (byte == 0) {
        finish();
        return;
    }
    // Cells count from 0x20 in this letter, so 0x20 is cell 0; the item and terrain letters count
    // from 0x21.
    smallValue = hoststream::smallOf(byte);
    go(State::multiPart);
}

void HostStreamParser::onMultiPart(uint8_t byte) {
    // The part byte is consumed for a cell outside the view too, so the next byte is again read as
    // a cell.
    if (hoststream::isCell(smallValue))
        sinks.map.setMultiPart(smallValue, byte);
    go(State::multiCell);
}

void HostStreamParser::onItemCell(uint8_t byte) {
    // The cell stays in smallValue while onItemCode reads code after code, so one letter can put
    // several items on it.
    smallValue = hoststream::indexOf(byte);
    go(State::itemCode);
}

void HostStreamParser::onRemoveCell(uint8_t byte) {
    if (byte == 0) {
        finish();
        return;
    }
    smallValue = hoststream::indexOf(byte);
    go(State::removeCode);
}

void HostStreamParser::onRemoveCode(uint8_t byte) {
    // Only a 0 in the high byte's place ends the letter; a 0 as low byte is part of the code.
    if (step == 0 && byte == 0) {
        finish();
    } else if (takeWord(byte)) {
        if (hoststream::isCell(smallValue)) {
            const auto code = static_cast<uint16_t>(wordValue);
            // The marker stands for an entry on the item layer, not for an item on the cell, so it
            // is cleared by grid position. onItemCode sets it the same way.
            if (code == hoststream::itemLayerMarker)
                sinks.map.setLayerEntry(MapLayer::item, hoststream::gridOfCell(smallValue), 0, false);
            else
                sinks.map.removeCellItem(smallValue, code);
        }
        go(State::removeCell);
    }
}

void HostStreamParser::terrainByte(uint8_t byte) {
    const bool second = letter == 'U';
    auto apply = [&](int cell) {
        if (second)
            sinks.map.setSecondTerrain(cell, static_cast<uint16_t>(wordValue));
        else
            sinks.map.setTerrain(cell, static_cast<uint16_t>(wordValue));
    };
    if (byte == 0) {
        finish();
    } else if (byte <= 0x20) {
        // skipped
    } else if (byte <= 0x7F) {
        // The cell is remembered because a run byte may follow and continue from it.
        smallValue = indexOf(byte);
        if (isCell(smallValue))
            apply(smallValue);
    } else if (byte < 0xFF) {
        if (!isCell(smallValue)) {
            // A run before any cell: the message is abandoned.
            finish();
            return;
        }
        // The length includes the cell already set: after cell 10, byte 0xA5 has length 5 and
        // fills cells 11 to 14. Bytes from 0x80 to 0xA1 fill nothing.
        const int runLength = (byte & 0x7F) - 0x20;
        // A run that would pass the last view cell is cut off there.
        const int last = std::min(smallValue + runLength - 1, mapranges::viewCellCount - 1);
        for (int cell = smallValue + 1; cell <= last; ++cell)
            apply(cell);
    } else {
        // 0xFF announces a new code; onTerrainCode reads its two bytes and returns to this list.
        go(State::terrainCode);
    }
}

void HostStreamParser::applyCellCode() {
    if (!isCell(smallValue))
        return;
    const auto code = static_cast<uint16_t>(wordValue);
    if (letter == 'A')
        sinks.map.setAdornment(smallValue, code);
    else if (letter == 'G')
        sinks.map.setSecondAdornment(smallValue, code);
    else
        sinks.map.setCellId(smallValue, code);
}

void HostStreamParser::gridEntry(int grid) {
    if (!isGrid(grid))
        return;
    const auto code = static_cast<uint16_t>(wordValue);
    if (letter == 'X') {
        traceByte(Traced::effectGrid, static_cast<uint8_t>(grid));
        traceByte(Traced::effectCode, static_cast<uint8_t>(code >> 8));
        traceByte(Traced::effectCode, static_cast<uint8_t>(code));
        sinks.map.setLayerEntry(MapLayer::effect, grid, code, true);
    } else if (letter == 'x') {
        sinks.map.setLayerEntry(MapLayer::effect, grid, 0, false);
    } else {
        // Setting or clearing a wall also resets the cell's multi part to -1. Positions on the
        // outer ring have no cell, but their wall entry is still written.
        const int cell = cellOfGrid(grid);
        if (cell >= 0)
            sinks.map.setMultiPart(cell, -1);
        if (letter == 'W')
            sinks.map.setLayerEntry(MapLayer::wall, grid, code, isJoiningWall(code));
        else
            sinks.map.setLayerEntry(MapLayer::wall, grid, 0, false);
    }
}

void HostStreamParser::lightByte(uint8_t byte) {
    // Every byte goes into text A: 81 cell bytes, n, 4 x n bytes, m, 6 x m bytes.
    textA.append(byte);
    // The number of bytes stored serves as the position in the letter. With n = 2 and m = 1, n is
    // byte 82, m is byte 91 and the letter is complete at 97. With m = 0 it is complete at m
    // itself.
    const int stored = textA.length();
    bool complete = false;
    if (stored == 82) {
        lightFirstCount = byte;
    } else if (stored == 83 + 4 * lightFirstCount) {
        lightSecondCount = byte;
        complete = lightSecondCount == 0;
    } else if (stored > 83 + 4 * lightFirstCount) {
        complete = stored == 83 + 4 * lightFirstCount + 6 * lightSecondCount;
    }
    if (complete) {
        // The sink reads straight from textA, so the text may be cleared only after this call.
        sinks.map.applyLightData(textA.data(), stored);
        dirtyFlags.light = true;
        textA.clear();
        finish();
    }
}
