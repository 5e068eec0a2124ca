// The disc locator over drives handed in by the test.
#include "frontend/services/disc_locator.h"

#include "frontend/services/registry_settings.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// Drives in the order given; a drive without a label holds no disc.
class FakeDrives final : public CdDriveSource {
  public:
    FakeDrives(std::vector<std::string> roots, std::map<std::string, std::string> labels)
        : roots(std::move(roots)), labels(std::move(labels)) {}
    std::vector<std::string> driveRoots() override { return roots; }
    std::optional<std::string> volumeLabel(const std::string& root) override {
        auto found = labels.find(root);
        // An unlisted root answers with no value, which stands for an empty drive, as distinct
        // from a disc whose label is different.
        if (found == labels.end())
            return std::nullopt;
        return found->second;
    }
    std::vector<std::string> roots;
    std::map<std::string, std::string> labels;
};

class DiscLocator : public ::testing::Test {
  protected:
    // Every test starts from a registry holding just these two values: the label to look for and
    // the folder to append to the drive's root.
    void SetUp() override {
        platform::registryClear();
        BXISetRegStr("MORVANE2", "VolumeName", "MORVANE2");
        BXISetRegStr("MORVANE2", "VolumeHome", "data\\");
    }
    // The fake drives live on a test's stack, so the locator must not keep their address for the
    // next test.
    void TearDown() override { setCdDriveSource(nullptr); }
};

TEST_F(DiscLocator, ThisMachineHasNoDiscs) {
    // No fake source is installed here, so the locator's default answers.
    char buffer[300] = "kept";
    EXPECT_EQ(BXIListCDDrives(buffer, 255), 0);
    EXPECT_EQ(BXIFindVolume("MORVANE2", buffer, 300), 0);
}

TEST_F(DiscLocator, FindsTheFirstDriveHoldingTheLabelledDisc) {
    struct Case {
        const char* what;
        std::vector<std::string> roots;
        std::map<std::string, std::string> labels;
        int32_t answer;
        const char* path;
    } cases[] = {
        {"empty drive skipped", {"D:\\", "E:\\"}, {{"E:\\", "MORVANE2"}}, 1, "E:\\data\\"},
        {"first of two discs",
         {"D:\\", "E:\\"},
         {{"D:\\", "MORVANE2"}, {"E:\\", "MORVANE2"}},
         1,
         "D:\\data\\"},
        {"label differs in case", {"D:\\"}, {{"D:\\", "Morvane2"}}, 0, ""},
        {"longer label", {"D:\\"}, {{"D:\\", "MORVANE2X"}}, 0, ""},
        {"no drives", {}, {}, 0, ""},
    };
    // Each case builds its own drives and installs them afresh, because the previous case's object
    // is gone by then. The buffer starts empty, so the cases that find nothing also show that it
    // stays empty.
    for (const Case& c : cases) {
        FakeDrives drives(c.roots, c.labels);
        setCdDriveSource(&drives);
        char buffer[300] = "";
        EXPECT_EQ(BXIFindVolume("MORVANE2", buffer, 300), c.answer) << c.what;
        EXPECT_STREQ(buffer, c.path) << c.what;
    }
}

TEST_F(DiscLocator, PathThatDoesNotFitAnswersMinusOneAndLeavesTheBuffer) {
    FakeDrives drives({"E:\\"}, {{"E:\\", "MORVANE2"}});
    setCdDriveSource(&drives);
    char buffer[300] = "kept";
    // The full path is 3 characters of root and 5 of folder, 8 in all, so it needs 9 bytes with
    // its zero. Capacities 5 and 8 must fail without a partial copy.
    EXPECT_EQ(BXIFindVolume("MORVANE2", buffer, 5), -1);
    EXPECT_STREQ(buffer, "kept");
    EXPECT_EQ(BXIFindVolume("MORVANE2", buffer, 8), -1); // no room for the zero
    EXPECT_STREQ(buffer, "kept");
    EXPECT_EQ(BXIFindVolume("MORVANE2", buffer, 9), 1); // "E:\data\" and its zero
    EXPECT_STREQ(buffer, "E:\\data\\");
}

TEST_F(DiscLocator, MissingVolumeNameFindsNothingMissingHomeIsEmpty) {
    FakeDrives drives({"E:\\"}, {{"E:\\", "MORVANE2"}});
    setCdDriveSource(&drives);
    // This removes the values that SetUp wrote, so the lookup has no label to compare although a
    // disc is present.
    platform::registryClear();
    char buffer[300] = "";
    EXPECT_EQ(BXIFindVolume("MORVANE2", buffer, 300), 0);
    BXISetRegStr("MORVANE2", "VolumeName", "MORVANE2");
    EXPECT_EQ(BXIFindVolume("MORVANE2", buffer, 300), 1);
    // With no folder registered, the path is the drive's root alone.
    EXPECT_STREQ(buffer, "E:\\");
}

TEST_F(DiscLocator, DriveListTooLongForTheBufferAnswersMinusOne) {
    FakeDrives drives({"D:\\", "E:\\", "F:\\"}, {});
    setCdDriveSource(&drives);
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    // Three roots of 3 characters, each with a zero, take 12 bytes, and the zero that ends the
    // list makes 13.
    EXPECT_EQ(BXIListCDDrives(buffer, 13), 3);
    EXPECT_EQ(std::memcmp(buffer, "D:\\\0E:\\\0F:\\\0\0", 13), 0);
    // The filler just beyond the stated capacity shows that nothing was written past it.
    EXPECT_EQ(buffer[13], '#');
    // One byte less leaves no room for the closing zero, so the whole list is refused, yet the
    // last byte inside the capacity must be zero.
    EXPECT_EQ(BXIListCDDrives(buffer, 12), -1);
    EXPECT_EQ(buffer[11], 0);
}

} // namespace
