// What the map tests share: an archive of small pictures written in the
// test through the archive's own writer, 64 by 64 cell pictures made from a
// pixel rule, and a map view in a window of the headless screen at the
// main panel's place (3, 35).
#pragma once

#include "map/map_view.h"
#include "map/tests/picture_records.h"
#include "platform/little_endian.h"
#include "platform/tick_clock.h"
#include "resources/resource_file.h"
#include "resources/tests/archive_test_support.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/tests/harness/toolkit_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace map_test {

// The 64 by 64 cell picture of the rule.
inline Bytes cellPicture(const PixelRule& pixel, uint16_t leadingWord = 0) {
    return pictureRecord(64, 64, leadingWord, pixel);
}
inline Bytes solidCell(uint32_t colour, uint16_t leadingWord = 0) {
    return cellPicture([colour](int32_t, int32_t) { return colour; }, leadingWord);
}
inline Bytes iconPicture(uint32_t colour) {
    return pictureRecord(24, 24, 0, [colour](int32_t, int32_t) { return colour; });
}

// Records by tag and id, written into a fresh archive when it is opened.
class MapArchive {
  public:
    void put(const std::string& tag, uint16_t id, const Bytes& record) { records[{tag, id}] = record; }
    void putText(const std::string& tag, uint16_t id, const std::string& text) {
        records[{tag, id}] = Bytes(text.begin(), text.end());
    }
    // Writes every record and opens the archive read-only.
    ResourceFile* open(const std::string& name = "map");
    // The base name of the archive last opened.
    const std::string& base() const { return openedBase; }

  private:
    std::string openedBase;
    std::map<std::pair<std::string, uint16_t>, Bytes> records;
    std::unique_ptr<ResourceFile> file;
};

// A map view in a window at (0, 0): the map at (3, 35) of the shell, so
// shell and screen coordinates are the same.
class MapScreen : public ::testing::Test {
  protected:
    MapScreen() { platform::setTickCount(1000); }
    ~MapScreen() override {
        shell.reset();
        platform::resumeTickClock();
    }

    void openMap();
    // The screen point where buffer point (x, y) shows.
    static int32_t screenX(int32_t x) { return x - 19; }
    static int32_t screenY(int32_t y) { return y + 13; }
    // 0xRRGGBB of a pixel of the off-screen buffer.
    uint32_t bufferPixel(int32_t x, int32_t y) const;

    toolkit_test::ToolkitScreen screen;
    MapArchive archive;
    MapView* map = nullptr;
    std::unique_ptr<VXShell> shell;
};

} // namespace map_test
