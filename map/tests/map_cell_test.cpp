// Cells, their item lists and the fixed node pool.
#include "map/map_cell.h"

#include <gtest/gtest.h>

namespace {

// Checks a cell's reset, item list and locker test, and the pool that supplies the list nodes. The
// pool is one global shared by all cells, so the tests that take nodes run in this fixture, which
// resets it before and after each of them. Its two cells let a test spread nodes over separate
// lists.
class ItemPool : public ::testing::Test {
  protected:
    ItemPool() { itemNodePool.reset(); }
    ~ItemPool() override {
        // The cells outlive this body, so their lists must be let go before the pool's reset;
        // otherwise they would still point at nodes the pool counts as free.
        cell.releaseItems();
        other.releaseItems();
        itemNodePool.reset();
    }
    MapCell cell;
    MapCell other;
};

TEST(MapCell, FreshCellHoldsTheUnsetTerrainAndIsNotDirtyUntilReset) {
    MapCell cell;
    EXPECT_EQ(cell.terrain, 13145);
    EXPECT_EQ(cell.dirty, 0);
    EXPECT_EQ(cell.multiPart, -1);
    // Set before the reset, so that values it keeps can be told from values it writes.
    cell.flags = 0x21;
    cell.hovered = 1;
    cell.reset();
    EXPECT_EQ(cell.terrain, 9763);
    EXPECT_EQ(cell.secondTerrain, 9763);
    EXPECT_EQ(cell.terrainClass, 9763);
    EXPECT_EQ(cell.dirty, 1);
    EXPECT_EQ(cell.flags, 0x21); // the host's flags and the hover survive
    EXPECT_EQ(cell.hovered, 1u);
}

TEST_F(ItemPool, FirstNodeIsNodeZeroThenTheyComeFromTheTop) {
    EXPECT_EQ(itemNodePool.allocate(), itemNodePool.node(0));
    EXPECT_EQ(itemNodePool.allocate(), itemNodePool.node(242));
    EXPECT_EQ(itemNodePool.allocate(), itemNodePool.node(241));
}

TEST_F(ItemPool, RemoveTakesTheFirstOfTwoEqualCodesAndMarksOnlyWhenFound) {
    ASSERT_TRUE(cell.addItem(0x4142));
    ASSERT_TRUE(cell.addItem(0x4344));
    ASSERT_TRUE(cell.addItem(0x4142));
    // Both 0x4142 nodes carry the same code, so only the node's address shows which one was
    // removed.
    ItemNode* first = itemNodeOf(cell.items->next);
    cell.dirty = 0;
    EXPECT_FALSE(cell.removeItem(0x5151));
    EXPECT_EQ(cell.dirty, 0);
    EXPECT_TRUE(cell.removeItem(0x4142));
    EXPECT_EQ(cell.dirty, 1);
    ASSERT_EQ(cell.itemCount(), 2);
    EXPECT_NE(itemNodeOf(cell.items->next), first);
    EXPECT_EQ(itemNodeOf(cell.items->next)->code, 0x4344u);
    EXPECT_TRUE(cell.removeItem(0x4142));
    EXPECT_FALSE(cell.removeItem(0x4142));
}

TEST_F(ItemPool, ResetGivesEveryNodeBack) {
    for (uint16_t code : {0x4141, 0x4242, 0x4343})
        cell.addItem(code);
    const int32_t before = itemNodePool.freeCount();
    cell.reset();
    EXPECT_EQ(itemNodePool.freeCount(), before + 3);
    EXPECT_EQ(cell.items, nullptr);
}

TEST_F(ItemPool, ExhaustedPoolRefusesTheItemAndNeverRelinksANode) {
    // Even steps fill other and odd steps cell, so code 0x2121 from step 0 lies in other.
    for (int32_t i = 0; i < ItemNodePool::nodeCount; ++i)
        ASSERT_TRUE((i % 2 ? cell : other).addItem(static_cast<uint16_t>(0x2121 + i)));
    EXPECT_EQ(itemNodePool.freeCount(), 0);
    EXPECT_FALSE(cell.addItem(0x7a7a));
    EXPECT_EQ(cell.itemCount() + other.itemCount(), ItemNodePool::nodeCount);
    // One node given back by other is enough for cell, since both draw on the same pool.
    other.removeItem(0x2121);
    EXPECT_TRUE(cell.addItem(0x7a7a));
}

// Each of the four lockers faces the player only from its own side, and
// the player's own cell has none.
TEST(MapCell, EveryLockerObjectOnEverySide) {
    // Around cell 40 in rows of nine: 31 is north (40 - 9), 41 east, 49 south and 39 west.
    const std::pair<int32_t, uint16_t> lockers[] = {{31, 0x708b}, {41, 0x7021}, {49, 0x70f5}, {39, 0x715f}};
    for (const int32_t n : {31, 41, 49, 39, 40}) {
        for (const auto& [side, object] : lockers) {
            MapCell cell;
            cell.number = n;
            cell.secondAdornment = object;
            EXPECT_EQ(cell.isFacingLocker(), n == side) << n << " " << std::hex << object;
        }
    }
}

TEST(MapCell, FacingLockerOnlyOnItsOwnSide) {
    MapCell east, north;
    east.number = 41;
    north.number = 31;
    east.secondAdornment = north.secondAdornment = 0x7021;
    EXPECT_TRUE(east.isFacingLocker());
    EXPECT_FALSE(north.isFacingLocker());
}

} // namespace
