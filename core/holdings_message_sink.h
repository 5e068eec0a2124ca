// What the host stream tells the player's holdings: container slots, coin
// counts, the ground and counter piles and their windows. The containers
// implement it; the parser calls it.
//
// Ranges the implementation may rely on (the parser never passes others):
// - sack slot 0..29, belt and pouch slot 0..4, locker slot 0..19, inventory slot 0..14;
// - pile number 0..254 (a pile list itself ignores entries past its 255th).
#pragma once

#include "core/action_mask.h"

#include <cstdint>

namespace holdingsranges {
constexpr int sackSlotCount = 30;
constexpr int beltSlotCount = 5;
constexpr int pouchSlotCount = 5;
constexpr int lockerSlotCount = 20;
constexpr int inventorySlotCount = 15;
constexpr int pileNumberCount = 255;
} // namespace holdingsranges

enum class PilePlace : uint8_t { ground, counter };

class HoldingsMessageSink {
  public:
    virtual ~HoldingsMessageSink() = default;

    // Item code 0x2020 is the empty slot.
    virtual void setSackSlot(int slot, uint16_t code, const ActionMask& mask) = 0;
    virtual void setBeltSlot(int slot, uint16_t code) = 0;
    virtual void setPouchSlot(int slot, uint16_t code) = 0;
    virtual void setLockerSlot(int slot, uint16_t code, const ActionMask& mask) = 0;
    // Code 0 is stored as the empty code.
    virtual void setInventorySlot(int slot, uint16_t code, const ActionMask& mask) = 0;
    virtual void setLockerAvailable(bool available) = 0;
    virtual void setGroundCoins(int32_t count) = 0;
    virtual void setSackCoins(int32_t count) = 0;
    virtual void setCounterCoins(int32_t count) = 0;
    virtual void setCorpseCount(int32_t count) = 0;
    virtual void checkSackSounds() = 0;
    virtual void resetSlots() = 0;
    // The holdings update that the client ignores.
    virtual void noOpUpdate1(uint8_t value) = 0;
    virtual void noOpUpdate2(uint8_t value) = 0;
    virtual void noOpUpdate3(uint8_t value, uint16_t word) = 0;

    virtual void clearPileEntries(PilePlace place) = 0;
    virtual void appendPileEntry(PilePlace place, int pileNumber, uint16_t code, uint8_t count,
                                 const ActionMask& mask) = 0;
    virtual void clearPileItems(PilePlace place) = 0;
    virtual void setPileNumber(PilePlace place, uint8_t number) = 0;
    virtual void addPileItem(PilePlace place, uint16_t code, uint8_t count) = 0;

    // The ground or counter window.
    virtual bool pileWindowOpen(PilePlace place) = 0;
    virtual void clearEntryStrip(PilePlace place) = 0;
    virtual void clearItemStrip(PilePlace place) = 0;
    virtual void refreshEntries(PilePlace place) = 0;
    virtual void refreshItems(PilePlace place) = 0;
    // Creates the window at its saved position (also while it is open).
    virtual void openPileWindow(PilePlace place) = 0;
    // Set while the client asked the host to look at the ground or the counter.
    virtual bool lookPending(PilePlace place) = 0;
    virtual void clearLookPending(PilePlace place) = 0;
    // Destroys and forgets the ground window when it is open.
    virtual void closeGroundWindow() = 0;

    virtual void openServiceWindow() = 0;
    virtual void openSkillsWindow(uint32_t value) = 0;
    virtual bool corpseSearchRunning() = 0;
    virtual void stepCorpseSearch() = 0;
    // The number of the pile last acted on, 0 for none.
    virtual uint32_t lastPileNumber() = 0;
    virtual void clearLastPileNumber() = 0;
};
