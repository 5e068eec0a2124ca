// The state handlers of the character status letters: small, and inline so that the
// machine's switch runs them without a call. Their helpers are in the .cpp file.
#pragma once

#include "core/host_stream_fields.h"
#include "core/host_stream_parser.h"

inline void HostStreamParser::onFieldText(uint8_t byte) {
    if (byte == 0)
        applyFieldText();
    else
        textA.append(byte);
}

inline void HostStreamParser::onFieldByte(uint8_t byte) {
    applyFieldByte(byte);
    finish();
}

inline void HostStreamParser::onFieldWord(uint8_t byte) {
    if (takeWord(byte))
        applyFieldWord();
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

inline void HostStreamParser::onSkillCount(uint8_t byte) {
    count = byte;
    if (count == 0)
        finish();
    else
        go(State::skillBytes);
}

inline void HostStreamParser::onSkillBytes(uint8_t byte) {
    sinks.character.bumpSkillCounter(byte);
    if (--count == 0)
        finish();
}

inline void HostStreamParser::onPrefsLength(uint8_t byte) {
    if (takeWord(byte)) {
        count = wordValue;
        if (count == 0) {
            finish();
        } else {
            sinks.core.resetHostPrefs();
            longValue = 0;
            go(State::prefsBytes);
        }
    }
}

inline void HostStreamParser::onPrefsBytes(uint8_t byte) {
    longValue |= uint32_t{byte} << (8 * step);
    if (++step == 4) {
        sinks.core.offerHostPrefs(longValue);
        longValue = 0;
        step = 0;
    }
    if (--count == 0)
        finish();
}

inline void HostStreamParser::onAbilityName(uint8_t byte) {
    if (step == 0 && byte <= 0x20) {
        sinks.core.endAbilitiesList();
        finish();
    } else if (byte == '-') {
        go(State::abilityLevel);
    } else {
        textA.append(byte);
        step = 1;
    }
}

inline void HostStreamParser::onAbilityLevel(uint8_t byte) {
    if (byte <= 0x20) {
        // A broken level ends the message without closing the list.
        textA.clear();
        textB.clear();
        finish();
    } else {
        textB.append(byte);
        if (byte == ':') {
            scratch = textB.length();
            go(State::abilityTail);
        }
    }
}

inline void HostStreamParser::onHand(uint8_t byte) {
    if (takeByteAndWord(byte)) {
        const int hand = hoststream::smallOf(static_cast<uint8_t>(scratch));
        const auto code = static_cast<uint16_t>(wordValue);
        if (hand == 1)
            sinks.character.setHeldItem(Hand::right, code);
        else if (hand == 2)
            sinks.character.setHeldItem(Hand::left, code);
        finish();
    }
}
