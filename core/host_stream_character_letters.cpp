// The character status letter: its numbered fields, the skill counters, the
// host's preferences, the abilities list and the held items.
#include "core/host_stream_parser.h"

#include "core/host_stream_character_letters.h"
#include "platform/diagnostic.h"

#include <cstdio>
#include <cstdlib>

using namespace hoststream;

namespace {

// Highest field number of a status message.
constexpr int lastStatusField = 40;

} // namespace

// Finishing happens here because applyFieldByte only dispatches; applyFieldWord, by contrast,
// finishes the message itself.
void HostStreamParser::onFieldByte(uint8_t byte) {
    applyFieldByte(byte);
    finish();
}

void HostStreamParser::onFieldWord(uint8_t byte) {
    if (takeWord(byte))
        applyFieldWord();
}

// A count of zero has to finish here: onSkillBytes decrements before it tests, so it would take a
// byte belonging to the next message as a skill.
void HostStreamParser::onSkillCount(uint8_t byte) {
    count = byte;
    if (count == 0)
        finish();
    else
        go(State::skillBytes);
}

// Each byte names one counter to bump, so a skill listed twice is bumped twice.
void HostStreamParser::onSkillBytes(uint8_t byte) {
    sinks.character.bumpSkillCounter(byte);
    if (--count == 0)
        finish();
}

void HostStreamParser::onPrefsLength(uint8_t byte) {
    if (takeWord(byte)) {
        count = wordValue;
        // An empty list finishes before the reset, so the preferences already held stay in force.
        if (count == 0) {
            finish();
        } else {
            sinks.core.resetHostPrefs();
            longValue = 0;
            go(State::prefsBytes);
        }
    }
}

// Builds 32-bit masks low byte first: 05 00 00 00 offers 5. The declared length alone ends the
// message, so a length of 6 offers one mask and the last two bytes are read without being offered.
void HostStreamParser::onPrefsBytes(uint8_t byte) {
    longValue |= uint32_t{byte} << (8 * step);
    if (++step == 4) {
        sinks.core.offerHostPrefs(longValue);
        longValue = 0;
        step = 0;
    }
    if (--count == 0)
        finish();
}

void HostStreamParser::onAbilityName(uint8_t byte) {
    // Only a blank or control byte in first position closes the list. Once step is 1, a space
    // belongs to the name.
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

void HostStreamParser::onAbilityLevel(uint8_t byte) {
    if (byte <= 0x20) {
        // A broken level ends the message without closing the list.
        textA.clear();
        textB.clear();
        finish();
    } else {
        textB.append(byte);
        if (byte == ':') {
            // Remembers where the binary tail begins, just past the ':'. For "5:" that is 2, and
            // abilityTailByte measures the tail from there.
            scratch = textB.length();
            go(State::abilityTail);
        }
    }
}

// Wire hand 1 is the right and 2 the left. Another value is read in full and dropped, so the
// stream stays in step.
void HostStreamParser::onHand(uint8_t byte) {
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

// Chooses how the value is read from the field number, which stays in fieldCode for the apply
// methods. Both texts are emptied first because the text states only append.
void HostStreamParser::fieldNumberByte(uint8_t byte) {
    fieldCode = smallOf(byte);
    textA.clear();
    textB.clear();
    switch (fieldCode) {
    case 0:
    case 9:
    case 10:
    case 11:
    case 12:
        go(State::fieldDecimal);
        break;
    case 7:
        go(State::fieldReal);
        break;
    case 1:
    case 8:
    case 33:
    case 34:
    case 38:
        go(State::fieldByte);
        break;
    case 13:
        sinks.core.beginAbilitiesList();
        go(State::abilityName);
        break;
    case 14:
    case 36:
    case 37:
        go(State::fieldBytes);
        break;
    case 35:
        go(State::fieldWord);
        break;
    case 39:
        go(State::skillCount);
        break;
    case lastStatusField:
        go(State::prefsLength);
        break;
    default:
        // Fields 15 to 32 are inventory slots, one word each.
        if (fieldCode >= 15 && fieldCode <= 32) {
            go(State::fieldWord);
        } else {
            // Nothing tells how long an unknown field's value is, so none is read.
            platform::diagnostic("got invalid field number (%d)", fieldCode);
            finish();
        }
        break;
    }
}

void HostStreamParser::applyFieldText() {
    CharacterMessageSink& character = sinks.character;
    if (fieldCode == 7) {
        character.setCounterValue(std::strtod(textA.text(), nullptr));
    } else {
        const int32_t value = decimalValue(textA.text());
        switch (fieldCode) {
        case 0:
            character.setHealth(value);
            break;
        case 9:
            character.setEnergy(value);
            break;
        case 10:
            character.setLevel(value);
            break;
        case 11:
            character.setMaxHealth(value);
            break;
        // Only field 12 is left here, as fieldNumberByte sends just 0, 7, 9, 10, 11 and 12 to the
        // text states.
        default:
            character.setMaxEnergy(value);
            break;
        }
    }
    textA.clear();
    finish();
}

void HostStreamParser::applyFieldByte(uint8_t byte) {
    CharacterMessageSink& character = sinks.character;
    switch (fieldCode) {
    case 1:
        character.setStatusFlags(byte);
        // The status flags are the one byte field that also marks the player's map cell for
        // redrawing.
        sinks.map.markDirty(mapranges::playerCell);
        break;
    case 8:
        character.setEncumbrance(smallOf(byte));
        break;
    case 33:
        character.setSex(1, byte);
        break;
    case 34:
        character.setSex(0, byte);
        break;
    default:
        character.setFigureFrame(byte);
        break;
    }
}

void HostStreamParser::applyFieldWord() {
    const auto word = static_cast<uint16_t>(wordValue);
    if (fieldCode == 35) {
        sinks.character.setClassMask(word);
    } else {
        // Field 15 is slot 0 and field 32 is slot 17; a slot past the inventory's size is dropped,
        // yet the message still finishes.
        const int slot = fieldCode - 15;
        if (slot < holdingsranges::inventorySlotCount)
            sinks.holdings.setInventorySlot(slot, word, masks.inventory);
    }
    finish();
}

// Collects an ability's tail until 0xFF, then adds the ability. With "5:" followed by 02 07 FF,
// textB holds four bytes and scratch is 2, so the tail is 2, the flags are 02 and the ability is
// 6.
void HostStreamParser::abilityTailByte(uint8_t byte) {
    if (byte != 0xFF) {
        textB.append(byte);
        return;
    }
    // The flags and the ability number are the last two bytes after the ':'.
    const int tail = textB.length() - scratch;
    // A shorter tail drops this ability only; the list goes on with the next name.
    if (tail >= 2) {
        const int levelValue = decimalValue(textB.text());
        const uint8_t flags = textB.at(textB.length() - 2);
        // Abilities are numbered from 1 on the wire, so a 0 becomes -1 and fails the range check.
        const int ability = textB.at(textB.length() - 1) - 1;
        if (ability >= 0 && ability < coreranges::abilityCount)
            sinks.core.addLearnedAbility(textA.text(), static_cast<uint8_t>(levelValue & 0xFF), flags,
                                         ability);
    }
    textA.clear();
    textB.clear();
    go(State::abilityName);
}
