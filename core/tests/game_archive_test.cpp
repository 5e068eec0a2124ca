// The game archive: opened read-only, its record types resolved, and a
// missing archive reported once with every handle -1.
#include "core/game_archive.h"

#include "persistence_test_support.h"
#include "resources/record_types.h"

#include <gtest/gtest.h>

#include <algorithm>

using persistence_test::fileBytes;
using persistence_test::runTool;

namespace {

// Builds small archives with the resarc tool, or writes broken files in their place, then opens
// them through openGameArchive and checks the type handles, the record lookup and the files on
// disk. The open archive and its handles are global, so teardown closes them even when a failed
// ASSERT leaves a test early. A test that reaches its own close is therefore closed twice, which
// closeGameArchive has to allow.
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
    // Only DOBS and DNUB get a record, so SNDS below serves as the type the archive does not hold.
    ASSERT_TRUE(runTool("resarc", "put data/morvane DOBS 7 record.bin > /dev/null"));
    ASSERT_TRUE(runTool("resarc", "put data/morvane DNUB 8 record.bin > /dev/null"));
    // The bytes are taken after the tool has finished and before the open, and compared after the
    // close, so a write made on closing would show as well.
    const std::vector<uint8_t> data = fileBytes("data/morvane.dat");
    const std::vector<uint8_t> index = fileBytes("data/morvane.ndx");
    ASSERT_TRUE(openGameArchive());
    EXPECT_GE(archiveTagHandle(ArchiveTag::dobs), 0);
    EXPECT_GE(archiveTagHandle(ArchiveTag::dnub), 0);
    EXPECT_EQ(archiveTagHandle(ArchiveTag::snds), -1);
    // The lookup takes the record number first and the type's handle second. An answer of 0 means
    // not found, as the damaged cases below expect.
    EXPECT_EQ(gameArchive->locate(7, archiveTagHandle(ArchiveTag::dobs)), 1u);
    closeGameArchive();
    EXPECT_EQ(fileBytes("data/morvane.dat"), data);
    EXPECT_EQ(fileBytes("data/morvane.ndx"), index);
}

// Whichever file of the two is missing or damaged, the one line names it.
TEST_F(GameArchive, MissingArchiveGivesNoRecordsAndOneLineNamingThePath) {
    const struct {
        const char* what;
        const char* dataBytes;  // null: no data file; "archive": a whole one
        const char* indexBytes; // null: no index file
        // The start of the expected line, up to the bracket that opens the reason; the reason's
        // wording is not compared.
        const char* named;
    } cases[] = {
        {"no files", nullptr, nullptr, "morvane: game archive not found: ./data/morvane.dat ("},
        {"a whole data file without its index", "archive", nullptr,
         "morvane: game archive not found: ./data/morvane.ndx ("},
        {"an empty data file without an index", "", nullptr,
         "morvane: game archive not found: ./data/morvane.ndx ("},
        {"no data file", nullptr, "", "morvane: game archive not found: ./data/morvane.dat ("},
        {"two damaged files", "x", "y",
         "morvane: game archive damaged: ./data/morvane.dat, ./data/morvane.ndx ("},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.what);
        std::filesystem::remove_all("data");
        std::filesystem::create_directories("data");
        // The null test comes first because a std::string must not be built from a null pointer.
        const bool whole = sample.dataBytes && std::string(sample.dataBytes) == "archive";
        if (whole) {
            ASSERT_TRUE(runTool("resarc", "create data/morvane > /dev/null"));
            // The tool makes both files, so deleting the index leaves a data file that is whole
            // but alone.
            std::filesystem::remove("data/morvane.ndx");
        } else if (sample.dataBytes) {
            // An empty string still creates a file, of zero length, while null creates none; the
            // cases depend on that difference.
            std::ofstream("data/morvane.dat") << sample.dataBytes;
        }
        if (sample.indexBytes)
            std::ofstream("data/morvane.ndx") << sample.indexBytes;
        ::testing::internal::CaptureStderr();
        // A data file of its own opens, but finds nothing without its index.
        EXPECT_EQ(openGameArchive(), whole);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors.rfind(sample.named, 0), 0u) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        for (int32_t handle : archiveTagHandles)
            EXPECT_EQ(handle, -1);
        // The archive object must be there to ask even after a failed open, and it answers 0.
        EXPECT_EQ(gameArchive->locate(1, 0), 0u);
        // Opening must not create a missing data file: it exists afterwards only if the case put
        // it there.
        EXPECT_EQ(std::filesystem::exists("data/morvane.dat"), sample.dataBytes != nullptr);
        closeGameArchive();
    }
}
