// Helpers of the image format tests: a clean folder per test, the outside
// programs that make and decode the fixtures, and binary PPM pictures.
#pragma once

#include "resources/tests/archive_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace image_test {

using archive_test::fileBytes;
using archive_test::writeFileBytes;

// An empty folder of the running test's own, relative to the working folder
// as the system's file names are; its path ends in a slash.
inline std::string scratchFolder() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string folder = std::string("image-") + test->test_suite_name() + "-" + test->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder + "/";
}

// Runs a shell command line; true when it exits with 0.
inline bool run(const std::string& command) {
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

constexpr const char* imageMagick = "convert-im6.q16";
constexpr const char* python = "/usr/bin/python3";

// Runs a Python program (with Pillow at hand) given as text, with arguments.
inline bool runPython(const std::string& folder, const std::string& program, const std::string& arguments) {
    const std::string script = folder + "script.py";
    std::ofstream(script) << program;
    return run(std::string(python) + " '" + script + "' " + arguments);
}

struct RgbPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb; // red, green, blue, rows top to bottom
};

// Reads a binary PPM of maximum value 255; an empty picture when it is none.
inline RgbPicture readPpm(const std::string& path) {
    RgbPicture picture;
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int32_t maximum = 0;
    file >> magic >> picture.width >> picture.height >> maximum;
    file.get();
    if (!file || magic != "P6" || maximum != 255)
        return {};
    picture.rgb.resize(size_t(picture.width) * picture.height * 3);
    file.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
    return file ? picture : RgbPicture{};
}

// A picture of varied colours that differs with the seed.
inline std::vector<uint8_t> patternBytes(uint32_t seed, size_t size) {
    return archive_test::recordBytes(seed, static_cast<uint32_t>(size));
}

} // namespace image_test
