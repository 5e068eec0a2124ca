// The host stream parser: one byte at a time, no look-ahead, a state machine
// whose idle state reads command letters; each letter's fields go into fixed
// buffers and the receivers are called as soon as a field or record is whole.
#pragma once

#include "core/action_mask.h"
#include "core/fixed_text.h"
#include "core/host_message_sinks.h"

#include <array>
#include <cstdint>

class HostStreamParser {
  public:
    static constexpr int textCapacity = 3000;
    static constexpr int adTextCapacity = 256;

    explicit HostStreamParser(const HostMessageSinks& sinks);
    ~HostStreamParser();
    HostStreamParser(const HostStreamParser&) = delete;
    HostStreamParser& operator=(const HostStreamParser&) = delete;

    // Runs the current state's handler on one payload byte.
    void feed(uint8_t byte);
    // Selects the letter's first state, or does the whole work of a letter without fields.
    void dispatchCommand(uint8_t letter);
    // The flags byte of the last advertisement message.
    uint8_t firstFlag() const { return adFlags; }
    const char* adText(int which) const { return adTexts[which == 0 ? 0 : 1].text(); }
    bool idle() const { return state == State::idle; }

    // Set by a terrain message and by lighting data; the redraw letter passes
    // them on and clears them. The map tick reads the terrain one.
    struct MapDirtyFlags {
        bool terrain = false;
        bool light = false;
    };
    const MapDirtyFlags& mapDirtyFlags() const { return dirtyFlags; }

    // The allowed actions of the items each listing hands on.
    struct ItemMasks {
        ActionMask sack, groundEntry, counterEntry, locker, shop, inventory;
    };
    const ItemMasks& itemMasks() const { return masks; }

  private:
    enum class State : uint8_t {
        idle,
        terrainCode,
        terrainList,
        cellCode,
        cellClearList,
        layerCode,
        gridList,
        multiCell,
        multiPart,
        itemCell,
        itemCode,
        removeCell,
        removeCode,
        cellFlags,
        lightData,
        critterRecord,
        critterCell,
        critterBody,
        critterName,
        moverStart,
        moverBody,
        idRecord,
        idValue,
        combat,
        figure,
        fieldNumber,
        fieldDecimal,
        fieldReal,
        fieldByte,
        fieldWord,
        fieldBytes,
        skillCount,
        skillBytes,
        prefsLength,
        prefsBytes,
        abilityName,
        abilityLevel,
        abilityTail,
        hand,
        containerType,
        slotList,
        slotCode,
        numberText,
        pileEntryPlace,
        pileEntry,
        pileItemPlace,
        pileItemNumber,
        pileItem,
        shopRow,
        handPrice,
        skillsWindow,
        trainerValue,
        choice,
        choiceBody,
        choiceLeave,
        choiceOption,
        ignoredUpdate,
        ignoredEntry,
        messageText,
        catalog,
        advisorNotice,
        advisorLength,
        advisorBytes,
        cannedNotice,
        advisorKind,
        advisorText,
        adFlagsByte,
        adText,
        sound,
        ignoredBytes,
    };

    static constexpr std::array<State, 256> makeFirstStates();
    static const std::array<State, 256> firstStates;

    void go(State next) {
        state = next;
        step = 0;
    }
    void finish() { go(State::idle); }
    // Collects a high-byte-first word; true when its second byte arrived.
    bool takeWord(uint8_t byte) { return takeWordAfter(byte, 0); }
    // The same for a word that follows other bytes of the field, from byte position start.
    bool takeWordAfter(uint8_t byte, int start) {
        if (step == start) {
            highByte = byte;
            step = start + 1;
            return false;
        }
        wordValue = highByte * 256 + byte;
        step = 0;
        return true;
    }
    // A one-byte field (kept in scratch) and then a word.
    bool takeByteAndWord(uint8_t byte) {
        if (step == 0) {
            scratch = byte;
            step = 1;
            return false;
        }
        return takeWordAfter(byte, 1);
    }

    // The handlers of the states and their helpers, in the file of their
    // letter family (host_stream_FAMILY_letters.cpp; the handlers of the
    // states that carry most bytes inline in host_stream_FAMILY_letters.h).
    // Map letters.
    void onTerrainCode(uint8_t byte);
    void onCellCode(uint8_t byte);
    void onCellClearList(uint8_t byte);
    void onLayerCode(uint8_t byte);
    void onGridList(uint8_t byte);
    void onMultiCell(uint8_t byte);
    void onMultiPart(uint8_t byte);
    void onItemCell(uint8_t byte);
    void onItemCode(uint8_t byte);
    void onRemoveCell(uint8_t byte);
    void onRemoveCode(uint8_t byte);
    void onCellFlags(uint8_t byte);
    void terrainByte(uint8_t byte);
    void applyCellCode();
    void gridEntry(int grid);
    void lightByte(uint8_t byte);

