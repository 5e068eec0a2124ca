// A headless screen with the item pictures of a small archive written in the
// test: 64 by 64 cells of one colour each, and the picture cache's fallback.
#pragma once

#include "containers/item_slot_view.h"
#include "containers/tests/holdings_fixture.h"
#include "core/game_archive.h"
#include "map/picture_cache.h"
#include "platform/little_endian.h"
#include "platform/tick_clock.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "resources/tests/archive_test_support.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/tests/harness/toolkit_harness.h"
#include "toolkit/vx_composite.h"

#include <map>
#include <memory>
#include <vector>

namespace containers_test {

constexpr uint16_t redItem = makeItemCode('A', 'B');
constexpr uint16_t greenItem = makeItemCode('C', 'D');
constexpr uint16_t missingItem = makeItemCode('Z', 'Z');
constexpr uint32_t red = 0xc00000;
constexpr uint32_t green = 0x00c000;
constexpr uint32_t fallbackBlue = 0x0000c0;

// A 64 by 64 picture record of one colour at 24 bits.
inline std::vector<uint8_t> solidCell(uint32_t colour) {
    const int32_t rowBytes = 64 * 3;
    std::vector<uint8_t> record(14 + static_cast<size_t>(rowBytes) * 64, 0);
    storeU16(&record[2], 64);
    storeU16(&record[4], 64);
    storeU16(&record[8], static_cast<uint16_t>(rowBytes));
    storeU16(&record[10], 24);
    storeU16(&record[12], 1);
    for (size_t i = 14; i < record.size(); i += 3) {
        record[i] = colour & 0xff;
        record[i + 1] = colour >> 8 & 0xff;
        record[i + 2] = colour >> 16 & 0xff;
    }
    return record;
}

class ItemCellsTest : public HoldingsTest {
  protected:
    void SetUp() override {
        HoldingsTest::SetUp();
        platform::setTickCount(1000);
        const std::string base = archive_test::freshBase("items");
        {
            ResourceFile written(base, ArchiveAccess::writable);
            written.addType("MV64");
            const std::map<uint16_t, uint32_t> colours{
                {redItem, red}, {greenItem, green}, {PictureCache::fallbackPicture, fallbackBlue}};
            for (const auto& [id, colour] : colours) {
                const auto bytes = solidCell(colour);
                written.writeRecordByTag(id, bytes.data(), static_cast<uint32_t>(bytes.size()), "MV64",
                                         WriteMode::addOnly, 0);
            }
        }
        gameArchive = std::make_unique<ResourceFile>(base, ArchiveAccess::readOnly);
        archiveTagHandles[static_cast<int32_t>(ArchiveTag::mv64)] = gameArchive->findType("MV64");
        cache = std::make_unique<PictureCache>(gameArchive.get());
        itemPictureCache = cache.get();
    }
    void TearDown() override {
        closeWindows();
        HoldingsTest::TearDown();
        itemPictureCache = nullptr;
        cache.reset();
        gameArchive.reset();
        platform::resumeTickClock();
    }

    // A plain window at (x, y) showing the cells side by side, 2 pixels apart.
    VXShell* openCells(int32_t x, int32_t y, const std::vector<ContainerSlotView*>& cells) {
        const int32_t width = static_cast<int32_t>(cells.size()) * 66 + 2;
        auto* shell = new VXPlainShell(width, 68);
        auto* board = new VXComposite;
        board->setSize(width, 68);
        int32_t left = 0;
        for (ContainerSlotView* cell : cells) {
            board->add(cell);
            cell->moveTo(left, 0);
            left += 66;
        }
        shell->add(board);
        shell->createFrame(x, y);
        shells.emplace_back(shell);
        boards.push_back(board);
        screen.runUntilIdle();
        return shell;
    }
    void closeWindows() {
        // The cells belong to the test: the boards let them go first.
        for (VXComposite* board : boards)
            board->removeAllChildren(false);
        boards.clear();
        shells.clear();
    }

    toolkit_test::ToolkitScreen screen;
    std::unique_ptr<PictureCache> cache;
    std::vector<std::unique_ptr<VXShell>> shells;
    std::vector<VXComposite*> boards;
};

} // namespace containers_test
