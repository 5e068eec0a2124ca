// Handlers of the map letters: those of the states that carry most of the
// stream's bytes, inline so that the machine's switch runs them without a
// call. The other handlers and the helpers are in the .cpp file.
#pragma once

#include "core/host_stream_fields.h"
#include "core/host_stream_parser.h"

namespace hoststream {

// The layer-grid position of a view cell.
inline int gridOfCell(int cell) {
    return cell + 12 + 2 * (cell / 9);
}
inline constexpr uint16_t itemLayerMarker = 0x2F20;

} // namespace hoststream

inline void HostStreamParser::onTerrainCode(uint8_t byte) {
    if (takeWord(byte))
        state = State::terrainList;
}

inline void HostStreamParser::onCellCode(uint8_t byte) {
    if (takeByteAndWord(byte)) {
        smallValue = hoststream::indexOf(static_cast<uint8_t>(scratch));
        applyCellCode();
        finish();
    }
}

inline void HostStreamParser::onCellClearList(uint8_t byte) {
    if (byte == 0) {
        finish();
        return;
    }
    smallValue = hoststream::indexOf(byte);
    if (hoststream::isCell(smallValue)) {
        if (letter == 'a')
            sinks.map.setAdornment(smallValue, 0);
        else if (letter == 'g')
            sinks.map.setSecondAdornment(smallValue, 0);
        else
            sinks.map.setCellId(smallValue, 0);
    }
}

inline void HostStreamParser::onLayerCode(uint8_t byte) {
    if (takeWord(byte))
        go(State::gridList);
}

inline void HostStreamParser::onGridList(uint8_t byte) {
    if (byte == 0)
        finish();
    else
        gridEntry(hoststream::indexOf(byte));
}

inline void HostStreamParser::onItemCode(uint8_t byte) {
    if (step == 0 && byte == 0) {
        finish();
    } else if (takeWord(byte) && hoststream::isCell(smallValue)) {
        const auto code = static_cast<uint16_t>(wordValue);
        if (code == hoststream::itemLayerMarker)
            sinks.map.setLayerEntry(MapLayer::item, hoststream::gridOfCell(smallValue),
                                    hoststream::itemLayerMarker, true);
        else
            sinks.map.addCellItem(smallValue, code);
    }
}

inline void HostStreamParser::onCellFlags(uint8_t byte) {
    sinks.map.setCellFlags(step, byte);
    if (++step == mapranges::viewCellCount)
        finish();
}