    // Creature and figure letters.
    void onCritterRecord(uint8_t byte);
    void onCritterCell(uint8_t byte);
    void onCritterName(uint8_t byte);
    void onMoverStart(uint8_t byte);
    void onIdRecord(uint8_t byte);
    void onIdValue(uint8_t byte);
    void onFigure(uint8_t byte);
    void critterByte(uint8_t byte);
    void moverByte(uint8_t byte);
    void combatByte(uint8_t byte);
    void applyFigure(uint16_t figure);

    // Character status letters.
    void onFieldText(uint8_t byte);
    void onFieldByte(uint8_t byte);
    void onFieldWord(uint8_t byte);
    void onFieldBytes(uint8_t byte);
    void onSkillCount(uint8_t byte);
    void onSkillBytes(uint8_t byte);
    void onPrefsLength(uint8_t byte);
    void onPrefsBytes(uint8_t byte);
    void onAbilityName(uint8_t byte);
    void onAbilityLevel(uint8_t byte);
    void onHand(uint8_t byte);
    void fieldNumberByte(uint8_t byte);
    void applyFieldText();
    void applyFieldByte(uint8_t byte);
    void applyFieldWord();
    void abilityTailByte(uint8_t byte);

    // Container, pile, shop, trainer and dialog letters.
    void onContainerType(uint8_t byte);
    void onSlotList(uint8_t byte);
    void onSlotCode(uint8_t byte);
    void onNumberText(uint8_t byte);
    void onPileEntryPlace(uint8_t byte);
    void onPileEntry(uint8_t byte);
    void onPileItemNumber(uint8_t byte);
    void onPileItem(uint8_t byte);
    void onShopRow(uint8_t byte);
    void onSkillsWindow(uint8_t byte);
    void onTrainerValue(uint8_t byte);
    void onChoiceBody(uint8_t byte);
    void onChoiceText(uint8_t byte);
    void onIgnoredEntry(uint8_t byte);
    void slotEntry();
    void applyNumberText();
    void pileListEnd(bool items);
    void startPileItems(uint8_t byte);
    void handPriceByte(uint8_t byte);
    void choiceByte(uint8_t byte);
    void choiceTextEnd();
    void ignoredUpdateByte(uint8_t byte);

    // Message, advisor, sound and control letters.
    void onMessageText(uint8_t byte);
    void onCatalog(uint8_t byte);
    void onAdvisorNotice(uint8_t byte);
    void onAdvisorLength(uint8_t byte);
    void onAdvisorBytes(uint8_t byte);
    void onCannedNotice(uint8_t byte);
    void onAdvisorKind(uint8_t byte);
    void onAdvisorText(uint8_t byte);
    void onAdFlagsByte(uint8_t byte);
    void onAdText(uint8_t byte);
    void onIgnoredBytes(uint8_t byte);
    void applyCannedNotice(uint16_t notice);
    void showAdvisorText();
    void applyAdTexts();
    void soundByte(uint8_t byte);
    void hostReady();
    void exitGame();

    HostMessageSinks sinks;
    State state = State::idle;
    uint8_t letter = 0;
    // Byte position inside the current field or record.
    int step = 0;

    uint8_t adFlags = 0;
    FixedText<adTextCapacity> adTexts[2];
    int adTextIndex = 0;
    uint16_t sackChanged = 0;
    uint32_t longValue = 0;
    int fieldCode = 0;
    int scratch = 0;
    int secondScratch = 0;
    FixedText<textCapacity> textA;
    FixedText<textCapacity> textB;
    int smallValue = 0;
    int wordValue = 0;
    int highByte = 0;
    uint16_t containerType = 0;
    PilePlace place = PilePlace::ground;
    bool applyPileItems = true;
    int count = 0;
    CritterFields critter;
    int moverTarget = 0;
    int moverCell = 0;
    int moverHealth = 0;
    int moverFlags = 0;
    int dialogCount = 0;
    int dialogOptions = 0;
    uint32_t dialogValues[2]{};
    int lightFirstCount = 0;
    int lightSecondCount = 0;
    MapDirtyFlags dirtyFlags;
    ItemMasks masks;
};

// The one parser, set by its constructor.
extern HostStreamParser* hostParser;
