// Handlers of the creature and figure letters: those of the states that carry
// most of the stream's bytes, inline so that the machine's switch runs them
// without a call. The other handlers and the helpers are in the .cpp file.
#pragma once

#include "core/host_stream_fields.h"
#include "core/host_stream_parser.h"

inline void HostStreamParser::onCritterName(uint8_t byte) {
    if (byte == 0) {
        critter.name = textA.text();
        if (hoststream::isRecord(critter.record) && hoststream::isCell(critter.cell))
            sinks.map.setCritter(critter);
        textA.clear();
        finish();
    } else if (textA.length() == characterranges::nameLength) {
        // A 16th character: the record is dropped and what follows is read as letters.
        textA.clear();
        finish();
    } else {
        textA.append(byte);
    }
}
