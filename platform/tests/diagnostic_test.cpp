// The lines on standard error: the program's name before each, one line
// each, and standard error held back without holding them back.
#include "platform/diagnostic.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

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

// A tool's filter leaves out the lines it answers false for, whichever way
// they are written; the others go out as before.
TEST(Diagnostic, AFilterLeavesOutTheLinesItRefuses) {
    platform::setDiagnosticFilter(
        [](std::string_view text) { return text.find("no news") == std::string_view::npos; });
    testing::internal::CaptureStderr();
    platform::diagnostic("%s", "no news: a file the tool goes without");
    platform::diagnosticLine("no news\n");
    platform::diagnosticFixed("no news, fixed");
    platform::diagnostic("cannot write %s", "out.ppm");
    platform::diagnosticFixed("out of memory");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "morvane: cannot write out.ppm\nmorvane: out of memory\n");
    platform::setDiagnosticFilter(nullptr);
    testing::internal::CaptureStderr();
    platform::diagnostic("no news");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "morvane: no news\n");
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

// The hold and the lines of another thread meet: the hold's redirection and
// its knowing the true standard error are one step for the writers, so no
// line lands in the held text and every one reaches the true standard error.
TEST(Diagnostic, LinesOfAnotherThreadNeverLandInTheHeldText) {
    platform::setDiagnosticProgramName("morvane");
    // The true standard error is a file of this test's folder.
    std::fflush(stderr);
    const int terminal = ::dup(STDERR_FILENO);
    const int file = ::open("standard-error.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    ::dup2(file, STDERR_FILENO);
    ::close(file);

    constexpr int lineCount = 20000;
    std::atomic<bool> written{false};
    std::thread writer([&] {
        for (int line = 0; line < lineCount; ++line)
            platform::diagnostic("line %d", line);
        written.store(true);
    });
    std::string held;
    int holds = 0;
    while (!written.load()) {
        platform::HeldStandardError holding;
        held += holding.take();
        ++holds;
    }
    writer.join();
    ::dup2(terminal, STDERR_FILENO);
    ::close(terminal);

    EXPECT_TRUE(held.empty()) << held.size() << " bytes held in " << holds << " holds, from "
                              << held.substr(0, 40);
    std::ifstream said("standard-error.txt");
    int expected = 0;
    for (std::string line; std::getline(said, line); ++expected)
        ASSERT_EQ(line, "morvane: line " + std::to_string(expected));
    EXPECT_EQ(expected, lineCount);
}

} // namespace
