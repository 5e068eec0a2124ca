// The bank: a banker's 'p' list through the real parser opens it with the
// deposit and the sack's coins; each option asks for an amount and sends
// the take, SELL and prices commands or the buy and prices commands, with
// the exact bytes; the leave line sends nothing, a corner button the leave
// reply; the host's 'T' while the prompt waits ends the choice untouched.
#include "character/bank_dialog.h"

#include "character/hand_slot_view.h"
#include "character/tests/shop_fixture.h"
#include "containers/container_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shop_test::shield;
using shop_test::sword;

class BankDialogTest : public shop_test::ShopTest {
  protected:
    BankDialog* bank() { return commerce->bankDialog(); }
    void openBank(uint32_t deposit) {
        selectKeeper(shop_test::bankerKind);
        hostSends(shopList({{coinItemCode, deposit}}));
    }
    // A click on an option as the player makes it: the press and the release
    // arrive before the option's prompt runs its loop.
    void choose(int option) {
        const Point at = toolkit_test::centreOnScreen(bank()->option(option));
        screen.press(at.x, at.y);
        screen.release(at.x, at.y);
        screen.runUntilIdle();
    }
    std::string welcome(int deposit, int sack) {
        return "Welcome to the Bank of Vesk!  You have " + std::to_string(deposit) +
               " gold coins on deposit and " + std::to_string(sack) + " gold coins in your sack.";
    }
};

TEST_F(BankDialogTest, ABankersListOpensTheBankAndRefreshesItsWelcome) {
    setSackCoins(35);
    openBank(120);
    ASSERT_NE(bank(), nullptr);
    EXPECT_FALSE(commerce->shopWindowOpen());
    EXPECT_TRUE(bank()->isShowing());
    EXPECT_EQ(bank()->bodyText(), welcome(120, 35));
    EXPECT_EQ(bank()->usedOptions(), 3);
    EXPECT_EQ(bank()->option(0)->text().chars(), std::string("I'd like to deposit some gold"));
    EXPECT_EQ(bank()->option(1)->text().chars(), std::string("I'd like to withdraw some gold"));
    EXPECT_EQ(bank()->option(2)->text().chars(), std::string("Leave the bank"));
    EXPECT_EQ(bank()->facePanel()->pictureId(), BankDialog::bankerFace);
    EXPECT_EQ(commerce->bankShell(), bank()->shell.get());

    BankDialog* open = bank();
    hostSends(shopList({{coinItemCode, 200}}));
    EXPECT_EQ(bank(), open);
    EXPECT_EQ(bank()->bodyText(), welcome(200, 35));
    setSackCoins(50);
    EXPECT_EQ(bank()->bodyText(), welcome(200, 50));
    // An empty list: nothing on deposit.
    hostSends(shopList({}));
    EXPECT_EQ(bank()->bodyText(), welcome(0, 50));
    EXPECT_EQ(sent(), "");
}

