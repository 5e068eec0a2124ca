// Search, insertion, split and page layout of index nodes, against a plain model.
#include "resources/index_node.h"

#include "archive_test_support.h"
#include "platform/little_endian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A node of the given order holding keys in order, each key's data word
// 100 times the key and its right child 1000 plus the key; children[0] is 999.
IndexNode nodeWith(int16_t order, const std::vector<uint16_t>& keys) {
    // Keys may come in any order, since insertKey sorts them in, but there may be at most order -
    // 1 of them.
    IndexNode node(order);
    // insertKey brings just the child to the right of a key, so the leftmost child is set by hand.
    node.children[0] = 999;
    // Data and child are derived from the key, so a value that lands beside the wrong key is
    // noticed: key 40 has 4000 and 1040. For large keys the child wraps in 16 bits, 0xffff giving
    // 999, so tests that check children use small keys.
    for (uint16_t key : keys)
        node.insertKey(key, key * 100u, static_cast<uint16_t>(1000 + key));
    return node;
}

// Takes only the first count keys, leaving out the unused slots behind them.
std::vector<uint16_t> keysOf(const IndexNode& node) {
    return {node.keys.get(), node.keys.get() + node.count};
}

} // namespace

// A node of order 5 has four keys, four data words and five children, one child more than keys.
TEST(IndexNode, NewNodeIsEmptyWithNoneEverywhere) {
    IndexNode node(5);
    EXPECT_EQ(node.count, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(node.keys[i], noPage);
        EXPECT_EQ(node.data[i], 0u);
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(node.children[i], noPage);
}

// The position is that of the first key not below the id, whether or not it is equal: 4 lies
// between 3 and 10 and gives 1. Compared as signed numbers 0x8000 would be below 3, and the upper
// half of the ids would be looked for in the wrong place.
TEST(IndexNode, SearchFindsFirstKeyNotBelowUnsigned) {
    const IndexNode node = nodeWith(6, {3, 10, 0x8000, 0xffff});
    struct Case {
        uint16_t id;
        int16_t position;
        bool found;
    } cases[] = {
        {0, 0, false},     {3, 0, true},       {4, 1, false},     {10, 1, true}, {0x7fff, 2, false},
        {0x8000, 2, true}, {0x8001, 3, false}, {0xffff, 3, true}, // 0xffff is an ordinary id
    };
    for (const Case& row : cases) {
        const IndexNode::SearchResult result = node.search(row.id);
        EXPECT_EQ(result.position, row.position) << row.id;
        EXPECT_EQ(result.found, row.found) << row.id;
    }
}

// The keys arrive unsorted so that insertions have to move others. When 10 comes in before 40, key
// 40 must take its data 4000 and its child 1040 one slot further.
TEST(IndexNode, InsertKeyShiftsLargerKeysWithTheirDataAndRightChildren) {
    const IndexNode node = nodeWith(6, {40, 10, 30, 20});
    EXPECT_EQ(keysOf(node), (std::vector<uint16_t>{10, 20, 30, 40}));
    EXPECT_EQ(node.children[0], 999);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(node.data[i], node.keys[i] * 100u);
        // The right child of key i is children[i + 1], as children[0] lies to the left of all
        // keys.
        EXPECT_EQ(node.children[i + 1], 1000 + node.keys[i]);
    }
}

