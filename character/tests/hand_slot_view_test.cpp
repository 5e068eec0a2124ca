// The hand cells: an item dragged out of a hand and released on each kind of
// target gives exact bytes through a recording connection, full containers
// refuse on the client's side, drops on the main screen pick the cell of a
// real map view drawn under the pointer (a sale to its creature, a throw at
// a clickable cell, else the ground), every event drops the piles' queued
// takes, a double click asks for a description, the host's hand letter
// fills and empties a hand, and after a press the cell, and after the next
// pass of the map the whole panel with its face, shows what a whole repaint
// of the status panel shows.
#include "character/hand_slot_view.h"

#include "character/character_record.h"
#include "character/hand_drop_targets.h"
#include "character/status_panel.h"
#include "character/tests/character_fixture.h"
#include "containers/item_code.h"
#include "containers/item_slot_view.h"
#include "containers/pile_object.h"
#include "containers/tests/holdings_fixture.h"
#include "core/draw_bracket.h"
#include "frontend/services/client_size.h"
#include "map/map_cell.h"
#include "map/map_view.h"
#include "map/picture_cache.h"
#include "panels/command_line.h"
#include "platform/little_endian.h"
#include "platform/tick_clock.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/tests/harness/toolkit_harness.h"
#include "toolkit/widget_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t px = 544, py = 447;
constexpr uint16_t sword = makeItemCode('A', 'B');
constexpr uint16_t shield = makeItemCode('C', 'D');

// Every release in the target window hits the target the test names.
struct TargetsOfWindow final : HandDropTargets {
    HandDropTarget targetOf(VXWidget* container, VXWidget*) override {
        return container == window ? target : HandDropTarget::none;
    }
    VXWidget* window = nullptr;
    HandDropTarget target = HandDropTarget::none;
};

class HandSlotViewTest : public character_test::CharacterTest {
  protected:
    void putPictures() override {
        for (uint16_t item : {sword, coinItemCode, PictureCache::fallbackPicture})
            archive.putSolid("MV64", item, 64, 64, 0xc00000);
        archive.putSolid("MV64", shield, 64, 64, 0x00c000);
    }
    void SetUp() override {
        CharacterTest::SetUp();
        cache = std::make_unique<PictureCache>(panels_test::TestGameArchive::file());
        itemPictureCache = cache.get();
        holdingsCommands = {&sender, 2};
        handDropTargets = &targets;
        record = std::make_unique<CharacterRecord>();
        openOnBoard(record->statusPanel, 0, 0, StatusPanel::panelWidth, StatusPanel::panelHeight, px, py);
        target = toolkit_test::openPatchWindow(100, 100, 120, 120, 0x404040);
        targets.window = target.shell;
    }
    void TearDown() override {
        delete target.shell;
        record.reset();
        handDropTargets = nullptr;
        holdingsCommands = {};
        itemPictureCache = nullptr;
        cache.reset();
        CharacterTest::TearDown();
    }
    // Press on the hand, drag to (x, y) and release there.
    void drag(HandSlotView* hand, int32_t x, int32_t y) {
        const Point from = toolkit_test::centreOnScreen(hand);
        screen.press(from.x, from.y);
        screen.runUntilIdle();
        screen.movePointer(from.x + 20, from.y - 20);
        screen.runUntilIdle();
        screen.movePointer(x, y);
        screen.runUntilIdle();
        screen.release(x, y);
        screen.runUntilIdle();
    }
    std::string sent() {
        const std::string bytes = sender.bytes();
        sender.sends.clear();
        return bytes;
    }

    std::unique_ptr<PictureCache> cache;
    containers_test::RecordingSender sender;
    TargetsOfWindow targets;
    std::unique_ptr<CharacterRecord> record;
    toolkit_test::PatchWindow target{};
};

