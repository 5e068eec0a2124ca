// Window thread, game thread and signal thread of the Linux front end.
// SIGTERM, SIGINT and SIGHUP (the terminal closed) stand for the outside's
// request to close, at every stage:
// the first ends a start that has not reached the game, or asks the game to
// quit and gives it the close's 15 seconds; a second ends the process a
// second later. A lost display asks the game to quit in the same way.
#include "frontend/host/window_host.h"

#include "frontend/host/cursor_pictures.h"

#include "frontend/host/command_line.h"
#include "frontend/host/display_loss.h"
#include "frontend/host/game_folder.h"
#include "frontend/host/game_main.h"
#include "frontend/host/sdl_input.h"
#include "frontend/host/window_screen.h"
#include "frontend/host/window_wait.h"
#include "frontend/host/windows1252.h"
#include "frontend/services/application_link.h"
#include "frontend/services/client_size.h"
#include "frontend/services/cursors.h"
#include "frontend/services/front_trace.h"
#include "frontend/services/process_exit.h"
#include "frontend/services/registry_settings.h"
#include "frontend/services/surface.h"
#include "frontend/services/window_requests.h"
#include "frontend/services/window_title.h"
#include "frontend/sound/sdl_log.h"
#include "frontend/sound/sound_services.h"
#include "graphics/grafmap.h"
#include "platform/diagnostic.h"
#include "toolkit/vx_app.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <pthread.h>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

constexpr int32_t logicalWidth = 800;
constexpr int32_t logicalHeight = 600;

// Shared between the threads as whole words.
std::atomic<bool> gameThreadRunning{false};
std::atomic<int32_t> processExitCode{0};
std::atomic<bool> requestsQueued{false};
std::atomic<bool> gameReached{false}; // the start has got as far as the game thread
std::atomic<bool> displayLost{false};
std::atomic<bool> gameThreadCaught{false}; // the game thread found the display lost and waits there
thread_local bool onGameThread = false;

// What the other threads hand to the window thread: one bit of each kind,
// taken by the window thread after its wait. They wake it through a
// descriptor of the host's own (window_wait.h): no thread but the window
// thread calls into the display.
enum HostEvent : uint32_t { presentWaiting, requestsWaiting, gameEnded, closeRequested };
std::atomic<uint32_t> hostEventsWaiting{0};

void pushHostEvent(HostEvent which) {
    hostEventsWaiting.fetch_or(1u << which);
    wakeWindowThread();
}

void wakeForPresent() {
    pushHostEvent(presentWaiting);
}

void wakeForRequests() {
    if (!requestsQueued.exchange(true))
        pushHostEvent(requestsWaiting);
}

using Clock = std::chrono::steady_clock;

