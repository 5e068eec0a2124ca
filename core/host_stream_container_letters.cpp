// The container and pile letters, with the shop, trainer and choice dialog
// letters that fill the holdings and service windows.
#include "core/host_stream_parser.h"

#include "core/host_stream_fields.h"

#include <algorithm>
#include <cstdio>

using namespace hoststream;

namespace {

// slotEntry substitutes this for a received code of 0, so the holdings never get 0 as a slot's
// code.
constexpr uint16_t emptyItemCode = 0x2020;
constexpr int numberTextLimit = 80;

} // namespace

// The type decides the form of what follows: 5, 6, 9 and 10 carry one number as text, the others a
// list of slots. It is kept in containerType because slotEntry and applyNumberText choose their
// target by it.
void HostStreamParser::onContainerType(uint8_t byte) {
    if (byte < 1 || byte > 10)
        return; // not a type: the next byte is read as the type
    hoststream::traceByte(hoststream::Traced::container, byte);
    containerType = byte;
    if (byte == 5 || byte == 6 || byte == 9 || byte == 10) {
        textA.clear();
        go(State::numberText);
    } else {
        go(State::slotList);
    }
}

void HostStreamParser::onSlotList(uint8_t byte) {
    if (byte == 0) {
        // The sack sounds are checked once, after the whole list, and only if slotEntry stored at
        // least one sack slot.
        if (sackChanged) {
            sackChanged = 0;
            sinks.holdings.checkSackSounds();
        }
        finish();
        return;
    }
    // Slots are numbered from 1 on the wire because 0 ends the list: byte 1 is slot 0.
    scratch = byte - 1;
    go(State::slotCode);
}

void HostStreamParser::onSlotCode(uint8_t byte) {
    if (takeWord(byte)) {
        slotEntry();
        go(State::slotList);
    }
}

void HostStreamParser::onNumberText(uint8_t byte) {
    if (byte == 0) {
        applyNumberText();
        finish();
    } else if (textA.length() == numberTextLimit) {
        // An 81st character: nothing is applied and what follows is read as letters.
        textA.clear();
        finish();
    } else {
        textA.append(byte);
    }
}

// Starts an entry listing. The old entries are cleared whether or not the window is open, since
// the new ones are appended; the strip is cleared only for an open window.
void HostStreamParser::onPileEntryPlace(uint8_t byte) {
    place = byte == 1 ? PilePlace::ground : PilePlace::counter;
    if (sinks.holdings.pileWindowOpen(place))
        sinks.holdings.clearEntryStrip(place);
    sinks.holdings.clearPileEntries(place);
    go(State::pileEntry);
}

