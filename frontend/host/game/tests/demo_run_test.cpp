// The whole client against the scripted host on loopback, from the start to
// the host's exit letter: the town shown, chat and a door click sent, a
// macro answered; coins dropped on the ground and what full hands refuse;
// the keepers' windows.
#include "frontend/host/game/tests/demo_run.h"

#include "character/hand_slot_view.h"
#include "character/status_panel.h"
#include "containers/item_code.h"
#include "containers/pile_windows.h"
#include "containers/player_holdings.h"
#include "panels/game_button.h"
#include "toolkit/frame_shell.h"

namespace {

using namespace demo_run;

TEST_F(DemoRun, TheTownIsShownChatAndADoorClickGoOutAndTheHostsExitLetterEndsTheRun) {
    const auto dataBefore = snapshot(game / "data");
    ASSERT_NO_FATAL_FAILURE(startHost());

    size_t mapColours = 0, messageColours = 0, statusColours = 0, groupColours = 0;
    uint32_t healthPixel = 0, energyPixel = 0;
    std::string afterChat, afterClick, afterMacro, afterSack, messagesBeforeMacro, messagesAfterMacro;
    size_t leftHandColours = 0;
    std::string buttonsEnabled;
    bool lockerAnswer = true;
    const std::string characterFiles =
        readFile(game / "crts" / "Aldric.ply") + readFile(game / "crts" / "Aldric.key");
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    const auto leftHand = [&] { return middleOf(wiring.character()->statusPanel->leftHand); };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    const std::vector<Step> opening = {
        [&] {
            mapColours = coloursIn(4 + 40, 36 + 40, 4 + 490, 36 + 490);
            messageColours = coloursIn(556 + 13, 215 + 21, 556 + 213, 215 + 21 + 140);
            // The status panel's right part (the advisor's notice may lie over
            // its left), the group bar, and the filled parts of both gauges.
            statusColours = coloursIn(640, 450, 790, 555);
            groupColours = coloursIn(4, 572, 400, 598);
            healthPixel = screenPixel(600, 15);
            energyPixel = screenPixel(710, 15);
            // The item cells draw through the map's picture cache.
            EXPECT_TRUE(mapView && itemPictureCache == &mapView->pictures());
            selectChatMode();
            typeLine("hello town");
            return true;
        },
        [&] { return logHas("hello town\r") && hostAnswered(); },
        [&] {
            afterChat = readFile(log);
            // The shop's door (row 2, column 4), a cell the host flags to highlight.
            clickAt(4 + 4 * 64 - 23 + 32, 36 + 2 * 64 - 23 + 40);
            return true;
        },
        // The prefix byte and the action's text are two writes: wait for both.
        logGrew(afterChat, "\x02"
                           "A 4 2 0\r"),
        [&] {
            afterClick = readFile(log);
            messagesBeforeMacro = messageText(screen.panel);
            // The "Who" macro's key, Ctrl+O, in Command mode.
            selectCommandMode();
            PostKeyEvent(keyDownEvent, 24, 'o', modifierControl);
            PostKeyEvent(keyUpEvent, 24, 'o', modifierControl);
            return true;
        },
        logGrew(afterClick, "\x02who\r\r"),
        [&] {
            afterMacro = readFile(log);
            messagesAfterMacro = messageText(screen.panel);
            return true;
        },
    };
    steps.insert(steps.end(), opening.begin(), opening.end());
    addClick(steps, [&] { return middleOf(screen.panel.button(ContainerButton::sack)); });
    steps.push_back(
        [&] { return wiring.holdings()->openSack() && wiring.holdings()->sackSlots[0].isShowing(); });
    // The sack's first item, the apple, into the free left hand.
    addDrag(
        steps, [&] { return middleOf(&wiring.holdings()->sackSlots[0]); }, leftHand);
    steps.push_back(
        [&] { return wiring.character()->leftHandCode() == makeItemCode('a', 'p') && hostAnswered(); });
    const std::vector<Step> quitting = {
        // The game menu's quit: the hidden menu comes down when the pointer
        // reaches the screen's top, then the first title is pressed and the
        // press released on the entry.
        [&] {
            afterSack = readFile(log);
            lockerAnswer = wiring.lockerButtonEnabled();
            for (int32_t b = 0; b < 6; ++b)
                buttonsEnabled +=
                    screen.panel.button(static_cast<ContainerButton>(b))->isEnabled() ? '1' : '0';
            const Point hand = leftHand();
            leftHandColours = coloursIn(hand.x - 30, hand.y - 30, hand.x + 30, hand.y + 30);
            MovePointer(10, 1, 0);
            return true;
        },
        [&] { return screen.panel.menus()->menuShell()->windowY() >= 0; },
        [&] {
            const Point title = middleOf(menuTitle(*screen.panel.menus()));
            MovePointer(title.x, title.y, 0);
            PostButtonEvent(buttonDownEvent, buttonLeft);
            return true;
        },
        [&] { return menuTitle(*screen.panel.menus())->isPosted(); },
        [&] {
            const Point quit = middleOf(quitEntry(*screen.panel.menus()));
            MovePointer(quit.x, quit.y, buttonLeft);
            return true;
        },
        [&] { return quitEntry(*screen.panel.menus())->isHighlighted(); },
        [&] {
            PostButtonEvent(buttonUpEvent, 0);
            return true;
        },
    };
    steps.insert(steps.end(), quitting.begin(), quitting.end());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);
    EXPECT_EQ(morvaneApp, nullptr);
    // The version text, the first command, the chat line in its host form.
    const std::string wire = readFile(log);
    // The version text, the first command, the chat line in its host form,
    // the door's action, and the quit command (each sent once the host was
    // ready again).
    EXPECT_EQ(afterChat, std::string("V3.36R\n\r\x02\r\"hello town\r"));
    EXPECT_EQ(afterClick, std::string("V3.36R\n\r\x02\r\"hello town\r\x02") + "A 4 2 0\r");
    // The macro's command after the prefix, with its own end of line and the
    // one the command line adds.
    EXPECT_EQ(afterMacro, afterClick + "\x02who\r\r");
    // The host's answer to it, a line in the message window that was not
    // there before.
    const std::string whoLine = "Adventurers in Greywater: Aldric, and no one else today.";
    EXPECT_EQ(messagesBeforeMacro.find(whoLine), std::string::npos);
    EXPECT_NE(messagesAfterMacro.find(whoLine), std::string::npos) << messagesAfterMacro;
    // The sack's first slot into the left hand.
    EXPECT_EQ(afterSack, afterMacro + "\x02STL 0\r");
    EXPECT_EQ(wire, afterSack + "quit\r");
    // The hand shows the apple over its dark cell.
    EXPECT_GT(leftHandColours, 4u);
    // The first redraw enabled the panel's buttons; with no locker or
    // counter beside the player the later ones switched those two off
    // (pouch, sack, belt, locker, counter, inventory).
    EXPECT_EQ(buttonsEnabled, "111001");
    EXPECT_FALSE(lockerAnswer) << "the drop rules read the locker button's own state";
    // The map shows the town and the message window the host's texts.
    EXPECT_GT(mapColours, 20u);
    EXPECT_GT(messageColours, 2u);
    EXPECT_GT(statusColours, 3u);
    EXPECT_GT(groupColours, 3u);
    const auto red = [](uint32_t c) { return c >> 16 & 0xff; };
    const auto blue = [](uint32_t c) { return c & 0xff; };
    EXPECT_GT(red(healthPixel), blue(healthPixel)) << std::hex << healthPixel;
    EXPECT_GT(blue(energyPixel), red(energyPixel)) << std::hex << energyPixel;
    EXPECT_GT(presenter.presents, 0);
    const std::vector<std::string> order = {
        "build",       "show", "attach", "detach", "destroy, exit mark 0", "save and close windows",
        "delete panel"};
    EXPECT_EQ(screen.order, order);
    // The preferences are written in the game folder; the data stay as they were.
    const std::string record = readFile(game / "morvane.prm");
    ASSERT_TRUE(Preferences::isValidRecord(reinterpret_cast<const uint8_t*>(record.data()), record.size()));
    EXPECT_EQ(record.substr(shutdownClearedWordOffset, 2), std::string(2, '\0'));
    EXPECT_EQ(snapshot(game / "data"), dataBefore);
    // The character's key set is written back at exit, unchanged by the run.
    EXPECT_EQ(readFile(game / "crts" / "Aldric.ply") + readFile(game / "crts" / "Aldric.key"),
              characterFiles);
}

