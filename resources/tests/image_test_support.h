// Helpers of the image format tests: a clean folder per test, the outside
// programs that make and decode the fixtures, and binary PPM pictures.
#pragma once

#include "graphics/grafmap.h"
#include "platform/little_endian.h"
#include "resources/tests/archive_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    std::string folder = std::string("image-") + test->test_suite_name() + "-" + test->name();
    for (char& c : folder)
        if (c == '/')
            c = '-';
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

// A 24-bit grafmap's pixels as red, green, blue, rows top to bottom.
inline std::vector<uint8_t> grafmapRgb(const grafmap& map) {
    std::vector<uint8_t> rgb;
    for (int32_t y = 0; y < map.height; ++y)
        for (int32_t x = 0; x < map.width; ++x)
            for (int32_t channel = 2; channel >= 0; --channel)
                rgb.push_back(map.rows[y][x * 3 + channel]);
    return rgb;
}

// The pixel bytes of a grafmap, rows top to bottom.
inline std::vector<uint8_t> grafmapBytes(const grafmap& map) {
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < map.height; ++y)
        bytes.insert(bytes.end(), map.rows[y], map.rows[y] + map.rowBytes);
    return bytes;
}

// A picture of varied colours that differs with the seed.
inline std::vector<uint8_t> patternBytes(uint32_t seed, size_t size) {
    return archive_test::recordBytes(seed, static_cast<uint32_t>(size));
}

// A PCX file of 8 bits and one plane: the header and the run-length data as
// given, without a trailing palette.
inline std::vector<uint8_t> pcxFileBytes(int32_t width, int32_t rows, int32_t bytesPerLine,
                                         const std::vector<uint8_t>& data) {
    std::vector<uint8_t> file(128 + data.size(), 0);
    file[0] = 10; // manufacturer
    file[1] = 5;  // version
    file[2] = 1;  // run-length encoded
    file[3] = 8;  // bits per pixel
    storeU16(&file[8], static_cast<uint16_t>(width - 1));
    storeU16(&file[10], static_cast<uint16_t>(rows - 1));
    file[65] = 1; // planes
    storeU16(&file[66], static_cast<uint16_t>(bytesPerLine));
    std::copy(data.begin(), data.end(), file.begin() + 128);
    return file;
}

// A bitmap file: the two headers (no colour table) and the stored rows as
// given; height as stored (negative for top-down).
inline std::vector<uint8_t> bmpFileBytes(int32_t width, int32_t height, uint16_t bitsPerPixel,
                                         const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> file(54 + rows.size(), 0);
    file[0] = 'B';
    file[1] = 'M';
    storeU32(&file[2], static_cast<uint32_t>(file.size()));
    storeU32(&file[10], 54);
    storeU32(&file[14], 40);
    storeU32(&file[18], static_cast<uint32_t>(width));
    storeU32(&file[22], static_cast<uint32_t>(height));
    storeU16(&file[26], 1);
    storeU16(&file[28], bitsPerPixel);
    std::copy(rows.begin(), rows.end(), file.begin() + 54);
    return file;
}

} // namespace image_test