// Polls until the game thread has ended or the time is up: true when it ended.
bool waitForGameThread(std::chrono::milliseconds bound) {
    const auto until = Clock::now() + bound;
    while (gameThreadRunning.load() && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !gameThreadRunning.load();
}

// The game thread's body: the arguments, the game's main, the hand-over.
void runGameThread(std::string commandLine) {
    onGameThread = true;
    auto arguments = std::make_unique<GameArguments>();
    splitCommandLine(commandLine.c_str(), *arguments);
    gameMain(arguments->count, arguments->pointers);
    arguments.reset();
    frontTrace("** APP - Forcing a BXIProcessExit **");
    BXIProcessExit(0);
}

// Blocks the closing signals in every thread made from here on; one thread
// takes them with sigwait.
sigset_t closingSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

// Asks the game to quit, again at each step until an application exists to
// take it, and waits within the close's bound until the game thread has
// ended or step (one step's wait) answers true; a game thread still running
// at the bound ends the process.
template <typename Step> void quitGameWithinCloseBound(Step step) {
    bool asked = requestApplicationQuit() != 0;
    const auto until = Clock::now() + std::chrono::milliseconds(closeWaitMilliseconds);
    while (gameThreadRunning.load()) {
        if (step())
            return;
        if (!asked)
            asked = requestApplicationQuit() != 0;
        if (Clock::now() >= until && gameThreadRunning.load()) {
            frontDiagnostic("the game thread did not end");
            std::_Exit(hostExitGameStuck);
        }
    }
}

// The display has gone, in whichever thread found it (inside the X library,
// which must not be returned to): the window thread, since no other thread
// of the host's calls into the display, unless a game's own code does. The
// first gives the game the close's bound to
// quit, then ends the process without exit routines: they would destroy
// what the threads still running use. A later one waits for that end.
[[noreturn]] void endForLostDisplay() {
    if (displayLost.exchange(true)) {
        if (onGameThread)
            gameThreadCaught.store(true);
        for (;;)
            ::pause();
    }
    frontDiagnostic("the connection to the display was lost");
    if (!gameReached.load())
        std::_Exit(hostExitStartFailed);
    // A game thread caught inside the X library can end no more.
    if (!onGameThread)
        quitGameWithinCloseBound([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return gameThreadCaught.load();
        });
    std::_Exit(hostExitDisplayLost);
}

// The second closing signal ends the process, a second later when the game
// still runs by then.
[[noreturn]] void endBySecondSignal(int signalNumber) {
    std::this_thread::sleep_for(std::chrono::milliseconds(secondSignalGraceMilliseconds));
    std::_Exit(128 + signalNumber);
}

void takeSignals(sigset_t set) {
    int signalNumber = 0;
    while (sigwait(&set, &signalNumber) != 0) {
    }
    shutdownRequested.store(true);
    if (!gameReached.load()) {
        // Nothing of the game exists yet: the start ends here, wherever it waits.
        frontDiagnostic("the start was ended by signal %d", signalNumber);
        std::_Exit(hostExitStartFailed);
    }
    pushHostEvent(closeRequested);
    // The application may still be starting.
    quitGameWithinCloseBound([&set] {
        const timespec step{0, 100 * 1000 * 1000};
        const int second = sigtimedwait(&set, nullptr, &step);
        if (second > 0)
            endBySecondSignal(second);
        return false;
    });
    // The game has ended; the window thread is on its way out.
    while (sigwait(&set, &signalNumber) != 0) {
    }
    endBySecondSignal(signalNumber);
}

SDL_SystemCursor systemCursorOf(int32_t id) {
    static const std::map<int32_t, SDL_SystemCursor> cursors = {
        {systemArrowCursor, SDL_SYSTEM_CURSOR_ARROW},
        {systemTextCursor, SDL_SYSTEM_CURSOR_IBEAM},
        {systemWaitCursor, SDL_SYSTEM_CURSOR_WAIT},
        {systemCrossCursor, SDL_SYSTEM_CURSOR_CROSSHAIR},
        {32642, SDL_SYSTEM_CURSOR_SIZENWSE},
        {32643, SDL_SYSTEM_CURSOR_SIZENESW},
        {32644, SDL_SYSTEM_CURSOR_SIZEWE},
        {32645, SDL_SYSTEM_CURSOR_SIZENS},
        {32646, SDL_SYSTEM_CURSOR_SIZEALL},
        {32648, SDL_SYSTEM_CURSOR_NO},
        {systemHandCursor, SDL_SYSTEM_CURSOR_HAND},
        {32650, SDL_SYSTEM_CURSOR_WAITARROW},
    };
    auto found = cursors.find(id);
    return found == cursors.end() ? SDL_SYSTEM_CURSOR_ARROW : found->second;
}

// The window and what the window thread keeps of it.
class MainWindow {
  public:
    bool open() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        routeSdlLog();
        if (sdl.open("", logicalWidth, logicalHeight, SDL_WINDOW_SHOWN) != WindowOpening::opened) {
            frontDiagnostic("%s", sdl.failure.c_str());
            return false;
        }
        return true;
    }

    ~MainWindow() {
        for (auto& [id, cursor] : systemCursors)
            SDL_FreeCursor(cursor);
        for (auto& [name, cursor] : pictureCursors)
            SDL_FreeCursor(cursor);
    }

    void show(const SDL_Rect* area = nullptr) { sdl.show(area); }

    void applyRequests() {
        requestsQueued.store(false);
        if (const uint32_t generation = windowTitleGeneration(); generation != titleGeneration) {
            titleGeneration = generation;
            SDL_SetWindowTitle(sdl.window, utf8FromWindows1252(windowTitle()).c_str());
        }
        const CursorRequest request = currentCursorRequest();
        if (request.generation == cursorGeneration)
            return;
        cursorGeneration = request.generation;
        SDL_ShowCursor(request.displayCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
        if (SDL_Cursor* cursor = cursorFor(request.choice))
            SDL_SetCursor(cursor);
    }

    SdlWindow sdl;

  private:
    SDL_Cursor* cursorFor(const CursorChoice& choice) {
        // Pictures of our own are kept by name, a system cursor's by "#" and its identifier.
        const std::string key = choice.name.empty() ? "#" + std::to_string(choice.systemId) : choice.name;
        if (auto found = pictureCursors.find(key); found != pictureCursors.end())
            return found->second;
        if (auto picture = pictureOfChoice(choice)) {
            SDL_Surface* image =
                SDL_CreateRGBSurfaceWithFormatFrom(picture->pixels.data(), picture->width, picture->height,
                                                   32, picture->width * 4, SDL_PIXELFORMAT_ARGB8888);
            SDL_Cursor* cursor = image ? SDL_CreateColorCursor(image, picture->hotX, picture->hotY) : nullptr;
            SDL_FreeSurface(image);
            if (cursor) {
                pictureCursors[key] = cursor;
                return cursor;
            }
        }
        // A name without a picture yet shows the arrow.
        return systemCursor(choice.name.empty() ? choice.systemId : systemArrowCursor);
    }

    SDL_Cursor* systemCursor(int32_t id) {
        const SDL_SystemCursor which = systemCursorOf(id);
        if (auto found = systemCursors.find(which); found != systemCursors.end())
            return found->second;
        SDL_Cursor* cursor = SDL_CreateSystemCursor(which);
        if (cursor)
            systemCursors[which] = cursor;
        return cursor;
    }

    uint32_t titleGeneration = 0;
    uint32_t cursorGeneration = 0;
    std::map<SDL_SystemCursor, SDL_Cursor*> systemCursors;
    std::map<std::string, SDL_Cursor*> pictureCursors;
};

// The identity-palette setting is kept for the settings file's sake ("0" when
// missing); a 24-bit window has no palette to realise.
void readIdentitySetting() {
    char setting[registryBufferSize] = "0";
    if (BXIGetRegStr("FRONTEND", "IDENTITY_PALETTE", setting) != 0)
        BXISetRegStr("FRONTEND", "IDENTITY_PALETTE", "0");
}

} // namespace

