// TextString: the shared empty text, exact capacities, reuse on assignment,
// substrings and searches.
#include "toolkit/text_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks a text that keeps its length apart from the capacity of its buffer, and follows both
// through assignment, appending, cutting and direct writing. Buffer addresses are compared to see
// when a new one is allocated and when the old one stays. This helper copies by the stored length
// rather than up to the terminator, so a wrong length shows up as a wrong string in the tests that
// use it.
std::string str(const TextString& text) {
    return std::string(text.chars(), text.length());
}

TEST(TextString, EmptyTextsShareTheStaticEmptyText) {
    const TextString fromNull(nullptr), fromEmpty(""), made;
    // A null pointer, an empty literal and no argument must all end in the same state: capacity 0,
    // and still a readable terminator.
    for (const TextString* text : {&fromNull, &fromEmpty, &made}) {
        EXPECT_TRUE(text->usesSharedEmptyText());
        EXPECT_EQ(text->length(), 0u);
        EXPECT_EQ(text->capacity(), 0u);
        EXPECT_EQ(text->chars()[0], 0);
    }
    EXPECT_EQ(fromNull.chars(), fromEmpty.chars());
    TextString copied(fromEmpty);
    EXPECT_TRUE(copied.usesSharedEmptyText());
}

struct CapacityStep {
    const char* operation;
    const char* text;
    uint32_t length, capacity;
    bool newBuffer;
};

TEST(TextString, CapacityGrowsExactlyAndOnlyWhenNeeded) {
    TextString text("0123456789");
    // The steps run in order on one text, so each row starts from the capacity the row before left
    // behind. The text begins at 10, 11 characters raise it to 11, and 11 + 5 appended characters
    // raise it to 16.
    const CapacityStep steps[] = {
        {"assign", "abc", 3, 10, false},         // fits: the buffer stays
        {"assign", "abcdefghijk", 11, 11, true}, // 11 characters reallocate
        {"assign", "", 0, 11, false},            // shortening keeps the buffer
        {"assign", "0123456789", 10, 11, false},
        {"append", "x", 11, 11, false},    // fits in place
        {"append", "vwxyz", 16, 16, true}, // grows to the exact total
    };
    for (const CapacityStep& step : steps) {
        // The old address is compared, not read, as the buffer may be gone after the step.
        const char* before = text.chars();
        if (std::string(step.operation) == "assign")
            text.assignChars(step.text);
        else
            text.appendChars(step.text);
        EXPECT_EQ(text.length(), step.length) << step.operation << " " << step.text;
        EXPECT_EQ(text.capacity(), step.capacity) << step.operation << " " << step.text;
        EXPECT_EQ(text.chars() != before, step.newBuffer) << step.operation << " " << step.text;
        // The terminator is not counted in the capacity: with length and capacity both 16 it sits
        // at index 16, so the buffer needs one more byte.
        EXPECT_EQ(text.chars()[text.length()], 0);
    }
    EXPECT_EQ(str(text), "0123456789xvwxyz");
    TextString ten("0123456789");
    ten.appendChars("abcde");
    EXPECT_EQ(ten.capacity(), 15u) << "10 + 5 characters on a full buffer";
}

TEST(TextString, AssigningItselfOrItsOwnTailKeepsTheText) {
    TextString text("hello world");
    text = text;
    EXPECT_EQ(str(text), "hello world");
    // The source lies inside the text's own buffer, so it must not be freed or overwritten before
    // its 5 characters are copied.
    text.setText(text.chars() + 6, 5);
    EXPECT_EQ(str(text), "world");
    // Here the source is the whole text. New characters go where its terminator stands, so the
    // copy has to stop by the length of 5.
    text.append(text.chars(), text.length());
    EXPECT_EQ(str(text), "worldworld");
}

TEST(TextString, ReserveAndSetLength) {
    TextString text("ab");
    char* buffer = text.reserve(8);
    EXPECT_EQ(text.capacity(), 8u);
    EXPECT_EQ(str(text), "ab");
    // Writing straight into the buffer leaves the stored length at 2, so setLength has to follow.
    std::strcpy(buffer, "xyz");
    // A length of -1 means counting up to the terminator, which gives 3 for "xyz".
    text.setLength(-1);
    EXPECT_EQ(str(text), "xyz");
    text.setLength(1);
    EXPECT_EQ(str(text), "x");
    text.setLength(50);
    EXPECT_EQ(text.length(), 8u) << "held to the capacity";
    EXPECT_EQ(text.reserve(2), text.chars()) << "no smaller buffer";
}

// The position is not used by "first" and "last", and n is not used by "midEnd". Those rows hold 0
// there.
struct CutCase {
    const char* operation;
    uint32_t position, n;
    const char* expected;
};

TEST(TextString, SubstringsAreCutToTheText) {
    const TextString text("abcdef");
    // Requests past the end are shortened, not refused: mid(4, 10) has 2 characters left and gives
    // "ef", while mid(7, 1) starts beyond the 6 characters and gives an empty text.
    const CutCase cases[] = {
        {"mid", 4, 10, "ef"},       {"mid", 7, 1, ""},     {"mid", 1, 3, "bcd"},   {"midEnd", 2, 0, "cdef"},
        {"midEnd", 9, 0, ""},       {"last", 0, 3, "def"}, {"first", 0, 3, "abc"}, {"last", 0, 10, "abcdef"},
        {"first", 0, 10, "abcdef"}, {"first", 0, 0, ""},
    };
    for (const CutCase& c : cases) {
        const std::string op = c.operation;
        const TextString cut = op == "mid"      ? text.mid(c.position, c.n)
                               : op == "midEnd" ? text.mid(c.position)
                               : op == "last"   ? text.lastChars(c.n)
                                                : text.firstChars(c.n);
        EXPECT_EQ(str(cut), c.expected) << op << " " << c.position << " " << c.n;
        EXPECT_EQ(cut.capacity(), cut.length()) << "exactly sized";
    }
}

TEST(TextString, FindAndConcatenate) {
    const TextString text("abcabc");
    // The first match counts: 'c' is at 2 and again at 5.
    EXPECT_EQ(text.find('c'), 2);
    EXPECT_EQ(text.find('z'), -1);
    // The terminator can be found too, at the index equal to the length, as with strchr.
    EXPECT_EQ(text.find('\0'), 6);
    const TextString joined = text + TextString("de");
    EXPECT_EQ(str(joined), "abcabcde");
    EXPECT_EQ(joined.capacity(), 8u);
    // A null pointer counts as length 0, where strlen would be undefined.
    EXPECT_EQ(safeLength(nullptr), 0u);
    EXPECT_EQ(safeLength("four"), 4u);
}

} // namespace
