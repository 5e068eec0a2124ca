// Fuzz target: the BMP reader on arbitrary files.
#include "resources/bmp_reader.h"
#include "resources/fuzz/fuzz_support.h"

// Writes the input to a file and hands its name to three BMP functions in turn, ignoring their
// answers. The kernel starts beforehand; an input that cannot be written is dropped.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::startKernel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = fuzz_support::inputFile(".bmp", data, size);
    if (name.empty())
        return 0;
    bmpInfoHeader info;
    pcxPalette palette;
    checkBmpFile(name.c_str(), &info);
    readBmpColorTable(name.c_str(), &palette);
    readBmp(name.c_str(), nullptr);
    return 0;
}