TEST_F(HandSlotViewTest, EveryKindOfTargetGivesItsCommand) {
    const struct {
        HandDropTarget target;
        uint16_t item;
        const char* bytes;
    } cases[] = {
        {HandDropTarget::inventory, sword, "\x02UTR\r"},
        {HandDropTarget::sack, sword, "\x02RTS\r"},
        {HandDropTarget::pouch, sword, "\x02RTP\r"},
        {HandDropTarget::belt, sword, "\x02RTB\r"},
        {HandDropTarget::locker, sword, "\x02RTL\r"},
        {HandDropTarget::counter, sword, "\x02RTC\r\x02look c\r"},
        {HandDropTarget::ground, sword, "\x02RTG\r\x02look g\r"},
        {HandDropTarget::mainScreen, sword, "\x02RTG\r\x02look g\r"}, // no map under the pointer
        {HandDropTarget::shop, sword, "\x02SELLR -1\r"},              // no creature selected
        {HandDropTarget::shop, coinItemCode, ""},                     // coins are never sold
        {HandDropTarget::none, sword, ""},
    };
    for (const auto& c : cases) {
        record->setHeldItem(Hand::right, c.item);
        targets.target = c.target;
        drag(record->statusPanel->rightHand, 160, 160);
        EXPECT_EQ(sent(), c.bytes) << static_cast<int>(c.target);
    }
}

TEST_F(HandSlotViewTest, TheOtherHandSwapsAndTheFigureWearsFromEitherHand) {
    StatusPanel* panel = record->statusPanel;
    record->setHeldItem(Hand::right, sword);
    const Point left = toolkit_test::centreOnScreen(panel->leftHand);
    drag(panel->rightHand, left.x, left.y);
    EXPECT_EQ(sent(), "\x02swap\r"); // the left hand holds nothing yet
    record->setHeldItem(Hand::left, sword);
    const Point right = toolkit_test::centreOnScreen(panel->rightHand);
    drag(panel->leftHand, right.x, right.y);
    EXPECT_EQ(sent(), "\x02swap\r");
    const Point figure = toolkit_test::centreOnScreen(panel->figureView);
    drag(panel->leftHand, figure.x, figure.y);
    EXPECT_EQ(sent(), "\x02UTL\r");
}

TEST_F(HandSlotViewTest, AFullContainerRefusesAllButCoins) {
    PlayerHoldings holdings;
    playerHoldings = &holdings;
    for (int slot = 0; slot < holdingsranges::sackSlotCount; ++slot)
        holdings.setSackSlot(slot, sword, ActionMask{});
    containers_test::StandInApplication refusals;
    gameApplication = &refusals;
    targets.target = HandDropTarget::sack;
    record->setHeldItem(Hand::left, sword);
    drag(record->statusPanel->leftHand, 160, 160);
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(refusals.refusals, std::vector<std::string>{"Your sack is full."});
    record->setHeldItem(Hand::left, coinItemCode);
    drag(record->statusPanel->leftHand, 160, 160);
    EXPECT_EQ(sent(), "\x02LTS\r");
    // Each full container says its own name.
    for (int slot = 0; slot < holdingsranges::lockerSlotCount; ++slot)
        holdings.setLockerSlot(slot, sword, ActionMask{});
    for (int slot = 0; slot < holdingsranges::beltSlotCount; ++slot) {
        holdings.setBeltSlot(slot, sword);
        holdings.setPouchSlot(slot, sword);
    }
    const std::pair<HandDropTarget, const char*> others[] = {
        {HandDropTarget::pouch, "Your pouch is full."},
        {HandDropTarget::belt, "Your belt is full."},
        {HandDropTarget::locker, "Your locker is full."}};
    record->setHeldItem(Hand::left, sword);
    for (const auto& [target, text] : others) {
        refusals.refusals.clear();
        targets.target = target;
        drag(record->statusPanel->leftHand, 160, 160);
        EXPECT_EQ(sent(), "");
        EXPECT_EQ(refusals.refusals, std::vector<std::string>{text});
    }
    playerHoldings = nullptr;
    gameApplication = &application;
}

