// A test game on the window host. Its first word chooses what it does:
//   draw   draws the pattern, records every input event in "events.txt"
//          (with the microsecond it was taken) and ends when asked to quit;
//   lines  does the same with the one-pixel lines in place of the pattern;
//   ends   draws the pattern and ends by itself;
//   stuck  draws the pattern and never ends, whatever it is asked;
//   animates  does as draw, and between events draws a frame every tick
//          (one cell of the checkerboard turns and turns back), as an
//          animating game does;
//   help   does as draw with the help cursor shown, as help mode does.
// It writes "ready" in the working folder (the game folder) once the pattern
// is on the screen, and the front end's trace lines in "trace.txt" there.
// Asked to quit, it draws once more and then saves, as the game's shutdown
// does: "saved" in the game folder.
// Any other word is refused before the window opens.
#include "frontend/host/window_host.h"

#include "frontend/host/probe/probe_pattern.h"
#include "frontend/services/application_link.h"
#include "frontend/services/cursors.h"
#include "frontend/services/front_trace.h"
#include "frontend/services/window_title.h"
#include "frontend/startup/graphics_startup.h"
#include "frontend/startup/input_startup.h"
#include "graphics/event_queue.h"
#include "graphics/fill_rects.h"
#include "graphics/grafport.h"
#include "graphics/pen.h"
#include "graphics/pointer.h"
#include "graphics/screen_draw.h"
#include "platform/diagnostic.h"
#include "platform/idle_wait.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace {

std::atomic<int32_t> quitCode{0};
std::atomic<int32_t> applicationExists{0};
int32_t probeAppGone() {
    return applicationExists.load() ? 0 : 1;
}
void probeQuit() {
    quitCode.store(1);
}

// The pattern, drawn through the kernel rectangle by rectangle.
void drawPattern() {
    BeginScreenDraw();
    for (int16_t x = 0; x < 800; x += probeStripeWidth) {
        const rect band{x, 0, static_cast<int16_t>(x + probeStripeWidth), probeStripeHeight};
        PenColor(probePatternColour(x, 0));
        PaintRect(&band);
    }
    for (int16_t y = probeStripeHeight; y < 600; y += probeCellSize)
        for (int16_t x = 0; x < 800; x += probeCellSize) {
            const rect cell{x, y, static_cast<int16_t>(x + probeCellSize),
                            static_cast<int16_t>(y + probeCellSize)};
            PenColor(probePatternColour(x, y));
            PaintRect(&cell);
        }
    EndScreenDraw();
}

// The lines, over black.
void drawLines() {
    BeginScreenDraw();
    const rect screen{0, 0, 800, 600};
    PenColor(0);
    PaintRect(&screen);
    PenColor(probeLineColour);
    for (int16_t x = 0; x < 800; x += probeLineStep) {
        const rect line{x, 0, static_cast<int16_t>(x + 1), probeStripeHeight};
        PaintRect(&line);
    }
    for (int16_t y = probeStripeHeight; y < 600; y += probeLineStep) {
        const rect line{0, y, 800, static_cast<int16_t>(y + 1)};
        PaintRect(&line);
    }
    EndScreenDraw();
}

void writeFile(const char* name, const char* text) {
    if (std::FILE* file = std::fopen(name, "w")) {
        std::fputs(text, file);
        std::fclose(file);
    }
}

// The game folder's trace file, named before the host makes the folder.
std::string traceFile;
std::mutex traceLock;
void appendTrace(const char* line) {
    std::lock_guard<std::mutex> guard(traceLock);
    if (std::FILE* file = std::fopen(traceFile.c_str(), "a")) {
        std::fprintf(file, "%s\n", line);
        std::fclose(file);
    }
}

// One frame of the animation: the first cell of the checkerboard in its
// own colour or the other cells' colour, by turns.
void drawFrame(int32_t frame) {
    BeginScreenDraw();
    const rect cell{0, probeStripeHeight, probeCellSize,
                    static_cast<int16_t>(probeStripeHeight + probeCellSize)};
    PenColor(probePatternColour(frame % 2 ? probeCellSize : 0, probeStripeHeight));
    PaintRect(&cell);
    EndScreenDraw();
}

} // namespace

int gameMain(int argumentCount, char** arguments) {
    const char* mode = argumentCount > 1 ? arguments[1] : "draw";
    const bool animates = std::strcmp(mode, "animates") == 0;
    setApplicationLink({probeAppGone, probeQuit});
    applicationExists.store(1);
    BXISetWindowTitle("morvane host probe");
    BXIGraphicsStartup(0);
    BXIInitMouse(0);
    EventQueue(1);
    SetEventMask(0x1F);
    TrackCursor(1);
    if (std::strcmp(mode, "lines") == 0)
        drawLines();
    else
        drawPattern();
    if (std::strcmp(mode, "help") == 0)
        BXISetHelpCursor();
    writeFile("ready", mode);

    if (std::strcmp(mode, "ends") == 0) {
        applicationExists.store(0);
        return 0;
    }
    std::FILE* events = std::fopen("events.txt", "w");
    int32_t frame = 0;
    while (quitCode.load() == 0 || std::strcmp(mode, "stuck") == 0) {
        eventRecord event{};
        if (KeyEvent(0, &event) == 1 && events) {
            // The last column is the moment the record was taken, for latency figures.
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::fprintf(events, "%d %d %d %d %d %d %d %lld\n", event.kind, event.key, event.scanCode,
                         event.modifiers, event.buttons, event.x, event.y,
                         static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
            std::fflush(events);
        } else if (animates) {
            platform::idleWaitUntilNextTick();
            drawFrame(++frame);
        } else {
            // As the game's loop waits with nothing due: until input or a quit.
            platform::idleWaitTicks(platform::idleWaitWithoutEnd);
        }
    }
    if (events)
        std::fclose(events);
    drawPattern();
    writeFile("saved", mode);
    applicationExists.store(0);
    return 0;
}

int main(int argc, char** argv) {
    constexpr const char* programName = "morvane-host-probe";
    platform::setDiagnosticProgramName(programName);
    if (argc > 1 && std::strcmp(argv[1], "draw") != 0 && std::strcmp(argv[1], "lines") != 0 &&
        std::strcmp(argv[1], "ends") != 0 && std::strcmp(argv[1], "stuck") != 0 &&
        std::strcmp(argv[1], "animates") != 0 && std::strcmp(argv[1], "help") != 0) {
        platform::diagnostic("unknown mode %s (modes: draw, lines, ends, stuck, animates, help)", argv[1]);
        return 2;
    }
    if (const char* home = std::getenv("MORVANE_HOME")) {
        traceFile = std::string(home) + "/trace.txt";
        setFrontTraceSink(appendTrace);
    }
    return hostMain(argc, argv, programName);
}
