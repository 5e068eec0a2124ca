// The creature and figure letters: records, update passes, ids, combat
// results and the player's figure.
#include "core/tests/letter_table.h"

namespace {

// 'C' for record 2 on cell 10 up to the name.
const std::vector<uint8_t> critterHead{'C',  0x23, 0x2B, 0x01, 0x02, 0x20, 0x84, 0x21, 0x11,
                                       0x11, 0x22, 0x22, 0x33, 0x33, 0x05, 0x01, 0xFF, 0x34};
// What critterHead and the name "Orc" must give. Record and cell are sent with 0x21 added: 0x23 is
// 2 and 0x2B is 10. The next single bytes carry 0x20, so 0x84 is 100. The first two equipment
// words arrive as 0x1111, 0x2222 but are passed on swapped, and 0xFF34 loses its top bit to become
// 0x7F34.
const char* const orc =
    "setCritter(2, 10, 0x0102, 0, 100, 1, 0x2222, 0x1111, 0x3333, 0x05, 0x01, 0x7F34, \"Orc\")";

// Kind 1 carries a sound index and a longer body than the other kinds. Its 0x10 comes out as 16
// and its closing 0x09 as 18, while the 0xEE bytes do not show in the call. For kind 2 the values
// 5 and 7 come out unchanged.
std::vector<uint8_t> combat(uint8_t kind, uint8_t sound) {
    if (kind != 1)
        return {'c', kind, 0x05, 0x00, 0x00, 0x00, 0x07};
    return {'c', 1, sound, 0x01, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0xEE, 0xEE, 0x09};
}

// Each row gives a name, the bytes fed and the exact calls expected in order; the last row also
// presets an answer. A closing 'b', answered by setHostReady(false), proves that the parser
// stopped at the right byte and takes the next letter. The limits lie at 80: id record 0x50 is
// applied and 0x51 is not, and 0x72 - 0x21 = 81 is refused as a cell and as an update target.
// Update sources run from 0x21 (record 0) to 0x3A (record 25); the byte that ends the pass is
// consumed.
const LetterCase critterCases[] = {
    {"RecordGivesTheEquipmentInTheRecordsOrder", concat({critterHead, textBytes("Orc"), {0}}), {orc}},
    {"RecordWithAFifteenCharacterName",
     concat({critterHead, textBytes("ABCDEFGHIJKLMNO"), {0}}),
     {"setCritter(2, 10, 0x0102, 0, 100, 1, 0x2222, 0x1111, 0x3333, 0x05, 0x01, 0x7F34, "
      "\"ABCDEFGHIJKLMNO\")"}},
    {"SixteenthNameCharacterAbandonsTheRecord",
     concat({critterHead, textBytes("ABCDEFGHIJKLMNOP"), {0, 'b'}}),
     {"setHostReady(false)"}},
    {"RecordOnACellOutsideTheViewIsReadButNotApplied",
     concat({{'C', 0x23, 0x72},
             std::vector<uint8_t>(critterHead.begin() + 3, critterHead.end()),
             textBytes("Orc"),
             {0, 'b'}}),
     {"setHostReady(false)"}},
    {"ZeroCellRemovesTheRecord", {'C', 0x23, 0x00, 'b'}, {"removeCritter(2)", "setHostReady(false)"}},
    {"UpdatePassWithoutEntries", {'M', 0x00}, {"beginCritterUpdate()"}},
    {"UpdateEntriesUntilAByteOutsideTheSourceRange",
     {'M', 0x22, 0x23, 0x2B, 0x01, 0x02, 0x84, 0x21, 0x41, 0x3A, 0x21, 0x21, 0x00, 0x00, 0x20, 0x20, 0x20,
      'b', 'b'},
     {"beginCritterUpdate()", "updateCritter(1, 2, 10, 0x0102, 100, 1, 1)",
      "updateCritter(25, 0, 0, 0x0000, 0, 0, 0)", "setHostReady(false)"}},
    {"UpdateSourceRangeStartsAtRecordZeroAndEndsBefore0x3B",
     {'M', 0x21, 0x22, 0x2B, 0x01, 0x02, 0x84, 0x21, 0x20, 0x3B, 'b'},
     {"beginCritterUpdate()", "updateCritter(0, 1, 10, 0x0102, 100, 1, 0)", "setHostReady(false)"}},
    {"UpdateToARecordOutsideTheTableIsReadButNotApplied",
     {'M', 0x22, 0x72, 0x2B, 0x01, 0x02, 0x84, 0x21, 0x41, 0x00, 'b'},
     {"beginCritterUpdate()", "setHostReady(false)"}},
    {"IdsAreLittleEndian", {'m', 0x05, 0x01, 0x02, 0x00, 0x00, 0xFF}, {"setCritterId(5, 513)"}},
    {"IdOfARecordOutsideTheTableIsReadButNotApplied",
     {'m', 0x51, 0x01, 0x00, 0x00, 0x00, 0x50, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
     {"setCritterId(80, 4294967295)"}},
    {"CombatWithAnEmptySoundEntryPlaysNothing", combat(1, 40), {"noteCombatResult(1, 16, 18)"}},
    {"CombatWithASoundPlaysItAtTheListener",
     combat(1, 1),
     {"playEffect(3041, 7, 7, 7)", "noteCombatResult(1, 16, 18)"}},
    {"CombatSoundBeyondTheTablePlaysNothing", combat(1, 107), {"noteCombatResult(1, 16, 18)"}},
    {"CombatOfAnotherKindHasNoSoundAndOneValue",
     concat({combat(2, 0), {'b'}}),
     {"noteCombatResult(2, 5, 7)", "setHostReady(false)"}},
    {"FigureOfTheFirstSeries",
     {'P', 0x44, 0xAD},
     {"setFigurePicture(17581)", "markDirty(40)", "setFigureVariant(7001)", "setAdvisorPicture(10015)",
      "setFigurePicture(19117)"}},
    {"FigureOfTheSecondSeries",
     {'P', 0x44, 0xBC},
     {"setFigurePicture(17596)", "markDirty(40)", "setFigureVariant(7122)", "setAdvisorPicture(10026)",
      "setFigurePicture(19132)"}},
    {"FigureOutsideBothSeries",
     {'P', 0x44, 0xB3},
     {"setFigurePicture(17587)", "markDirty(40)", "setFigureVariant(7122)", "setAdvisorPicture(0)",
      "setFigurePicture(19123)"}},
    {"FigureValueKeepsTheVariant",
     {'P', 0x44, 0xAD},
     {"setFigurePicture(17581)", "markDirty(40)", "setFigurePicture(19117)"},
     [](HostCallRecorder::Answers& state) { state.figureValue = 1; }},
};

INSTANTIATE_TEST_SUITE_P(CritterLetters, LetterTable, testing::ValuesIn(critterCases), letterCaseName);

} // namespace

namespace {

// The combat sounds as the host's index list gives them, runs written out
// as runs: 107 entries, index 0 first.
std::vector<int> combatSoundList() {
    // These are indexes 0 to 67; index 40, an empty entry, serves the silent row of the table
    // above.
    std::vector<int> sounds{
        0,    3041, 3041, 3023, 3042, 3044, 3013, 3017, 3027, 3017, 3017, 3052, 3003, 3038, 3056, 3038, 3013,
        3018, 3015, 3000, 3043, 3018, 3023, 3045, 3018, 3049, 3041, 3062, 3023, 3017, 3023, 3012, 3059, 3045,
        3054, 3053, 3003, 3058, 3039, 3017, 0,    0,    3005, 3001, 3003, 3050, 3034, 3055, 3057, 3042, 3011,
        3023, 3023, 3046, 3061, 3041, 3042, 3047, 3042, 3042, 3042, 3055, 3048, 3051, 3046, 3046, 3039, 3060};
    sounds.insert(sounds.end(), 21, 0); // indexes 68..88
    for (const int sound : {3020, 3040, 3040, 3006, 0, 0})
        sounds.push_back(sound);
    sounds.insert(sounds.end(), 9, 3033); // indexes 95..103
    for (const int sound : {3019, 0, 3033})
        sounds.push_back(sound);
    return sounds;
}

// Every index the byte can carry: an entry in 3000..3062 plays at the
// listener's place, anything else and any index past the table plays nothing.
TEST(CombatSounds, EveryIndexPlaysItsEntryOrNothing) {
    const std::vector<int> sounds = combatSoundList();
    // Guards the hand-written list: a lost or doubled entry would shift later indexes. Entries 19
    // and 27 are the two ends of the playable range, so both limits are exercised.
    ASSERT_EQ(sounds.size(), 107u);
    ASSERT_EQ(sounds[19], 3000);
    ASSERT_EQ(sounds[27], 3062);
    for (int index = 0; index < 256; ++index) {
        ParserUnderTest run;
        std::vector<std::string> expected;
        // The index test comes first, so that sounds is not read past its 107 entries.
        if (index < 107 && sounds[index] >= 3000 && sounds[index] <= 3062)
            expected.push_back("playEffect(" + std::to_string(sounds[index]) + ", 7, 7, 7)");
        // The result is noted for every index, with or without a sound, and after the sound.
        expected.push_back("noteCombatResult(1, 16, 18)");
        EXPECT_EQ(run.feed(combat(1, static_cast<uint8_t>(index))), expected) << "index " << index;
    }
}

// The two figure series of six each, at both ends and just outside them.
TEST(FigureSeries, BothEndsOfEachSeriesAndTheValuesBesideThem) {
    struct Row {
        uint16_t figure;
        int variant, advisor;
    };
    // Within a series the variant grows by 11 and the advisor picture by 2: 17581 gives 7001 and
    // 10015, 17586 gives 7001 + 55 = 7056 and 10015 + 10 = 10025. Figures outside both series get
    // variant 7122, which is also that of 17596, so only the advisor picture, 10026 against 0,
    // tells 17596 from 17597.
    const Row rows[] = {
        {17580, 7122, 0}, {17581, 7001, 10015}, {17582, 7012, 10017}, {17586, 7056, 10025}, {17587, 7122, 0},
        {17590, 7122, 0}, {17591, 7067, 10016}, {17592, 7078, 10018}, {17596, 7122, 10026}, {17597, 7122, 0}};
    for (const Row& row : rows) {
        ParserUnderTest run;
        // The picture is set twice, first to the figure itself and last to the figure plus 1536,
        // as 17581 and then 19117.
        const std::vector<std::string> expected{
            "setFigurePicture(" + std::to_string(row.figure) + ")", "markDirty(40)",
            "setFigureVariant(" + std::to_string(row.variant) + ")",
            "setAdvisorPicture(" + std::to_string(row.advisor) + ")",
            "setFigurePicture(" + std::to_string(row.figure + 1536) + ")"};
        // The figure goes high byte first, unlike the ids of 'm': 17581 is sent as 0x44, 0xAD.
        EXPECT_EQ(
            run.feed({'P', static_cast<uint8_t>(row.figure >> 8), static_cast<uint8_t>(row.figure & 0xff)}),
            expected)
            << row.figure;
    }
}

} // namespace
