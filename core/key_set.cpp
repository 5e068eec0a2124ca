// The key set: macros, groups and learned abilities, their character files
// and their defaults from the game archive.
#include "core/key_set.h"

#include "core/character_file.h"
#include "core/preferences.h"
#include "core/record_fields.h"
#include "platform/dos_path.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Holds one character's macros, button groups and ability bits in a single shared object and moves
// them between memory, two character files and the archive's default records. A named load checks
// the stored record, takes it or falls back to the defaults, and binds the file name that later
// saves use. Abilities reported afterwards become macros in the next spare slot, and those macros
// can then be put on group buttons. One set of field lists drives both reading and writing, so the
// two directions cannot drift apart. The display may be null, so calls to it are guarded.
KeySet keySet;
uint8_t keySetLoaded = 0;

namespace {

constexpr const char* emptyMacroName = "<empty>";
constexpr const char* untitledName = "UNTITLED";
constexpr const char* unnamedFileName = "morvane";
constexpr const char* abilityOffer = "You have gained the ability to form %s. Shall I add it to a group?";
constexpr const char* macroRecordTag = "MACR";
constexpr uint16_t firstDefaultMacroRecord = 1000;
constexpr int32_t defaultMacroCount = 24;
constexpr uint16_t defaultGroupRecord = 2001;
// Byte position of the first group in the stored record: 16 header bytes, 92 bytes of counts and
// ability fields, 150 macros of 112 bytes and two flag tables of 255 give 17418. It must follow
// any change to the field lists below.
constexpr size_t groupsOffset = 0x440a;
constexpr size_t changedOffset = 0x47d8;

// Icons of the abilities that count as self-targeted whatever the host says.
constexpr uint16_t selfTargetIcons[] = {2618, 2634, 2690, 2712};
// Ability numbers whose target-locked macros aim at a creature on the map.
constexpr uint8_t targetingAbilities[] = {0,  1,  12, 14, 23, 25, 26, 30, 48, 49, 54,  57, 59, 60,
                                          61, 67, 69, 70, 71, 72, 74, 75, 76, 77, 78,  79, 80, 81,
                                          82, 83, 84, 85, 86, 87, 88, 89, 90, 92, 103, 106};

// A whole "MACR" record as text, its length bounding it; empty when absent.
std::string readRecordText(ResourceFile& archive, uint16_t id) {
    const int32_t handle = archive.findType(macroRecordTag);
    if (handle < 0)
        return {};
    const uint32_t size = archive.locate(id, handle);
    if (size == 0)
        return {};
    std::string text(size, '\0');
    if (archive.readRecord(id, text.data(), size, handle) <= 0)
        return {};
    // Cuts the text at its first 0 byte, so padding after the text is dropped. The string's own
    // terminator stops the count when the record holds no 0 byte.
    text.resize(std::strlen(text.c_str()));
    return text;
}

// A default macro's record writes '^' for a blank and '`' for the end of a
// command, "\r", so that its fields read as single words.
void expandMarks(char* text) {
    // Works in place, one byte for one byte, so the text never outgrows its field: "look^up`"
    // becomes "look up" and a carriage return.
    for (; *text; ++text) {
        if (*text == '^')
            *text = ' ';
        else if (*text == '`')
            *text = '\r';
    }
}

} // namespace

KeySet::KeySet() {
    reset();
    changed = 0;
}

// Assigning a fresh object overwrites every member, so the display pointer and the bound file name
// are set aside first and put back. Without that, a reset would cut the link to the panel and make
// save() fall back to the preferences' name.
void KeySet::reset() {
    KeySetDisplay* const keptDisplay = display;
    char keptFile[sizeof characterFile];
    std::memcpy(keptFile, characterFile, sizeof keptFile);
    *this = KeySet(ResetTag{});
    display = keptDisplay;
    std::memcpy(characterFile, keptFile, sizeof keptFile);
}

