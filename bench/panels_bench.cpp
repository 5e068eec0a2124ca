// The message window's costs beside the kernel drawing the same text
// directly: flushing a full 150-line store to the window (the redraw of the
// off-screen buffer and its copy to the screen), and host text appended a
// character at a time with a flush at the end of each message, in
// characters a second. Both use the kernel's built-in font.
#include "bench/ratio_reporter.h"
#include "bench/toolkit_bench_support.h"
#include "graphics/copy_blit.h"
#include "graphics/pen.h"
#include "graphics/text.h"
#include "panels/message_window.h"
#include "toolkit/drawing.h"
#include "toolkit/font.h"
#include "toolkit/shell_kinds.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int32_t windowWidth = 226, textHeight = 149, arrowHeight = 21;
constexpr int32_t windowHeight = textHeight + 2 * arrowHeight;
constexpr uint32_t colours[4] = {0x000000, 0x0000ff, 0xc00000, 0x006000};

// Host messages of words, 40 to 120 characters each.
std::vector<std::string> messages(int32_t count) {
    std::vector<std::string> out;
    uint32_t state = 5;
    for (int32_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        const size_t length = 40 + (state >> 16) % 81;
        std::string message;
        while (message.size() < length) {
            state = state * 1103515245u + 12345u;
            message += std::string(2 + (state >> 16) % 8, static_cast<char>('a' + (state >> 8) % 26)) + ' ';
        }
        message.resize(length);
        out.push_back(message);
    }
    return out;
}

struct Scene {
    Scene() {
        toolkit_bench::application();
        shell = new VXPlainShell(0, 0);
        window = new MessageWindow(nullptr, windowWidth, textHeight, 150, &builtIn, windowWidth, arrowHeight,
                                   "DOBS", 2317, 2307, 2315, 13, 21);
        shell->add(window);
        shell->createFrame(556, 215);
        for (size_t i = 0; i < text.size(); ++i) {
            window->appendText("\r", 0, false);
            window->appendText(text[i].c_str(), colours[i % 4], false);
        }
        window->flush();
        preparePort(&port);
        initOffscreenGrafmap(&map, windowWidth, windowHeight, 1);
        bindPortToGrafmap(&port, &map);
        selectPort(toolkitScreenPort);
    }
    Font builtIn{nullptr, 0};
    std::vector<std::string> text = messages(200);
    VXPlainShell* shell = nullptr;
    MessageWindow* window = nullptr;
    grafmap map{};
    grafport port{};
};

Scene& scene() {
    static Scene* made = new Scene;
    return *made;
}

// The baseline of both: the kernel draws lines of text into an off-screen
// buffer of the window's size and copies it to the screen.
void kernelDraw(Scene& s, const std::vector<const std::string*>& lines, int32_t lineHeight) {
    selectPort(&s.port);
    eraseRectWhite(Rect(0, 0, windowWidth - 1, windowHeight - 1), messageBackColour);
    selectFont(&s.builtIn);
    RasterOp(16);
    BackColor(messageBackColour);
    for (size_t i = 0; i < lines.size(); ++i) {
        PenColor(colours[i % 4]);
        MoveTo(13, static_cast<int16_t>(21 + i * lineHeight));
        DrawString(lines[i]->c_str());
    }
    RasterOp(0);
    const rect source{0, 0, windowWidth, windowHeight};
    const rect target{556, 215, 556 + windowWidth, 215 + windowHeight};
    CopyBlit(&s.port, toolkitScreenPort, &source, &target);
    selectPort(toolkitScreenPort);
}

void flushFullStore(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        messageRedrawPending = 1;
        s.window->flush();
        benchmark::ClobberMemory();
    }
}

// The lines the full window shows: the newest 12 pieces of 40 characters.
void kernelDrawsTheVisibleLines(benchmark::State& state) {
    Scene& s = scene();
    const int32_t lineHeight = s.builtIn.lineHeight();
    std::vector<std::string> pieces;
    for (int32_t i = 0; i < s.window->visibleLines(); ++i)
        pieces.push_back(s.text[static_cast<size_t>(i)].substr(0, 40));
    std::vector<const std::string*> lines;
    for (const std::string& piece : pieces)
        lines.push_back(&piece);
    for (auto _ : state) {
        kernelDraw(s, lines, lineHeight);
        benchmark::ClobberMemory();
    }
}

// One message a character at a time, then the flush at its end, as the
// host stream parser does.
void appendCharacters(benchmark::State& state) {
    Scene& s = scene();
    size_t next = 0;
    int64_t characters = 0;
    for (auto _ : state) {
        const std::string& message = s.text[next++ % s.text.size()];
        s.window->appendChar('\r', 0, false);
        for (char c : message)
            s.window->appendChar(c, 0, false);
        s.window->flush();
        characters += static_cast<int64_t>(message.size()) + 1;
    }
    state.SetItemsProcessed(characters);
}

// The same message drawn by the kernel on one line and the window copied.
void kernelDrawsTheMessage(benchmark::State& state) {
    Scene& s = scene();
    size_t next = 0;
    int64_t characters = 0;
    const int32_t lineHeight = s.builtIn.lineHeight();
    for (auto _ : state) {
        const std::string& message = s.text[next++ % s.text.size()];
        kernelDraw(s, {&message}, lineHeight);
        characters += static_cast<int64_t>(message.size()) + 1;
    }
    state.SetItemsProcessed(characters);
}

BENCHMARK(flushFullStore);
BENCHMARK(kernelDrawsTheVisibleLines);
BENCHMARK(appendCharacters);
BENCHMARK(kernelDrawsTheMessage);

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    reporter.compare("flushFullStore", "kernelDrawsTheVisibleLines");
    reporter.compare("appendCharacters", "kernelDrawsTheMessage");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double flush = reporter.timeOf("flushFullStore"),
                 kernel = reporter.timeOf("kernelDrawsTheVisibleLines");
    if (flush > 0 && kernel > 0)
        std::printf(
            "flush of a full 150-line store: %.1f us, the kernel drawing its 12 lines %.1f us (%.2fx)\n",
            flush / 1000, kernel / 1000, flush / kernel);
    benchmark::Shutdown();
    return 0;
}
