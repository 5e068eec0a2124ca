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
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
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
std::atomic<int32_t> destroyState{0};
std::atomic<bool> requestsQueued{false};
std::atomic<uint32_t> hostEventBase{0}; // 0 until SDL is up
std::atomic<bool> gameReached{false};   // the start has got as far as the game thread
std::atomic<bool> displayLost{false};
std::atomic<bool> gameThreadCaught{false}; // the game thread found the display lost and waits there
thread_local bool onGameThread = false;

// Wakes the window thread where SDL's event wait cannot block (drivers
// without input, whose wait polls every millisecond). The signal thread may
// still push while the process exits, so the two are never destroyed: no
// exit-time destructor runs under its notify.
std::mutex& hostWakeLock = *new std::mutex;
std::condition_variable& hostWake = *new std::condition_variable;
bool hostEventPushed = false; // guarded by hostWakeLock

enum HostEvent : uint32_t { presentWaiting, requestsWaiting, gameEnded, closeRequested, hostEventCount };

// SDL's wake-up of a push goes to the window, and one destroyed under it
// gives an X error that ends the process: the window is destroyed only once
// no push is under way, and none begins after (hostEventBase 0). The push
// itself, which writes to the display, is made under no lock: a thread that
// learns there that the display has gone never comes back, and gives back
// its push before it stops.
std::mutex& pushStateLock = *new std::mutex;
std::condition_variable& pushEnded = *new std::condition_variable;
int32_t pushesUnderWay = 0; // guarded by pushStateLock
thread_local bool pushingHere = false;

// The longest the window's destruction waits for the pushes under way.
constexpr std::chrono::milliseconds pushEndWait{1000};

// The base of the host's events when a push may begin (SDL is up and the
// display there), and the push is counted; else 0.
uint32_t beginPush() {
    std::lock_guard<std::mutex> guard(pushStateLock);
    // Without a display SDL's wake-up would reach the X library again.
    const uint32_t base = hostEventBase.load();
    if (base == 0 || displayLost.load())
        return 0;
    ++pushesUnderWay;
    pushingHere = true;
    return base;
}

void endPush() {
    {
        std::lock_guard<std::mutex> guard(pushStateLock);
        --pushesUnderWay;
        pushingHere = false;
    }
    pushEnded.notify_all();
}

// Lets no push begin from now on and waits, within its bound, until those
// under way have ended: true when they have.
bool stopPushes() {
    std::unique_lock<std::mutex> guard(pushStateLock);
    hostEventBase.store(0);
    return pushEnded.wait_for(guard, pushEndWait, [] { return pushesUnderWay == 0; });
}

void pushHostEvent(HostEvent which) {
    const uint32_t base = beginPush();
    if (base == 0)
        return;
    SDL_Event event{};
    event.type = base + which;
    SDL_PushEvent(&event);
    endPush();
    {
        std::lock_guard<std::mutex> guard(hostWakeLock);
        hostEventPushed = true;
    }
    hostWake.notify_one();
}

// The next SDL event; input hears when the queue has been emptied. Where
// SDL's wait would poll, the window thread sleeps until the game or the
// signal thread pushes one of the host's events.
bool nextEvent(SDL_Event& event, bool sdlWaitBlocks, SdlInput& input) {
    for (;;) {
        if (SDL_PollEvent(&event))
            return true;
        input.eventsDrained();
        if (sdlWaitBlocks)
            return SDL_WaitEvent(&event) != 0;
        std::unique_lock<std::mutex> guard(hostWakeLock);
        hostWake.wait(guard, [] { return hostEventPushed; });
        hostEventPushed = false;
    }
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
// which must not be returned to). The first gives the game the close's bound to
// quit, then ends the process without exit routines: they would destroy
// what the threads still running use. A later one waits for that end.
[[noreturn]] void endForLostDisplay() {
    // A push of this thread's ends here, for the window's destruction.
    if (pushingHere)
        endPush();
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
        const uint32_t base = SDL_RegisterEvents(hostEventCount);
        if (base == static_cast<uint32_t>(-1))
            return false;
        hostEventBase.store(base);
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

// Reachable till the process ends: not a leak.
MainWindow* windowLeftForTheEnd = nullptr;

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

    // SDL's drivers without input have no blocking wait.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool sdlWaitBlocks =
        !driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0);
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
    while (!closing) {
        SDL_Event event;
        if (!nextEvent(event, sdlWaitBlocks, input))
            break;
        const uint32_t base = hostEventBase.load();
        if (event.type == base + presentWaiting) {
            if (SDL_Rect area; screen.updateTexture(window->sdl.texture, &area))
                window->show(&area);
        } else if (event.type == base + requestsWaiting) {
            window->applyRequests();
        } else if (event.type == base + gameEnded) {
            closing = true;
        } else if (event.type == base + closeRequested) {
            // Without a game thread (it could not be made) the window just closes.
            if (gameThreadRunning.load())
                requestApplicationQuit();
            else
                closing = true;
        } else if (event.type == SDL_QUIT) {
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
    }
    destroyState.store(1);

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
    // A push still under way at the bound keeps the window for the process's end.
    if (stopPushes())
        window.reset();
    else
        windowLeftForTheEnd = window.release();
    destroyState.store(2);
    return exitStatus != hostExitNormal ? exitStatus : processExitCode.load();
}
