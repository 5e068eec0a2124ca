// The creature table without a map: 'C' records, 'M' passes against the
// state at the pass's start, ids, selection and the keeper pictures. The
// record's own link notes which cell list it would be in.
#include "map/critter_table.h"
#include "map/run_time_random.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

const uint32_t noEquipment[3] = {0x2020, 0x2020, 0x2020};

void put(CritterTable& table, int32_t n, int32_t cell, const char* name, int32_t flags = 0, uint8_t kind = 0,
         uint8_t sex = 'M', uint16_t flagsWord = 0) {
    table.set(n, cell, 7000 + n, 0, 100, flags, noEquipment, kind, sex, flagsWord, name);
}

// A seed whose first number is exactly number.
uint32_t seedWhoseFirstNumberIs(int32_t number) {
    for (uint32_t seed = 0;; ++seed)
        if (RunTimeRandom(seed).next() == number)
            return seed;
}

// A seed whose first number is above 16383 (high) or not.
uint32_t seedWhoseFirstNumberIsHigh(bool high) {
    return seedWhoseFirstNumberIs(high ? 16384 : 16383);
}

struct Move {
    int32_t from, to, cell;
};

void pass(CritterTable& table, const std::vector<Move>& moves, int32_t health = 50) {
    table.beginUpdate();
    for (const Move& m : moves)
        table.update(m.from, m.to, m.cell, 8000 + m.to, health, 0, 0);
}

TEST(CritterTablePass, ASwapKeepsBothCreaturesWithTheirOldData) {
    CritterTable table;
    put(table, 3, 20, "Ann");
    put(table, 4, 21, "Bob");
    table.setCritterId(3, 33);
    table.setCritterId(4, 44);
    pass(table, {{3, 4, 22}, {4, 3, 23}});
    const CritterRecord& ann = *table.record(4);
    const CritterRecord& bob = *table.record(3);
    EXPECT_STREQ(ann.name, "Ann");
    EXPECT_EQ(ann.critterId, 33);
    EXPECT_EQ(ann.cell, 22);
    EXPECT_EQ(ann.linkedCell, 22);
    EXPECT_EQ(ann.picture, 8004);
    EXPECT_EQ(ann.health, 50);
    EXPECT_STREQ(bob.name, "Bob");
    EXPECT_EQ(bob.critterId, 44);
    EXPECT_EQ(bob.cell, 23);
    EXPECT_EQ(bob.linkedCell, 23);
}

TEST(CritterTablePass, AMoveIntoAnEmptySlotResetsTheSlotItLeft) {
    CritterTable table;
    put(table, 3, 20, "Ann");
    table.setCritterId(3, 33);
    pass(table, {{3, 5, 30}});
    EXPECT_EQ(table.record(3)->cell, -1);
    EXPECT_EQ(table.record(3)->linkedCell, -1);
    EXPECT_STREQ(table.record(3)->name, "");
    EXPECT_STREQ(table.record(5)->name, "Ann");
    EXPECT_EQ(table.record(5)->cell, 30);
    EXPECT_EQ(table.record(5)->linkedCell, 30);
    EXPECT_EQ(table.findByCell(30), table.record(5));
    EXPECT_EQ(table.findByCell(20), nullptr);
}

TEST(CritterTablePass, AMoveInPlaceRefreshesTheRecord) {
    CritterTable table;
    put(table, 2, 10, "Cat");
    pass(table, {{2, 2, 11}}, 75);
    EXPECT_EQ(table.record(2)->cell, 11);
    EXPECT_EQ(table.record(2)->linkedCell, 11);
    EXPECT_EQ(table.record(2)->health, 75);
    EXPECT_STREQ(table.record(2)->name, "Cat");
}

TEST(CritterTablePass, AHiddenMoveUsesTheFlagsItBrings) {
    CritterTable table;
    put(table, 1, 10, "Dee", critterHidden);
    EXPECT_EQ(table.record(1)->linkedCell, -1);
    EXPECT_EQ(table.firstHidden(), table.record(1));
    // Moving it shown links it; moving a shown one hidden unlinks it.
    table.beginUpdate();
    table.update(1, 2, 12, 1, 100, 0, 0);
    EXPECT_EQ(table.record(2)->linkedCell, 12);
    table.beginUpdate();
    table.update(2, 2, 13, 1, 100, critterHidden, 0);
    EXPECT_EQ(table.record(2)->linkedCell, -1);
    EXPECT_EQ(table.firstHidden(), table.record(2));
}

