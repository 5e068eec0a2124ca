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

    // Runs the current state on one payload byte.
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
    bool takeWord(uint8_t byte);
    // The same for a word that follows other bytes of the field, from byte position start.
    bool takeWordAfter(uint8_t byte, int start);
    // A one-byte field (kept in scratch) and then a word.
    bool takeByteAndWord(uint8_t byte);

    void terrainByte(uint8_t byte);
    void applyCellCode();
    void gridEntry(int grid);
    void lightByte(uint8_t byte);
    void critterByte(uint8_t byte);
    void moverByte(uint8_t byte);
    void combatByte(uint8_t byte);
    void applyFigure(uint16_t figure);
    void fieldNumberByte(uint8_t byte);
    void applyFieldText();
    void applyFieldByte(uint8_t byte);
    void applyFieldWord();
    void abilityTailByte(uint8_t byte);
    void slotEntry();
    void applyNumberText();
    void pileListEnd(bool items);
    void startPileItems(uint8_t byte);
    void handPriceByte(uint8_t byte);
    void choiceByte(uint8_t byte);
    void choiceTextEnd();
    void applyCannedNotice(uint16_t notice);
    void showAdvisorText();
    void applyAdTexts();
    void soundByte(uint8_t byte);
    void ignoredUpdateByte(uint8_t byte);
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
