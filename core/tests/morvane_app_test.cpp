// The game's main routine with a screen that records what it is asked, and
// no communication library: the start-up and shutdown orders, the
// application messages and the message font the preferences choose.
#include "core/host_call_recorder.h"
#include "core/ignored_letters.h"
#include "core/morvane_app.h"
#include "core/preferences.h"
#include "frontend/services/client_size.h"
#include "frontend/services/surface.h"
#include "graphics/grafmap.h"
#include "platform/presenter.h"
#include "platform/registry.h"
#include "toolkit/font.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class RecordingScreen final : public GameScreen {
  public:
    void createCursors() override { note("cursors"); }
    void buildMainPanel(MorvaneApp& app) override {
        note("build panel");
        builtBy = &app;
        fontChosen = chosenMessageFont(app, prefs.fontSize);
    }
    void installMapTick() override { note("map tick"); }
    void openMenuWindow() override { note("menu window"); }
    void showMainWindow() override { note("show"); }
    void restoreInputMode() override { note("input mode"); }
    void clearMarks() override { note("clear marks"); }
    void attachReader(HostConnection*, HostByteSink&) override {
        note("attach reader");
        // A message other than the quit is ignored; the quit ends the loop.
        postAppMessage(morvaneApp, 7);
        // The quit has to be posted from within a screen call, because gameMain does not return to
        // the test until its loop has ended.
        postAppMessage(morvaneApp, quitMessage);
    }
    void detachReader() override { note("detach reader"); }
    // The exit mark goes into the step's text, so the order list also proves that the mark is
    // already 0 when the window is destroyed.
    void destroyMainWindow() override { note("destroy window, exit mark " + std::to_string(prefs.exitMark)); }
    void deleteCursors() override { note("delete cursors"); }
    void deletePanel() override { note("delete panel"); }
    void deleteMapTick() override { note("delete map tick"); }
    MapMessageSink& mapSink() override { return letters; }
    PanelMessageSink& panelSink() override { return letters; }
    // With null here and for the creature names, the run also covers a screen that has neither to
    // offer.
    MessageTextSink* messageText() override { return nullptr; }
    const CreatureNames* creatureNames() override { return nullptr; }

    void note(const std::string& step) { order.push_back(step); }
    std::vector<std::string> order;
    // One recorder serves as both the map sink and the panel sink.
    HostCallRecorder letters;
    MorvaneApp* builtBy = nullptr;
    const Font* fontChosen = nullptr;
};

class RecordingHoldings final : public GameHoldings {
  public:
    // Keeps a reference, so the screen must outlive the holdings; the tests declare the screen
    // first for that reason.
    explicit RecordingHoldings(RecordingScreen& screen) : screen(screen) {}
    void saveAndCloseWindows() override { screen.note("save and close windows"); }
    HoldingsMessageSink& holdingsSink() override { return letters; }
    RecordingScreen& screen;
    IgnoredHoldingsLetters letters;
};

// Puts each test in a folder named after the process id, so test processes running at the same
// time do not share the preferences file that the game writes to its working folder.
class GameMain : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::absolute("game-main-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        previous = fs::current_path();
        fs::current_path(folder);
        platform::registryClear();
        screenWidth = 800;
        screenHeight = 600;
        setClientAreaSize(800, 600);
        setSurfacePresenter(&presenter);
        setApplicationActive(true);
        // The sizes go in as 600, 800, the reverse of setClientAreaSize above. The success values
        // differ too: 1 here, 0 from InitGraphics. If either assertion fails, the test body is
        // skipped but TearDown still runs.
        ASSERT_EQ(StartGraphics(600, 800, 24, nullptr), 1);
        ASSERT_EQ(InitGraphics(), 0);
    }
    void TearDown() override {
        // The presenter is a member of the fixture, so the global pointer to it must be cleared
        // before the fixture is destroyed.
        setSurfacePresenter(nullptr);
        // Leaves the folder before deleting it, so the process is not left in a removed directory.
        // The error code overload keeps a failed deletion from throwing.
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder, previous;
    platform::RecordingPresenter presenter;
};

TEST_F(GameMain, StartsAndShutsDownInTheirOrderAndRunsOnWithoutData) {
    RecordingScreen screen;
    RecordingHoldings holdings(screen);
    AbsentCharacter character;
    testing::internal::CaptureStderr();
    EXPECT_EQ(gameMain(GameParts{screen, holdings, character}), 0);
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::vector<std::string> order = {"cursors",
                                            "build panel",
                                            "map tick",
                                            "menu window",
                                            "show",
                                            "input mode",
                                            "clear marks",
                                            "attach reader",
                                            "detach reader",
                                            "destroy window, exit mark 0",
                                            "save and close windows",
                                            "delete cursors",
                                            "delete panel",
                                            "delete map tick"};
    EXPECT_EQ(screen.order, order);
    EXPECT_EQ(morvaneApp, nullptr);
    // Without the library or the data the run goes on and says so.
    EXPECT_NE(errors.find("running offline"), std::string::npos) << errors;
    // The message must also name the working folder of this run.
    EXPECT_NE(errors.find(folder.string()), std::string::npos) << errors;
    // The preferences are written at exit, with the exit mark cleared.
    EXPECT_TRUE(fs::exists(folder / "morvane.prm"));
    // SetUp cleared the registry, so the version found here was written during this run.
    EXPECT_EQ(platform::registryRead(gameRegistrySection, "Version"), std::string(gameVersion));
}

TEST_F(GameMain, OnlyTheQuitMessageEndsTheLoopAndTheFontSizeChoosesAFont) {
    RecordingScreen screen;
    RecordingHoldings holdings(screen);
    AbsentCharacter character;
    // Allocated by hand because the test checks the global pointer on both sides of the object's
    // life: the constructor sets it and the delete below clears it.
    auto* app = new MorvaneApp(GameParts{screen, holdings, character});
    EXPECT_EQ(morvaneApp, app);
    app->msghandler(2);
    EXPECT_EQ(app->quitCode(), 0);
    app->msghandler(quitMessage);
    EXPECT_EQ(app->quitCode(), 1);

    // The fonts are built from zero bytes of data, since only their addresses are compared.
    static const uint8_t empty[1] = {};
    for (auto& font : app->messageFonts)
        font = std::make_unique<Font>(empty, 0);
    // Sizes 0, 1 and 2 choose fonts 1, 2 and 3. Sizes beyond that fall back to font 2, the choice
    // for size 1, so a stored 0xffff does not index past the array.
    const struct {
        uint16_t size;
        int32_t font;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 2}, {0xffff, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(chosenMessageFont(*app, c.size), app->messageFonts[c.font].get()) << c.size;
    delete app;
    EXPECT_EQ(morvaneApp, nullptr);
}

} // namespace
