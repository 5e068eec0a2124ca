// The creature letters: creature records and their moves, host ids,
// combat results and the player's figure.
#include "core/host_stream_parser.h"

#include "core/host_stream_creature_letters.h"

#include <array>

using namespace hoststream;

namespace {

// A creature's second host value: a blank is 0, any other byte counts from 0x40.
int secondValueOf(uint8_t byte) {
    // The byte 0x41 gives 1. Bytes below 0x40 other than the blank give negative values, 0x21 for
    // example -31.
    return byte == 0x20 ? 0 : byte - 0x40;
}

// The sounds of combat results, by the host's sound index.
constexpr std::array<int16_t, 107> combatSounds{
    0,    3041, 3041, 3023, 3042, 3044, 3013, 3017, 3027, 3017, 3017, 3052, 3003, 3038, 3056, 3038,
    3013, 3018, 3015, 3000, 3043, 3018, 3023, 3045, 3018, 3049, 3041, 3062, 3023, 3017, 3023, 3012,
    3059, 3045, 3054, 3053, 3003, 3058, 3039, 3017, 0,    0,    3005, 3001, 3003, 3050, 3034, 3055,
    3057, 3042, 3011, 3023, 3023, 3046, 3061, 3041, 3042, 3047, 3042, 3042, 3042, 3055, 3048, 3051,
    3046, 3046, 3039, 3060, 0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    3020, 3040, 3040, 3006, 0,    0,    3033,
    3033, 3033, 3033, 3033, 3033, 3033, 3033, 3033, 3019, 0,    3033};

} // namespace

void HostStreamParser::onCritterRecord(uint8_t byte) {
    // The index is stored unchecked; the range test comes where the record is used, so a bad index
    // does not stop the rest of the letter from being read.
    critter.record = hoststream::indexOf(byte);
    go(State::critterCell);
}

void HostStreamParser::onCritterCell(uint8_t byte) {
    // A 0 in place of the cell removes the creature, and no body follows.
    if (byte == 0) {
        if (hoststream::isRecord(critter.record))
            sinks.map.removeCritter(critter.record);
        finish();
        return;
    }
    critter.cell = hoststream::indexOf(byte);
    go(State::critterBody);
}

void HostStreamParser::onMoverStart(uint8_t byte) {
    // The accepted bytes give the indexes 0 to 25. Any other byte, not just 0, ends the list of
    // movers.
    if (byte < 0x21 || byte > 0x3A) {
        finish();
        return;
    }
    secondScratch = hoststream::indexOf(byte);
    go(State::moverBody);
}

void HostStreamParser::onIdRecord(uint8_t byte) {
    hoststream::traceByte(hoststream::Traced::critterId, byte);
    // The record is sent here without an offset, so 0 is a valid record and 0xFF has to serve as
    // the end mark.
    if (byte == 0xFF) {
        finish();
        return;
    }
    smallValue = byte;
    longValue = 0;
    go(State::idValue);
}

void HostStreamParser::onIdValue(uint8_t byte) {
    hoststream::traceByte(hoststream::Traced::critterId, byte);
    // Low byte first, unlike the two-byte words: 0x2C, 1, 0, 0 gives 300. Widening to 32 bits
    // before the shift keeps a top byte of 0x80 or more out of the sign bit of an int.
    longValue |= uint32_t{byte} << (8 * step);
    if (++step == 4) {
        // The four bytes of an invalid record are read all the same, and the next record or the
        // 0xFF follows.
        if (hoststream::isRecord(smallValue))
            sinks.map.setCritterId(smallValue, longValue);
        go(State::idRecord);
    }
}

void HostStreamParser::onFigure(uint8_t byte) {
    if (takeWord(byte)) {
        applyFigure(static_cast<uint16_t>(wordValue));
        finish();
    }
}

void HostStreamParser::critterByte(uint8_t byte) {
    // Fifteen fixed bytes come before the name. The high byte of each word waits in highByte for
    // the step after it.
    switch (step) {
    case 0:
        highByte = byte;
        break;
    case 1:
        critter.firstValue = static_cast<uint16_t>(highByte * 256 + byte);
        break;
    case 2:
        critter.secondValue = secondValueOf(byte);
        break;
    case 3:
        critter.health = smallOf(byte);
        break;
    case 4:
        critter.flags = smallOf(byte);
        break;
    case 5:
    case 7:
    case 9:
        highByte = byte;
        break;
    case 6:
    case 8:
    case 10: {
        // The record keeps the wire's second code first, then the first and the third.
        static constexpr int slotOfWireCode[3] = {1, 0, 2};
        // Step 6 fills equipment 1, step 8 equipment 0 and step 10 equipment 2.
        critter.equipment[slotOfWireCode[(step - 6) / 2]] = static_cast<uint16_t>(highByte * 256 + byte);
        break;
    }
    case 11:
        critter.kind = byte;
        break;
    case 12:
        critter.sex = byte;
        break;
    case 13:
        // The top bit is masked off, so flagsWord is at most 0x7FFF.
        highByte = byte & 0x7F;
        break;
    case 14:
        critter.flagsWord = static_cast<uint16_t>(highByte * 256 + byte);
        textA.clear();
        go(State::critterName);
        // Returns instead of breaking, so that the increment below does not touch the step of the
        // state just entered.
        return;
    }
    ++step;
}

