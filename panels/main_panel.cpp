/*
 * Builds the main game window, connects its widgets to the host, the key set and the map, and
 * takes it all down again. buildMainPanel puts the widgets on one board and the board in a shell;
 * host messages then enter through windowSink, while player actions and key set changes arrive as
 * calls that are handed to the map, command line, cursor manager or group bar. Several globals
 * point into this object while it is built, and teardown clears them. Status widgets belong to
 * others, so deletePanel detaches them before the shell goes.
 */
#include "panels/main_panel.h"

#include "core/game_archive.h"
#include "core/host_stream_parser.h"
#include "core/preferences.h"
#include "frontend/services/help.h"
#include "map/cursor_manager.h"
#include "map/map_lighting.h"
#include "map/map_tick.h"
#include "panels/advisor_kinds.h"
#include "panels/advisor_manager.h"
#include "panels/choice_menu.h"
#include "panels/command_bar.h"
#include "panels/command_line.h"
#include "panels/game_callbacks.h"
#include "panels/group_editor.h"
#include "panels/macro_list.h"
#include "panels/message_window.h"
#include "panels/option_dialogs.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "toolkit/callback.h"
#include "toolkit/font_text.h"
#include "toolkit/input_event.h"
#include "toolkit/row_column.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_app.h"
#include "toolkit/vx_constraint.h"
#include "toolkit/widget_support.h"

#include <iterator>
#include <type_traits>

namespace {

// The host's advisor letters, to the advisor manager; the first redraw's
// enabling of the panel's buttons, to the panel.
class AdvisorLetters final : public PanelMessageSink {
  public:
    explicit AdvisorLetters(MainPanel& owner) : panel(owner) {}
    // The text and command calls are empty because this sink passes on only the advisor calls and
    // the enabling of the buttons.
    void appendMessageChar(uint8_t) override {}
    void flushMessages() override {}
    void appendMessageText(const char*) override {}
    void setAdvisorTimeout(int advisor, int timeout) override {
        // The manager is looked up at each call, since it can be deleted or replaced while this
        // sink lives; without one the call is dropped.
        if (advisorManager)
            advisorManager->setTimeout(static_cast<int16_t>(advisor), static_cast<int16_t>(timeout));
    }
    void setAdvisorFace(int advisor, int32_t picture, const char* type) override {
        if (advisorManager)
            advisorManager->setFace(static_cast<int16_t>(advisor), static_cast<int16_t>(picture), type);
    }
    void showAdvisorMessage(int advisor, const char* text) override {
        if (advisorManager)
            advisorManager->showMessage(static_cast<int16_t>(advisor), text);
    }
    // The host names the kind of close, not an advisor: a look's 1 closes
    // a timed message on display at once, as a second look does.
    void closeAdvisor(int kind) override {
        if (advisorManager)
            advisorManager->closeCurrent(kind);
    }
    void sendQueuedCommands() override {}
    void enablePanelButtons() override { panel.enablePanelButtons(); }

  private:
    MainPanel& panel;
};

// The main window: every key-down that no focused widget used goes to the
// command line, but '*', which the group bar will take.
class MainShell final : public VXApplicationShell {
  public:
    MainShell() : VXApplicationShell(800, 600) {}
    int32_t handleEvent(const InputEvent& event) override {
        // A '*', any other event, and every key while there is no command line go to the shell's
        // own handling.
        if (event.isKeyDown() && event.key() != '*' && commandLine)
            return commandLine->handleEvent(event);
        return VXApplicationShell::handleEvent(event);
    }
};

struct ButtonPlace {
    uint16_t picture;
    const char* tip;
    uint32_t helpId;
    void (*action)();
};

// In the row's order from the left.
constexpr ButtonPlace buttonPlaces[6] = {
    {1705, "Show Pouch (F3)", 1015, showPouch},     {1701, "Show Sack (F2)", 1014, showSack},
    {1709, "Show Belt (F4)", 1016, showBelt},       {1717, "Show Locker (F5)", 1082, openLockerWindow},
    {1721, "Show Counter (F7)", 1083, showCounter}, {1713, "Show Inventory (F6)", 1001, showInventory},
};

constexpr int32_t mapTickCell = 40;

} // namespace