TEST_F(HandSlotViewTest, TheHandLetterDrawsUnderTheDraggedPictureAndTheDropLeavesTheNewItem) {
    holdingsDragSource = &itemCellDrags();
    record->setHeldItem(Hand::right, sword);
    const Point from = toolkit_test::centreOnScreen(record->statusPanel->rightHand);
    const Point left = toolkit_test::centreOnScreen(record->statusPanel->leftHand);
    // The picture over the left hand's left half.
    const Point over(static_cast<int16_t>(left.x - 32), left.y);
    screen.press(from.x, from.y);
    screen.runUntilIdle();
    for (int step = 1; step <= 8; ++step) {
        screen.movePointer(from.x + (over.x - from.x) * step / 8, from.y + (over.y - from.y) * step / 8);
        screen.runUntilIdle();
    }
    record->setHeldItem(Hand::left, shield);
    for (const int32_t dx : {-31, 0, 30})
        EXPECT_EQ(screen.pixel(over.x + dx, over.y), 0xc00000u) << "the hand lies over the picture at " << dx;
    EXPECT_EQ(screen.pixel(left.x + 16, left.y), 0x00c000u);
    // Away over bare screen, and dropped there.
    const uint32_t bare = screen.pixel(20, 20);
    screen.movePointer(60, 60);
    screen.runUntilIdle();
    screen.movePointer(20, 40);
    screen.runUntilIdle();
    EXPECT_EQ(screen.pixel(left.x - 16, left.y), 0x00c000u) << "the saved patch put the empty hand back";
    screen.release(20, 40);
    screen.runUntilIdle();
    EXPECT_EQ(dragSource, nullptr);
    EXPECT_EQ(screen.pixel(left.x - 16, left.y), 0x00c000u);
    EXPECT_EQ(screen.pixel(20, 20), bare);
    holdingsDragSource = nullptr;
}

TEST_F(HandSlotViewTest, ASecondClickWithinTheDoubleClickTimeAsksForADescription) {
    record->setHeldItem(Hand::left, sword);
    const Point at = toolkit_test::centreOnScreen(record->statusPanel->leftHand);
    screen.click(at.x, at.y);
    screen.runUntilIdle();
    EXPECT_EQ(sent(), "");
    // The press selected the hand; its release lets it go again.
    EXPECT_FALSE(record->statusPanel->leftHand->isSelected());
    screen.advanceTicks(10);
    screen.click(at.x, at.y);
    screen.runUntilIdle();
    EXPECT_EQ(sent(), "\x02"
                      "DESCRIBE L\r");
    // Two clicks the system's double-click time apart are two single clicks.
    const int32_t doubleClickTicks = static_cast<int32_t>(BXIGetDoubleClickTime()) * 100 / 1000;
    screen.advanceTicks(100);
    screen.click(at.x, at.y);
    screen.runUntilIdle();
    screen.advanceTicks(doubleClickTicks);
    screen.click(at.x, at.y);
    screen.runUntilIdle();
    EXPECT_EQ(sent(), "");
    EXPECT_EQ(record->leftHandCode(), sword);
    record->setHeldItem(Hand::left, emptyItemCode);
    EXPECT_EQ(record->leftHandCode(), emptyItemCode);
    EXPECT_EQ(record->rightHandCode(), 0); // no hand letter yet
}

constexpr uint16_t ring = makeItemCode('E', 'F');
constexpr uint16_t gem = makeItemCode('G', 'H');
constexpr uint32_t ringColour = 0xe0c020, gemColour = 0x20c0e0;

// Paints a box of a picture record made by solidPicture.
void fillBox(std::vector<uint8_t>& record, int32_t left, int32_t top, int32_t width, int32_t height,
             uint32_t colour) {
    const size_t rowBytes = loadU16(&record[8]);
    for (int32_t y = top; y < top + height; ++y)
        for (int32_t x = left; x < left + width; ++x) {
            uint8_t* p = &record[14 + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * 3];
            p[0] = static_cast<uint8_t>(colour), p[1] = static_cast<uint8_t>(colour >> 8),
            p[2] = static_cast<uint8_t>(colour >> 16);
        }
}

