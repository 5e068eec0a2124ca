// The macro editor's key table (typed text to stored key, stored key to
// shown text) and the fields written back: cut name and command, a system
// macro keeping its command.
#include "panels/macro_fields.h"

#include "core/key_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the two conversions of a macro key and the copying of edited fields into a macro record,
// without any window. The key test sends typed text through parseMacroKey and its result through
// macroKeyText. The store test fills one record twice, first without a command and then with one
// that is too long.
TEST(MacroFieldsTest, TheKeyTable) {
    struct Case {
        const char* typed;
        uint8_t stored;
        const char* shown;
    };
    // Only f or F with a whole number from 1 to 15 is a function key, stored as that number. Other
    // text keeps its first character in lower case, so "f16" and "f1x" both become 'f'; empty text
    // stores 0.
    const Case cases[] = {
        {"F12", 12, "f12"}, {"f1", 1, "f1"},  {"f13", 13, "f13"}, {"F15", 15, "f15"}, {"f16", 'f', "f"},
        {"f0", 'f', "f"},   {"ab", 'a', "a"}, {"Q", 'q', "q"},    {"", 0, ""},        {"f", 'f', "f"},
        {"f1x", 'f', "f"},  {"7", '7', "7"},  {"*", '*', "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(parseMacroKey(c.typed), c.stored);
        char shown[macroKeyFieldLength + 1];
        macroKeyText(c.stored, shown);
        EXPECT_STREQ(shown, c.shown);
    }
    char shown[macroKeyFieldLength + 1];
    macroKeyText(16, shown);
    EXPECT_STREQ(shown, "") << "a code the editor does not offer shows nothing";
}

TEST(MacroFieldsTest, FieldsAreCutToTheRecordAndASystemMacroKeepsItsCommand) {
    Macro macro;
    std::strcpy(macro.command, "*look g\r");
    const std::string longCommand(120, 'x');
    MacroFields fields;
    fields.name = "AVeryLongMacroNameIndeed";
    fields.key = "F3";
    fields.autoReturn = 1;
    fields.needsPath = 1;
    storeMacroFields(macro, fields);
    // The name is cut to 15 characters. The bounded length keeps the read inside the field even if
    // no terminator follows.
    EXPECT_EQ(std::string(macro.name, strnlen(macro.name, sizeof macro.name)), "AVeryLongMacroN");
    EXPECT_STREQ(macro.command, "*look g\r") << "no command field: a system macro";
    EXPECT_EQ(macro.key, 3);
    EXPECT_EQ(macro.autoReturn, 1);
    EXPECT_EQ(macro.needsPath, 1);
    EXPECT_EQ(macro.ctrl, 0);

    // With a command present, the same call replaces the old one, cut so that the terminator still
    // fits behind it.
    fields.command = longCommand.c_str();
    storeMacroFields(macro, fields);
    EXPECT_EQ(std::strlen(macro.command), macroCommandLength);
    EXPECT_EQ(macro.command[macroCommandLength], '\0');
}

} // namespace