// The tag gives reset() a constructor that does not itself call reset(); building the fresh object
// with the public constructor would recurse without end.
KeySet::KeySet(ResetTag) {
    header[0x0a] = 1;
    header[0x0c] = 17;
    header[0x0d] = 1;
    header[0x0e] = 1;
    for (Macro& each : macros)
        copyTextField(each.name, sizeof each.name, emptyMacroName);
}

// Expects reset() to have run, as load() does: currentGroup and the spare macros' names are not
// set here, and a missing archive or record leaves its macro as it was.
void KeySet::setDefaults() {
    if (gameArchive) {
        // Macros 0 to 23 come from records 1000 to 1023 and are marked as system macros by the
        // loader; the slots from 24 on are left to the user.
        for (int32_t i = 0; i < defaultMacroCount; ++i)
            loadMacroResource(macros[i], *gameArchive, static_cast<uint16_t>(firstDefaultMacroRecord + i));
    }
    for (int32_t i = defaultMacroCount; i < maxMacros; ++i)
        macros[i].editable = 1;
    macroCount = defaultMacroCount;
    lastMacro = 1;
    targetingMacro = 0;
    copyTextField(standingDisciplineName, sizeof standingDisciplineName, "Attack");
    standingDisciplinePicture = defaultStandingPicture;
    if (gameArchive)
        loadGroupResource(groups[0], *gameArchive, defaultGroupRecord);
    groupCount = 1;
    selectedAbilityMacro = 0;
    abilityArmed = 0;
}

void KeySet::loadMacroResource(Macro& target, ResourceFile& archive, uint16_t id) {
    const std::string text = readRecordText(archive, id);
    if (text.empty())
        return;
    char name[macroNameSize] = {};
    char command[macroCommandSize] = {};
    char key = 0;
    int ctrl = 0, alt = 0, shift = 0, autoReturn = 0, targetLock = 0, needsPath = 0, icon = 0;
    // The widths 15 and 79 leave room for the terminator in the 16 and 80 byte fields. The blank
    // before %c skips white space, so the key is the next visible character. Fields that a short
    // record lacks keep the zeros set above.
    std::sscanf(text.c_str(), "%15s %79s %c %d %d %d %d %d %d %d", name, command, &key, &ctrl, &alt, &shift,
                &autoReturn, &targetLock, &needsPath, &icon);
    copyTextField(target.name, sizeof target.name, name);
    copyTextField(target.command, sizeof target.command, command);
    target.key = static_cast<uint8_t>(key);
    target.ctrl = static_cast<uint8_t>(ctrl);
    target.alt = static_cast<uint8_t>(alt);
    target.shift = static_cast<uint8_t>(shift);
    target.autoReturn = static_cast<uint8_t>(autoReturn);
    target.targetLock = static_cast<uint8_t>(targetLock);
    target.needsPath = static_cast<uint8_t>(needsPath);
    target.icon = static_cast<uint16_t>(icon);
    target.unavailable = 0;
    target.editable = 0;
    // The marks are expanded only after the scan, because a real blank in the record would have
    // split the name or the command into two words.
    expandMarks(target.name);
    expandMarks(target.command);
}

// Takes two records: id holds the name and the 15 macro indices, id + 1 the 15 icons. If the
// second is absent, the names and indices are already stored and the icons stay as they were.
void KeySet::loadGroupResource(Group& target, ResourceFile& archive, uint16_t id) {
    const std::string names = readRecordText(archive, id);
    if (names.empty())
        return;
    char name[groupNameSize] = {};
    int values[groupButtons] = {};
    std::sscanf(names.c_str(), "%29s %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", name, &values[0],
                &values[1], &values[2], &values[3], &values[4], &values[5], &values[6], &values[7],
                &values[8], &values[9], &values[10], &values[11], &values[12], &values[13], &values[14]);
    copyTextField(target.name, sizeof target.name, name);
    for (int32_t i = 0; i < groupButtons; ++i)
        target.buttonMacros[i] = static_cast<int16_t>(values[i]);
    const std::string icons = readRecordText(archive, static_cast<uint16_t>(id + 1));
    if (icons.empty())
        return;
    // Clears the macro indices out of the shared array, so a short icon record gives 0 and not a
    // leftover index.
    std::fill(std::begin(values), std::end(values), 0);
    std::sscanf(icons.c_str(), "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", &values[0], &values[1],
                &values[2], &values[3], &values[4], &values[5], &values[6], &values[7], &values[8],
                &values[9], &values[10], &values[11], &values[12], &values[13], &values[14]);
    for (int32_t i = 0; i < groupButtons; ++i)
        target.buttonIconIds[i] = static_cast<uint16_t>(values[i]);
    // The last button is emptied whatever the records said, which leaves addToGroup() a free place
    // in this group.
    target.buttonMacros[groupButtons - 1] = 0;
    target.buttonIconIds[groupButtons - 1] = emptyButtonIcon;
}

