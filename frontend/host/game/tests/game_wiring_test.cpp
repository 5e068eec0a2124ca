// The game's wiring alone, the whole client on the headless screen against
// the scripted host: what each of its answers is for each state of the
// windows, the holdings and the character it reads, and where each of its
// calls goes.
#include "character/ad_window.h"
#include "character/character_record.h"
#include "character/commerce_windows.h"
#include "character/counters_panel.h"
#include "character/hand_slot_view.h"
#include "character/status_panel.h"
#include "containers/container_windows.h"
#include "containers/corpse_search.h"
#include "containers/pile_object.h"
#include "containers/pile_windows.h"
#include "containers/player_holdings.h"
#include "core/draw_bracket.h"
#include "core/morvane_app.h"
#include "core/preferences.h"
#include "frontend/host/game/game_wiring.h"
#include "frontend/host/game/tests/screen_walk.h"
#include "map/map_links.h"
#include "map/map_view.h"
#include "panels/advisor_manager.h"
#include "panels/click_sound.h"
#include "panels/main_panel.h"
#include "panels/message_window.h"
#include "panels/option_dialogs.h"
#include "panels/panel_links.h"
#include "toolkit/frame_shell.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class WiringLinks : public game_test::GrassRun {
  protected:
    // The game played with the first map drawn and the host ready.
    void playReady(const std::function<void(MainPanel&, GameWiring&, toolkit_test::ToolkitScreen&)>& body) {
        game_test::playGame([&](MainPanel& panel, GameWiring& wiring, toolkit_test::ToolkitScreen& screen) {
            ASSERT_TRUE(game_test::runUntil(screen, [] { return game_test::gameReady(); }));
            body(panel, wiring, screen);
        });
    }
};

// The commerce windows a row opens before the wiring is asked.
struct OpenWindows {
    const char* name;
    bool trainer, bank, choice, shop;
};

void openWindows(CommerceWindows& commerce, const OpenWindows& row) {
    if (row.trainer)
        commerce.openTrainerWindow(0);
    if (row.bank)
        commerce.openBankWindow();
    if (row.choice) {
        commerce.openChoiceDialog(1, 0, 0, "Will you rest here?", "Leave");
        commerce.addChoiceOption("Yes");
        commerce.showChoiceDialog();
    }
    if (row.shop)
        commerce.openShopWindow();
}

// The map takes no click while the trainer's or the bank's window is open
// (either alone is enough) or a choice dialog is; the containers' drop
// rules get the shells of the open shop, bank and choice dialog.
TEST_F(WiringLinks, TheMapsAndTheContainersQuestionsFollowTheOpenCommerceWindows) {
    const OpenWindows rows[] = {
        {"none", false, false, false, false},
        {"the trainer", true, false, false, false},
        {"the bank", false, true, false, false},
        {"the trainer and the bank", true, true, false, false},
        {"a choice dialog", false, false, true, false},
        {"the shop", false, false, false, true},
        {"every window", true, true, true, true},
    };
    playReady([&](MainPanel&, GameWiring& wiring, toolkit_test::ToolkitScreen& screen) {
        CommerceWindows& commerce = *wiring.commerce();
        MapHoldingsLink& mapHoldings = wiring;
        MapCharacterLink& mapCharacter = wiring;
        ASSERT_EQ(gameApplication, static_cast<GameApplication*>(&wiring));
        for (const OpenWindows& row : rows) {
            SCOPED_TRACE(row.name);
            openWindows(commerce, row);
            screen.runUntilIdle();
            ASSERT_EQ(commerce.trainerWindowOpen(), row.trainer);
            ASSERT_EQ(commerce.bankDialogOpen(), row.bank);
            ASSERT_EQ(commerce.choiceDialogOpen(), row.choice);
            ASSERT_EQ(commerce.shopWindowOpen(), row.shop);
            EXPECT_EQ(mapHoldings.dealingWindowOpen(), row.trainer || row.bank);
            EXPECT_EQ(mapCharacter.choiceDialogOpen(), row.choice);
            EXPECT_EQ(gameApplication->choiceDialogOpen(), row.choice);
            EXPECT_EQ(gameApplication->shopShell(), row.shop ? commerce.shopShell() : nullptr);
            EXPECT_EQ(gameApplication->bankShell(), row.bank ? commerce.bankShell() : nullptr);
            EXPECT_EQ(gameApplication->choiceDialogShell(),
                      row.choice ? commerce.choiceDialogShell() : nullptr);
            for (VXWidget* shell : {gameApplication->shopShell(), gameApplication->bankShell(),
                                    gameApplication->choiceDialogShell()})
                if (shell) {
                    EXPECT_NE(shell, gameApplication->mainWindow());
                }
            commerce.closeServiceWindows();
            screen.runUntilIdle();
        }
    });
}

