// What the map tests share: an archive of small pictures written in the
// test through the archive's own writer, 64 by 64 cell pictures made from a
// pixel rule, and a map view in a window of the headless screen at the
// main panel's place (3, 35).
#pragma once

#include "map/map_view.h"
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

using Bytes = std::vector<uint8_t>;
using PixelRule = std::function<uint32_t(int32_t x, int32_t y)>;

constexpr uint32_t key = 0x010101;

// A picture record at 24 bits: the leading word, the image block header
// (width, height, 0, row bytes, bits per pixel, planes), then the rows.
inline Bytes pictureRecord(int32_t width, int32_t height, uint16_t leadingWord, const PixelRule& pixel) {
    const int32_t rowBytes = (width + 1) / 2 * 2 * 3;
    Bytes record(14 + static_cast<size_t>(rowBytes * height), 0);
    storeU16(&record[0], leadingWord);
    storeU16(&record[2], static_cast<uint16_t>(width));
    storeU16(&record[4], static_cast<uint16_t>(height));
    storeU16(&record[8], static_cast<uint16_t>(rowBytes));
    storeU16(&record[10], 24);
    storeU16(&record[12], 1);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t colour = pixel(x, y);
            uint8_t* p = &record[14 + static_cast<size_t>(y * rowBytes + x * 3)];
            p[0] = colour & 0xff;
            p[1] = colour >> 8 & 0xff;
            p[2] = colour >> 16 & 0xff;
        }
    return record;
}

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
