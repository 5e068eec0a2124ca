// Receivers of every host letter that drop each call and answer every
// question with nothing (no window open, nothing pending, all switches off),
// for measuring the parser alone.
#pragma once

#include "core/host_message_sinks.h"

class DiscardingHostSink : public AllHostMessageSinks {
  public:
    // MapMessageSink
    void setTerrain(int, uint16_t) override {}
    void setSecondTerrain(int, uint16_t) override {}
    void setAdornment(int, uint16_t) override {}
    void setSecondAdornment(int, uint16_t) override {}
    void setCellId(int, uint16_t) override {}
    void setMultiPart(int, int) override {}
    void setLayerEntry(MapLayer, int, uint16_t, bool) override {}
    void markLayerDirty(MapLayer) override {}
    void addCellItem(int, uint16_t) override {}
    void removeCellItem(int, uint16_t) override {}
    void setCellFlags(int, uint8_t) override {}
    void applyLightData(const uint8_t*, int) override {}
    void markDirty(int) override {}
    void redrawDirty(bool) override {}
    void startLightTimer() override {}
    void clearArea() override {}
    void clearCritters() override {}
    void removeCritter(int) override {}
    void setCritter(const CritterFields&) override {}
    void beginCritterUpdate() override {}
    void updateCritter(int, int, int, uint16_t, int, int, int) override {}
    void setCritterId(int, uint32_t) override {}
    void noteCombatResult(int, int32_t, int) override {}
    uint16_t selectedCritterFlags() override { return 0; }
    int32_t shopKeeperPicture() override { return 0; }
    // HoldingsMessageSink
    void setSackSlot(int, uint16_t, const ActionMask&) override {}
    void setBeltSlot(int, uint16_t) override {}
    void setPouchSlot(int, uint16_t) override {}
    void setLockerSlot(int, uint16_t, const ActionMask&) override {}
    void setInventorySlot(int, uint16_t, const ActionMask&) override {}
    void setLockerAvailable(bool) override {}
    void setGroundCoins(int32_t) override {}
    void setSackCoins(int32_t) override {}
    void setCounterCoins(int32_t) override {}
    void setCorpseCount(int32_t) override {}
    void checkSackSounds() override {}
    void resetSlots() override {}
    void noOpUpdate1(uint8_t) override {}
    void noOpUpdate2(uint8_t) override {}
    void noOpUpdate3(uint8_t, uint16_t) override {}
    void clearPileEntries(PilePlace) override {}
    void appendPileEntry(PilePlace, int, uint16_t, uint8_t, const ActionMask&) override {}
    void clearPileItems(PilePlace) override {}
    void setPileNumber(PilePlace, uint8_t) override {}
    void addPileItem(PilePlace, uint16_t, uint8_t) override {}
    bool pileWindowOpen(PilePlace) override { return false; }
    void clearEntryStrip(PilePlace) override {}
    void clearItemStrip(PilePlace) override {}
    void refreshEntries(PilePlace) override {}
    void refreshItems(PilePlace) override {}
    void openPileWindow(PilePlace) override {}
    bool lookPending(PilePlace) override { return false; }
    void clearLookPending(PilePlace) override {}
    void closeGroundWindow() override {}
    void openServiceWindow() override {}
    void openSkillsWindow(uint32_t) override {}
    bool corpseSearchRunning() override { return false; }
    void stepCorpseSearch() override {}
    uint32_t lastPileNumber() override { return 0; }
    void clearLastPileNumber() override {}
    // CharacterMessageSink
    void setHealth(int32_t) override {}
    void setMaxHealth(int32_t) override {}
    void setEnergy(int32_t) override {}
    void setMaxEnergy(int32_t) override {}
    void setLevel(int32_t) override {}
    void setEncumbrance(int32_t) override {}
    void setCounterValue(double) override {}
    void setStatusFlags(uint8_t) override {}
    uint8_t statusFlags() override { return 0; }
    void setAttribute(int, uint8_t) override {}
    void setEffectByte(int, uint8_t) override {}
    void setClassMask(uint16_t) override {}
    void setSex(int, uint8_t) override {}
    void setName(const char*) override {}
    void bumpSkillCounter(uint8_t) override {}
    void setFigurePicture(int32_t) override {}
    void setFigureFrame(uint8_t) override {}
    void setFigureVariant(int32_t) override {}
    int32_t figureValue() override { return 0; }
    void setAdvisorPicture(int32_t) override {}
    int32_t advisorPicture() override { return 0; }
    void reset() override {}
    void setHeldItem(Hand, uint16_t) override {}
    void setHostReady(bool) override {}
    void clearShopStock() override {}
    void addShopRow(uint16_t, uint32_t, const ActionMask&) override {}
    bool trainerWindowOpen() override { return false; }
    void setTrainerValue(uint8_t, float) override {}
    void refreshTrainerGold() override {}
    bool bankDialogOpen() override { return false; }
    void refreshBankWelcome() override {}
    void closeServiceWindows() override {}
    void openChoiceDialog(int, uint32_t, uint32_t, const char*, const char*) override {}
    void addChoiceOption(const char*) override {}
    void showChoiceDialog() override {}
    int adWindowState() override { return 0; }
    void setAdTexts(const char*, const char*) override {}
    // PanelMessageSink
    void appendMessageChar(uint8_t) override {}
    void flushMessages() override {}
    void appendMessageText(const char*) override {}
    void setAdvisorTimeout(int, int) override {}
    void setAdvisorFace(int, int32_t, const char*) override {}
    void showAdvisorMessage(int, const char*) override {}
    void closeAdvisor(int) override {}
    void sendQueuedCommands() override {}
    void enablePanelButtons() override {}
    // CoreMessageSink
    void playEffect(int32_t, int, int, int) override {}
    void playMusic(const char*) override {}
    void stopSound() override {}
    bool soundEffectsOn() override { return false; }
    bool musicOn() override { return false; }
    bool advertisementsOn() override { return false; }
    void setAreaCode(int32_t) override {}
    void startCatalogMessage(int) override {}
    bool emitCatalogByte(uint8_t) override { return false; }
    void beginAbilitiesList() override {}
    void addLearnedAbility(const char*, uint8_t, uint8_t, int) override {}
    void endAbilitiesList() override {}
    void resetHostPrefs() override {}
    void offerHostPrefs(uint32_t) override {}
    void beginDraw() override {}
    void endDraw() override {}
    void postQuitMessage() override {}
    bool awaitingFirstRedraw() override { return false; }
    void clearAwaitingFirstRedraw() override {}
    // CommandSender
    CommandSender& sendByte(uint8_t) override { return *this; }
    CommandSender& sendString(const char*) override { return *this; }
};
