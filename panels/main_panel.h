// The game screen: the 800 by 600 main panel with the map, the message
// window and the six container buttons, the command bar beside it, and the
// main window that holds the panel and feeds unused keys to the command
// line. MainPanel is what the application asks of the objects above the
// core (GameScreen): it builds them, wires the map and the command line to
// each other and to the host stream, and deletes them in the application's
// order.
#pragma once

#include "core/advisor_commands.h"
#include "core/key_set.h"
#include "core/morvane_app.h"
#include "map/map_links.h"
#include "map/map_view.h"
#include "panels/game_menu.h"
#include "panels/group_bar.h"
#include "panels/option_dialogs.h"
#include "panels/panel_links.h"
#include "toolkit/vx_composite.h"

#include <memory>
#include <vector>

class CommandBar;
class CommandLine;
class MapTickTimer;
class MessageWindow;
class MessageWindowSink;
class PanelPictureButton;
class Picture;
class VXApplicationShell;
class VXBulletinBoard;
class VXRowColumn;
class VXWidget;

// Places on the main panel (top-left corners in screen pixels).
namespace panelplaces {
constexpr int32_t mapX = 3, mapY = 35;
constexpr int32_t messageX = 556, messageY = 215;
constexpr int32_t buttonRowY = 414, buttonStep = 34, firstButtonX = 556;
constexpr int32_t groupBarX = 4, groupBarY = 570;
} // namespace panelplaces

// The character's widgets that the panel shows; they are not the panel's
// own: their owner made them before the panel was built and deletes them,
// the panel only takes them out again before it goes.
struct PanelStatusWidgets {
    static constexpr int32_t effectSlotCount = 15;
    VXComposite* healthGauge = nullptr;
    VXComposite* energyGauge = nullptr;
    VXComposite* statusPanel = nullptr;
    VXWidget* encumbrance = nullptr;
    VXWidget* effectSlots[effectSlotCount] = {};
    // The status panel's children with their tip and help numbers.
    VXWidget* lookPanel = nullptr;
    VXWidget* leftHand = nullptr;
    VXWidget* rightHand = nullptr;
    VXWidget* counters = nullptr;
    VXWidget* indicators[3] = {};
    // What the map draws of the player.
    PlayerFigureSource* figure = nullptr;
    // The character sheets the group bar and the menus open.
    CharacterSheetControls* sheets = nullptr;
};

// The container buttons' "DOBS" pictures, in their row from the left.
enum class ContainerButton { pouch, sack, belt, locker, counter, inventory };

