// The game's objects above the main panel, as the application sees them:
// the player's holdings and the character record, made in the
// initialisation's order, and the narrow interfaces through which the
// containers and the hands ask the application and the main panel.
#pragma once

#include "character/hand_drop_targets.h"
#include "containers/holdings_links.h"
#include "core/morvane_app.h"
#include "frontend/services/help.h"
#include "map/map_links.h"
#include "panels/click_sound.h"
#include "panels/group_bar.h"
#include "panels/option_dialogs.h"
#include "panels/panel_links.h"

#include <memory>

class CharacterRecord;
class CommerceWindows;
class MainPanel;
class PileObject;
class PlayerHoldings;

class GameWiring final : public GameHoldings,
                         public GameCharacter,
                         public GameApplication,
                         public HoldingsControls,
                         public HandDropTargets,
                         public CharacterSheetControls,
                         public HoldingsOptionControls,
                         public StatusPanelOptionControls,
                         public MapHoldingsLink,
                         public MapCharacterLink,
                         public SoundEffectPlayer,
                         public HelpNotices {
  public:
    explicit GameWiring(MainPanel& screen);
    ~GameWiring() override;

    // GameHoldings and GameCharacter.
    void createHoldings() override;
    void createCharacter() override;
    void saveAndCloseWindows() override;
    HoldingsMessageSink& holdingsSink() override;
    CharacterMessageSink& characterSink() override;

    // GameApplication.
    bool awaitingFirstRedraw() override;
    bool choiceDialogOpen() override;
    bool lockerButtonEnabled() override;
    void setLockerButton(bool enabled) override;
    void showRefusal(const char* text) override;
    void showThanks() override;
    VXWidget* mainWindow() override;
    VXWidget* panelButton(MainPanelButton button) override;
    VXWidget* shopShell() override;
    VXWidget* bankShell() override;
    VXWidget* choiceDialogShell() override;
    void depositCoins() override;
    int32_t askCoinAmount(const char* text, int32_t all) override;

    // HoldingsControls, over the holdings.
    void toggleGroundView() override;
    void toggleSackWindow() override;
    void togglePouchWindow() override;
    void toggleBeltWindow() override;
    void toggleLockerWindow() override;
    void toggleInventoryWindow() override;
    void toggleCounterView() override;
    void openPouchWindow() override;
    void openSackWindow() override;
    void openBeltWindow() override;
    void openLockerWindow() override;
    void openInventoryWindow() override;
    void openCounterWindow() override;
    bool inventoryWindowOpen() override;
    void moveWindowsToCorner() override;
    void setGroundLookPending() override;
    void setCounterLookPending() override;
    void clearLastPileNumber() override;
    bool corpseSearchRunning() override;
    void startCorpseSearch() override;
    bool itemBeingDragged() override;

    // HandDropTargets, from the open windows and the panel's buttons.
    HandDropTarget targetOf(VXWidget* container, VXWidget* view) override;

    // MapHoldingsLink and MapCharacterLink: the map's keeper talk, its
    // test for the dealing windows and the player's idle pose.
    void discussWith(int32_t record) override;
    bool dealingWindowOpen() override;
    int32_t figureState() override;
    void setFigureState(int32_t state) override;

    // HoldingsOptionControls and StatusPanelOptionControls: the client
    // options' new animation level.
    void restartAnimations() override;
    void reopenSavedWindows() override;
    void redrawPileLists() override;
    void restartHandAnimations() override;

    // SoundEffectPlayer: the buttons' click through the game's sound controller.
    void playEffect(ResourceFile* archive, int32_t tagHandle, uint16_t sound, int32_t x, int32_t y,
                    int32_t z) override;

    // HelpNotices: the line in the message window, once the panel has one.
    void tellPlayer(const char* line) override;

    // CharacterSheetControls, over the character record.
    void openAttributesSheet() override;
    void openSkillsSheet() override;

    PlayerHoldings* holdings() const { return playerPart.get(); }
    CharacterRecord* character() const { return characterPart.get(); }
    CommerceWindows* commerce() const { return commercePart.get(); }

  private:
    // The player's own advisor face ("ADVS"), 0 before the host sent it.
    int16_t characterFace() const;

    MainPanel& screen;
    std::unique_ptr<PlayerHoldings> playerPart;
    // The ground's and the counter's piles; they outlive the holdings' windows.
    std::unique_ptr<PileObject> groundPart;
    std::unique_ptr<PileObject> counterPart;
    std::unique_ptr<CharacterRecord> characterPart;
    std::unique_ptr<CommerceWindows> commercePart;
};
