// The player's holdings in the town: the moves between the hands, the
// containers, the inventory, the locker and the piles of the ground and the
// counter, and the looks at an item.
#include "support/town.h"

#include "support/town_common.h"

#include <algorithm>
#include <cstdlib>

namespace scripted_host {

using namespace town_detail;

// The piles under the player (one a pile), the coins and the corpses there.
std::vector<std::string> Town::ground() const {
    const Cell* here = cellAt(column, row);
    Letter piles('L');
    piles.raw(1);
    int32_t corpses = 0;
    for (size_t i = 0; i < here->items.size(); ++i) {
        piles.raw(static_cast<int32_t>(i) + 1).word(here->items[i]).raw(1);
        corpses += here->items[i] == corpseCode;
    }
    return {piles.raw(0).bytes, Letter('O').raw(5).text(std::to_string(here->coins)).bytes,
            Letter('O').raw(10).text(std::to_string(corpses)).bytes};
}

// The counter's piles: each kind of item with its count, in the order laid down.
std::vector<std::pair<uint16_t, int32_t>> Town::counterPiles() const {
    std::vector<std::pair<uint16_t, int32_t>> list;
    for (uint16_t code : counterTop().items) {
        const auto at =
            std::find_if(list.begin(), list.end(), [code](const auto& p) { return p.first == code; });
        if (at == list.end())
            list.push_back({code, 1});
        else
            ++at->second;
    }
    return list;
}

bool Town::lockerNear() const {
    return column == lockerStand[0] && row == lockerStand[1];
}

bool Town::counterNear() const {
    return counterCell[0] >= 0 && std::abs(counterCell[0] - column) <= 1 &&
           std::abs(counterCell[1] - row) <= 1;
}

// The piles on the counter (one a pile) and its coins; away from the counter
// it shows nothing.
std::vector<std::string> Town::counterLetters() const {
    Letter piles('L');
    piles.raw(2);
    if (counterNear()) {
        const std::vector<std::pair<uint16_t, int32_t>> list = counterPiles();
        for (size_t i = 0; i < list.size(); ++i)
            piles.raw(static_cast<int32_t>(i) + 1).word(list[i].first).raw(list[i].second);
    }
    return {piles.raw(0).bytes,
            Letter('O').raw(9).text(std::to_string(counterNear() ? counterTop().coins : 0)).bytes};
}

// The item in the hand laid on a place's piles, the hand emptied. Coins join
// the coins there, and show as a pile of their own only where none lay.
void Town::putOnPile(Hand hand, std::vector<uint16_t>& items, int32_t& coins) {
    const uint16_t code = hands[hand];
    if (code == coinCode)
        coins += handCoins[hand];
    if (code != coinCode || std::find(items.begin(), items.end(), coinCode) == items.end())
        items.push_back(code);
    emptyHand(hand);
}

// An item of a pile, or amount of its coins (all when there are fewer),
// into an empty hand; the coins' pile goes with the last of them. False when
// the pile holds none of it.
bool Town::takeFromPile(Hand hand, std::vector<uint16_t>& items, int32_t& coins, uint16_t code,
                        std::vector<std::string>& letters, int32_t amount) {
    const auto lying = std::find(items.begin(), items.end(), code);
    if (hands[hand] != emptyCode) {
        letters.push_back(say("hands"));
        return false;
    }
    if (code == coinCode ? coins <= 0 || amount <= 0 : lying == items.end())
        return false;
    const int32_t taken = code == coinCode ? std::min(amount, coins) : 0;
    coins -= taken;
    if (lying != items.end() && (code != coinCode || coins == 0))
        items.erase(lying);
    hands[hand] = code;
    handCoins[hand] = taken;
    letters.push_back(handLetter(hand));
    return true;
}

// An item of the ground under the player, or amount of its coins, into a
// hand; what leaves the ground leaves the map, and the ground's listing follows.
void Town::takeFromGround(Hand hand, uint16_t code, int32_t amount, std::vector<std::string>& letters) {
    Cell& here = *cellAt(column, row);
    if (takeFromPile(hand, here.items, here.coins, code, letters, amount)) {
        const std::vector<std::string> changes = itemChanges(column, row);
        letters.insert(letters.end() - 1, changes.begin(), changes.end());
    }
    for (std::string& letter : ground())
        letters.push_back(std::move(letter));
}

// The same for the counter beside the player: the item leaves the counter's
// cell on the map too; away from the counter nothing is taken.
void Town::takeFromCounter(Hand hand, uint16_t code, int32_t amount, std::vector<std::string>& letters) {
    if (counterNear()) {
        Cell& top = counterTop();
        if (takeFromPile(hand, top.items, top.coins, code, letters, amount)) {
            const std::vector<std::string> changes = itemChanges(counterCell[0], counterCell[1]);
            letters.insert(letters.end() - 1, changes.begin(), changes.end());
        }
    }
    for (std::string& letter : counterLetters())
        letters.push_back(std::move(letter));
}

std::vector<uint16_t>* Town::container(char letter) {
    switch (letter) {
    case 'S':
    case 's':
        return &sack;
    case 'B':
    case 'b':
        return &belt;
    case 'P':
    case 'p':
        return &pouch;
    default:
        return nullptr;
    }
}

void Town::emptyHand(Hand hand) {
    hands[hand] = emptyCode;
    handCoins[hand] = 0;
}

bool Town::putFromHand(Hand hand, char target, std::vector<std::string>& letters) {
    const uint16_t code = hands[hand];
    if (code == emptyCode)
        return true;
    if (target == 'G' || target == 'C') {
        // Onto the ground under the player or the counter beside him, and
        // so onto the map.
        if (target == 'C' && !counterNear()) {
            letters.push_back(say("blocked"));
            return true;
        }
        const std::array<int32_t, 2> at = target == 'G' ? std::array{column, row} : counterCell;
        Cell& place = *cellAt(at[0], at[1]);
        putOnPile(hand, place.items, place.coins);
        for (std::string& letter : itemChanges(at[0], at[1]))
            letters.push_back(std::move(letter));
        letters.push_back(handLetter(hand));
        for (std::string& letter : target == 'G' ? ground() : counterLetters())
            letters.push_back(std::move(letter));
        return true;
    }
    if (target == 'U')
        return wear(hand, letters);
    std::vector<uint16_t>* list = target == 'L' ? &locker : container(target);
    if (!list)
        return false;
    // No locker at hand, or coins and corpses, which no locker keeps.
    if (list == &locker && (!lockerNear() || code == coinCode || code == corpseCode)) {
        letters.push_back(notice(lockerRefusal));
        return true;
    }
    if (code == coinCode && list == &sack) {
        purse += handCoins[hand];
        emptyHand(hand);
        letters.push_back(handLetter(hand));
        letters.push_back(purseLetter());
        return true;
    }
    const auto free = std::find(list->begin(), list->end(), emptyCode);
    if (code == coinCode || free == list->end()) {
        letters.push_back(list == &locker ? notice(lockerFullNotice) : say("full"));
        return true;
    }
    *free = code;
    emptyHand(hand);
    letters.push_back(handLetter(hand));
    letters.push_back(containerLetter(*list));
    return true;
}

// The item in the hand worn: it goes into the first free inventory slot of
// those where it is worn, and the hand is emptied. What is worn nowhere (and
// coins) is refused, and so is an item whose every place is taken already;
// the item stays in the hand.
bool Town::wear(Hand hand, std::vector<std::string>& letters) {
    const uint16_t code = hands[hand];
    if (code == emptyCode)
        return true;
    const auto places = wornAt.find(code);
    if (code == coinCode || places == wornAt.end()) {
        letters.push_back(notice(cannotWearNotice));
        return true;
    }
    const auto free = std::find_if(places->second.begin(), places->second.end(), [&](int32_t slot) {
        return inventory[static_cast<size_t>(slot)] == emptyCode;
    });
    if (free == places->second.end()) {
        letters.push_back(notice(alreadyWearingNotice));
        return true;
    }
    inventory[static_cast<size_t>(*free)] = code;
    emptyHand(hand);
    letters.push_back(handLetter(hand));
    letters.push_back(inventoryLetter(*free));
    return true;
}

bool Town::takeIntoHand(Hand hand, char source, int32_t slot, std::vector<std::string>& letters) {
    std::vector<uint16_t>* list = source == 'I' ? &inventory : source == 'K' ? &locker : container(source);
    if (!list)
        return false;
    if (list == &locker && !lockerNear()) // out of reach: nothing to take
        return true;
    if (slot < 0 || slot >= static_cast<int32_t>(list->size()) ||
        (*list)[static_cast<size_t>(slot)] == emptyCode)
        return true;
    if (hands[hand] != emptyCode) {
        letters.push_back(say("hands"));
        return true;
    }
    hands[hand] = (*list)[static_cast<size_t>(slot)];
    (*list)[static_cast<size_t>(slot)] = emptyCode;
    letters.push_back(handLetter(hand));
    if (list == &inventory)
        letters.push_back(inventoryLetter(slot));
    else
        letters.push_back(containerLetter(*list));
    return true;
}

// A look at one item of the player's, of the ground or counter, or of the
// shop's rows: its picture and its description. Nothing is told of an empty
// place or of an item with no description.
bool Town::describe(const std::vector<std::string_view>& words, std::vector<std::string>& letters) {
    if (words.size() < 2)
        return false;
    const std::string_view place = words[1];
    int32_t a = 0;
    uint16_t code = emptyCode;
    const auto slotOf = [&](const std::vector<uint16_t>& list) {
        if (words.size() == 3 && number(words[2], a) && a >= 0 && a < static_cast<int32_t>(list.size()))
            code = list[static_cast<size_t>(a)];
    };
    // The item code of a pile (coins only while some lie there).
    const auto pileOf = [&](const std::vector<uint16_t>& items, int32_t coins) {
        if (words.size() == 3 && number(words[2], a) &&
            std::find(items.begin(), items.end(), static_cast<uint16_t>(a)) != items.end() &&
            (a != coinCode || coins > 0))
            code = static_cast<uint16_t>(a);
    };
    if ((place == "R" || place == "L") && words.size() == 2)
        code = hands[place == "R" ? right : left];
    else if (place == "INVENTORY")
        slotOf(inventory);
    else if (place == "SACK")
        slotOf(sack);
    else if (place == "BELT")
        slotOf(belt);
    else if (place == "POUCH")
        slotOf(pouch);
    else if (place == "LOCKER") {
        if (lockerNear())
            slotOf(locker);
    } else if (place == "GROUND")
        pileOf(cellAt(column, row)->items, cellAt(column, row)->coins);
    else if (place == "COUNTER") {
        if (counterNear())
            pileOf(counterTop().items, counterTop().coins);
    } else if (place == "SALE" && words.size() == 4 && number(words[3], a)) {
        if (a >= 0 && a < static_cast<int32_t>(stock.size()))
            code = stock[static_cast<size_t>(a)].first;
    } else
        return false;
    const auto found = descriptions.find(code);
    if (code != emptyCode && found != descriptions.end())
        letters.push_back(Letter('7').raw(lookKind).word(code).text(found->second).bytes);
    return true;
}

} // namespace scripted_host
