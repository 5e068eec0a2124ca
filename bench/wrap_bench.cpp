// Wrapped text: 150 lines of 200 characters of words drawn by drawWrappedText
// with the kernel's built-in font, beside drawing the same lines, split
// beforehand, with DrawText at their places. Prints our figure over the
// baseline's: what the breaking rule costs on top of drawing.
#include "bench/ratio_reporter.h"
#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "graphics/pen.h"
#include "graphics/text.h"
#include "toolkit/font_text.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int32_t lineCount = 150, lineLength = 200;
// The built-in font: 5 pixels a character, 8 a line.
constexpr int32_t charWidth = 5, lineHeight = 8;
// Room for 200 characters and a little more, so that every line breaks at its last blank.
constexpr int32_t boxWidth = lineLength * charWidth + 3, boxHeight = lineCount * lineHeight + 2;

// 150 lines of words, each line exactly 200 characters ending in a blank.
std::vector<std::string> lines() {
    std::vector<std::string> out;
    uint32_t state = 17;
    for (int32_t i = 0; i < lineCount; ++i) {
        std::string line;
        while (true) {
            state = state * 1103515245u + 12345u;
            const size_t word = 2 + (state >> 16) % 9;
            if (line.size() + word + 1 > size_t(lineLength))
                break;
            line += std::string(word, char('a' + (state >> 8) % 26)) + ' ';
        }
        line.resize(lineLength, ' ');
        line.back() = ' ';
        out.push_back(line);
    }
    return out;
}

struct Scene {
    Scene() {
        ok = StartGraphics(600, 800, 24, nullptr) == 1 && InitGraphics() == 0;
        toolkitScreenPort = theGrafPort;
        for (const std::string& line : split)
            text += line;
        preparePort(&port);
        initOffscreenGrafmap(&map, boxWidth + 8, boxHeight + 8, 1);
        bindPortToGrafmap(&port, &map);
        selectPort(&port);
    }
    bool ok = false;
    std::vector<std::string> split = lines();
    std::string text;
    grafmap map{};
    grafport port{};
    Font builtIn{nullptr, 0};
};

Scene& scene() {
    static Scene made;
    return made;
}

void wrappedText(benchmark::State& state) {
    Scene& s = scene();
    const FontText text(s.text.c_str(), &s.builtIn);
    const Rect box{0, 0, boxWidth - 1, boxHeight - 1};
    for (auto _ : state) {
        drawWrappedText(text, box, alignLeft, 0xFFFFFF, box);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * lineCount * lineLength);
}

void presplitLines(benchmark::State& state) {
    Scene& s = scene();
    selectFont(&s.builtIn);
    for (auto _ : state) {
        PenColor(0xFFFFFF);
        RasterOp(16);
        for (int32_t i = 0; i < lineCount; ++i) {
            MoveTo(0, static_cast<int16_t>(i * lineHeight));
            DrawText(s.split[i].c_str(), 0, lineLength - 1);
        }
        RasterOp(0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * lineCount * lineLength);
}

BENCHMARK(wrappedText);
BENCHMARK(presplitLines);

} // namespace

int main(int argc, char** argv) {
    initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.timeOf("wrappedText"), baseline = reporter.timeOf("presplitLines");
    if (ours > 0 && baseline > 0)
        std::printf("150 lines of 200 characters: drawWrappedText %9.0f ns  pre-split DrawText %9.0f ns "
                    "(ratio %.2f)\n",
                    ours, baseline, ours / baseline);
    benchmark::Shutdown();
    return 0;
}
