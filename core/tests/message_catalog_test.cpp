// The message catalogue: files scrambled with catalog-tool, the colour file,
// and the expansion of numbered messages with their name slots.
#include "core/message_catalog.h"

#include "core/draw_bracket.h"
#include "core/preferences.h"
#include "persistence_test_support.h"
#include "resources/tests/archive_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using persistence_test::fileBytes;
using persistence_test::runTool;

namespace {

// Writes the plain text and scrambles it into the catalogue file with the tool.
void writeScrambled(const std::string& dosName, const std::string& plain) {
    std::filesystem::create_directories("data");
    // The stream is a temporary, closed at the end of the statement, so the whole text is on disk
    // before the tool reads it.
    std::ofstream("plain.txt", std::ios::binary) << plain;
    // A failed ASSERT returns from this helper only; the test that called it is marked as failed
    // but goes on.
    ASSERT_TRUE(runTool("catalog-tool", "scramble plain.txt data/" + dosName));
}

// Text, line starts and flushes all land in one string, so a single comparison checks both content
// and order. Colours are noted once per call, not per character, so their number says nothing
// about the length of the text.
class RecordingWindow final : public MessageTextSink {
  public:
    void appendChar(char character, uint32_t colour) override {
        text += character;
        colours.push_back(colour);
    }
    void appendText(const char* appended, uint32_t colour) override {
        text += appended;
        colours.push_back(colour);
    }
    void flush() override { text += "|flush"; }
    std::string text;
    std::vector<uint32_t> colours;
};

class Creatures final : public CreatureNames {
  public:
    int32_t critterCount() const override { return 3; }
    // The index is not checked here. The catalogue has to compare it with critterCount() first,
    // which the case of a creature beyond the table exercises with parameter 9.
    const char* critterName(int32_t index) const override {
        static const char* names[] = {"a rat", "Grimm", "a wolf"};
        return names[index];
    }
};

class Catalog : public persistence_test::InOwnFolder {
  protected:
    void SetUp() override {
        InOwnFolder::SetUp();
        // prefs is shared by all tests, and one of them turns on abridged combat messages, so each
        // test starts from the defaults.
        prefs.setDefaults();
        // A hex escape takes in every hex digit that follows, so "\x80C" would be one escape; the
        // literal is split before each C. N and O are not hex digits and can follow directly. The
        // last line has no line feed on purpose.
        writeScrambled("moo.enc", "Hello world\n"
                                  "\x80"
                                  "C hits \x80O.\n"
                                  "You see \x80N and \x80"
                                  "C\n"
                                  "Combat \x80N\n"
                                  "Trailing \x80");
        // Line n belongs to message n, so the combat text, message 3, gets value 1. The leading
        // spaces and the carriage return check that the number is still read.
        std::ofstream("data/moo.col") << "0\n  1\r\n2\n1\n4\n";
        writeScrambled("ooo.enc", "sword\nshield\n");
        writeScrambled("coo.enc", "the guard\n");
        // load() reads all four files, so it has to come after they are written.
        catalog.load();
        catalog.messageWindow = &window;
        catalog.creatures = &creatures;
    }
    // Emits message n with the parameters and answers what each call returned.
    std::vector<int32_t> emit(int32_t n, const std::vector<uint8_t>& parameters) {
        catalog.startMessage(n);
        std::vector<int32_t> answers;
        for (uint8_t parameter : parameters)
            answers.push_back(catalog.emitMessage(parameter));
        return answers;
    }
    MessageCatalog catalog;
    RecordingWindow window;
    Creatures creatures;
};

} // namespace

TEST_F(Catalog, ToolRoundTripsAndTheClientReadsItsLines) {
    ASSERT_TRUE(runTool("catalog-tool", "unscramble data/coo.enc back.txt"));
    const std::string guard = "the guard\n";
    EXPECT_EQ(fileBytes("back.txt"), std::vector<uint8_t>(guard.begin(), guard.end()));
    // Without this check, a tool that merely copied its input would pass the round trip.
    EXPECT_NE(fileBytes("data/coo.enc"), fileBytes("back.txt"));
    EXPECT_STREQ(catalog.messageTexts.lines[0], "Hello world");
    EXPECT_STREQ(catalog.objectNames.lines[1], "shield");
    // The file has two lines; the entry after the last one stays null.
    EXPECT_EQ(catalog.objectNames.lines[2], nullptr);
    EXPECT_STREQ(catalog.messageTexts.lines[4], "Trailing \x80"); // no line feed at the end
}

