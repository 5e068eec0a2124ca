// The registry file: INI form, case-blind names, whole-file replacement.
#include "platform/registry.h"

#include <gtest/gtest.h>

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
