// The vector key scan against the plain one.
#include "resources/key_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

// Both scans must agree on unsorted keys too, so each has to answer the first match from the left;
// a binary search would not do.
TEST(KeySearch, VectorScanAgreesWithPlainScan) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 300; ++trial) {
        // Counts run from 0 to 449, so empty pages and all sorts of leftovers after whole vectors
        // are met.
        const int16_t count = static_cast<int16_t>(random() % 450);
        std::vector<uint16_t> keys(count);
        for (uint16_t& key : keys)
            key = static_cast<uint16_t>(random());
        // Sorted pages as the system writes them, and unsorted ones as damage leaves them.
        if (trial % 3 != 0)
            std::sort(keys.begin(), keys.end());
        for (int probe = 0; probe < 20; ++probe) {
            // Probes 0 and 1 are the ids 0 and 0xffff. After that odd probes take a key from the
            // page, if it has one, and even ones a random id.
            const uint16_t id = probe < 2                ? static_cast<uint16_t>(probe * 0xffff)
                                : count > 0 && probe % 2 ? keys[random() % count]
                                                         : static_cast<uint16_t>(random());
            ASSERT_EQ(firstKeyNotBelowVector(keys.data(), count, id),
                      firstKeyNotBelowScalar(keys.data(), count, id))
                << "count " << count << " id " << id;
        }
    }
}

// Id 8 passes the seven small keys and stops at 0x7fff, position 7. A signed comparison would go
// wrong from 0x8000 on.
TEST(KeySearch, ComparesKeysUnsigned) {
    const uint16_t keys[] = {1, 2, 3, 4, 5, 6, 7, 0x7fff, 0x8000, 0x8001, 0xfffe, 0xffff};
    struct Case {
        uint16_t id;
        int16_t position;
    } cases[] = {{0, 0}, {8, 7}, {0x7fff, 7}, {0x8000, 8}, {0x8002, 10}, {0xffff, 11}};
    for (const Case& row : cases) {
        EXPECT_EQ(firstKeyNotBelowVector(keys, 12, row.id), row.position) << row.id;
        EXPECT_EQ(firstKeyNotBelowScalar(keys, 12, row.id), row.position) << row.id;
    }
}