TEST_F(Catalog, ToolConvertsAnEmptyFileToAnEmptyFile) {
    for (const char* direction : {"scramble", "unscramble"}) {
        std::ofstream("empty.txt", std::ios::binary).flush();
        // The old content makes sure that an empty result comes from the tool truncating the file,
        // not from a file that was empty before.
        std::ofstream("out.bin", std::ios::binary) << "stale";
        ASSERT_TRUE(runTool("catalog-tool", std::string(direction) + " empty.txt out.bin")) << direction;
        EXPECT_TRUE(fileBytes("out.bin").empty()) << direction;
    }
}

// An input that cannot be read is named with the reason, status 1, and
// nothing is written.
TEST_F(Catalog, ToolRefusesAnInputItCannotReadNamingIt) {
    std::filesystem::create_directories("folder");
    const struct {
        const char* input;
        const char* line;
    } cases[] = {
        {"missing.txt", "catalog-tool: missing.txt: cannot be opened (No such file or directory)\n"},
        {"folder", "catalog-tool: folder: cannot be read (Is a directory)\n"},
    };
    for (const auto& row : cases) {
        // A file left by the row before would make the last check of this row fail.
        std::filesystem::remove("out.bin");
        // The redirection brings the tool's error output into run.output, where the whole line is
        // compared.
        const archive_test::ToolRun run = archive_test::runBuiltTool(
            "catalog-tool", std::string("scramble ") + row.input + " out.bin 2>&1");
        EXPECT_EQ(run.status, 1) << row.input;
        EXPECT_EQ(run.output, row.line);
        EXPECT_FALSE(std::filesystem::exists("out.bin")) << row.input;
    }
}

TEST_F(Catalog, ColourFileGivesClassesAndColours) {
    const uint32_t colours[] = {0x000000, 0x008800, 0xff0000, 0x008800, 0xc03f92};
    const uint8_t classes[] = {0, 1, 2, 1, 4};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(catalog.messageColours[i], colours[i]) << i;
        EXPECT_EQ(catalog.messageClasses[i], classes[i]) << i;
    }
    // 16711935 is 0xFF00FF. It is not one of the values with a colour of its own, so it is used as
    // the colour directly, and the class comes out as 0xff.
    std::ofstream("data/moo.col") << "16711935\n";
    MessageCatalog other;
    // The name is given with backslashes while the file was written with a forward slash, so the
    // reader has to translate the path.
    other.readColourFile(".\\data\\moo.col");
    EXPECT_EQ(other.messageColours[0], 16711935u);
    EXPECT_EQ(other.messageClasses[0], 0xff);
}

// Every value with a colour of its own and the values beside them, and
// the 255th line as the last that counts, in the colours and the texts.
TEST_F(Catalog, EveryColourValueAndTheLastLineOfEachFile) {
    const std::pair<long, uint32_t> values[] = {{0, 0x000000}, {1, 0x008800}, {2, 0xff0000},
                                                {3, 0xc03f92}, {4, 0xc03f92}, {5, 0x000005}};
    std::string colourLines, textLines;
    for (const auto& [value, colour] : values)
        colourLines += std::to_string(value) + "\n";
    for (int line = 6; line < 256; ++line)
        colourLines += std::to_string(line == 254 ? 2 : 0) + "\n";
    for (int line = 0; line < 256; ++line)
        textLines += "text " + std::to_string(line) + "\n";
    std::ofstream("data/moo.col") << colourLines;
    writeScrambled("moo.enc", textLines);
    MessageCatalog other;
    other.load();
    for (size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(other.messageColours[i], values[i].second) << values[i].first;
        EXPECT_EQ(other.messageClasses[i], values[i].first) << values[i].first;
    }
    EXPECT_EQ(other.messageColours[254], 0xff0000u);
    EXPECT_STREQ(other.messageTexts.lines[254], "text 254");
}