// The containers and the character keep their sounds back until the host's
// first map is drawn: the wiring answers as the application stands.
TEST_F(WiringLinks, TheFirstRedrawIsAwaitedUntilTheFirstMapIsDrawn) {
    game_test::playGame([&](MainPanel&, GameWiring&, toolkit_test::ToolkitScreen& screen) {
        ASSERT_NE(gameApplication, nullptr);
        ASSERT_TRUE(morvaneApp->awaitingFirstRedraw());
        EXPECT_TRUE(gameApplication->awaitingFirstRedraw());
        ASSERT_TRUE(game_test::runUntil(screen, [] { return game_test::gameReady(); }));
        EXPECT_FALSE(gameApplication->awaitingFirstRedraw());
    });
}

// The map's idle pose goes to the character and back: each state it sets
// is the one the map reads next.
TEST_F(WiringLinks, TheFigureStatePassesBetweenTheMapAndTheCharacter) {
    playReady([&](MainPanel&, GameWiring& wiring, toolkit_test::ToolkitScreen&) {
        MapCharacterLink& link = wiring;
        // The map's tick may have posed the figure already; no pass runs
        // between a state set and its reading below.
        EXPECT_EQ(link.figureState(), wiring.character()->state);
        for (const int32_t state : {10, 8, 9, 3, 10}) {
            link.setFigureState(state);
            EXPECT_EQ(wiring.character()->state, state);
            EXPECT_EQ(link.figureState(), state);
        }
    });
}

// The panel's buttons as the containers ask for them, and the main screen.
TEST_F(WiringLinks, EachPanelButtonTheContainersAskForIsThatButton) {
    playReady([&](MainPanel& panel, GameWiring&, toolkit_test::ToolkitScreen&) {
        const struct {
            MainPanelButton asked;
            ContainerButton shown;
        } rows[] = {{MainPanelButton::sack, ContainerButton::sack},
                    {MainPanelButton::belt, ContainerButton::belt},
                    {MainPanelButton::pouch, ContainerButton::pouch},
                    {MainPanelButton::inventory, ContainerButton::inventory},
                    {MainPanelButton::locker, ContainerButton::locker},
                    {MainPanelButton::counter, ContainerButton::counter}};
        for (const auto& row : rows) {
            ASSERT_NE(panel.button(row.shown), nullptr);
            EXPECT_EQ(gameApplication->panelButton(row.asked), panel.button(row.shown))
                << static_cast<int>(row.asked);
        }
        EXPECT_EQ(gameApplication->mainWindow(), panel.shell());
    });
}

// The locker button as the containers set it: its state and its picture.
TEST_F(WiringLinks, TheLockerButtonTheContainersSetIsThePanelsAndIsDrawnSo) {
    playReady([&](MainPanel& panel, GameWiring&, toolkit_test::ToolkitScreen& screen) {
        const Rect area = game_test::screenRect(*panel.button(ContainerButton::locker));
        const auto pixels = [&] { return screen.pixelsIn(area); };
        // The host's first redraw set the button; it goes over and back.
        const bool first = panel.lockerButtonEnabled();
        EXPECT_EQ(gameApplication->lockerButtonEnabled(), first);
        const std::vector<uint32_t> firstLook = pixels();
        for (const bool enabled : {!first, first}) {
            gameApplication->setLockerButton(enabled);
            screen.runUntilIdle();
            EXPECT_EQ(panel.lockerButtonEnabled(), enabled);
            EXPECT_EQ(gameApplication->lockerButtonEnabled(), enabled);
            EXPECT_EQ(pixels() == firstLook, enabled == first) << "enabled " << enabled;
        }
    });
}

