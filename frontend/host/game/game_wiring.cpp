/*
 * Joins the main screen to the player's holdings, the character record and the commerce windows:
 * it owns those parts and publishes pointers to them, and to itself, in globals. createHoldings
 * and createCharacter build the parts in separate steps after the constructor; later calls are
 * passed on to a part, the screen or a global service. Some of these calls test for a part that
 * does not exist yet and then do nothing or answer a neutral value, while others dereference it
 * and need its create step first. The destructor withdraws the published pointers before what they
 * point at is freed.
 */
#include "frontend/host/game/game_wiring.h"

#include "character/ad_window.h"
#include "character/character_record.h"
#include "character/commerce_windows.h"
#include "character/counters_panel.h"
#include "character/effect_slot.h"
#include "character/hand_slot_view.h"
#include "character/status_panel.h"
#include "character/vital_gauge.h"
#include "containers/container_windows.h"
#include "containers/item_slot_view.h"
#include "containers/pile_object.h"
#include "containers/pile_windows.h"
#include "containers/player_holdings.h"
#include "core/draw_bracket.h"
#include "core/preferences.h"
#include "core/sound_controller.h"
#include "map/map_view.h"
#include "panels/advisor_kinds.h"
#include "panels/advisor_manager.h"
#include "panels/game_button.h"
#include "panels/main_panel.h"
#include "panels/message_window.h"
#include "panels/quantity_prompt.h"
#include "toolkit/frame_shell.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

namespace {

// MORVANE_MULTI_LOG=1 (or on) in the environment: the map logs every change
// of a cell's figure to "multi.log" in the game folder, a debugging aid.
bool multiLogSwitchedOn() {
    const char* setting = std::getenv("MORVANE_MULTI_LOG");
    return setting && (std::strcmp(setting, "1") == 0 || strcasecmp(setting, "on") == 0);
}

} // namespace

// Keeps a reference to the screen without owning it, so the screen must outlive this object.
GameWiring::GameWiring(MainPanel& screen) : screen(screen) {
    screen.setMultiLog(multiLogSwitchedOn());
    setHelpNotices(this);
}

// Each pointer global is cleared only while it still holds what this object put there, so one that
// has been pointed elsewhere since is left alone.
GameWiring::~GameWiring() {
    if (currentHelpNotices() == this)
        setHelpNotices(nullptr);
    if (holdingsDragSource == &itemCellDrags())
        holdingsDragSource = nullptr;
    if (handDropTargets == this)
        handDropTargets = nullptr;
    if (gameApplication == this)
        gameApplication = nullptr;
    if (clickSoundPlayer == this)
        clickSoundPlayer = nullptr;
    if (holdingsControls == this)
        holdingsControls = nullptr;
    // These comparisons read the record and its panel, so they come before characterPart is reset;
    // without a record there is nothing to compare.
    if (characterPart && handSlots == characterPart.get())
        handSlots = nullptr;
    if (characterPart && statusControls == characterPart->statusPanel)
        statusControls = nullptr;
    if (characterPart && prefs.controls == characterPart->statusPanel)
        prefs.controls = nullptr;
    if (serviceWindows == commercePart.get())
        serviceWindows = nullptr;
    // The record outlives the commerce windows for a moment below, so its links to them and to the
    // main window are cut first.
    if (characterPart) {
        characterPart->mainWindow = nullptr;
        characterPart->commerce = nullptr;
    }
    // The commerce windows point back at the record and so go before it.
    commercePart.reset();
    characterPart.reset();
    if (playerHoldings == playerPart.get())
        playerHoldings = nullptr;
    playerPart.reset();
    // The piles are freed with the members after this body, so the globals must let go of them
    // here.
    if (groundPile == groundPart.get())
        groundPile = nullptr;
    if (counterPile == counterPart.get())
        counterPile = nullptr;
    holdingsCommands = {};
}

// Builds and publishes the two piles before the holdings; the destructor frees the holdings first
// and the piles after. Everything that dereferences playerPart needs this call first.
void GameWiring::createHoldings() {
    groundPart = std::make_unique<PileObject>('g');
    counterPart = std::make_unique<PileObject>('c');
    groundPile = groundPart.get();
    counterPile = counterPart.get();
    playerPart = std::make_unique<PlayerHoldings>();
    playerHoldings = playerPart.get();
    holdingsControls = this;
    gameApplication = this;
    // The game's buttons click through the sound controller from now on.
    clickSoundPlayer = this;
    handDropTargets = this;
    // The draw bracket finds the running drag among the item cells.
    holdingsDragSource = &itemCellDrags();
    if (morvaneApp)
        holdingsCommands = {&morvaneApp->commands(), gameCommandPrefix};
}