// A cell picture of the key colour with a 20 by 20 block of colour in its
// middle, so that the hand's picture shows around the item.
std::vector<uint8_t> blockPicture(uint32_t colour) {
    std::vector<uint8_t> record = panels_test::solidPicture(64, 64, mapKeyColour);
    fillBox(record, 22, 22, 20, 20, colour);
    return record;
}

// The hands' own pictures and two items smaller than a cell.
class HandRedrawTest : public HandSlotViewTest {
  protected:
    void putPictures() override {
        HandSlotViewTest::putPictures();
        archive.putSolid("DOBS", 2201, 64, 64, 0x305070);
        archive.putSolid("DOBS", 2202, 64, 64, 0x507030);
        archive.put("MV64", ring, blockPicture(ringColour));
        archive.put("MV64", gem, blockPicture(gemColour));
    }
    void TearDown() override {
        holdingsDragSource = nullptr;
        HandSlotViewTest::TearDown();
    }
    std::vector<uint32_t> cellPixels(HandSlotView* hand) {
        screen.runUntilIdle();
        const Rect cell = screenAreaOf(*hand, hand->bounds());
        std::vector<uint32_t> pixels;
        for (int32_t y = cell.top; y < cell.bottom; ++y)
            for (int32_t x = cell.left; x < cell.right; ++x)
                pixels.push_back(screen.pixel(x, y));
        return pixels;
    }
};

// Whatever the host does to the hand during a press, the cell's own redraws
// leave it as a whole repaint of the panel shows it, before any pass of the
// map repaints the panel (with a face over the cells, HandUnderTheFaceTest
// below). Without the
// draw bracket's drag source (start-up) the host's repaint goes under the
// saved patch, which the motion puts back; with it (the game) the patch is
// taken again after the repaint.
TEST_F(HandRedrawTest, AfterAPressTheHandShowsWhatAWholeRepaintOfThePanelShows) {
    const struct {
        const char* name;
        uint16_t duringPress; // the host's hand letter, 0 for none
        bool moves;
        uint32_t ringPixels, gemPixels; // in the repainted cell
    } cases[] = {
        {"a plain click", 0, false, 400, 0},
        {"the hand emptied during the press", emptyItemCode, true, 0, 0},
        {"the item swapped for another during the press", gem, true, 0, 400},
    };
    HandSlotView* hand = record->statusPanel->rightHand;
    for (HoldingsDragSource* bracketSource : {static_cast<HoldingsDragSource*>(nullptr), &itemCellDrags()}) {
        holdingsDragSource = bracketSource;
        for (const auto& c : cases) {
            const std::string name = std::string(c.name) + (bracketSource ? ", the picture kept on top" : "");
            record->setHeldItem(Hand::right, ring);
            screen.advanceTicks(200); // no double click with the case before
            const Point from = toolkit_test::centreOnScreen(hand);
            screen.press(from.x, from.y);
            screen.runUntilIdle();
            if (c.duringPress)
                record->setHeldItem(Hand::right, c.duringPress);
            Point to = from;
            if (c.moves) {
                to = Point(static_cast<int16_t>(from.x + 12), static_cast<int16_t>(from.y - 12));
                screen.movePointer(to.x, to.y);
                screen.runUntilIdle();
            }
            screen.release(to.x, to.y);
            screen.runUntilIdle();
            ASSERT_EQ(dragSource, nullptr) << name;
            const std::vector<uint32_t> shown = cellPixels(hand);

            redrawIfShowing(*record->statusPanel);
            const std::vector<uint32_t> repainted = cellPixels(hand);
            int32_t stale = 0;
            for (size_t i = 0; i < shown.size(); ++i)
                stale += shown[i] != repainted[i];
            EXPECT_EQ(stale, 0) << name;
            EXPECT_EQ(std::count(repainted.begin(), repainted.end(), ringColour), c.ringPixels) << name;
            EXPECT_EQ(std::count(repainted.begin(), repainted.end(), gemColour), c.gemPixels) << name;
        }
    }
}