// A refusal shows with the character's advisor face, the thanks with the
// shop keeper's (none chosen yet).
TEST_F(WiringLinks, TheRefusalShowsTheCharactersFaceAndTheThanksTheKeepers) {
    playReady([&](MainPanel&, GameWiring& wiring, toolkit_test::ToolkitScreen& screen) {
        wiring.character()->setAdvisorPicture(10015);
        ASSERT_EQ(advisorManager->queued(), 0);
        gameApplication->showRefusal("Not with your hands full");
        screen.runUntilIdle();
        ASSERT_EQ(advisorManager->queued(), 1);
        EXPECT_STREQ(advisorManager->head()->text, "Not with your hands full");
        EXPECT_EQ(advisorManager->find(1)->faceShown.number, 10015);
        advisorManager->closeCurrent(AdvisorManager::byTimeout);
        screen.runUntilIdle();
        ASSERT_EQ(advisorManager->queued(), 0);
        gameApplication->showThanks();
        screen.runUntilIdle();
        ASSERT_EQ(advisorManager->queued(), 1);
        EXPECT_STREQ(advisorManager->head()->text, "Thank you for your business");
        EXPECT_EQ(advisorManager->find(1)->faceShown.number, 0);
    });
}

// The containers' window calls, as the function keys and the panel's
// buttons make them: each opens its own window and no other; a toggle
// closes the open window and opens the closed one.
TEST_F(WiringLinks, EachContainerCallOpensOrTogglesItsOwnWindow) {
    const struct {
        const char* name;
        void (HoldingsControls::*open)();
        void (HoldingsControls::*toggle)();
        ContainerWindow* PlayerHoldings::*window;
    } rows[] = {
        {"inventory", &HoldingsControls::openInventoryWindow, &HoldingsControls::toggleInventoryWindow,
         &PlayerHoldings::inventoryWindow},
        {"sack", &HoldingsControls::openSackWindow, &HoldingsControls::toggleSackWindow,
         &PlayerHoldings::sackWindow},
        {"pouch", &HoldingsControls::openPouchWindow, &HoldingsControls::togglePouchWindow,
         &PlayerHoldings::pouchWindow},
        {"belt", &HoldingsControls::openBeltWindow, &HoldingsControls::toggleBeltWindow,
         &PlayerHoldings::beltWindow},
        {"locker", &HoldingsControls::openLockerWindow, &HoldingsControls::toggleLockerWindow,
         &PlayerHoldings::lockerWindow},
        {"counter", &HoldingsControls::openCounterWindow, nullptr, &PlayerHoldings::counterWindow},
    };
    ContainerWindow* PlayerHoldings::*const windows[] = {
        &PlayerHoldings::inventoryWindow, &PlayerHoldings::sackWindow,   &PlayerHoldings::pouchWindow,
        &PlayerHoldings::beltWindow,      &PlayerHoldings::lockerWindow, &PlayerHoldings::groundWindow,
        &PlayerHoldings::counterWindow};
    playReady([&](MainPanel&, GameWiring& wiring, toolkit_test::ToolkitScreen& screen) {
        ASSERT_EQ(holdingsControls, static_cast<HoldingsControls*>(&wiring));
        PlayerHoldings& holdings = *wiring.holdings();
        // The windows open, as the names of the rows' windows.
        const auto opened = [&] {
            std::vector<std::string> names;
            for (const auto& row : rows)
                if (holdings.*row.window)
                    names.push_back(row.name);
            if (holdings.groundWindow)
                names.push_back("ground");
            return names;
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            const std::vector<std::string> alone{row.name};
            (holdingsControls->*row.open)();
            screen.runUntilIdle();
            EXPECT_EQ(opened(), alone);
            EXPECT_EQ(holdingsControls->inventoryWindowOpen(),
                      row.window == &PlayerHoldings::inventoryWindow);
            if (row.toggle) {
                (holdingsControls->*row.toggle)();
                screen.runUntilIdle();
                EXPECT_EQ(opened(), std::vector<std::string>{});
                EXPECT_FALSE(holdingsControls->inventoryWindowOpen());
                (holdingsControls->*row.toggle)();
                screen.runUntilIdle();
                EXPECT_EQ(opened(), alone);
            }
            holdings.saveAndCloseWindows();
            screen.runUntilIdle();
            for (ContainerWindow* PlayerHoldings::*window : windows)
                ASSERT_EQ(holdings.*window, nullptr);
        }
    });
}

