// The game's lines on standard error, from the places that write them: each
// is one line that begins with the program's name ("morvane: ") once, and
// holds its text once.
#include "core/character_file.h"
#include "core/game_archive.h"
#include "frontend/services/front_trace.h"
#include "frontend/services/help.h"
#include "persistence_test_support.h"
#include "platform/registry.h"
#include "resources/bmp_reader.h"
#include "resources/pcx_codec.h"
#include "toolkit/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// Runs each writer of a diagnostic from a table, captures what it puts on standard error, and
// checks the start of the line, the number of line ends and the number of times the text appears.
// Relative paths in the cases resolve in the folder the fixture works in. One case opens the
// global game archive, so teardown closes it before the base class does its own teardown.
class DiagnosticLines : public persistence_test::InOwnFolder {
  protected:
    void TearDown() override {
        closeGameArchive();
        InOwnFolder::TearDown();
    }
};

// Counts matches that do not overlap, since each search resumes after the end of the last match:
// "aa" is found twice in "aaaa". The part must not be empty, or the search would never advance.
size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST_F(DiagnosticLines, EachLineBeginsWithTheProgramsNameOnceAndHoldsItsTextOnce) {
    const struct {
        const char* place;
        std::function<void()> write;
        const char* text; // what follows "morvane: "
    } sites[] = {
        {"the front end's diagnostic", [] { frontDiagnostic("Init Graphics Error: %d", 3); },
         "Init Graphics Error: 3"},
        {"a settings file that is not a regular file",
         [] {
             // A device can be opened like a file but gives zero bytes without end, so a reader
             // that waits for the end of the file would hang here.
             platform::setRegistryFile("/dev/zero");
             platform::registryRead("FRONTEND", "home");
         },
         "registry: /dev/zero "},
        {"the missing game archive", [] { openGameArchive(); }, "game archive not found: ./data/morvane.dat"},
        {"a character file that cannot be replaced",
         [] {
             // A directory that holds an entry stands where the character file belongs, so neither
             // opening it for writing nor renaming a file onto it can succeed.
             std::filesystem::create_directories("crts/Harald.ply/kept");
             writeCharacterFile("Harald", ".ply", {1, 2, 3});
         },
         "character file ./crts/Harald.ply not saved: "},
        {"help contents without a viewer", [] { BXIShowHelpContents("morvane.hlp"); },
         "no help viewer here to show the contents of morvane.hlp"},
        {"a missing font", [] { Font font("no-such-font.fon"); }, "Couldn't locate font"},
        {"a missing bitmap",
         [] {
             bmpInfoHeader info;
             checkBmpFile("no-such.bmp", &info);
         },
         "File: no-such.bmp not found?"},
        {"a cut-short PCX",
         [] {
             // Four bytes end far inside the 128-byte PCX header, so the reader has to refuse on
             // the size it is given.
             const uint8_t bytes[4] = {10, 5, 1, 8};
             pcxHeader header;
             pcxPalette palette;
             readPcxHeaderFromMemory(bytes, sizeof bytes, &header, &palette);
         },
         "invalid pcx"},
    };
    for (const auto& site : sites) {
        SCOPED_TRACE(site.place);
        testing::internal::CaptureStderr();
        site.write();
        const std::string said = testing::internal::GetCapturedStderr();
        // Searching backwards from position 0 can match only at the start, so 0 means the line
        // begins with this text. What follows it, such as a reason, is left open.
        EXPECT_EQ(said.rfind(std::string("morvane: ") + site.text, 0), 0u) << said;
        EXPECT_EQ(occurrences(said, "morvane: "), 1u) << said;
        EXPECT_EQ(occurrences(said, site.text), 1u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(said.back(), '\n') << said;
    }
}

} // namespace
