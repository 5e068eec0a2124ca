// The whole client in the demo town: the walk and the keepers' trades, the
// shop's door and counter, the bank's locker, a helmet worn, the goblin
// attacked at its number, coins of the ground into the sack and an item
// described.
#include "frontend/host/game/tests/demo_run.h"

#include "character/bank_dialog.h"
#include "character/choice_dialog.h"
#include "character/hand_slot_view.h"
#include "character/status_panel.h"
#include "containers/item_code.h"
#include "containers/pile_windows.h"
#include "containers/player_holdings.h"
#include "map/map_cell.h"
#include "map/map_view.h"
#include "panels/game_button.h"
#include "panels/text_view.h"
#include "toolkit/frame_shell.h"

namespace {

using namespace demo_run;

// The terrain of the 81 view cells, row by row.
std::vector<uint16_t> viewTerrain(MapView& map) {
    std::vector<uint16_t> terrain;
    for (int32_t n = 0; n < 81; ++n)
        terrain.push_back(map.cellRecord(n)->terrain);
    return terrain;
}

TEST_F(DemoRun, ThePlayerWalksTheTownAndTheKeepersTradeAsAHostWould) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    CommerceWindows* commerce = nullptr;
    MapView* map = nullptr;
    std::vector<uint16_t> startTerrain, walkedTerrain;
    size_t walkedColours = 0;
    bool bankerOnStart = false, bankerAfter = false, bankerLeftBehind = true;
    std::string atStart, walked, bought, sold, banked, trained;
    uint16_t boughtCode = 0, soldCode = 1;
    std::vector<uint32_t> handBefore, handBought, handSold;
    std::string bankAfterDeposit, bankAfterWithdrawal;
    int32_t coinsBought = 0, coinsSold = 0, coinsDeposited = 0, depositShown = 0, coinsWithdrawn = 0,
            depositAfterWithdrawal = 0, coinsTrained = 0, skillTrained = 0;
    std::string lessonShown;
    std::vector<std::string> lessonNotices;
    const auto coins = [&] { return wiring.holdings()->sackCoinCount(); };
    const auto leftHand = [&] { return middleOf(wiring.character()->statusPanel->leftHand); };
    // The left hand's cell on the screen, a few pixels inside its edges.
    const auto handPixels = [&] {
        const Point middle = leftHand();
        std::vector<uint32_t> pixels;
        for (int32_t y = middle.y - 24; y < middle.y + 24; ++y)
            for (int32_t x = middle.x - 24; x < middle.x + 24; ++x)
                pixels.push_back(screenPixel(x, y));
        return pixels;
    };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    steps.push_back([&] {
        commerce = wiring.commerce();
        map = screen.panel.mapWidget();
        startTerrain = viewTerrain(*map);
        bankerOnStart = !map->cellHasNoCritter(3 * 9 + 1);
        atStart = readFile(log);
        return true;
    });
    // East, east and west again: one cell east of the start.
    // Each step waits for the new view, which the host sends before its ready letter.
    auto shownTerrain = std::make_shared<std::vector<uint16_t>>();
    for (const int32_t column : {5, 5, 3}) {
        steps.push_back([&, shownTerrain] {
            *shownTerrain = viewTerrain(*map);
            walked = readFile(log);
            return true;
        });
        addClick(steps, [=] { return cellPoint(4, column); });
        steps.push_back(logGrew(walked, "\x02M 5 4\r"));
        steps.push_back([&, shownTerrain] { return viewTerrain(*map) != *shownTerrain; });
    }
    // The view's creatures follow its terrain, maybe in a later packet: the
    // banker shows one cell west of where he stood, and not there any more.
    steps.push_back([&] { return !map->cellHasNoCritter(3 * 9 + 0) && map->cellHasNoCritter(3 * 9 + 1); });
    steps.push_back([&] {
        walked = readFile(log);
        walkedTerrain = viewTerrain(*map);
        walkedColours = coloursIn(4 + 40, 36 + 40, 4 + 490, 36 + 490);
        bankerAfter = !map->cellHasNoCritter(3 * 9 + 0);
        bankerLeftBehind = !map->cellHasNoCritter(3 * 9 + 1);
        return true;
    });
    // The shopkeeper's shop; the apple (row 6, one coin) bought into the
    // free left hand, then sold back onto the shop.
    addClick(steps, [] { return cellPoint(1, 4); });
    steps.push_back([&] { return commerce->shopWindowOpen() && hostAnswered(); });
    steps.push_back(logMark(bought));
    steps.push_back([&] {
        handBefore = handPixels();
        return true;
    });
    addDrag(
        steps, [&] { return middleOf(&commerce->shopStock().row(6)); }, leftHand);
    steps.push_back(
        [&] { return wiring.character()->leftHandCode() == makeItemCode('a', 'p') && hostAnswered(); });
    steps.push_back([&] {
        boughtCode = wiring.character()->leftHandCode();
        coinsBought = coins();
        handBought = handPixels();
        return true;
    });
    addNoticeClose(steps);
    steps.push_back(logMark(sold));
    addDrag(steps, leftHand, [&] { return middleOf(commerce->shopStock().window()->shellWidget()); });
    steps.push_back(logGrew(sold, "\x02SELLL 0\r"));
    steps.push_back([&] { return wiring.character()->leftHandCode() == emptyItemCode && coins() == 125; });
    steps.push_back([&] {
        soldCode = wiring.character()->leftHandCode();
        handSold = handPixels();
        coinsSold = coins();
        return true;
    });
    addClick(steps, [&] {
        std::vector<GameButton*> corners;
        collect(commerce->shopStock().window()->shellWidget(), corners);
        return middleOf(corners.front());
    });
    steps.push_back([&] { return !commerce->shopWindowOpen(); });
    // The bank, now one column nearer the view's west edge: 20 coins
    // deposited, then 50 withdrawn.
    steps.push_back(logMark(banked));
    addClick(steps, [] { return cellPoint(3, 0); });
    steps.push_back([&] { return commerce->bankDialogOpen() && hostAnswered(); });
    // The host's answers to the last of the commands show in both balances.
    const auto balances = [&](int32_t sack, int32_t bank) {
        return [&, sack, bank] { return coins() == sack && commerce->shopStock().row(0).price() == bank; };
    };
    const auto amountInBank = [&](int32_t line, std::vector<std::pair<uint16_t, uint8_t>> keys,
                                  const std::string& sent, Step answered) {
        addClick(steps, [&, line] {
            const std::vector<ChoiceButton*> lines = choiceLines(commerce->bankShell());
            return middleOf(lines[static_cast<size_t>(line)]);
        });
        steps.push_back([&] {
            VXWidget* top = windowManager->shellAt(Point(400, 300));
            return top && top != commerce->bankShell() && top != screen.panel.shell();
        });
        // The typed amount in place of the prompt's "1".
        steps.push_back([keys] {
            pressKey(79, KeyCode::end);
            pressKey(14, KeyCode::backspace);
            for (const auto& [scan, key] : keys)
                pressKey(scan, key);
            pressKey(28, KeyCode::enter);
            return true;
        });
        steps.push_back([&, sent] {
            return readFile(log).find(sent) != std::string::npos && hostAnswered() &&
                   commerce->bankDialogOpen();
        });
        steps.push_back(answered);
    };
    amountInBank(0, {{3, '2'}, {11, '0'}}, "take 20 coins from sack\r\x02SELLL 4\r\x02prices 4\r",
                 balances(105, 270));
    steps.push_back([&] {
        coinsDeposited = coins();
        depositShown = commerce->shopStock().row(0).price();
        bankAfterDeposit = commerce->bankDialog()->bodyText();
        return true;
    });
    amountInBank(1, {{6, '5'}, {11, '0'}},
                 "\x02"
                 "buy 4 50\r\x02prices 4\r",
                 balances(155, 220));
    steps.push_back([&] {
        coinsWithdrawn = coins();
        depositAfterWithdrawal = commerce->shopStock().row(0).price();
        bankAfterWithdrawal = commerce->bankDialog()->bodyText();
        return true;
    });
    addClick(steps, [&] { return middleOf(choiceLines(commerce->bankShell()).back()); });
    steps.push_back([&] { return !commerce->bankDialogOpen(); });
    // The trainer: her student, once dedicated, trains Shortsword (skill 2,
    // level 6) for its price of 35.
    steps.push_back(logMark(trained));
    addClick(steps, [] { return cellPoint(5, 2); });
    steps.push_back([&] { return commerce->trainerWindowOpen() && hostAnswered(); });
    addDedication(steps, wiring);
    addClick(steps, [&] { return middleOf(commerce->currentTrainerWindow()->cell(2)); });
    addClick(steps, [&] { return middleOf(commerce->currentTrainerWindow()->amountButton()); });
    steps.push_back([&] {
        VXWidget* top = windowManager->shellAt(Point(400, 300));
        return top && top != screen.panel.shell() &&
               top != static_cast<VXWidget*>(commerce->currentTrainerWindow()->windowShell());
    });
    steps.push_back([] {
        pressKey(4, '3');
        pressKey(6, '5');
        pressKey(28, KeyCode::enter);
        return true;
    });
    steps.push_back(
        logGrew(trained, "\x02TRAIN 1 0 0\rYsolde,dedicate\r\x02TRAIN 1 0 0\r\x02TRAIN 1 2 35\r"));
    steps.push_back([&] { return wiring.character()->attributes[11] == 7; });
    steps.push_back([&] {
        coinsTrained = coins();
        skillTrained = wiring.character()->attributes[11];
        lessonShown = commerce->currentTrainerWindow()->valueText(2)->text();
        return true;
    });
    // The trainer's thanks and what the lesson cost, over his window, closed
    // first.
    steps.push_back(noticesRead(lessonNotices));
    addNoticesClose(steps, 2);
    addClick(steps, [&] { return middleOf(commerce->currentTrainerWindow()->cornerButton(0)); });
    steps.push_back([&] { return !commerce->trainerWindowOpen(); });
    steps.push_back(logMark(trained));
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    // The walk: three moves in the log, and the view one cell east of the
    // start, its east column new and the banker shifted with the town.
    EXPECT_EQ(atStart, "V3.36R\n\r\x02\r");
    EXPECT_EQ(walked, atStart + "\x02M 5 4\r\x02M 5 4\r\x02M 3 4\r");
    ASSERT_EQ(walkedTerrain.size(), 81u);
    for (int32_t row = 0; row < 9; ++row)
        for (int32_t column = 0; column < 8; ++column)
            EXPECT_EQ(walkedTerrain[row * 9 + column], startTerrain[row * 9 + column + 1])
                << row << " " << column;
    for (int32_t row = 0; row < 9; ++row)
        EXPECT_NE(walkedTerrain[row * 9 + 8], mapcodes::noTerrain);
    EXPECT_NE(walkedTerrain, startTerrain);
    EXPECT_GT(walkedColours, 20u);
    EXPECT_TRUE(bankerOnStart);
    EXPECT_TRUE(bankerAfter);
    EXPECT_FALSE(bankerLeftBehind);
    // Buying put the apple in the free hand for a coin; selling took it back.
    EXPECT_EQ(bought, walked + "\x02prices 0\r");
    EXPECT_EQ(boughtCode, makeItemCode('a', 'p'));
    EXPECT_EQ(coinsBought, 124);
    EXPECT_EQ(sold, bought + "\x02"
                             "buy 0 6\r");
    EXPECT_EQ(soldCode, emptyItemCode);
    EXPECT_EQ(coinsSold, 125);
    // The hand showed the apple, and after the sale is as it was before.
    EXPECT_EQ(handBefore.size(), 48u * 48u);
    EXPECT_NE(handBought, handBefore);
    EXPECT_EQ(handSold, handBefore);
    // The bank: both balances follow the deposit and the withdrawal.
    EXPECT_EQ(banked, sold + "\x02SELLL 0\r");
    EXPECT_EQ(coinsDeposited, 105);
    EXPECT_EQ(depositShown, 270);
    EXPECT_EQ(coinsWithdrawn, 155);
    EXPECT_EQ(depositAfterWithdrawal, 220);
    // The bank's welcome shows both balances.
    EXPECT_NE(bankAfterDeposit.find("You have 270 gold coins on deposit and 105 gold coins in your sack."),
              std::string::npos)
        << bankAfterDeposit;
    EXPECT_NE(bankAfterWithdrawal.find("You have 220 gold coins on deposit and 155 gold coins in your sack."),
              std::string::npos)
        << bankAfterWithdrawal;
    // Training: the skill a level up, its price paid and no more, the new
    // level shown.
    EXPECT_EQ(skillTrained, 7);
    EXPECT_EQ(coinsTrained, 120);
    EXPECT_EQ(lessonShown, "7.00");
    EXPECT_EQ(lessonNotices,
              (std::vector<std::string>{"Thank you for the business, practice your new training wisely",
                                        "You paid 35 gold for a lesson in Shortsword"}));
    EXPECT_NE(trained.find("\x02TRAIN 1 2 35\r"), std::string::npos);
    EXPECT_EQ(readFile(log), trained + "quit\r");
}

