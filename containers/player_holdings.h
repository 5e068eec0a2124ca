// The player's belongings as the host last described them: the cells of the
// five containers, the coins, the corpses on the ground, whether a locker is
// reachable and the looks awaiting an answer; and the commands that move
// items between containers and hands.
#pragma once

#include "containers/item_slot_view.h"
#include "core/holdings_message_sink.h"

#include <array>
#include <cstdint>

class PlayerHoldings : public HoldingsMessageSink {
  public:
    PlayerHoldings();
    ~PlayerHoldings() override;
    PlayerHoldings(const PlayerHoldings&) = delete;
    PlayerHoldings& operator=(const PlayerHoldings&) = delete;

    // What the host stream sets.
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
    void noOpUpdate1(uint8_t) override {}
    void noOpUpdate2(uint8_t) override {}
    void noOpUpdate3(uint8_t, uint16_t) override {}

    void clearPileEntries(PilePlace place) override;
    void appendPileEntry(PilePlace place, int pileNumber, uint16_t code, uint8_t count,
                         const ActionMask& mask) override;
    void clearPileItems(PilePlace place) override;
    void setPileNumber(PilePlace place, uint8_t number) override;
    void addPileItem(PilePlace place, uint16_t code, uint8_t count) override;

    bool pileWindowOpen(PilePlace place) override;
    void clearEntryStrip(PilePlace place) override;
    void clearItemStrip(PilePlace place) override;
    void refreshEntries(PilePlace place) override;
    void refreshItems(PilePlace place) override;
    void openPileWindow(PilePlace place) override;
    bool lookPending(PilePlace place) override;
    void clearLookPending(PilePlace place) override;
    void closeGroundWindow() override;

    void openServiceWindow() override;
    void openSkillsWindow(uint32_t value) override;
    bool corpseSearchRunning() override;
    void stepCorpseSearch() override;
    uint32_t lastPileNumber() override;
    void clearLastPileNumber() override;

    // Queries of the drop rules and the windows.
    int freeSackSlots() const;
    int freeBeltSlots() const;
    int freePouchSlots() const;
    int freeLockerSlots() const;
    int freeInventorySlots() const;
    int32_t sackCoinCount() const { return sackCoins; }
    int32_t counterCoinCount() const { return counterCoins; }
    int32_t groundCoinCount() const { return groundCoins; }
    int32_t corpses() const { return corpseCount; }
    bool lockerReachable() const { return lockerAvailable; }
    bool specialSackItemHeld() const { return sackHasSpecialItem; }

    // The ground and counter looks: closes an open window, else asks the host
    // to look and lets its answer open the window.
    void toggleGroundView();
    void toggleCounterView();
    void setGroundLookPending() { groundLookPending = true; }
    void setCounterLookPending() { counterLookPending = true; }

    // Asks the host to talk with the selected creature; nothing while a
    // choice dialog is open or when no creature is selected.
    void discussWith();
    // Both hands full: advisor 1 says so and the answer is true.
    bool refuseWhenHandsFull();

    std::array<SackSlotView, holdingsranges::sackSlotCount> sackSlots;
    std::array<BeltSlotView, holdingsranges::beltSlotCount> beltSlots;
    std::array<PouchSlotView, holdingsranges::pouchSlotCount> pouchSlots;
    std::array<LockerSlotView, holdingsranges::lockerSlotCount> lockerSlots;
    std::array<InventorySlotView, holdingsranges::inventorySlotCount> inventorySlots;

  private:
    void sendLook(const char* text);

    bool sackHasSpecialItem = false;
    int32_t sackCoins = 0;
    int32_t counterCoins = 0;
    int32_t groundCoins = 0;
    int32_t corpseCount = 0;
    bool lockerAvailable = false;
    bool groundLookPending = false;
    bool counterLookPending = false;
    uint32_t lastPile = 0;
};

// Sends one text that begins with the prefix byte: the source letter (the
// locker as a source is written "LTO"), 'T', the target letter, a blank and
// the slot when the slot is not -1, and a carriage return. Letters: S sack,
// B belt, P pouch, K locker as a source, L locker as a target, C counter,
// G ground, U the inventory, R and L the hands.
void sendMoveCommand(char source, char target, int16_t slot);

// Sends the prefix byte, then the text, as two sends.
void sendPrefixedCommand(const char* text);

// The one holdings of the game, made by the application; null without one.
extern PlayerHoldings* playerHoldings;