// The ground's and the counter's views: a toggle with the window closed
// asks the host to look and waits for its answer; the look calls set the
// wait of their own pile only.
TEST_F(WiringLinks, TheGroundAndCounterCallsAskTheHostAndMarkTheirOwnLook) {
    playReady([&](MainPanel&, GameWiring& wiring, toolkit_test::ToolkitScreen& screen) {
        PlayerHoldings& holdings = *wiring.holdings();
        const auto pending = [&] {
            return std::vector<bool>{holdings.lookPending(PilePlace::ground),
                                     holdings.lookPending(PilePlace::counter)};
        };
        ASSERT_EQ(pending(), (std::vector<bool>{false, false}));
        holdingsControls->setGroundLookPending();
        EXPECT_EQ(pending(), (std::vector<bool>{true, false}));
        holdings.clearLookPending(PilePlace::ground);
        holdingsControls->setCounterLookPending();
        EXPECT_EQ(pending(), (std::vector<bool>{false, true}));
        holdings.clearLookPending(PilePlace::counter);

        const std::string before = game_test::readFile(game_test::hostLog);
        const auto sent = [&](const std::string& added) {
            return [&, added] {
                return game_test::readFile(game_test::hostLog) == before + added && game_test::hostAnswered();
            };
        };
        holdingsControls->toggleGroundView();
        EXPECT_EQ(pending(), (std::vector<bool>{true, false}));
        EXPECT_TRUE(game_test::runUntil(screen, sent("\x02look g\r")));
        holdings.clearLookPending(PilePlace::ground);
        holdingsControls->toggleCounterView();
        EXPECT_EQ(pending(), (std::vector<bool>{false, true}));
        EXPECT_TRUE(game_test::runUntil(screen, sent("\x02look g\r\x02look c\r")));
    });
}

// The command bar's corner call moves every open container window to the
// screen's top-left corner.
TEST_F(WiringLinks, TheCornerCallMovesEveryOpenContainerWindowToTheCorner) {
    playReady([&](MainPanel&, GameWiring& wiring, toolkit_test::ToolkitScreen& screen) {
        PlayerHoldings& holdings = *wiring.holdings();
        game_test::openEveryWindow(holdings);
        screen.runUntilIdle();
        const struct {
            const char* name;
            ContainerWindow* window;
        } rows[] = {{"inventory", holdings.inventoryWindow}, {"sack", holdings.sackWindow},
                    {"pouch", holdings.pouchWindow},         {"belt", holdings.beltWindow},
                    {"locker", holdings.lockerWindow},       {"ground", holdings.groundWindow},
                    {"counter", holdings.counterWindow}};
        for (const auto& row : rows) {
            ASSERT_NE(row.window, nullptr) << row.name;
            ASSERT_NE(row.window->frame(), nullptr) << row.name;
            row.window->frame()->moveTo(100, 120);
        }
        screen.runUntilIdle();
        holdingsControls->moveWindowsToCorner();
        screen.runUntilIdle();
        for (const auto& row : rows) {
            const Rect at = row.window->frame()->screenRect();
            EXPECT_EQ(at.left, 0) << row.name;
            EXPECT_EQ(at.top, 0) << row.name;
        }
        holdings.saveAndCloseWindows();
    });
}