TEST_F(Catalog, MessagesExpandTheirSlots) {
    struct Case {
        const char* what;
        int32_t message;
        std::vector<uint8_t> parameters;
        std::vector<int32_t> answers;
        const char* text;
    };
    const Case cases[] = {
        {"plain text", 0, {0}, {0}, "\rHello world|flush"},
        {"a leading unnamed C slot says Someone",
         1,
         {255, 255, 0},
         {1, 1, 0},
         "\rSomeone hits something.|flush"},
        {"named slots", 1, {1, 2, 0}, {1, 1, 0}, "\rthe guard hits shield.|flush"},
        {"a later unnamed slot says someone",
         2,
         {255, 255, 0},
         {1, 1, 0},
         "\rYou see someone and someone|flush"},
        {"creature names by record", 2, {2, 1, 0}, {1, 1, 0}, "\rYou see Grimm and the guard|flush"},
        {"a creature beyond the table is nothing", 2, {9, 1, 0}, {1, 1, 0}, "\rYou see  and the guard|flush"},
        {"a name beyond the last line is nothing", 1, {7, 9, 0}, {1, 1, 0}, "\r hits .|flush"},
        {"parameter 0 at once emits the text as it stands",
         1,
         {0},
         {0},
         "\r\x80"
         "C hits \x80O.|flush"},
        {"a marker as the last byte", 4, {3, 3, 0}, {1, 1, 0}, "\rTrailing |flush"},
        {"no such message", 200, {5, 0}, {1, 0}, ""},
        {"beyond the table", 300, {0}, {0}, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // The window gathers text across cases, so it is emptied before each one.
        window.text.clear();
        EXPECT_EQ(emit(each.message, each.parameters), each.answers);
        EXPECT_EQ(window.text, each.text);
    }
    window.colours.clear();
    emit(2, {1, 1, 0});
    // Message 2 has value 2 in the colour file, which is red, and its first piece already carries
    // that colour.
    EXPECT_EQ(window.colours.front(), 0xff0000u);
}

TEST_F(Catalog, AbridgedCombatMessagesEmitNothingButConsumeTheirBytes) {
    prefs.abridgedCombatMessages = 1;
    // The answers are the same as for a message that is shown. A caller that feeds bytes until it
    // gets 0 therefore stays in step with its input.
    EXPECT_EQ(emit(3, {2, 255, 0}), (std::vector<int32_t>{1, 1, 0}));
    EXPECT_EQ(window.text, "");
    EXPECT_EQ(emit(0, {0}), (std::vector<int32_t>{0})); // class 0 still shows
    EXPECT_EQ(window.text, "\rHello world|flush");
    prefs.abridgedCombatMessages = 0;
}

TEST_F(Catalog, FindObjectNameLowersTheTextInPlace) {
    // This has to be a writable array, because the search lowers the letters in the caller's own
    // buffer.
    char text[] = "ShIeLd";
    // The answer is the line counted from 0, unlike the slot parameters, which count from 1. 255
    // means that no line matches.
    EXPECT_EQ(catalog.findObjectName(text), 1);
    EXPECT_STREQ(text, "shield");
    char unknown[] = "axe";
    EXPECT_EQ(catalog.findObjectName(unknown), 255);
}

TEST_F(Catalog, MissingFilesSayErrorAndLeaveEmptyTables) {
    std::filesystem::remove_all("data");
    MessageCatalog empty;
    ::testing::internal::CaptureStderr();
    empty.load();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Error loading message file"), std::string::npos);
    empty.messageWindow = &window;
    window.text.clear();
    // Emitting before any message was started must be harmless too, so this call comes ahead of
    // startMessage.
    EXPECT_EQ(empty.emitMessage(0), 0);
    empty.startMessage(0);
    EXPECT_EQ(empty.emitMessage(0), 0);
    EXPECT_EQ(window.text, "");
    EXPECT_EQ(empty.messageColours[0], 0u);
}

// A dragged picture that notes in the window's text when it comes off the
// screen and goes back.
class NotedDrag final : public DraggedItem, public HoldingsDragSource {
  public:
    explicit NotedDrag(std::string& notes) : notes(notes) {}
    // The answer is false, yet the test expects the picture to be hidden: showing a message does
    // not depend on an overlap with the picture.
    bool overlapsDragPicture(const Rect&) const override { return false; }
    void hideDragPicture() override { notes += "|hide"; }
    void showDragPicture() override { notes += "|show"; }
    DraggedItem* currentDragSource() override { return this; }
    // This refers to the window's own text, so the hide and show notes fall in order between the
    // window's text and its flush.
    std::string& notes;
};

TEST_F(Catalog, AMessageIsShownWithTheDraggedPictureOffTheWholeScreen) {
    NotedDrag drag(window.text);
    holdingsDragSource = &drag;
    emit(0, {0});
    // The drag lives on this test's stack, so the global pointer and the drawing code must both
    // let go of it before the test returns.
    holdingsDragSource = nullptr;
    forgetDragSourceAtDraw(&drag);
    EXPECT_EQ(window.text, "\rHello world|hide|flush|show");
}

TEST(CatalogScrambling, PositionWrapsAtTwoHundredFiftySix) {
    for (size_t position : {size_t{0}, size_t{1}, size_t{255}, size_t{256}, size_t{1000}}) {
        for (int plain = 0; plain < 256; ++plain) {
            const uint8_t stored = scrambleMessageByte(static_cast<uint8_t>(plain), position);
            ASSERT_EQ(unscrambleMessageByte(stored, position), plain);
        }
    }
    // The round trip alone would also pass if both functions used the full position without
    // wrapping; comparing 256 with 0 directly shows the wrap.
    EXPECT_EQ(scrambleMessageByte('A', 256), scrambleMessageByte('A', 0));
}
