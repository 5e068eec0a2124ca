// What the picture tools share for their pictures: 24-bit picture records
// drawn by a colour function, put into a game archive that the tool writes
// into a scratch folder of the working folder and then opens as the game's
// archive. The folder and everything in it go when the archive does.
#pragma once

#include "core/game_archive.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "tools/common/picture_record.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tools_common {

// The archive ".TOOL-PID/game" with the game's record types: the tool puts
// its pictures, then open() makes it the game's archive with its record
// type handles. The destructor closes the game's archive and removes the
// folder.
class ScratchGameArchive {
  public:
    explicit ScratchGameArchive(const char* toolName)
        : folder("." + std::string(toolName) + "-" + std::to_string(::getpid())),
          base((folder / "game").string()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        writer = std::make_unique<ResourceFile>(base, ArchiveAccess::writable);
        for (const char* tag : archiveTagNames)
            writer->addType(tag);
    }
    ~ScratchGameArchive() {
        writer.reset();
        closeGameArchive();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    ScratchGameArchive(const ScratchGameArchive&) = delete;
    ScratchGameArchive& operator=(const ScratchGameArchive&) = delete;

    // A record type beyond the game's own.
    void addType(const char* tag) { writer->addType(tag); }
    void put(const char* tag, uint16_t id, const std::vector<uint8_t>& record) {
        writer->writeRecordByTag(id, record.data(), static_cast<uint32_t>(record.size()), tag,
                                 WriteMode::replaceExisting, 0);
    }
    void open() {
        writer.reset();
        gameArchive = std::make_unique<ResourceFile>(base, ArchiveAccess::readOnly);
        for (int32_t tag = 0; tag < archiveTagCount; ++tag)
            archiveTagHandles[tag] = gameArchive->findType(archiveTagNames[tag]);
    }

  private:
    std::filesystem::path folder;
    std::string base;
    std::unique_ptr<ResourceFile> writer;
};

} // namespace tools_common
