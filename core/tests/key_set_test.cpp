// The key set: character files made by Python's struct module loaded and
// saved back byte for byte, the defaults from an archive built with resarc,
// the abilities, the groups and the names that become file names.
#include "core/key_set.h"

#include "core/game_archive.h"
#include "core/preferences.h"
#include "persistence_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using persistence_test::fileBytes;
using persistence_test::runPython;
using persistence_test::runTool;
using persistence_test::writeFileBytes;

namespace {

// A character "Harald" with 30 macros and 3 groups; every byte that the
// format leaves unused holds a pattern, so that a round trip shows it kept.
constexpr const char* characterProgram = R"(
import struct, random, os
random.seed(7)
def text(value, size):
    return value.encode().ljust(size, b'\0')
def macro(i, editable):
    body = struct.pack('<16s80sBB3sBBBBBBBBB', text('m%d' % i, 16), text('say %d\r' % i, 80),
                       0x60, 0x40 + i % 20, b'\x11\x22\x33', 1, 0, 1, 0, 1, 0, editable, 0, 0x81)
    return body + struct.pack('<H', 2600 + i)
macros = [macro(i, 1 if i >= 30 else i % 2) for i in range(150)]
header = bytes(range(16))
fields = struct.pack('<6h32sI32sIII', 30, 3, 2, 5, 0, 0, text('Lunge', 32), 2700,
                     text('Attack', 32), 2501, 0xdeadbeef, 0)
flags = bytes(random.randrange(256) for _ in range(510))
groups = b''
for g in range(10):
    buttons = [(g * 3 + b) % 30 if g < 3 else 0 for b in range(15)]
    icons = [2521 + b for b in range(15)]
    groups += struct.pack('<30s15h15H', text('Group %d' % g, 30), *buttons, *icons)
tail = bytes([0xa5] * 74)
ply = header + fields + b''.join(macros) + flags + groups + tail + struct.pack('<I', 0)
assert len(ply) == 18396, len(ply)
os.makedirs('crts', exist_ok=True)
open('crts/Harald.ply', 'wb').write(ply)
keys = b''.join(macro(i + 100, i % 2) for i in range(30))
open('crts/Harald.key', 'wb').write(keys)
)";

// Drives the one global key set through loading, saving, learned abilities and group changes, and
// checks the files it writes and the calls it makes on its display. The recording display turns
// each call into one line of text, so comparing the list covers arguments, order and the absence
// of further calls. Character files lie under crts: a .ply with the whole set and a .key with the
// macros in use. The first load with a usable name binds the set, so loading again needs
// keySetLoaded zeroed first.
class RecordingDisplay final : public KeySetDisplay {
  public:
    void rebuildGroups() override { calls.push_back("rebuildGroups"); }
    void showGroup(int32_t group) override { calls.push_back("showGroup " + std::to_string(group)); }
    void redrawMacroButtons(int32_t macro) override { calls.push_back("redraw " + std::to_string(macro)); }
    void setActiveDiscipline(const char* name, uint32_t picture) override {
        calls.push_back(std::string("discipline ") + name + " " + std::to_string(picture));
    }
    void addGroupMenuEntry(int32_t group, const char* name) override {
        calls.push_back("menu " + std::to_string(group) + " " + name);
    }
    void offerAbility(int32_t macro, const char* message) override {
        calls.push_back("offer " + std::to_string(macro) + " " + message);
    }
    void openNewGroupPrompt() override { calls.push_back("prompt"); }
    void openGroupEditor(int32_t groupCount, int32_t currentGroup) override {
        calls.push_back("editor " + std::to_string(groupCount) + " " + std::to_string(currentGroup));
    }
    std::vector<std::string> calls;
};

