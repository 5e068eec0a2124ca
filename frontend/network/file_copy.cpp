// Copies and temporary files for the advertisement download and its cache.
#include "frontend/network/file_copy.h"

#include "frontend/services/front_trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

// Provides the file work beneath the advertisement download and its cache: checking path lengths,
// writing whole buffers, copying regular files and making temporary ones. Failures come back as
// false or -1, with descriptors opened here closed again. A descriptor from makeTempFile passes to
// the caller, who must close it and remove the file.
bool adPathFits(const std::string& path) {
    constexpr size_t maxPath = 260;
    if (path.size() < maxPath)
        return true;
    frontTrace("Path refused, %zu characters where at most %zu fit: %s", path.size(), maxPath - 1,
               path.c_str());
    return false;
}

// A write may take only part of the bytes, so the loop moves on by what was taken: 100 bytes with
// 60 written leaves 40 for the next round.
bool writeAll(int file, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(file, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool copyFile(const char* from, const char* to, CopyTarget target) {
    const int source = ::open(from, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (source < 0)
        return false;
    struct stat info {};
    // Checks the opened descriptor, not the name, so the file tested is the one read.
    if (::fstat(source, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(source);
        return false;
    }
    int copy;
    if (target == CopyTarget::replace) {
        ::unlink(to);
        // O_EXCL makes this fail if the name reappears after the unlink.
        copy = ::open(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    } else {
        // Without O_CREAT a missing target is a failure.
        copy = ::open(to, O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    }
    if (copy < 0) {
        ::close(source);
        return false;
    }
    std::vector<char> chunk(65536);
    bool copied = true;
    for (;;) {
        const ssize_t got = ::read(source, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // Zero is the end of the file; a negative count is a read error.
            copied = got == 0;
            break;
        }
        if (!writeAll(copy, chunk.data(), static_cast<size_t>(got))) {
            copied = false;
            break;
        }
    }
    ::close(source);
    // The close stands first so that it runs even when the copy has failed.
    copied = ::close(copy) == 0 && copied;
    if (!copied && target == CopyTarget::replace)
        ::unlink(to);
    return copied;
}

int makeTempFile(const std::string& folder, std::string& name) {
    if (folder.empty())
        return -1;
    struct stat info {};
    // lstat does not follow a link, so a link to a folder is refused. mkdir makes one level only:
    // the parent must exist.
    if (::lstat(folder.c_str(), &info) != 0) {
        if (::mkdir(folder.c_str(), 0700) != 0)
            return -1;
    } else if (!S_ISDIR(info.st_mode)) {
        return -1;
    }
    std::string pattern = folder + "/adXXXXXX";
    if (!adPathFits(pattern))
        return -1;
    const int file = ::mkstemp(pattern.data());
    if (file < 0)
        return -1;
    // mkstemp has replaced the six X in place, so the length checked above still holds.
    name = pattern;
    return file;
}
