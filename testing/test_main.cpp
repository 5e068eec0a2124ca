// The main of the test programs. Each test runs in a fresh folder under a
// temporary folder of the program's own, with its settings folder in it, so
// that no test writes where the program was started or meets another test's
// files; the shared state and the environment are saved before each test
// and put back after it.
// The temporary folder goes when the program ends.
#include "testing/shared_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

extern char** environ;

namespace {

// The process's environment as NAME=VALUE entries.
std::map<std::string, std::string> environmentNow() {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return variables;
}

// Puts the environment back as it was: a test's variables go, changed ones return.
void restoreEnvironment(const std::map<std::string, std::string>& saved) {
    const std::map<std::string, std::string> now = environmentNow();
    for (const auto& [name, value] : now)
        if (!saved.contains(name))
            ::unsetenv(name.c_str());
    for (const auto& [name, value] : saved)
        if (const auto current = now.find(name); current == now.end() || current->second != value)
            ::setenv(name.c_str(), value.c_str(), 1);
}

class TestFolders final : public ::testing::EmptyTestEventListener {
  public:
    explicit TestFolders(fs::path root) : root(std::move(root)) {}

    void OnTestStart(const ::testing::TestInfo& test) override {
        folder = root / (std::to_string(++count) + "-" + fileNameOf(test));
        fs::create_directories(folder / "xdg-config");
        fs::current_path(folder);
        environment = environmentNow();
        ::setenv("XDG_CONFIG_HOME", (folder / "xdg-config").c_str(), 1);
        test_support::saveSharedState();
    }

    // The folder stays until the program ends: a fixture may keep a path
    // into it for the tests after it.
    void OnTestEnd(const ::testing::TestInfo&) override {
        test_support::restoreSharedState();
        restoreEnvironment(environment);
        fs::current_path(root);
    }

  private:
    // The test's full name with only letters, digits, '.', '-' and '_'.
    static std::string fileNameOf(const ::testing::TestInfo& test) {
        std::string name = std::string(test.test_suite_name()) + "." + test.name();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
                c = '_';
        return name.substr(0, 120);
    }

    fs::path root;
    fs::path folder;
    std::map<std::string, std::string> environment;
    int count = 0;
};

// The variable through which a program hands its folder to the death tests'
// children it starts again.
constexpr const char* parentRootVariable = "TEST_MAIN_PARENT_ROOT";

// A new folder under the system's temporary folder, named after the program.
// A death test's child ends without clearing up, so its folder is made in its
// parent's, which goes when the parent ends.
fs::path makeRoot(const char* program) {
    fs::path base = fs::temp_directory_path();
    const char* parent = std::getenv(parentRootVariable);
    if (!GTEST_FLAG_GET(internal_run_death_test).empty() && parent && *parent)
        base = parent;
    std::string pattern = (base / (fs::path(program).filename().string() + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const fs::path started = fs::current_path();
    const fs::path root = makeRoot(argv[0]);
    if (root.empty()) {
        std::fprintf(stderr, "%s: no temporary folder for the tests\n", argv[0]);
        return 1;
    }
    fs::current_path(root);
    if (GTEST_FLAG_GET(internal_run_death_test).empty())
        ::setenv(parentRootVariable, root.c_str(), 1);
    // The settings of the program's own fixtures, outside a test too.
    ::setenv("XDG_CONFIG_HOME", (root / "xdg-config").c_str(), 1);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestFolders(root));
    const int status = RUN_ALL_TESTS();
    fs::current_path(started);
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return status;
}
