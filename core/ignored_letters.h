// Receivers that take the host stream's letters and do nothing with them,
// for the parts of the game not built yet: the player's holdings with the
// container and pile windows (their receiver is PlayerHoldings) and the
// character record with its status widgets, shop, trainer, bank and choice
// dialog (their receiver is CharacterRecord). Questions answer the neutral
// value: no window open, no look pending, no flags.
#pragma once

#include "core/character_message_sink.h"
#include "core/holdings_message_sink.h"
#include "core/morvane_app.h"

// Stands where PlayerHoldings will receive.
class IgnoredHoldingsLetters final : public HoldingsMessageSink {
  public:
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
};

// Stands where CharacterRecord will receive.
class IgnoredCharacterLetters final : public CharacterMessageSink {
  public:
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
};

// The holdings as the application sees them until PlayerHoldings stands:
// no container windows to save, letters ignored.
class AbsentHoldings final : public GameHoldings {
  public:
    void saveAndCloseWindows() override {}
    HoldingsMessageSink& holdingsSink() override { return letters; }

  private:
    IgnoredHoldingsLetters letters;
};

// The character as the application sees it until CharacterRecord stands.
class AbsentCharacter final : public GameCharacter {
  public:
    CharacterMessageSink& characterSink() override { return letters; }

  private:
    IgnoredCharacterLetters letters;
};
