// The container and pile letters, with the shop, trainer and choice dialog
// letters that fill the holdings and service windows.
#include "core/host_stream_parser.h"

#include "core/host_stream_container_letters.h"

#include <algorithm>
#include <cstdio>

using namespace hoststream;

namespace {

constexpr uint16_t emptyItemCode = 0x2020;

} // namespace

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
        std::snprintf(command, sizeof command, "pile %c %lu\r", place == PilePlace::ground ? 'g' : 'c',
                      static_cast<unsigned long>(pending));
        sinks.commands.sendByte(sinks.commandPrefix).sendString(command);
        holdings.clearLastPileNumber();
    } else {
        holdings.clearPileItems(place);
    }
    go(State::pileItemNumber);
}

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
        sinks.core.beginDraw();
        sinks.panel.appendMessageText(text);
        sinks.core.endDraw();
        finish();
    }
}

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

void HostStreamParser::choiceTextEnd() {
    CharacterMessageSink& character = sinks.character;
    if (state == State::choiceLeave) {
        character.openChoiceDialog(std::min(dialogCount, characterranges::choiceOptionCount), dialogValues[0],
                                   dialogValues[1], textA.text(), textB.text());
        textA.clear();
        textB.clear();
        dialogOptions = 0;
    } else {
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
    if (count == 0)
        finish();
    else
        go(State::ignoredEntry);
}