MainPanel::MainPanel() = default;

// deletePanel calls deleteAdvisors again; by then its pointers are null and the second call
// changes nothing.
MainPanel::~MainPanel() {
    deleteAdvisors();
    deleteCursors();
    deletePanel();
    deleteMapTick();
}

// Must come before buildMainPanel, which takes this shell over, or makes a MainShell when none was
// given.
void MainPanel::setMainShell(std::unique_ptr<VXApplicationShell> shell) {
    givenShell = std::move(shell);
}

void MainPanel::createCursors() {
    delete cursorManager;
    cursorManager = new CursorManager;
    cursorManager->addGameCursors();
}

// Can be called again: the old manager goes before the old commands are replaced, the order
// deleteAdvisors uses too, so no manager outlives the commands it was configured with. This object
// serves as command line, cursors and map for the advisors.
void MainPanel::createAdvisors(MorvaneApp&) {
    delete advisorManager;
    advisorManager = new AdvisorManager(gameArchive.get());
    advisorCommands = std::make_unique<AdvisorCommands>();
    advisorCommands->commandLine = this;
    advisorCommands->cursors = this;
    advisorCommands->map = this;
    configureAdvisors(*advisorManager, *advisorCommands);
}

// The status widgets and the map's links must be set before this call, which places the widgets
// and passes the links on. A missing status widget is skipped.
void MainPanel::buildMainPanel(MorvaneApp& app) {
    using namespace panelplaces;
    application = &app;
    host = &app.commands();
    map = new MapView(gameArchive.get());
    map->moveTo(mapX, mapY);
    // The creatures' names are in the first message font; the application
    // keeps its fonts until after the panel, and the map with it, is gone.
    map->setNameFont(app.messageFonts[0].get());
    map->setMultiLog(multiLog);
    // The item cells draw through the map's pictures.
    itemPictureCache = &map->pictures();
    panel = new VXBulletinBoard(800, 600, 0);
    groupMenuFont = app.messageFonts[0].get();
    groupBarWidget = new GroupBar;
    groupBarWidget->moveTo(groupBarX, groupBarY);
    groupBarWidget->cursors = this;
    groupBarWidget->sheets = status.sheets;
    // The global lets other code reach the bar; deletePanel clears it again if it still points to
    // this one.
    groupBar = groupBarWidget;

    const int32_t dobs = archiveTagHandle(ArchiveTag::dobs);
    for (int32_t i = 0; i < 6; ++i) {
        const ButtonPlace& place = buttonPlaces[i];
        auto* button = new PanelPictureButton(gameArchive.get(), dobs, place.picture,
                                              new FunctionCallback(place.action));
        // Buttons stand one step apart: the third, i = 2, is at firstButtonX plus two steps.
        button->moveTo(firstButtonX + i * buttonStep, buttonRowY);
        button->setHelpId(place.helpId);
        const FontText tip(place.tip, systemFont);
        button->setTipText(&tip);
        buttons[i] = button;
    }
    // The locker starts disabled, until setLockerButton or enablePanelButtons turns it on.
    button(ContainerButton::locker)->setSensitive(0);

    messageWindow =
        new MessageWindow(gameArchive.get(), 226, 149, 150, chosenMessageFont(app, prefs.fontSize), 226, 21,
                          "DOBS", 2317, 2307, 2315, 13, 21);
    applySmoothEdges(*this);
    messageWindow->moveTo(messageX, messageY);
    messageWindow->setHelpId(1017);
    messageWindow->redraw();

    placeStatusWidgets();

    // Built after the message window, which it is given, and before windowSink, which takes the
    // bar's line.
    bar = std::make_unique<CommandBar>(&app.commands(), messageWindow);

    // The children in their order: the map, the message window, the
    // gauges, the status panel, the encumbrance, the buttons inventory, the
    // effects column, sack, the group bar, pouch, belt, locker, counter.
    panel->add(map);
    panel->add(messageWindow);
    for (VXWidget* widget :
         {static_cast<VXWidget*>(status.healthGauge), static_cast<VXWidget*>(status.energyGauge),
          static_cast<VXWidget*>(status.statusPanel), status.encumbrance})
        if (widget)
            panel->add(widget);
    panel->add(button(ContainerButton::inventory));
    // There is no column when the first effect slot is null.
    if (effectsColumn)
        panel->add(effectsColumn);
    panel->add(button(ContainerButton::sack));
    panel->add(groupBarWidget);
    panel->add(button(ContainerButton::pouch));
    panel->add(button(ContainerButton::belt));
    panel->add(button(ContainerButton::locker));
    panel->add(button(ContainerButton::counter));

    menuWindow = std::make_unique<GameMenuWindow>();
    fillGameMenus(*menuWindow, gameArchive.get(), host, this);

    // The panel's background, tiled, is the background of the six buttons
    // and the encumbrance indicator as well: one picture, the panel's, which
    // deletePanel takes back from the seven before the panel goes.
    panel->setPictureFile("texture.bmp");
    // setPicture hands back the picture it replaces, which is freed here. Afterwards these widgets
    // share the panel's picture without owning it.
    for (VXWidget* widget : texturedWidgets())
        delete widget->setPicture(panel->picture());

    // The given shell is moved out, so a later build without a new one makes a MainShell.
    mainShell = givenShell ? std::move(givenShell) : std::make_unique<MainShell>();
    mainShell->add(panel);
    mainShell->setLayer(1);

    // Made first, because windowSink gets its address.
    advisorLetters = std::make_unique<AdvisorLetters>(*this);
    windowSink = std::make_unique<MessageWindowSink>(*messageWindow, bar->line, advisorLetters.get());
    keySet.display = this;
    // The group bar has no menu entries of the key set until this call, which needs groupBarWidget
    // to be set and at least one group.
    rebuildGroups();
    map->setPanelLink(this);
    map->setHoldingsLink(mapHoldings);
    map->setCharacterLink(mapCharacter);
    if (status.figure)
        map->setPlayerSource(status.figure);
    map->setCommandLine(this);
    map->setCommandSender(&app.commands());
    map->setDrawBracket(&app);
    mapControls = this;
}

