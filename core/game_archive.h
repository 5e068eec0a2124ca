// The game archive ".\data\morvane" and the handles of the record types the
// game reads from it, resolved once right after it is opened.
#pragma once

#include <cstdint>

// The record types in the order they are resolved.
enum class ArchiveTag : int32_t {
    mv64,
    oan2,
    oan3,
    dobs,
    font,
    mskn,
    mkne,
    mske,
    mkse,
    msks,
    mksw,
    mskw,
    mknw,
    bins,
    snds,
    musi,
    advs,
    door,
    dnub,
};
constexpr int32_t archiveTagCount = 19;
inline constexpr const char* archiveTagNames[archiveTagCount] = {
    "MV64", "OAN2", "OAN3", "DOBS", "FONT", "MSKN", "MKNE", "MSKE", "MKSE", "MSKS",
    "MKSW", "MSKW", "MKNW", "BINS", "SNDS", "MUSI", "ADVS", "DOOR", "DNUB",
};

// -1 for a type the archive lacks (and for all of them without an archive).
extern int32_t archiveTagHandles[archiveTagCount];
inline int32_t archiveTagHandle(ArchiveTag tag) {
    return archiveTagHandles[static_cast<int32_t>(tag)];
}

// The disc locator's answer; nothing reads it afterwards.
constexpr int32_t volumeHomeSize = 300;
extern char volumeHome[volumeHomeSize];

// Opens the game archive read-only into gameArchive and resolves the
// handles. The game's data are never changed by a run, whatever the disc
// locator answers. A missing archive leaves no records and writes one line
// on standard error naming the path looked for; answers whether it opened.
bool openGameArchive();
// Deletes the archive; every handle becomes -1.
void closeGameArchive();