TEST_F(DemoRun, CoinsDroppedOnTheGroundAskTheAmountAndAdvisorOneRefusesWhileBothHandsAreFull) {
    // The left hand, free at the start, takes the sack's apple first.
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    const AdvisorMessage* refusal = nullptr;
    std::string refusalText, beforeTorch, beforeCoins, afterCoins, afterAll;
    Point allButton;
    int16_t refusalFace = -1;
    int32_t characterFace = 0;
    const auto coins = [&] { return middleOf(wiring.holdings()->openSack()->coinCell()); };
    // A cell of the pond with no creature, on the main screen: the ground,
    // clear of the ground window that the host's answer to the look opens.
    const auto ground = [] { return Point(350, 480); };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    addClick(steps, [&] { return middleOf(screen.panel.button(ContainerButton::sack)); });
    steps.push_back([&] {
        return wiring.holdings()->openSack() && wiring.holdings()->openSack()->coinCell()->isShowing();
    });
    addDrag(
        steps, [&] { return middleOf(&wiring.holdings()->sackSlots[0]); },
        [&] { return middleOf(wiring.character()->statusPanel->leftHand); });
    steps.push_back(
        [&] { return wiring.character()->leftHandCode() == makeItemCode('a', 'p') && hostAnswered(); });
    // With the sword and the apple held nothing can be taken: advisor 1
    // shows why, with the player's own face, behind the notices before it.
    addDrag(steps, coins, ground);
    steps.push_back([&] {
        for (const AdvisorMessage* m = advisorManager->head(); m; m = m->next)
            refusal = m;
        refusalText = refusal && refusal->advisor == 1 ? refusal->text : "";
        refusalFace = advisorManager->find(1)->faceShown.number;
        characterFace = wiring.character()->advisorPicture();
        beforeTorch = readFile(log);
        return true;
    });
    addNoticeClose(steps);
    // The apple onto the belt empties the left hand again.
    addDrag(
        steps, [&] { return middleOf(wiring.character()->statusPanel->leftHand); },
        [&] { return middleOf(screen.panel.button(ContainerButton::belt)); });
    steps.push_back([&] { return wiring.character()->leftHandCode() == emptyItemCode && hostAnswered(); });
    steps.push_back(logMark(beforeCoins));
    addDrag(steps, coins, ground);
    // The prompt's modal run takes the keys: its entry's "1" becomes "25",
    // and Enter confirms it.
    steps.push_back([] {
        pressKey(79, KeyCode::end);
        pressKey(14, KeyCode::backspace);
        pressKey(3, '2');
        pressKey(6, '5');
        pressKey(28, KeyCode::enter);
        return true;
    });
    // The amount without the prefix, then the move from the free left hand
    // to the ground and the look at it.
    const auto drop = [](int32_t amount) {
        return "take " + std::to_string(amount) + " coins from sack\r\x02LTG\r\x02look g\r";
    };
    steps.push_back([&] { return readFile(log).size() >= beforeCoins.size() + drop(25).size(); });
    // The host's answer to the look opened the ground window over the sack's
    // coins; F1 closes it.
    steps.push_back([&] { return wiring.holdings()->openPile(PilePlace::ground) != nullptr; });
    steps.push_back([&] {
        afterCoins = readFile(log);
        pressKey(59, KeyCode::f1);
        return true;
    });
    steps.push_back([&] { return wiring.holdings()->openPile(PilePlace::ground) == nullptr; });
    // Again, closed with the prompt's second button: all the sack's coins.
    addDrag(steps, coins, ground);
    steps.push_back([&] {
        std::vector<GameButton*> buttons;
        collect(windowManager->shellAt(Point(400, 300)), buttons);
        if (buttons.size() != 2)
            return false;
        allButton = middleOf(buttons[1]);
        return true;
    });
    addClick(steps, [&] { return allButton; });
    steps.push_back([&] { return readFile(log).size() >= afterCoins.size() + drop(100).size(); });
    steps.push_back(logMark(afterAll));
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_EQ(refusalText, "You can't do that with your hands full!");
    EXPECT_EQ(characterFace, 10015);
    EXPECT_EQ(refusalFace, characterFace);
    const std::string opening = "V3.36R\n\r\x02\r";
    EXPECT_EQ(beforeTorch, opening + "\x02STL 0\r");
    EXPECT_EQ(beforeCoins, beforeTorch + "\x02LTB\r");
    // The host took the first 25 from the sack: all that is left is 100.
    EXPECT_EQ(afterCoins, beforeCoins + drop(25));
    EXPECT_EQ(afterAll, afterCoins + drop(100));
    EXPECT_EQ(readFile(log), afterAll + "quit\r");
}