// buildMainPanel and deletePanel both use this list, so the widgets that got the shared picture
// are the ones that give it back. Null entries are left out, which makes the list empty of buttons
// before the build.
std::vector<VXWidget*> MainPanel::texturedWidgets() const {
    std::vector<VXWidget*> widgets(std::begin(buttons), std::end(buttons));
    widgets.push_back(status.encumbrance);
    std::erase(widgets, nullptr);
    return widgets;
}

void MainPanel::placeStatusWidgets() {
    ResourceFile* archive = gameArchive.get();
    // A gauge's tip goes to each of its parts as well.
    const auto place = [archive](auto* widget, int32_t x, int32_t y, int32_t tip) {
        if (!widget)
            return;
        widget->moveTo(x, y);
        widget->setHelpId(static_cast<uint32_t>(tip));
        // The choice is made by the static type of the pointer: a composite passed as a plain
        // VXWidget* would get the tip on itself only, not on its parts.
        if constexpr (std::is_same_v<decltype(widget), VXComposite*>)
            widget->loadTipTextAll(archive, tip);
        else
            widget->loadTipText(archive, tip);
    };
    place(status.encumbrance, 760, 414, 1028);
    place(status.healthGauge, 546, 8, 1022);
    place(status.energyGauge, 666, 8, 1023);
    if (status.statusPanel)
        status.statusPanel->moveTo(544, 447);
    // The first slot decides for all: when it is null, no column is made and the later slots are
    // not added. With a first slot, gaps among the others are skipped.
    if (status.effectSlots[0]) {
        effectsColumn = new VXRowColumn;
        effectsColumn->setOrientation(1);
        for (VXWidget* slot : status.effectSlots)
            if (slot)
                effectsColumn->add(slot);
        effectsColumn->moveTo(1, 1);
    }
    // For widgets that are positioned elsewhere: these get a help id and a tip but are not moved.
    const auto tipOnly = [archive](VXWidget* widget, int32_t tip) {
        if (!widget)
            return;
        widget->setHelpId(static_cast<uint32_t>(tip));
        widget->loadTipText(archive, tip);
    };
    tipOnly(status.lookPanel, 1025);
    tipOnly(status.leftHand, 1026);
    tipOnly(status.rightHand, 1027);
    tipOnly(status.counters, 1024);
    for (VXWidget* light : status.indicators)
        tipOnly(light, 1031);
}

