// Fuzz target: the GIF cache form reader on arbitrary forms behind each of
// the four tags, and the LZSS coder on the same bytes.
#include "resources/fuzz/fuzz_support.h"
#include "resources/gif_decoder.h"
#include "resources/lzss.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const tags[] = {"GIFRAW", "GIFRWP", "GIFRAC", "GIFRCP"};

void loadAndPlay(const uint8_t* body, size_t size, const char* tag, uint8_t flags) {
    gifImage image{};
    image.flags = flags;
    image.input = static_cast<uint8_t*>(std::malloc(size + 6));
    std::memcpy(image.input, tag, 6);
    if (size)
        std::memcpy(image.input + 6, body, size);
    image.inputSize = static_cast<int32_t>(size + 6);
    if (readGifImage(&image) && int64_t{image.width} * image.height <= fuzz_support::maxComposedPixels) {
        gifComposeFrame(&image, nullptr);
        gifAdvanceFrame(&image, nullptr);
    }
    freeGifImage(&image);
}

void roundTrip(const uint8_t* data, size_t size) {
    const auto length = static_cast<int32_t>(size);
    std::vector<uint8_t> code(2 * size + 1);
    const int32_t codeLength = lzssEncode(data, code.data(), length, static_cast<int32_t>(code.size()));
    if (codeLength <= 0 || codeLength > length)
        return;
    std::vector<uint8_t> decoded(size);
    if (lzssDecode(code.data(), decoded.data(), codeLength, length) != length ||
        std::memcmp(decoded.data(), data, size) != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 22))
        return 0;
    // The first byte picks the tag and the mode; the rest is the form after the tag.
    const char* tag = tags[data[0] & 3];
    const uint8_t flags = (data[0] & 4) ? gifTrueColour : 0;
    loadAndPlay(data + 1, size - 1, tag, flags);
    roundTrip(data + 1, size - 1);
    std::vector<uint8_t> output(1u << 16);
    lzssDecode(data + 1, output.data(), static_cast<int32_t>(size - 1), static_cast<int32_t>(output.size()));
    return 0;
}
