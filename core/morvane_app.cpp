/*
 * Builds the application object, wires the host connection to the game's receivers, and runs
 * start-up, main loop and shutdown. gameMain creates the application, startGame opens the
 * connection, loads the preferences, calls init and attaches the reader, and stopGame saves before
 * the object is deleted. Bytes from the host reach the parser through streamInput; the parser
 * hands them to the screen, holdings and character sinks and to the application itself, which
 * passes its share on to sound, catalogue, key set and host preferences. The order matters
 * throughout, since later objects hold references to earlier ones.
 */
#include "core/morvane_app.h"

#include "core/draw_bracket.h"
#include "core/game_archive.h"
#include "core/host_connection.h"
#include "core/host_connection_commands.h"
#include "core/host_stream_parser.h"
#include "core/key_set.h"
#include "core/line_keeping_sender.h"
#include "core/preferences.h"
#include "core/services/game_memory.h"
#include "core/sound_controller.h"
#include "frontend/services/registry_settings.h"
#include "frontend/services/window_title.h"
#include "platform/diagnostic.h"
#include "toolkit/event_manager.h"
#include "toolkit/font.h"
#include "toolkit/vx_widget.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

MorvaneApp* morvaneApp = nullptr;

namespace {

constexpr const char* messageFontFiles[4] = {".\\data\\mtext.fon", ".\\data\\small.fon",
                                             ".\\data\\medium.fon", ".\\data\\large.fon"};

// Serves the diagnostic text only; "." stands in when the folder cannot be obtained.
std::string workingFolder() {
    char folder[PATH_MAX];
    return ::getcwd(folder, sizeof folder) ? folder : ".";
}

} // namespace

MorvaneApp::MorvaneApp(GameParts parts) : parts(parts) {
    messageCatalog.load();
    morvaneApp = this;
}

MorvaneApp::~MorvaneApp() {
    gameLog("MorvaneApp: deleting the game's objects");
    // Null when init has not run, since the controller is made there.
    if (soundController)
        soundController->shutdown();
    soundController.reset();
    parts.screen.deleteCursors();
    parts.screen.deletePanel();
    // The parser reads from the connection's stream and writes to the panel.
    streamInput.reset();
    hostStream.reset();
    // The parser was built with a reference to this sender, and the sender with one to the
    // connection, so they go in the reverse of the order they were made.
    commandSender.reset();
    connection.reset();
    closeGameArchive();
    parts.screen.deleteMapTick();
    // The catalogue is a member and outlives this body, while both pointers came from the screen,
    // whose panel is already deleted.
    messageCatalog.messageWindow = nullptr;
    messageCatalog.creatures = nullptr;
    for (auto& font : messageFonts)
        font.reset();
    // Cleared only when it still names this object, so deleting one application does not drop the
    // pointer to another.
    if (morvaneApp == this)
        morvaneApp = nullptr;
}

void MorvaneApp::msghandler(uint32_t message) {
    // The longest trace, with a ten-digit number, takes 30 bytes with its terminator.
    char trace[48];
    std::snprintf(trace, sizeof trace, "MorvaneApp message %u", message);
    gameLog(trace);
    if (message == quitMessage)
        setQuitCode(0);
}

namespace {

// The connection's sends, with a line that goes out in pieces kept whole.
class ConnectionCommands : public LineKeepingSender {
  public:
    // Bases are constructed before members, so LineKeepingSender receives a reference to direct
    // before direct exists. Its constructor may keep the reference but must not send through it,
    // and the same holds for its destructor, which runs after direct is gone.
    explicit ConnectionCommands(HostConnection& connection) : LineKeepingSender(direct), direct(connection) {}

  private:
    HostConnectionCommands direct;
};

} // namespace

// Has to run before init, which dereferences the command sender. Without a link the objects are
// made all the same, so later code finds them non-null.
void MorvaneApp::openConnection() {
    connection = std::make_unique<HostConnection>(1, 2400);
    if (!HostConnection::linked())
        platform::diagnostic("no connection to the host; running offline");
    commandSender = std::make_unique<ConnectionCommands>(*connection);
    connection->sendString(clientVersionText);
}

// The holdings and the character come before the preferences are reloaded, so that their widgets
// exist to take the values. The panel comes before the catalogue's pointers and the parser,
// because the screen's sinks are valid only once it is built.
void MorvaneApp::init() {
    mainPanelBuilt = 0;
    awaitingRedraw = 1;
    setHelpFile("morvane.hlp");
    soundController.reset();
    // The disc locator, the archive and its record types.
    if (!openGameArchive())
        platform::diagnostic("no game data found in %s", workingFolder().c_str());
    parts.screen.createCursors();
    for (int32_t i = 0; i < 4; ++i)
        messageFonts[i] = std::make_unique<Font>(messageFontFiles[i]);
    parts.screen.createAdvisors(*this);
    parts.holdings.createHoldings();
    parts.character.createCharacter();
    prefs.reloadIntoControls();
    soundController = std::make_unique<SoundController>();
    areaCode = 0;
    parts.screen.buildMainPanel(*this);
    mainPanelBuilt = 1;
    messageCatalog.messageWindow = parts.screen.messageText();
    messageCatalog.creatures = parts.screen.creatureNames();
    hostStream = std::make_unique<HostStreamParser>(HostMessageSinks{
        parts.screen.mapSink(), parts.holdings.holdingsSink(), parts.character.characterSink(),
        parts.screen.panelSink(), *this, commands(), gameCommandPrefix});
    // Holds a reference to the parser, so it is made after it and released before it.
    streamInput = std::make_unique<HostByteSinkFor<HostStreamParser>>(*hostStream);
    parts.screen.installMapTick();
}

