// The group bar: macro buttons clicked to the exact bytes sent, the cursor
// and cursor mode their icons choose, the wand bars, the system and
// dead-only macros, target-locked slots, presses refused while a tool is
// armed; group switching through the selector; '*' repeating the last
// discipline; damaged macro and group indexes ignored.
#include "panels/group_bar.h"

#include "core/advisor_commands.h"
#include "panels/advisor_kinds.h"
#include "panels/advisor_manager.h"
#include "panels/choice_menu.h"
#include "panels/tests/command_fixture.h"
#include "toolkit/tests/dialogs_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using panels_test::TestGameArchive;

// Keeps the sheets asked for in call order, so one comparison with the whole list catches a
// missing, extra or swapped opening.
struct Sheets final : CharacterSheetControls {
    void openAttributesSheet() override { opened.push_back("attributes"); }
    void openSkillsSheet() override { opened.push_back("skills"); }
    std::vector<std::string> opened;
};

// Remembers the last cursor name and variant the bar asked for. xVariant starts at -1, which
// neither on nor off is expected to give, so a test can tell "set to 0" from "never set". Tests
// reset both by assigning a fresh Cursors().
struct Cursors final : CursorManagerControls {
    void setCursor(const char* name) override { current = name; }
    void setXVariant(int32_t on) override { xVariant = on; }
    std::string current = "default";
    int32_t xVariant = -1;
};

// Stands in for both the command line and the map that the advisors' commands write to, and drops
// whatever arrives. What an advisor does therefore never reaches the commandLine and map.mode that
// the tests check.
struct Recorded final : CommandLineInput, MapCursorControls {
    void typeText(const char*) override {}
    void setCursorMode(uint32_t) override {}
    void clearMarks() override {}
};

// Base icon numbers; SetUp makes two pictures for each, the raised look under the number itself
// and the pressed look under the number plus one.
constexpr uint16_t icons[] = {2501, 2521, 2620, 2626, 2690, 2700, 2810, 2600};

// Puts a real bar on the test screen, with the global keySet as its data. A test fills slots with
// put, draws them with show, clicks them with clickSlot, then checks the bytes sent, the command
// line, the map's mode and the widgets.
class GroupBarTest : public panels_test::CommandTest {
  protected:
    // The order matters: the pictures go into the archive before the base set-up runs and before
    // the advisor manager is given the archive's file. The targets in commands are filled in
    // before configureAdvisors gets them, and the bar is created last, once its group names are in
    // the key set.
    void SetUp() override {
        archive.putSolid("DOBS", GroupBar::backgroundId, 800, 40, 0x102030);
        for (uint16_t icon : icons) {
            // The icon number sits in the low bits of the colour, so one pixel tells both the icon
            // and its look: 2620 is 0xA3C, giving 0x800A3C raised and 0x008A3C pressed.
            archive.putSolid("DOBS", icon, 40, 40, 0x800000u + icon);
            archive.putSolid("DOBS", static_cast<uint16_t>(icon + 1), 40, 40, 0x008000u + icon);
        }
        archive.putSolid("DOBS", ChoiceMenu::backgroundId, 78, 32, 0x303030);
        archive.putSolid("DOBS", ChoiceMenuItem::backgroundId, 78, 20, 0x404040);
        archive.putSolid("DOBS", 2321, 432, 132, 0x202060);
        archive.putSolid("DOBS", 2341, 431, 131, 0x206020);
        CommandTest::SetUp();
        advisors = std::make_unique<AdvisorManager>(TestGameArchive::file());
        commands.commandLine = &recorded;
        commands.map = &recorded;
        commands.cursors = &cursors;
        configureAdvisors(*advisors, commands);
        advisorManager = advisors.get();

        keySet.groupCount = 2;
        std::strcpy(keySet.groups[0].name, "Fight");
        std::strcpy(keySet.groups[1].name, "Spells");
        bar = new GroupBar;
        groupBar = bar;
        bar->sheets = &sheets;
        bar->cursors = &cursors;
        shell = openWith(bar, 0, 540);
    }
    // Undoes the set-up in reverse. The window goes first, while the advisors still exist, and the
    // global advisorManager is cleared before its object is destroyed so that it never points at a
    // dead one. shell is still null if the set-up stopped early.
    void TearDown() override {
        if (shell)
            shell->destroyWindow();
        shells.clear();
        advisorManager = nullptr;
        advisors.reset();
        CommandTest::TearDown();
    }
    // Macro index on slot of group g with its icon.
    Macro& put(int32_t g, int32_t slot, int16_t index, const char* command, uint16_t icon) {
        Macro& m = keySet.macros[index];
        // Wipes flags such as autoReturn, targetLock and unavailable left by an earlier use of
        // this index. The caller sets the ones it needs through the returned reference, before
        // show draws the slot.
        m = Macro{};
        std::snprintf(m.name, sizeof m.name, "m%d", index);
        std::snprintf(m.command, sizeof m.command, "%s", command);
        m.icon = icon;
        keySet.groups[g].buttonMacros[slot] = index;
        keySet.groups[g].buttonIconIds[slot] = icon;
        return m;
    }
    // put changes only the key set; the bar's slots take the new macros and icons from this
    // refresh.
    void show(int32_t g) {
        bar->refresh(keySet.groups[g]);
        screen.runUntilIdle();
    }
    // A full press and release at the slot's centre. The queue is then run dry, so the results can
    // be checked as soon as this returns.
    void clickSlot(int32_t slot) {
        const Point at = toolkit_test::centreOnScreen(bar->slot(slot));
        screen.click(at.x, at.y);
        screen.runUntilIdle();
    }

