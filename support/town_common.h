// What the files of the demo town share: the view's geometry, the item
// codes and letter fields of its answers, and the small readers of the
// client's command words.
#pragma once

#include "support/host_letter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scripted_host::town_detail {

inline constexpr int32_t side = 9;        // the view's cells a side
inline constexpr int32_t gridSide = 11;   // the wall grid's positions a side
inline constexpr int32_t reach = 4;       // the view's cells on each side of the player
inline constexpr int32_t playerCell = 40; // the view cell the player stands on
inline constexpr uint16_t emptyCode = 0x2020;
inline constexpr uint16_t noTerrain = 9763;
inline constexpr uint16_t coinCode = '2' | 'x' << 8;
inline constexpr uint16_t corpseCode = '=' | 'x' << 8;
inline constexpr uint8_t moveTarget = 0x02;
inline constexpr uint8_t highlights = 0x20;
inline constexpr size_t flagsByte = 7, kindByte = 14, classesByte = 16, nameByte = 18; // of a 'C' letter
inline constexpr uint8_t hostileFlag = 0x04; // of its flags, a small number
inline constexpr uint8_t shopKind = 10, bankKind = 15, trainerKind = 50;
inline constexpr int32_t skillCount = 16;
inline constexpr int32_t firstSkillAttribute = 10; // the attribute byte of trainer skill 1
// The skill the Mentalist's cell and the Healer's share, the Healer's cell,
// and the Healer's class bit.
inline constexpr int32_t mentalistSkill = 12, healerSkill = 10;
inline constexpr uint16_t healerClass = 0x08;
inline constexpr char attributesField = 0x20 + 14;
inline constexpr char firstInventoryField = 0x20 + 15;
inline constexpr char lockerType = 4; // of an 'O' listing
// The client's own notices ('6' letters) of the locker's refusals and of a wall.
inline constexpr int32_t lockerRefusal = 34, lockerFullNotice = 35, wallNotice = 40;
// Wearing: the item is worn nowhere, or its place is taken.
inline constexpr int32_t cannotWearNotice = 4, alreadyWearingNotice = 5;
// The trainer's: the character is no student of his, or has new disciplines;
// a lesson given; too little gold for one; a skill he cannot raise further.
inline constexpr int32_t notAStudentNotice = 22, dedicatedNotice = 24, lessonNotice = 27, paymentNotice = 18,
                         masteredNotice = 26;
inline constexpr char classMaskField = 0x20 + 35;
inline constexpr int32_t lookKind = 1;   // of a '7' letter: "You are looking at " and the text
inline constexpr int32_t adviceKind = 0; // of a '7' letter: the text with the face given

using Letter = HostLetter;

// A notice of the client's own ('6' letter).
std::string notice(int32_t number);
// What stands between the words of a command: blanks and tabs.
inline constexpr std::string_view blanks = " \t";
// The words of a command, apart by blanks and tabs.
std::vector<std::string_view> wordsOf(std::string_view line);
// The text without the blanks and tabs around it.
std::string_view trimmed(std::string_view text);
// A letter, a digit or '_', and every byte above 0x7F (a letter of the
// client's Windows-1252 text); any other byte (a blank, a tab, a mark) ends
// a command's word, alike for the town's commands, its blocks and its replies.
bool isWordCharacter(char c);
// The letter as a capital, the Windows-1252 letters above 0x7F too.
char capital(char c);
// The text with its letters as capitals, so that a command's case changes
// nothing.
std::string capitals(std::string_view text);
// How far text says the words of start from its first byte: the bytes
// alike in any case, a run of blanks and tabs in either one gap, and the
// match ending where a word does ("quit" begins "QUIT;who", "quit  now" and
// "quit.", not "quite so"; "yes please" begins "yes\tplease"). npos when
// text does not begin so, or start is empty.
size_t wordsBegin(std::string_view text, std::string_view start);
// Whether two texts are one to wordsBegin: "yes  please" and "YES please".
bool sameWords(std::string_view one, std::string_view other);
// A decimal or 0x hex number.
bool number(std::string_view word, int32_t& value);
// A two-character item code, "-" for none.
bool itemCode(std::string_view word, uint16_t& code);

} // namespace scripted_host::town_detail
