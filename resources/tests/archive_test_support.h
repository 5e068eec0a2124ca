// Helpers of the archive tests: a clean folder per test and whole-file bytes.
#pragma once

#include "platform/little_endian.h"
#include "testing/built_tool.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace archive_test {

// A base name inside a folder of the running test's own. The folder is
// emptied on the test's first call only, so a second archive of the same test
// leaves the first one's files in place.
inline std::string freshBase(const std::string& name = "base") {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string folder = std::string("archive-") + test->test_suite_name() + "-" + test->name();
    static std::string emptied;
    if (emptied != folder) {
        std::filesystem::remove_all(folder);
        emptied = folder;
    }
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

inline std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Record contents that differ with every seed and size.
inline std::vector<uint8_t> recordBytes(uint32_t seed, uint32_t size) {
    std::vector<uint8_t> bytes(size);
    uint32_t state = seed * 2654435761u + size;
    for (uint8_t& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    return bytes;
}

// The size bytes of a field at offset; a field past the end throws.
inline const uint8_t* fieldAt(const std::vector<uint8_t>& bytes, size_t offset, size_t size) {
    if (offset > bytes.size() || size > bytes.size() - offset)
        throw std::out_of_range("field past the end of the bytes");
    return bytes.data() + offset;
}

inline uint16_t u16At(const std::vector<uint8_t>& bytes, size_t offset) {
    return loadU16(fieldAt(bytes, offset, 2));
}

inline uint32_t u32At(const std::vector<uint8_t>& bytes, size_t offset) {
    return loadU32(fieldAt(bytes, offset, 4));
}

// Appends a little-endian field.
inline void putU16(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.resize(bytes.size() + 2);
    storeU16(bytes.data() + bytes.size() - 2, value);
}

inline void putU32(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.resize(bytes.size() + 4);
    storeU32(bytes.data() + bytes.size() - 4, value);
}

// What a tool of the build printed on standard output, and its exit status.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs the built tool with the arguments as a shell command line (the
// arguments may redirect standard error).
inline ToolRun runBuiltTool(const std::string& tool, const std::string& arguments) {
    const std::string command = test_support::builtTool(tool) + " " + arguments;
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char chunk[256];
    while (size_t got = std::fread(chunk, 1, sizeof chunk, pipe))
        run.output.append(chunk, got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace archive_test
