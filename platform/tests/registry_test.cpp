// The registry file: INI form, case-blind names, whole-file replacement.
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Registry, DefaultFileFollowsXdgConfigHome) {
    ::setenv("XDG_CONFIG_HOME", "/tmp/config-here", 1);
    EXPECT_EQ(platform::defaultRegistryFile(), "/tmp/config-here/morvane/registry.ini");
    ::setenv("XDG_CONFIG_HOME", "", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(platform::defaultRegistryFile(), "/home/player/.config/morvane/registry.ini");
}

TEST(Registry, WritesSectionsAsIniAndReplacesValuesInPlace) {
    fs::remove_all("reg");
    platform::setRegistryFile("reg/deep/registry.ini"); // folders made on the first write
    EXPECT_FALSE(platform::registryRead("FRONTEND", "home"));
    ASSERT_TRUE(platform::registryWrite("FRONTEND", "home", "C:\\Games"));
    ASSERT_TRUE(platform::registryWrite("MORVANE2", "Version", "1201.30"));
    ASSERT_TRUE(platform::registryWrite("frontend", "Cache Limit", "= 5 ="));
    ASSERT_TRUE(platform::registryWrite("FRONTEND", "HOME", "/opt/morvane"));
    EXPECT_EQ(fileText("reg/deep/registry.ini"), "[FRONTEND]\nhome=/opt/morvane\nCache Limit== 5 =\n\n"
                                                 "[MORVANE2]\nVersion=1201.30\n\n");
    EXPECT_EQ(platform::registryRead("Frontend", "cache limit"), "= 5 =");
    EXPECT_FALSE(fs::exists("reg/deep/registry.ini.tmp"));
}

TEST(Registry, ReadsFilesWrittenByHandAndSkipsWhatIsNotAValue) {
    fs::create_directories("hand");
    std::ofstream("hand/registry.ini") << "; notes\r\nstray=1\r\n[FRONTEND]\r\nhome=/srv/m\r\nnot a value\r\n"
                                          "[MORVANE2]\r\nVolumeName=\r\n";
    platform::setRegistryFile("hand/registry.ini");
    EXPECT_EQ(platform::registryRead("FRONTEND", "home"), "/srv/m");
    EXPECT_EQ(platform::registryRead("MORVANE2", "VolumeName"), "");
    EXPECT_FALSE(platform::registryRead("FRONTEND", "stray"));
}

TEST(Registry, RewritingKeepsCommentsAndLinesItDoesNotUnderstand) {
    fs::create_directories("kept");
    std::ofstream("kept/registry.ini") << "; written by hand\nstray=1\n[FRONTEND]\n# the game folder\n"
                                          "home=/srv/m\nnot a value\n\n[OTHER]\nx=1\n";
    platform::setRegistryFile("kept/registry.ini");
    ASSERT_TRUE(platform::registryWrite("FRONTEND", "home", "/opt/m"));
    ASSERT_TRUE(platform::registryWrite("FRONTEND", "IDENTITY_PALETTE", "0"));
    ASSERT_TRUE(platform::registryWrite("MORVANE2", "Version", "1201.30"));
    EXPECT_EQ(fileText("kept/registry.ini"), "; written by hand\nstray=1\n[FRONTEND]\n# the game folder\n"
                                             "home=/opt/m\nnot a value\nIDENTITY_PALETTE=0\n\n[OTHER]\nx=1\n"
                                             "\n[MORVANE2]\nVersion=1201.30\n\n");
}

// What cannot be a settings file of ours: read at once as empty, with one line
// on standard error, kept in memory for the run and never written.
TEST(Registry, FileThatIsNotRegularOrTooLargeIsRefusedAndLeftAsItIs) {
    fs::remove_all("odd");
    fs::create_directories("odd");
    ASSERT_EQ(::mkfifo("odd/fifo.ini", 0600), 0);
    {
        std::ofstream large("odd/large.ini");
        large << "[FRONTEND]\nhome=/big\n" << std::string((1 << 20) + 1, ';') << "\n";
    }
    const auto largeSize = fs::file_size("odd/large.ini");
    for (const char* path : {"odd/fifo.ini", "/dev/zero", "odd/large.ini"}) {
        platform::setRegistryFile(path);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(platform::registryRead("FRONTEND", "home")) << path;
        EXPECT_TRUE(platform::registryWrite("FRONTEND", "home", "/run/only")) << path;
        EXPECT_EQ(platform::registryRead("FRONTEND", "home"), "/run/only") << path;
        const std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_NE(shown.find(path), std::string::npos) << shown;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
        EXPECT_FALSE(fs::exists(std::string(path) + ".tmp")) << path;
    }
    EXPECT_TRUE(fs::is_fifo("odd/fifo.ini"));
    EXPECT_EQ(fs::file_size("odd/large.ini"), largeSize);
}

TEST(Registry, RefusesWhatALineCannotHold) {
    platform::registryClear();
    EXPECT_FALSE(platform::registryWrite("FRONTEND", "home", "a\nb"));
    EXPECT_FALSE(platform::registryWrite("FRONT]END", "home", "x"));
    EXPECT_FALSE(platform::registryWrite("FRONTEND", "ho=me", "x"));
    EXPECT_FALSE(platform::registryWrite("FRONTEND", "", "x"));
    EXPECT_FALSE(platform::registryWrite("FRONTEND", "[home", "x"));
    EXPECT_FALSE(fs::exists(platform::registryFile()));
}

} // namespace