TEST_F(DemoRun, TheShopsDoorOpensOnAClickAndThePlayerWalksInBesideTheCounterWhoseButtonLights) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    MapView* map = nullptr;
    std::string atStart, beside, opened, walkedIn, looked;
    std::vector<uint32_t> doorClosed, doorOpen;
    bool counterLitBeside = true, counterLitInDoorway = false;
    const auto counterButton = [&] { return screen.panel.button(ContainerButton::counter); };
    auto shownTerrain = std::make_shared<std::vector<uint16_t>>();
    // The door's cell on the screen, north of the player.
    const auto doorPixels = [&] {
        const Point middle = cellPoint(3, 4);
        std::vector<uint32_t> pixels;
        for (int32_t y = middle.y - 30; y < middle.y + 30; ++y)
            for (int32_t x = middle.x - 30; x < middle.x + 30; ++x)
                pixels.push_back(screenPixel(x, y));
        return pixels;
    };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    // One step north, to the shop's door.
    steps.push_back([&] {
        map = screen.panel.mapWidget();
        *shownTerrain = viewTerrain(*map);
        atStart = readFile(log);
        return true;
    });
    addClick(steps, [] { return cellPoint(3, 4); });
    steps.push_back(logGrew(atStart, "\x02M 4 3\r"));
    steps.push_back([&, shownTerrain] { return viewTerrain(*map) != *shownTerrain; });
    // The door opened with a click on its leaf.
    steps.push_back([&] {
        beside = readFile(log);
        doorClosed = doorPixels();
        counterLitBeside = counterButton()->isEnabled();
        return true;
    });
    addClick(steps, [] { return cellPoint(3, 4); });
    steps.push_back(logGrew(beside, "\x02"
                                    "A 4 3 0\r"));
    steps.push_back([&] { return doorPixels() != doorClosed; });
    // Into the doorway.
    steps.push_back([&, shownTerrain] {
        opened = readFile(log);
        doorOpen = doorPixels();
        *shownTerrain = viewTerrain(*map);
        return true;
    });
    addClick(steps, [] { return cellPoint(3, 4); });
    steps.push_back(logGrew(opened, "\x02M 4 3\r"));
    steps.push_back([&, shownTerrain] { return viewTerrain(*map) != *shownTerrain; });
    // The counter north of the doorway, a counter tile of the wall layer,
    // lights its button; the button opens its window with the host's piles.
    steps.push_back([&] { return counterButton()->isEnabled(); });
    steps.push_back([&] {
        walkedIn = readFile(log);
        counterLitInDoorway = counterButton()->isEnabled();
        return true;
    });
    addClick(steps, [&] { return middleOf(counterButton()); });
    steps.push_back(logGrew(walkedIn, "\x02look c\r"));
    steps.push_back([&] {
        const PileWindow* counter = wiring.holdings()->openPile(PilePlace::counter);
        // Three potions and a scroll, as the host lists them.
        return counter && counterPile->pileCount(1) == 3 && counterPile->pileCount(2) == 1;
    });
    steps.push_back(logMark(looked));
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);
    EXPECT_EQ(opened, atStart + "\x02M 4 3\r\x02"
                                "A 4 3 0\r");
    EXPECT_EQ(walkedIn, opened + "\x02M 4 3\r");
    EXPECT_EQ(looked, walkedIn + "\x02look c\r");
    EXPECT_EQ(readFile(log), looked + "quit\r");
    EXPECT_FALSE(counterLitBeside);
    EXPECT_TRUE(counterLitInDoorway);
    ASSERT_EQ(doorClosed.size(), 60u * 60u);
    EXPECT_NE(doorOpen, doorClosed);
}

