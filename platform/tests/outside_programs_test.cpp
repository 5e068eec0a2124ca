// The rule for tests that need an outside program: under CI a missing program
// fails the test instead of skipping it.
#include "platform/tests/outside_programs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets CI for the test's time and puts back what it was.
class CiSetting {
  public:
    explicit CiSetting(const char* value) {
        if (const char* old = std::getenv("CI"))
            previous = old;
        ::setenv("CI", value, 1);
    }
    ~CiSetting() {
        if (previous)
            ::setenv("CI", previous->c_str(), 1);
        else
            ::unsetenv("CI");
    }

  private:
    std::optional<std::string> previous;
};

void requireAbsentProgram() {
    REQUIRE_OUTSIDE_PROGRAM(outside_programs::commandExists("no-such-program-of-the-client"),
                            "no-such-program-of-the-client");
}

TEST(OutsidePrograms, MissingProgramFailsUnderCi) {
    CiSetting ci("true");
    EXPECT_FATAL_FAILURE(requireAbsentProgram(), "no-such-program-of-the-client is missing under CI");
}

} // namespace
