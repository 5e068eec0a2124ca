// The creature and figure letters: records, update passes, ids, combat
// results and the player's figure.
#include "core/tests/letter_table.h"

namespace {

// 'C' for record 2 on cell 10 up to the name.
const std::vector<uint8_t> critterHead{'C',  0x23, 0x2B, 0x01, 0x02, 0x20, 0x84, 0x21, 0x11,
                                       0x11, 0x22, 0x22, 0x33, 0x33, 0x05, 0x01, 0xFF, 0x34};
const char* const orc =
    "setCritter(2, 10, 0x0102, 0, 100, 1, 0x2222, 0x1111, 0x3333, 0x05, 0x01, 0x7F34, \"Orc\")";

std::vector<uint8_t> combat(uint8_t kind, uint8_t sound) {
    if (kind != 1)
        return {'c', kind, 0x05, 0x00, 0x00, 0x00, 0x07};
    return {'c', 1, sound, 0x01, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0xEE, 0xEE, 0x09};
}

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