// Reads four-byte records: slot plus 1, code high byte, code low byte, and a last byte handed on
// as it came. 03 01 02 05 gives slot 2, code 258 and 5. A zero ends the list only in first
// position, so codes may contain zero bytes.
void HostStreamParser::onPileEntry(uint8_t byte) {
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

void HostStreamParser::onPileItemNumber(uint8_t byte) {
    if (applyPileItems)
        sinks.holdings.setPileNumber(place, byte);
    go(State::pileItem);
}

// Reads three-byte records: the code, high byte first, then one more byte. The end mark stands
// where the high byte would, so a listed code is at least 256.
void HostStreamParser::onPileItem(uint8_t byte) {
    if (step == 0) {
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
        // The steps advance even when the listing is not applied, so that its end is still
        // recognised.
        if (applyPileItems)
            sinks.holdings.addPileItem(place, static_cast<uint16_t>(wordValue), byte);
        step = 0;
    }
}

// A row is a word and a four-byte value, high byte first: 00 00 01 F4 is 500. The window opens
// only at the closing zero, after its rows have been added.
void HostStreamParser::onShopRow(uint8_t byte) {
    if (step == 0 && byte == 0) {
        sinks.holdings.openServiceWindow();
        finish();
    } else if (step < 2) {
        if (takeWord(byte)) {
            longValue = 0;
            step = 2;
        }
    } else {
        longValue = longValue << 8 | byte;
        if (++step == 6) {
            // Rows beyond the limit are read and counted but not added.
            if (count < characterranges::shopRowCount)
                sinks.character.addShopRow(static_cast<uint16_t>(wordValue), longValue, masks.shop);
            ++count;
            step = 0;
        }
    }
}

// Of the eight bytes, the first four are passed over and the last four form the value, high byte
// first.
void HostStreamParser::onSkillsWindow(uint8_t byte) {
    if (step == 4)
        longValue = 0;
    if (step >= 4)
        longValue = longValue << 8 | byte;
    if (++step == 8) {
        sinks.holdings.openSkillsWindow(longValue);
        finish();
    }
}

// Three bytes: which value, its whole part and its hundredths, so 12 and 50 give 12.5. With no
// trainer window open the value is read and dropped.
void HostStreamParser::onTrainerValue(uint8_t byte) {
    if (step == 0) {
        scratch = byte;
    } else if (step == 1) {
        smallValue = byte;
    } else {
        if (sinks.character.trainerWindowOpen())
            sinks.character.setTrainerValue(static_cast<uint8_t>(scratch),
                                            static_cast<float>(smallValue + byte * 0.01));
        finish();
        return;
    }
    ++step;
}

void HostStreamParser::onChoiceBody(uint8_t byte) {
    if (byte == 0)
        go(State::choiceLeave);
    else
        textA.append(byte);
}

// Serves both the leave text and the options; the state tells which buffer the byte belongs to.
void HostStreamParser::onChoiceText(uint8_t byte) {
    if (byte == 0)
        choiceTextEnd();
    else
        (state == State::choiceLeave ? textB : textA).append(byte);
}

void HostStreamParser::onIgnoredEntry(uint8_t byte) {
    if (step == 0) {
        scratch = byte;
        step = 1;
    } else if (step == 1) {
        highByte = byte;
        step = 2;
    } else {
        // secondScratch still holds the flag that ignoredUpdateByte read, so it must not be reused
        // while entries are arriving.
        if (secondScratch == 0)
            sinks.holdings.noOpUpdate3(static_cast<uint8_t>(scratch),
                                       static_cast<uint16_t>(highByte * 256 + byte));
        step = 0;
        if (--count == 0)
            finish();
    }
}

// Stores one slot of the container chosen by containerType. A slot outside that container's range
// is ignored, and for the sack it does not set sackChanged either.
void HostStreamParser::slotEntry() {
    const int slot = scratch;
    const auto code = static_cast<uint16_t>(wordValue == 0 ? emptyItemCode : wordValue);
    HoldingsMessageSink& holdings = sinks.holdings;
    switch (containerType) {
    case 1:
        if (slot < holdingsranges::sackSlotCount) {
            sackChanged = 1;
            holdings.setSackSlot(slot, code, masks.sack);
        }
        break;
    case 2:
        if (slot < holdingsranges::beltSlotCount)
            holdings.setBeltSlot(slot, code);
        break;
    case 3:
        if (slot < holdingsranges::pouchSlotCount)
            holdings.setPouchSlot(slot, code);
        break;
    case 4:
        if (slot < holdingsranges::lockerSlotCount) {
            holdings.setLockerSlot(slot, code, masks.locker);
            holdings.setLockerAvailable(true);
        }
        break;
    default:
        // Types 7 and 8: read, not applied.
        break;
    }
}

void HostStreamParser::applyNumberText() {
    const int32_t value = decimalValue(textA.text());
    textA.clear();
    HoldingsMessageSink& holdings = sinks.holdings;
    switch (containerType) {
    case 5:
        holdings.setGroundCoins(value);
        break;
    case 6:
        holdings.setSackCoins(value);
        // The bank and trainer texts are refreshed after the new amount is stored, and only while
        // their windows are open.
        if (sinks.character.bankDialogOpen())
            sinks.character.refreshBankWelcome();
        if (sinks.character.trainerWindowOpen())
            sinks.character.refreshTrainerGold();
        break;
    case 9:
        holdings.setCounterCoins(value);
        break;
    default:
        holdings.setCorpseCount(value);
        break;
    }
}

// Closes an entry listing or, with items set, an item listing. The window opens only if a look is
// pending or it is already open. A skipped item listing leaves the pending look alone, so a later
// listing can still answer it.
void HostStreamParser::pileListEnd(bool items) {
    HoldingsMessageSink& holdings = sinks.holdings;
    if (!items || applyPileItems) {
        if (holdings.lookPending(place) || holdings.pileWindowOpen(place)) {
            holdings.clearLookPending(place);
            holdings.openPileWindow(place);
            if (items)
                holdings.refreshItems(place);
            else
                holdings.refreshEntries(place);
        }
    }
    finish();
}

// Starts an item listing and decides whether it is applied. That choice is kept in applyPileItems,
// as the number, the items and the end arrive in later calls.
void HostStreamParser::startPileItems(uint8_t byte) {
    HoldingsMessageSink& holdings = sinks.holdings;
    place = byte == 1 ? PilePlace::ground : PilePlace::counter;
    if (holdings.pileWindowOpen(place))
        holdings.clearItemStrip(place);
    const uint32_t pending = holdings.lastPileNumber();
    applyPileItems = pending == 0;
    if (!applyPileItems) {
        // The client asks for the pile it acted on instead; this listing is
        // read to its end without being applied, so the stream stays in step.
        char command[32];
        // For the ground and a pending number of 7 the text is "pile g 7" and a carriage return,
        // sent after the prefix byte. The largest 32-bit number still fits the buffer.
        std::snprintf(command, sizeof command, "pile %c %lu\r", place == PilePlace::ground ? 'g' : 'c',
                      static_cast<unsigned long>(pending));
        sinks.commands.sendByte(sinks.commandPrefix).sendString(command);
        // Without this the next listing would be skipped as well and the request sent again.
        holdings.clearLastPileNumber();
    } else {
        holdings.clearPileItems(place);
    }
    go(State::pileItemNumber);
}

// The first byte is the hand's character and the next four are the price, low byte first: 64 00 00
// 00 prints 100. The price is signed, so four FF bytes print -1.
void HostStreamParser::handPriceByte(uint8_t byte) {
    if (step == 0) {
        scratch = byte;
        longValue = 0;
    } else {
        longValue |= uint32_t{byte} << (8 * (step - 1));
    }
    if (++step == 5) {
        char text[64];
        std::snprintf(text, sizeof text, "\nprice(%ld) of hand(%c)",
                      static_cast<long>(static_cast<int32_t>(longValue)), static_cast<char>(scratch));
        sinks.core.beginDraw(Rect::empty());
        sinks.panel.appendMessageText(text);
        sinks.core.endDraw();
        finish();
    }
}

// Reads the option count, then two 32-bit values, low byte first. Steps 1 to 4 fill value 0 and
// steps 5 to 8 value 1; step 6, for example, is shifted by 8 into value 1.
void HostStreamParser::choiceByte(uint8_t byte) {
    if (step == 0) {
        dialogCount = byte;
        dialogValues[0] = dialogValues[1] = 0;
    } else {
        const int value = (step - 1) / 4;
        dialogValues[value] |= uint32_t{byte} << (8 * ((step - 1) % 4));
    }
    if (++step == 9) {
        textA.clear();
        textB.clear();
        go(State::choiceBody);
    }
}

// The leave text comes first and opens the dialog with the body collected before it; each later
// text is one option. The dialog is shown once all announced options are read, or straight after
// the leave text when there are none.
void HostStreamParser::choiceTextEnd() {
    CharacterMessageSink& character = sinks.character;
    if (state == State::choiceLeave) {
        character.openChoiceDialog(std::min(dialogCount, characterranges::choiceOptionCount), dialogValues[0],
                                   dialogValues[1], textA.text(), textB.text());
        textA.clear();
        textB.clear();
        dialogOptions = 0;
    } else {
        // Surplus options are dropped but still counted, because the end is tested against the
        // announced count, not the limited one.
        if (dialogOptions < characterranges::choiceOptionCount)
            character.addChoiceOption(textA.text());
        textA.clear();
        ++dialogOptions;
    }
    if (dialogOptions == dialogCount) {
        character.showChoiceDialog();
        finish();
    } else {
        go(State::choiceOption);
    }
}

void HostStreamParser::ignoredUpdateByte(uint8_t byte) {
    // flag, two bytes, a count; with the flag 0 the bytes reach operations that do nothing.
    if (step == 0)
        secondScratch = byte;
    else if (step == 1)
        scratch = byte;
    else if (step == 2)
        smallValue = byte;
    if (++step < 4)
        return;
    count = byte;
    if (secondScratch == 0) {
        sinks.holdings.noOpUpdate1(static_cast<uint8_t>(scratch));
        sinks.holdings.noOpUpdate2(static_cast<uint8_t>(smallValue));
    }
    // onIgnoredEntry decrements before testing, so a count of zero must finish here.
    if (count == 0)
        finish();
    else
        go(State::ignoredEntry);
}
