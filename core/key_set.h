// The player's macros, their groups of 15 buttons and the learned abilities:
// one fixed object stored per character as ".\crts\<name>.ply" (the whole
// object) and ".key" (the macros in use), with defaults from the game
// archive's "MACR" records.
#pragma once

#include <cstddef>
#include <cstdint>

class ResourceFile;

constexpr size_t macroRecordSize = 112;
constexpr size_t groupRecordSize = 90;
constexpr size_t keySetRecordSize = 18396;
constexpr int32_t maxMacros = 150;
constexpr int32_t maxGroups = 10;
constexpr int32_t groupButtons = 15;
constexpr size_t abilityFlagBytes = 255;
constexpr size_t macroNameSize = 16;
constexpr size_t macroCommandSize = 80;
constexpr size_t groupNameSize = 30;
constexpr size_t abilityNameSize = 32;
// Host character names have at most this many characters.
constexpr size_t characterFileNameLength = 15;
constexpr uint16_t emptyButtonIcon = 2521;
constexpr uint32_t defaultStandingPicture = 2501;
constexpr uint16_t abilityIconBase = 2600;
inline constexpr const char* characterFolder = ".\\crts";

struct Macro {
    char name[macroNameSize] = {};
    char command[macroCommandSize] = {};
    uint8_t unused60 = 0;
    uint8_t key = 0; // 0 none, 1..15 a function key, else the character
    uint8_t unused62[3] = {};
    uint8_t ctrl = 0;
    uint8_t alt = 0;
    uint8_t shift = 0;
    uint8_t autoReturn = 0;
    uint8_t targetLock = 0;
    uint8_t unavailable = 0;
    uint8_t editable = 0; // 1 user macro, 0 system macro
    uint8_t needsPath = 0;
    uint8_t abilityFlags = 0;
    uint16_t icon = 0;
};

struct Group {
    char name[groupNameSize] = {};
    int16_t buttonMacros[groupButtons] = {};
    uint16_t buttonIconIds[groupButtons] = {};
};

// What the key set asks of the group bar, its group menu, the advisors and
// the group dialogs. The main panel implements it; group and macro indices
// passed are always inside the key set's tables.
class KeySetDisplay {
  public:
    virtual ~KeySetDisplay() = default;
    // Rebuilds the group menu from the groups and shows currentGroup.
    virtual void rebuildGroups() = 0;
    // Shows group n on the group bar again.
    virtual void showGroup(int32_t group) = 0;
    // Redraws the buttons of the shown group that hold this macro.
    virtual void redrawMacroButtons(int32_t macro) = 0;
    // The "Active Disc: %s" tip's discipline and its picture.
    virtual void setActiveDiscipline(const char* name, uint32_t picture) = 0;
    // Adds the new group's entry (in the first message font) to the group menu.
    virtual void addGroupMenuEntry(int32_t group, const char* name) = 0;
    // Advisor 6 with face 10012 of "ADVS" and this message; its first button
    // adds the macro to a group.
    virtual void offerAbility(int32_t macro, const char* message) = 0;
    // The new-group prompt: its "Ok" calls KeySet::createGroup with the name.
    virtual void openNewGroupPrompt() = 0;
    // The group editor over the groups, opened after a group was created.
    virtual void openGroupEditor(int32_t groupCount, int32_t currentGroup) = 0;
};

class KeySet {
  public:
    KeySet();

    // Zero bytes, the header marks, every macro "<empty>" and a system macro.
    void reset();
    // The default macros and group 0 from the game archive's "MACR" records.
    void setDefaults();
    // Loads the named character's files; the first named load binds the key
    // set for the rest of the run.
    void load(const char* name);
    // Writes both files for the character's name.
    void save();
    void saveIfChanged() { save(); }
    void markChanged() { changed = 1; }
    Macro& macro(int32_t index) { return macros[index]; }

    // One entry of the host's abilities list.
    void addLearnedAbility(const char* name, uint8_t level, uint8_t flags, uint8_t ability);
    void beginAbilitiesList();
    void endAbilitiesList();
    // Puts the macro on the first free button, or opens a new group for it.
    void addToGroup(int32_t macroIndex);
    void deleteGroup(int32_t group);
    void promptNewGroup();
    // The new-group prompt's "Ok": a group of empty buttons named so.
    void createGroup(const char* name);
    // After a targeted command went out: an armed ability is disarmed (the
    // tip shows the standing discipline again) and no macro targets any more.
    void finishTargeting();

    // Fills a macro or a group from "MACR" records of the archive.
    void loadMacroResource(Macro& target, ResourceFile& archive, uint16_t id);
    void loadGroupResource(Group& target, ResourceFile& archive, uint16_t id);

    // The ".ply" bytes, field by field.
    void toBytes(uint8_t* bytes) const;
    void fromBytes(const uint8_t* bytes);
    static void macroToBytes(const Macro& source, uint8_t* bytes);
    static void macroFromBytes(Macro& target, const uint8_t* bytes);

    // The name the files are saved under: the full name of the last load,
    // else the preferences' name ("morvane" for "UNTITLED").
    const char* fileName() const { return characterFile; }
    // Turns a host name into a file name: cut at the first '.', letters,
    // digits, blank, '-' and '_' kept, every other byte '_', at most 15
    // characters. Empty or "UNTITLED" answers false.
    static bool characterFileName(const char* name, char (&fileName)[characterFileNameLength + 1]);

    uint8_t header[16] = {};
    int16_t macroCount = 0;
    int16_t groupCount = 0;
    int16_t currentGroup = 0;
    int16_t lastMacro = 0;
    int16_t targetingMacro = 0;
    int16_t selectedAbilityMacro = 0;
    char selectedAbilityName[abilityNameSize] = {};
    uint32_t selectedAbilityPicture = 0;
    char standingDisciplineName[abilityNameSize] = {};
    uint32_t standingDisciplinePicture = 0;
    uint32_t selectedAbilityRecord = 0;
    uint32_t abilityArmed = 0;
    Macro macros[maxMacros];
    uint8_t previousAbilityFlags[abilityFlagBytes] = {};
    uint8_t abilityFlags[abilityFlagBytes] = {};
    Group groups[maxGroups];
    uint8_t unusedTail[74] = {};
    uint32_t changed = 0;

    // The group bar and dialogs; may be null (tests, before the panel exists).
    KeySetDisplay* display = nullptr;

    // True when a ".ply" record's counts and button macros lie inside the
    // tables (a foreign file gives the defaults instead).
    static bool isValidKeySetRecord(const uint8_t* bytes);

  private:
    struct ResetTag {};
    explicit KeySet(ResetTag);
    void showStandingDiscipline();
    bool appendGroup(const char* name);
    char characterFile[characterFileNameLength + 1] = {};
};

extern KeySet keySet;
// Set by the first load of a named character; further loads do nothing.
extern uint8_t keySetLoaded;
