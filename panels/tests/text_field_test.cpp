// The text field's editing keys as a table, Home and End on a scrolled
// field, the caret's place on focus and click, the text limits, and the
// caret blinking against the set tick clock.
#include "panels/text_field.h"

#include "panels/tests/panel_fixture.h"
#include "resources/resource_file.h"
#include "toolkit/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t wx = 100, wy = 100;
constexpr int32_t at = 20; // the field's corner on its board
constexpr uint32_t caretColours[6] = {0xff0000, 0xff8000, 0xffff00, 0x00ff00, 0x0000ff, 0x8000ff};
// A backdrop narrower than the field: it covers only the field's first characters.
constexpr uint16_t backdropPicture = 3000;
constexpr uint32_t backdropColour = 0x806040;

InputEvent keyEvent(uint8_t key) {
    InputEvent event;
    event.kind = inputKeyDown;
    event.keyCode = key;
    return event;
}

class TextFieldTest : public panels_test::PanelTest {
  protected:
    void SetUp() override {
        for (uint16_t phase = 0; phase < 6; ++phase)
            archive.putSolid("FONT", static_cast<uint16_t>(2000 + phase), 4, 29, caretColours[phase]);
        archive.putSolid("DOBS", backdropPicture, 30, 80, backdropColour);
        archive.open();
    }
    // A showing, focused field of the given limit and width.
    TextField* openField(int32_t maximum, int32_t width, const char* text = nullptr) {
        auto* field = new TextField(maximum, width, nullptr);
        field->setText(text);
        openOnBoard(field, at, at, 200, 80, wx, wy);
        field->takeFocus();
        return field;
    }
    int32_t press(TextField* field, uint8_t key) { return field->handleEvent(keyEvent(key)); }

    panels_test::TestGameArchive archive;
};

TEST_F(TextFieldTest, EditingKeys) {
    REQUIRE_SIX_BY_TWELVE();
    struct Case {
        const char* text;
        int32_t caret;
        uint8_t key;
        const char* expected;
        int32_t expectedCaret;
        int32_t answer; // 0 used
    } cases[] = {
        {"abc", 3, 'x', "abcx", 4, 0},
        {"abc", 1, 'X', "aXbc", 2, 0},
        {"abcdefghij", 10, 'x', "abcdefghij", 10, 0}, // at the limit
        {"abcdefgh  ", 3, 'x', "abcdefgh  ", 3, 0},   // at the limit, trailing blanks or not
        {"abc", 0, KeyCode::backspace, "abc", 0, 0},
        {"abc", 2, KeyCode::backspace, "ac", 1, 0},
        {"abc", 3, KeyCode::deleteKey, "abc", 3, 0},
        {"abc", 1, KeyCode::deleteKey, "ac", 1, 0},
        {"abc", 1, KeyCode::left, "abc", 0, 0},
        {"abc", 0, KeyCode::left, "abc", 0, 0},
        {"abc", 1, KeyCode::right, "abc", 2, 0},
        {"abc", 3, KeyCode::right, "abc", 3, 0},
        {"abc", 2, KeyCode::home, "abc", 0, 0},
        {"abc", 0, KeyCode::home, "abc", 0, 1},
        {"abc", 1, KeyCode::end, "abc", 3, 0},
        {"abc", 1, KeyCode::tab, "abc", 1, 0},
        {"abc", 1, KeyCode::escape, "abc", 1, 0},
        {"abc", 1, KeyCode::enter, "abc", 1, 1},
        {"abc", 1, KeyCode::up, "abc", 1, 1},
        {"abc", 1, KeyCode::f1, "abc", 1, 1},
    };
    TextField* field = openField(10, 0);
    EXPECT_EQ(field->bounds().width(), 6 * 10 + 6);
    for (const Case& c : cases) {
        field->setText(c.text);
        field->setCaret(c.caret);
        EXPECT_EQ(press(field, c.key), c.answer) << c.text << " key " << int{c.key};
        EXPECT_STREQ(field->text(), c.expected) << c.text << " key " << int{c.key};
        EXPECT_EQ(field->caretPosition(), c.expectedCaret) << c.text << " key " << int{c.key};
    }
}

TEST_F(TextFieldTest, KeysAreLeftAloneWithoutTheFocus) {
    REQUIRE_SIX_BY_TWELVE();
    TextField* field = openField(10, 0, "abc");
    field->getShell()->setFocus(nullptr);
    EXPECT_EQ(press(field, 'x'), 1);
    EXPECT_STREQ(field->text(), "abc");
}

