// One page of an index tree held in memory, and the page's layout on disc.
#pragma once

#include "core/services/game_heap_object.h"
#include "core/services/game_memory.h"

#include <cstdint>
#include <memory>

// Page number, key slot and child of "none"; also the offset of an absent record.
constexpr uint16_t noPage = 0xffff;

// Orders an index file may declare: below 3 a split would leave an empty page.
constexpr int16_t minimumIndexOrder = 3;
constexpr int16_t maximumIndexOrder = 0x7fff;

// Bytes of one page of a tree of order m: count, m - 1 keys, m children, m - 1 data words.
constexpr int32_t indexPageSize(int32_t order) {
    return 2 + 2 * (order - 1) + 2 * order + 4 * (order - 1);
}
static_assert(indexPageSize(450) == 3596);

class IndexNode {
  public:
    // A node with no keys, every key and child "none" and every data word 0.
    explicit IndexNode(int16_t order);

    struct SearchResult {
        int16_t position; // first key not below the id, or count
        bool found;       // that key equals the id
    };
    SearchResult search(uint16_t id) const;

    // Puts the id in order; the node must have room for it.
    void insertKey(uint16_t id, uint32_t dataWord, uint16_t rightChild);

    struct RaisedKey {
        uint16_t id;
        uint32_t dataWord;
    };
    // Splits this full node with the incoming key: the lower half stays, the
    // upper half moves to right (an empty node of the same order) and the
    // middle key is handed back to go up a level.
    RaisedKey split(uint16_t id, uint32_t dataWord, uint16_t rightChild, IndexNode& right);

    // Count and the three arrays of another node of the same order.
    void copy(const IndexNode& from);

    // Fills the node from a page's bytes; false when the page's count is out of range.
    bool readFrom(const uint8_t* page);
    void writeTo(uint8_t* page) const;

    int16_t maxKeys() const { return static_cast<int16_t>(order - 1); }

    int16_t order;
    int16_t count = 0;
    GameArray<uint16_t> keys;
    GameArray<uint16_t> children;
    GameArray<uint32_t> data;

  private:
    // Moves the keys from position up to top - 1 one place up, with their data
    // words and right children, and puts the id at position.
    void placeKey(int16_t position, int16_t top, uint16_t id, uint32_t dataWord, uint16_t rightChild);
};