// The coins' prompt left without a usable amount (its entry emptied, or 0)
// drops nothing: no coin leaves the sack.
TEST_F(DemoRun, CoinsDroppedOnTheGroundStayInTheSackWhenThePromptGetsNoAmount) {
    for (const std::string amount : {"", "0"}) {
        SCOPED_TRACE("typed \"" + amount + "\"");
        if (!amount.empty()) {
            TearDown();
            SetUp();
        }
        ASSERT_NO_FATAL_FAILURE(startHost());
        ScriptTask task;
        ScriptedScreen screen(task);
        GameWiring wiring(screen.panel);
        std::string beforeCoins, afterPrompt;
        int32_t coinsAfter = -1;
        std::vector<Step> steps = {gameReady};
        addBoardClose(steps);
        addClick(steps, [&] { return middleOf(screen.panel.button(ContainerButton::sack)); });
        steps.push_back([&] {
            return wiring.holdings()->openSack() && wiring.holdings()->openSack()->coinCell()->isShowing();
        });
        steps.push_back(logMark(beforeCoins));
        // A cell of the pond with no creature, on the main screen.
        addDrag(
            steps, [&] { return middleOf(wiring.holdings()->openSack()->coinCell()); },
            [] { return Point(350, 480); });
        steps.push_back(amountPromptShown);
        steps.push_back(amountTyped(amount));
        steps.push_back([&] { return !amountPromptShown() && hostAnswered(); });
        steps.push_back([&] {
            afterPrompt = readFile(log);
            coinsAfter = wiring.holdings()->sackCoinCount();
            return true;
        });
        steps.push_back(quitStep());
        task.steps = std::move(steps);
        EXPECT_EQ(play(screen, wiring), 0);

        EXPECT_EQ(afterPrompt, beforeCoins);
        EXPECT_EQ(coinsAfter, 125);
        EXPECT_EQ(readFile(log), beforeCoins + "quit\r");
    }
}

