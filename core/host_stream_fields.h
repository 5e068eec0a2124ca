// What the host stream parser's letter families share: the stream's field
// encodings, the range checks on cells and records, the run-time's decimal
// conversion and the trace of single bytes.
#pragma once

#include "core/host_message_sinks.h"

#include <algorithm>
#include <cstdint>

namespace hoststream {

// Field encodings of the stream.
inline int smallOf(uint8_t byte) {
    return byte - 0x20;
}
inline int indexOf(uint8_t byte) {
    return byte - 0x21;
}
inline bool isCell(int cell) {
    return cell >= 0 && cell < mapranges::viewCellCount;
}
inline bool isGrid(int grid) {
    return grid >= 0 && grid < mapranges::layerGridCount;
}
inline bool isRecord(int record) {
    return record >= 0 && record < mapranges::critterRecordCount;
}

// The run-time's decimal conversion: blanks, a sign, digits up to the first
// other character; no digits gives 0. Values beyond 32 bits are held at the limit.
inline int32_t decimalValue(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = std::min<int64_t>(value * 10 + (*text - '0'), int64_t{INT32_MAX} + 1);
    if (negative)
        value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// What the trace lines name: a byte of the stream in a given role.
enum class Traced : uint8_t { letter, critterId, combat, container, effectGrid, effectCode };
// Writes the byte's trace line through the game log.
void traceByte(Traced what, uint8_t byte);

} // namespace hoststream
