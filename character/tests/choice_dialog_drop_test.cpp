// Drops on the host's choice dialog, opened by a question through the real
// parser: a sack item is taken and bought for the selected creature, with
// the purchase's closing byte 13; the sack's coins buy without a take; the
// other containers' items send nothing; the dialog stays open and no reply
// of its own goes out.
#include "character/choice_dialog.h"
#include "character/tests/shop_fixture.h"
#include "containers/container_windows.h"
#include "core/preferences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shop_test::keeperCell;
using shop_test::sword;

class ChoiceDialogDropTest : public shop_test::ShopTest {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        for (WindowPlacement* block : {&prefs.inventoryWindow, &prefs.beltWindow, &prefs.pouchWindow,
                                       &prefs.lockerWindow, &prefs.sackWindow})
            *block = {0, 0, 0};
        prefs.sackColumns = 6;
    }
    void TearDown() override {
        holdings->saveAndCloseWindows();
        ShopTest::TearDown();
    }
    ChoiceDialog* dialog() { return commerce->currentChoiceDialog(); }
    // The host's question, and the drop rules told of its window as the game
    // wires them.
    void ask() {
        hostSends(character_test::question("What will you buy?", "Nothing", {"Bread", "Ale"}));
        ASSERT_NE(dialog(), nullptr);
        application.choice = commerce->choiceDialogShell();
    }
    // Where a drop lands on the dialog clear of the container windows.
    Point onTheDialog() { return toolkit_test::centreOnScreen(dialog()->cornerButton(1)); }
    std::string purchaseOf(int32_t cell) { return "BUY " + std::to_string(cell) + " 0"; }
};

TEST_F(ChoiceDialogDropTest, ASackItemIsTakenAndBoughtWithItsClosingByte) {
    for (int slot : {0, 29}) {
        SCOPED_TRACE(slot);
        selectKeeper(shop_test::shopKeeperKind);
        ask();
        holdings->setSackSlot(slot, sword, ActionMask{});
        holdings->openSackWindow();
        screen.runUntilIdle();
        sender.sends.clear();
        drag(&holdings->sackSlots[static_cast<size_t>(slot)], onTheDialog());
        EXPECT_EQ(sender.sends, (std::vector<std::string>{"\x02"
                                                          "STR " +
                                                              std::to_string(slot) + "\r",
                                                          "\x02", purchaseOf(keeperCell), "\r"}));
        ASSERT_NE(dialog(), nullptr);
        EXPECT_TRUE(dialog()->isShowing());
        holdings->saveAndCloseWindows();
        holdings->setSackSlot(slot, emptyItemCode, ActionMask{});
        screen.runUntilIdle();
    }
}

TEST_F(ChoiceDialogDropTest, TheSacksCoinsBuyWithoutATakeOrAPrompt) {
    selectKeeper(shop_test::shopKeeperKind);
    ask();
    setSackCoins(35);
    holdings->openSackWindow();
    screen.runUntilIdle();
    sender.sends.clear();
    drag(holdings->openSack()->coinCell(), onTheDialog());
    EXPECT_EQ(sender.sends, (std::vector<std::string>{"\x02", purchaseOf(keeperCell), "\r"}));
    EXPECT_TRUE(application.prompts.empty());
    ASSERT_NE(dialog(), nullptr);
}

TEST_F(ChoiceDialogDropTest, WithNoCreatureSelectedThePurchaseNamesMinusOne) {
    ask();
    holdings->setSackSlot(3, sword, ActionMask{});
    holdings->openSackWindow();
    screen.runUntilIdle();
    sender.sends.clear();
    drag(&holdings->sackSlots[3], onTheDialog());
    EXPECT_EQ(sender.sends, (std::vector<std::string>{"\x02"
                                                      "STR 3\r",
                                                      "\x02", purchaseOf(-1), "\r"}));
}

TEST_F(ChoiceDialogDropTest, TheOtherContainersItemsSendNothing) {
    struct Source {
        const char* name;
        void (PlayerHoldings::*open)();
        std::function<ItemSlotView&()> cell;
    };
    holdings->setInventorySlot(12, sword, ActionMask{});
    holdings->setBeltSlot(4, sword);
    holdings->setPouchSlot(4, sword);
    holdings->setLockerAvailable(true);
    holdings->setLockerSlot(19, sword, ActionMask{});
    const Source others[] = {
        {"inventory", &PlayerHoldings::openInventoryWindow,
         [this]() -> ItemSlotView& { return holdings->inventorySlots[12]; }},
        {"belt", &PlayerHoldings::openBeltWindow,
         [this]() -> ItemSlotView& { return holdings->beltSlots[4]; }},
        {"pouch", &PlayerHoldings::openPouchWindow,
         [this]() -> ItemSlotView& { return holdings->pouchSlots[4]; }},
        {"locker", &PlayerHoldings::openLockerWindow,
         [this]() -> ItemSlotView& { return holdings->lockerSlots[19]; }},
    };
    selectKeeper(shop_test::shopKeeperKind);
    for (const Source& source : others) {
        SCOPED_TRACE(source.name);
        // The windows' close below closes the dialog too: each drop has its question.
        ask();
        ((*holdings).*source.open)();
        screen.runUntilIdle();
        sender.sends.clear();
        drag(&source.cell(), onTheDialog());
        EXPECT_TRUE(sender.sends.empty());
        ASSERT_NE(dialog(), nullptr);
        holdings->saveAndCloseWindows();
        screen.runUntilIdle();
    }
}

} // namespace
