// Picture records written field by field and put into an archive with
// tools/resarc, and the archive opened for the pictures to read.
#pragma once

#include "platform/little_endian.h"
#include "resources/resource_file.h"
#include "resources/tests/archive_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace toolkit_test {

using Bytes = std::vector<uint8_t>;

// A record: 2 unread bytes, the image block header, then the rows as given.
inline Bytes pictureRecord(int32_t width, int32_t height, int32_t rowBytes, int32_t bitsPerPixel,
                           const Bytes& rows) {
    Bytes record(14 + rows.size(), 0);
    storeU16(&record[2], static_cast<uint16_t>(width));
    storeU16(&record[4], static_cast<uint16_t>(height));
    storeU16(&record[8], static_cast<uint16_t>(rowBytes));
    storeU16(&record[10], static_cast<uint16_t>(bitsPerPixel));
    storeU16(&record[12], 1);
    std::copy(rows.begin(), rows.end(), record.begin() + 14);
    return record;
}

// A sound record whose pixel bytes differ with the seed; rows padded to even widths.
inline Bytes soundRecord(int32_t width, int32_t height, int32_t bitsPerPixel, uint32_t seed = 1) {
    const int32_t rowBytes = (width + 1) / 2 * 2 * (bitsPerPixel / 8);
    return pictureRecord(width, height, rowBytes, bitsPerPixel,
                         archive_test::recordBytes(seed, static_cast<uint32_t>(rowBytes * height)));
}

// Pixel (x, y) of a 24-bit record as 0xRRGGBB.
inline uint32_t recordPixel(const Bytes& record, int32_t x, int32_t y) {
    const uint8_t* p = &record[14 + y * loadU16(&record[8]) + x * 3];
    return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

// An archive in the test's own folder with records of one type put by resarc.
class PictureArchive {
  public:
    explicit PictureArchive(const std::string& type = "DOBS", const std::string& name = "pictures")
        : base(archive_test::freshBase(name)), tag(type) {
        EXPECT_EQ(resarc("create " + base), 0);
    }

    void put(uint16_t id, const Bytes& record) {
        const std::string file = base + "-record-" + std::to_string(id);
        archive_test::writeFileBytes(file, record);
        EXPECT_EQ(resarc("put " + base + " " + tag + " " + std::to_string(id) + " " + file), 0);
    }

    // Opens the archive once every record is in.
    ResourceFile& open() {
        file = std::make_unique<ResourceFile>(base, ArchiveAccess::readOnly);
        EXPECT_EQ(file->isOpen(), 1);
        handle = file->findType(tag.c_str());
        EXPECT_GE(handle, 0);
        return *file;
    }

    std::string base;
    std::string tag;
    std::unique_ptr<ResourceFile> file;
    int32_t handle = -1;

  private:
    static int resarc(const std::string& arguments) {
        return archive_test::runBuiltTool("resarc", arguments).status;
    }
};

} // namespace toolkit_test