TEST_F(DemoRun, TheBanksLockerLightsItsButtonBesideItOpensOnAClickAndTakesTheSword) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    MapView* map = nullptr;
    std::string atStart, beside, moved, left;
    bool litAtStart = true, litBeside = false, reachableBeside = false, litAway = true, reachableAway = true;
    uint16_t firstItem = 0, secondItem = 0, movedItem = 0, heldAfter = 1;
    size_t axePixels = 0, potionPixels = 0, emptyPixels = 1, swordPixels = 0;
    Rect window{};
    std::vector<uint32_t> beforeWindow, afterWindow;
    auto shownTerrain = std::make_shared<std::vector<uint16_t>>();
    const auto lockerButton = [&] { return screen.panel.button(ContainerButton::locker); };
    const auto holdings = [&] { return wiring.holdings(); };
    // The pixels of a slot in colours that the empty last slot does not show:
    // its item's picture over the window's wood.
    const auto itemPixels = [&](ContainerSlotView& slot) {
        const std::vector<uint32_t> empty = pixelsIn(screenBounds(&holdings()->lockerSlots[19]));
        const std::set<uint32_t> wood(empty.begin(), empty.end());
        size_t count = 0;
        for (uint32_t pixel : pixelsIn(screenBounds(&slot)))
            count += !wood.count(pixel);
        return count;
    };
    // The locker's cell, west of the player once he stands in front of it.
    const auto lockerCell = [] { return cellPoint(4, 3); };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    steps.push_back([&] {
        map = screen.panel.mapWidget();
        // Still cells, so that the screen under the window can be compared.
        prefs.animationLevel = 0;
        atStart = readFile(log);
        litAtStart = lockerButton()->isEnabled();
        return true;
    });
    // Two steps west, to the cell in front of the locker beside the banker.
    for (int32_t walk = 0; walk < 2; ++walk) {
        steps.push_back([&, shownTerrain] {
            *shownTerrain = viewTerrain(*map);
            beside = readFile(log);
            return true;
        });
        addClick(steps, [] { return cellPoint(4, 3); });
        steps.push_back(logGrew(beside, "\x02M 3 4\r"));
        steps.push_back([&, shownTerrain] { return viewTerrain(*map) != *shownTerrain; });
    }
    // The host's listing makes it available; the map's locker lights the button.
    steps.push_back([&] { return holdings()->lockerReachable() && lockerButton()->isEnabled(); });
    steps.push_back([&] {
        beside = readFile(log);
        litBeside = lockerButton()->isEnabled();
        reachableBeside = holdings()->lockerReachable();
        MovePointer(lockerCell().x, lockerCell().y, 0);
        return true;
    });
    steps.push_back([&] {
        beforeWindow = pixelsIn({0, 0, 800, 600});
        return true;
    });
    // A click on the locker opens its window, which shows the axe and the potion.
    addClick(steps, lockerCell);
    steps.push_back([&] { return holdings()->lockerWindow && holdings()->lockerSlots[19].isShowing(); });
    steps.push_back([&] {
        window = screenBounds(holdings()->lockerDropWidget());
        firstItem = holdings()->lockerSlots[0].itemCode();
        secondItem = holdings()->lockerSlots[1].itemCode();
        axePixels = itemPixels(holdings()->lockerSlots[0]);
        potionPixels = itemPixels(holdings()->lockerSlots[1]);
        emptyPixels = itemPixels(holdings()->lockerSlots[2]);
        return true;
    });
    // The sword dragged from the right hand onto the window goes into it.
    addDrag(
        steps, [&] { return middleOf(wiring.character()->statusPanel->rightHand); },
        [&] { return middleOf(&holdings()->lockerSlots[12]); });
    steps.push_back(
        [&] { return holdings()->lockerSlots[2].itemCode() == makeItemCode('s', 'w') && hostAnswered(); });
    steps.push_back([&] {
        moved = readFile(log);
        movedItem = holdings()->lockerSlots[2].itemCode();
        heldAfter = wiring.character()->rightHandCode();
        swordPixels = itemPixels(holdings()->lockerSlots[2]);
        pressKey(63, KeyCode::f1 + 4); // F5 closes it
        return true;
    });
    steps.push_back([&] { return holdings()->lockerWindow == nullptr; });
    steps.push_back([&] {
        MovePointer(lockerCell().x, lockerCell().y, 0);
        return true;
    });
    steps.push_back([&] {
        afterWindow = pixelsIn({0, 0, 800, 600});
        return true;
    });
    // A step east: no locker beside the player, and the host's terrain
    // letter took it away.
    addClick(steps, [] { return cellPoint(4, 5); });
    steps.push_back(logGrew(moved, "\x02M 5 4\r"));
    steps.push_back([&] { return !lockerButton()->isEnabled() && hostAnswered(); });
    steps.push_back([&] {
        left = readFile(log);
        litAway = lockerButton()->isEnabled();
        reachableAway = holdings()->lockerReachable();
        return true;
    });
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_FALSE(litAtStart);
    EXPECT_EQ(beside, atStart + "\x02M 3 4\r\x02M 3 4\r");
    EXPECT_TRUE(litBeside);
    EXPECT_TRUE(reachableBeside);
    // The window showed the locker's items over its empty cells.
    EXPECT_EQ(firstItem, makeItemCode('a', 'x'));
    EXPECT_EQ(secondItem, makeItemCode('p', 'o'));
    EXPECT_GT(axePixels, 40u);
    EXPECT_GT(potionPixels, 40u);
    EXPECT_LT(emptyPixels, 10u);
    EXPECT_GT(swordPixels, 40u);

    // Opening it sent nothing; the sword's move is the hand's put into the locker.
    EXPECT_EQ(moved, beside + "\x02RTL\r");
    EXPECT_EQ(movedItem, makeItemCode('s', 'w'));
    EXPECT_EQ(heldAfter, emptyItemCode);
    // Closed, the window leaves the screen under it as it was, but for the
    // right hand, now empty.
    ASSERT_EQ(beforeWindow.size(), 800u * 600u);
    ASSERT_EQ(afterWindow.size(), beforeWindow.size());
    EXPECT_GT(window.right - window.left, 300);
    const Rect hand = screenBounds(wiring.character()->statusPanel->rightHand);
    size_t differing = 0;
    for (int32_t y = window.top; y < window.bottom; ++y)
        for (int32_t x = window.left; x < window.right; ++x) {
            const size_t at = static_cast<size_t>(y * 800 + x);
            const bool inHand = x >= hand.left && x < hand.right && y >= hand.top && y < hand.bottom;
            differing += !inHand && beforeWindow[at] != afterWindow[at];
        }
    EXPECT_EQ(differing, 0u);
    EXPECT_FALSE(litAway);
    EXPECT_FALSE(reachableAway);
    EXPECT_EQ(readFile(log), left + "quit\r");
}