    std::unique_ptr<AdvisorManager> advisors;
    AdvisorCommands commands;
    Recorded recorded;
    Cursors cursors;
    Sheets sheets;
    GroupBar* bar = nullptr;
    VXPlainShell* shell = nullptr;
};

TEST_F(GroupBarTest, AClickRunsTheSlotsMacro) {
    struct Case {
        const char* command;
        uint16_t icon;
        uint8_t autoReturn;
        uint8_t needsPath;
        const char* wire;
        const char* left;     // in the command line afterwards
        const char* cursor;   // made current by the bar
        uint32_t mode;        // the map's cursor mode afterwards
        int16_t advisorShown; // 0: none
    };
    // A sent command loses its star and gains a leading \x02 and a final return: "*bow" becomes
    // \x02, "bow", \r. That literal is split because the b would otherwise be read as part of the
    // hex escape. Without autoReturn the text waits in the command line. "*use wand" waits even
    // with autoReturn set, because its icon, 2690, needs a target first.
    const Case cases[] = {
        // Sent at once: the line's end puts the normal cursor back.
        {"*bow", 2501, 1, 0,
         "\x02"
         "bow\r",
         "", "default", 1, 0},
        {"*cast fire", 2620, 0, 0, "", "*cast fire", "fire", 0x2, 0},
        {"*cast bolt", 2700, 0, 1, "", "*cast bolt", "spell", 0x800, 0},
        {"*zap wand", 2626, 1, 0, "\x02zap wand\r", "", "default", 1, advisor::terrainWands},
        {"*use wand", 2690, 1, 0, "", "*use wand", "wand", 0x1000000, advisor::creatureWands},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        wire.bytes.clear();
        // Every case starts from the same state, since the one before may have sent a line or left
        // text, a cursor or a mode behind.
        status.ready = true;
        commandLine->setText(nullptr);
        cursors = Cursors();
        // Mode 1 is the normal one. Left at, say, 0x2 from "*cast fire", the map would still have
        // a tool armed and the next press could be refused.
        map.mode = 1;
        Macro& m = put(0, 3, 5, c.command, c.icon);
        m.autoReturn = c.autoReturn;
        m.needsPath = c.needsPath;
        show(0);
        clickSlot(3);
        EXPECT_EQ(wire.bytes, c.wire);
        EXPECT_STREQ(commandLine->text(), c.left);
        // Only a command still waiting keeps its cursor, so the cursor column goes unchecked in
        // the rows that send.
        if (!c.wire[0]) {
            EXPECT_EQ(cursors.current, c.cursor);
        }
        EXPECT_EQ(map.mode, c.mode);
        if (c.advisorShown) {
            ASSERT_NE(advisors->popup(), nullptr);
            EXPECT_EQ(advisors->currentAdvisor()->id, c.advisorShown);
            EXPECT_STREQ(advisors->head()->text, " ");
            // Closed here so that the next case's check for no pop-up isn't met by this one.
            advisors->closeCurrent(AdvisorManager::always);
            screen.runUntilIdle();
        } else {
            EXPECT_EQ(advisors->popup(), nullptr);
        }
    }
}

