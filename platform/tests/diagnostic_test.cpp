// The lines on standard error: the program's name before each, one line
// each, and standard error held back without holding them back.
#include "platform/diagnostic.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(Diagnostic, EachLineBeginsWithTheProgramsNameAndStaysOneLine) {
    const struct {
        const char* name; // null: the default
        std::string text;
        std::string said;
    } rows[] = {
        {nullptr, "no game data found in /srv/game", "morvane: no game data found in /srv/game\n"},
        {"morvane-host-probe", "unknown mode dance", "morvane-host-probe: unknown mode dance\n"},
        // The system's texts that end a line or stand on several are still one line.
        {nullptr, "error reading page\n", "morvane: error reading page\n"},
        {nullptr, "first\nsecond", "morvane: first second\n"},
        {nullptr, std::string(2000, 'x'), "morvane: " + std::string(2000, 'x') + "\n"},
    };
    for (const auto& row : rows) {
        platform::setDiagnosticProgramName(row.name ? row.name : "morvane");
        testing::internal::CaptureStderr();
        platform::diagnostic("%s", row.text.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), row.said);
    }
}

// While standard error is held back (the X library's words are caught so),
// the program's own lines still reach it; what others wrote is handed over.
TEST(Diagnostic, LinesGoPastAHeldStandardError) {
    testing::internal::CaptureStderr();
    std::string held;
    {
        platform::HeldStandardError holding;
        std::fputs("No protocol specified\n", stderr);
        platform::diagnostic("cannot open the display %s", ":74");
        held = holding.take();
    }
    platform::diagnostic("after");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "morvane: cannot open the display :74\nmorvane: after\n");
    EXPECT_EQ(held, "No protocol specified\n");
}

} // namespace
