// The client's copy of the player's own character as the host last described
// it: health and energy with their maxima, level, class, the attribute bytes,
// skill progress, effects, name and figure. It keeps the readouts that show
// them in step and makes the character's sounds: rank changes, level changes,
// the reminder while no class is chosen, and the death prompt.
#pragma once

#include "containers/holdings_links.h"
#include "core/character_message_sink.h"
#include "map/map_links.h"

#include <cstdint>

class AdWindow;
class AdvisorManager;
class CommerceWindows;
class Callback;
class CountersPanel;
class EffectSlot;
class EncumbranceIndicator;
class EnergyGauge;
class StatusPanel;
class TitleLine;
class VXPlainShell;
class HealthGauge;
class PendingCellDraw;

// Sound records of the character ("SNDS").
namespace charactersound {
constexpr int32_t classReminder = 10000;
constexpr int32_t levelUp = 10007;
constexpr int32_t levelDown = 10008;
} // namespace charactersound

class CharacterRecord final : public CharacterMessageSink, public PlayerFigureSource, public HandSlots {
  public:
    static constexpr int32_t attributeCount = characterranges::attributeCount;
    static constexpr int32_t progressCount = 17;
    static constexpr int32_t effectByteCount = characterranges::effectByteCount;
    static constexpr uint16_t fallbackFigure = 9763;
    // 300 seconds between reminders; put off by 20 seconds while the map's
    // pending cell draw is armed.
    static constexpr uint32_t reminderPeriod = 30000;
    static constexpr uint32_t reminderDelay = 2000;
    static constexpr uint8_t deadFlag = 0x40;

    CharacterRecord();
    ~CharacterRecord() override;
    CharacterRecord(const CharacterRecord&) = delete;
    CharacterRecord& operator=(const CharacterRecord&) = delete;

    // CharacterMessageSink
    void setHealth(int32_t value) override;
    void setMaxHealth(int32_t value) override;
    void setEnergy(int32_t value) override;
    void setMaxEnergy(int32_t value) override;
    void setLevel(int32_t value) override;
    void setEncumbrance(int32_t value) override;
    void setCounterValue(double value) override;
    void setStatusFlags(uint8_t flags) override;
    uint8_t statusFlags() override { return statusBits; }
    void setAttribute(int index, uint8_t value) override;
    void setEffectByte(int index, uint8_t value) override;
    void setClassMask(uint16_t mask) override;
    void setSex(int form, uint8_t value) override;
    void setName(const char* text) override;
    void bumpSkillCounter(uint8_t skill) override;
    void setFigurePicture(int32_t picture) override { figureId = static_cast<uint32_t>(picture); }
    void setFigureFrame(uint8_t frame) override { figureFrame = frame; }
    void setFigureVariant(int32_t variant) override;
    int32_t figureValue() override { return static_cast<int32_t>(figureVariant); }
    void setAdvisorPicture(int32_t picture) override { advisorFace = static_cast<uint32_t>(picture); }
    int32_t advisorPicture() override { return static_cast<int32_t>(advisorFace); }
    void reset() override;
    void setHeldItem(Hand hand, uint16_t code) override;
    void setHostReady(bool ready) override;
    // The shop, trainer, bank and choice windows: passed to the commerce
    // windows once the application made them; closed and kept nothing before.
    void clearShopStock() override;
    void addShopRow(uint16_t code, uint32_t price, const ActionMask& mask) override;
    bool trainerWindowOpen() override;
    void setTrainerValue(uint8_t skill, float value) override;
    void refreshTrainerGold() override;
    bool bankDialogOpen() override;
    void refreshBankWelcome() override;
    void closeServiceWindows() override;
    void openChoiceDialog(int optionCount, uint32_t firstValue, uint32_t secondValue, const char* body,
                          const char* leaveText) override;
    void addChoiceOption(const char* text) override;
    void showChoiceDialog() override;
    CommerceWindows* commerce = nullptr;
    // The main screen's shell, once the application made it: its advertisement state.
    int adWindowState() override;
    AdWindow* mainWindow = nullptr;
    void setAdTexts(const char* pictureAddress, const char* linkAddress) override;

    // HandSlots: the items in the hands and the widgets a drop lands on.
    uint16_t leftHandCode() override;
    uint16_t rightHandCode() override;
    VXWidget* leftHandView() override;
    VXWidget* rightHandView() override;
    VXWidget* figureView() override;

    // PlayerFigureSource: what the map draws of the player.
    PlayerFigure playerFigure() override;

    // The map's tick timer picks the idle pose: 3, 8, 9 or 10.
    void setState(uint8_t value);
    // The class reminder's idle step.
    void classReminderTick();
    // Due when the period has run out, or at once to clear a played flag.
    int32_t classReminderDue(int32_t now) const;
    // Does nothing; the start-up calls it when a preference word is set.
    void startupHook() {}
    bool reminderActive() const { return classReminder != nullptr; }

    uint8_t sex = 0;
    uint32_t figureVariant = 0;
    uint32_t advisorFace = 0;
    uint32_t figureId = fallbackFigure;
    uint16_t reminderPlayed = 0;
    double counterValue = 0.0;
    uint16_t deathPromptShown = 0;
    int32_t health = 0;
    int32_t maxHealth = 0;
    int32_t energy = 0;
    int32_t maxEnergy = 0;
    uint8_t encumbrance = 0;
    uint32_t level = 0;
    uint32_t classMask = 0;
    uint32_t ageIndex = 0;
    uint8_t statusBits = 0;
    uint8_t figureFrame = 0;
    uint8_t state = 3;
    uint8_t attributes[attributeCount] = {};
    uint8_t skillProgress[progressCount] = {};
    uint8_t effects[effectByteCount] = {};
    char name[characterranges::nameLength + 2] = {};
    uint32_t reminderTime = 0;

    // Not owned; set by the application. Without them the prompt is not
    // shown and the attribute's cell draw is skipped.
    AdvisorManager* advisors = nullptr;
    PendingCellDraw* pendingCellDraw = nullptr;

    // The character sheets: nothing opens while one is open.
    void openAttributesSheet();
    void openSkillsSheet();
    void closeAttributesSheet();
    void closeSkillsSheet();
    VXPlainShell* attributesSheet = nullptr;
    VXPlainShell* skillsSheet = nullptr;
    TitleLine* titleLine = nullptr;

    // Refills the 15 effect slots from the effect bits.
    void rebuildEffectsList();

    static constexpr int32_t effectSlotCount = 15;
    // Owned; the main panel places them.
    HealthGauge* healthGauge;
    EnergyGauge* energyGauge;
    StatusPanel* statusPanel;
    EncumbranceIndicator* encumbranceIndicator;
    EffectSlot* effectSlots[effectSlotCount];
    // The status panel's counters readout.
    CountersPanel* countersPanel;

  private:
    void removeReminder();
    VXPlainShell* buildSheet(uint16_t backgroundNumber, void (CharacterRecord::*close)());
    void retireSheet(VXPlainShell*& sheet);
    void dropRetiredSheet();

    VXPlainShell* retiredSheet = nullptr;
    Callback* classReminder = nullptr; // owned
};

class VXWidget;
// Takes an owned widget out of the composite the main panel put it in, then
// deletes it.
void releaseWidget(VXWidget* widget);

// The last value stored for each attribute byte since start-up; never reset.
// It decides the rank sounds.
extern uint8_t previousAttributes[CharacterRecord::attributeCount];