constexpr uint32_t faceColour = 0x9a8a6a;
// The face's rim inside each hand cell: a ring two pixels wide over the edge
// of the hand's picture, 64 x 64 - 60 x 60 pixels.
constexpr int32_t rimPixels = 496;

// A face that leaves each hand cell open but for a rim over the edge of the
// hand's picture, so that whatever the cell draws alone covers the rim.
class HandUnderTheFaceTest : public HandRedrawTest {
  protected:
    void putPictures() override {
        HandRedrawTest::putPictures();
        std::vector<uint8_t> face =
            panels_test::solidPicture(StatusPanel::panelWidth, StatusPanel::panelHeight, faceColour);
        for (const auto& [x, y] : {std::pair{7, 17}, std::pair{176, 17}}) {
            fillBox(face, x, y, HandSlotView::cellSize, HandSlotView::cellSize, mapKeyColour);
            fillBox(face, x + 1, y + 1, 64, 64, faceColour);
            fillBox(face, x + 3, y + 3, 60, 60, mapKeyColour);
        }
        archive.put("DOBS", StatusPanel::facePictureNumber, face);
    }
    std::vector<uint32_t> panelPixels() {
        screen.runUntilIdle();
        std::vector<uint32_t> pixels;
        for (int32_t y = py; y < py + StatusPanel::panelHeight; ++y)
            for (int32_t x = px; x < px + StatusPanel::panelWidth; ++x)
                pixels.push_back(screen.pixel(x, y));
        return pixels;
    }
    // The face's pixels showing in the cell.
    int32_t faceIn(HandSlotView* hand) {
        const std::vector<uint32_t> cell = cellPixels(hand);
        return static_cast<int32_t>(std::count(cell.begin(), cell.end(), faceColour));
    }
    // What the map's redraw does on every pass.
    void mapPass() {
        StatusPanel* panel = record->statusPanel;
        panel->setHostReady(panel->hostReady());
    }
    // The pixels that differ from a whole repaint of the panel, which the
    // test then makes.
    int32_t staleAgainstRepaint() {
        const std::vector<uint32_t> shown = panelPixels();
        redrawIfShowing(*record->statusPanel);
        const std::vector<uint32_t> repainted = panelPixels();
        int32_t stale = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            stale += shown[i] != repainted[i];
        return stale;
    }
};

