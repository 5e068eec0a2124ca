// The texts of the character sheets: skill names, rank titles, age words,
// class words and alignment words, and the placement of a rank's pips.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CharacterRecord;

struct TitleTable {
    const char* const* titles;
    int32_t count;
};

namespace sheettables {
extern const TitleTable weaponTitles, streetwiseTitles, thieveryTitles, martialArtsTitles, mentalistTitles,
    healerTitles;
} // namespace sheettables

// Entries past a table's end show its last entry.
const char* rankTitle(const TitleTable& table, int32_t level);
// Skills 9 (any) to 26 (Healer); others give "".
const char* skillName(int32_t skill);
const char* ageWord(uint32_t ageIndex);
const char* alignmentText(uint8_t value);
// "NAME AGE level N CLASS CLASS ", as the title line shows it.
std::string titleLineText(const CharacterRecord& record);

// One pip picture ("SKLS") at its offset from the row's top-left corner.
struct PipPlacement {
    uint16_t picture;
    int32_t x, y;
    bool operator==(const PipPlacement&) const = default;
};
// The pips of a rank (and, for skills, of its progress on the next lines).
std::vector<PipPlacement> pipLayout(int32_t level, int32_t progress, bool withProgress);
