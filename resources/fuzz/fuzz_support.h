// What the fuzz targets share: a started kernel with a small screen, quiet
// console output, and the input written to a file for the file readers.
#pragma once

#include "graphics/grafmap.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace fuzz_support {

// Pictures larger than this are decoded but not composed, to keep the runs quick.
constexpr int64_t maxComposedPixels = int64_t{1} << 20;

// Starts the kernel on a 64 x 64 screen of 24 bits once, before any input,
// and sends the codecs' console texts away.
inline void startKernel() {
    StartGraphics(64, 64, 24, nullptr);
    InitGraphics();
    std::freopen("/dev/null", "w", stdout);
}

// Writes the input to a file of this process in the working folder and
// answers its name, empty when it cannot be written.
inline std::string inputFile(const char* extension, const uint8_t* data, size_t size) {
    const std::string name = "fuzz-input-" + std::to_string(::getpid()) + extension;
    FILE* file = std::fopen(name.c_str(), "wb");
    if (!file)
        return {};
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written ? name : std::string();
}

} // namespace fuzz_support