class MainPanel final : public GameScreen,
                        public MapPanelLink,
                        public MapCommandLine,
                        public MapControls,
                        public CreatureNames,
                        public CommandLineInput,
                        public CursorManagerControls,
                        public MapCursorControls,
                        public KeySetDisplay,
                        public GameMenuCommands,
                        public MapOptionControls {
  public:
    MainPanel();
    ~MainPanel() override;

    // Before the panel is built: the character's widgets to place on it.
    void setStatusWidgets(const PanelStatusWidgets& widgets) { status = widgets; }
    // What the client options change above the panel: the holdings, the
    // status panel and the advertisement view (each may stay null).
    void setOptionTargets(HoldingsOptionControls* holdings, StatusPanelOptionControls* statusPanel,
                          AdvertisementControls* advertisements);
    // Before the panel is built: what the map asks of the holdings and the
    // character (each may stay null).
    void setMapLinks(MapHoldingsLink* holdings, MapCharacterLink* character) {
        mapHoldings = holdings;
        mapCharacter = character;
    }
    // Before the panel is built: whether the map writes "multi.log" when a
    // cell's figure changes.
    void setMultiLog(bool on) { multiLog = on; }
    // Before the panel is built: the main screen's shell to put it in; the
    // panel's own plain one without.
    void setMainShell(std::unique_ptr<VXApplicationShell> shell);

    // GameScreen.
    void createCursors() override;
    void createAdvisors(MorvaneApp& app) override;
    void buildMainPanel(MorvaneApp& app) override;
    void installMapTick() override;
    void openMenuWindow() override;
    void showMainWindow() override;
    void restoreInputMode() override;
    void clearMarks() override;
    void attachReader(HostConnection* connection, HostByteSink& parser) override;
    void detachReader() override;
    void destroyMainWindow() override;
    void deleteCursors() override;
    // The menu window and the advisors, with the panel's destructor.
    void deleteAdvisors();
    void deletePanel() override;
    void deleteMapTick() override;
    MapMessageSink& mapSink() override { return *map; }
    PanelMessageSink& panelSink() override;
    MessageTextSink* messageText() override;
    const CreatureNames* creatureNames() override { return this; }

    // CreatureNames, from the map's creature table.
    int32_t critterCount() const override;
    const char* critterName(int32_t index) const override;

    // MapPanelLink.
    // The status panel's lights again with the current host-ready flag.
    void showHostReady() override;
    bool counterButtonEnabled() override;
    bool lockerButtonEnabled() override;
    void setCounterButton(bool enabled) override;
    void setLockerButton(bool enabled) override;
    void openLockerWindow() override;
    // The host's first redraw: the six container buttons and the
    // encumbrance indicator enabled and drawn.
    void enablePanelButtons();

    // MapCommandLine, over the command line.
    void typeText(const char* text) override;
    void reset() override;
    std::string text() override;
    void execute(int32_t mode) override;

    // MapControls, over the map and the cursor manager.
    void setCursor(const char* name) override;
    const char* cursorName() override;
    void setCursorMode(uint32_t mode) override;
    uint32_t cursorMode() override;
    void redrawCritterCells() override;
    // CursorManagerControls: the current cursor's look over a cell it cannot target.
    void setXVariant(int32_t on) override;

    // KeySetDisplay, over the group bar and the advisors.
    void rebuildGroups() override;
    void showGroup(int32_t group) override;
    void redrawMacroButtons(int32_t macro) override;
    void setActiveDiscipline(const char* name, uint32_t picture) override;
    void addGroupMenuEntry(int32_t group, const char* name) override;
    void offerAbility(int32_t macro, const char* message) override;
    void openNewGroupPrompt() override;
    void openGroupEditor(int32_t groupCount, int32_t currentGroup) override;

    // GameMenuCommands.
    void openAttributesSheet() override;
    void openSkillsSheet() override;
    void showClientOptions() override;
    void showGameOptions() override;
    void resetWindowPositions() override;
    void openMacroList() override;
    void openGroupEditor() override;
    // There is no help viewer: the front end says so.
    void showHelpContents() override;
    // The next left click on the main screen shows the clicked widget's topic.
    void startContextHelp() override;

    // MapOptionControls, over the map view.
    void restartAnimations() override;
    void setLightRadiusLimit(bool on) override;

    MapView* mapWidget() const { return map; }
    MessageWindow* messages() const { return messageWindow; }
    PanelPictureButton* button(ContainerButton which) const { return buttons[static_cast<int32_t>(which)]; }
    VXApplicationShell* shell() const { return mainShell.get(); }
    VXBulletinBoard* board() const { return panel; }
    GroupBar* groups() const { return groupBarWidget; }
    GameMenuWindow* menus() const { return menuWindow.get(); }
    PendingCellDraw& pendingCellDraw() { return pendingDraw; }

  private:
    void placeStatusWidgets();
    // The widgets that share the panel's background: the six buttons and
    // the encumbrance indicator, those that exist.
    std::vector<VXWidget*> texturedWidgets() const;

    std::unique_ptr<VXApplicationShell> mainShell;
    std::unique_ptr<VXApplicationShell> givenShell;
    VXBulletinBoard* panel = nullptr; // the shell's
    MapView* map = nullptr;           // the panel's
    ClientOptionTargets optionTargets;
    MapHoldingsLink* mapHoldings = nullptr;
    MapCharacterLink* mapCharacter = nullptr;
    bool multiLog = false;
    MessageWindow* messageWindow = nullptr;
    PanelPictureButton* buttons[6] = {};
    std::unique_ptr<CommandBar> bar;
    std::unique_ptr<MessageWindowSink> windowSink;
    std::unique_ptr<PanelMessageSink> advisorLetters;
    std::unique_ptr<AdvisorCommands> advisorCommands;
    std::unique_ptr<GameMenuWindow> menuWindow;
    GroupBar* groupBarWidget = nullptr; // the panel's
    CommandSender* host = nullptr;
    MorvaneApp* application = nullptr;
    PanelStatusWidgets status;
    VXRowColumn* effectsColumn = nullptr;
    PendingCellDraw pendingDraw;
    MapTickTimer* ticker = nullptr;
};