// Works on the name as cut and replaced, so "UNTITLED.x" is refused too, while "O'Neil.b" gives
// "O_Neil". The buffer may hold text even when the answer is false, so callers must test the
// result.
bool KeySet::characterFileName(const char* name, char (&fileName)[characterFileNameLength + 1]) {
    std::memset(fileName, 0, sizeof fileName);
    if (!name)
        return false;
    size_t length = 0;
    for (const char* c = name; *c && *c != '.' && length < characterFileNameLength; ++c) {
        // The test below 0x80 keeps isalnum from accepting accented letters in some locales. Path
        // characters such as '\' and ':' turn into '_', so the result stays a single file name.
        const unsigned char byte = static_cast<unsigned char>(*c);
        const bool kept = (byte < 0x80 && std::isalnum(byte)) || byte == ' ' || byte == '-' || byte == '_';
        fileName[length++] = kept ? static_cast<char>(byte) : '_';
    }
    return length > 0 && std::strcmp(fileName, untitledName) != 0;
}

void KeySet::load(const char* name) {
    if (keySetLoaded)
        return;
    char fileName[characterFileNameLength + 1];
    // No name, "UNTITLED" and a name with no file name load no files.
    if (!characterFileName(name, fileName)) {
        // keySetLoaded stays 0 on this path, so a later load with a real name still takes effect.
        reset();
        showStandingDiscipline();
        return;
    }
    std::vector<uint8_t> ply;
    // The size is compared before the check because isValidKeySetRecord() reads at fixed offsets
    // up to the groups. Nothing is copied into the object until both tests pass.
    if (readCharacterFile(fileName, ".ply", ply) && ply.size() == keySetRecordSize &&
        isValidKeySetRecord(ply.data())) {
        fromBytes(ply.data());
        std::vector<uint8_t> keys;
        // The ".key" macros replace those just read from the ".ply", but only if the size fits the
        // count exactly: 30 macros need 3360 bytes. Otherwise the macros of the ".ply" stand.
        if (readCharacterFile(fileName, ".key", keys) &&
            keys.size() == static_cast<size_t>(macroCount) * macroRecordSize) {
            for (int32_t i = 0; i < macroCount; ++i)
                macroFromBytes(macros[i], keys.data() + i * macroRecordSize);
        }
        for (int32_t i = macroCount; i < maxMacros; ++i)
            macros[i].editable = 1;
    } else {
        reset();
        setDefaults();
    }
    std::memcpy(characterFile, fileName, sizeof characterFile);
    prefs.setCharacterName(fileName);
    if (display) {
        display->rebuildGroups();
        display->showGroup(currentGroup);
    }
    keySetLoaded = 1;
    showStandingDiscipline();
}

// Drops the selected and armed ability, so an ability that was armed when the files were saved
// does not come back armed after a load.
void KeySet::showStandingDiscipline() {
    selectedAbilityMacro = 0;
    abilityArmed = 0;
    if (display)
        display->setActiveDiscipline(standingDisciplineName, standingDisciplinePicture);
}