// A hand cell drawn alone covers the face's rim; the next pass of the map
// repaints the panel whole, and the pass after that draws the lights alone.
TEST_F(HandUnderTheFaceTest, OneMapPassAfterAPressShowsWhatAWholeRepaintShows) {
    const struct {
        const char* name;
        Hand hand;
        uint16_t duringPress; // the host's hand letter, 0 for none
        Point moveBy;         // from the press to the release
    } cases[] = {
        {"a click", Hand::right, 0, {0, 0}},
        {"a drag to bare screen", Hand::left, 0, {-400, -300}},
        {"the hand emptied during the press", Hand::right, emptyItemCode, {12, -12}},
        {"the item swapped for another during the press", Hand::left, gem, {-12, 12}},
    };
    for (HoldingsDragSource* bracketSource : {static_cast<HoldingsDragSource*>(nullptr), &itemCellDrags()}) {
        holdingsDragSource = bracketSource;
        for (const auto& c : cases) {
            const std::string name = std::string(c.name) + (bracketSource ? ", the picture kept on top" : "");
            HandSlotView* hand =
                c.hand == Hand::right ? record->statusPanel->rightHand : record->statusPanel->leftHand;
            record->setHeldItem(c.hand, ring);
            screen.advanceTicks(200); // no double click with the case before
            ASSERT_EQ(faceIn(hand), rimPixels) << name;
            const Point from = toolkit_test::centreOnScreen(hand);
            screen.press(from.x, from.y);
            screen.runUntilIdle();
            if (c.duringPress)
                record->setHeldItem(c.hand, c.duringPress);
            const Point to(static_cast<int16_t>(from.x + c.moveBy.x),
                           static_cast<int16_t>(from.y + c.moveBy.y));
            if (c.moveBy.x || c.moveBy.y) {
                screen.movePointer(to.x, to.y);
                screen.runUntilIdle();
            }
            screen.release(to.x, to.y);
            screen.runUntilIdle();
            ASSERT_EQ(dragSource, nullptr) << name;
            EXPECT_EQ(sent(), "") << name;

            mapPass();
            EXPECT_EQ(faceIn(hand), rimPixels) << name;
            EXPECT_EQ(staleAgainstRepaint(), 0) << name;

            // Repainted, the panel is what the pass after draws over: the
            // lights alone, leaving a mark inside the cell where it stands.
            const Rect cell = screenAreaOf(*hand, hand->bounds());
            constexpr uint32_t marker = 0x123456;
            uint8_t* pixel = screenGrafmap->rows[cell.top + 10] + (cell.left + 10) * 3;
            pixel[0] = marker & 0xff, pixel[1] = (marker >> 8) & 0xff, pixel[2] = marker >> 16;
            mapPass();
            screen.runUntilIdle();
            EXPECT_EQ(screen.pixel(cell.left + 10, cell.top + 10), marker) << name;
            redrawIfShowing(*record->statusPanel);
        }
    }
}

// A pass during a drag repaints the panel under the dragged picture: the
// face comes back around it and the picture stays on top, and the release
// leaves the panel as a whole repaint shows it.
TEST_F(HandUnderTheFaceTest, APassDuringADragRepaintsThePanelUnderThePicture) {
    holdingsDragSource = &itemCellDrags();
    StatusPanel* panel = record->statusPanel;
    record->setHeldItem(Hand::right, sword);
    const Point from = toolkit_test::centreOnScreen(panel->rightHand);
    screen.press(from.x, from.y);
    screen.runUntilIdle();
    // The picture half over the cell, half over the face beside it.
    const Point to(static_cast<int16_t>(from.x + 40), static_cast<int16_t>(from.y - 10));
    screen.movePointer(to.x, to.y);
    screen.runUntilIdle();
    const Rect picture = Rect::fromOriginSize(dragPictureX, dragPictureY, 64, 64);
    ASSERT_GT(picture.left, px + 7 + 3);
    ASSERT_LT(picture.left, px + 7 + 66);
    const Rect cell = screenAreaOf(*panel->rightHand, panel->rightHand->bounds());
    const Point rimLeft(static_cast<int16_t>(cell.left + 1), static_cast<int16_t>(cell.top + 40));
    EXPECT_NE(screen.pixel(rimLeft.x, rimLeft.y), faceColour) << "the press drew the cell over the rim";

    mapPass();
    screen.runUntilIdle();
    EXPECT_EQ(screen.pixel(rimLeft.x, rimLeft.y), faceColour);
    for (const auto& [x, y] :
         {std::pair<int32_t, int32_t>{picture.left, picture.top},
          std::pair{picture.right - 1, picture.bottom - 1}, std::pair{picture.left + 2, cell.top + 2}})
        EXPECT_EQ(screen.pixel(x, y), 0xc00000u)
            << "the panel lies over the dragged picture at " << x << ", " << y;

    screen.release(to.x, to.y);
    screen.runUntilIdle();
    ASSERT_EQ(dragSource, nullptr);
    mapPass();
    EXPECT_EQ(faceIn(panel->rightHand), rimPixels);
    EXPECT_EQ(screen.pixel(picture.right - 1, picture.top + 5), faceColour)
        << "nothing of the dragged picture stays behind";
    EXPECT_EQ(staleAgainstRepaint(), 0);
}