// Every icon of the cursor table, with and without the needs-path flag,
// and icons outside it: the cursor, the mode and the wand choices shown.
TEST_F(GroupBarTest, EveryIconChoosesItsCursorAndMode) {
    struct Row {
        uint16_t icon;
        const char* cursor;
        uint32_t mode;
        int16_t advisorShown = 0;
    };
    // Each mode is a different single bit, so no two icons of the table can be mistaken for each
    // other. These rows hold for both values of the needs-path flag.
    const Row rows[] = {
        {2501, "default", 0x800000},
        {2511, "door", 0x200000},
        {2620, "fire", 0x2},
        {2622, "ice", 0x4},
        {2626, "wand", 0x4000, advisor::terrainWands},
        {2638, "blast", 0x20},
        {2666, "firestm", 0x10},
        {2668, "firbrth", 0x1000},
        {2670, "icebrth", 0x2000},
        {2672, "lightng", 0x8},
        {2682, "light", 0x80},
        {2684, "dark", 0x40},
        {2686, "acid", 0x200},
        {2688, "earth", 0x100},
        {2690, "wand", 0x1000000, advisor::creatureWands},
    };
    for (uint8_t needsPath = 0; needsPath < 2; ++needsPath) {
        std::vector<Row> all(std::begin(rows), std::end(rows));
        // Numbers next to table entries, such as 2502 and 2621, show that an icon must match
        // exactly. Only for these icons does the flag decide: "spell" and 0x800 with it, "default"
        // and 1 without.
        for (const uint16_t other : {2500, 2502, 2621, 2700})
            all.push_back({other, needsPath ? "spell" : "default", needsPath ? 0x800u : 0x1u});
        for (const Row& row : all) {
            SCOPED_TRACE(testing::Message() << row.icon << " needs path " << int{needsPath});
            // No row expects mode 0 or the name "?", so a call that sets nothing fails.
            map.mode = 0;
            // Eight bytes just hold the longest names, such as "firestm" or "default": seven
            // characters and the terminator.
            char name[8] = "?";
            EXPECT_EQ(chooseSpellCursor(name, row.icon, needsPath), 1);
            EXPECT_STREQ(name, row.cursor);
            EXPECT_EQ(map.mode, row.mode);
            screen.runUntilIdle();
            if (row.advisorShown) {
                ASSERT_NE(advisors->popup(), nullptr);
                EXPECT_EQ(advisors->currentAdvisor()->id, row.advisorShown);
                advisors->closeCurrent(AdvisorManager::always);
                screen.runUntilIdle();
            } else {
                EXPECT_EQ(advisors->popup(), nullptr);
            }
        }
    }
}

TEST_F(GroupBarTest, SystemMacrosOpenTheSheetsAndSendNothing) {
    put(0, 0, 1, "~a", 2501);
    put(0, 1, 2, "~k", 2501);
    // "~q" opens neither sheet, and like the other two it must leave the wire and the command line
    // empty.
    put(0, 2, 3, "~q", 2501);
    show(0);
    for (int slot : {0, 1, 2})
        clickSlot(slot);
    EXPECT_EQ(sheets.opened, (std::vector<std::string>{"attributes", "skills"}));
    EXPECT_EQ(wire.bytes, "");
    EXPECT_STREQ(commandLine->text(), "");
}

TEST_F(GroupBarTest, TheDeadOnlyMacroRunsOnlyForTheDead) {
    // autoReturn makes an accepted click send at once, so an empty wire means the click was
    // refused.
    put(0, 0, 4, "*rise", deadOnlyIcon).autoReturn = 1;
    show(0);
    clickSlot(0);
    EXPECT_EQ(wire.bytes, "");
    // The bar isn't refreshed after this change: the status is looked at when the click comes, not
    // when the slot is drawn.
    status.flags = deadStatusFlag;
    clickSlot(0);
    EXPECT_EQ(wire.bytes, "\x02rise\r");
}

TEST_F(GroupBarTest, TargetLockedSlotsTypeNothingAndKeepThePressedLook) {
    put(0, 0, 6, "*attack", 2501).targetLock = 1;
    put(0, 1, 7, "*kick", 2521).targetLock = 1;
    show(0);
    clickSlot(0);
    EXPECT_STREQ(commandLine->text(), "");
    EXPECT_TRUE(bar->slot(0)->isPressed());
    EXPECT_EQ(map.mode, defaultTargetMode);
    EXPECT_EQ(keySet.targetingMacro, 6);
    EXPECT_STREQ(keySet.standingDisciplineName, "m6");
    // The value 0 differs from the initial -1, so the bar did set the variant.
    EXPECT_EQ(cursors.xVariant, 0);
    EXPECT_EQ(std::string(bar->disciplineIcon()->tipText()->chars()), "Active Disc: m6");
    // The mode left by the first lock doesn't refuse this press, and the pressed look moves: one
    // locked slot holds it at a time.
    clickSlot(1);
    EXPECT_FALSE(bar->slot(0)->isPressed());
    EXPECT_TRUE(bar->slot(1)->isPressed());
    EXPECT_EQ(keySet.lastMacro, 7);
}