// An item dragged over a panel button lights the button while the drag
// goes on; the drop on it puts the light out.
TEST_F(DemoRun, APanelButtonLightsWhileAnItemIsDraggedOverIt) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    std::vector<uint32_t> resting, lit, afterDrop;
    bool dragging = true;
    const auto belt = [&] { return screenBounds(screen.panel.button(ContainerButton::belt)); };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    addClick(steps, [&] { return middleOf(screen.panel.button(ContainerButton::sack)); });
    steps.push_back(
        [&] { return wiring.holdings()->openSack() && wiring.holdings()->sackSlots[0].isShowing(); });
    steps.push_back([&] {
        resting = pixelsIn(belt());
        dragging = holdingsControls->itemBeingDragged();
        const Point apple = middleOf(&wiring.holdings()->sackSlots[0]);
        MovePointer(apple.x, apple.y, 0);
        PostButtonEvent(buttonDownEvent, buttonLeft);
        return true;
    });
    for (int step = 1; step <= 8; ++step)
        steps.push_back([&, step] {
            const Point a = middleOf(&wiring.holdings()->sackSlots[0]),
                        b = middleOf(screen.panel.button(ContainerButton::belt));
            MovePointer(static_cast<int16_t>(a.x + (b.x - a.x) * step / 8),
                        static_cast<int16_t>(a.y + (b.y - a.y) * step / 8), buttonLeft);
            return true;
        });
    steps.push_back([&] {
        EXPECT_FALSE(dragging) << "an item was dragged before the press";
        dragging = holdingsControls->itemBeingDragged();
        lit = pixelsIn(belt());
        PostButtonEvent(buttonUpEvent, 0);
        return true;
    });
    steps.push_back(
        [&] { return wiring.holdings()->beltSlots[0].itemCode() != emptyItemCode && hostAnswered(); });
    steps.push_back([&] {
        afterDrop = pixelsIn(belt());
        return true;
    });
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_TRUE(dragging);
    EXPECT_NE(lit, resting) << "the button does not light under the dragged item";
    EXPECT_EQ(afterDrop, resting) << "the light stays after the drop";
}