void MainPanel::installMapTick() {
    ticker = MapTickTimer::install(pendingDraw, mapTickCell, gameArchive.get());
    // The application installs the tick once the main panel is built.
    ticker->mainPanelBuilt = true;
}

void MainPanel::openMenuWindow() {
    if (menuWindow)
        menuWindow->open();
}

void MainPanel::showMainWindow() {
    if (mainShell)
        mainShell->createFrame(0, 0);
}

// The leading :: picks the free function; without it the method would call itself without end.
// openLockerWindow and resetWindowPositions depend on the same thing.
void MainPanel::restoreInputMode() {
    ::restoreInputMode();
}

void MainPanel::clearMarks() {
    if (map)
        map->clearMarks();
}

void MainPanel::attachReader(HostConnection* connection, HostByteSink& parser) {
    if (map)
        map->attachReader(connection, parser);
}

void MainPanel::detachReader() {
    if (map)
        map->detachReader();
}

// Takes down the window on screen only. The shell object and its widgets stay until deletePanel.
void MainPanel::destroyMainWindow() {
    if (mainShell && mainShell->isMapped())
        mainShell->destroyWindow();
}

// The key set is detached first, so it no longer calls into a panel being taken down; another
// display set in the meantime is left alone. The menu window goes here as well.
void MainPanel::deleteAdvisors() {
    if (keySet.display == this)
        keySet.display = nullptr;
    menuWindow.reset();
    delete advisorManager;
    advisorManager = nullptr;
    advisorCommands.reset();
}

void MainPanel::deleteCursors() {
    delete cursorManager;
    cursorManager = nullptr;
}

// The order matters: shared pictures and borrowed widgets are taken out while the panel still
// exists, then the sink goes, then the shell with what is left.
void MainPanel::deletePanel() {
    deleteAdvisors();
    if (mapControls == this)
        mapControls = nullptr;
    // Widgets that still show the panel's picture lose it, so that it is not freed through them as
    // well. The returned pointer is not deleted, since the panel owns the picture; a widget given
    // another picture since keeps it.
    if (panel)
        for (VXWidget* widget : texturedWidgets())
            if (widget->picture() == panel->picture())
                widget->setPicture(nullptr);
    // The character's widgets stay with their owner.
    for (VXWidget* slot : status.effectSlots)
        if (slot && effectsColumn && slot->parent() == effectsColumn)
            effectsColumn->removeChild(slot);
    // Only widgets whose parent is this panel are removed, as one may never have been added or may
    // have moved to another parent.
    for (VXWidget* widget :
         {static_cast<VXWidget*>(status.healthGauge), static_cast<VXWidget*>(status.energyGauge),
          static_cast<VXWidget*>(status.statusPanel), status.encumbrance})
        if (widget && panel && widget->parent() == panel)
            panel->removeChild(widget);
    // Cleared only now: the loops above read it, and texturedWidgets takes the encumbrance from
    // it.
    status = {};
    effectsColumn = nullptr;
    if (groupBar == groupBarWidget)
        groupBar = nullptr;
    groupBarWidget = nullptr;
    // The sink refers to the message window and to the bar's line, so it goes before either of
    // them.
    windowSink.reset();
    // Tested while the map still exists, because the comparison needs the address of its pictures.
    if (map && itemPictureCache == &map->pictures())
        itemPictureCache = nullptr;
    // The panel and the widgets in it go with the shell. The raw pointers are nulled next, so
    // methods that test them do nothing from then on.
    mainShell.reset();
    panel = nullptr;
    map = nullptr;
    messageWindow = nullptr;
    for (auto& b : buttons)
        b = nullptr;
    bar.reset();
}

