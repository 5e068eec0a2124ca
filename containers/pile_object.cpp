/*
 * Holds the host's listings for the ground and the counter in fixed arrays and shows five entries
 * of each at a time. Piles come in through appendEntry, the opened pile's items through addItem.
 * Cells point straight into the arrays, so they have to be assigned again after filling or
 * scrolling. Takes queued by the drag of a whole pile go out from addItem as the item codes
 * arrive. The measures of a scroll strip's thumb are worked out at the end.
 */
#include "containers/pile_object.h"

#include "containers/item_code.h"
#include "containers/player_holdings.h"
#include "frontend/services/surface.h"

#include <cstdio>
#include <cstring>

PileObject* groundPile = nullptr;
PileObject* counterPile = nullptr;
uint32_t lastPileNumber = 0;

// The height is 82 * 4 + 64 = 392. emptyEntries is called instead of reset, because reset goes
// through cell(), which is still pure virtual while this constructor runs.
PileList::PileList() {
    setSize(4 + 64, cellGap * (visibleCells - 1) + 64);
    emptyEntries();
}

void PileList::reset() {
    emptyEntries();
    for (int i = 0; i < visibleCells; ++i)
        cell(i).setEntry(nullptr);
}

// Also forgets the opened pile's number and switches drawing off, so both have to be set again
// once the list is refilled.
void PileList::emptyEntries() {
    currentNumber = PileEntry::noNumber;
    used = 0;
    firstVisible = 0;
    drawEnabled = false;
    for (PileEntry& entry : entries) {
        entry.number = PileEntry::noNumber;
        entry.count = 0;
        entry.code = emptyItemCode;
    }
}

bool PileList::append(uint8_t number, uint16_t code, uint8_t count, const ActionMask& mask) {
    if (used >= capacity)
        return false;
    PileEntry& entry = entries[static_cast<std::size_t>(used++)];
    entry.number = number;
    entry.count = count;
    entry.code = code;
    entry.mask = mask;
    return true;
}

void PileList::storeCorpseCount(int32_t corpses) {
    for (int i = 0; i < used; ++i) {
        PileEntry& entry = entries[static_cast<std::size_t>(i)];
        if (entry.code == 0)
            return;
        if (entry.code == corpseItemCode) {
            entry.count = corpses;
            return;
        }
    }
}

void PileList::draw(const Rect& area) {
    if (drawEnabled)
        VXComposite::draw(area);
}

void PileList::endCellDrags() {
    for (int i = 0; i < visibleCells; ++i)
        cell(i).endDrag();
}

void PileList::assignCells() {
    for (int i = 0; i < visibleCells; ++i) {
        const int index = firstVisible + i;
        cell(i).setEntry(index < used ? &entries[static_cast<std::size_t>(index)] : nullptr);
    }
}

void PileList::scrollTo(int first) {
    PortKeeper keep;
    refresh();
    firstVisible = first;
    // Drags end before the cells change entries; otherwise a drag begun on one entry would go on
    // with another.
    endCellDrags();
    assignCells();
    draw(boundsRect);
}

// No upper bound: the strip never asks for more than the entries allow.
void PileList::scrollForward(int32_t n) {
    scrollTo(firstVisible + n);
}

void PileList::scrollBack(int32_t n) {
    scrollTo(firstVisible - n < 0 ? 0 : firstVisible - n);
}

void PileList::publishCurrentNumber() const {
    lastPileNumber = static_cast<uint32_t>(currentNumber);
}

void PileList::clearLastPileNumber() {
    lastPileNumber = 0;
}

PileObject::PileObject(char kind) : entryList(kind), slotList(kind), pileKind(kind) {}

void PileObject::appendEntry(uint8_t number, uint16_t code, uint8_t count, const ActionMask& mask) {
    if (code != coinItemCode)
        entryList.append(number, code, count, mask);
}

void PileObject::setQueuedText(const char* text) {
    std::snprintf(queuedText, sizeof queuedText, "%s", text ? text : "");
}

// With 3 takes pending, an item of count 2 gets two takes, each with its follow-up move. Its count
// is then 0, so it is not listed, and the third take waits for the next item. One look goes out
// after the loop, not one per take.
void PileObject::addItem(uint16_t code, uint8_t count) {
    if (code == coinItemCode || slotList.count() >= PileList::capacity)
        return;
    while (pendingTakes > 0) {
        char text[sizeof queuedText + 8];
        std::snprintf(text, sizeof text, "%s%u\r", queuedText, code);
        sendPrefixedCommand(text);
        count = count > 0 ? static_cast<uint8_t>(count - 1) : 0;
        --pendingTakes;
        lookPending = true;
        if (followUpSource) {
            sendMoveCommand(followUpSource, followUpTarget, -1);
            if (followUpSource == 'U')
                break;
        }
        if (count == 0)
            break;
    }
    if (lookPending) {
        const char look[] = {'l', 'o', 'o', 'k', ' ', pileKind, '\r', 0};
        sendPrefixedCommand(look);
        lookPending = false;
    }
    // Items carry the host's pile number itself, not the number minus one as in entryList, so
    // PileSlotView can hand it to pileCount unchanged.
    if (count != 0)
        slotList.append(static_cast<uint8_t>(entryList.currentNumber), code, count, ActionMask{});
}

int PileObject::pileCount(int n) const {
    for (int i = 0; i < entryList.count(); ++i)
        if (entryList.entry(i).number + 1 == n)
            return entryList.entry(i).count;
    return 0;
}

void PileObject::redrawLists() {
    LockSurface();
    {
        // The inner block makes keep end before the surface is unlocked.
        PortKeeper keep;
        PileList* lists[] = {&entryList, &slotList};
        for (PileList* list : lists)
            for (int i = 0; i < PileList::visibleCells; ++i)
                if (list->cell(i).isShowing())
                    list->cell(i).initAnimation();
        for (PileList* list : lists)
            if (list->isShowing()) {
                list->refresh();
                list->drawVisible(emptyRect);
            }
    }
    UnlockSurface(0);
}

ScrollGeometry ScrollGeometry::forCount(int32_t count, int32_t maxPosition, int32_t troughHeight,
                                        int32_t segmentHeight) {
    ScrollGeometry g;
    if (segmentHeight <= 0)
        segmentHeight = 1;
    if (count > PileList::visibleCells) {
        g.steps = count - PileList::visibleCells;
        // For 25 entries, maxPosition 40, trough 200 and segments of 8: steps is 20, t is 2, the
        // fraction 0.5 and the thumb 100. That holds 12 whole segments, so travel is 200 - 96 =
        // 104 and a step is 5.2 pixels. Travel counts whole segments, not thumbLength.
        const int32_t t = maxPosition / g.steps;
        // With no whole step per entry the thumb has no length.
        const float fraction = t > 0 ? static_cast<float>(100 - 100 / t) * 0.01f : 0.0f;
        g.thumbLength = static_cast<int32_t>(static_cast<float>(troughHeight) * fraction);
        g.segmentCount = g.thumbLength / segmentHeight;
        g.travel = troughHeight - g.segmentCount * segmentHeight;
        g.pixelsPerStep = static_cast<float>(g.travel) / static_cast<float>(g.steps);
    } else {
        // Everything fits, so the thumb fills the trough; steps stays 1 and travel 0 from their
        // defaults.
        g.thumbLength = troughHeight;
        g.segmentCount = troughHeight / segmentHeight;
    }
    return g;
}