TEST_F(DemoRun, AHelmetTakenFromTheSackIntoAHandAndDroppedOnTheFigureIsWornOnTheHead) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    constexpr uint16_t helmet = makeItemCode('h', 'm');
    constexpr size_t head = 7, sackSlot = 5;
    const auto holdings = [&] { return wiring.holdings(); };
    const auto leftHand = [&] { return middleOf(wiring.character()->statusPanel->leftHand); };
    std::string atStart, inHand, worn;
    uint16_t headAtStart = 0;
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    addClick(steps, [&] { return middleOf(screen.panel.button(ContainerButton::sack)); });
    steps.push_back([&] { return holdings()->openSack() && holdings()->sackSlots[sackSlot].isShowing(); });
    steps.push_back([&] {
        atStart = readFile(log);
        headAtStart = holdings()->inventorySlots[head].itemCode();
        return true;
    });
    // The helmet into the free left hand, then from the hand onto the figure.
    addDrag(
        steps, [&] { return middleOf(&holdings()->sackSlots[sackSlot]); }, leftHand);
    steps.push_back([&] { return wiring.character()->leftHandCode() == helmet && hostAnswered(); });
    steps.push_back(logMark(inHand));
    addDrag(steps, leftHand, [&] { return middleOf(wiring.character()->figureView()); });
    steps.push_back([&] { return holdings()->inventorySlots[head].itemCode() == helmet && hostAnswered(); });
    steps.push_back(logMark(worn));
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_EQ(headAtStart, emptyItemCode);
    EXPECT_EQ(inHand, atStart + "\x02STL 5\r");
    EXPECT_EQ(worn, inHand + "\x02UTL\r");
    // Worn on the head and nowhere else: the hand and the sack's slot empty.
    EXPECT_EQ(wiring.character()->leftHandCode(), emptyItemCode);
    EXPECT_EQ(holdings()->sackSlots[sackSlot].itemCode(), emptyItemCode);
    for (size_t slot = 0; slot < holdings()->inventorySlots.size(); ++slot)
        if (slot != head) {
            EXPECT_NE(holdings()->inventorySlots[slot].itemCode(), helmet) << slot;
        }
    EXPECT_EQ(readFile(log), worn + "quit\r");
}