void MainPanel::deleteMapTick() {
    if (ticker)
        MapTickTimer::remove(ticker);
    ticker = nullptr;
}

// Valid only between buildMainPanel and deletePanel, as there is no sink to refer to otherwise.
// messageText returns null in that case.
PanelMessageSink& MainPanel::panelSink() {
    return *windowSink;
}

MessageTextSink* MainPanel::messageText() {
    return windowSink.get();
}

namespace {

bool isEnabled(const PanelPictureButton* b) {
    return b && b->isEnabled();
}

// A null button is ignored, so callers need not check whether the panel is built.
void setEnabled(PanelPictureButton* b, bool enabled) {
    if (!b)
        return;
    b->setSensitive(enabled ? 1 : 0);
    redrawIfShowing(*b);
}

} // namespace

// Hands the controls the ready state they already have, so the state itself does not change.
void MainPanel::showHostReady() {
    if (statusControls)
        statusControls->setHostReady(statusControls->hostReady());
}

bool MainPanel::counterButtonEnabled() {
    return isEnabled(button(ContainerButton::counter));
}

bool MainPanel::lockerButtonEnabled() {
    return isEnabled(button(ContainerButton::locker));
}

void MainPanel::setCounterButton(bool enabled) {
    setEnabled(button(ContainerButton::counter), enabled);
}

void MainPanel::setLockerButton(bool enabled) {
    setEnabled(button(ContainerButton::locker), enabled);
}

// Also enables the locker button, which the build left disabled. The encumbrance takes part only
// if it is a PanelPictureButton; otherwise the cast gives null, which setEnabled skips.
void MainPanel::enablePanelButtons() {
    auto* encumbrance = dynamic_cast<PanelPictureButton*>(status.encumbrance);
    for (PanelPictureButton* b :
         {buttons[0], buttons[1], buttons[2], buttons[3], buttons[4], buttons[5], encumbrance})
        setEnabled(b, true);
}

void MainPanel::openLockerWindow() {
    ::openLockerWindow();
}

void MainPanel::typeText(const char* text) {
    if (commandLine)
        commandLine->typeText(text);
}

void MainPanel::reset() {
    if (commandLine)
        commandLine->reset();
}

std::string MainPanel::text() {
    return commandLine ? commandLine->text() : "";
}

void MainPanel::execute(int32_t mode) {
    if (commandLine)
        commandLine->execute(static_cast<uint16_t>(mode));
}

void MainPanel::setCursor(const char* name) {
    if (cursorManager)
        cursorManager->setCursor(name);
}

// The pointer leads into the current record's own name, so it holds only while that record and its
// name stay unchanged. Without a manager or a current record the answer is "default".
const char* MainPanel::cursorName() {
    CursorRecord* current = cursorManager ? cursorManager->currentRecord() : nullptr;
    return current ? current->name.c_str() : "default";
}

void MainPanel::setCursorMode(uint32_t mode) {
    ::cursorMode = mode;
}

uint32_t MainPanel::cursorMode() {
    return ::cursorMode;
}

void MainPanel::redrawCritterCells() {
    if (map)
        map->redrawCritterCells();
}

// The table's record count, not the number of creatures in view: an index below it can have no
// record, for which critterName gives an empty text.
int32_t MainPanel::critterCount() const {
    return map ? CritterTable::recordCount : 0;
}

const char* MainPanel::critterName(int32_t index) const {
    const CritterRecord* record = map ? map->critterRecords().record(index) : nullptr;
    return record ? record->name : "";
}

// Applies to the cursor current at the time of the call, found by its name.
void MainPanel::setXVariant(int32_t on) {
    if (cursorManager)
        cursorManager->setXVariant(cursorName(), static_cast<uint32_t>(on));
}

// The menu is filled before the current group is shown on the buttons. With no groups the bar is
// left as it is.
void MainPanel::rebuildGroups() {
    if (!groupBarWidget || keySet.groupCount <= 0)
        return;
    groupBarWidget->fillGroupMenu(keySet.groups, keySet.currentGroup, keySet.groupCount);
    showGroup(keySet.currentGroup);
}