// A line for the player shows at the foot of the message window, and
// reaches the window at once: every pixel it changes is presented, in one
// presentation.
TEST_F(WiringLinks, AHelpNoticeShowsInTheMessageWindow) {
    playReady([&](MainPanel& panel, GameWiring& wiring, toolkit_test::ToolkitScreen& screen) {
        ASSERT_EQ(currentHelpNotices(), static_cast<HelpNotices*>(&wiring));
        const Rect area = game_test::screenRect(*panel.messages());
        const std::vector<uint32_t> before = screen.pixelsIn(area);
        screen.presenter().presented.clear();
        currentHelpNotices()->tellPlayer("Click on a window for its help");
        const std::string text = game_test::messageText(panel);
        const std::string line = "Click on a window for its help";
        ASSERT_GE(text.size(), line.size());
        EXPECT_EQ(text.substr(text.size() - line.size()), line);
        const std::vector<uint32_t> after = screen.pixelsIn(area);
        EXPECT_NE(after, before) << "the line is not drawn";
        int32_t unpresented = 0;
        for (int32_t y = area.top, at = 0; y <= area.bottom; ++y)
            for (int32_t x = area.left; x <= area.right; ++x, ++at) {
                if (after[at] == before[at])
                    continue;
                bool presented = false;
                for (const platform::PresentedRect& r : screen.presenter().presented)
                    presented = presented || (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom);
                unpresented += !presented;
            }
        EXPECT_EQ(unpresented, 0) << "changed pixels that the window was not given";
        // In one piece: the window never shows the lines moved up without
        // the new one.
        EXPECT_EQ(screen.presenter().presented.size(), 1u);
    });
}

// The group bar's sheets: each call opens its own sheet.
TEST_F(WiringLinks, EachSheetCallOpensItsOwnSheet) {
    const struct {
        const char* name;
        void (CharacterSheetControls::*open)();
        bool attributes;
    } rows[] = {{"attributes", &CharacterSheetControls::openAttributesSheet, true},
                {"skills", &CharacterSheetControls::openSkillsSheet, false}};
    playReady([&](MainPanel&, GameWiring& wiring, toolkit_test::ToolkitScreen& screen) {
        CharacterRecord& character = *wiring.character();
        CharacterSheetControls& sheets = wiring;
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            (sheets.*row.open)();
            screen.runUntilIdle();
            EXPECT_EQ(character.attributesSheet != nullptr, row.attributes);
            EXPECT_EQ(character.skillsSheet != nullptr, !row.attributes);
            character.closeAttributesSheet();
            character.closeSkillsSheet();
            screen.runUntilIdle();
        }
    });
}

// A new animation level: the client options' calls start the open
// container windows', the pile lists' and the hands' animations again, and
// each draws what it shows afresh.
TEST_F(WiringLinks, TheAnimationLevelsCallsDrawTheOpenWindowsThePileListsAndTheStatusPanelAgain) {
    playReady([&](MainPanel&, GameWiring& wiring, toolkit_test::ToolkitScreen& screen) {
        PlayerHoldings& holdings = *wiring.holdings();
        HoldingsOptionControls& holdingsOptions = wiring;
        StatusPanelOptionControls& statusOptions = wiring;
        // A pile of one sword on the ground, with the sword in it.
        constexpr uint16_t sword = 'w' << 8 | 's';
        holdings.clearPileEntries(PilePlace::ground);
        holdings.appendPileEntry(PilePlace::ground, 0, sword, 1, ActionMask{});
        holdings.clearPileItems(PilePlace::ground);
        holdings.addPileItem(PilePlace::ground, sword, 1);
        const struct {
            const char* name;
            std::function<void()> open;
            std::function<void()> call;
            std::function<VXWidget*()> shown;
        } rows[] = {
            {"the sack window", [&] { holdings.openSackWindow(); },
             [&] { holdingsOptions.restartAnimations(); }, [&] { return holdings.sackWindow; }},
            {"the ground's piles", [&] { holdings.openGroundWindow(); },
             [&] { holdingsOptions.redrawPileLists(); }, [&] { return &groundPile->entryList.cell(0); }},
            {"the ground's items", [&] { holdings.openGroundWindow(); },
             [&] { holdingsOptions.redrawPileLists(); }, [&] { return &groundPile->slotList.cell(0); }},
            // The hand, away from the figure, whose idle poses come with the clock.
            {"the status panel's right hand", [] {}, [&] { statusOptions.restartHandAnimations(); },
             [&] { return wiring.character()->statusPanel->rightHand; }},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            row.open();
            holdings.refreshEntries(PilePlace::ground);
            holdings.refreshItems(PilePlace::ground);
            screen.runUntilIdle();
            ASSERT_NE(row.shown(), nullptr);
            Rect area = game_test::screenRect(*row.shown());
            area.right = std::min<int16_t>(area.right, 799);
            area.bottom = std::min<int16_t>(area.bottom, 599);
            const std::vector<uint32_t> shown = screen.pixelsIn(area);
            game_test::paintOver(area, 0x123456);
            ASSERT_NE(screen.pixelsIn(area), shown);
            row.call();
            screen.runUntilIdle();
            EXPECT_EQ(screen.pixelsIn(area), shown);
            holdings.saveAndCloseWindows();
            screen.runUntilIdle();
        }
    });
}

