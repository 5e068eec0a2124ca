// Registry settings and the kept home folder and version.
#include "frontend/services/registry_settings.h"

#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks registry reads and writes, and the home folder and version that are kept after the first
// good read of the FRONTEND section. The fixture empties both the registry and the kept values,
// and the tests then write a value, read it back and look at the buffer. Marker bytes in the
// buffers show whether a refused read wrote something or a good one wrote too far.
class RegistrySettings : public ::testing::Test {
  protected:
    // Clearing the registry alone is not enough: a home folder or version kept by an earlier test
    // would still be answered.
    void SetUp() override {
        platform::registryClear();
        forgetFrontendCaches();
    }
};

TEST_F(RegistrySettings, MissingValueFailsUntilWrittenThenReadsBackInAnyCase) {
    char buffer[registryBufferSize];
    std::strcpy(buffer, "untouched");
    EXPECT_EQ(BXIGetRegStr("MORVANE2", "Version", buffer), -1);
    EXPECT_STREQ(buffer, "untouched");
    ASSERT_EQ(BXISetRegStr("MORVANE2", "Version", "1201.30"), 0);
    ASSERT_EQ(BXIGetRegStr("morvane2", "VERSION", buffer), 0);
    EXPECT_STREQ(buffer, "1201.30");
    EXPECT_EQ(BXIGetRegStr("MORVANE2", "VolumeName", buffer), -1); // the section exists, the value not
}

TEST_F(RegistrySettings, ValueOfFiveHundredBytesIsRefusedOneLessIsRead) {
    // The eight extra bytes belong to the test, so a write past the size the service may use shows
    // up as a changed '#'.
    char buffer[registryBufferSize + 8];
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(BXISetRegStr("MORVANE2", "VolumeHome", std::string(registryBufferSize, 'x').c_str()), 0);
    EXPECT_EQ(BXIGetRegStr("MORVANE2", "VolumeHome", buffer), -1);
    EXPECT_EQ(buffer[0], '#');
    ASSERT_EQ(BXISetRegStr("MORVANE2", "VolumeHome", std::string(registryBufferSize - 1, 'y').c_str()), 0);
    ASSERT_EQ(BXIGetRegStr("MORVANE2", "VolumeHome", buffer), 0);
    EXPECT_EQ(std::strlen(buffer), size_t(registryBufferSize - 1));
    EXPECT_EQ(buffer[registryBufferSize], '#'); // nothing written past the value's zero
}

TEST_F(RegistrySettings, FrontendHomeIsReadOnceOtherSectionsEveryTime) {
    char buffer[registryBufferSize];
    EXPECT_EQ(BXIGetHomePath("FRONTEND", buffer), -1); // a failed read is tried again later
    ASSERT_EQ(BXISetRegStr("FRONTEND", "home", "/srv/morvane"), 0);
    ASSERT_EQ(BXIGetHomePath("frontend", buffer), 0);
    EXPECT_STREQ(buffer, "/srv/morvane");
    // This write reaches the registry but does not refresh the kept value, so the next read still
    // answers the first folder.
    ASSERT_EQ(BXISetRegStr("FRONTEND", "home", "/elsewhere"), 0);
    ASSERT_EQ(BXIGetHomePath("FRONTEND", buffer), 0);
    EXPECT_STREQ(buffer, "/srv/morvane");

    // For another section the second write is seen at once, as nothing is kept for it.
    ASSERT_EQ(BXISetRegStr("MORVANE2", "home", "/one"), 0);
    ASSERT_EQ(BXIGetHomePath("MORVANE2", buffer), 0);
    ASSERT_EQ(BXISetRegStr("MORVANE2", "home", "/two"), 0);
    ASSERT_EQ(BXIGetHomePath("MORVANE2", buffer), 0);
    EXPECT_STREQ(buffer, "/two");
}

TEST_F(RegistrySettings, FrontendValueTooLongForItsCacheIsRefusedNotCut) {
    char buffer[frontendCacheSize + 8];
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(BXISetRegStr("FRONTEND", "version", std::string(frontendCacheSize, 'v').c_str()), 0);
    EXPECT_EQ(BXIGetFrontendVersion("FRONTEND", buffer), -1);
    EXPECT_EQ(buffer[0], '#');
    // One character less leaves room for the zero. The read succeeding now also shows that the
    // refused value was not kept.
    ASSERT_EQ(BXISetRegStr("FRONTEND", "version", std::string(frontendCacheSize - 1, 'v').c_str()), 0);
    ASSERT_EQ(BXIGetFrontendVersion("FRONTEND", buffer), 0);
    EXPECT_EQ(std::strlen(buffer), size_t(frontendCacheSize - 1));
    EXPECT_EQ(buffer[frontendCacheSize], '#');
}

TEST_F(RegistrySettings, WriteThatTheFileCannotKeepFails) {
    // In a file of name=value lines, a line break would split the value and a '=' in the name
    // would move the point where the value starts.
    EXPECT_EQ(BXISetRegStr("FRONTEND", "home", "two\nlines"), -1);
    EXPECT_EQ(BXISetRegStr("FRONTEND", "a=b", "x"), -1);
    EXPECT_EQ(BXISetRegStr(nullptr, "home", "x"), -1);
    // No folder can be made under /proc, so saving fails whatever rights the test runs with.
    platform::setRegistryFile("/proc/no-such-folder/registry.ini");
    EXPECT_EQ(BXISetRegStr("FRONTEND", "home", "x"), -1);
}

} // namespace