// Builds the record first, since the panel and its widgets are read from it, then the commerce
// windows and the main shell, and hands the screen its pointers last.
void GameWiring::createCharacter() {
    characterPart = std::make_unique<CharacterRecord>();
    CharacterRecord& record = *characterPart;
    handSlots = &record;
    statusControls = record.statusPanel;
    prefs.controls = record.statusPanel;
    record.pendingCellDraw = &screen.pendingCellDraw();

    PanelStatusWidgets widgets;
    widgets.healthGauge = record.healthGauge;
    widgets.energyGauge = record.energyGauge;
    widgets.statusPanel = record.statusPanel;
    widgets.encumbrance = record.encumbranceIndicator;
    // widgets.effectSlots must hold at least effectSlotCount entries.
    for (int32_t i = 0; i < CharacterRecord::effectSlotCount; ++i)
        widgets.effectSlots[i] = record.effectSlots[i];
    StatusPanel& panel = *record.statusPanel;
    widgets.lookPanel = panel.figureView;
    widgets.leftHand = panel.leftHand;
    widgets.rightHand = panel.rightHand;
    widgets.counters = panel.counters;
    widgets.indicators[0] = panel.readyLight;
    widgets.indicators[1] = panel.firstSideLight;
    widgets.indicators[2] = panel.secondSideLight;
    widgets.figure = &record;
    widgets.sheets = this;
    // Takes the manager present at this moment; one set later does not reach the record from here.
    record.advisors = advisorManager;
    commercePart = std::make_unique<CommerceWindows>();
    record.commerce = commercePart.get();
    commercePart->character = &record;
    serviceWindows = commercePart.get();
    // The raw pointer is taken before the move, which leaves shell empty and the window with the
    // screen; the option targets below therefore use record.mainWindow.
    auto shell = std::make_unique<AdWindow>();
    record.mainWindow = shell.get();
    screen.setMainShell(std::move(shell));
    screen.setStatusWidgets(widgets);
    screen.setOptionTargets(this, this, record.mainWindow);
    screen.setMapLinks(this, this);
}

// The holdings talk with the selected creature, whose record the map chose.
void GameWiring::discussWith(int32_t) {
    if (playerPart)
        playerPart->discussWith();
}

bool GameWiring::dealingWindowOpen() {
    return commercePart && (commercePart->trainerWindowOpen() || commercePart->bankDialogOpen());
}

// Answers 3 while there is no character; setFigureState then does nothing.
int32_t GameWiring::figureState() {
    return characterPart ? characterPart->state : 3;
}

// Only the low eight bits of state reach the record: 256 would arrive as 0.
void GameWiring::setFigureState(int32_t state) {
    if (characterPart)
        characterPart->setState(static_cast<uint8_t>(state));
}

// The holdings restart their open windows' animations; they keep the
// windows open as they are.
void GameWiring::restartAnimations() {
    if (playerPart)
        playerPart->restartAnimations();
}

// Then the container windows the preferences mark open come back.
void GameWiring::reopenSavedWindows() {
    if (playerPart)
        playerPart->reopenSavedWindows();
}

void GameWiring::redrawPileLists() {
    for (PileObject* pile : {groundPart.get(), counterPart.get()})
        if (pile)
            pile->redrawLists();
}

void GameWiring::restartHandAnimations() {
    if (!characterPart || !characterPart->statusPanel)
        return;
    StatusPanel& panel = *characterPart->statusPanel;
    // The panel is refreshed before the hands restart and drawn after them, so the draw meets the
    // restarted animations.
    panel.refresh();
    for (HandSlotView* hand : {panel.rightHand, panel.leftHand})
        if (hand)
            hand->initAnimation();
    panel.draw(Rect{});
}

void GameWiring::playEffect(ResourceFile* archive, int32_t tagHandle, uint16_t sound, int32_t x, int32_t y,
                            int32_t z) {
    // The controller takes the sound before the tag handle, the reverse of this method's order;
    // both are integers, so a swap would still compile.
    if (soundController)
        soundController->playEffect(archive, sound, tagHandle, x, y, z);
}

