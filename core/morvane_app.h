// The game's application object and its main routine. MorvaneApp starts and
// stops the toolkit's managers, holds the game-wide objects of the core (the
// host connection and the parser on it, the message catalogue, the message
// fonts), receives the application messages and the host stream's letters
// for the core's own parts (sound, catalogue, key set, host preferences).
// What lies above the core (the map, the main panel and its windows, the
// holdings and the character record) it reaches through GameScreen and the
// sinks the screen hands it.
#pragma once

#include "core/core_message_sink.h"
#include "core/host_byte_sink.h"
#include "core/host_message_sinks.h"
#include "core/message_catalog.h"
#include "toolkit/vx_app.h"

#include <cstdint>
#include <memory>

class CharacterMessageSink;
class CommandSender;
class Font;
class HoldingsMessageSink;
class HostByteSink;
class HostConnection;
class HostStreamParser;
class MapMessageSink;
class MorvaneApp;
class PanelMessageSink;

// The game's objects above the core: the map view, the main panel with the
// command bar and menus, and the main window. The program's main implements
// it and hands it to gameMain.
class GameScreen {
  public:
    virtual ~GameScreen() = default;

    // The cursor manager with the game's named cursors (initialisation).
    virtual void createCursors() = 0;
    // The advisor pop-ups with their looks and button actions.
    virtual void createAdvisors(MorvaneApp&) {}
    // The main panel and everything beside it; shows nothing.
    virtual void buildMainPanel(MorvaneApp& app) = 0;
    // The map tick object with its idle task.
    virtual void installMapTick() = 0;

    // Start-up, after the initialisation.
    virtual void openMenuWindow() = 0;
    virtual void showMainWindow() = 0;
    virtual void restoreInputMode() = 0;
    virtual void clearMarks() = 0;
    virtual void attachReader(HostConnection* connection, HostByteSink& parser) = 0;

    // Shutdown.
    virtual void detachReader() = 0;
    // Destroys the main window's frame.
    virtual void destroyMainWindow() = 0;
    // The application's destructor: the cursor manager.
    virtual void deleteCursors() = 0;
    // The application's destructor: the main window with the panel, the
    // piles and the command bar.
    virtual void deletePanel() = 0;
    // The application's destructor: the map tick object.
    virtual void deleteMapTick() = 0;

    // The receivers of the host stream above the core, valid once the main
    // panel is built.
    virtual MapMessageSink& mapSink() = 0;
    virtual PanelMessageSink& panelSink() = 0;
    // Where the catalogue's texts are shown, and the names of the creatures
    // its messages name.
    virtual MessageTextSink* messageText() = 0;
    virtual const CreatureNames* creatureNames() = 0;
};

// The player's holdings above the core: the container windows.
class GameHoldings {
  public:
    virtual ~GameHoldings() = default;
    // Makes the holdings; the initialisation calls it once, before the
    // character and the main panel.
    virtual void createHoldings() {}
    // Writes each container window's flags into the preferences and closes them.
    virtual void saveAndCloseWindows() = 0;
    virtual HoldingsMessageSink& holdingsSink() = 0;
};

// The player's character above the core.
class GameCharacter {
  public:
    virtual ~GameCharacter() = default;
    // Makes the character record with its status widgets; once, after the
    // holdings and before the preferences reach the widgets.
    virtual void createCharacter() {}
    virtual CharacterMessageSink& characterSink() = 0;
};

// What gameMain works with; none of it is owned.
struct GameParts {
    GameScreen& screen;
    GameHoldings& holdings;
    GameCharacter& character;
};

constexpr const char gameWindowTitle[] = "Morvane ][ (1201.30)";
constexpr const char gameRegistrySection[] = "MORVANE2";
constexpr const char gameVersion[] = "1201.30";
constexpr const char clientVersionText[] = "V3.36R\n\r";
constexpr uint8_t gameCommandPrefix = 2;
// The application message that ends the main loop.
constexpr uint32_t quitMessage = 1;
// The preferences word cleared at shutdown (record offset 0x54).
constexpr int32_t shutdownClearedWordOffset = 0x54;

class MorvaneApp : public vxapp, public CoreMessageSink {
  public:
    // Starts the toolkit's managers and loads the message catalogue; stores
    // itself in morvaneApp.
    explicit MorvaneApp(GameParts parts);
    // Deletes the game-wide objects in their fixed order, then the toolkit
    // stops; morvaneApp is cleared.
    ~MorvaneApp() override;

    void msghandler(uint32_t message) override;
    // Builds every game-wide object in its fixed order; once only.
    void init();

    // CoreMessageSink.
    void playEffect(int32_t sound, int x, int y, int z) override;
    void playMusic(const char* track) override;
    void stopSound() override;
    bool soundEffectsOn() override;
    bool musicOn() override;
    bool advertisementsOn() override;
    void setAreaCode(int32_t code) override;
    void startCatalogMessage(int message) override;
    bool emitCatalogByte(uint8_t parameter) override;
    void beginAbilitiesList() override;
    void addLearnedAbility(const char* name, uint8_t level, uint8_t flags, int ability) override;
    void endAbilitiesList() override;
    void resetHostPrefs() override;
    void offerHostPrefs(uint32_t mask) override;
    void beginDraw(const Rect& area) override;
    void endDraw() override;
    void postQuitMessage() override;
    bool awaitingFirstRedraw() override { return awaitingRedraw != 0; }
    void clearAwaitingFirstRedraw() override { awaitingRedraw = 0; }

    // Opens the host link and sends the client's version text.
    void openConnection();
    // The parser on the host stream, wired to every receiver.
    HostStreamParser& parser() { return *hostStream; }
    // Null until the initialisation made it.
    const HostStreamParser* streamParser() const { return hostStream.get(); }
    HostByteSink& parserInput() { return *streamInput; }
    HostConnection* hostConnection() const { return connection.get(); }
    CommandSender& commands() { return *commandSender; }
    GameParts& gameParts() { return parts; }

    uint32_t awaitingRedraw = 0;
    uint32_t mainPanelBuilt = 0;
    // ".\data\mtext.fon", "small.fon", "medium.fon", "large.fon".
    std::unique_ptr<Font> messageFonts[4];
    MessageCatalog messageCatalog;

  private:
    GameParts parts;
    std::unique_ptr<HostConnection> connection;
    std::unique_ptr<CommandSender> commandSender;
    std::unique_ptr<HostStreamParser> hostStream;
    std::unique_ptr<HostByteSinkFor<HostStreamParser>> streamInput;
};

// The one application; null before it is made and after it is deleted.
extern MorvaneApp* morvaneApp;

// The message font that Preferences::fontSize chooses: small, medium or
// large; any other value counts as medium.
const Font* chosenMessageFont(const MorvaneApp& app, uint16_t fontSize);

// The game's main: builds the application on parts, runs the main loop until
// a quit, then saves and tears down in the fixed order. Answers 0.
int gameMain(GameParts parts);
// Its two halves around the main loop, for a caller that runs the loop's
// passes itself: the start-up after the application is made (the host link,
// the preferences, the initialisation, the windows shown, the reader
// attached, the first command sent), and the shutdown before it is deleted.
void startGame(MorvaneApp& app);
void stopGame(MorvaneApp& app);
