// What the tools say of a file named on their command line that they cannot
// use: one line on standard error, "TOOL: FILE: what is wrong", after which
// the tool ends with status 1. A file that cannot be opened says why (the
// system's reason), an empty one says so; what is wrong inside a file each
// tool says in its own format's words.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tools_common {

inline void sayFileFault(const char* toolName, const std::string& fileName, const std::string& what) {
    std::fprintf(stderr, "%s: %s: %s\n", toolName, fileName.c_str(), what.c_str());
}

// "cannot be opened (REASON)" for the system's error number.
inline std::string cannotOpen(int error) {
    return std::string("cannot be opened (") + std::strerror(error) + ")";
}

// Whether an empty file is the tool's input (an empty catalogue converts to
// an empty one) or nothing to work on.
enum class EmptyFile { refused, taken };

// The whole file; when it cannot be opened or read, or is empty and refused,
// says so and answers nothing.
inline std::optional<std::vector<uint8_t>> readInputFile(const char* toolName, const std::string& fileName,
                                                         EmptyFile empty = EmptyFile::refused) {
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) {
        sayFileFault(toolName, fileName, cannotOpen(errno));
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    errno = 0;
    while (const size_t got = std::fread(chunk, 1, sizeof chunk, file))
        bytes.insert(bytes.end(), chunk, chunk + got);
    // A folder opens but does not read (EISDIR).
    const int readError = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (readError != 0) {
        sayFileFault(toolName, fileName, std::string("cannot be read (") + std::strerror(readError) + ")");
        return std::nullopt;
    }
    if (bytes.empty() && empty == EmptyFile::refused) {
        sayFileFault(toolName, fileName, "is empty");
        return std::nullopt;
    }
    return bytes;
}

} // namespace tools_common
