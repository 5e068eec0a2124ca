// What the host stream tells the character, commerce and dialog windows: the
// character record and status panel, the hands, the shop stock, the trainer
// and bank windows, the choice dialog and the advertisement window. The
// character subsystem implements it; the parser calls it.
//
// Ranges the implementation may rely on (the parser never passes others):
// - attribute 0..49, effect byte 0..31; a name of at most 15 characters;
// - at most 13 shop rows follow one clearShopStock;
// - a choice dialog of 0..8 options, and at most that many addChoiceOption
//   calls before showChoiceDialog.
#pragma once

#include "core/action_mask.h"

#include <cstdint>

namespace characterranges {
constexpr int attributeCount = 50;
constexpr int effectByteCount = 32;
constexpr int nameLength = 15;
constexpr int shopRowCount = 13;
constexpr int choiceOptionCount = 8;
} // namespace characterranges

enum class Hand : uint8_t { right, left };

class CharacterMessageSink {
  public:
    virtual ~CharacterMessageSink() = default;

    virtual void setHealth(int32_t value) = 0;
    virtual void setMaxHealth(int32_t value) = 0;
    virtual void setEnergy(int32_t value) = 0;
    virtual void setMaxEnergy(int32_t value) = 0;
    virtual void setLevel(int32_t value) = 0;
    virtual void setEncumbrance(int32_t value) = 0;
    virtual void setCounterValue(double value) = 0;
    virtual void setStatusFlags(uint8_t flags) = 0;
    // The status flags as last set.
    virtual uint8_t statusFlags() = 0;
    virtual void setAttribute(int index, uint8_t value) = 0;
    virtual void setEffectByte(int index, uint8_t value) = 0;
    virtual void setClassMask(uint16_t mask) = 0;
    // form: 1 for the first form of the field, 0 for the second.
    virtual void setSex(int form, uint8_t value) = 0;
    // The text is only valid during the call.
    virtual void setName(const char* name) = 0;
    virtual void bumpSkillCounter(uint8_t skill) = 0;
    virtual void setFigurePicture(int32_t picture) = 0;
    virtual void setFigureFrame(uint8_t frame) = 0;
    virtual void setFigureVariant(int32_t variant) = 0;
    // Non-zero keeps the figure letter from choosing the variant and the advisor picture.
    virtual int32_t figureValue() = 0;
    virtual void setAdvisorPicture(int32_t picture) = 0;
    virtual int32_t advisorPicture() = 0;
    // Clears the host-supplied values and resets the gauges.
    virtual void reset() = 0;
    virtual void setHeldItem(Hand hand, uint16_t code) = 0;
    // The ready indicator of the status panel's counters.
    virtual void setHostReady(bool ready) = 0;

    virtual void clearShopStock() = 0;
    // Fills the next row of the stock.
    virtual void addShopRow(uint16_t code, uint32_t price, const ActionMask& mask) = 0;
    virtual bool trainerWindowOpen() = 0;
    virtual void setTrainerValue(uint8_t skill, float value) = 0;
    virtual void refreshTrainerGold() = 0;
    virtual bool bankDialogOpen() = 0;
    virtual void refreshBankWelcome() = 0;
    // Closes and deletes the choice dialog, the trainer window, the bank
    // dialog and the shop window, those that exist.
    virtual void closeServiceWindows() = 0;

    // Resets the open choice dialog with these values, or builds one. The
    // texts are only valid during the call.
    virtual void openChoiceDialog(int optionCount, uint32_t firstValue, uint32_t secondValue,
                                  const char* body, const char* leaveText) = 0;
    virtual void addChoiceOption(const char* text) = 0;
    virtual void showChoiceDialog() = 0;

    // The main window's advertisement state: 3 finished, 4 closed.
    virtual int adWindowState() = 0;
    virtual void setAdTexts(const char* first, const char* second) = 0;
};
