// A receiver of every host letter that writes each call it gets as one line,
// "name(argument, ...)", and answers the parser's questions from a small
// model of the game's state. The host dump tool, the tests and the fuzz
// target read a session through it.
#pragma once

#include "core/host_message_sinks.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Stands in for the running game behind the host stream parser. A call that changes something
// first updates answers where the model covers it, then packs its arguments into typed Args and
// hands them to record, which by default formats a line and appends it to calls. The questions are
// answered inline from answers and leave no line. The owner may set fields of answers beforehand
// to steer the parser down a path, and a derived class can override record to check or redirect
// the calls without touching the individual methods.
class HostCallRecorder : public AllHostMessageSinks {
  public:
    // What an argument stands for, so that each can be shown and checked against its range.
    enum class Kind : uint8_t {
        // A plain decimal without a range of its own. Counts, prices and coordinates use it.
        number,
        // A 16-bit value shown as four hex digits, so the empty slot reads 0x2020.
        code,
        byte,
        flag,
        real,
        text,
        // Raw bytes, shown only by their count.
        data,
        // The four bytes of an ActionMask packed into value, byte 0 lowest.
        mask,
        layer,
        place,
        hand,
        // This kind and those below it are indices. They all print as decimals, and they are kept
        // apart so that a record override can hold each one to its own limits, such as 0..29 for
        // sackSlot and 0..4 for beltSlot.
        cell,
        grid,
        record,
        // Used only for the source of updateCritter; other critter indices, its target among them,
        // go as record.
        movableRecord,
        sackSlot,
        beltSlot,
        pouchSlot,
        lockerSlot,
        inventorySlot,
        pileNumber,
        attribute,
        effectByte,
        optionCount,
        catalogMessage,
        ability,
        advisor,
    };
    // The kind decides which field holds the content: real for real, text for text, data together
    // with value for data, and value for the rest. It must stay an aggregate in this field order,
    // because the helpers in the source file fill it by position.
    struct Arg {
        Kind kind;
        // For data this is the number of bytes; for flag it is 1 or 0.
        int64_t value = 0;
        double real = 0;
        // Borrowed from the caller and valid only while record runs.
        const char* text = nullptr;
        const uint8_t* data = nullptr;
    };

    // The state the parser asks about, kept up to date by the calls that change it.
    struct Answers {
        // No call in this class changes this field, nor shopKeeperPicture, corpseSearchRunning,
        // figureValue or the three switches for sound, music and advertisements. They keep their
        // starting values unless the owner sets them.
        uint16_t selectedCritterFlags = 0;
        int32_t shopKeeperPicture = 0;
        // Indexed through placeIndex: 0 is the ground, 1 the counter. openPileWindow sets either
        // flag, but only the ground has a call that clears it.
        bool pileWindowOpen[2]{};
        bool lookPending[2]{};
        uint32_t lastPileNumber = 0;
        bool corpseSearchRunning = false;
        uint8_t statusFlags = 0;
        int32_t figureValue = 0;
        int32_t advisorPicture = 0;
        // Cleared together with bankDialogOpen by closeServiceWindows. No call sets either one, so
        // to take the parser through an open trainer or bank window the owner sets the flag first.
        bool trainerWindowOpen = false;
        bool bankDialogOpen = false;
        // Starts at 3 and drops to 0 when setAdTexts arrives.
        int adWindowState = 3;
        bool soundEffectsOn = true;
        bool musicOn = true;
        bool advertisementsOn = true;
        // False from the start; set it to true to have the parser see a game still waiting for its
        // first redraw.
        bool awaitingFirstRedraw = false;
    };

    // Has to be spelled out, because declaring the copy constructor below suppresses the implicit
    // default constructor.
    HostCallRecorder() = default;
    // With copying deleted there is no move either, so a recorder goes by reference. Passing one
    // by value fails to compile instead of splitting the lines and the model between two objects.
    HostCallRecorder(const HostCallRecorder&) = delete;
    HostCallRecorder& operator=(const HostCallRecorder&) = delete;

    // Public so that the owner can set or read the model between calls. A change takes effect with
    // the next question.
    Answers answers;
    // Every call as a line, unless a derived class takes them.
    std::vector<std::string> calls;

