// The game archive: opened read-only, its record types resolved, and a
// missing archive reported once with every handle -1.
#include "core/game_archive.h"

#include "persistence_test_support.h"
#include "resources/record_types.h"

#include <gtest/gtest.h>

using persistence_test::fileBytes;
using persistence_test::runTool;

namespace {

class GameArchive : public persistence_test::InOwnFolder {
  protected:
    void TearDown() override {
        closeGameArchive();
        InOwnFolder::TearDown();
    }
};

} // namespace

TEST_F(GameArchive, ResolvesTheTypesItHoldsAndLeavesItsFilesUnchanged) {
    std::filesystem::create_directories("data");
    std::ofstream("record.bin") << "x";
    ASSERT_TRUE(runTool("resarc", "create data/morvane > /dev/null"));
    ASSERT_TRUE(runTool("resarc", "put data/morvane DOBS 7 record.bin > /dev/null"));
    ASSERT_TRUE(runTool("resarc", "put data/morvane DNUB 8 record.bin > /dev/null"));
    const std::vector<uint8_t> data = fileBytes("data/morvane.dat");
    const std::vector<uint8_t> index = fileBytes("data/morvane.ndx");
    ASSERT_TRUE(openGameArchive());
    EXPECT_GE(archiveTagHandle(ArchiveTag::dobs), 0);
    EXPECT_GE(archiveTagHandle(ArchiveTag::dnub), 0);
    EXPECT_EQ(archiveTagHandle(ArchiveTag::snds), -1);
    EXPECT_EQ(gameArchive->locate(7, archiveTagHandle(ArchiveTag::dobs)), 1u);
    closeGameArchive();
    EXPECT_EQ(fileBytes("data/morvane.dat"), data);
    EXPECT_EQ(fileBytes("data/morvane.ndx"), index);
}

TEST_F(GameArchive, MissingArchiveGivesNoRecordsAndOneLineNamingThePath) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(openGameArchive());
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("data/morvane.dat"), std::string::npos) << errors;
    for (int32_t handle : archiveTagHandles)
        EXPECT_EQ(handle, -1);
    EXPECT_EQ(gameArchive->locate(1, 0), 0u);
    EXPECT_FALSE(std::filesystem::exists("data/morvane.dat"));
}
