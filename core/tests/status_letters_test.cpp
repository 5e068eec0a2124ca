// The character status letters: every field of 'F' and the hands of 'f'.
#include "core/tests/letter_table.h"

namespace {

// Builds one 'F' letter: the letter, the field number raised by 0x20, then the value's bytes as
// given. Field 9 goes out as 'F', 0x29; the invalid-number test below takes the same 0x20 off
// again.
std::vector<uint8_t> field(uint8_t number, std::vector<uint8_t> value) {
    return concat({{'F', static_cast<uint8_t>(0x20 + number)}, value});
}

// Each row holds a test name, the bytes fed to the parser and the calls expected in order. Numbers
// are coded by field: 0x2A gives encumbrance 10 (less 0x20), field 18 gives slot 3 (less 15), and
// ability level 260 arrives as 4, its low eight bits. The ability's second byte counts from one,
// so 0x0A becomes 9 and zero drops the entry. Preference counts come high byte first, the masks
// low byte first: 02 01 00 00 is 258. An expected setHostReady(false) comes from a closing 'b'
// read as a letter, which shows where the field ended.
const LetterCase statusCases[] = {
    {"HealthFromADecimalText", field(0, {'5', '7', 0}), {"setHealth(57)"}},
    {"HealthWithoutDigitsIsZero", field(0, {0}), {"setHealth(0)"}},
    {"DecimalTextStopsAtTheFirstOtherCharacter",
     field(9, concat({textBytes(" -12x9"), {0}})),
     {"setEnergy(-12)"}},
    {"DecimalTextBeyondThirtyTwoBitsIsHeldAtTheLimit",
     field(10, concat({textBytes("99999999999"), {0}})),
     {"setLevel(2147483647)"}},
    {"MaximumHealth", field(11, {'9', 0}), {"setMaxHealth(9)"}},
    {"MaximumEnergy", field(12, {'+', '8', 0}), {"setMaxEnergy(8)"}},
    {"CounterValueFromARealText", field(7, concat({textBytes("2.5"), {0}})), {"setCounterValue(2.5)"}},
    {"StatusFlagsMarkThePlayersCell", field(1, {0x41}), {"setStatusFlags(0x41)", "markDirty(40)"}},
    {"EncumbranceIsSmall", field(8, {0x2A}), {"setEncumbrance(10)"}},
    {"AbilitiesList",
     field(13, concat({textBytes("Zap-3:"),
                       {0x05, 0x0A, 0xFF},
                       textBytes("Fire bolt-260:x"),
                       {0x01, 0x02, 0xFF, 0x00}})),
     {"beginAbilitiesList()", "addLearnedAbility(\"Zap\", 3, 0x05, 9)",
      "addLearnedAbility(\"Fire bolt\", 4, 0x01, 1)", "endAbilitiesList()"}},
    {"AbilityWithoutItsTwoBytesOrWithAbilityZeroIsDropped",
     field(13, concat({textBytes("A-1:"), {0x05, 0xFF}, textBytes("B-1:"), {0x05, 0x00, 0xFF, 0x20}})),
     {"beginAbilitiesList()", "endAbilitiesList()"}},
    {"BrokenAbilityLevelAbandonsTheList",
     field(13, concat({textBytes("Zap-3"), {0x20, 'b'}})),
     {"beginAbilitiesList()", "setHostReady(false)"}},
    {"InventorySlotCodeZeroIsPassedOn",
     field(18, {0x00, 0x00}),
     {"setInventorySlot(3, 0x0000, mask 15 00 00 00)"}},
    {"FirstInventorySlot", field(15, {0x41, 0x42}), {"setInventorySlot(0, 0x4142, mask 15 00 00 00)"}},
    {"LastInventorySlot", field(29, {0x41, 0x42}), {"setInventorySlot(14, 0x4142, mask 15 00 00 00)"}},
    {"LastInventoryFieldChangesNothing", concat({field(32, {0x41, 0x42}), {'b'}}), {"setHostReady(false)"}},
    {"InventoryFieldsPastTheLastSlotChangeNothing",
     concat({field(30, {0x41, 0x42}), {'b'}}),
     {"setHostReady(false)"}},
    {"SexFirstForm", field(33, {0x01}), {"setSex(1, 0x01)"}},
    {"SexSecondForm", field(34, {0x02}), {"setSex(0, 0x02)"}},
    {"ClassMaskIsAWord", field(35, {0x12, 0x34}), {"setClassMask(0x1234)"}},
    {"NameIsFifteenBytesWithoutTerminator",
     concat({field(37, concat({textBytes("Aragorn"), repeated(8, 0)})), {'b'}}),
     {"setName(\"Aragorn\")", "setHostReady(false)"}},
    {"FigureFrame", field(38, {0x03}), {"setFigureFrame(0x03)"}},
    {"SkillProgressBytes", field(39, {2, 5, 'b'}), {"bumpSkillCounter(0x05)", "bumpSkillCounter(0x62)"}},
    {"SkillProgressWithoutBytes", field(39, {0, 'b'}), {"setHostReady(false)"}},
    {"PreferenceMasksOfferedInGroupsOfFour",
     field(40, {0x00, 0x08, 0x05, 0x00, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00}),
     {"resetHostPrefs()", "offerHostPrefs(5)", "offerHostPrefs(258)"}},
    {"NoPreferenceMasks", field(40, {0x00, 0x00, 'b'}), {"setHostReady(false)"}},
    {"IncompletePreferenceGroupIsReadButNotOffered",
     field(40, {0x00, 0x06, 0x01, 0x00, 0x00, 0x00, 0x07, 0x07, 'b'}),
     {"resetHostPrefs()", "offerHostPrefs(1)", "setHostReady(false)"}},
    {"RightHand", {'f', 0x21, 0x41, 0x42}, {"setHeldItem(right, 0x4142)"}},
    {"LeftHand", {'f', 0x22, 0x20, 0x20}, {"setHeldItem(left, 0x2020)"}},
    {"NoSuchHand", {'f', 0x23, 0x41, 0x42, 'b'}, {"setHostReady(false)"}},
    {"NoHandZero", {'f', 0x20, 0x41, 0x42, 'b'}, {"setHostReady(false)"}},
};

INSTANTIATE_TEST_SUITE_P(StatusLetters, LetterTable, testing::ValuesIn(statusCases), letterCaseName);

// These two fields report each byte with its index, so the loop builds the bytes and the expected
// calls side by side instead of spelling out 50 and 32 calls.
TEST(StatusLetters, AttributesAndEffectsOneCallPerByteAsItArrives) {
    struct Case {
        uint8_t fieldNumber;
        int byteCount;
        const char* name;
        HostCallRecorder::Kind kind;
    };
    for (const Case& row : {Case{14, 50, "setAttribute", HostCallRecorder::Kind::attribute},
                            Case{36, 32, "setEffectByte", HostCallRecorder::Kind::effectByte}}) {
        SCOPED_TRACE(row.name);
        ParserUnderTest under;
        std::vector<uint8_t> bytes = field(row.fieldNumber, {});
        std::vector<std::string> expected;
        for (int index = 0; index < row.byteCount; ++index) {
            // The offset of 100 keeps the value apart from the index, so a call that mixed them up
            // would fail; the attribute bytes run from 100 to 149, past 'b', which is 98.
            bytes.push_back(static_cast<uint8_t>(index + 100));
            expected.push_back(HostCallRecorder::format(
                row.name, {{row.kind, index}, {HostCallRecorder::Kind::byte, index + 100}}));
        }
        // Must be taken as the next letter: a parser that wanted one more byte would report it as
        // data, and one that stopped early would read a data byte as a letter.
        bytes.push_back('b');
        expected.push_back("setHostReady(false)");
        EXPECT_EQ(under.feed(bytes), expected);
    }
}

TEST(StatusLetters, InvalidFieldNumbersArePrintedAndTheNextByteIsALetter) {
    // The numbers stand for fields 2, 6, 41 and -16; the last shows that a byte below 0x20 is
    // printed as a negative number, not wrapped to 240.
    for (const uint8_t number : {0x22, 0x26, 0x49, 0x10}) {
        ParserUnderTest under;
        testing::internal::CaptureStderr();
        under.feed({'F', number, 'b'});
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed, "morvane: got invalid field number (" + std::to_string(number - 0x20) + ")\n");
        // Only the 'b' leaves a call: the bad field reports nothing and swallows no value byte.
        EXPECT_EQ(under.recorder.calls, std::vector<std::string>{"setHostReady(false)"});
    }
}

} // namespace