TEST_F(BankDialogTest, DepositsAndWithdrawalsSendTheTradingCommands) {
    struct Case {
        const char* name;
        int option;
        const char* entry; // null: the whole-amount button
        int32_t coins;
        uint16_t right, left;
        std::string bytes;
        int prompts;
    };
    const std::string prefix = "\x02";
    const Case cases[] = {
        {"deposit cut to the sack", 0, "100", 35, emptyItemCode, emptyItemCode,
         "take 35 coins from sack\r\x02SELLR 4\r\x02prices 4\r", 1},
        {"deposit of the whole amount", 0, nullptr, 800000, emptyItemCode, emptyItemCode,
         "take 500000 coins from sack\r\x02SELLR 4\r\x02prices 4\r", 1},
        {"deposit into the left hand", 0, "20", 35, shield, emptyItemCode,
         "take 20 coins from sack\r\x02SELLL 4\r\x02prices 4\r", 1},
        {"deposit of nothing", 0, "0", 35, emptyItemCode, emptyItemCode, "", 1},
        {"deposit from an empty sack", 0, "10", 0, emptyItemCode, emptyItemCode, "", 1},
        {"deposit with both hands full", 0, "10", 35, shield, sword, "", 0},
        {"withdrawal", 1, "25", 0, emptyItemCode, emptyItemCode,
         prefix + "buy 4 25\r" + prefix + "prices 4\r", 1},
        {"withdrawal beyond the limit", 1, "700000", 0, shield, emptyItemCode,
         prefix + "buy 4 500000\r" + prefix + "prices 4\r", 1},
        {"withdrawal of the whole amount", 1, nullptr, 0, emptyItemCode, emptyItemCode,
         prefix + "buy 4 500000\r" + prefix + "prices 4\r", 1},
        {"withdrawal with both hands full", 1, "10", 0, shield, sword, "", 0},
        {"withdrawal of nothing", 1, "0", 0, emptyItemCode, emptyItemCode, "", 1},
    };
    openBank(120);
    ASSERT_NE(bank(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record->setHeldItem(Hand::right, c.right);
        record->setHeldItem(Hand::left, c.left);
        setSackCoins(c.coins);
        sent();
        answer->prompts = 0;
        if (c.entry)
            answer->type(c.entry);
        else
            answer->whole();
        choose(c.option);
        EXPECT_EQ(sent(), c.bytes);
        EXPECT_EQ(answer->prompts, c.prompts);
        // The bank stays open.
        ASSERT_NE(bank(), nullptr);
    }
    EXPECT_EQ(application.refusals, (std::vector<std::string>{"You can't do that with your hands full!",
                                                              "You can't do that with your hands full!"}));
}

// Enter on an untouched entry takes the "1" that both prompts start with.
TEST_F(BankDialogTest, BothAmountPromptsStartWithOne) {
    openBank(120);
    setSackCoins(35);
    sent();
    answer->accept();
    choose(0);
    EXPECT_EQ(sent(), "take 1 coins from sack\r\x02SELLR 4\r\x02prices 4\r");
    answer->accept();
    choose(1);
    EXPECT_EQ(sent(), "\x02"
                      "buy 4 1\r\x02prices 4\r");
    EXPECT_EQ(answer->prompts, 2);
}

TEST_F(BankDialogTest, TheLeaveLineSendsNothingACornerButtonTheLeaveReply) {
    openBank(120);
    clickOn(bank()->option(2));
    EXPECT_EQ(bank(), nullptr);
    EXPECT_EQ(sent(), "");
    openBank(120);
    clickOn(bank()->cornerButton(1));
    EXPECT_EQ(bank(), nullptr);
    EXPECT_EQ(sent(), "\x01\xff\x0d");
    EXPECT_FALSE(commerce->bankDialogOpen());
}

TEST_F(BankDialogTest, HostTerrainDuringThePromptEndsTheChoiceUntouched) {
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        openBank(120);
        setSackCoins(35);
        sent();
        answer->meanwhile([&] { feed(terrain()); });
        choose(option);
        EXPECT_EQ(answer->prompts, 1);
        EXPECT_EQ(bank(), nullptr);
        EXPECT_EQ(sent(), "");
        answer->prompts = 0;
    }
}

// The host may fill a hand while the deposit's prompt waits: the coins go
// into the hand that is free once the amount is known, and with both hands
// full by then the holdings refuse and nothing is sent.
TEST_F(BankDialogTest, TheDepositChoosesItsHandAfterThePrompt) {
    struct Case {
        const char* name;
        uint16_t rightDuring, leftDuring;
        std::string bytes;
        int refusals;
    };
    const Case cases[] = {
        {"the right hand filled meanwhile", sword, emptyItemCode,
         "take 20 coins from sack\r\x02SELLL 4\r\x02prices 4\r", 0},
        {"both hands filled meanwhile", sword, shield, "", 1},
        {"the hands unchanged", emptyItemCode, emptyItemCode,
         "take 20 coins from sack\r\x02SELLR 4\r\x02prices 4\r", 0},
    };
    openBank(120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record->setHeldItem(Hand::right, emptyItemCode);
        record->setHeldItem(Hand::left, emptyItemCode);
        setSackCoins(35);
        sent();
        application.refusals.clear();
        answer->meanwhile(
            [&] {
                record->setHeldItem(Hand::right, c.rightDuring);
                record->setHeldItem(Hand::left, c.leftDuring);
            },
            "20");
        choose(0);
        EXPECT_EQ(sent(), c.bytes);
        EXPECT_EQ(application.refusals.size(), static_cast<size_t>(c.refusals));
        ASSERT_NE(bank(), nullptr);
    }
}

TEST_F(BankDialogTest, TheSacksCoinsDroppedOnTheBankDepositAndItsItemsStay) {
    openBank(120);
    setSackCoins(35);
    holdings->setSackSlot(0, sword, ActionMask{});
    holdings->openSackWindow();
    screen.runUntilIdle();
    ASSERT_NE(holdings->openSack(), nullptr);
    // The drop rules compare with the application's bank, as the game wires it.
    application.bank = commerce->bankShell();
    sent();
    drag(&holdings->sackSlots[0], bank()->cornerButton(1));
    EXPECT_EQ(sent(), "");
    application.deposits = 0;
    drag(holdings->openSack()->coinCell(), bank()->cornerButton(1));
    EXPECT_EQ(application.deposits, 1);
}

} // namespace
