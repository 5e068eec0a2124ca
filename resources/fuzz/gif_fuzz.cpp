// Fuzz target: the GIF decoder on arbitrary input in 8-bit mode (with and
// without a target palette) and 24-bit mode, each image composed and stepped.
#include "resources/fuzz/fuzz_support.h"
#include "resources/gif_decoder.h"
#include "resources/gif_palette.h"

#include <cstdlib>
#include <cstring>

namespace {

void loadAndPlay(const uint8_t* data, size_t size, uint8_t flags, bool targetPalette) {
    gifImage image{};
    image.flags = flags;
    image.input = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size)
        std::memcpy(image.input, data, size);
    image.inputSize = static_cast<int32_t>(size);
    if (targetPalette) {
        image.palette = makeDefaultGifPalette(flags).release();
        image.paletteCount = gifMaxPaletteCount;
    }
    if (readGifImage(&image) && int64_t{image.width} * image.height <= fuzz_support::maxComposedPixels) {
        gifComposeFrame(&image, nullptr);
        for (int32_t step = 0; step < 4 && gifFrameDue(&image, 0xFFFFFFFFu); ++step)
            gifAdvanceFrame(&image, nullptr);
    }
    freeGifImage(&image);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24))
        return 0;
    loadAndPlay(data, size, 0, false);
    loadAndPlay(data, size, 0, true);
    loadAndPlay(data, size, gifTrueColour | gifBlueGreenRed, false);
    return 0;
}