// Changes what the bar shows, not keySet.currentGroup. An index of -1 or one equal to the group
// count is ignored.
void MainPanel::showGroup(int32_t group) {
    if (groupBarWidget && group >= 0 && group < keySet.groupCount)
        groupBarWidget->refresh(keySet.groups[group]);
}

// Goes by the group on the bar and refreshes each slot that carries the macro, since one macro can
// be on several buttons.
void MainPanel::redrawMacroButtons(int32_t macro) {
    const Group* shown = groupBarWidget ? groupBarWidget->currentGroup() : nullptr;
    if (!shown)
        return;
    for (int32_t slot = 0; slot < groupButtons; ++slot)
        if (shown->buttonMacros[slot] == macro)
            groupBarWidget->refreshSlot(slot);
}

void MainPanel::setActiveDiscipline(const char* name, uint32_t picture) {
    if (groupBarWidget)
        groupBarWidget->setActiveDiscipline(name, static_cast<uint16_t>(picture));
}

// The index is not used: the name goes to the end of the menu, so groups must be added in their
// order for positions and indexes to agree.
void MainPanel::addGroupMenuEntry(int32_t, const char* name) {
    if (groupBarWidget)
        groupBarWidget->appendGroupEntry(name);
}

void MainPanel::offerAbility(int32_t macro, const char* message) {
    if (advisorManager)
        postAbilityOffer(*advisorManager, macro, message);
}

void MainPanel::openNewGroupPrompt() {
    NewGroupPrompt::open();
}

void MainPanel::openGroupEditor(int32_t groupCount, int32_t currentGroup) {
    GroupEditorDialog::open(keySet.groups, groupCount, currentGroup);
}

void MainPanel::openAttributesSheet() {
    if (status.sheets)
        status.sheets->openAttributesSheet();
}

void MainPanel::openSkillsSheet() {
    if (status.sheets)
        status.sheets->openSkillsSheet();
}

// Kept until the options dialog is next opened, when showClientOptions copies them; a dialog
// already open got its own copy.
void MainPanel::setOptionTargets(HoldingsOptionControls* holdings, StatusPanelOptionControls* statusPanel,
                                 AdvertisementControls* advertisements) {
    optionTargets.holdings = holdings;
    optionTargets.statusPanel = statusPanel;
    optionTargets.advertisements = advertisements;
}

void MainPanel::restartAnimations() {
    if (map)
        map->restartAnimations();
}

void MainPanel::setLightRadiusLimit(bool on) {
    if (!map)
        return;
    if (on)
        map->setLightRadiusLimit();
    else
        map->clearLightRadiusLimit();
}

// Works on a copy, so the map, window and fonts filled in for this opening do not stay in
// optionTargets. The map is offered only while there is one.
void MainPanel::showClientOptions() {
    ClientOptionTargets targets = optionTargets;
    targets.map = map ? this : nullptr;
    targets.messages = messageWindow;
    if (application && application->streamParser())
        targets.hostAdFlags = application->streamParser()->firstFlag();
    // The dialog's fonts 0 to 2 are the application's 1 to 3; the application's font 0 serves the
    // creature names and group menus instead.
    if (application)
        for (int32_t i = 0; i < 3; ++i)
            targets.messageFonts[i] = application->messageFonts[i + 1].get();
    ::showClientOptions(targets);
}

void MainPanel::showGameOptions() {
    ::showGameOptions(host);
}

void MainPanel::resetWindowPositions() {
    ::resetWindowPositions();
}

void MainPanel::showHelpContents() {
    BXIShowHelpContents(theApp ? theApp->helpFile() : "");
}

void MainPanel::startContextHelp() {
    if (mainShell)
        mainShell->enterHelpMode();
}

// The result can be dropped because the dialog is freed with its window.
void MainPanel::openMacroList() {
    MacroListDialog::open();
}

// Reads the group count and current group at the moment of the call; the overload above takes both
// from its caller.
void MainPanel::openGroupEditor() {
    GroupEditorDialog::open(keySet.groups, keySet.groupCount, keySet.currentGroup);
}