// The key set, its loaded mark and the preferences are globals that outlive each test, so SetUp
// puts all three back to a known state. The display belongs to the fixture and lives only as long
// as one test.
class KeySetFiles : public persistence_test::InOwnFolder {
  protected:
    void SetUp() override {
        InOwnFolder::SetUp();
        keySet = KeySet();
        keySetLoaded = 0;
        prefs.setDefaults();
        // Set after the assignment above, which replaces the whole key set, this pointer included.
        keySet.display = &display;
    }
    void TearDown() override {
        // The global key set outlives this fixture, so it must let go of the display before the
        // display is destroyed.
        keySet.display = nullptr;
        closeGameArchive();
        InOwnFolder::TearDown();
    }
    // A game archive holding the default macros 1000..1023 and group 0.
    void makeDefaultArchive() {
        std::filesystem::create_directories("data");
        ASSERT_TRUE(runTool("resarc", "create data/morvane > /dev/null"));
        for (int i = 0; i < 24; ++i) {
            const std::string file = "macro" + std::to_string(i) + ".txt";
            // Spaces separate the fields, so a caret stands for a space inside a name or command
            // and a backquote for a return. For i = 3 the line gives the name "Macro 3", the
            // command look, return, say 3, the key d and the icon 3003. The cast makes the key a
            // letter rather than a number.
            std::ofstream(file) << "Macro^" << i << " look`say^" << i << " " << char('a' + i)
                                << " 1 0 1 0 1 0 " << 3000 + i;
            ASSERT_TRUE(runTool("resarc", "put data/morvane MACR " + std::to_string(1000 + i) + " " + file +
                                              " > /dev/null"));
        }
        // Fifteen macro numbers follow the name; the icons come from an entry of their own and are
        // matched by position.
        std::ofstream("group.txt") << "Basics 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15";
        std::ofstream("icons.txt")
            << "3001 3002 3003 3004 3005 3006 3007 3008 3009 3010 3011 3012 3013 3014 3015";
        ASSERT_TRUE(runTool("resarc", "put data/morvane MACR 2001 group.txt > /dev/null"));
        ASSERT_TRUE(runTool("resarc", "put data/morvane MACR 2002 icons.txt > /dev/null"));
    }
    RecordingDisplay display;
};

} // namespace