    // Static and public, so a derived record can produce the same line and send it elsewhere
    // without storing it in calls.
    static std::string format(const char* name, std::initializer_list<Arg> args);

    // MapMessageSink
    void setTerrain(int cell, uint16_t code) override;
    void setSecondTerrain(int cell, uint16_t code) override;
    void setAdornment(int cell, uint16_t code) override;
    void setSecondAdornment(int cell, uint16_t code) override;
    void setCellId(int cell, uint16_t code) override;
    void setMultiPart(int cell, int part) override;
    void setLayerEntry(MapLayer layer, int grid, uint16_t code, bool autoTile) override;
    void markLayerDirty(MapLayer layer) override;
    void addCellItem(int cell, uint16_t code) override;
    void removeCellItem(int cell, uint16_t code) override;
    void setCellFlags(int cell, uint8_t flags) override;
    void applyLightData(const uint8_t* data, int size) override;
    void markDirty(int cell) override;
    void redrawDirty(bool forceAll) override;
    void startLightTimer() override;
    void clearArea() override;
    void clearCritters() override;
    void removeCritter(int record) override;
    void setCritter(const CritterFields& critter) override;
    void beginCritterUpdate() override;
    void updateCritter(int source, int target, int cell, uint16_t firstValue, int health, int flags,
                       int secondValue) override;
    void setCritterId(int record, uint32_t id) override;
    void noteCombatResult(int kind, int32_t value, int code) override;
    // Like the other questions, this one does not go through record, so the lines show what the
    // parser did with an answer but not that it asked.
    uint16_t selectedCritterFlags() override { return answers.selectedCritterFlags; }
    int32_t shopKeeperPicture() override { return answers.shopKeeperPicture; }

    // HoldingsMessageSink
    void setSackSlot(int slot, uint16_t code, const ActionMask& mask) override;
    void setBeltSlot(int slot, uint16_t code) override;
    void setPouchSlot(int slot, uint16_t code) override;
    void setLockerSlot(int slot, uint16_t code, const ActionMask& mask) override;
    void setInventorySlot(int slot, uint16_t code, const ActionMask& mask) override;
    void setLockerAvailable(bool available) override;
    void setGroundCoins(int32_t count) override;
    void setSackCoins(int32_t count) override;
    void setCounterCoins(int32_t count) override;
    void setCorpseCount(int32_t count) override;
    void checkSackSounds() override;
    void resetSlots() override;
    void noOpUpdate1(uint8_t value) override;
    void noOpUpdate2(uint8_t value) override;
    void noOpUpdate3(uint8_t value, uint16_t word) override;
    void clearPileEntries(PilePlace place) override;
    void appendPileEntry(PilePlace place, int pileNumber, uint16_t code, uint8_t count,
                         const ActionMask& mask) override;
    void clearPileItems(PilePlace place) override;
    void setPileNumber(PilePlace place, uint8_t number) override;
    void addPileItem(PilePlace place, uint16_t code, uint8_t count) override;
    // Reads the flag that openPileWindow and closeGroundWindow keep, so the answer follows the
    // calls received so far.
    bool pileWindowOpen(PilePlace place) override { return answers.pileWindowOpen[placeIndex(place)]; }
    void clearEntryStrip(PilePlace place) override;
    void clearItemStrip(PilePlace place) override;
    void refreshEntries(PilePlace place) override;
    void refreshItems(PilePlace place) override;
    void openPileWindow(PilePlace place) override;
    bool lookPending(PilePlace place) override { return answers.lookPending[placeIndex(place)]; }
    void clearLookPending(PilePlace place) override;
    void closeGroundWindow() override;
    void openServiceWindow() override;
    void openSkillsWindow(uint32_t value) override;
    bool corpseSearchRunning() override { return answers.corpseSearchRunning; }
    void stepCorpseSearch() override;
    uint32_t lastPileNumber() override { return answers.lastPileNumber; }
    void clearLastPileNumber() override;