// "search all" typed: the wiring starts the corpse search once and says it
// runs, so that the command line sends a second one to the host; the
// pile a look answers is forgotten when the command line asks.
TEST_F(WiringLinks, TheCorpseSearchStartsOnceAndRunsUntilCancelledAndTheLastPileIsForgotten) {
    playReady([&](MainPanel&, GameWiring& wiring, toolkit_test::ToolkitScreen& screen) {
        PlayerHoldings& holdings = *wiring.holdings();
        holdings.setCorpseCount(2);
        EXPECT_FALSE(holdingsControls->corpseSearchRunning());
        holdingsControls->startCorpseSearch();
        screen.runUntilIdle();
        ASSERT_NE(holdings.corpseSearch, nullptr);
        EXPECT_TRUE(holdingsControls->corpseSearchRunning());
        CorpseSearchDialog* first = holdings.corpseSearch;
        holdingsControls->startCorpseSearch();
        EXPECT_EQ(holdings.corpseSearch, first);
        holdings.corpseSearch->cancel();
        screen.runUntilIdle();
        EXPECT_EQ(holdings.corpseSearch, nullptr);
        EXPECT_FALSE(holdingsControls->corpseSearchRunning());

        lastPileNumber = 7;
        ASSERT_EQ(holdings.lastPileNumber(), 7u);
        holdingsControls->clearLastPileNumber();
        EXPECT_EQ(holdings.lastPileNumber(), 0u);
    });
}

// The character made by the wiring reaches the game's advisors and the
// map's flashing of the player's cell: the host's death flag puts up the
// death prompt, and its fight attribute arms the flashing and ends it.
TEST_F(WiringLinks, TheCharacterReachesTheAdvisorsAndThePlayersCellFlashing) {
    playReady([&](MainPanel& panel, GameWiring& wiring, toolkit_test::ToolkitScreen& screen) {
        CharacterRecord& character = *wiring.character();
        ASSERT_EQ(advisorManager->queued(), 0);
        character.setStatusFlags(CharacterRecord::deadFlag);
        screen.runUntilIdle();
        ASSERT_EQ(advisorManager->queued(), 1);
        EXPECT_STREQ(advisorManager->head()->text,
                     "You have died.  Would you like to be restored at this time?");

        // Attribute 49, bit 0x04: the character fights.
        ASSERT_EQ(panel.pendingCellDraw().pending, 0u);
        character.setAttribute(49, 0x04);
        EXPECT_EQ(panel.pendingCellDraw().pending, 1u);
        character.setAttribute(49, 0);
        EXPECT_EQ(panel.pendingCellDraw().pending, 0u);
    });
}

// The character's widgets the wiring hands the panel each take their own
// help topic and tip: the figure, each hand, the counters and the lights.
TEST_F(WiringLinks, EachStatusWidgetTheWiringPlacesHasItsOwnHelpTopicAndTip) {
    playReady([&](MainPanel&, GameWiring& wiring, toolkit_test::ToolkitScreen&) {
        StatusPanel& status = *wiring.character()->statusPanel;
        const struct {
            const char* name;
            VXWidget* widget;
            uint32_t topic;
        } rows[] = {{"the figure", status.figureView, 1025},
                    {"the left hand", status.leftHand, 1026},
                    {"the right hand", status.rightHand, 1027},
                    {"the counters", status.counters, 1024},
                    {"the ready light", status.readyLight, 1031},
                    {"the first side light", status.firstSideLight, 1031},
                    {"the second side light", status.secondSideLight, 1031}};
        for (const auto& row : rows) {
            ASSERT_NE(row.widget, nullptr) << row.name;
            EXPECT_EQ(row.widget->helpId(), row.topic) << row.name;
            EXPECT_NE(row.widget->tipText(), nullptr) << row.name;
        }
    });
}

