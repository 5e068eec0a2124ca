// Packing of record type tags and the table of the system's record types.
#include "resources/record_types.h"
#include "resources/resource_tag.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

TEST(ResourceTag, PacksFirstCharacterLowestAsRawBytes) {
    struct Case {
        const char* tag;
        uint32_t packed;
    } cases[] = {
        {"SNDS", 0x53444e53u},
        {"snds", 0x73646e73u}, // lower case is another type
        {"MV64", 0x3436564du},
        {"\xff\x80\x01\x00", 0x0001'80ffu}, // bytes taken unsigned, a zero byte kept
    };
    for (const Case& row : cases) {
        EXPECT_EQ(resourceTag(row.tag), row.packed) << row.tag;
        EXPECT_EQ(tagText(row.packed), std::string(row.tag, 4));
    }
}

TEST(RecordTypes, AreDistinctFourCharacterTags) {
    std::set<uint32_t> seen;
    for (const RecordType& type : recordTypes) {
        EXPECT_EQ(std::strlen(type.tag), 4u) << type.tag;
        EXPECT_TRUE(seen.insert(resourceTag(type.tag)).second) << type.tag;
    }
}
