// What a tool that reads a resource archive named on its command line checks
// before it draws from it: both files there, and the index (BASE.ndx) and the
// data file (BASE.dat) whole. An archive without its index, or with one cut
// short, opens but finds no record, so a tool would draw its pictures without
// them; it is refused with one line naming the file and what is wrong.
#pragma once

#include "platform/diagnostic.h"
#include "platform/dos_path.h"
#include "resources/index_node.h"
#include "resources/resource_file.h"
#include "resources/resource_index.h"
#include "resources/resource_tag.h"
#include "tools/common/input_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tools_common {

namespace detail {

// Why the file at path cannot serve as a file of at least headerSize bytes:
// not there, unreadable, empty or shorter than its header; empty when none
// of these.
inline std::string shortFileFault(const std::string& path, int64_t headerSize) {
    if (::access(path.c_str(), R_OK) != 0)
        return cannotOpen(errno);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return cannotOpen(errno);
    if (info.st_size == 0)
        return "is empty";
    if (info.st_size < headerSize)
        return "is cut short: " + std::to_string(info.st_size) + " bytes, shorter than its " +
               std::to_string(headerSize) + "-byte header";
    return {};
}

inline int64_t fileBytes(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

inline bool recordMissed = false;
inline void noteMissedRecord(const ResourceFile&, uint16_t, int32_t) {
    recordMissed = true;
}

// Reads every page of every type's tree and looks up every record it names,
// as the archive does when it is drawn from; answers "FILE: what is wrong",
// or nothing when all of it is whole.
inline std::string archiveDamage(ResourceFile& archive, const std::string& indexPath,
                                 const std::string& dataPath) {
    ResourceIndex& index = *archive.index;
    const int64_t indexSize = fileBytes(indexPath);
    const int32_t pageSize = indexPageSize(index.header.order);
    const int64_t pageCount = (indexSize - indexHeaderSize) / pageSize;
    if ((indexSize - indexHeaderSize) % pageSize != 0)
        return indexPath + ": is cut short: " + std::to_string(indexSize) +
               " bytes, not a whole number of its " + std::to_string(pageSize) + "-byte pages";
    // The index's own line for a page it cannot read is left out: this one says more.
    platform::HeldStandardError quiet;
    const MissingRecordHook previousHook = setMissingRecordHook(noteMissedRecord);
    std::string fault;
    std::vector<bool> seen(noPage, false);
    for (int32_t slot = 0; slot < indexSlotCount && fault.empty() && index.header.slots[slot].tag != 0;
         ++slot) {
        const std::string tag = tagText(index.header.slots[slot].tag);
        const std::function<void(uint16_t, int32_t)> visit = [&](uint16_t page, int32_t depth) {
            if (!fault.empty() || page == noPage || seen[page])
                return;
            seen[page] = true;
            if (page >= pageCount) {
                fault = indexPath + ": is cut short: page " + std::to_string(page) + " of the " + tag +
                        " records lies past its end (" + std::to_string(indexSize) + " bytes)";
                return;
            }
            IndexNode node(index.header.order);
            if (depth >= maximumTreeDepth || index.readPage(node, page) != 0) {
                fault = indexPath + ": is damaged: page " + std::to_string(page) + " of the " + tag +
                        " records cannot be read";
                return;
            }
            for (int16_t key = 0; key < node.count && fault.empty(); ++key) {
                recordMissed = false;
                archive.locate(node.keys[key], slot);
                if (recordMissed)
                    fault = dataPath + ": is cut short: the " + tag + " record " +
                            std::to_string(node.keys[key]) + " lies past its end (" +
                            std::to_string(fileBytes(dataPath)) + " bytes)";
            }
            for (int16_t child = 0; child <= node.count; ++child)
                visit(node.children[child], depth + 1);
        };
        visit(index.header.slots[slot].rootPage, 0);
    }
    setMissingRecordHook(previousHook);
    quiet.take();
    return fault;
}

} // namespace detail

// Why the archive opened from base (read-only) cannot serve a tool, as
// "FILE: what is wrong" naming BASE.dat or BASE.ndx; empty when it is whole.
inline std::string archiveFault(ResourceFile& archive, const std::string& base) {
    const std::string dataPath = platform::hostPath(base + ".dat");
    const std::string indexPath = platform::hostPath(base + ".ndx");
    if (!archive.isOpen()) {
        const std::string fault = detail::shortFileFault(dataPath, dataHeaderSize);
        return dataPath + ": " + (fault.empty() ? "is not a resource archive's data file" : fault);
    }
    if (!archive.indexIsOpen()) {
        const std::string fault = detail::shortFileFault(indexPath, indexHeaderSize);
        return indexPath + ": " +
               (fault.empty() ? "is damaged: its header gives no usable tree order" : fault);
    }
    return detail::archiveDamage(archive, indexPath, dataPath);
}

// The same said on standard error as "TOOL: FILE: what is wrong"; answers
// whether the archive is whole.
inline bool archiveIsWhole(const char* toolName, ResourceFile& archive, const std::string& base) {
    const std::string fault = archiveFault(archive, base);
    if (!fault.empty())
        std::fprintf(stderr, "%s: %s\n", toolName, fault.c_str());
    return fault.empty();
}

} // namespace tools_common
