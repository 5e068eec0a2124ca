// The state handlers of the container, pile, shop, trainer and dialog letters: small, and inline so that the
// machine's switch runs them without a call. Their helpers are in the .cpp file.
#pragma once

#include "core/host_stream_fields.h"
#include "core/host_stream_parser.h"

namespace hoststream {

// onNumberText tests the length before it appends, so a text of exactly 80 characters is still
// applied when its closing 0 arrives.
inline constexpr int numberTextLimit = 80;

} // namespace hoststream

inline void HostStreamParser::onContainerType(uint8_t byte) {
    if (byte < 1 || byte > 10)
        return; // not a type: the next byte is read as the type
    hoststream::traceByte(hoststream::Traced::container, byte);
    containerType = byte;
    // Types 5, 6, 9 and 10 go on with a zero-ended text, types 1 to 4, 7 and 8 with a list of
    // slots. Other letters collect into textA too, so it is emptied first.
    if (byte == 5 || byte == 6 || byte == 9 || byte == 10) {
        textA.clear();
        go(State::numberText);
    } else {
        go(State::slotList);
    }
}

inline void HostStreamParser::onSlotList(uint8_t byte) {
    if (byte == 0) {
        // The flag is lowered before the call, and the check waits for the end of the list, so a
        // list that changes several sack slots causes one sound check.
        if (sackChanged) {
            sackChanged = 0;
            sinks.holdings.checkSackSounds();
        }
        finish();
        return;
    }
    // Slots are sent one too high, which leaves 0 free as the end mark: byte 1 is slot 0.
    scratch = byte - 1;
    go(State::slotCode);
}

inline void HostStreamParser::onSlotCode(uint8_t byte) {
    if (takeWord(byte)) {
        slotEntry();
        go(State::slotList);
    }
}

inline void HostStreamParser::onNumberText(uint8_t byte) {
    if (byte == 0) {
        applyNumberText();
        finish();
    } else if (textA.length() == hoststream::numberTextLimit) {
        // An 81st character: nothing is applied and what follows is read as letters.
        textA.clear();
        finish();
    } else {
        textA.append(byte);
    }
}

inline void HostStreamParser::onPileEntryPlace(uint8_t byte) {
    // Any byte other than 1 means the counter. The place is kept for the entries that follow.
    place = byte == 1 ? PilePlace::ground : PilePlace::counter;
    if (sinks.holdings.pileWindowOpen(place))
        sinks.holdings.clearEntryStrip(place);
    // The stored entries go even when the window is closed; only the strip depends on an open
    // window.
    sinks.holdings.clearPileEntries(place);
    go(State::pileEntry);
}

inline void HostStreamParser::onPileEntry(uint8_t byte) {
    // An entry takes four bytes: index plus one, the word's high and low bytes, and a last byte. A
    // 0 ends the list only in the first position; in the other three it is data.
    if (step == 0) {
        if (byte == 0) {
            pileListEnd(false);
            return;
        }
        scratch = byte - 1;
        step = 1;
    } else if (step == 1) {
        highByte = byte;
        step = 2;
    } else if (step == 2) {
        wordValue = highByte * 256 + byte;
        step = 3;
    } else {
        const ActionMask& mask = place == PilePlace::ground ? masks.groundEntry : masks.counterEntry;
        sinks.holdings.appendPileEntry(place, scratch, static_cast<uint16_t>(wordValue), byte, mask);
        step = 0;
    }
}

inline void HostStreamParser::onPileItemNumber(uint8_t byte) {
    // With applyPileItems off the byte is still consumed, as are the items after it, so that the
    // parser keeps its place in the stream.
    if (applyPileItems)
        sinks.holdings.setPileNumber(place, byte);
    go(State::pileItem);
}

inline void HostStreamParser::onPileItem(uint8_t byte) {
    if (step == 0) {
        // The end mark stands where a code's high byte would be, so the codes in this list are 256
        // or more.
        if (byte == 0) {
            pileListEnd(true);
            return;
        }
        highByte = byte;
        step = 1;
    } else if (step == 1) {
        wordValue = highByte * 256 + byte;
        step = 2;
    } else {
        if (applyPileItems)
            sinks.holdings.addPileItem(place, static_cast<uint16_t>(wordValue), byte);
        step = 0;
    }
}

inline void HostStreamParser::onShopRow(uint8_t byte) {
    // A 0 closes the list only as the first byte of a row; later zeros belong to the word or the
    // value.
    if (step == 0 && byte == 0) {
        sinks.holdings.openServiceWindow();
        finish();
    } else if (step < 2) {
        if (takeWord(byte)) {
            longValue = 0;
            step = 2;
        }
    } else {
        // Four bytes, high byte first: 0, 0, 1, 44 gives 300.
        longValue = longValue << 8 | byte;
        if (++step == 6) {
            // Rows beyond the limit are read and counted but not stored, so the list still ends at
            // its own 0.
            if (count < characterranges::shopRowCount)
                sinks.character.addShopRow(static_cast<uint16_t>(wordValue), longValue, masks.shop);
            ++count;
            step = 0;
        }
    }
}

inline void HostStreamParser::onSkillsWindow(uint8_t byte) {
    // The letter has eight bytes. The first four are passed over and the last four form the value,
    // high byte first.
    if (step == 4)
        longValue = 0;
    if (step >= 4)
        longValue = longValue << 8 | byte;
    if (++step == 8) {
        sinks.holdings.openSkillsWindow(longValue);
        finish();
    }
}

inline void HostStreamParser::onTrainerValue(uint8_t byte) {
    if (step == 0) {
        scratch = byte;
    } else if (step == 1) {
        smallValue = byte;
    } else {
        // Whole part and hundredths: 12 and then 50 gives 12.5. With the window closed the three
        // bytes are read without effect.
        if (sinks.character.trainerWindowOpen())
            sinks.character.setTrainerValue(static_cast<uint8_t>(scratch),
                                            static_cast<float>(smallValue + byte * 0.01));
        finish();
        return;
    }
    ++step;
}

inline void HostStreamParser::onChoiceBody(uint8_t byte) {
    if (byte == 0)
        go(State::choiceLeave);
    else
        textA.append(byte);
}

inline void HostStreamParser::onChoiceText(uint8_t byte) {
    // One handler serves several texts: in choiceLeave the bytes go to textB, in its other states
    // to textA.
    if (byte == 0)
        choiceTextEnd();
    else
        (state == State::choiceLeave ? textB : textA).append(byte);
}

inline void HostStreamParser::onIgnoredEntry(uint8_t byte) {
    if (step == 0) {
        scratch = byte;
        step = 1;
    } else if (step == 1) {
        highByte = byte;
        step = 2;
    } else {
        // Each entry is three bytes and is consumed even when secondScratch suppresses the call.
        // The count is lowered before it is tested, so it must be at least 1 on entry.
        if (secondScratch == 0)
            sinks.holdings.noOpUpdate3(static_cast<uint8_t>(scratch),
                                       static_cast<uint16_t>(highByte * 256 + byte));
        step = 0;
        if (--count == 0)
            finish();
    }
}
