// The shop: the host's 'p' list through the real parser fills the stock and
// opens the window for a keeper; a row dropped on each kind of destination
// buys what the gold, the hands and the room allow, with the exact bytes
// sent; a double click describes; the host's 'T' closes the window, also
// while a purchase waits in its prompt.
#include "character/shop_window.h"

#include "character/hand_slot_view.h"
#include "character/tests/shop_fixture.h"
#include "containers/pile_cells.h"
#include "containers/tests/item_cells_fixture.h"
#include "core/tests/solid_drag_picture.h"
#include "panels/text_view.h"
#include "toolkit/shell_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using shop_test::shield;
using shop_test::sword;

class ShopWindowTest : public shop_test::ShopTest {
  protected:
    // Every slot of the sack, pouch and belt filled but the given number in each.
    void leaveFree(int free) {
        for (int i = 0; i < 30; ++i)
            holdings->setSackSlot(i, i < 30 - free ? shield : emptyItemCode, ActionMask{});
        for (int i = 0; i < 5; ++i) {
            holdings->setPouchSlot(i, i < 5 - free ? shield : emptyItemCode);
            holdings->setBeltSlot(i, i < 5 - free ? shield : emptyItemCode);
        }
    }
};

TEST_F(ShopWindowTest, OnlyAShopKeepersListOpensTheWindow) {
    const struct {
        uint8_t kind;
        bool opens;
    } cases[] = {{shop_test::shopKeeperKind, true}, {shop_test::bankerKind, false}, {18, false}};
    for (const auto& c : cases) {
        selectKeeper(c.kind);
        hostSends(shopList({{sword, 120}}));
        EXPECT_EQ(commerce->shopWindowOpen(), c.opens) << int(c.kind);
        hostSends(terrain());
        EXPECT_FALSE(commerce->shopWindowOpen());
    }
}

TEST_F(ShopWindowTest, TheListFillsThirteenRowsWithSignedPrices) {
    std::vector<std::pair<uint16_t, uint32_t>> rows = {
        {sword, 120}, {shield, 0xffffffff}, {sword, 4000000000u}};
    for (int i = 0; i < 12; ++i)
        rows.emplace_back(shield, 7);
    openShop(rows);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(stock().rowCount(), 13);
    EXPECT_EQ(stock().row(0).itemCode(), sword);
    EXPECT_EQ(stock().priceLabel(0).text(), "120");
    EXPECT_EQ(stock().row(1).price(), -1);
    EXPECT_EQ(stock().priceLabel(1).text(), "-1");
    EXPECT_EQ(stock().priceLabel(2).text(), "-294967296");
    EXPECT_EQ(stock().priceLabel(12).text(), "7");
    // The map view is not there: the window stands at the screen's corner plus (2, 2).
    EXPECT_EQ(window()->shellWidget()->windowX(), 2);
    EXPECT_EQ(window()->shellWidget()->windowY(), 2);

    // A list while the window is open refills the same window; an empty one empties every row.
    ShopWindow* open = window();
    hostSends(shopList({}));
    EXPECT_EQ(window(), open);
    EXPECT_EQ(stock().rowCount(), 0);
    EXPECT_TRUE(stock().row(0).isEmpty());
    EXPECT_EQ(stock().priceLabel(0).text(), "");
}

TEST_F(ShopWindowTest, TheWindowShowsTheBoardThePortraitAndItsRows) {
    openShop({{sword, 120}});
    const Point item = toolkit_test::centreOnScreen(&stock().row(0));
    const Point empty = toolkit_test::centreOnScreen(&stock().row(5));
    EXPECT_EQ(screen.pixel(item.x, item.y), swordColour);
    EXPECT_EQ(screen.pixel(empty.x, empty.y), emptyRowColour);
    // The keeper's portrait at (132, 265) and the bare board beside it.
    EXPECT_EQ(screen.pixel(2 + 132 + 40, 2 + 265 + 40), portraitColour);
    EXPECT_EQ(screen.pixel(2 + 300, 2 + 40), boardColour);
}

