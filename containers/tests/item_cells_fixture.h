// A headless screen with the item pictures of a small archive written in the
// test: 64 by 64 cells of one colour each, and the picture cache's fallback.
#pragma once

#include "containers/item_slot_view.h"
#include "containers/pile_object.h"
#include "containers/tests/holdings_fixture.h"
#include "core/game_archive.h"
#include "core/preferences.h"
#include "map/picture_cache.h"
#include "panels/text_view.h"
#include "platform/little_endian.h"
#include "platform/tick_clock.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "resources/tests/archive_test_support.h"
#include "toolkit/input_event.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/tests/harness/toolkit_harness.h"
#include "toolkit/vx_composite.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace containers_test {

constexpr uint16_t redItem = makeItemCode('A', 'B');
constexpr uint16_t greenItem = makeItemCode('C', 'D');
constexpr uint16_t missingItem = makeItemCode('Z', 'Z');
// An item whose picture is larger than a cell.
constexpr uint16_t bigItem = makeItemCode('E', 'F');
constexpr int32_t bigItemSide = 80;
constexpr uint32_t red = 0xc00000;
constexpr uint32_t green = 0x00c000;
constexpr uint32_t fallbackBlue = 0x0000c0;
constexpr uint32_t corpseBrown = 0x806040;
constexpr uint32_t bigOrange = 0xe08020;

// A picture record of one colour at 24 bits.
inline std::vector<uint8_t> solidPicture(uint32_t colour, int32_t width, int32_t height) {
    const int32_t rowBytes = (width + 1) / 2 * 2 * 3;
    std::vector<uint8_t> record(14 + static_cast<size_t>(rowBytes) * height, 0);
    storeU16(&record[2], static_cast<uint16_t>(width));
    storeU16(&record[4], static_cast<uint16_t>(height));
    storeU16(&record[8], static_cast<uint16_t>(rowBytes));
    storeU16(&record[10], 24);
    storeU16(&record[12], 1);
    for (size_t i = 14; i + 2 < record.size(); i += 3) {
        record[i] = colour & 0xff;
        record[i + 1] = colour >> 8 & 0xff;
        record[i + 2] = colour >> 16 & 0xff;
    }
    return record;
}

inline std::vector<uint8_t> solidCell(uint32_t colour) {
    return solidPicture(colour, 64, 64);
}

