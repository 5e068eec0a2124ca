// What the picture tools share for a game archive named on their command
// line (such as the demo folder's "data/morvane"): opened read-only as the
// game's archive, with its record type handles.
#pragma once

#include "core/game_archive.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace tools_common {

// Answers whether the archive base opened; when it did not, writes
// "TOOL: cannot open the archive BASE" on standard error and leaves no
// archive. closeGameArchive() closes it.
inline bool openToolArchive(const char* toolName, const char* base) {
    gameArchive = std::make_unique<ResourceFile>(base, ArchiveAccess::readOnly);
    if (!gameArchive->isOpen()) {
        std::fprintf(stderr, "%s: cannot open the archive %s\n", toolName, base);
        closeGameArchive();
        return false;
    }
    for (int32_t tag = 0; tag < archiveTagCount; ++tag)
        archiveTagHandles[tag] = gameArchive->findType(archiveTagNames[tag]);
    return true;
}

} // namespace tools_common
