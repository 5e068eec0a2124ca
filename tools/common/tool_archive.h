// What the picture tools share for a game archive named on their command
// line (such as the demo folder's "data/morvane"): opened read-only as the
// game's archive, with its record type handles, once both its files are
// there and whole.
#pragma once

#include "core/game_archive.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "tools/common/archive_check.h"

#include <cstdint>
#include <memory>

namespace tools_common {

// Answers whether the archive base opened whole; when it did not, writes
// "TOOL: FILE: what is wrong" on standard error (FILE its .dat or .ndx) and
// leaves no archive. closeGameArchive() closes it.
inline bool openToolArchive(const char* toolName, const char* base) {
    gameArchive = std::make_unique<ResourceFile>(base, ArchiveAccess::readOnly);
    if (!archiveIsWhole(toolName, *gameArchive, base)) {
        closeGameArchive();
        return false;
    }
    for (int32_t tag = 0; tag < archiveTagCount; ++tag)
        archiveTagHandles[tag] = gameArchive->findType(archiveTagNames[tag]);
    return true;
}

} // namespace tools_common