// The count font of the coin and pile counts: its record 0 (whose height is
// the line height) and its digits, each a 12 by 10 cell of the digit's table
// width in a colour of its own, the rest the key colour, which is not drawn.
constexpr int32_t countFont = 3;
constexpr char countGlyphs[] = {'\0', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
constexpr uint32_t digitColour(char digit) {
    return 0x2020f0u + static_cast<uint32_t>(digit - '0') * 0x100000u;
}
inline uint16_t countGlyphId(char c) {
    return static_cast<uint16_t>(countFont * 128 + static_cast<uint8_t>(c));
}
inline std::vector<uint8_t> countGlyph(char c) {
    constexpr int32_t cellWidth = 12, glyphHeight = 10;
    const int32_t width = c ? glyphWidthTable[0][static_cast<uint8_t>(c)] : 0;
    std::vector<uint8_t> record = solidPicture(c ? digitColour(c) : 0x010101, cellWidth, glyphHeight);
    const int32_t rowBytes = cellWidth * 3;
    for (int32_t y = 0; y < glyphHeight; ++y)
        std::fill(&record[14 + y * rowBytes + width * 3], &record[14 + (y + 1) * rowBytes], 0x01);
    return record;
}

constexpr uint32_t buttonGrey = 0x808080;
constexpr uint32_t troughGrey = 0x404040;
constexpr uint32_t thumbWhite = 0xf0f0f0;

// A cell to drag from whose release drops nothing.
class SourceCell : public ContainerSlotView {
  public:
    explicit SourceCell(uint16_t item = redItem) { hold(item); }
    void hold(uint16_t item) {
        code = item;
        initAnimation();
    }
    int32_t handleMouse(const InputEvent& event) override {
        const int32_t answer = ItemSlotView::handleMouse(event);
        if (answer != pressEnded)
            return answer;
        dropView = dropContainer = nullptr;
        return eventUsed;
    }
};

class ItemCellsTest : public HoldingsTest {
  public:
    void SetUp() override {
        HoldingsTest::SetUp();
        groundPile = &ground;
        counterPile = &counter;
        lastPileNumber = 0;
        platform::setTickCount(1000);
        // The shared selection state as at start-up.
        shiftSelectionCount = kindSelectionActive = 0;
        lastClickedView = nullptr;
        lastClickTime = 0;
        const std::string base = archive_test::freshBase("items");
        {
            ResourceFile written(base, ArchiveAccess::writable);
            written.addType("MV64");
            const std::map<uint16_t, uint32_t> colours{{redItem, red},
                                                       {greenItem, green},
                                                       {corpseItemCode, corpseBrown},
                                                       {PictureCache::fallbackPicture, fallbackBlue}};
            for (const auto& [id, colour] : colours) {
                const auto bytes = solidCell(colour);
                written.writeRecordByTag(id, bytes.data(), static_cast<uint32_t>(bytes.size()), "MV64",
                                         WriteMode::addOnly, 0);
            }
            const auto big = solidPicture(bigOrange, bigItemSide, bigItemSide);
            written.writeRecordByTag(bigItem, big.data(), static_cast<uint32_t>(big.size()), "MV64",
                                     WriteMode::addOnly, 0);
            // The close button, the pile windows' drop buttons, each with
            // its pressed picture.
            written.addType("DOBS");
            for (uint16_t id :
                 {40005, 40006, 40070, 40071, 40072, 40073, 40074, 40075, 40056, 40057, 40058, 40059}) {
                const auto bytes = solidPicture(buttonGrey, 16, 16);
                written.writeRecordByTag(id, bytes.data(), static_cast<uint32_t>(bytes.size()), "DOBS",
                                         WriteMode::addOnly, 0);
            }
            // The scroll strips' trough and thumb segment.
            for (const auto& [id, width, height, colour] :
                 {std::tuple{40055, 32, 100, troughGrey}, std::tuple{40060, 16, 10, thumbWhite}}) {
                const auto bytes = solidPicture(colour, width, height);
                written.writeRecordByTag(static_cast<uint16_t>(id), bytes.data(),
                                         static_cast<uint32_t>(bytes.size()), "DOBS", WriteMode::addOnly, 0);
            }
            if (withCountGlyphs) {
                written.addType("FONT");
                for (const char c : countGlyphs) {
                    const auto bytes = countGlyph(c);
                    written.writeRecordByTag(countGlyphId(c), bytes.data(),
                                             static_cast<uint32_t>(bytes.size()), "FONT", WriteMode::addOnly,
                                             0);
                }
            }
        }
        gameArchive = std::make_unique<ResourceFile>(base, ArchiveAccess::readOnly);
        archiveTagHandles[static_cast<int32_t>(ArchiveTag::font)] = gameArchive->findType("FONT");
        archiveTagHandles[static_cast<int32_t>(ArchiveTag::mv64)] = gameArchive->findType("MV64");
        archiveTagHandles[static_cast<int32_t>(ArchiveTag::dobs)] = gameArchive->findType("DOBS");
        prefs.setDefaults();
        cache = std::make_unique<PictureCache>(gameArchive.get());
        itemPictureCache = cache.get();
    }
    void TearDown() override {
        closeWindows();
        HoldingsTest::TearDown();
        groundPile = counterPile = nullptr;
        itemPictureCache = nullptr;
        cache.reset();
        gameArchive.reset();
        platform::resumeTickClock();
    }

    // The bytes through the parser, then the screen's passes.
    void feed(const std::vector<uint8_t>& bytes) {
        HoldingsTest::feed(bytes);
        screen.runUntilIdle();
    }

    // The widget's centre on the screen.
    static Point centre(VXWidget& widget) {
        Point p(static_cast<int16_t>((widget.bounds().left + widget.bounds().right) / 2),
                static_cast<int16_t>((widget.bounds().top + widget.bounds().bottom) / 2));
        widget.refresh();
        p.localToGlobal();
        return p;
    }
    // A press on the widget, the pointer moved to the point in eight steps,
    // and the release there.
    void dragTo(VXWidget& from, Point to) {
        const Point start = centre(from);
        screen.press(start.x, start.y);
        screen.runUntilIdle();
        for (int step = 1; step <= 8; ++step) {
            screen.movePointer(start.x + (to.x - start.x) * step / 8, start.y + (to.y - start.y) * step / 8);
            screen.runUntilIdle();
        }
        screen.release(to.x, to.y);
        screen.runUntilIdle();
    }
    // The main screen's hands, figure and six panel buttons (stood in for
    // by patches 40 pixels wide, side by side from the left) on the board at
    // the height given; the hands and the application are told of them.
    void addMainScreenCells(VXComposite& board, int32_t top) {
        toolkit_test::ColourPatch** cells[] = {&rightHandCell, &leftHandCell, &figureCell};
        int32_t left = 0;
        auto add = [&board, &left, top] {
            auto* patch = new toolkit_test::ColourPatch(40, 40, 0x202020 + static_cast<uint32_t>(left));
            patch->usesButtons = true;
            board.add(patch);
            patch->moveTo(left, top);
            left += 40;
            return patch;
        };
        for (toolkit_test::ColourPatch** cell : cells)
            *cell = add();
        for (VXWidget*& button : application.buttons)
            button = add();
        hands.rightView = rightHandCell;
        hands.leftView = leftHandCell;
        hands.figure = figureCell;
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
    // The main screen's cells of addMainScreenCells.
    toolkit_test::ColourPatch* rightHandCell = nullptr;
    toolkit_test::ColourPatch* leftHandCell = nullptr;
    toolkit_test::ColourPatch* figureCell = nullptr;
    // Set before SetUp: the archive also holds the count font's digits.
    bool withCountGlyphs = false;
    // The ground's and the counter's piles; they outlive the windows.
    PileObject ground{'g'};
    PileObject counter{'c'};
    std::unique_ptr<PictureCache> cache;
    std::vector<std::unique_ptr<VXShell>> shells;
    std::vector<VXComposite*> boards;
};

} // namespace containers_test
