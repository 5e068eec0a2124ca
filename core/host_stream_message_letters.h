// The state handlers of the message, advisor, sound and control letters: small, and inline so that the
// machine's switch runs them without a call. Their helpers are in the .cpp file.
#pragma once

#include "core/host_stream_fields.h"
#include "core/host_stream_parser.h"

namespace hoststream {

inline constexpr const char* advisorPictures = "ADVS";

} // namespace hoststream

inline void HostStreamParser::onMessageText(uint8_t byte) {
    if (byte == 0) {
        sinks.core.beginDraw();
        sinks.panel.flushMessages();
        sinks.core.endDraw();
        finish();
    } else {
        sinks.panel.appendMessageChar(byte);
    }
}

inline void HostStreamParser::onCatalog(uint8_t byte) {
    if (step == 0) {
        if (byte == 0) {
            // There is no message 0: nothing to emit the parameters to.
            finish();
            return;
        }
        sinks.core.startCatalogMessage(byte - 1);
        step = 1;
    } else if (!sinks.core.emitCatalogByte(byte)) {
        finish();
    }
}

inline void HostStreamParser::onAdvisorNotice(uint8_t byte) {
    if (byte == 0) {
        sinks.panel.showAdvisorMessage(5, textA.text());
        textA.clear();
        finish();
    } else if (byte >= 0x20 && byte <= 0x7E) {
        textA.append(byte);
    }
}

inline void HostStreamParser::onAdvisorLength(uint8_t byte) {
    if (takeWord(byte)) {
        count = wordValue;
        textA.clear();
        if (count == 0)
            finish();
        else
            go(State::advisorBytes);
    }
}

inline void HostStreamParser::onAdvisorBytes(uint8_t byte) {
    textA.append(byte);
    if (--count == 0) {
        sinks.panel.setAdvisorFace(1, 10006, hoststream::advisorPictures);
        sinks.panel.showAdvisorMessage(1, textA.text());
        textA.clear();
        finish();
    }
}

inline void HostStreamParser::onCannedNotice(uint8_t byte) {
    if (takeWord(byte)) {
        applyCannedNotice(static_cast<uint16_t>(wordValue));
        finish();
    }
}

inline void HostStreamParser::onAdvisorKind(uint8_t byte) {
    if (takeByteAndWord(byte)) {
        smallValue = wordValue;
        textA.clear();
        if (scratch == 0 || scratch == 1)
            go(State::advisorText);
        else
            finish();
    }
}

inline void HostStreamParser::onAdvisorText(uint8_t byte) {
    if (byte == 0) {
        finish();
        showAdvisorText();
    } else {
        textA.append(byte);
    }
}

inline void HostStreamParser::onAdFlagsByte(uint8_t byte) {
    adFlags = byte;
    adTexts[0].clear();
    adTexts[1].clear();
    adTextIndex = 0;
    go(State::adText);
}

inline void HostStreamParser::onAdText(uint8_t byte) {
    if (byte != 0) {
        adTexts[adTextIndex].append(byte);
    } else if (adTextIndex == 0) {
        adTextIndex = 1;
    } else {
        finish();
        applyAdTexts();
    }
}

inline void HostStreamParser::onIgnoredBytes(uint8_t) {
    if (++step == 14)
        finish();
}