TEST_F(GroupBarTest, NoSlotTakesAPressWhileAToolIsArmedNorRunsOnAReleaseOutside) {
    put(0, 0, 8, "*bow", 2501).autoReturn = 1;
    show(0);
    // 0x4000 is the mode that the terrain wand icon, 2626, leaves on the map.
    map.mode = 0x4000;
    clickSlot(0);
    EXPECT_EQ(wire.bytes, "");
    map.mode = 1;
    const Point at = toolkit_test::centreOnScreen(bar->slot(0));
    screen.press(at.x, at.y);
    screen.runUntilIdle();
    // 200 pixels to the right is well past the 40-pixel picture, so the release falls outside the
    // slot that took the press.
    screen.release(at.x + 200, at.y);
    screen.runUntilIdle();
    EXPECT_EQ(wire.bytes, "");
    EXPECT_FALSE(bar->slot(0)->isPressed());
}

TEST_F(GroupBarTest, TheSelectorSwitchesGroupsAndTheSlotsFollow) {
    put(0, 0, 10, "*look g", 2501);
    put(1, 0, 11, "*LOOK G", 2620);
    // Macro 11 now sits in slots 0 and 1 and is also the last macro run, which gives the pressed
    // look two candidates.
    keySet.groups[1].buttonMacros[1] = 11;
    keySet.groups[1].buttonIconIds[1] = 2620;
    put(1, 2, 12, "*hide", 2501).unavailable = 1;
    keySet.lastMacro = 11;
    bar->fillGroupMenu(keySet.groups, 0, keySet.groupCount);
    show(0);
    bar->groupSelector()->selectIndex(1);
    bar->selectGroup();
    screen.runUntilIdle();
    EXPECT_EQ(keySet.currentGroup, 1);
    EXPECT_EQ(bar->currentGroup(), &keySet.groups[1]);
    EXPECT_EQ(bar->slot(0)->macroIndex(), 11);
    EXPECT_EQ(bar->slot(0)->icon(), 2620u);
    // The tip comes from the command, not from the macro's name, "m11": "*LOOK G" is shown as
    // "Look", and slot 0 adds its key, F1.
    EXPECT_EQ(std::string(bar->slot(0)->tipText()->chars()), "Look (F1)");
    EXPECT_TRUE(bar->slot(0)->isPressed());
    EXPECT_FALSE(bar->slot(1)->isPressed()) << "only the first slot of the last macro";
    EXPECT_TRUE(bar->slot(2)->isDimmed());
    EXPECT_FALSE(bar->slot(2)->isSensitive());
    // Macro 12 is still marked unavailable here: refreshSlot lifts the dimmed look without
    // consulting that flag.
    bar->refreshSlot(2);
    EXPECT_FALSE(bar->slot(2)->isDimmed());
    // The slots run from 0 to 14, so these are the nearest indexes past either end; the calls only
    // have to return.
    bar->refreshSlot(15);
    bar->refreshSlot(-1);
}

TEST_F(GroupBarTest, DamagedIndexesAreIgnored) {
    keySet.groups[0].buttonMacros[0] = 200;
    // The icon is a good one, so the slot has a picture and only its macro index is damaged.
    keySet.groups[0].buttonIconIds[0] = 2501;
    show(0);
    clickSlot(0);
    EXPECT_EQ(wire.bytes, "");
    EXPECT_STREQ(commandLine->text(), "");
    // With no entry selected, selectGroup must not store -1 as the current group.
    bar->groupSelector()->selectIndex(-1);
    keySet.currentGroup = 0;
    bar->selectGroup();
    EXPECT_EQ(keySet.currentGroup, 0);
}