// Sizes 0, 1 and 2 give entries 1, 2 and 3 (small, medium, large), and 7 gives entry 2. Entry 0 is
// never chosen here. The result is null until init has made the fonts.
const Font* chosenMessageFont(const MorvaneApp& app, uint16_t fontSize) {
    // The options dialog offers 0, 1 and 2; anything else is the default.
    const int32_t index = fontSize <= 2 ? fontSize + 1 : 2;
    return app.messageFonts[index].get();
}

void MorvaneApp::playEffect(int32_t sound, int x, int y, int z) {
    playGameSound(sound, x, y, z);
}

void MorvaneApp::playMusic(const char* track) {
    if (soundController)
        soundController->playMusic(track);
}

void MorvaneApp::stopSound() {
    if (soundController)
        soundController->stop();
}

bool MorvaneApp::soundEffectsOn() {
    return prefs.soundEffects != 0;
}

bool MorvaneApp::musicOn() {
    return prefs.music != 0;
}

bool MorvaneApp::advertisementsOn() {
    return prefs.advertisementsOn != 0;
}

void MorvaneApp::setAreaCode(int32_t code) {
    areaCode = code;
}

void MorvaneApp::startCatalogMessage(int message) {
    messageCatalog.startMessage(message);
}

// True while the message expects more parameter bytes, false after the zero that ends it.
bool MorvaneApp::emitCatalogByte(uint8_t parameter) {
    return messageCatalog.emitMessage(parameter) != 0;
}

void MorvaneApp::beginAbilitiesList() {
    keySet.beginAbilitiesList();
}

// The key set receives the low eight bits of ability, so 0 to 255 pass unchanged.
void MorvaneApp::addLearnedAbility(const char* name, uint8_t level, uint8_t flags, int ability) {
    keySet.addLearnedAbility(name, level, flags, static_cast<uint8_t>(ability));
}

void MorvaneApp::endAbilitiesList() {
    keySet.endAbilitiesList();
}

void MorvaneApp::resetHostPrefs() {
    hostPrefsLatch.reset();
}

void MorvaneApp::offerHostPrefs(uint32_t mask) {
    hostPrefsLatch.offer(mask);
}

// The leading :: selects the free function; without it the call would find this member and recurse
// without end.
void MorvaneApp::beginDraw(const Rect& area) {
    ::beginDraw(area);
}

void MorvaneApp::endDraw() {
    ::endDraw();
}

// Posted rather than acted on here: the quit code is set when msghandler receives the message.
void MorvaneApp::postQuitMessage() {
    postAppMessage(this, quitMessage);
}

void startGame(MorvaneApp& app) {
    GameParts& parts = app.gameParts();
    BXISetWindowTitle(gameWindowTitle);
    BXISetRegStr(gameRegistrySection, "Version", gameVersion);
    app.openConnection();
    // Comes before init because load writes a default file when there is no valid one, and init
    // then reads that file again through reloadIntoControls.
    prefs.load();
    app.init();
    if (soundAvailable(soundController.get())) {
        setMusic(prefs.music);
        setSoundEffects(prefs.soundEffects);
    }
    setTooltipsEnabled(prefs.tooltips);
    parts.screen.openMenuWindow();
    parts.screen.showMainWindow();
    parts.screen.restoreInputMode();
    parts.screen.clearMarks();
    // Attached after init, since parserInput() dereferences an object made there, and with the
    // receivers in place before the reader gets the parser.
    parts.screen.attachReader(app.hostConnection(), app.parserInput());
    keySet.markChanged();
    app.hostConnection()->sendByte(gameCommandPrefix).sendString("\r");
}

void stopGame(MorvaneApp& app) {
    GameParts& parts = app.gameParts();
    // The windows write their places into the preferences before they are
    // saved, and the key set goes last.
    eventManager->setEventHook(nullptr);
    // The reader goes first, so that it is detached from the parser before the windows the parser
    // writes to are destroyed.
    parts.screen.detachReader();
    prefs.exitMark = 0;
    parts.screen.destroyMainWindow();
    parts.holdings.saveAndCloseWindows();
    prefs.save();
    keySet.saveIfChanged();
}

int gameMain(GameParts parts) {
    hotKeysDisabled = 1;
    morvaneApp = nullptr;
    auto* app = new MorvaneApp(parts);
    startGame(*app);
    app->run();
    // Runs while the application still exists, because the windows it closes and saves belong to
    // the panel that the destructor deletes.
    stopGame(*app);
    delete app;
    return 0;
}
