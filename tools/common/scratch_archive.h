// What the picture tools share for their pictures: 24-bit picture records
// drawn by a colour function, put into a game archive that the tool writes
// into a scratch folder of the working folder and then opens as the game's
// archive. The folder and everything in it go when the archive does.
#pragma once

#include "core/game_archive.h"
#include "platform/little_endian.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tools_common {

// 0xRRGGBB with each part held to 0 to 255.
inline uint32_t rgb(int32_t r, int32_t g, int32_t b) {
    const auto clamp = [](int32_t v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

// A picture record of 24-bit pixels; colour(x, y) answers 0xRRGGBB.
template <class Colour> std::vector<uint8_t> pictureRecord(int32_t w, int32_t h, Colour colour) {
    const int32_t rowBytes = (w + 1) / 2 * 2 * 3;
    std::vector<uint8_t> record(14 + static_cast<size_t>(rowBytes) * h, 0);
    storeU16(&record[2], static_cast<uint16_t>(w));
    storeU16(&record[4], static_cast<uint16_t>(h));
    storeU16(&record[8], static_cast<uint16_t>(rowBytes));
    storeU16(&record[10], 24);
    storeU16(&record[12], 1);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            uint8_t* p = &record[14 + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * 3];
            p[0] = static_cast<uint8_t>(c), p[1] = static_cast<uint8_t>(c >> 8),
            p[2] = static_cast<uint8_t>(c >> 16);
        }
    return record;
}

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