// The preferences saved take the status panel's display words, which the
// wiring hands them: each word set on the panel is the one saved.
TEST_F(WiringLinks, ThePreferencesSaveTheStatusPanelsDisplayWords) {
    playReady([&](MainPanel&, GameWiring& wiring, toolkit_test::ToolkitScreen&) {
        StatusPanel& status = *wiring.character()->statusPanel;
        const uint16_t counters = status.countersDisplay() == 0 ? 1 : 0;
        const uint16_t health = status.healthGaugeDisplay() == 0 ? 1 : 0;
        status.setCountersDisplay(counters);
        status.setHealthGaugeDisplay(health);
        prefs.save();
        EXPECT_EQ(prefs.countersDisplay, counters);
        EXPECT_EQ(prefs.healthGaugeDisplay, health);
    });
}

// The map draws the player's own square from the character the wiring
// hands the panel: another figure picture shows there once it is drawn.
TEST_F(WiringLinks, TheMapDrawsThePlayersFigureFromTheCharacter) {
    playReady([&](MainPanel& panel, GameWiring& wiring, toolkit_test::ToolkitScreen& screen) {
        MapView& map = *panel.mapWidget();
        CharacterRecord& character = *wiring.character();
        const Point middle = game_test::cellPoint(4, 4);
        const Rect square{static_cast<int16_t>(middle.x - 32), static_cast<int16_t>(middle.y - 32),
                          static_cast<int16_t>(middle.x + 31), static_cast<int16_t>(middle.y + 31)};
        const auto drawn = [&] {
            map.cells[40].dirty = 1;
            map.redrawDirty(true);
            screen.runUntilIdle();
            return screen.pixelsIn(square);
        };
        const std::vector<uint32_t> own = drawn();
        ASSERT_NE(character.figureId, 0u);
        const uint32_t figure = character.figureId;
        character.setFigurePicture(0);
        EXPECT_NE(drawn(), own) << "the square does not show the character's figure";
        character.setFigurePicture(static_cast<int32_t>(figure));
    });
}

// Once the game has stopped and the wiring is gone, no link the lower
// parts hold points at it or at the objects it made.
TEST_F(WiringLinks, TheWiringGoneLeavesNoLinkToItOrToWhatItMade) {
    playReady([&](MainPanel&, GameWiring& wiring, toolkit_test::ToolkitScreen&) {
        ASSERT_EQ(handDropTargets, static_cast<HandDropTargets*>(&wiring));
        ASSERT_NE(playerHoldings, nullptr);
    });
    const struct {
        const char* name;
        const void* link;
    } rows[] = {{"the help notices", currentHelpNotices()},
                {"the hands' drop targets", handDropTargets},
                {"the game application", gameApplication},
                {"the buttons' click", clickSoundPlayer},
                {"the holdings' controls", holdingsControls},
                {"the hands", handSlots},
                {"the status controls", statusControls},
                {"the preferences' controls", prefs.controls},
                {"the service windows", serviceWindows},
                {"the holdings", playerHoldings},
                {"the ground pile", groundPile},
                {"the counter pile", counterPile},
                {"the running drag's source", holdingsDragSource}};
    for (const auto& row : rows)
        EXPECT_EQ(row.link, nullptr) << row.name;
}

// The host's advertisement texts and its question for the advertisement's
// state reach the main screen's shell the wiring made.
TEST_F(WiringLinks, TheCharactersAdvertisementCallsReachTheMainScreensShell) {
    playReady([&](MainPanel& panel, GameWiring& wiring, toolkit_test::ToolkitScreen&) {
        auto* shell = dynamic_cast<AdWindow*>(panel.shell());
        ASSERT_NE(shell, nullptr);
        CharacterRecord& character = *wiring.character();
        EXPECT_EQ(character.adWindowState(), shell->adState());
        ASSERT_STREQ(shell->pictureHostText(), "");
        character.setAdTexts("http://ads.example/banner.gif", "http://ads.example/");
        EXPECT_STRNE(shell->pictureHostText(), "");
    });
}

} // namespace