void HostStreamParser::moverByte(uint8_t byte) {
    switch (step) {
    case 0:
        moverTarget = indexOf(byte);
        break;
    case 1:
        moverCell = indexOf(byte);
        break;
    case 2:
        highByte = byte;
        break;
    case 3:
        wordValue = highByte * 256 + byte;
        break;
    case 4:
        moverHealth = smallOf(byte);
        break;
    case 5:
        moverFlags = smallOf(byte);
        break;
    case 6:
        // The update needs both a valid record and a valid cell; otherwise the seven bytes are
        // dropped. secondScratch still holds the index from onMoverStart, which has limited it to
        // 0 to 25.
        if (isRecord(moverTarget) && isCell(moverCell))
            sinks.map.updateCritter(secondScratch, moverTarget, moverCell, static_cast<uint16_t>(wordValue),
                                    moverHealth, moverFlags, secondValueOf(byte));
        go(State::moverStart);
        return;
    }
    ++step;
}

void HostStreamParser::combatByte(uint8_t byte) {
    traceByte(Traced::combat, byte);
    // Byte positions: kind; then for kind 1 the sound, A, B and two ignored
    // bytes; for other kinds A alone; the code always last.
    const bool full = step > 0 && scratch == 1;
    if (step == 0) {
        scratch = byte;
        // Kind 1 reads its sound byte at step 1; the other kinds have none and start at step 2
        // with A.
        step = scratch == 1 ? 1 : 2;
        longValue = 0;
        return;
    }
    if (step == 1) {
        smallValue = byte;
    } else if (step >= 2 && step <= 5) {
        longValue |= uint32_t{byte} << (8 * (step - 2));
        if (step == 5) {
            // A moves to wordValue so that longValue is free to collect B in steps 6 to 9.
            wordValue = static_cast<int32_t>(longValue);
            longValue = 0;
            if (!full)
                step = 11; // straight to the code
        }
    } else if (step >= 6 && step <= 9) {
        longValue |= uint32_t{byte} << (8 * (step - 6));
    } else if (step == 12) {
        if (full) {
            // The index is checked against the 107 entries first. The entries of 0 mean no sound,
            // and the test for 3000 keeps them from being played.
            if (smallValue < static_cast<int>(combatSounds.size()) && combatSounds[smallValue] >= 3000)
                sinks.core.playEffect(combatSounds[smallValue], 7, 7, 7);
            // Kind 1 reports B with the fixed code 18; the other kinds report A with the byte just
            // read.
            sinks.map.noteCombatResult(1, static_cast<int32_t>(longValue), 18);
        } else {
            sinks.map.noteCombatResult(scratch, wordValue, byte);
        }
        finish();
        return;
    }
    ++step;
}

void HostStreamParser::applyFigure(uint16_t figure) {
    sinks.character.setFigurePicture(figure);
    sinks.map.markDirty(mapranges::playerCell);
    // Variant and advisor picture are chosen only while the figure value is 0; otherwise this
    // block leaves both alone.
    if (sinks.character.figureValue() == 0) {
        int32_t variant = 7122;
        int32_t picture = 0;
        // Two runs of six figures: 17583 gives variant 7023 and picture 10019, 17593 gives 7089
        // and 10020. The pictures of the two runs alternate, odd numbers for the first and even
        // for the second. A figure outside both keeps variant 7122 and picture 0.
        if (figure >= 17581 && figure <= 17586) {
            variant = 7001 + 11 * (figure - 17581);
            picture = 10015 + 2 * (figure - 17581);
        } else if (figure >= 17591 && figure <= 17596) {
            variant = 7067 + 11 * (figure - 17591);
            picture = 10016 + 2 * (figure - 17591);
        }
        sinks.character.setFigureVariant(variant);
        sinks.character.setAdvisorPicture(picture);
    }
    sinks.character.setFigurePicture(figure + 1536);
}
