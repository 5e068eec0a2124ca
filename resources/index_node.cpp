// Search, insertion, split and the page layout of index nodes.
#include "resources/index_node.h"

#include "platform/little_endian.h"
#include "resources/key_search.h"

#include <algorithm>

namespace {

// The returned GameArray owns the block. The fill is needed because the memory is raw, and the
// constructor relies on it to give unused slots a known value.
template <typename T> GameArray<T> allocateArray(int32_t count, T fill) {
    GameArray<T> array(static_cast<T*>(gameAllocate(static_cast<uint32_t>(count * sizeof(T)))));
    std::fill_n(array.get(), count, fill);
    return array;
}

} // namespace

IndexNode::IndexNode(int16_t order)
    : order(order), keys(allocateArray<uint16_t>(order - 1, noPage)),
      children(allocateArray<uint16_t>(order, noPage)), data(allocateArray<uint32_t>(order - 1, 0)) {}

// The test against count comes before the key is read, since position equals count when every key
// is below the id. In a full node that slot lies past the array, and in a partly filled one an id
// of 0xffff would match the filler.
IndexNode::SearchResult IndexNode::search(uint16_t id) const {
    const int16_t position = firstKeyNotBelow(keys.get(), count, id);
    return {position, position < count && keys[position] == id};
}

// Runs from the top down so that each slot is read before it is overwritten. With keys 10 20 30,
// placing 15 at position 1 with top 3 moves 30 and 20 up, and rightChild lands in children[2];
// children[1] stays as the child to the left of 15. The count is left to the caller.
void IndexNode::placeKey(int16_t position, int16_t top, uint16_t id, uint32_t dataWord, uint16_t rightChild) {
    for (int16_t from = top; from > position; --from) {
        keys[from] = keys[from - 1];
        data[from] = data[from - 1];
        children[from + 1] = children[from];
    }
    keys[position] = id;
    data[position] = dataWord;
    children[position + 1] = rightChild;
}

// An id already present is not refused: the new key goes in front of the equal one.
void IndexNode::insertKey(uint16_t id, uint32_t dataWord, uint16_t rightChild) {
    placeKey(search(id).position, count, id, dataWord, rightChild);
    ++count;
}

IndexNode::RaisedKey IndexNode::split(uint16_t id, uint32_t dataWord, uint16_t rightChild, IndexNode& right) {
    const int16_t total = static_cast<int16_t>(count + 1);
    const int16_t position = search(id).position;
    // With order 5 and keys 10 20 30 40, an incoming 25 gives five keys and kept 2: 10 20 stay, 25
    // is raised, and 30 40 go right.
    const int16_t kept = static_cast<int16_t>(maxKeys() / 2);
    // The n + 1 keys in order, the incoming one among them, each with its right child.
    auto keyAt = [&](int16_t i) { return i < position ? keys[i] : i == position ? id : keys[i - 1]; };
    auto dataAt = [&](int16_t i) { return i < position ? data[i] : i == position ? dataWord : data[i - 1]; };
    auto childAt = [&](int16_t i) {
        return i < position ? children[i + 1] : i == position ? rightChild : children[i];
    };

    right.count = static_cast<int16_t>(total - kept - 1);
    // The raised key takes no child pointer up with it; its right child becomes the leftmost child
    // of the right node.
    right.children[0] = childAt(kept);
    // The lambdas read this node's arrays live, so the right node and the raised key must be taken
    // before anything below changes them.
    for (int16_t j = 0; j < right.count; ++j) {
        const int16_t i = static_cast<int16_t>(kept + 1 + j);
        right.keys[j] = keyAt(i);
        right.data[j] = dataAt(i);
        right.children[j + 1] = childAt(i);
    }
    const RaisedKey raised{keyAt(kept), dataAt(kept)};

    // The lower half differs from the old keys only when the incoming key lands in it.
    if (position < kept)
        placeKey(position, static_cast<int16_t>(kept - 1), id, dataWord, rightChild);
    // Clearing starts at children[kept + 1], because children[kept] is still the right child of
    // the last key kept.
    for (int16_t i = kept; i < maxKeys(); ++i) {
        keys[i] = noPage;
        data[i] = 0;
        children[i + 1] = noPage;
    }
    count = kept;
    return raised;
}

void IndexNode::copy(const IndexNode& from) {
    count = from.count;
    std::copy_n(from.keys.get(), maxKeys(), keys.get());
    std::copy_n(from.children.get(), order, children.get());
    std::copy_n(from.data.get(), maxKeys(), data.get());
}

bool IndexNode::readFrom(const uint8_t* page) {
    // A stored count of 0x8000 or more turns negative here and is refused, before any member has
    // changed.
    const int16_t pageCount = static_cast<int16_t>(loadU16(page));
    if (pageCount < 0 || pageCount > maxKeys())
        return false;
    count = pageCount;
    // All slots are stored, used or not, so the offsets depend on the order alone: for order 450
    // the children start at byte 900 and the data words at 1800.
    const uint8_t* field = page + 2;
    for (int16_t i = 0; i < maxKeys(); ++i, field += 2)
        keys[i] = loadU16(field);
    for (int16_t i = 0; i < order; ++i, field += 2)
        children[i] = loadU16(field);
    for (int16_t i = 0; i < maxKeys(); ++i, field += 4)
        data[i] = loadU32(field);
    return true;
}

void IndexNode::writeTo(uint8_t* page) const {
    storeU16(page, static_cast<uint16_t>(count));
    uint8_t* field = page + 2;
    for (int16_t i = 0; i < maxKeys(); ++i, field += 2)
        storeU16(field, keys[i]);
    for (int16_t i = 0; i < order; ++i, field += 2)
        storeU16(field, children[i]);
    for (int16_t i = 0; i < maxKeys(); ++i, field += 4)
        storeU32(field, data[i]);
}