// Unlike showStandingDiscipline(), this keeps selectedAbilityMacro and touches the display only if
// an ability was armed.
void KeySet::finishTargeting() {
    if (abilityArmed) {
        if (display)
            display->setActiveDiscipline(standingDisciplineName, standingDisciplinePicture);
        abilityArmed = 0;
    }
    targetingMacro = 0;
}

void KeySet::save() {
    // "UNTITLED" is refused by characterFileName(), so an unbound key set under that name would
    // return below without writing; the substitute name goes into the preferences first.
    if (characterFile[0] == 0 && std::strcmp(prefs.characterName, untitledName) == 0)
        prefs.setCharacterName(unnamedFileName);
    char fileName[characterFileNameLength + 1];
    if (characterFile[0] != 0)
        std::memcpy(fileName, characterFile, sizeof fileName);
    else if (!characterFileName(prefs.characterName, fileName))
        return;
    // Cleared before toBytes() because the mark is itself a field of the stored record.
    changed = 0;
    std::vector<uint8_t> keys(static_cast<size_t>(macroCount) * macroRecordSize);
    for (int32_t i = 0; i < macroCount; ++i)
        macroToBytes(macros[i], keys.data() + i * macroRecordSize);
    writeCharacterFile(fileName, ".key", keys);
    std::vector<uint8_t> ply(keySetRecordSize);
    toBytes(ply.data());
    writeCharacterFile(fileName, ".ply", ply);
}

// Belongs between beginAbilitiesList(), which clears the bits, and endAbilitiesList(), which
// copies them. A known name only makes its macro available again; a new one fills the slot at
// macroCount. A full table returns at once.
void KeySet::addLearnedAbility(const char* name, uint8_t level, uint8_t flags, uint8_t ability) {
    if (macroCount >= maxMacros || macroCount < 0)
        return;
    // Each ability owns two bits, four abilities to a byte. Ability 13 lands in byte 3 with a
    // shift of 2: 0x04 marks it as listed, and level 0 adds 0x08.
    abilityFlags[ability / 4] |= static_cast<uint8_t>(1 << (ability % 4) * 2);
    if (level == 0)
        abilityFlags[ability / 4] |= static_cast<uint8_t>(2 << (ability % 4) * 2);
    char abilityName[macroNameSize];
    // The name goes through a buffer of the macro name's size, so the comparison below sees it in
    // the form in which it would be stored.
    copyTextField(abilityName, sizeof abilityName, name ? name : "");
    for (int32_t i = 0; i < macroCount; ++i) {
        if (std::strcmp(macros[i].name, abilityName) == 0) {
            macros[i].unavailable = 0;
            if (display)
                display->redrawMacroButtons(i);
            return;
        }
    }
    const int32_t index = macroCount;
    Macro& made = macros[index];
    copyTextField(made.name, sizeof made.name, abilityName);
    const std::string command = std::string("form ") + abilityName;
    copyTextField(made.command, sizeof made.command, command.c_str());
    made.icon = static_cast<uint16_t>(abilityIconBase + 2 * ability);
    made.editable = 1;
    made.unavailable = 0;
    // The icon is 2600 plus twice the ability number, so 2618 in the table stands for ability 9.
    // The bit is set before the tests below, which makes such a macro take autoReturn.
    if (std::find(std::begin(selfTargetIcons), std::end(selfTargetIcons), made.icon) !=
        std::end(selfTargetIcons))
        flags |= 0x01;
    if (flags & 0x04)
        made.needsPath = 1;
    // Self-targeted wins over target lock. With flags 0 the macro gets targetLock; with 0x08 alone
    // it gets neither; with 0x05 it gets both needsPath and autoReturn.
    if (flags & (0x01 | 0x40))
        made.autoReturn = 1;
    else if (!(flags & (0x04 | 0x08)))
        made.targetLock = 1;
    made.abilityFlags = flags;
    if (made.targetLock && std::find(std::begin(targetingAbilities), std::end(targetingAbilities), ability) !=
                               std::end(targetingAbilities))
        made.abilityFlags |= 0x80;
    if (display) {
        char message[128];
        std::snprintf(message, sizeof message, abilityOffer, abilityName);
        display->offerAbility(index, message);
    }
    ++macroCount;
}

