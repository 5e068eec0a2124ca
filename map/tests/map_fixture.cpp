// The map tests' archive writer and map window.
#include "map/tests/map_fixture.h"

#include "graphics/pixels.h"
#include "toolkit/vx_constraint.h"

namespace map_test {

// The archive keeps ownership of the returned file: the pointer goes stale at the next open() or
// when the archive is destroyed.
ResourceFile* MapArchive::open(const std::string& name) {
    const std::string base = archive_test::freshBase(name);
    openedBase = base;
    {
        // The writer lives only in this block, so it is destroyed before the same base is opened
        // again for reading.
        ResourceFile writer(base, ArchiveAccess::writable);
        EXPECT_EQ(writer.isOpen(), 1);
        for (const auto& [where, bytes] : records) {
            const std::string& tag = where.first;
            // Several records may share a tag, so its type is added only when the first of them
            // comes up.
            if (writer.findType(tag.c_str()) < 0) {
                EXPECT_GE(writer.addType(tag.c_str()), 0);
            }
            EXPECT_GE(writer.writeRecordByTag(where.second, bytes.data(), static_cast<uint32_t>(bytes.size()),
                                              tag.c_str(), WriteMode::replaceExisting, 0),
                      0);
        }
    }
    file = std::make_unique<ResourceFile>(base, ArchiveAccess::readOnly);
    EXPECT_EQ(file->isOpen(), 1);
    return file.get();
}

void MapScreen::openMap() {
    ResourceFile* pictures = archive.open();
    shell = std::make_unique<VXPlainShell>(0, 0);
    auto* board = new VXBulletinBoard(560, 580, 0);
    map = new MapView(pictures);
    board->add(map);
    map->moveTo(3, 35);
    shell->add(board);
    shell->createFrame(0, 0);
    screen.runUntilIdle();
}

uint32_t MapScreen::bufferPixel(int32_t x, int32_t y) const {
    // Pixels take three bytes, blue first: bytes 10 20 c0 give 0xc02010. Neither coordinate is
    // checked, so both must lie inside the buffer.
    const uint8_t* p = map->offscreenBuffer()->rows[y] + x * 3;
    return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

} // namespace map_test
