// Settings, client size, file listing and memory hooks of the front end.
#include "frontend/services/front_services.h"
#include "frontend/services/memory_hooks.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// Checks the front end's services from the caller's side, by return codes first and filled buffers
// second. The registry, the client size and the listing folder outlast a single test, so the tests
// that use them clear, set or rebuild them before the first check.
TEST(FrontServices, RegistryReadFailsUntilWrittenThenAnswersTheText) {
    platform::registryClear();
    char buffer[registryBufferSize];
    EXPECT_EQ(BXIGetRegStr("FRONTEND", "home", buffer), -1);
    EXPECT_EQ(BXISetRegStr("FRONTEND", "home", "/opt/game"), 0);
    ASSERT_EQ(BXIGetRegStr("frontend", "HOME", buffer), 0);
    EXPECT_STREQ(buffer, "/opt/game");
}

TEST(FrontServices, RegistryValueThatDoesNotFitTheBufferIsRefused) {
    platform::registryClear();
    // This many characters fill the buffer and leave no room for the terminating zero. The value
    // is written through the platform call, so the refusal comes from the read.
    std::string longValue(registryBufferSize, 'x');
    platform::registryWrite("MORVANE2", "VolumeHome", longValue);
    char buffer[registryBufferSize];
    EXPECT_EQ(BXIGetRegStr("MORVANE2", "VolumeHome", buffer), -1);
}

TEST(FrontServices, ClientSizeIsOneMoreThanThePixels) {
    setClientAreaSize(800, 600);
    EXPECT_EQ(BXIGetClientWidth(), 801);
    EXPECT_EQ(BXIGetClientHeight(), 601);
}

TEST(FrontServices, FileQueryCountsEveryMatchAndFillsUpToCapacity) {
    // Files left by an earlier run would change the counts below.
    fs::remove_all("listing");
    fs::create_directories("listing/sub");
    for (int i = 0; i < 30; ++i)
        std::ofstream("listing/f" + std::to_string(i) + ".txt") << "abc";
    std::ofstream("listing/a_rather_long_name.dat") << "12345";
    std::ofstream("listing/other.bin") << "";

    FileQueryEntry entries[10];
    // The answer counts all 30 matches although only 10 entries can be filled. The upper-case
    // pattern also finds the lower-case names.
    EXPECT_EQ(BXIListFiles(".\\listing\\*.TXT", entries, 10), 30);
    EXPECT_EQ(entries[0].size, 3u);
    EXPECT_EQ(BXIListFiles(".\\listing\\*.txt", nullptr, 0), 30);
    // 30 numbered files, the two other files and the folder sub make 33, so folders count as
    // matches too.
    EXPECT_EQ(BXIListFiles(".\\listing\\*.*", nullptr, 0), 33);
    EXPECT_EQ(BXIListFiles(".\\nowhere\\*.*", nullptr, 0), 0);

    FileQueryEntry one[1];
    ASSERT_EQ(BXIListFiles(".\\listing\\a_rather*", one, 1), 1);
    EXPECT_LE(std::strlen(one[0].name), 12u);
    // The long name comes back in the 8.3 form: six letters, "~1" and a three-letter extension, 12
    // characters in all.
    EXPECT_STREQ(one[0].name, "A_RATH~1.DAT");
    EXPECT_EQ(one[0].size, 5u);

    ASSERT_EQ(BXIListFiles(".\\listing\\sub", one, 1), 1);
    EXPECT_TRUE(one[0].attributes & fileAttributeFolder);
    EXPECT_STREQ(one[0].name, "sub");
}

TEST(FrontServices, MemoryHooksAllocateAndFree) {
    void* block = BXIMemAlloc(100);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xAB, 100);
    BXIMemFree(block);
    BXIMemFree(nullptr);
    EXPECT_EQ(BXIMemAlloc(-1), nullptr);
    EXPECT_GT(BXIGetFreeMemory(), 0u);
    EXPECT_EQ(noHighlightIndex(), -1);
}