// The main screen with a real map view at the main panel's place (3, 35),
// the status panel at its own place beside it, and the command line.
class HandOnTheMapTest : public HandSlotViewTest {
  protected:
    void SetUp() override {
        HandSlotViewTest::SetUp();
        main = std::make_unique<VXPlainShell>(0, 0);
        auto* board = new VXBulletinBoard(540, 570, 0);
        map = new MapView(panels_test::TestGameArchive::file());
        map->setLighting(nullptr);
        board->add(map);
        map->moveTo(3, 35);
        main->add(board);
        main->createFrame(0, 0);
        targets.window = main.get();
        targets.target = HandDropTarget::mainScreen;
        line = std::make_unique<CommandLine>(commandLineLength, commandLineWidth, nullptr, nullptr);
        line->setConnection(&sender);
        commandLine = line.get();
        screen.runUntilIdle();
    }
    void TearDown() override {
        line.reset();
        main.reset();
        HandSlotViewTest::TearDown();
    }
    // The screen point where point (x, y) of cell n shows: the map's inner
    // top-left shows buffer point (23, 23).
    static Point onCell(int32_t n, int32_t x = 32, int32_t y = 32) {
        return {static_cast<int16_t>(n % 9 * 64 + x - 19), static_cast<int16_t>(n / 9 * 64 + y + 13)};
    }
    void placeCritter(int32_t record, int32_t cell) {
        CritterFields fields;
        fields.record = record;
        fields.cell = cell;
        fields.firstValue = 7000;
        fields.health = 100;
        fields.equipment[0] = fields.equipment[1] = fields.equipment[2] = 0x2020;
        fields.name = "Gorm";
        map->setCritter(fields);
    }

    std::unique_ptr<VXPlainShell> main;
    MapView* map = nullptr;
    std::unique_ptr<CommandLine> line;
};

TEST_F(HandOnTheMapTest, ADropOnTheMainScreenSellsThrowsOrDropsByTheCellUnderThePointer) {
    placeCritter(7, 30);
    placeCritter(3, 41);
    for (int32_t cell : {41, 50, 0})
        map->setCellFlags(cell, cellClickable);
    const struct {
        Hand hand;
        Point at;
        const char* bytes;
    } cases[] = {
        {Hand::right, onCell(30), "\x02SELLR 7\r"},           // a creature on the cell
        {Hand::left, onCell(41, 60, 60), "\x02SELLL 3\r"},    // the creature wins over a clickable cell
        {Hand::left, onCell(50), "throw left #50\r"},         // clickable and empty: thrown there
        {Hand::right, onCell(0, 30, 30), "throw right #0\r"}, // the corner cell shows only in part
        {Hand::right, onCell(51), "\x02RTG\r\x02look g\r"},   // not clickable: to the ground
        {Hand::left, {538, 300}, "\x02LTG\r\x02look g\r"},    // the main screen beside the map
    };
    for (const auto& c : cases) {
        record->setHeldItem(c.hand, sword);
        line->setText("hel");
        HandSlotView* hand =
            c.hand == Hand::right ? record->statusPanel->rightHand : record->statusPanel->leftHand;
        drag(hand, c.at.x, c.at.y);
        EXPECT_EQ(sent(), c.bytes) << c.at.x << "," << c.at.y;
        EXPECT_STREQ(line->text(), "hel") << "the half-typed line stays";
    }
}

TEST_F(HandOnTheMapTest, EveryEventOnAHandDropsThePilesQueuedTakes) {
    PileObject ground('g'), counter('c');
    groundPile = &ground;
    counterPile = &counter;
    ground.setPendingTakes(3);
    counter.setPendingTakes(2);
    const Point at = toolkit_test::centreOnScreen(record->statusPanel->rightHand);
    screen.press(at.x, at.y);
    screen.runUntilIdle();
    EXPECT_EQ(ground.queuedTakes(), 0);
    EXPECT_EQ(counter.queuedTakes(), 0);
    screen.release(at.x, at.y);
    screen.runUntilIdle();
    groundPile = counterPile = nullptr;
}

} // namespace
