// Helpers of the persistent-state tests: each test runs in an empty folder of
// its own (the game's files are relative to the working folder), whole-file
// bytes, and fixtures made by Python's struct module.
#pragma once

#include "resources/tests/archive_test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace persistence_test {

class InOwnFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("persist-") + test->test_suite_name() + "-" + test->name();
        for (char& c : name)
            if (c == '/')
                c = '-';
        previous = std::filesystem::current_path();
        std::filesystem::remove_all(name);
        std::filesystem::create_directories(name);
        std::filesystem::current_path(name);
    }
    void TearDown() override { std::filesystem::current_path(previous); }

  private:
    std::filesystem::path previous;
};

using archive_test::fileBytes;
using archive_test::writeFileBytes;

inline bool run(const std::string& command) {
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs a Python 3 program given as text in the working folder.
inline bool runPython(const std::string& program) {
    std::ofstream("fixture.py") << program;
    return run("/usr/bin/python3 fixture.py");
}

// Runs a tool of build/bin with the arguments (a shell command line); true
// when it exits with 0.
inline bool runTool(const std::string& name, const std::string& arguments) {
    return archive_test::runBuiltTool(name, arguments).status == 0;
}

} // namespace persistence_test
