// The shop's thirteen rows at their ends: every row at its place with its
// price label under it, the thirteenth row kept and the fourteenth dropped,
// and the first and last rows bought and described by their indexes.
#include "character/hand_slot_view.h"
#include "character/shop_window.h"
#include "character/tests/shop_fixture.h"
#include "panels/text_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shop_test::shield;
using shop_test::sword;

class ShopRowsTest : public shop_test::ShopTest {
  protected:
    // Thirteen rows, row i priced 10 + i.
    void openFullShop() {
        std::vector<std::pair<uint16_t, uint32_t>> rows;
        for (uint32_t i = 0; i < 13; ++i)
            rows.emplace_back(i % 2 ? shield : sword, 10 + i);
        openShop(rows);
    }
    static Rect onScreen(VXWidget& widget) {
        widget.refresh();
        Rect r = widget.bounds();
        rectLocalToGlobal(r);
        return r;
    }
};

TEST_F(ShopRowsTest, EveryRowStandsAtItsPlaceWithItsPriceUnderIt) {
    openFullShop();
    ASSERT_NE(window(), nullptr);
    // The board's places; the window stands at the screen's corner plus (2, 2).
    const Point places[13] = {{73, 103},  {153, 103}, {233, 103}, {313, 103}, {393, 103},
                              {73, 187},  {153, 187}, {313, 187}, {393, 187}, {73, 271},
                              {393, 271}, {73, 355},  {393, 355}};
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        const Rect row = onScreen(stock().row(i));
        EXPECT_EQ(row.left, 2 + places[i].x);
        EXPECT_EQ(row.top, 2 + places[i].y);
        const Rect label = onScreen(stock().priceLabel(i));
        EXPECT_EQ(label.left, row.left);
        EXPECT_EQ(label.top, row.bottom + 1);
        EXPECT_EQ(stock().priceLabel(i).text(), std::to_string(10 + i));
        EXPECT_EQ(stock().row(i).getShell(), window()->shellWidget());
    }
}

TEST_F(ShopRowsTest, TheThirteenthRowIsKeptAndTheFourteenthDropped) {
    std::vector<std::pair<uint16_t, uint32_t>> rows;
    for (uint32_t i = 0; i < 12; ++i)
        rows.emplace_back(shield, 7);
    rows.emplace_back(sword, 13);
    rows.emplace_back(shield, 14);
    openShop(rows);
    EXPECT_EQ(stock().rowCount(), 13);
    EXPECT_EQ(stock().row(12).itemCode(), sword);
    EXPECT_EQ(stock().row(12).price(), 13);
    EXPECT_EQ(stock().priceLabel(12).text(), "13");
    // Twelve rows leave the last one empty.
    rows.resize(12);
    hostSends(shopList(rows));
    EXPECT_EQ(stock().rowCount(), 12);
    EXPECT_TRUE(stock().row(12).isEmpty());
    EXPECT_EQ(stock().priceLabel(12).text(), "");
}

TEST_F(ShopRowsTest, TheFirstAndLastRowsAreBoughtAndDescribedByTheirIndexes) {
    for (int i : {0, 12}) {
        SCOPED_TRACE(i);
        openFullShop();
        setSackCoins(100);
        sent();
        drag(&stock().row(i), record->statusPanel->rightHand);
        EXPECT_EQ(sent(), "\x02"
                          "buy 4 " +
                              std::to_string(i) + "\r");
        screen.advanceTicks(200);
        const Point at = toolkit_test::centreOnScreen(&stock().row(i));
        for (int click = 0; click < 2; ++click) {
            screen.click(at.x, at.y);
            screen.runUntilIdle();
            screen.advanceTicks(5);
        }
        EXPECT_EQ(sent(), "\x02"
                          "DESCRIBE SALE 4 " +
                              std::to_string(i) + "\r");
        hostSends(terrain());
        screen.advanceTicks(200);
    }
}

} // namespace