    // CharacterMessageSink
    void setHealth(int32_t value) override;
    void setMaxHealth(int32_t value) override;
    void setEnergy(int32_t value) override;
    void setMaxEnergy(int32_t value) override;
    void setLevel(int32_t value) override;
    void setEncumbrance(int32_t value) override;
    void setCounterValue(double value) override;
    void setStatusFlags(uint8_t flags) override;
    // Returns the last byte given to setStatusFlags, or 0 at the start and after reset.
    uint8_t statusFlags() override { return answers.statusFlags; }
    void setAttribute(int index, uint8_t value) override;
    void setEffectByte(int index, uint8_t value) override;
    void setClassMask(uint16_t mask) override;
    void setSex(int form, uint8_t value) override;
    void setName(const char* name) override;
    void bumpSkillCounter(uint8_t skill) override;
    void setFigurePicture(int32_t picture) override;
    void setFigureFrame(uint8_t frame) override;
    void setFigureVariant(int32_t variant) override;
    int32_t figureValue() override { return answers.figureValue; }
    void setAdvisorPicture(int32_t picture) override;
    int32_t advisorPicture() override { return answers.advisorPicture; }
    void reset() override;
    void setHeldItem(Hand hand, uint16_t code) override;
    void setHostReady(bool ready) override;
    void clearShopStock() override;
    void addShopRow(uint16_t code, uint32_t price, const ActionMask& mask) override;
    bool trainerWindowOpen() override { return answers.trainerWindowOpen; }
    void setTrainerValue(uint8_t skill, float value) override;
    void refreshTrainerGold() override;
    bool bankDialogOpen() override { return answers.bankDialogOpen; }
    void refreshBankWelcome() override;
    void closeServiceWindows() override;
    void openChoiceDialog(int optionCount, uint32_t firstValue, uint32_t secondValue, const char* body,
                          const char* leaveText) override;
    void addChoiceOption(const char* text) override;
    void showChoiceDialog() override;
    int adWindowState() override { return answers.adWindowState; }
    void setAdTexts(const char* first, const char* second) override;

    // PanelMessageSink
    void appendMessageChar(uint8_t character) override;
    void flushMessages() override;
    void appendMessageText(const char* text) override;
    void setAdvisorTimeout(int advisor, int timeout) override;
    void setAdvisorFace(int advisor, int32_t picture, const char* type) override;
    void showAdvisorMessage(int advisor, const char* text) override;
    void closeAdvisor(int advisor) override;
    void sendQueuedCommands() override;
    void enablePanelButtons() override;

    // CoreMessageSink
    void playEffect(int32_t sound, int x, int y, int z) override;
    void playMusic(const char* track) override;
    void stopSound() override;
    // Only a question: playEffect and playMusic record their calls whatever the switches say, so
    // any muting is up to the caller.
    bool soundEffectsOn() override { return answers.soundEffectsOn; }
    bool musicOn() override { return answers.musicOn; }
    bool advertisementsOn() override { return answers.advertisementsOn; }
    void setAreaCode(int32_t code) override;
    void startCatalogMessage(int message) override;
    // Takes parameter bytes up to a 0, as a catalogue message does.
    bool emitCatalogByte(uint8_t parameter) override;
    void beginAbilitiesList() override;
    void addLearnedAbility(const char* name, uint8_t level, uint8_t flags, int ability) override;
    void endAbilitiesList() override;
    void resetHostPrefs() override;
    void offerHostPrefs(uint32_t mask) override;
    void beginDraw(const Rect& area) override;
    void endDraw() override;
    void postQuitMessage() override;
    bool awaitingFirstRedraw() override { return answers.awaitingFirstRedraw; }
    void clearAwaitingFirstRedraw() override;

    // CommandSender
    CommandSender& sendByte(uint8_t byte) override;
    CommandSender& sendString(const char* text) override;

  protected:
    // Every call arrives here; the default keeps its line in calls.
    virtual void record(const char* name, std::initializer_list<Arg> args);

  private:
    // Maps ground to 0 and any other value to 1, so the index stays inside the two-element arrays
    // of Answers. A third PilePlace would share the counter's flags until both the arrays and this
    // mapping grow.
    static int placeIndex(PilePlace place) { return place == PilePlace::ground ? 0 : 1; }
};
