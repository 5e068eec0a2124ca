// Fuzz target: the PCX reader on arbitrary bytes, from memory and from a file.
#include "resources/fuzz/fuzz_support.h"
#include "resources/pcx_codec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::startKernel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT32_MAX)
        return 0;
    pcxHeader header;
    pcxPalette palette;
    readPcxHeaderFromMemory(data, static_cast<int32_t>(size), &header, &palette);
    readPcxFromMemory(data, static_cast<int32_t>(size), nullptr);
    const std::string name = fuzz_support::inputFile(".pcx", data, size);
    if (!name.empty()) {
        readPcxHeader(name.c_str(), &header, &palette);
        readPcx(name.c_str(), nullptr);
    }
    return 0;
}
