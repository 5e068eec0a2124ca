// The registry file: INI form, case-blind names, whole-file replacement.
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// A folder of the test's own under the system's temporary folder, open to
// every user (a child may run as nobody), removed at the end.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::string name = (fs::temp_directory_path() / "registry-XXXXXX").string();
        path = ::mkdtemp(name.data()) ? name : "";
        ::chmod(path.c_str(), 0777);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::permissions(path, fs::perms::owner_all, ignored);
        fs::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    std::string operator/(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

// Runs body in a child process without root's rights (so that a mode of 000
// counts), its standard error kept in errors; answers the child's exit code.
template <typename Body> int runAsUser(Body body, const std::string& errors) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::FILE* kept = std::freopen(errors.c_str(), "w", stderr);
        if (!kept || (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)))
            std::_Exit(100);
        const int code = body();
        std::fflush(stderr);
        std::_Exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// A settings file that cannot be read is never replaced, a folder that cannot
// be written keeps the run's settings in memory, and each is said in one line
// on standard error naming the file.
TEST(Registry, UnreadableFilesAndUnwritableFoldersAreSaidOnceAndNothingIsReplaced) {
    const std::string userSettings = "; mine\n[FRONTEND]\nhome=/srv/mine\nsomething odd\n";
    const struct {
        const char* what;
        mode_t fileMode;   // 0: no file
        mode_t folderMode; // of the file's folder
        const char* said;
    } cases[] = {
        {"a file of mode 000", 0, 0777, "cannot be read (Permission denied)"},
        {"a read-only folder without the file", 0, 0555, "cannot be written (Permission denied)"},
        {"a read-only folder with a readable file", 0644, 0555, "cannot be written (Permission denied)"},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.what);
        TemporaryFolder folder;
        const std::string settings = folder / "config/registry.ini";
        fs::create_directories(folder / "config");
        const bool withFile = sample.fileMode != 0 || sample.folderMode == 0777;
        if (withFile) {
            std::ofstream(settings) << userSettings;
            ::chmod(settings.c_str(), sample.fileMode);
        }
        ::chmod((folder / "config").c_str(), sample.folderMode);
        const std::string errors = folder / "errors";
        const bool readable = sample.fileMode != 0;
        const int code = runAsUser(
            [&] {
                platform::setRegistryFile(settings);
                if (platform::registryRead("FRONTEND", "home") !=
                    (readable ? "/srv/mine" : std::optional<std::string>()))
                    return 1;
                // Kept in memory either way; a folder that cannot be written answers so.
                const bool writable = sample.folderMode == 0777;
                if (platform::registryWrite("FRONTEND", "home", "/run/only") != writable ||
                    platform::registryWrite("MORVANE2", "Version", "1201.30") != writable)
                    return 2;
                // The run's settings are kept in memory.
                return platform::registryRead("FRONTEND", "home") == "/run/only" ? 0 : 3;
            },
            errors);
        EXPECT_EQ(code, 0);
        const std::string said = fileText(errors);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(said.rfind("morvane: registry: " + settings + " " + sample.said + ": ", 0), 0u) << said;
        ::chmod((folder / "config").c_str(), 0755);
        if (withFile) {
            ::chmod(settings.c_str(), 0644);
            EXPECT_EQ(fileText(settings), userSettings);
        } else {
            EXPECT_FALSE(fs::exists(settings));
        }
        EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder / "config"), {}).size(),
                  withFile ? 1u : 0u);
    }
}

// Links: a settings file that is a link is written at its target (the link
// stays), and a link at the name the old writer used aside is not followed.
TEST(Registry, ALinkedSettingsFileIsWrittenAtItsTargetAndNoLinkAsideIsFollowed) {
    TemporaryFolder folder;
    fs::create_directories(folder / "real");
    fs::create_directories(folder / "config");
    std::ofstream(folder / "real/settings.ini") << "[FRONTEND]\nhome=/a\n";
    std::ofstream(folder / "victim") << "not a registry\n";
    fs::create_symlink("../real/settings.ini", folder / "config/registry.ini");
    fs::create_symlink(folder / "victim", folder / "config/registry.ini.tmp");
    fs::create_symlink(folder / "victim", folder / "real/settings.ini.tmp");
    platform::setRegistryFile(folder / "config/registry.ini");
    ASSERT_TRUE(platform::registryWrite("FRONTEND", "version", "4.12"));
    EXPECT_TRUE(fs::is_symlink(folder / "config/registry.ini"));
    EXPECT_EQ(fileText(folder / "real/settings.ini"), "[FRONTEND]\nhome=/a\nversion=4.12\n");
    EXPECT_EQ(fileText(folder / "victim"), "not a registry\n");
    EXPECT_EQ(platform::registryRead("FRONTEND", "version"), "4.12");
    // Nothing else was left beside the target.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder / "real"), {}).size(), 2u);
}

// Two clients saving at once: each write is made under the file's lock on
// what the file holds then, so every value of both is kept and every line
// is whole.
TEST(Registry, TwoClientsSavingAtOnceKeepBothChanges) {
    TemporaryFolder folder;
    const std::string settings = folder / "registry.ini";
    std::ofstream(settings) << "; kept\n";
    constexpr int writes = 40;
    std::vector<pid_t> clients;
    for (const char* client : {"eyA", "eyB"}) {
        const pid_t child = ::fork();
        if (child == 0) {
            platform::setRegistryFile(settings);
            for (int i = 0; i < writes; ++i)
                if (!platform::registryWrite("FRONTEND", client + std::to_string(i), std::to_string(i * 7)))
                    std::_Exit(1);
            std::_Exit(0);
        }
        clients.push_back(child);
    }
    for (pid_t child : clients) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    platform::setRegistryFile(settings);
    const std::string text = fileText(settings);
    for (const char* client : {"eyA", "eyB"})
        for (int i = 0; i < writes; ++i)
            EXPECT_EQ(platform::registryRead("FRONTEND", client + std::to_string(i)), std::to_string(i * 7))
                << client << i << "\n"
                << text;
    EXPECT_EQ(text.rfind("; kept\n\n[FRONTEND]\n", 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 2 * writes + 1);
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder.path), {}).size(), 1u);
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
