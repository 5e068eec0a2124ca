// Game memory: plain heap blocks with a reported stop when memory runs out.
#include "core/services/game_memory.h"

#include "frontend/services/process_exit.h"
#include "platform/diagnostic.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

void gameLog(const char*) {}

namespace {

GameAllocationHook allocationHook = nullptr;

// The working folder's "error.log" opened for appending, made when missing;
// a name that differs only in case ("ERROR.LOG") serves when the exact one
// is not there, as for every file of the game. A name there that is a link
// to a file still to be made makes that file, as appending does. The folder
// is read with the system call itself: opendir would allocate.
int openErrorLog() {
    constexpr char name[] = "error.log";
    constexpr int appending = O_WRONLY | O_APPEND | O_CLOEXEC;
    constexpr int creating = appending | O_CREAT;
    constexpr mode_t mode = 0666;
    if (const int log = ::open(name, appending); log >= 0 || errno != ENOENT)
        return log;
    if (const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        alignas(dirent64) char entries[4096];
        for (ssize_t length; (length = ::getdents64(folder, entries, sizeof entries)) > 0;)
            for (ssize_t at = 0; at < length;) {
                const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
                if (::strcasecmp(entry->d_name, name) == 0) {
                    const int log = ::openat(folder, entry->d_name, creating, mode);
                    ::close(folder);
                    return log;
                }
                at += entry->d_reclen;
            }
        ::close(folder);
    }
    return ::open(name, creating, mode);
}

} // namespace

GameAllocationHook setGameAllocationHook(GameAllocationHook hook) {
    const GameAllocationHook previous = allocationHook;
    allocationHook = hook;
    return previous;
}

void* gameAllocate(uint32_t size) {
    if (allocationHook)
        allocationHook(size);
    void* block = std::malloc(size > 0 ? size : 1);
    if (block)
        return block;
    // The memory has run out: from here on nothing is allocated. The line
    // and the log's entry are fixed texts, written with plain writes.
    platform::diagnosticFixed("out of memory");
    if (const int log = openErrorLog(); log >= 0) {
        constexpr char entry[] = "Out of memory\n";
        [[maybe_unused]] const ssize_t written = ::write(log, entry, sizeof entry - 1);
        ::close(log);
    }
    gameLog("out of memory");
    char text[48];
    std::snprintf(text, sizeof text, "tried to allocate %ld", static_cast<long>(size));
    gameLog(text);
    BXIExit(outOfMemoryExitCode);
}

void gameFree(void* block) {
    std::free(block);
}
