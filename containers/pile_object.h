// The piles on the ground under the player and on the shop counter: the
// host's listing of the piles lying there, the items of the one pile the
// player opened, and the takes queued by a pile drag that the item listing
// drains. Fixed arrays: no allocation while listings arrive.
#pragma once

#include "core/action_mask.h"

#include <array>
#include <cstdint>

struct PileEntry {
    static constexpr uint8_t noNumber = 0xff;
    uint8_t number = 0;
    uint8_t count = 0;
    uint16_t code = 0;
    ActionMask mask;
};

class PileList {
  public:
    static constexpr int capacity = 255;
    static constexpr int visibleCells = 5;

    PileList() { reset(); }
    void reset();
    // Appends unless full; answers whether it did.
    bool append(uint8_t number, uint16_t code, uint8_t count, const ActionMask& mask);
    int count() const { return used; }
    const PileEntry& entry(int index) const { return entries[static_cast<std::size_t>(index)]; }
    int firstVisible = 0;
    int32_t currentNumber = PileEntry::noNumber;
    bool drawEnabled = false;

  private:
    std::array<PileEntry, capacity> entries;
    int used = 0;
};

class PileObject {
  public:
    // kind: 'g' the ground, 'c' the counter.
    explicit PileObject(char kind);

    char kind() const { return pileKind; }
    void clearEntries() { entryList.reset(); }
    void clearItems() { slotList.reset(); }
    // A pile lying here (number: the host's pile number minus one); coins
    // are shown apart and never listed.
    void appendEntry(uint8_t number, uint16_t code, uint8_t count, const ActionMask& mask);
    void setCurrentNumber(int32_t number) { entryList.currentNumber = number; }
    int32_t currentNumber() const { return entryList.currentNumber; }
    // An item of the opened pile: queued takes go out for it first.
    void addItem(uint16_t code, uint8_t count);
    // The count of the pile the host numbers n; 0 when it is not listed.
    int pileCount(int n) const;
    void setPendingTakes(int32_t n) { pendingTakes = n; }
    int32_t queuedTakes() const { return pendingTakes; }
    // The take's text up to the item code.
    void setQueuedText(const char* text);
    void setFollowUpMove(char source, char target) {
        followUpSource = source;
        followUpTarget = target;
    }
    void setLookPending(bool value) { lookPending = value; }

    PileList entryList;
    PileList slotList;

  private:
    char pileKind;
    bool lookPending = false;
    int32_t pendingTakes = 0;
    char followUpSource = 0;
    char followUpTarget = 0;
    char queuedText[256] = {};
};

// The ground's and the counter's piles, made by the application.
extern PileObject* groundPile;
extern PileObject* counterPile;
// The host number of a pile whose item listing is to be asked for again
// when the next item listing arrives; 0 for none.
extern uint32_t lastPileNumber;

// The thumb of a scroll strip over a list of count entries, five shown.
struct ScrollGeometry {
    int32_t steps = 1;
    float pixelsPerStep = 0;
    int32_t thumbLength = 0;
    int32_t segmentCount = 0;
    int32_t travel = 0;
    static ScrollGeometry forCount(int32_t count, int32_t maxPosition, int32_t troughHeight,
                                   int32_t segmentHeight);
};