TEST_F(TextFieldTest, HomeAndEndOnAScrolledField) {
    REQUIRE_SIX_BY_TWELVE();
    // 60 pixels: 54 for text (9 characters), 10 visible characters.
    TextField* field = openField(20, 60, "abcdefghijklmnopqrst");
    field->setCaret(0);
    for (int32_t i = 0; i < 15; ++i)
        press(field, KeyCode::right);
    EXPECT_EQ(field->caretPosition(), 15);
    EXPECT_EQ(field->scrollPosition(), 7);
    EXPECT_EQ(press(field, KeyCode::home), 0);
    EXPECT_EQ(field->caretPosition(), 7); // the first shown character
    EXPECT_EQ(press(field, KeyCode::home), 0);
    EXPECT_EQ(field->caretPosition(), 0);
    EXPECT_EQ(field->scrollPosition(), 0);
    EXPECT_EQ(press(field, KeyCode::home), 1);

    EXPECT_EQ(press(field, KeyCode::end), 0);
    EXPECT_EQ(field->caretPosition(), 10); // the end of the shown part
    EXPECT_EQ(field->scrollPosition(), 0);
    EXPECT_EQ(press(field, KeyCode::end), 0);
    EXPECT_EQ(field->caretPosition(), 20);
    EXPECT_EQ(field->scrollPosition(), 10);
    EXPECT_EQ(press(field, KeyCode::end), 1);
}

TEST_F(TextFieldTest, FocusPutsTheCaretAfterTheLastNonBlank) {
    REQUIRE_SIX_BY_TWELVE();
    struct Case {
        const char* text;
        int32_t caret;
    } cases[] = {{"ab  ", 2}, {"", 0}, {"   ", 1}};
    TextField* field = openField(10, 0);
    for (const Case& c : cases) {
        field->getShell()->setFocus(nullptr);
        field->setText(c.text);
        field->takeFocus();
        EXPECT_EQ(field->caretPosition(), c.caret) << '"' << c.text << '"';
    }
}

TEST_F(TextFieldTest, FirstClickOnlyFocusesAndAClickRightOfTheTextGoesToTheEnd) {
    REQUIRE_SIX_BY_TWELVE();
    TextField* field = openField(10, 0, "abcd");
    field->getShell()->setFocus(nullptr);
    field->setCaret(1);
    const int32_t textLeft = wx + at + 3;
    screen.click(textLeft + 6 * 2 + 1, wy + at + 10);
    screen.runUntilIdle();
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->caretPosition(), 4); // focus-in alone placed it
    screen.click(textLeft + 6 * 2 + 1, wy + at + 10);
    screen.runUntilIdle();
    EXPECT_EQ(field->caretPosition(), 2);
    screen.click(textLeft + 6 * 2 + 3, wy + at + 10);
    screen.runUntilIdle();
    EXPECT_EQ(field->caretPosition(), 3); // past the middle of the third character
    screen.click(textLeft + 50, wy + at + 10);
    screen.runUntilIdle();
    EXPECT_EQ(field->caretPosition(), 4);
}

TEST_F(TextFieldTest, TextsLongerThanTheLimitAreCutAndValuesAlwaysEnd) {
    REQUIRE_SIX_BY_TWELVE();
    TextField* field = openField(5, 0);
    field->setText("abcdefgh");
    EXPECT_STREQ(field->text(), "abcde");
    ASSERT_EQ(field->valueCount(), 6);
    uint8_t bytes[6];
    std::memset(bytes, 'z', sizeof bytes);
    field->setValues(bytes);
    EXPECT_STREQ(field->text(), "zzzzz");
    field->getValues(bytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 6), std::string("zzzzz\0", 6));
}

TEST_F(TextFieldTest, CaretBlinksThroughItsSixPicturesEvery12Ticks) {
    REQUIRE_SIX_BY_TWELVE();
    TextField* field = openField(10, 0);
    screen.runUntilIdle();
    // Caret at 0, the end of the text: its picture stands 6 pixels left of
    // the text's start, centred on the line.
    const int32_t x = wx + at + 3 - 6 + 1, y = wy + at + 3;
    EXPECT_TRUE(field->caretShown());
    EXPECT_EQ(screen.pixel(x, y), caretColours[0]);
    for (int32_t phase = 1; phase <= 7; ++phase) {
        screen.advanceTicks(11);
        screen.runUntilIdle();
        EXPECT_EQ(field->blinkPhase(), (phase - 1) % 6);
        screen.advanceTicks(1);
        screen.runUntilIdle();
        EXPECT_EQ(field->blinkPhase(), phase % 6);
        EXPECT_EQ(screen.pixel(x, y), caretColours[phase % 6]) << phase;
    }
    field->getShell()->setFocus(nullptr);
    EXPECT_FALSE(field->caretShown());
    EXPECT_NE(screen.pixel(x, y), caretColours[1]);
}

