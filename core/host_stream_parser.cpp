// The host stream parser's machine: the idle state reads command letters and
// each byte of a letter's fields goes to its state's handler, kept with its
// letter family in host_stream_FAMILY_letters.cpp (the handlers of the states
// that carry most bytes inline in the family's header).
#include "core/host_stream_parser.h"

#include "core/host_stream_character_letters.h"
#include "core/host_stream_creature_letters.h"
#include "core/host_stream_fields.h"
#include "core/host_stream_map_letters.h"
#include "core/host_stream_message_letters.h"
#include "core/services/game_memory.h"

#include <array>
#include <utility>

HostStreamParser* hostParser = nullptr;

namespace {

constexpr int noCell = 255;

} // namespace

using namespace hoststream;

HostStreamParser::HostStreamParser(const HostMessageSinks& receivers) : sinks(receivers) {
    hostParser = this;
    masks.sack.setByteAt(0, 0x4D);
    masks.sack.setByteAt(1, 0x81);
    masks.groundEntry.setByteAt(0, 0x4D);
    masks.groundEntry.setByteAt(1, 0x20);
    masks.counterEntry.setByteAt(0, 0x4D);
    masks.counterEntry.setByteAt(1, 0x20);
    masks.locker.setByteAt(0, 0x4D);
    masks.shop.setByteAt(0, 0x81);
    masks.shop.setByteAt(1, 0x08);
    masks.inventory.setByteAt(0, 0x15);
}

HostStreamParser::~HostStreamParser() {
    if (hostParser == this)
        hostParser = nullptr;
}

// The first state of each letter with fields; every other byte leaves the machine idle.
constexpr std::array<HostStreamParser::State, 256> HostStreamParser::makeFirstStates() {
    std::array<State, 256> states{};
    states.fill(State::idle);
    const std::pair<char, State> letters[] = {
        {'T', State::terrainCode},   {'U', State::terrainCode},    {'A', State::cellCode},
        {'G', State::cellCode},      {'V', State::cellCode},       {'a', State::cellClearList},
        {'g', State::cellClearList}, {'v', State::cellClearList},  {'W', State::layerCode},
        {'X', State::layerCode},     {'w', State::gridList},       {'x', State::gridList},
        {'o', State::multiCell},     {'I', State::itemCell},       {'i', State::removeCell},
        {'h', State::cellFlags},     {'9', State::lightData},      {'C', State::critterRecord},
        {'M', State::moverStart},    {'m', State::idRecord},       {'c', State::combat},
        {'P', State::figure},        {'F', State::fieldNumber},    {'f', State::hand},
        {'O', State::containerType}, {'L', State::pileEntryPlace}, {'l', State::pileItemPlace},
        {'p', State::shopRow},       {'0', State::handPrice},      {'2', State::skillsWindow},
        {'3', State::trainerValue},  {'Q', State::choice},         {'n', State::ignoredUpdate},
        {'D', State::messageText},   {'d', State::catalog},        {'1', State::advisorNotice},
        {'5', State::advisorLength}, {'6', State::cannedNotice},   {'7', State::advisorKind},
        {'8', State::adFlagsByte},   {'S', State::sound},          {'4', State::ignoredBytes},
    };
    for (const auto& [letter, first] : letters)
        states[static_cast<uint8_t>(letter)] = first;
    return states;
}

const std::array<HostStreamParser::State, 256> HostStreamParser::firstStates =
    HostStreamParser::makeFirstStates();

void HostStreamParser::dispatchCommand(uint8_t command) {
    letter = command;
    traceByte(Traced::letter, command);
    textA.clear();
    // What a letter does before its fields, or all it does when it has none.
    switch (command) {
    case 'T':
        // A new terrain closes the windows of the place the player left.
        dirtyFlags.terrain = true;
        sinks.holdings.closeGroundWindow();
        sinks.holdings.setLockerAvailable(false);
        sinks.character.closeServiceWindows();
        smallValue = noCell;
        break;
    case 'U':
        gameLog("got second terrain");
        smallValue = noCell;
        break;
    case 'G':
        gameLog("got second adorn");
        break;
    case 'W':
    case 'w':
    case 'o':
        sinks.map.markLayerDirty(MapLayer::wall);
        break;
    case 'r':
        sinks.map.redrawDirty(dirtyFlags.terrain || dirtyFlags.light);
        dirtyFlags = {};
        if (sinks.core.awaitingFirstRedraw()) {
            sinks.panel.enablePanelButtons();
            sinks.map.startLightTimer();
            sinks.core.clearAwaitingFirstRedraw();
        }
        break;
    case 'N':
        sinks.map.clearArea();
        sinks.map.clearCritters();
        sinks.character.reset();
        sinks.holdings.resetSlots();
        break;
    case 'M':
        sinks.map.beginCritterUpdate();
        break;
    case 'p':
        sinks.character.clearShopStock();
        count = 0;
        break;
    case 'D':
        if (!sinks.character.trainerWindowOpen())
            sinks.panel.appendMessageChar('\r');
        break;
    case 'B':
        hostReady();
        break;
    case 'b':
        sinks.character.setHostReady(false);
        break;
    case 'e':
        exitGame();
        break;
    default:
        break;
    }
    go(firstStates[command]);
}

