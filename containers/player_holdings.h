// The player's belongings as the host last described them: the cells of the
// five containers, the coins, the corpses on the ground, whether a locker is
// reachable and the looks awaiting an answer; and the commands that move
// items between containers and hands.
#pragma once

#include "containers/item_slot_view.h"
#include "core/holdings_message_sink.h"

#include <array>
#include <cstdint>

class ContainerWindow;
class PileWindow;
class CorpseSearchDialog;
class SackWindow;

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

    // The container windows: created at their saved place, or raised.
    void openInventoryWindow();
    void openBeltWindow();
    void openLockerWindow();
    void openSackWindow();
    void openPouchWindow();
    // Closed when open, else opened.
    void toggleInventoryWindow();
    void toggleBeltWindow();
    void toggleLockerWindow();
    void toggleSackWindow();
    void togglePouchWindow();
    // The shells the drop rules compare with; null while closed.
    VXWidget* inventoryDropWidget() const;
    VXWidget* beltDropWidget() const;
    VXWidget* pouchDropWidget() const;
    VXWidget* lockerDropWidget() const;
    VXWidget* sackDropWidget() const;
    VXWidget* groundDropWidget() const;
    VXWidget* counterDropWidget() const;
    SackWindow* openSack() const;
    PileWindow* openPile(PilePlace place) const;
    // The ground and counter windows: created at their saved place, or raised.
    void openGroundWindow();
    void openCounterWindow();
    // The animation level changed: every shown cell starts again.
    void restartAnimations();
    // The same, then every container window whose open flag the preferences
    // hold opens at its saved place (an open one is raised).
    void reopenSavedWindows();
    // At shutdown: the open flags of the preferences say which windows were
    // open; every window closes, saving its place.
    void saveAndCloseWindows();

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

    // Starts the search of every corpse on the ground unless one runs;
    // answers whether it started.
    bool startCorpseSearch();
    // The running search, null when none; it clears this when it ends.
    CorpseSearchDialog* corpseSearch = nullptr;

    // Null while closed; a window clears its own pointer when it goes.
    ContainerWindow* inventoryWindow = nullptr;
    ContainerWindow* beltWindow = nullptr;
    ContainerWindow* pouchWindow = nullptr;
    ContainerWindow* lockerWindow = nullptr;
    ContainerWindow* sackWindow = nullptr;
    ContainerWindow* groundWindow = nullptr;
    ContainerWindow* counterWindow = nullptr;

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
};

// Sends one text that begins with the prefix byte: the source letter (the
// locker as a source is written "LTO"), 'T', the target letter, a blank and
// the slot when the slot is not -1, and a carriage return. Letters: S sack,
// B belt, P pouch, K locker as a source, L locker as a target, C counter,
// G ground, U the inventory, R and L the hands.
void sendMoveCommand(char source, char target, int16_t slot);

// Every event on an item cell drops the takes queued on the ground and
// counter piles.
void clearQueuedPileTakes();

// Sends the prefix byte, then the text, as two sends.
void sendPrefixedCommand(const char* text);

// The one holdings of the game, made by the application; null without one.
extern PlayerHoldings* playerHoldings;