TEST_F(DemoRun, AClickOnTheGoblinWithAnEmptyLineSendsTheDefaultTargetMacrosAttackAtItsNumber) {
    // The host numbered the townsfolk; the goblin (record 3) is 4104. The
    // default target macro's command waits for the number, so the click
    // sends one line.
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    std::string before;
    bool blankBefore = false, blankAfter = false;
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    addWalkToEastGate(steps);
    steps.push_back([&] {
        before = readFile(log);
        blankBefore = commandLine->isBlank();
        return true;
    });
    // The goblin beyond the gate.
    addClick(steps, [] { return cellPoint(6, 7); });
    steps.push_back(logGrew(before, "\x02"
                                    "attack #4104\r"));
    steps.push_back([&] {
        blankAfter = commandLine->isBlank();
        return true;
    });
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_TRUE(blankBefore);
    EXPECT_EQ(readFile(log), before + "\x02"
                                      "attack #4104\r"
                                      "quit\r");
    // The command went out whole: nothing of it is left on the line.
    EXPECT_TRUE(blankAfter);
}

TEST_F(DemoRun, CoinsOfTheGroundDroppedOnItsSackButtonReachTheSackAndADoubleClickOnAnItemDescribesIt) {
    ASSERT_NO_FATAL_FAILURE(startHost());
    ScriptTask task;
    ScriptedScreen screen(task);
    GameWiring wiring(screen.panel);
    std::string atStart, looked, taken, described;
    int32_t sackBefore = 0, sackAfter = 0, groundBefore = 0, groundAfter = -1, shownOnGround = -1;
    int32_t itemsBefore = 0, itemsAfter = 0;
    std::string look;
    int16_t lookFace = 0;
    std::string lookFaceType;
    const auto holdings = [&] { return wiring.holdings(); };
    const auto groundWindow = [&] { return holdings()->openPile(PilePlace::ground); };
    std::vector<Step> steps = {gameReady};
    addBoardClose(steps);
    // F1 looks at the ground: the corpse and the 40 coins under the player.
    steps.push_back([&] {
        atStart = readFile(log);
        pressKey(59, KeyCode::f1);
        return true;
    });
    steps.push_back([&] {
        return groundWindow() && groundWindow()->coinCell().isShowing() &&
               holdings()->groundCoinCount() == 40 && hostAnswered();
    });
    steps.push_back([&] {
        looked = readFile(log);
        sackBefore = holdings()->sackCoinCount();
        groundBefore = holdings()->groundCoinCount();
        itemsBefore = screen.panel.mapWidget()->cellRecord(40)->itemCount();
        return true;
    });
    // The coins dragged onto the window's sack button.
    addDrag(
        steps, [&] { return middleOf(&groundWindow()->coinCell()); },
        [&] { return middleOf(groundWindow()->sackButton); });
    steps.push_back([&] { return holdings()->sackCoinCount() != sackBefore && hostAnswered(); });
    steps.push_back([&] {
        sackAfter = holdings()->sackCoinCount();
        groundAfter = holdings()->groundCoinCount();
        shownOnGround = groundWindow() ? groundWindow()->coinCell().shownCoins() : -1;
        itemsAfter = screen.panel.mapWidget()->cellRecord(40)->itemCount();
        taken = readFile(log);
        pressKey(59, KeyCode::f1);
        return true;
    });
    // The sack's apple (its first slot) double-clicked.
    addClick(steps, [&] { return middleOf(screen.panel.button(ContainerButton::sack)); });
    steps.push_back([&] { return holdings()->openSack() && holdings()->sackSlots[0].isShowing(); });
    addClick(steps, [&] { return middleOf(&holdings()->sackSlots[0]); });
    addClick(steps, [&] { return middleOf(&holdings()->sackSlots[0]); });
    steps.push_back([&] {
        for (const AdvisorMessage* m = advisorManager->head(); m; m = m->next)
            if (m->advisor == advisor::look) {
                look = m->text;
                lookFace = advisorManager->find(advisor::look)->faceShown.number;
                lookFaceType = advisorManager->find(advisor::look)->faceShown.type;
            }
        return !look.empty() && hostAnswered();
    });
    steps.push_back(logMark(described));
    addNoticeClose(steps);
    steps.push_back(quitStep());
    task.steps = std::move(steps);
    EXPECT_EQ(play(screen, wiring), 0);

    EXPECT_EQ(looked, atStart + "\x02look g\r");
    // One line without the prefix: the take, then the put.
    EXPECT_EQ(taken, looked + "take 40 coins from ground;put coins in sack\r");
    EXPECT_EQ(sackBefore, 125);
    EXPECT_EQ(groundBefore, 40);
    EXPECT_EQ(sackAfter, 165);
    EXPECT_EQ(groundAfter, 0);
    EXPECT_EQ(shownOnGround, 0);
    // The coins' pile left the player's cell; the corpse stays.
    EXPECT_EQ(itemsBefore, 2);
    EXPECT_EQ(itemsAfter, 1);
    // The double click, and no move of the apple, describes it, with its
    // picture as the look's face.
    EXPECT_EQ(described, taken + "\x02"
                                 "DESCRIBE SACK 0\r");
    EXPECT_EQ(readFile(log), described + "quit\r");
    EXPECT_EQ(look, "You are looking at a crisp red apple.");
    EXPECT_EQ(lookFace, makeItemCode('a', 'p'));
    EXPECT_EQ(lookFaceType, "MV64");
}

} // namespace
