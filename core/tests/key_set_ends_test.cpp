// The key set's ends beside its main paths: which group a filled button shows
// again, the slots behind the macros in use after a load, the changed word
// and the new groups in the saved files.
#include "core/key_set.h"
#include "core/preferences.h"
#include "core/record_fields.h"
#include "persistence_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using persistence_test::fileBytes;
using persistence_test::writeFileBytes;

namespace {

class GroupShowingDisplay final : public KeySetDisplay {
  public:
    void rebuildGroups() override {}
    void showGroup(int32_t group) override { shown.push_back(group); }
    void redrawMacroButtons(int32_t) override {}
    void setActiveDiscipline(const char*, uint32_t) override {}
    void addGroupMenuEntry(int32_t, const char*) override {}
    void offerAbility(int32_t, const char*) override {}
    void openNewGroupPrompt() override {}
    void openGroupEditor(int32_t, int32_t) override {}
    std::vector<int32_t> shown;
};

class KeySetEnds : public persistence_test::InOwnFolder {
  protected:
    void SetUp() override {
        InOwnFolder::SetUp();
        keySet = KeySet();
        keySetLoaded = 0;
        prefs.setDefaults();
        keySet.display = &display;
    }
    void TearDown() override {
        keySet.display = nullptr;
        keySet = KeySet();
        keySetLoaded = 0;
        InOwnFolder::TearDown();
    }
    // Character files of "Ann": two macros in use, one group, and every
    // macro slot marked a system macro; change alters the set before it is
    // written.
    void writeAnn(const std::function<void(KeySet&)>& change = nullptr) {
        KeySet set;
        set.macroCount = 2;
        set.groupCount = 1;
        if (change)
            change(set);
        for (Macro& each : set.macros)
            each.editable = 0;
        std::vector<uint8_t> ply(keySetRecordSize);
        set.toBytes(ply.data());
        std::filesystem::create_directories("crts");
        writeFileBytes("crts/Ann.ply", ply);
        std::vector<uint8_t> keys(2 * macroRecordSize);
        for (int i = 0; i < 2; ++i)
            KeySet::macroToBytes(set.macros[i], keys.data() + i * macroRecordSize);
        writeFileBytes("crts/Ann.key", keys);
    }
    static int16_t savedWord(const std::vector<uint8_t>& ply, size_t offset) {
        return static_cast<int16_t>(loadU16(ply.data() + offset));
    }
    GroupShowingDisplay display;
};

TEST_F(KeySetEnds, AButtonFilledInAnotherGroupShowsNothingAndInTheCurrentGroupShowsIt) {
    keySet.groupCount = 2;
    keySet.currentGroup = 1;
    keySet.macro(5).icon = 2610;
    keySet.addToGroup(5);
    EXPECT_EQ(keySet.groups[0].buttonMacros[0], 5);
    EXPECT_EQ(display.shown, std::vector<int32_t>{});
    for (int16_t& macro : keySet.groups[0].buttonMacros)
        macro = 1;
    keySet.addToGroup(5);
    EXPECT_EQ(keySet.groups[1].buttonMacros[0], 5);
    EXPECT_EQ(keySet.groups[1].buttonIconIds[0], 2610);
    EXPECT_EQ(display.shown, std::vector<int32_t>{1});
}

TEST_F(KeySetEnds, SlotsBehindTheMacrosInUseBecomeUserMacrosOnLoad) {
    writeAnn();
    keySet.load("Ann");
    ASSERT_EQ(keySet.macroCount, 2);
    EXPECT_EQ(keySet.macro(1).editable, 0);
    EXPECT_EQ(keySet.macro(2).editable, 1);
    EXPECT_EQ(keySet.macro(149).editable, 1);
}

TEST_F(KeySetEnds, EverySaveWritesTheChangedWordCleared) {
    writeAnn();
    keySet.load("Ann");
    keySet.markChanged();
    keySet.save();
    EXPECT_EQ(keySet.changed, 0u);
    const std::vector<uint8_t> ply = fileBytes("crts/Ann.ply");
    ASSERT_EQ(ply.size(), keySetRecordSize);
    EXPECT_EQ(loadU32(ply.data() + 0x47d8), 0u);
}

// A group opened for a learned ability carries the macro's icon, a group of
// the prompt is saved at once, and deleting a group leaves the current one.
TEST_F(KeySetEnds, NewGroupsReachTheFileAndADeletionKeepsTheCurrentGroup) {
    writeAnn();
    keySet.load("Ann");
    keySet.macro(1).icon = 2640;
    for (int16_t& macro : keySet.groups[0].buttonMacros)
        macro = 1;
    keySet.addToGroup(1);
    ASSERT_EQ(keySet.groupCount, 2);
    EXPECT_EQ(keySet.groups[1].buttonIconIds[0], 2640);
    std::vector<uint8_t> ply = fileBytes("crts/Ann.ply");
    ASSERT_EQ(ply.size(), keySetRecordSize);
    EXPECT_EQ(savedWord(ply, 0x12), 2);
    EXPECT_EQ(loadU16(ply.data() + 0x440a + 90 + 30 + 30), 2640u); // group 1, button 0's icon

    keySet.createGroup("Trips");
    ply = fileBytes("crts/Ann.ply");
    EXPECT_EQ(savedWord(ply, 0x12), 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(ply.data() + 0x440a + 2 * 90), "Trips");

    keySet.currentGroup = 2;
    keySet.deleteGroup(0);
    EXPECT_EQ(keySet.groupCount, 2);
    EXPECT_EQ(keySet.currentGroup, 2);
}

// A ".ply" whose counts or group numbers point outside the key set's tables
// is not taken: the defaults stand. The last group as the current one is.
TEST_F(KeySetEnds, PlyFilesWhoseGroupsPointOutsideTheTablesGiveTheDefaults) {
    const struct {
        const char* what;
        std::function<void(KeySet&)> change;
        int16_t macroCount; // 2: the file stands; 24: the defaults
    } cases[] = {
        {"the last group current", [](KeySet& set) { set.groupCount = 2, set.currentGroup = 1; }, 2},
        {"the group past the last current", [](KeySet& set) { set.currentGroup = 1; }, 24},
        {"a negative group current", [](KeySet& set) { set.currentGroup = -1; }, 24},
        {"eleven groups", [](KeySet& set) { set.groupCount = 11; }, 24},
        {"no groups and group 1 current", [](KeySet& set) { set.groupCount = 0, set.currentGroup = 1; }, 24},
        {"a button naming macro 150", [](KeySet& set) { set.groups[0].buttonMacros[14] = 150; }, 24},
        {"a button naming macro 149", [](KeySet& set) { set.groups[0].buttonMacros[14] = 149; }, 2},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        writeAnn(each.change);
        keySet = KeySet();
        keySetLoaded = 0;
        keySet.load("Ann");
        EXPECT_EQ(keySet.macroCount, each.macroCount);
        EXPECT_GE(keySet.currentGroup, 0);
        EXPECT_LT(keySet.currentGroup, std::max<int16_t>(keySet.groupCount, 1));
    }
}

} // namespace