// Like openSkillsSheet and characterSink, dereferences the record untested, so createCharacter
// must have run.
void GameWiring::openAttributesSheet() {
    characterPart->openAttributesSheet();
}

void GameWiring::openSkillsSheet() {
    characterPart->openSkillsSheet();
}

void GameWiring::saveAndCloseWindows() {
    if (playerPart)
        playerPart->saveAndCloseWindows();
}

HoldingsMessageSink& GameWiring::holdingsSink() {
    return *playerPart;
}

CharacterMessageSink& GameWiring::characterSink() {
    return *characterPart;
}

bool GameWiring::awaitingFirstRedraw() {
    return morvaneApp && morvaneApp->awaitingFirstRedraw();
}

bool GameWiring::lockerButtonEnabled() {
    return screen.lockerButtonEnabled();
}

void GameWiring::setLockerButton(bool enabled) {
    screen.setLockerButton(enabled);
}

bool GameWiring::choiceDialogOpen() {
    return commercePart && commercePart->choiceDialogOpen();
}

VXWidget* GameWiring::shopShell() {
    return commercePart ? commercePart->shopShell() : nullptr;
}

VXWidget* GameWiring::bankShell() {
    return commercePart ? commercePart->bankShell() : nullptr;
}

VXWidget* GameWiring::choiceDialogShell() {
    return commercePart ? commercePart->choiceDialogShell() : nullptr;
}

void GameWiring::depositCoins() {
    if (commercePart)
        commercePart->depositCoins();
}

int16_t GameWiring::characterFace() const {
    return characterPart ? static_cast<int16_t>(characterPart->advisorPicture()) : 0;
}

// The notice carries the player's own face, or 0 without a character; with no advisor manager the
// text is dropped.
void GameWiring::showRefusal(const char* text) {
    if (advisorManager)
        postNotice(*advisorManager, text, characterFace());
}

void GameWiring::showThanks() {
    if (!advisorManager)
        return;
    // The thanks show the shopkeeper's picture instead, and 0 where the screen has no map.
    const int32_t keeper = screen.mapWidget() ? screen.mapWidget()->shopKeeperPicture() : 0;
    postNotice(*advisorManager, "Thank you for your business", static_cast<int16_t>(keeper));
}

void GameWiring::tellPlayer(const char* line) {
    MessageWindow* window = screen.messages();
    if (!window)
        return;
    // One presentation of the window's new line.
    const DrawBracket bracket(screenAreaOf(*window, window->bounds()));
    // The named bracket lasts until the function returns, so the line is added while it is open.
    window->appendLine(line, messageDefaultColour);
}

// Turns the three kinds of answer into a number: the typed amount as it is, all for the whole, 0
// for none. With all at 500, the choice of the whole returns 500.
int32_t GameWiring::askCoinAmount(const char* text, int32_t all) {
    const QuantityAnswer answer = QuantityPrompt::ask(text, static_cast<uint16_t>(characterFace()));
    switch (answer.kind) {
    case QuantityAnswer::Kind::typed:
        return answer.amount;
    case QuantityAnswer::Kind::whole:
        return all;
    case QuantityAnswer::Kind::none:
        break;
    }
    return 0;
}

VXWidget* GameWiring::mainWindow() {
    return screen.shell();
}

// Translates by name between two separate enums, so their numeric values need not agree; a value
// outside the six gives null.
VXWidget* GameWiring::panelButton(MainPanelButton button) {
    switch (button) {
    case MainPanelButton::sack:
        return screen.button(ContainerButton::sack);
    case MainPanelButton::belt:
        return screen.button(ContainerButton::belt);
    case MainPanelButton::pouch:
        return screen.button(ContainerButton::pouch);
    case MainPanelButton::inventory:
        return screen.button(ContainerButton::inventory);
    case MainPanelButton::locker:
        return screen.button(ContainerButton::locker);
    case MainPanelButton::counter:
        return screen.button(ContainerButton::counter);
    }
    return nullptr;
}

