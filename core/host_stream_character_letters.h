// Handlers of the character status letters: those of the states that carry
// most of the stream's bytes, inline so that the machine's switch runs them
// without a call. The other handlers and the helpers are in the .cpp file.
#pragma once

#include "core/host_stream_fields.h"
#include "core/host_stream_parser.h"

inline void HostStreamParser::onFieldText(uint8_t byte) {
    if (byte == 0)
        applyFieldText();
    else
        textA.append(byte);
}

inline void HostStreamParser::onFieldBytes(uint8_t byte) {
    if (fieldCode == 14) {
        sinks.character.setAttribute(step, byte);
        if (++step == characterranges::attributeCount)
            finish();
    } else if (fieldCode == 36) {
        sinks.character.setEffectByte(step, byte);
        if (++step == characterranges::effectByteCount)
            finish();
    } else {
        textA.append(byte);
        if (++step == characterranges::nameLength) {
            sinks.character.setName(textA.text());
            textA.clear();
            finish();
        }
    }
}