TEST(IndexNode, SplitKeepsLowerHalfRaisesMiddleAndMovesUpperHalf) {
    // Order 6: five keys a page, so a split of six keeps two, raises one and moves three.
    struct Case {
        uint16_t incoming;
    } cases[] = {{5}, {15}, {25}, {35}, {45}, {55}};
    // The six ids fall once into every gap, both ends included. With 25 the incoming key is itself
    // the middle one and is raised; with 5 the sorted keys start 5, 10, 20 and 20 is raised.
    for (const Case& row : cases) {
        IndexNode left = nodeWith(6, {10, 20, 30, 40, 50});
        IndexNode right(6);
        const IndexNode::RaisedKey raised =
            left.split(row.incoming, row.incoming * 100u, static_cast<uint16_t>(1000 + row.incoming), right);

        // The plain model: sort all six keys, then entries 0 and 1 stay left, entry 2 goes up and
        // entries 3 to 5 go right.
        std::vector<uint16_t> all = {10, 20, 30, 40, 50, row.incoming};
        std::sort(all.begin(), all.end());
        SCOPED_TRACE(row.incoming);
        EXPECT_EQ(keysOf(left), std::vector<uint16_t>(all.begin(), all.begin() + 2));
        EXPECT_EQ(raised.id, all[2]);
        EXPECT_EQ(raised.dataWord, all[2] * 100u);
        EXPECT_EQ(keysOf(right), std::vector<uint16_t>(all.begin() + 3, all.end()));

        EXPECT_EQ(left.children[0], 999);
        // The pages under that child hold keys above the raised one and below the first key of the
        // new node, so it becomes the new node's leftmost child.
        EXPECT_EQ(right.children[0], 1000 + all[2]); // the raised key's right child
        for (int i = 0; i < left.count; ++i) {
            EXPECT_EQ(left.data[i], left.keys[i] * 100u);
            EXPECT_EQ(left.children[i + 1], 1000 + left.keys[i]);
        }
        for (int i = 0; i < right.count; ++i) {
            EXPECT_EQ(right.data[i], right.keys[i] * 100u);
            EXPECT_EQ(right.children[i + 1], 1000 + right.keys[i]);
        }
        // The slots that the moved keys leave behind must be reset, so no old key or child remains
        // after the count.
        for (int i = left.count; i < 5; ++i) {
            EXPECT_EQ(left.keys[i], noPage);
            EXPECT_EQ(left.data[i], 0u);
            EXPECT_EQ(left.children[i + 1], noPage);
        }
    }
}

// For order 4 the runs are the count at 0, three keys at 2, four children at 8 and three data
// words at 16: 2 + 6 + 8 + 12 = 28 bytes. Unused slots are written too, so a page's size depends
// on the order alone.
TEST(IndexNode, PageHoldsCountKeysChildrenAndDataInFourRuns) {
    const IndexNode node = nodeWith(4, {0x0102, 0x0304});
    std::vector<uint8_t> page(indexPageSize(4));
    node.writeTo(page.data());
    ASSERT_EQ(page.size(), 28u);
    using archive_test::u16At;
    using archive_test::u32At;
    EXPECT_EQ(u16At(page, 0), 2);
    EXPECT_EQ(u16At(page, 2), 0x0102);
    EXPECT_EQ(u16At(page, 4), 0x0304);
    EXPECT_EQ(u16At(page, 6), noPage);
    EXPECT_EQ(u16At(page, 8), 999);
    EXPECT_EQ(u16At(page, 10), 1000 + 0x0102);
    EXPECT_EQ(u16At(page, 12), 1000 + 0x0304);
    EXPECT_EQ(u16At(page, 14), noPage);
    EXPECT_EQ(u32At(page, 16), 0x0102 * 100u);
    EXPECT_EQ(u32At(page, 20), 0x0304 * 100u);
    EXPECT_EQ(u32At(page, 24), 0u);

    IndexNode back(4);
    ASSERT_TRUE(back.readFrom(page.data()));
    EXPECT_EQ(keysOf(back), keysOf(node));
    // The last used child and data word are compared, as a run read from a wrong offset would show
    // there.
    EXPECT_EQ(back.children[2], node.children[2]);
    EXPECT_EQ(back.data[1], node.data[1]);
}

TEST(IndexNode, PageWithCountOutOfRangeIsRefused) {
    struct Case {
        uint16_t count;
    } cases[] = {{4}, {0x7fff}, {0xffff}}; // above the three keys of order 4, and negative
    for (const Case& row : cases) {
        // All else on the page is zero, so the count alone decides the refusal.
        std::vector<uint8_t> page(indexPageSize(4), 0);
        storeU16(page.data(), row.count);
        IndexNode node(4);
        EXPECT_FALSE(node.readFrom(page.data())) << row.count;
    }
}