TEST_F(GroupBarTest, TheStarKeyRepeatsTheLastDiscipline) {
    bar->repeatLastDiscipline();
    EXPECT_EQ(wire.bytes, "") << "nothing selected yet";
    put(0, 0, 20, "*fireball", 2620).autoReturn = 1;
    put(0, 1, 21, "*freeze", 2700);
    show(0);
    clickSlot(0);
    EXPECT_EQ(wire.bytes, "\x02"
                          "fireball\r");
    EXPECT_EQ(keySet.selectedAbilityMacro, 20);
    wire.bytes.clear();
    status.ready = true;
    bar->repeatLastDiscipline();
    EXPECT_EQ(wire.bytes, "\x02"
                          "fireball\r");

    clickSlot(1);
    EXPECT_STREQ(commandLine->text(), "*freeze");
    // Emptied so that the text found next can only have come from the repeat, not from the click.
    commandLine->setText(nullptr);
    cursors = Cursors();
    bar->repeatLastDiscipline();
    EXPECT_STREQ(commandLine->text(), "*freeze") << "waits for a target";
    EXPECT_EQ(cursors.current, "default");
    EXPECT_EQ(keySet.abilityArmed, 1u);
    EXPECT_EQ(std::string(bar->disciplineIcon()->tipText()->chars()), "Active Disc: m21");

    // A selected ability that has become target-locked is only shown.
    keySet.macros[21].targetLock = 1;
    // The stored name becomes "m91" while macro 21 is still called "m21", so the tip below shows
    // which of the two is used.
    keySet.selectedAbilityName[1] = '9';
    commandLine->setText(nullptr);
    // Cleared first, so that finding 0 afterwards proves the repeat didn't arm the ability.
    keySet.abilityArmed = 0;
    bar->repeatLastDiscipline();
    EXPECT_STREQ(commandLine->text(), "");
    EXPECT_EQ(keySet.abilityArmed, 0u);
    EXPECT_EQ(std::string(bar->disciplineIcon()->tipText()->chars()), "Active Disc: m91");
}

// What the bar shows as its state changes: the discipline icon takes the
// armed slot's picture at once, a second target-locked slot takes the pressed
// look from the first, and a slot whose macro is available again loses its
// dimmed look.
TEST_F(GroupBarTest, TheScreenShowsTheDisciplineAndTheSlotsAsTheyChange) {
    put(0, 0, 20, "*a", 2620).targetLock = 1;
    put(0, 1, 21, "*b", 2700).targetLock = 1;
    put(0, 2, 22, "*c", 2600).unavailable = 1;
    show(0);
    const auto pixelAt = [&](VXWidget* widget) {
        const Point at = toolkit_test::centreOnScreen(widget);
        return screen.pixel(at.x, at.y);
    };
    // A 20 by 20 square in the middle of the 40-pixel picture. Dimming needn't change the centre
    // pixel, so a single one could miss it.
    const auto squareOf = [&](VXWidget* widget) {
        const Point at = toolkit_test::centreOnScreen(widget);
        return screen.pixelsIn(Rect::fromOriginSize(at.x - 10, at.y - 10, 20, 20));
    };
    const auto up = [](uint16_t icon) { return 0x800000u + icon; };
    const auto down = [](uint16_t icon) { return 0x008000u + icon; };
    const std::vector<uint32_t> dimmed = squareOf(bar->slot(2));
    EXPECT_NE(std::count(dimmed.begin(), dimmed.end(), up(2600)), static_cast<long>(dimmed.size()))
        << "the unavailable slot is drawn dimmed";
    // Before any discipline is armed the icon shows picture 2521.
    EXPECT_EQ(pixelAt(bar->disciplineIcon()), up(2521));

    clickSlot(0);
    // The discipline icon takes the raised picture, 0x800A3C, while the slot itself shows the
    // pressed one, 0x008A3C.
    EXPECT_EQ(pixelAt(bar->disciplineIcon()), up(2620));
    EXPECT_EQ(pixelAt(bar->slot(0)), down(2620));
    clickSlot(1);
    EXPECT_EQ(pixelAt(bar->disciplineIcon()), up(2700));
    EXPECT_EQ(pixelAt(bar->slot(1)), down(2700));
    EXPECT_EQ(pixelAt(bar->slot(0)), up(2620));

    // Shown at once, before the toolkit's next pass.
    bar->setActiveDiscipline("Freeze", 2600);
    EXPECT_EQ(pixelAt(bar->disciplineIcon()), up(2600));

    // The flag is cleared before the refresh, and then every pixel of the square must be back to
    // the plain colour, not just some.
    keySet.macros[22].unavailable = 0;
    bar->refreshSlot(2);
    const std::vector<uint32_t> plain = squareOf(bar->slot(2));
    EXPECT_EQ(std::count(plain.begin(), plain.end(), up(2600)), static_cast<long>(plain.size()));
}

} // namespace