TEST_F(ShopWindowTest, ADropBuysWhatTheGoldTheHandsAndTheRoomAllow) {
    enum class To { shopSack, mainSack, pouch, belt, rightHand, leftHand, nowhere };
    const std::string buy = std::string("\x02") + "buy 4 0\r";
    const std::string toSack = "\x02RTs\r";
    const std::string toPouch = "\x02RTp\r";
    const std::string thanks = "Thank you for your purchase";
    struct Case {
        const char* name;
        To to;
        const char* entry; // null: the whole-amount button
        uint32_t price;
        int32_t coins;
        bool rightHeld; // the right hand holds a shield, the left nothing
        int free;       // free slots of the sack, the pouch and the belt each
        std::string bytes;
        std::vector<std::string> said;
    };
    // clang-format off
    const Case cases[] = {
        {"entry beyond the room", To::shopSack, "5", 10, 100, false, 3, buy + toSack + buy + toSack + buy + toSack, {thanks}},
        {"whole amount", To::mainSack, nullptr, 10, 100, false, 2, buy + toSack + buy + toSack, {thanks}},
        {"gold for fewer", To::pouch, "2", 50, 60, false, 5, buy + toPouch, {thanks}},
        {"no gold for several", To::belt, "3", 50, 20, false, 5, "", {"You do not have enough gold to purchase those items"}},
        {"no gold for one", To::pouch, "1", 50, 20, false, 5, "", {"You do not have enough gold to purchase that item"}},
        {"full pouch", To::pouch, "2", 50, 500, false, 0, "", {"Your pouch is full"}},
        {"free item", To::pouch, "2", 0, 0, false, 5, buy + toPouch + buy + toPouch, {thanks}},
        {"price below 0", To::shopSack, "1", 0xfffffffb, 100, false, 5, "", {}},
        {"a hand at a price below 0", To::rightHand, nullptr, 0xfffffffb, 100, false, 5, "", {}},
        {"price times quantity beyond 32 bits", To::shopSack, "2", 0x7fffffff, 2000000000, false, 5, "", {"You do not have enough gold to purchase those items"}},
        {"no number", To::shopSack, "0", 10, 100, false, 5, "", {}},
        {"left hand free", To::shopSack, "1", 10, 100, true, 5, buy + "\x02LTs\r", {thanks}},
        {"onto the full right hand", To::rightHand, nullptr, 10, 100, true, 5, buy + "\x02swap\r", {thanks}},
        {"onto the left hand", To::leftHand, nullptr, 10, 100, false, 5, buy + "\x02swap\r", {thanks}},
        {"onto the right hand", To::rightHand, nullptr, 10, 100, false, 5, buy, {thanks}},
        {"a hand without gold", To::leftHand, nullptr, 50, 20, false, 5, "", {"You do not have enough gold to purchase that item"}},
        {"no destination", To::nowhere, "1", 10, 100, false, 5, "", {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openShop({{sword, c.price}});
        ASSERT_NE(window(), nullptr);
        record->setHeldItem(Hand::right, c.rightHeld ? shield : emptyItemCode);
        record->setHeldItem(Hand::left, emptyItemCode);
        leaveFree(c.free);
        setSackCoins(c.coins);
        sent();
        advisorTexts();
        answer->prompts = 0;
        if (c.entry)
            answer->type(c.entry);
        else
            answer->whole();
        VXWidget* targets[] = {window()->sackButton,
                               this->targets[0],
                               this->targets[1],
                               this->targets[2],
                               record->statusPanel->rightHand,
                               record->statusPanel->leftHand,
                               nowhere};
        drag(&stock().row(0), targets[static_cast<int>(c.to)]);
        EXPECT_EQ(sent(), c.bytes);
        EXPECT_EQ(advisorTexts(), c.said);
        const bool toHand = c.to == To::rightHand || c.to == To::leftHand;
        EXPECT_EQ(answer->prompts, toHand || c.to == To::nowhere ? 0 : 1);
        hostSends(terrain());
        screen.advanceTicks(200);
    }
}

TEST_F(ShopWindowTest, TheKeeperSpeaksWithItsFace) {
    openShop({{sword, 10}});
    setSackCoins(100);
    drag(&stock().row(0), record->statusPanel->rightHand);
    EXPECT_EQ(advisors->find(1)->faceShown.number, critters->shopKeeperPicture());
    EXPECT_EQ(advisorTexts(), std::vector<std::string>{"Thank you for your purchase"});
}

TEST_F(ShopWindowTest, BothHandsFullRefuseBeforeAnyPrompt) {
    openShop({{sword, 10}});
    setSackCoins(100);
    record->setHeldItem(Hand::right, shield);
    record->setHeldItem(Hand::left, shield);
    sent();
    drag(&stock().row(0), window()->sackButton);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(answer->prompts, 0);
    EXPECT_EQ(application.refusals, std::vector<std::string>{"You can't do that with your hands full!"});
}

TEST_F(ShopWindowTest, TwoClicksOnARowDescribeItOnce) {
    openShop({{sword, 10}, {shield, 20}, {sword, 30}});
    sent();
    const Point row = toolkit_test::centreOnScreen(&stock().row(2));
    const auto click = [&] {
        screen.click(row.x, row.y);
        screen.runUntilIdle();
        screen.advanceTicks(5);
    };
    click();
    click();
    EXPECT_EQ(sent(), "\x02"
                      "DESCRIBE SALE 4 2\r");
    click();
    EXPECT_EQ(sent(), "");
    click();
    EXPECT_EQ(sent(), "\x02"
                      "DESCRIBE SALE 4 2\r");
    // Too slow for a double click.
    click();
    screen.advanceTicks(200);
    click();
    EXPECT_EQ(sent(), "");
    // Nobody selected: the cell is -1.
    critters->select(nullptr);
    screen.advanceTicks(200);
    click();
    click();
    EXPECT_EQ(sent(), "\x02"
                      "DESCRIBE SALE -1 2\r");
}

TEST_F(ShopWindowTest, HostTerrainDuringThePromptEndsThePurchase) {
    openShop({{sword, 10}});
    setSackCoins(100);
    sent();
    // The window goes while the prompt waits.
    answer->meanwhile([&] { feed(terrain()); });
    drag(&stock().row(0), window()->sackButton);
    EXPECT_EQ(answer->prompts, 1);
    EXPECT_FALSE(commerce->shopWindowOpen());
    EXPECT_EQ(sent(), "");
    EXPECT_TRUE(advisorTexts().empty());
    EXPECT_EQ(stock().row(0).getShell(), nullptr);

    // Closed and opened again meanwhile: not the window the purchase began in.
    openShop({{sword, 10}});
    answer->meanwhile([&] {
        feed(terrain());
        feed(shopList({{sword, 10}}));
    });
    drag(&stock().row(0), window()->sackButton);
    EXPECT_TRUE(commerce->shopWindowOpen());
    EXPECT_EQ(sent(), "");
}

// The host may fill the free hand while the purchase's prompt waits: the
// bought item is moved out of the hand that is free once the quantity is
// known, and with both hands full by then nothing is bought.
TEST_F(ShopWindowTest, APurchaseChoosesItsHandAfterThePrompt) {
    openShop({{sword, 10}});
    setSackCoins(100);
    sent();
    answer->meanwhile([&] { record->setHeldItem(Hand::right, shield); });
    drag(&stock().row(0), window()->sackButton);
    EXPECT_EQ(sent(), "\x02"
                      "buy 4 0\r\x02LTs\r");

    record->setHeldItem(Hand::right, emptyItemCode);
    record->setHeldItem(Hand::left, emptyItemCode);
    advisorTexts();
    answer->meanwhile([&] {
        record->setHeldItem(Hand::right, shield);
        record->setHeldItem(Hand::left, sword);
    });
    drag(&stock().row(0), window()->sackButton);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(application.refusals.back(), "You can't do that with your hands full!");
    EXPECT_EQ(advisorTexts(), std::vector<std::string>{"Your hands are full"});
}

TEST_F(ShopWindowTest, ClosingTheWindowLeavesNoDragStatePointingIntoIt) {
    openShop({{sword, 10}});
    // What a release on the window's sack button leaves for its handler.
    dropContainer = window()->shellWidget();
    dropView = window()->sackButton;
    feed(terrain());
    EXPECT_FALSE(commerce->shopWindowOpen());
    EXPECT_EQ(dropContainer, nullptr);
    EXPECT_EQ(dropView, nullptr);
}

TEST_F(ShopWindowTest, ACornerButtonClosesTheWindowAndTheNextListOpensIt) {
    openShop({{sword, 10}});
    const Point corner = {2 + 6 + 7, 2 + 6 + 7};
    screen.click(corner.x, corner.y);
    screen.runUntilIdle();
    EXPECT_FALSE(commerce->shopWindowOpen());
    EXPECT_EQ(stock().row(0).getShell(), nullptr);
    EXPECT_EQ(sent(), "");
    hostSends(shopList({{shield, 10}}));
    ASSERT_TRUE(commerce->shopWindowOpen());
    EXPECT_EQ(stock().row(0).getShell(), window()->shellWidget());
    EXPECT_EQ(commerce->shopShell(), window()->shellWidget());
}

TEST_F(ShopWindowTest, TheGoldViewFollowsTheSacksCoins) {
    setSackCoins(12);
    openShop({{sword, 10}});
    EXPECT_EQ(window()->goldView->text(), "12");
    setSackCoins(35);
    EXPECT_EQ(window()->goldView->text(), "35");
}

// The gold view's font (the count font of the coin cells) with its digits.
class ShopGoldTest : public ShopWindowTest {
  protected:
    void putMorePictures() override {
        ShopWindowTest::putMorePictures();
        for (const char c : containers_test::countGlyphs)
            archive.put("FONT", containers_test::countGlyphId(c), containers_test::countGlyph(c));
    }
};

TEST_F(ShopGoldTest, TheGoldDrawsUnderTheDraggedPictureAndItsMoveLeavesTheNewCountAsARepaintShowsIt) {
    setSackCoins(12);
    openShop({{sword, 10}});
    TextView& gold = *window()->goldView;
    const Rect area = screenAreaOf(gold, gold.bounds());
    // A dragged picture over the middle of the count.
    const Rect place = Rect::fromOriginSize((area.left + area.right) / 2 - 32, area.top - 20, 64, 64);
    core_test::SolidDragPicture picture(place, 0xff00ff);
    picture.start();
    setSackCoins(345);
    const std::vector<uint32_t> under = screen.pixelsIn(place);
    EXPECT_EQ(std::count(under.begin(), under.end(), 0xff00ffu), static_cast<long>(under.size()))
        << "the count lies over the dragged picture";

    picture.drop();
    const std::vector<uint32_t> shown = screen.pixelsIn(area);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0xff00ffu), 0) << "the picture left a trace";
    EXPECT_GT(std::count(shown.begin(), shown.end(), containers_test::digitColour('5')), 0)
        << "the new count does not show";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), containers_test::digitColour('2')), 0)
        << "the old count still shows";
    window()->shellWidget()->draw(window()->shellWidget()->bounds());
    screen.runUntilIdle();
    EXPECT_EQ(shown, screen.pixelsIn(area)) << "the saved patch put the old count back";
}

} // namespace
