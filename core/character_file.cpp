// Character files: read whole, written through a temporary file and a rename.
#include "core/character_file.h"

#include "core/key_set.h"
#include "platform/diagnostic.h"
#include "platform/dos_path.h"
#include "toolkit/utilities.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// ".\crts\<name><extension>" as the game names it.
std::string characterDosPath(const char* name, const char* extension) {
    return std::string(characterFolder) + "\\" + name + extension;
}

} // namespace

std::string characterFilePath(const char* name, const char* extension) {
    return platform::hostPath(characterDosPath(name, extension));
}

bool readCharacterFile(const char* name, const char* extension, std::vector<uint8_t>& bytes) {
    bytes.clear();
    const std::string dosPath = characterDosPath(name, extension);
    // A character file is small; anything far larger is not one of ours.
    constexpr int32_t limit = 1 << 20;
    const int32_t size = fileSize(dosPath.c_str());
    if (size < 1 || size > limit)
        return false;
    bytes.resize(static_cast<size_t>(size));
    if (readWholeFile(dosPath.c_str(), bytes.data(), static_cast<uint32_t>(size)) != 0) {
        bytes.clear();
        return false;
    }
    return true;
}

bool writeCharacterFile(const char* name, const char* extension, const std::vector<uint8_t>& bytes) {
    const std::string folder = platform::hostPath(characterFolder);
    ::mkdir(folder.c_str(), 0755); // an existing folder is fine
    const std::string path = characterFilePath(name, extension);
    const std::string temporary = path + ".tmp";
    // One left by a save that was cut short (or anything else at that name,
    // a link included) goes first; the new one is made afresh, never followed.
    ::unlink(temporary.c_str());
    const int handle = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const char* failure = nullptr;
    int error = 0;
    if (handle < 0) {
        failure = "cannot create";
        error = errno;
    } else {
        size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t count = ::write(handle, bytes.data() + written, bytes.size() - written);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0) {
                failure = "cannot write";
                error = count < 0 ? errno : ENOSPC;
                break;
            }
            written += static_cast<size_t>(count);
        }
        if (!failure && ::fsync(handle) != 0) {
            failure = "cannot write";
            error = errno;
        }
        if (::close(handle) != 0 && !failure) {
            failure = "cannot write";
            error = errno;
        }
        if (!failure && ::rename(temporary.c_str(), path.c_str()) != 0) {
            failure = "cannot replace";
            error = errno;
        }
    }
    if (!failure)
        return true;
    ::unlink(temporary.c_str());
    platform::diagnostic("character file %s not saved: %s (%s)", path.c_str(), failure, std::strerror(error));
    return false;
}