// This and the window calls after it use playerPart without a test and so need createHoldings
// first.
void GameWiring::toggleGroundView() {
    playerPart->toggleGroundView();
}
void GameWiring::toggleSackWindow() {
    playerPart->toggleSackWindow();
}
void GameWiring::togglePouchWindow() {
    playerPart->togglePouchWindow();
}
void GameWiring::toggleBeltWindow() {
    playerPart->toggleBeltWindow();
}
void GameWiring::toggleLockerWindow() {
    playerPart->toggleLockerWindow();
}
void GameWiring::toggleInventoryWindow() {
    playerPart->toggleInventoryWindow();
}
void GameWiring::toggleCounterView() {
    playerPart->toggleCounterView();
}
void GameWiring::openPouchWindow() {
    playerPart->openPouchWindow();
}
void GameWiring::openSackWindow() {
    playerPart->openSackWindow();
}
void GameWiring::openBeltWindow() {
    playerPart->openBeltWindow();
}
void GameWiring::openLockerWindow() {
    playerPart->openLockerWindow();
}
void GameWiring::openInventoryWindow() {
    playerPart->openInventoryWindow();
}
void GameWiring::openCounterWindow() {
    playerPart->openCounterWindow();
}
bool GameWiring::inventoryWindowOpen() {
    return playerPart->inventoryWindow != nullptr;
}

void GameWiring::moveWindowsToCorner() {
    for (ContainerWindow* window : {playerPart->inventoryWindow, playerPart->sackWindow,
                                    playerPart->pouchWindow, playerPart->groundWindow, playerPart->beltWindow,
                                    playerPart->lockerWindow, playerPart->counterWindow})
        if (window && window->frame())
            window->frame()->moveTo(0, 0);
}

void GameWiring::setGroundLookPending() {
    playerPart->setGroundLookPending();
}
void GameWiring::setCounterLookPending() {
    playerPart->setCounterLookPending();
}
void GameWiring::clearLastPileNumber() {
    playerPart->clearLastPileNumber();
}
bool GameWiring::corpseSearchRunning() {
    return playerPart->corpseSearchRunning();
}
void GameWiring::startCorpseSearch() {
    playerPart->startCorpseSearch();
}
bool GameWiring::itemBeingDragged() {
    return currentDragSource() != nullptr;
}

// Names the place a drop landed on, from the most particular to the widest: buttons inside an open
// pile window, then container windows and their panel buttons, then the main screen and the shop.
// If a panel button comes with the main shell as its container, testing the shell earlier would
// answer mainScreen for it.
HandDropTarget GameWiring::targetOf(VXWidget* container, VXWidget* view) {
    if (!container && !view)
        return HandDropTarget::none;
    const PlayerHoldings& h = *playerPart;
    // One row per container. The ground has no panel button, so its button entry is only a filler
    // that hasButton keeps from being used.
    const struct {
        VXWidget* window;
        ContainerButton button;
        HandDropTarget target;
        bool hasButton;
    } places[] = {
        {h.inventoryDropWidget(), ContainerButton::inventory, HandDropTarget::inventory, true},
        {h.sackDropWidget(), ContainerButton::sack, HandDropTarget::sack, true},
        {h.pouchDropWidget(), ContainerButton::pouch, HandDropTarget::pouch, true},
        {h.beltDropWidget(), ContainerButton::belt, HandDropTarget::belt, true},
        {h.lockerDropWidget(), ContainerButton::locker, HandDropTarget::locker, true},
        {h.counterDropWidget(), ContainerButton::counter, HandDropTarget::counter, true},
        {h.groundDropWidget(), ContainerButton::counter, HandDropTarget::ground, false},
    };
    // The open ground and counter windows' own sack, pouch and belt buttons
    // come with the sack, pouch and belt, before those windows themselves.
    if (view)
        for (PilePlace pile : {PilePlace::ground, PilePlace::counter})
            if (const PileWindow* window = h.openPile(pile)) {
                // A drop on this button means the sack, though the container may be the pile
                // window, which the table would answer as ground or counter.
                if (view == window->sackButton)
                    return HandDropTarget::sack;
                if (view == window->pouchButton)
                    return HandDropTarget::pouch;
                if (view == window->beltButton)
                    return HandDropTarget::belt;
            }
    for (const auto& place : places) {
        // place.window can be null, and so can container; without the first test the two nulls
        // would match and name the wrong place.
        if (place.window && container == place.window)
            return place.target;
        // The locker button takes a drop whether it is enabled or not.
        if (place.hasButton && view && view == screen.button(place.button))
            return place.target;
    }
    if (container && container == screen.shell())
        return HandDropTarget::mainScreen;
    if (container && container == shopShell())
        return HandDropTarget::shop;
    return HandDropTarget::none;
}