void KeySet::beginAbilitiesList() {
    std::memset(abilityFlags, 0, sizeof abilityFlags);
}

void KeySet::endAbilitiesList() {
    std::memcpy(previousAbilityFlags, abilityFlags, sizeof abilityFlags);
}

// Index 0 on a button means that it is free. Groups are searched in order, so the first gap in the
// lowest group is used, and a group is added only when none is left.
void KeySet::addToGroup(int32_t macroIndex) {
    if (macroIndex < 0 || macroIndex >= maxMacros)
        return;
    for (int32_t g = 0; g < groupCount; ++g) {
        for (int32_t b = 0; b < groupButtons; ++b) {
            if (groups[g].buttonMacros[b] != 0)
                continue;
            groups[g].buttonMacros[b] = static_cast<int16_t>(macroIndex);
            groups[g].buttonIconIds[b] = macros[macroIndex].icon;
            if (g == currentGroup && display)
                display->showGroup(g);
            return;
        }
    }
    char name[groupNameSize];
    // The name uses the count before the new group is added, so the second group is called "Group
    // 1", matching its index.
    std::snprintf(name, sizeof name, "Group %d", groupCount);
    if (!appendGroup(name))
        return;
    Group& made = groups[groupCount - 1];
    made.buttonMacros[0] = static_cast<int16_t>(macroIndex);
    made.buttonIconIds[0] = macros[macroIndex].icon;
    save();
}

// A new group of empty buttons at the end, with its menu entry; false when
// the table is full (the eleventh group is refused).
bool KeySet::appendGroup(const char* name) {
    if (groupCount < 0 || groupCount >= maxGroups)
        return false;
    Group& made = groups[groupCount];
    copyTextField(made.name, sizeof made.name, name);
    for (int32_t b = 0; b < groupButtons; ++b) {
        made.buttonMacros[b] = 0;
        made.buttonIconIds[b] = emptyButtonIcon;
    }
    // groupCount is still the new group's index here; raising it earlier would give the menu entry
    // the wrong number.
    if (display)
        display->addGroupMenuEntry(groupCount, made.name);
    ++groupCount;
    return true;
}

// Refuses to remove the last remaining group. Later groups move down one place, so after deleting
// group 1 of four, the old groups 2 and 3 answer to 1 and 2.
void KeySet::deleteGroup(int32_t group) {
    if (group < 0 || group >= groupCount || groupCount <= 1)
        return;
    for (int32_t g = group; g + 1 < groupCount; ++g)
        groups[g] = groups[g + 1];
    --groupCount;
}

void KeySet::promptNewGroup() {
    if (display)
        display->openNewGroupPrompt();
}

void KeySet::createGroup(const char* name) {
    if (!appendGroup(name ? name : ""))
        return;
    if (display)
        display->openGroupEditor(groupCount, currentGroup);
    save();
}

