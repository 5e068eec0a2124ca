// The DOS path mapping, against a small folder tree made by the test.
#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Each test builds a small tree on disk, makes it the working folder, and compares
// platform::hostPath's answer with the exact text expected. The answers depend on what exists
// there, so the fixture's files and the case of their names are part of the expectations.
struct PathCase {
    const char* dosPath;
    const char* expected;
};

class DosPathTest : public ::testing::Test {
  protected:
    // Each test has a folder of its own: ctest runs them side by side.
    void SetUp() override {
        const std::string folder =
            std::string("paths-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder + "/Data");
        std::ofstream(folder + "/Data/Morvane.DAT") << "x";
        // Saved before the switch, because folder is relative and TearDown must return here for
        // the next test's tree to land beside this one.
        previous = fs::current_path();
        fs::current_path(folder);
    }
    void TearDown() override { fs::current_path(previous); }
    fs::path previous;
};

TEST_F(DosPathTest, MapsSeparatorsRootsAndCaseOfExistingComponents) {
    // Components found on disk take the disk's case and missing ones stay as written: data\new.ndx
    // gives ./Data/new.ndx.
    const PathCase cases[] = {
        {".\\data\\morvane.dat", "./Data/Morvane.DAT"},
        {"\\qelgfx.log", "./qelgfx.log"},
        {"C:\\DATA\\MORVANE.DAT", "./Data/Morvane.DAT"},
        {"c:\\data\\morvane.dat", "./Data/Morvane.DAT"},
        {"data\\new.ndx", "./Data/new.ndx"},
        {"morvane.prm", "./morvane.prm"},
        {".\\crts\\hero.ply", "./crts/hero.ply"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(platform::hostPath(c.dosPath), c.expected) << c.dosPath;
}

TEST_F(DosPathTest, LinuxFolderKeepsItsRootAndLibrariesTakeTheirSharedObjectName) {
    fs::create_directories("home/System");
    std::ofstream("home/System/libbxicom.so") << "x";
    const std::string home = fs::current_path().string() + "/home";
    EXPECT_EQ(platform::hostPath(home + "\\system\\BXICom.dll"), home + "/System/libbxicom.so");
    EXPECT_EQ(platform::hostPath(home + "\\system\\notes.txt"), home + "/System/notes.txt");
    // No system folder exists at this level, so its case stays, yet the library name still
    // changes.
    EXPECT_EQ(platform::hostPath("\\system\\BXICom.DLL"), "./system/libbxicom.so");
    EXPECT_EQ(platform::hostPath("/"), "/");
}

} // namespace