TEST(CritterTableRecords, NumbersOutsideTheTableAreIgnored) {
    CritterTable table;
    put(table, 81, 10, "Out");
    put(table, -1, 10, "Out");
    table.setCritterId(90, 5);
    table.beginUpdate();
    table.update(0, 81, 10, 1, 1, 0, 0);
    table.update(-1, 0, 10, 1, 1, 0, 0);
    table.remove(100);
    for (int32_t n = 0; n < CritterTable::recordCount; ++n)
        ASSERT_EQ(table.record(n)->cell, -1) << n;
    // A cell outside the view leaves the record unlinked.
    put(table, 7, 81, "Far");
    EXPECT_EQ(table.record(7)->cell, 81);
    EXPECT_EQ(table.record(7)->linkedCell, -1);
}

TEST(CritterTableRecords, TheLowerSlotAnswersForASharedName) {
    CritterTable table;
    put(table, 9, 10, "Twin");
    put(table, 4, 11, "Twin");
    EXPECT_EQ(table.findByName("Twin"), 4);
    EXPECT_EQ(table.findByName("twin"), -1);
}

TEST(CritterTableSelection, TheReadersAnswerNoneWithoutASelection) {
    CritterTable table;
    put(table, 4, 11, "Eve", critterHostile, 3, 'F', 0x0120);
    EXPECT_EQ(table.selectedIndex(), -1);
    EXPECT_EQ(table.selectedRecord(), nullptr);
    EXPECT_EQ(table.selectedKind(), -1);
    EXPECT_EQ(table.selectedSex(), -1);
    EXPECT_EQ(table.selectedFlags(), -1);
    table.select("Eve");
    EXPECT_EQ(table.selectedIndex(), 4);
    EXPECT_EQ(table.selectedSex(), 'F');
    // The host's flags word (a trainer's classes), not the flags byte.
    EXPECT_EQ(table.selectedFlags(), 0x0120);
    // The selection is a name: it follows the creature's slot and ends with a new area.
    pass(table, {{4, 6, 12}});
    EXPECT_EQ(table.selectedIndex(), 6);
    table.clear();
    EXPECT_EQ(table.selectedIndex(), -1);
}

TEST(CritterTableSelection, AKeeperPicksTheShopPicturesBySexAndChance) {
    const struct {
        uint8_t kind;
        uint8_t sex;
        int32_t window, keeper; // 0: no pictures chosen
    } cases[] = {{10, 'F', 2001, 10001}, {15, 'M', 2003, 10003}, {50, 'F', 2001, 10001},
                 {18, 'M', 2003, 10003}, {4, 'F', 0, 0},         {1, 'M', 0, 0}};
    for (const auto& c : cases) {
        CritterTable table;
        put(table, 1, 10, "Keeper", 0, c.kind, c.sex);
        runTimeRandom().seed(seedWhoseFirstNumberIsHigh(true));
        table.select("Keeper");
        EXPECT_EQ(table.shopWindowPicture(), c.window) << int(c.kind);
        EXPECT_EQ(table.shopKeeperPicture(), c.keeper) << int(c.kind);
    }
    // The split at both its sides and the ends of the range: 16383 or below
    // gives the other pair, for either sex.
    const struct {
        int32_t number;
        uint8_t sex;
        int32_t window, keeper;
    } chances[] = {{0, 'F', 2002, 10002},     {16383, 'F', 2002, 10002}, {16384, 'F', 2001, 10001},
                   {32767, 'F', 2001, 10001}, {0, 'M', 2004, 10004},     {16383, 'M', 2004, 10004},
                   {16384, 'M', 2003, 10003}, {32767, 'M', 2003, 10003}};
    for (const auto& c : chances) {
        CritterTable table;
        put(table, 1, 10, "Keeper", 0, 10, c.sex);
        runTimeRandom().seed(seedWhoseFirstNumberIs(c.number));
        table.select("Keeper");
        EXPECT_EQ(table.shopWindowPicture(), c.window) << c.number << c.sex;
        EXPECT_EQ(table.shopKeeperPicture(), c.keeper) << c.number << c.sex;
    }
}

} // namespace