namespace {

// Every field of the records in file order; the writers and the readers
// below all walk these lists.
template <typename Record, typename Fields> void macroFields(Record& macro, Fields& io) {
    io.field(macro.name);
    io.field(macro.command);
    io.field(macro.unused60);
    io.field(macro.key);
    io.field(macro.unused62);
    io.field(macro.ctrl);
    io.field(macro.alt);
    io.field(macro.shift);
    io.field(macro.autoReturn);
    io.field(macro.targetLock);
    io.field(macro.unavailable);
    io.field(macro.editable);
    io.field(macro.needsPath);
    io.field(macro.abilityFlags);
    io.field(macro.icon);
}

template <typename Record, typename Fields> void groupFields(Record& group, Fields& io) {
    io.field(group.name);
    io.field(group.buttonMacros);
    io.field(group.buttonIconIds);
}

// display and characterFile are left out, so reading a record neither stores nor disturbs them.
// The fields add up to 18396 bytes, and the offsets used by isValidKeySetRecord() depend on this
// order.
template <typename Record, typename Fields> void keySetFields(Record& set, Fields& io) {
    io.field(set.header);
    io.field(set.macroCount);
    io.field(set.groupCount);
    io.field(set.currentGroup);
    io.field(set.lastMacro);
    io.field(set.targetingMacro);
    io.field(set.selectedAbilityMacro);
    io.field(set.selectedAbilityName);
    io.field(set.selectedAbilityPicture);
    io.field(set.standingDisciplineName);
    io.field(set.standingDisciplinePicture);
    io.field(set.selectedAbilityRecord);
    io.field(set.abilityArmed);
    for (auto& each : set.macros)
        macroFields(each, io);
    io.field(set.previousAbilityFlags);
    io.field(set.abilityFlags);
    for (auto& each : set.groups)
        groupFields(each, io);
    io.field(set.unusedTail);
    io.field(set.changed);
}

// Texts from a file end inside their fields, whatever the file held.
void terminateTexts(Macro& macro) {
    macro.name[sizeof macro.name - 1] = 0;
    macro.command[sizeof macro.command - 1] = 0;
}

} // namespace

void KeySet::macroToBytes(const Macro& source, uint8_t* bytes) {
    RecordWriter out(bytes, macroRecordSize);
    macroFields(source, out);
}

void KeySet::macroFromBytes(Macro& target, const uint8_t* bytes) {
    RecordReader in(bytes, macroRecordSize);
    macroFields(target, in);
    terminateTexts(target);
}

void KeySet::toBytes(uint8_t* bytes) const {
    RecordWriter out(bytes, keySetRecordSize);
    keySetFields(*this, out);
}

// Takes the counts as they stand, so the bytes must have passed isValidKeySetRecord() first:
// load() sizes and indexes by macroCount right afterwards.
void KeySet::fromBytes(const uint8_t* bytes) {
    RecordReader in(bytes, keySetRecordSize);
    keySetFields(*this, in);
    for (Macro& each : macros)
        terminateTexts(each);
    for (Group& each : groups)
        each.name[sizeof each.name - 1] = 0;
    selectedAbilityName[sizeof selectedAbilityName - 1] = 0;
    standingDisciplineName[sizeof standingDisciplineName - 1] = 0;
}

bool KeySet::isValidKeySetRecord(const uint8_t* bytes) {
    RecordReader in(bytes, keySetRecordSize);
    uint8_t skipped[16];
    // Steps over the header to reach the three counts, which sit at bytes 16, 18 and 22 less 2,
    // that is 16, 18 and 20.
    in.raw(skipped, sizeof skipped);
    const int16_t macros = in.i16();
    const int16_t groups = in.i16();
    const int16_t current = in.i16();
    if (macros < 0 || macros > maxMacros || groups < 0 || groups > maxGroups)
        return false;
    // With no groups, only 0 is accepted as the current group; otherwise it must name a group in
    // use.
    if (current < 0 || (groups > 0 && current >= groups) || (groups == 0 && current != 0))
        return false;
    // Every button of a group in use must name a macro of the table.
    for (int32_t g = 0; g < groups; ++g) {
        // Skips the group's name to reach its indices: button 3 of group 2 is read at 17418 + 180
        // + 30 + 6 = 17634.
        const size_t buttons = groupsOffset + g * groupRecordSize + groupNameSize;
        for (int32_t b = 0; b < groupButtons; ++b) {
            // The cast to a signed value turns 0x8000 and above negative, so the lower bound
            // rejects them.
            const int16_t macroIndex = static_cast<int16_t>(loadU16(bytes + buttons + 2 * b));
            if (macroIndex < 0 || macroIndex >= maxMacros)
                return false;
        }
    }
    // Ties the offsets to the record size at compile time: the mark at 18392 and its four bytes
    // must end the record at 18396.
    static_assert(changedOffset + 4 == keySetRecordSize);
    return true;
}
