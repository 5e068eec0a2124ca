// The command-line splitter of the game thread.
#include "frontend/host/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how a command line becomes the game's argument list, and that a process's own arguments
// survive being joined and split again. The tests go through split, which copies the words into
// strings and checks that a null pointer follows the last one.
std::vector<std::string> split(const std::string& line) {
    GameArguments arguments;
    const int32_t count = splitCommandLine(line.c_str(), arguments);
    std::vector<std::string> words(arguments.pointers, arguments.pointers + count);
    EXPECT_EQ(arguments.pointers[count], nullptr);
    return words;
}

TEST(CommandLine, SplitsAsTheGameThreadDoes) {
    // Longer than the 30 characters kept of an unquoted word.
    const std::string forty(40, 'w');
    // 208 characters in all, so the cut at 259 cannot affect this case.
    const std::string longQuoted = "\"" + std::string(100, 'q') + " " + std::string(100, 'r') + "\" next";
    struct Case {
        const char* what;
        std::string line;
        std::vector<std::string> words;
    } cases[] = {
        {"empty", "", {"FRONTEND", "DEBUG"}},
        {"quoted path", "\"/opt/my games/morvane\" -w 3", {"/opt/my games/morvane", "-w", "3"}},
        {"seven words", "a b c d e f g", {"a", "b", "c", "d", "e"}},
        {"40-character word", "prog " + forty, {"prog", std::string(30, 'w')}},
        {"quoted first word is not cut",
         longQuoted,
         {std::string(100, 'q') + " " + std::string(100, 'r'), "next"}},
        {"runs of blanks", "a   b ", {"a", "b"}},
        {"quote at the end", "\"/opt/morvane\"", {"/opt/morvane"}},
        {"lone quote at the end", "prog \"", {"prog", "\""}},
        {"unclosed quote", "\"/opt/x y", {"\"/opt/x", "y"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(c.line), c.words) << c.what;
}

TEST(CommandLine, LineOfThreeHundredCharactersIsCutTo259BeforeSplitting) {
    // One quote, 296 letters, one quote, a blank and x make 300.
    std::string line = "\"" + std::string(296, 'p') + "\" x";
    ASSERT_EQ(line.size(), 300u);
    const auto words = split(line);
    // The closing quote lies beyond character 259: no quoted word, one word cut to 30.
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0], "\"" + std::string(29, 'p'));

    // The quoted word and its blank take 253 characters, so the cut at 259 leaves six of the fifty
    // z.
    std::string spaced = "\"" + std::string(250, 'p') + "\" " + std::string(50, 'z');
    const auto kept = split(spaced);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1], std::string(259 - 253, 'z'));
}

TEST(CommandLine, ProcessLineQuotesAProgramPathWithBlanks) {
    // Writable arrays, since argv holds char pointers and a string literal does not convert to
    // one.
    char program[] = "/opt/my games/morvane";
    char word[] = "-x";
    char* argv[] = {program, word};
    EXPECT_EQ(commandLineOf(2, argv), "\"/opt/my games/morvane\" -x");
    EXPECT_EQ(split(commandLineOf(2, argv)), (std::vector<std::string>{"/opt/my games/morvane", "-x"}));
}

} // namespace