TEST_F(KeySetFiles, CharacterFilesLoadAndSaveBackIdentical) {
    ASSERT_TRUE(runPython(characterProgram));
    const std::vector<uint8_t> ply = fileBytes("crts/Harald.ply");
    const std::vector<uint8_t> key = fileBytes("crts/Harald.key");
    keySet.load("Harald");
    EXPECT_EQ(keySetLoaded, 1);
    EXPECT_EQ(keySet.macroCount, 30);
    EXPECT_EQ(keySet.groupCount, 3);
    EXPECT_STREQ(keySet.macro(0).name, "m100"); // the ".key" file's macros stand
    // The .key file was made from macros 100 to 129, so slot 29 has the icon 2729. Slot 30 lies
    // past its 30 records and keeps what the .ply gave it.
    EXPECT_EQ(keySet.macro(29).icon, 2600 + 129);
    EXPECT_STREQ(keySet.macro(30).name, "m30");
    EXPECT_STREQ(prefs.characterName, "Harald");
    EXPECT_EQ(display.calls,
              (std::vector<std::string>{"rebuildGroups", "showGroup 2", "discipline Attack 2501"}));
    keySet.save();
    // The ".key" file's macros now stand in the whole set too.
    std::vector<uint8_t> expected = ply;
    // The macro table begins at 0x6c, which is 108: 16 header bytes and 92 bytes of fields. The 30
    // records of 112 bytes replace its first 3360 bytes, and every other byte, unused ones
    // included, must come back as it was read.
    std::copy(key.begin(), key.end(), expected.begin() + 0x6c);
    EXPECT_EQ(fileBytes("crts/Harald.ply"), expected);
    EXPECT_EQ(fileBytes("crts/Harald.key"), key);
    // The word struct is needed because stat also names the function. The mask below drops the
    // file type bits and leaves the permissions: reading and writing for the owner alone.
    struct stat status {};
    ASSERT_EQ(::stat("crts/Harald.ply", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(KeySetFiles, WrongSizesOrCountsFallBackToTheArchiveDefaults) {
    makeDefaultArchive();
    openGameArchive();
    ASSERT_TRUE(runPython(characterProgram));
    const std::vector<uint8_t> ply = fileBytes("crts/Harald.ply");
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<uint8_t> tooManyMacros = ply;
    // The macro count is a little-endian word at 0x10 whose high byte is 0 here, so this one byte
    // makes it 151, one more than the table holds.
    tooManyMacros[0x10] = 151;
    std::vector<uint8_t> badButton = ply;
    badButton[0x440a + 30] = 0xff; // group 0, button 0: macro -1
    badButton[0x440a + 31] = 0xff;
    const Case cases[] = {
        {"one byte short", std::vector<uint8_t>(ply.begin(), ply.end() - 1)},
        {"one byte long",
         [&] {
             std::vector<uint8_t> bytes = ply;
             bytes.push_back(0);
             return bytes;
         }()},
        {"151 macros", tooManyMacros},
        {"a button naming no macro", badButton},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        writeFileBytes("crts/Harald.ply", each.file);
        // With the mark still set from the row before, load would keep the bound name and not read
        // the new file.
        keySetLoaded = 0;
        keySet.load("Harald");
        EXPECT_EQ(keySet.macroCount, 24);
        // The .key file with its 30 macros still lies there. A refused .ply means that it is not
        // taken either, or this name would be m103.
        EXPECT_STREQ(keySet.macro(3).name, "Macro 3");
        EXPECT_STREQ(keySet.macro(3).command, "look\rsay 3");
        EXPECT_EQ(keySet.macro(3).key, 'd');
        EXPECT_EQ(keySet.macro(3).icon, 3003);
        EXPECT_EQ(keySet.macro(3).editable, 0);
        EXPECT_EQ(keySet.macro(24).editable, 1);
        EXPECT_EQ(keySet.groupCount, 1);
        EXPECT_STREQ(keySet.groups[0].name, "Basics");
        EXPECT_EQ(keySet.groups[0].buttonMacros[13], 14);
        EXPECT_EQ(keySet.groups[0].buttonIconIds[13], 3014);
        EXPECT_EQ(keySet.groups[0].buttonMacros[14], 0); // the fifteenth is always empty
        EXPECT_EQ(keySet.groups[0].buttonIconIds[14], emptyButtonIcon);
        EXPECT_STREQ(keySet.standingDisciplineName, "Attack");
    }
}

TEST_F(KeySetFiles, DefaultsLeaveTheArchiveFolderByteIdentical) {
    makeDefaultArchive();
    const std::vector<uint8_t> data = fileBytes("data/morvane.dat");
    const std::vector<uint8_t> index = fileBytes("data/morvane.ndx");
    ASSERT_TRUE(openGameArchive());
    // No character file of this name exists, so the set is filled from the archive.
    keySet.load("Newcomer");
    keySet.save();
    closeGameArchive();
    EXPECT_EQ(fileBytes("data/morvane.dat"), data);
    EXPECT_EQ(fileBytes("data/morvane.ndx"), index);
    EXPECT_EQ(fileBytes("crts/Newcomer.ply").size(), keySetRecordSize);
    // The .ply has a fixed size, while the .key holds one record for each macro in use: 24 times
    // 112 is 2688 bytes.
    EXPECT_EQ(fileBytes("crts/Newcomer.key").size(), 24 * macroRecordSize);
}

TEST_F(KeySetFiles, UntitledOrNoNameOnlyResetsAndALaterNameStillLoads) {
    // The cast gives the list one element type, since a bare nullptr does not deduce as const
    // char*. The two names made of dots have nothing before their first dot and so count as no
    // name.
    for (const char* name : {static_cast<const char*>(nullptr), "UNTITLED", "..", "."}) {
        SCOPED_TRACE(name ? name : "no name");
        keySet.load(name);
        EXPECT_EQ(keySetLoaded, 0);
        EXPECT_EQ(keySet.macroCount, 0);
        EXPECT_EQ(keySet.groupCount, 0);
        EXPECT_STREQ(keySet.macro(149).name, "<empty>");
        EXPECT_EQ(keySet.macro(149).editable, 0);
    }
    // The loads above left the set unbound. This name has no files either, yet loading it binds
    // the set.
    keySet.load("Harald");
    EXPECT_EQ(keySetLoaded, 1);
    keySet.load("Other"); // bound for the rest of the run
    EXPECT_STREQ(keySet.fileName(), "Harald");
}

TEST_F(KeySetFiles, NameWithADotLoadsAndSavesThePartBeforeIt) {
    ASSERT_TRUE(runPython(characterProgram));
    keySet.load("Harald.the.Bold");
    EXPECT_EQ(keySet.macroCount, 30);
    // Removed so that the file found below can only come from the save.
    std::filesystem::remove("crts/Harald.ply");
    keySet.save();
    EXPECT_TRUE(std::filesystem::exists("crts/Harald.ply"));
    EXPECT_FALSE(std::filesystem::exists("crts/Harald.the.Bold.ply"));
}

// A name ends at its first dot, a slash, a control character or a byte past ASCII becomes an
// underscore, and at most 15 characters are kept. So "a/../../b" leaves "a/", which becomes "a_".
// A name that begins with a dot leaves nothing and is refused, as are the empty name and UNTITLED.
TEST(KeySetNames, HostNamesBecomeFileNamesInsideTheFolder) {
    struct Case {
        const char* name;
        const char* file; // nullptr: no file name, the key set only resets
    };
    const Case cases[] = {
        {"Harald", "Harald"},
        {"Sir Harald-the_1", "Sir Harald-the_"},
        {"../../etc/passwd", nullptr},
        {"a/../../b", "a_"},
        {"/root", "_root"},
        {"bell\x07name\x1b", "bell_name_"},
        {"caf\xe9", "caf_"},
        {"Fifteen-Letters", "Fifteen-Letters"},
        {"SixteenLetters16", "SixteenLetters1"},
        {"UNTITLED", nullptr},
        {"", nullptr},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        char file[characterFileNameLength + 1];
        const bool named = KeySet::characterFileName(each.name, file);
        EXPECT_EQ(named, each.file != nullptr);
        if (each.file) {
            EXPECT_STREQ(file, each.file);
        }
    }
}

TEST_F(KeySetFiles, AbilitiesBecomeMacrosOnceWithTheirFlags) {
    keySet.load("Harald");
    // The new macro goes into the first slot behind those in use, whatever number the load left.
    const int16_t first = keySet.macroCount;
    keySet.macro(first + 1).unavailable = 1;
    keySet.addLearnedAbility("Fireball", 0, 0x00, 12);
    ASSERT_EQ(keySet.macroCount, first + 1);
    const Macro& made = keySet.macro(first);
    EXPECT_STREQ(made.name, "Fireball");
    EXPECT_STREQ(made.command, "form Fireball");
    EXPECT_EQ(made.icon, 2624);
    EXPECT_EQ(made.editable, 1);
    EXPECT_EQ(made.targetLock, 1);
    EXPECT_EQ(made.abilityFlags, 0x80);      // target-locked and a targeting ability
    // Each ability has two bits, four abilities to a byte: ability 12 has the lowest pair of byte
    // 12 / 4 = 3.
    EXPECT_EQ(keySet.abilityFlags[3], 0x03); // known, and reported with level 0
    EXPECT_EQ(display.calls.back(),
              "offer " + std::to_string(first) +
                  " You have gained the ability to form Fireball. Shall I add it to a group?");

    keySet.macro(first).unavailable = 1;
    // The same name finds the macro already made: it becomes available again and its button is
    // redrawn, with no second macro and no new offer.
    keySet.addLearnedAbility("Fireball", 3, 0x00, 12);
    EXPECT_EQ(keySet.macroCount, first + 1);
    EXPECT_EQ(keySet.macro(first).unavailable, 0);
    EXPECT_EQ(display.calls.back(), "redraw " + std::to_string(first));

    // In these rows an ability with a flag takes its behaviour from that flag; with none, the
    // ability number decides.
    struct FlagCase {
        uint8_t flags;
        uint8_t ability;
        uint8_t needsPath, autoReturn, targetLock, abilityFlags;
    };
    const FlagCase flagCases[] = {
        {0x04, 40, 1, 0, 0, 0x04},                           // needs a path
        {0x40, 41, 0, 1, 0, 0x40},                           // returns by itself
        {0x08, 42, 0, 0, 0, 0x08}, {0x00, 9, 0, 1, 0, 0x01}, // icon 2618 counts as self-targeted
        {0x00, 43, 0, 0, 1, 0x00},                           // target-locked, not a targeting ability
    };
    for (const FlagCase& each : flagCases) {
        SCOPED_TRACE(static_cast<int>(each.ability));
        // Each row needs its own name, since a known name would reuse the earlier macro and leave
        // the last slot as it was.
        keySet.addLearnedAbility(("ab" + std::to_string(each.ability)).c_str(), 1, each.flags, each.ability);
        const Macro& macro = keySet.macro(keySet.macroCount - 1);
        EXPECT_EQ(macro.needsPath, each.needsPath);
        EXPECT_EQ(macro.autoReturn, each.autoReturn);
        EXPECT_EQ(macro.targetLock, each.targetLock);
        EXPECT_EQ(macro.abilityFlags, each.abilityFlags);
    }
}

TEST_F(KeySetFiles, LongAbilityNamesAreCutToTheirFields) {
    keySet.load("Harald");
    const int16_t first = keySet.macroCount;
    keySet.addLearnedAbility("Ability-with-a-very-long-name-indeed", 1, 0, 5);
    // The name field has 16 bytes, which leaves 15 characters and a closing zero. The command is
    // built from the cut name, though its own field of 80 bytes would hold the full one.
    EXPECT_STREQ(keySet.macro(first).name, "Ability-with-a-");
    EXPECT_STREQ(keySet.macro(first).command, "form Ability-with-a-");
    EXPECT_EQ(keySet.macroCount, first + 1);
}

TEST_F(KeySetFiles, AbilityZeroIsATargetingAbility) {
    keySet.load("Harald");
    const int16_t first = keySet.macroCount;
    // Zero is an ability number like the others, not a mark for none: its icon is 2600 + 2 * 0 and
    // its bits are the lowest pair of byte 0.
    keySet.addLearnedAbility("Sting", 1, 0x00, 0);
    ASSERT_EQ(keySet.macroCount, first + 1);
    const Macro& made = keySet.macro(first);
    EXPECT_STREQ(made.command, "form Sting");
    EXPECT_EQ(made.icon, 2600);
    EXPECT_EQ(made.targetLock, 1);
    EXPECT_EQ(made.abilityFlags, 0x80);
    EXPECT_EQ(keySet.abilityFlags[0], 0x01); // known, reported with a level
}

TEST_F(KeySetFiles, TheHundredFiftyFirstAbilityIsIgnoredEntirely) {
    keySet.macroCount = maxMacros;
    // With the table full the call must leave the flags alone too: ability 20 would set the lowest
    // pair of byte 5.
    keySet.addLearnedAbility("Late", 0, 0, 20);
    EXPECT_EQ(keySet.macroCount, maxMacros);
    EXPECT_EQ(keySet.abilityFlags[5], 0);
}

TEST_F(KeySetFiles, TheHundredFiftiethAbilityIsTheLastMade) {
    keySet.macroCount = maxMacros - 1;
    // This fills slot 149. The limit must refuse a count of 150, not the step that reaches it.
    keySet.addLearnedAbility("Last", 0, 0, 20);
    EXPECT_EQ(keySet.macroCount, maxMacros);
    EXPECT_STREQ(keySet.macro(maxMacros - 1).name, "Last");
    EXPECT_EQ(keySet.abilityFlags[5], 0x03);
}

// Every ability number the host can report, with no flags of its own: the
// four self-targeted ones return by themselves, the rest lock a target, and
// the targeting abilities among those aim at a creature on the map.
TEST_F(KeySetFiles, EveryAbilityNumberTakesItsTargetingFromTheLists) {
    std::set<int> targeting{0,  1,  12, 14, 23, 25, 26, 30, 48, 49,  54, 57,
                            59, 60, 61, 67, 69, 70, 71, 72, 92, 103, 106};
    for (int n = 74; n <= 90; ++n)
        targeting.insert(n);
    const std::set<int> selfTargeted{9, 17, 45, 56};
    for (int n = 0; n < 254; ++n) {
        SCOPED_TRACE(n);
        // A fresh set for each number, since the same name would otherwise find the macro of the
        // round before.
        keySet = KeySet();
        keySet.addLearnedAbility("Ability", 1, 0x00, static_cast<uint8_t>(n));
        ASSERT_EQ(keySet.macroCount, 1);
        const Macro& made = keySet.macro(0);
        const bool self = selfTargeted.count(n) != 0;
        EXPECT_EQ(made.icon, 2600 + 2 * n);
        EXPECT_EQ(made.autoReturn, self ? 1 : 0);
        EXPECT_EQ(made.targetLock, self ? 0 : 1);
        // The self-targeted list goes first: 9 gives 0x01, 12 gives 0x80 and 43, which is in
        // neither list, gives 0x00.
        EXPECT_EQ(made.abilityFlags, self ? 0x01 : targeting.count(n) ? 0x80 : 0x00);
    }
}

TEST_F(KeySetFiles, AbilitiesListKeepsThePreviousFlags) {
    keySet.addLearnedAbility("One", 1, 0, 1);
    keySet.endAbilitiesList();
    keySet.beginAbilitiesList();
    EXPECT_EQ(keySet.abilityFlags[0], 0);
    // Ability 1 has the second pair of bits in byte 0, so known is 0x04, and its level of 1 leaves
    // 0x08 clear. Beginning a new list empties the current flags while the old ones stay readable
    // here.
    EXPECT_EQ(keySet.previousAbilityFlags[0], 0x04);
}

TEST_F(KeySetFiles, AddToGroupFillsTheFirstFreeButtonThenOpensGroupsUpToTen) {
    keySet.load("Harald");
    keySet.macro(30).icon = 2777;
    // A button holding macro 0 counts as free, so button 0 gets another macro and the search must
    // go on to button 1.
    keySet.groups[0].buttonMacros[0] = 4;
    keySet.addToGroup(30);
    EXPECT_EQ(keySet.groups[0].buttonMacros[1], 30);
    EXPECT_EQ(keySet.groups[0].buttonIconIds[1], 2777);
    for (int16_t& macro : keySet.groups[0].buttonMacros)
        macro = macro == 0 ? 1 : macro;
    // Cleared so that the list below shows one call alone: the new group gets a menu entry, and no
    // group is shown again, since the new one is not current.
    display.calls.clear();
    keySet.addToGroup(30);
    EXPECT_EQ(keySet.groupCount, 2);
    EXPECT_STREQ(keySet.groups[1].name, "Group 1");
    EXPECT_EQ(keySet.groups[1].buttonMacros[0], 30);
    EXPECT_EQ(keySet.groups[1].buttonIconIds[14], emptyButtonIcon);
    EXPECT_EQ(display.calls, (std::vector<std::string>{"menu 1 Group 1"}));
    EXPECT_TRUE(std::filesystem::exists("crts/Harald.ply")); // a new group is saved

    for (int32_t g = 1; g < maxGroups; ++g)
        for (int16_t& macro : keySet.groups[g].buttonMacros)
            macro = 1;
    while (keySet.groupCount < maxGroups)
        keySet.createGroup("More");
    for (int16_t& macro : keySet.groups[maxGroups - 1].buttonMacros)
        macro = 1;
    keySet.addToGroup(30); // the eleventh group is refused
    // createGroup keeps to the same limit when called directly, so the count stays at ten.
    keySet.createGroup("Eleventh");
    EXPECT_EQ(keySet.groupCount, maxGroups);
}

TEST_F(KeySetFiles, DeleteGroupMovesTheOthersDownButNeverTheOnlyOne) {
    keySet.load("Harald");
    keySet.deleteGroup(0);
    EXPECT_EQ(keySet.groupCount, 1);
    keySet.createGroup("Second");
    keySet.createGroup("Third");
    // The editor opens with the new number of groups and the current group, which creating groups
    // has left at 0.
    EXPECT_EQ(display.calls.back(), "editor 3 0");
    keySet.deleteGroup(1);
    EXPECT_EQ(keySet.groupCount, 2);
    EXPECT_STREQ(keySet.groups[1].name, "Third");
    // With two groups the valid numbers are 0 and 1; numbers outside them, negative ones included,
    // change nothing.
    keySet.deleteGroup(2); // one past the last group
    keySet.deleteGroup(5);
    keySet.deleteGroup(-1);
    EXPECT_EQ(keySet.groupCount, 2);
}

// What a save cut short left beside the files (a stale temporary file, or a
// link put at that name) is removed by the next save and never written through.
TEST_F(KeySetFiles, TheNextSaveRemovesAStaleTemporaryFileAndFollowsNoLinkThere) {
    keySet.load("Harald");
    keySet.macroCount = 2;
    std::filesystem::create_directories("crts");
    std::ofstream("crts/Harald.key.tmp") << "half a key file";
    std::ofstream("victim") << "not ours";
    // A relative link is resolved from the link's own folder, so ../victim inside crts is the file
    // written above.
    std::filesystem::create_symlink("../victim", "crts/Harald.ply.tmp");
    keySet.save();
    // symlink_status looks at the name itself, where a plain exists would follow a link and answer
    // for its target.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("crts/Harald.key.tmp")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("crts/Harald.ply.tmp")));
    EXPECT_EQ(fileBytes("victim"), std::vector<uint8_t>({'n', 'o', 't', ' ', 'o', 'u', 'r', 's'}));
    EXPECT_EQ(fileBytes("crts/Harald.key").size(), 2 * macroRecordSize);
    EXPECT_EQ(fileBytes("crts/Harald.ply").size(), keySetRecordSize);
}

TEST_F(KeySetFiles, UntitledSavesAsMorvaneAndAFailedSaveKeepsTheOldFile) {
    // Saving without a loaded name uses morvane and puts it in the preferences, but does not bind
    // the set: the load of Harald below still takes effect.
    keySet.save();
    EXPECT_STREQ(prefs.characterName, "morvane");
    EXPECT_EQ(fileBytes("crts/morvane.ply").size(), keySetRecordSize);

    // A ".ply" that cannot be replaced (a folder stands in its place) keeps
    // what was there and leaves no temporary file behind.
    keySet.load("Harald");
    keySet.save();
    std::filesystem::remove("crts/Harald.ply");
    // The folder is not empty, so neither a rename over it nor the removal of an empty folder can
    // clear it away.
    std::filesystem::create_directories("crts/Harald.ply/kept");
    keySet.macroCount = 3;
    ::testing::internal::CaptureStderr();
    keySet.save();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("crts/Harald.ply not saved"), std::string::npos) << errors;
    EXPECT_TRUE(std::filesystem::exists("crts/Harald.ply/kept"));
    // The .key is written although the .ply failed. The count changed to 3 above, so 3 records of
    // 112 bytes, 336 in all, show that this save wrote it.
    EXPECT_EQ(fileBytes("crts/Harald.key").size(), 3 * macroRecordSize);
    EXPECT_FALSE(std::filesystem::exists("crts/Harald.ply.tmp"));
    EXPECT_FALSE(std::filesystem::exists("crts/Harald.key.tmp"));
}
