// Fuzz target: the FLIC player reading every frame of arbitrary files into a
// small screen, with colour maps collected.
#include "resources/flic_player.h"
#include "resources/fuzz/fuzz_support.h"

namespace {

constexpr int32_t screenSide = 64;
// More frames than any small input holds whole.
constexpr int32_t maxFrames = 1000;

uint8_t collected[256 * 3];

void collectColours(void*, int32_t first, int32_t count, const uint8_t* colours, int32_t levels) {
    for (int32_t component = 0; component < count * 3; ++component)
        collected[first * 3 + component] = flicColorComponent(colours[component], levels);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::startKernel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = fuzz_support::inputFile(".flc", data, size);
    flicFile flic;
    if (name.empty() || flicOpenFile(&flic, name.c_str()) != 0)
        return 0;
    // Positions off the screen's corner come from two header bytes that the player does not read.
    flic.x = static_cast<int8_t>(data[100]);
    flic.y = static_cast<int8_t>(data[101]);
    static uint8_t pixels[screenSide * screenSide];
    flicScreen screen;
    flicScreenInit(&screen, pixels, screenSide, screenSide);
    screen.colorSetter = collectColours;
    for (int32_t frame = 0; frame < maxFrames && flicReadFrame(&flic, &screen) >= 0; ++frame) {
    }
    flicClose(&flic);
    return 0;
}