void HostStreamParser::feed(uint8_t byte) {
    switch (state) {
    case State::idle:
        dispatchCommand(byte);
        break;
    case State::terrainCode:
        onTerrainCode(byte);
        break;
    case State::terrainList:
        terrainByte(byte);
        break;
    case State::cellCode:
        onCellCode(byte);
        break;
    case State::cellClearList:
        onCellClearList(byte);
        break;
    case State::layerCode:
        onLayerCode(byte);
        break;
    case State::gridList:
        onGridList(byte);
        break;
    case State::multiCell:
        onMultiCell(byte);
        break;
    case State::multiPart:
        onMultiPart(byte);
        break;
    case State::itemCell:
        onItemCell(byte);
        break;
    case State::itemCode:
        onItemCode(byte);
        break;
    case State::removeCell:
        onRemoveCell(byte);
        break;
    case State::removeCode:
        onRemoveCode(byte);
        break;
    case State::cellFlags:
        onCellFlags(byte);
        break;
    case State::lightData:
        lightByte(byte);
        break;
    case State::critterRecord:
        onCritterRecord(byte);
        break;
    case State::critterCell:
        onCritterCell(byte);
        break;
    case State::critterBody:
        critterByte(byte);
        break;
    case State::critterName:
        onCritterName(byte);
        break;
    case State::moverStart:
        onMoverStart(byte);
        break;
    case State::moverBody:
        moverByte(byte);
        break;
    case State::idRecord:
        onIdRecord(byte);
        break;
    case State::idValue:
        onIdValue(byte);
        break;
    case State::combat:
        combatByte(byte);
        break;
    case State::figure:
        onFigure(byte);
        break;
    case State::fieldNumber:
        fieldNumberByte(byte);
        break;
    case State::fieldDecimal:
    case State::fieldReal:
        onFieldText(byte);
        break;
    case State::fieldByte:
        onFieldByte(byte);
        break;
    case State::fieldWord:
        onFieldWord(byte);
        break;
    case State::fieldBytes:
        onFieldBytes(byte);
        break;
    case State::skillCount:
        onSkillCount(byte);
        break;
    case State::skillBytes:
        onSkillBytes(byte);
        break;
    case State::prefsLength:
        onPrefsLength(byte);
        break;
    case State::prefsBytes:
        onPrefsBytes(byte);
        break;
    case State::abilityName:
        onAbilityName(byte);
        break;
    case State::abilityLevel:
        onAbilityLevel(byte);
        break;
    case State::abilityTail:
        abilityTailByte(byte);
        break;
    case State::hand:
        onHand(byte);
        break;
    case State::containerType:
        onContainerType(byte);
        break;
    case State::slotList:
        onSlotList(byte);
        break;
    case State::slotCode:
        onSlotCode(byte);
        break;
    case State::numberText:
        onNumberText(byte);
        break;
    case State::pileEntryPlace:
        onPileEntryPlace(byte);
        break;
    case State::pileEntry:
        onPileEntry(byte);
        break;
    case State::pileItemPlace:
        startPileItems(byte);
        break;
    case State::pileItemNumber:
        onPileItemNumber(byte);
        break;
    case State::pileItem:
        onPileItem(byte);
        break;
    case State::shopRow:
        onShopRow(byte);
        break;
    case State::handPrice:
        handPriceByte(byte);
        break;
    case State::skillsWindow:
        onSkillsWindow(byte);
        break;
    case State::trainerValue:
        onTrainerValue(byte);
        break;
    case State::choice:
        choiceByte(byte);
        break;
    case State::choiceBody:
        onChoiceBody(byte);
        break;
    case State::choiceLeave:
    case State::choiceOption:
        onChoiceText(byte);
        break;
    case State::ignoredUpdate:
        ignoredUpdateByte(byte);
        break;
    case State::ignoredEntry:
        onIgnoredEntry(byte);
        break;
    case State::messageText:
        onMessageText(byte);
        break;
    case State::catalog:
        onCatalog(byte);
        break;
    case State::advisorNotice:
        onAdvisorNotice(byte);
        break;
    case State::advisorLength:
        onAdvisorLength(byte);
        break;
    case State::advisorBytes:
        onAdvisorBytes(byte);
        break;
    case State::cannedNotice:
        onCannedNotice(byte);
        break;
    case State::advisorKind:
        onAdvisorKind(byte);
        break;
    case State::advisorText:
        onAdvisorText(byte);
        break;
    case State::adFlagsByte:
        onAdFlagsByte(byte);
        break;
    case State::adText:
        onAdText(byte);
        break;
    case State::sound:
        soundByte(byte);
        break;
    case State::ignoredBytes:
        onIgnoredBytes(byte);
        break;
    }
}