TEST_F(DemoRun, TheKeepersOpenTheShopTheBankTheInnkeepersQuestionAndTheTrainersWindow) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    CommerceWindows* commerce = nullptr;
    std::string atShop, afterSale, afterPurchase, purchaseThanks, atBank, afterDeposit, afterAnswer,
        afterAssess;
    std::vector<std::string> assessNotices;
    const auto shopWindow = [&] { return commerce->shopStock().window(); };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    steps.push_back([&] {
        commerce = wiring.commerce();
        atShop = readFile(log);
        return true;
    });
    // The shopkeeper's prices open his shop.
    addClick(steps, [] { return cellPoint(1, 5); });
    steps.push_back([&] { return commerce->shopWindowOpen() && hostAnswered(); });
    // The sword sold from the right hand, dropped anywhere on the shop.
    steps.push_back(logMark(afterSale));
    addDrag(
        steps, [&] { return middleOf(wiring.character()->statusPanel->rightHand); },
        [&] { return middleOf(shopWindow()->shellWidget()); });
    steps.push_back(logGrew(afterSale, "\x02SELLR 0\r"));
    // The host takes the sword; the apple (row 6) bought into the left hand
    // comes into the free right one and is swapped over; the keeper thanks.
    steps.push_back([&] { return wiring.character()->rightHandCode() == emptyItemCode; });
    steps.push_back(logMark(afterPurchase));
    addDrag(
        steps, [&] { return middleOf(&commerce->shopStock().row(6)); },
        [&] { return middleOf(wiring.character()->statusPanel->leftHand); });
    steps.push_back(logGrew(afterPurchase, "\x02"
                                           "buy 0 6\r\x02swap\r"));
    steps.push_back([&] {
        for (const AdvisorMessage* m = advisorManager->head(); m; m = m->next)
            if (m->advisor == 1)
                purchaseThanks = m->text;
        return true;
    });
    addNoticeClose(steps);
    // A corner button closes the shop; the banker's list opens the bank.
    addClick(steps, [&] {
        std::vector<GameButton*> corners;
        collect(shopWindow()->shellWidget(), corners);
        return middleOf(corners.front());
    });
    steps.push_back([&] { return !commerce->shopWindowOpen(); });
    steps.push_back(logMark(atBank));
    addClick(steps, [] { return cellPoint(3, 1); });
    steps.push_back([&] { return commerce->bankDialogOpen() && hostAnswered(); });
    // Its first line deposits: the amount prompt's "1" becomes 20.
    addClick(steps, [&] { return middleOf(choiceLines(commerce->bankShell()).front()); });
    // The amount prompt stands over the bank once its modal run has begun.
    steps.push_back(amountPromptShown);
    steps.push_back(amountTyped("20"));
    steps.push_back(logGrew(atBank, "\x02prices 4\rtake 20 coins from sack\r\x02SELLR 4\r\x02prices 4\r"));
    steps.push_back(logMark(afterDeposit));
    // Its last line leaves the bank.
    addClick(steps, [&] { return middleOf(choiceLines(commerce->bankShell()).back()); });
    steps.push_back([&] { return !commerce->bankDialogOpen(); });
    // The innkeeper's question, in her inn; its second answer, which the
    // host closes.
    addClick(steps, [] { return cellPoint(1, 8); });
    steps.push_back([&] { return commerce->choiceDialogOpen() && hostAnswered(); });
    addClick(steps, [&] { return middleOf(choiceLines(commerce->choiceDialogShell())[1]); });
    steps.push_back([&] { return !commerce->choiceDialogOpen() && hostAnswered(); });
    steps.push_back(logMark(afterAnswer));
    // The trainer's window: the second skill selected and assessed.
    addClick(steps, [] { return cellPoint(5, 3); });
    steps.push_back([&] { return commerce->trainerWindowOpen() && hostAnswered(); });
    addClick(steps, [&] { return middleOf(commerce->currentTrainerWindow()->cell(2)); });
    addClick(steps, [&] { return middleOf(commerce->currentTrainerWindow()->assessButton()); });
    steps.push_back(logGrew(afterAnswer, "\x02TRAIN 1 0 0\r\x02"
                                         "ASSESS 1 2\r"));
    steps.push_back(logMark(afterAssess));
    // The lesson's price, over the trainer's window.
    steps.push_back(noticesRead(assessNotices));
    addNoticesClose(steps, 1);
    addClick(steps, [&] { return middleOf(commerce->currentTrainerWindow()->cornerButton(0)); });
    steps.push_back([&] { return !commerce->trainerWindowOpen(); });
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    const std::string opening = "V3.36R\n\r\x02\r";
    EXPECT_EQ(atShop, opening);
    EXPECT_EQ(afterSale, atShop + "\x02prices 0\r");
    EXPECT_EQ(afterPurchase, afterSale + "\x02SELLR 0\r");
    EXPECT_EQ(purchaseThanks, "Thank you for your purchase");
    // The shop's corner sends nothing; the bank's leave line neither.
    EXPECT_EQ(atBank, afterPurchase + "\x02"
                                      "buy 0 6\r\x02swap\r");
    EXPECT_EQ(afterDeposit, atBank + "\x02prices 4\rtake 20 coins from sack\r\x02SELLR 4\r\x02prices 4\r");
    EXPECT_EQ(afterAnswer, afterDeposit + "\x02prices 5\r\x02"
                                          "DISCUSS 5\r\x01\x01\r");
    EXPECT_EQ(afterAssess, afterAnswer + "\x02TRAIN 1 0 0\r\x02"
                                         "ASSESS 1 2\r");
    EXPECT_EQ(assessNotices, std::vector<std::string>{"A lesson in Shortsword costs 35 gold"});
    EXPECT_EQ(readFile(log), afterAssess + "quit\r");
}

} // namespace
