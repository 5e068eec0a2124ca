// The DOS path mapping, against a small folder tree made by the test.
#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct PathCase {
    const char* dosPath;
    const char* expected;
};

class DosPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all("paths");
        fs::create_directories("paths/Data");
        std::ofstream("paths/Data/Morvane.DAT") << "x";
        previous = fs::current_path();
        fs::current_path("paths");
    }
    void TearDown() override { fs::current_path(previous); }
    fs::path previous;
};

TEST_F(DosPathTest, MapsSeparatorsRootsAndCaseOfExistingComponents) {
    const PathCase cases[] = {
        {".\\data\\morvane.dat", "./Data/Morvane.DAT"},
        {"\\qelgfx.log", "./qelgfx.log"},
        {"C:\\DATA\\MORVANE.DAT", "./Data/Morvane.DAT"},
        {"data\\new.ndx", "./Data/new.ndx"},
        {"morvane.prm", "./morvane.prm"},
        {".\\crts\\hero.ply", "./crts/hero.ply"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(platform::hostPath(c.dosPath), c.expected) << c.dosPath;
}

} // namespace
