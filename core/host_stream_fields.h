// What the host stream parser's letter families share: the stream's field
// encodings, the range checks on cells and records, the run-time's decimal
// conversion and the trace of single bytes.
#pragma once

#include "core/host_message_sinks.h"
#include "core/services/game_memory.h"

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
inline constexpr const char* tracedNames[] = {"letter",    "critter id",  "combat",
                                              "container", "effect grid", "effect code"};
inline constexpr int tracedKinds = 6;
inline constexpr int traceLength = 20;

// Every trace line ready made, so that tracing a byte costs no formatting.
struct TraceLines {
    char lines[tracedKinds][256][traceLength];
};
constexpr TraceLines makeTraceLines() {
    TraceLines table{};
    const char* digits = "0123456789abcdef";
    for (int kind = 0; kind < tracedKinds; ++kind) {
        for (int byte = 0; byte < 256; ++byte) {
            char* line = table.lines[kind][byte];
            int length = 0;
            for (const char* name = tracedNames[kind]; *name; ++name)
                line[length++] = *name;
            line[length++] = ' ';
            line[length++] = '0';
            line[length++] = 'x';
            line[length++] = digits[byte >> 4];
            line[length++] = digits[byte & 15];
            line[length] = 0;
        }
    }
    return table;
}
inline constexpr TraceLines traceLines = makeTraceLines();

// Writes the byte's trace line through the game log.
inline void traceByte(Traced what, uint8_t byte) {
    gameLog(traceLines.lines[static_cast<int>(what)][byte]);
}

} // namespace hoststream