void BXIProcessExit(int32_t code) {
    processExitCode.store(code);
    gameThreadRunning.store(false);
    pushHostEvent(gameEnded);
}

int hostMain(int argc, char** argv, const char* programName) {
    platform::setDiagnosticProgramName(programName);
    std::signal(SIGPIPE, SIG_IGN);
    const sigset_t signals = closingSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    if (!openWindowWake()) {
        frontDiagnostic("cannot make the window thread's wake-up: %s", std::strerror(errno));
        return hostExitStartFailed;
    }
    std::thread(takeSignals, signals).detach();
    watchForLostDisplay(endForLostDisplay);

    if (!enterGameFolder())
        return hostExitStartFailed;

    auto window = std::make_unique<MainWindow>();
    if (!window->open())
        return hostExitStartFailed;
    readIdentitySetting();
    defineGameCursorPictures();
    screenWidth = logicalWidth;
    screenHeight = logicalHeight;
    setClientAreaSize(logicalWidth, logicalHeight);
    WindowScreen screen(logicalWidth, logicalHeight, wakeForPresent);
    screen.updateWholeTexture(window->sdl.texture);
    window->show();
    setSurfacePresenter(&screen);
    setApplicationActive(true);
    setWindowRequestNotifier(wakeForRequests);
    frontTrace("Width = %d, Height = %d", logicalWidth, logicalHeight);
    StartGraphics(logicalHeight, logicalWidth, 24, screen.surfacePixels());

    // Closing asks the toolkit's application object to quit; a game may
    // install a link of its own.
    setApplicationLink({appGone, bxiquit});

    BXIAAPlayCleanupWait();
    int32_t exitStatus = hostExitNormal;
    std::thread gameThread;
    gameThreadRunning.store(true);
    gameReached.store(true);
    try {
        gameThread = std::thread(runGameThread, commandLineOf(argc, argv));
    } catch (const std::system_error& error) {
        gameThreadRunning.store(false);
        frontDiagnostic("Thread Error: %d", error.code().value());
        exitStatus = hostExitStartFailed;
    }

    WindowWait displayWait(window->sdl.window);
    SdlInput input;
    bool closing = false;
    bool waited = false;
    const auto closeWindow = [&] {
        frontTrace("WM_CLOSE : Calling Close (Application)");
        if (gameThreadRunning.load()) {
            requestApplicationQuit();
            waitForGameThread(std::chrono::milliseconds(closeWaitMilliseconds));
            waited = true;
        }
        closing = true;
    };
    // What the other threads handed over since the last look.
    const auto takeHostEvents = [&] {
        const uint32_t waiting = hostEventsWaiting.exchange(0);
        const auto handed = [waiting](HostEvent which) { return (waiting >> which & 1) != 0; };
        if (handed(presentWaiting))
            if (SDL_Rect area; screen.updateTexture(window->sdl.texture, &area))
                window->show(&area);
        if (handed(requestsWaiting))
            window->applyRequests();
        if (handed(closeRequested)) {
            // Without a game thread (it could not be made) the window just closes.
            if (gameThreadRunning.load())
                requestApplicationQuit();
            else
                closing = true;
        }
        if (handed(gameEnded))
            closing = true;
    };
    const auto handle = [&](const SDL_Event& event) {
        if (event.type == SDL_QUIT) {
            closeWindow();
        } else if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                screen.updateWholeTexture(window->sdl.texture);
                window->show();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: {
                setApplicationActive(true);
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                const SDL_Point place = window->sdl.pictureCoordinates(x, y);
                input.activated(place.x, place.y);
                break;
            }
            case SDL_WINDOWEVENT_FOCUS_LOST:
                setApplicationActive(false);
                input.deactivated();
                break;
            case SDL_WINDOWEVENT_CLOSE:
                closeWindow();
                break;
            default:
                break;
            }
        } else {
            input.handle(event);
        }
    };
    // SDL's events are taken without waiting inside SDL: the wait is the
    // window thread's own, on the display and the other threads' wake-ups.
    while (!closing) {
        takeHostEvents();
        SDL_Event event;
        while (!closing && SDL_PollEvent(&event))
            handle(event);
        if (closing)
            break;
        input.eventsDrained();
        displayWait.wait();
    }

    // The loop ended while the game runs on: ask once more, within a bound.
    if (gameThreadRunning.load() && !waited && requestApplicationQuit())
        waitForGameThread(std::chrono::milliseconds(loopEndWaitTicks * 10));
    if (gameThreadRunning.load()) {
        // A thread cannot be stopped from outside: the process ends here.
        frontDiagnostic("the game thread did not end");
        std::_Exit(hostExitGameStuck);
    }
    if (gameThread.joinable()) {
        gameThread.join();
        frontTrace("** APP - ThreadShutdown Normal");
    }
    BXISoundShutdown();
    setWindowRequestNotifier(nullptr);
    setSurfacePresenter(nullptr);
    // The other threads' wake-ups write only the host's own descriptor: the
    // window goes while they may still come.
    window.reset();
    return exitStatus != hostExitNormal ? exitStatus : processExitCode.load();
}