// After every edit the field on the screen shows its text from its scroll
// position: what a whole redraw would show, away from the caret.
TEST_F(TextFieldTest, EveryEditShowsTheTextAsItNowStands) {
    REQUIRE_SIX_BY_TWELVE();
    // 60 pixels: 54 for text (9 characters).
    TextField* field = openField(20, 60);
    screen.runUntilIdle();
    const Rect area = Rect::fromOriginSize(wx, wy, 200, 80);
    const auto isCaret = [](uint32_t pixel) {
        return std::find(std::begin(caretColours), std::end(caretColours), pixel) != std::end(caretColours);
    };
    const auto showsItsText = [&]() -> testing::AssertionResult {
        const std::vector<uint32_t> shown = screen.pixelsIn(area);
        field->draw(field->bounds());
        const std::vector<uint32_t> whole = screen.pixelsIn(area);
        for (size_t i = 0; i < shown.size(); ++i)
            if (!isCaret(shown[i]) && shown[i] != whole[i])
                return testing::AssertionFailure()
                       << "\"" << field->text() << "\" from " << field->scrollPosition() << ": pixel " << i
                       << " of the board differs";
        return testing::AssertionSuccess();
    };
    for (const char c : std::string("abcdefghijklmno")) {
        press(field, static_cast<uint8_t>(c));
        ASSERT_TRUE(showsItsText()) << "typed " << c;
    }
    // Typing past the edge scrolls one character at a time.
    EXPECT_EQ(field->scrollPosition(), 6);
    const uint8_t keys[] = {
        KeyCode::left,      KeyCode::left,      KeyCode::left,      KeyCode::left,  KeyCode::left,
        KeyCode::left,      KeyCode::left,      KeyCode::left,      KeyCode::left,  KeyCode::left,
        KeyCode::right,     KeyCode::right,     KeyCode::right,     KeyCode::right, KeyCode::right,
        KeyCode::right,     KeyCode::right,     KeyCode::right,     KeyCode::right, KeyCode::right,
        KeyCode::home,      KeyCode::home,      KeyCode::end,       KeyCode::end,   KeyCode::home,
        KeyCode::home,      KeyCode::deleteKey, KeyCode::deleteKey, KeyCode::end,   KeyCode::backspace,
        KeyCode::backspace, KeyCode::left,      KeyCode::deleteKey};
    int32_t step = 0;
    for (const uint8_t key : keys) {
        press(field, key);
        ASSERT_TRUE(showsItsText()) << "step " << step << " key " << int{key};
        ++step;
    }
    field->setText("abcdefghijklmnopqrst");
    field->setCaret(0);
    field->setCaret(20);
    EXPECT_TRUE(showsItsText());
}

// Every edit puts back what lay under the caret it moves, also where the
// backdrop does not reach: one caret's pixels are on the screen, never more.
TEST_F(TextFieldTest, EditingLeavesOnlyTheCurrentCaretOnTheScreen) {
    REQUIRE_SIX_BY_TWELVE();
    SafePicture backdrop(archive.file(), archive.file()->findType("DOBS"), backdropPicture);
    auto* field = new TextField(20, 0, &backdrop);
    openOnBoard(field, at, at, 200, 80, wx, wy);
    field->takeFocus();
    screen.runUntilIdle();
    const auto caretPixels = [&] {
        int32_t count = 0;
        for (int32_t y = wy; y < wy + 80; ++y)
            for (int32_t x = wx; x < wx + 200; ++x)
                count += screen.pixel(x, y) == caretColours[0] ? 1 : 0;
        return count;
    };
    const int32_t oneCaret = caretPixels();
    ASSERT_GT(oneCaret, 0);
    for (uint8_t key : {'h', 'e', 'l', 'l', 'o', ' ', 't', 'h', 'e', 'r', 'e'}) {
        press(field, key);
        ASSERT_EQ(caretPixels(), oneCaret) << "after " << key;
    }
    for (uint8_t key : {KeyCode::left, KeyCode::left, KeyCode::backspace, KeyCode::home, KeyCode::end})
        press(field, key);
    EXPECT_EQ(caretPixels(), oneCaret);
    field->getShell()->setFocus(nullptr);
    EXPECT_EQ(caretPixels(), 0);
    // The backdrop shows under the first characters, the plain colour past it.
    EXPECT_EQ(screen.pixel(wx + at + 1, wy + at + 1), backdropColour);
    shells.clear(); // before the backdrop goes
}

} // namespace
