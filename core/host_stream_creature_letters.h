// The state handlers of the creature and figure letters: small, and inline so that the
// machine's switch runs them without a call. Their helpers are in the .cpp file.
#pragma once

#include "core/host_stream_fields.h"
#include "core/host_stream_parser.h"

inline void HostStreamParser::onCritterRecord(uint8_t byte) {
    critter.record = hoststream::indexOf(byte);
    go(State::critterCell);
}

inline void HostStreamParser::onCritterCell(uint8_t byte) {
    if (byte == 0) {
        if (hoststream::isRecord(critter.record))
            sinks.map.removeCritter(critter.record);
        finish();
        return;
    }
    critter.cell = hoststream::indexOf(byte);
    go(State::critterBody);
}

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

inline void HostStreamParser::onMoverStart(uint8_t byte) {
    if (byte < 0x21 || byte > 0x3A) {
        finish();
        return;
    }
    secondScratch = hoststream::indexOf(byte);
    go(State::moverBody);
}

inline void HostStreamParser::onIdRecord(uint8_t byte) {
    hoststream::traceByte(hoststream::Traced::critterId, byte);
    if (byte == 0xFF) {
        finish();
        return;
    }
    smallValue = byte;
    longValue = 0;
    go(State::idValue);
}

inline void HostStreamParser::onIdValue(uint8_t byte) {
    hoststream::traceByte(hoststream::Traced::critterId, byte);
    longValue |= uint32_t{byte} << (8 * step);
    if (++step == 4) {
        if (hoststream::isRecord(smallValue))
            sinks.map.setCritterId(smallValue, longValue);
        go(State::idRecord);
    }
}

inline void HostStreamParser::onFigure(uint8_t byte) {
    if (takeWord(byte)) {
        applyFigure(static_cast<uint16_t>(wordValue));
        finish();
    }
}
