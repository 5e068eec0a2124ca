// Cell drawing against a plain compositor written here from the map's
// layer order: keyed, opaque, outlined and masked layers, then the
// creature's annotations.
#include "core/preferences.h"
#include "graphics/font_record.h"
#include "map/tests/map_fixture.h"
#include "toolkit/font.h"

#include <array>
#include <memory>
#include <vector>

namespace {

using map_test::cellPicture;
using map_test::key;
using map_test::PixelRule;

// A rectangle of one colour on the key colour.
PixelRule box(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) {
    return [=](int32_t x, int32_t y) {
        return x >= left && x <= right && y >= top && y <= bottom ? colour : key;
    };
}

// 64 by 64 pixels composed the plain way.
struct Reference {
    std::array<uint32_t, 64 * 64> pixels{};

    uint32_t& at(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y * 64 + x)]; }
    void opaque(const PixelRule& p) {
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
                at(x, y) = p(x, y);
    }
    void keyed(const PixelRule& p) {
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
                if (p(x, y) != key)
                    at(x, y) = p(x, y);
    }
    // Keyed, then the first and last shape pixel of every row and column in the colour.
    void outlined(const PixelRule& p, uint32_t colour) {
        keyed(p);
        for (int32_t i = 0; i < 64; ++i) {
            int32_t firstX = -1, lastX = -1, firstY = -1, lastY = -1;
            for (int32_t j = 0; j < 64; ++j) {
                if (p(j, i) != key) {
                    lastX = j;
                    if (firstX < 0)
                        firstX = j;
                }
                if (p(i, j) != key) {
                    lastY = j;
                    if (firstY < 0)
                        firstY = j;
                }
            }
            if (firstX >= 0)
                at(firstX, i) = at(lastX, i) = colour;
            if (firstY >= 0)
                at(i, firstY) = at(i, lastY) = colour;
        }
    }
    void masked(const PixelRule& own, const PixelRule& mask) {
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
                if (mask(x, y) != key)
                    at(x, y) = own(x, y);
    }
};

const PixelRule terrain = [](int32_t x, int32_t y) { return 0x100000u + static_cast<uint32_t>(x + 64 * y); };
const PixelRule otherTerrain = [](int32_t, int32_t) { return 0x203020u; };
const PixelRule second = box(0, 0, 9, 63, 0x200001);
const PixelRule wallPicture = box(5, 5, 40, 12, 0x300001);
const PixelRule itemLayer = box(10, 10, 20, 60, 0x400001);
const PixelRule effect = box(15, 0, 25, 30, 0x500001);
const PixelRule adornment = box(30, 30, 50, 50, 0x600001);
const PixelRule item1 = box(33, 33, 45, 45, 0x700001);
const PixelRule item2 = box(40, 40, 60, 60, 0x700002);
const PixelRule creature = box(20, 20, 44, 52, 0x800001);
const PixelRule figure = box(26, 26, 38, 38, 0x900001);
const PixelRule door = box(0, 0, 63, 20, 0xa00001);
const PixelRule nub = box(50, 50, 55, 55, 0xb00001);
const PixelRule idPicture = box(2, 40, 12, 50, 0xc00001);
const PixelRule voidTerrain = [](int32_t, int32_t) { return 0x0c0c0cu; };
const PixelRule maskWest = box(0, 0, 31, 63, 0xffffff);

// A font of solid glyphs, 3 pixels wide and height pixels high, for ' ' to '~'.
std::unique_ptr<Font> solidFont(uint16_t height) {
    constexpr uint16_t first = 0x20, last = 0x7e;
    const std::vector<uint8_t> widths(last - first + 1, 3);
    const std::vector<uint8_t> bitmaps(widths.size() * height, 0xe0);
    const fontDescription font{3, height, static_cast<uint16_t>(height - 2), first, last, widths, bitmaps};
    std::vector<uint8_t> record(fontRecordSize(font));
    writeFontRecord(font, record.data());
    return std::make_unique<Font>(record.data(), static_cast<uint32_t>(record.size()));
}

// Edge pieces of walls and door frames, each its own colour.
struct EdgePiece {
    const char* tag;
    uint16_t id;
    uint32_t colour;
};
const EdgePiece edgePieces[] = {
    {"MSKE", 0x3d21 + 4, 0xd00001},  // the frame of a door 0x3d9f
    {"MSKE", 0x3d21 + 14, 0xd00002}, // of a door 0x3dab
    {"MKNE", 0x1228, 0xd00003},      // a wall piece with low byte 0x28
    {"MSKW", 0x1234, 0xd00004},
};

class CellDrawing : public map_test::MapScreen, public PlayerFigureSource {
  protected:
    void SetUp() override {
        saved = prefs;
        prefs.showCritterNames = prefs.showHealthBars = prefs.showCritterEquipment = 0;
        archive.put("MV64", 0x1000, cellPicture(terrain, 0x1000));
        archive.put("MV64", 0x2000, cellPicture(otherTerrain, 0x2000));
        archive.put("MV64", 0x1100, cellPicture(second));
        archive.put("MV64", 0x1234, cellPicture(wallPicture));
        archive.put("MV64", 0x1299, cellPicture(door));
        archive.put("MV64", 0x1300, cellPicture(itemLayer));
        archive.put("MV64", 0x1400, cellPicture(effect));
        archive.put("MV64", 0x1500, cellPicture(adornment));
        archive.put("MV64", 0x3d85, cellPicture(adornment));
        archive.put("MV64", 0x2150, cellPicture(adornment));
        archive.put("MV64", 0x3d87, cellPicture(adornment));
        archive.put("MV64", 0x2152, cellPicture(adornment));
        archive.put("MV64", 0x4142, cellPicture(item1));
        archive.put("MV64", 0x4344, cellPicture(item2));
        archive.put("MV64", 0x0600, cellPicture(creature));
        archive.put("MV64", 47, cellPicture(figure));
        archive.put("MV64", 0x0700, cellPicture(idPicture));
        archive.put("MV64", 9763, cellPicture(voidTerrain));
        archive.put("DOOR", 0x1299, cellPicture(door));
        archive.put("DNUB", 0x0800, cellPicture(nub));
        archive.put("MSKW", 0x3dab, cellPicture(maskWest));
        archive.put("DOBS", 3, map_test::pictureRecord(30, 9, 0, [](int32_t, int32_t) { return 0x0a0b0cu; }));
        archive.put("DOBS", 4, map_test::pictureRecord(30, 9, 0, [](int32_t, int32_t) { return 0x0d0e0fu; }));
        archive.put("DOBS", 2, map_test::pictureRecord(30, 9, 0, [](int32_t, int32_t) { return 0x0f0f0fu; }));
        archive.put("DOBS", 6, map_test::pictureRecord(4, 4, 0, [](int32_t, int32_t) { return 0x111111u; }));
        archive.put("DOBS", 5, map_test::pictureRecord(4, 4, 0, [](int32_t, int32_t) { return 0x555555u; }));
        archive.put("MV24", 0x4141, map_test::iconPicture(0x00aaaa));
        for (const auto& piece : edgePieces)
            archive.put(piece.tag, piece.id, cellPicture(box(40, 40, 50, 50, piece.colour)));
        openMap();
        map->setPlayerSource(this);
        map->clearArea();
        // A new area leaves the second terrain at 9763, drawn until the host
        // sends the blank code.
        for (int32_t n = 0; n < 81; ++n) {
            map->setTerrain(n, 0x1000);
            map->setSecondTerrain(n, 0x2020);
        }
        map->redrawDirty(false);
    }
    ~CellDrawing() override { prefs = saved; }
    PlayerFigure playerFigure() override { return figureNow; }

    // The cell's pixels in the buffer beside the reference; the count of differences.
    int32_t differences(int32_t n, Reference& expected) {
        int32_t count = 0;
        const Rect r = map->cells[n].rect;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
                if (bufferPixel(r.left + x, r.top + y) != expected.at(x, y) && count++ == 0)
                    ADD_FAILURE() << "first difference at " << x << "," << y << ": " << std::hex
                                  << bufferPixel(r.left + x, r.top + y) << " not " << expected.at(x, y);
        return count;
    }
    void critterOn(int32_t record, int32_t cell, uint8_t flags, int32_t health, const char* name) {
        const uint32_t equipment[3] = {0x4141, 0x2020, 0x4141};
        map->critterRecords().set(record, cell, 0x0600, 0, health, flags, equipment, 0, 0, 0, name);
    }

    Preferences saved;
    PlayerFigure figureNow{0, 7, 1};
};

TEST_F(CellDrawing, EveryLayerInItsOrder) {
    map->setSecondTerrain(20, 0x1100);
    map->setDrawID(20, 0x1234);
    map->setItemGridTile(20, 0x1300);
    map->setEffect(20, 0x1400);
    map->setAdornment(20, 0x1500);
    map->addCellItem(20, 0x4142);
    map->addCellItem(20, 0x4344);
    critterOn(1, 20, 0, 100, "Rat");
    map->redrawDirty(false);
    Reference expected;
    expected.opaque(terrain);
    for (const PixelRule& layer : {second, wallPicture, itemLayer, effect, adornment, item1, item2, creature})
        expected.keyed(layer);
    EXPECT_EQ(differences(20, expected), 0);
}

TEST_F(CellDrawing, SecondPlaceAdornmentGoesOverTheItemsAndAHitOnlyAdornmentIsNotDrawn) {
    map->setAdornment(21, 0x3d85);
    map->addCellItem(21, 0x4344);
    map->setAdornment(22, 0x2150);
    map->redrawDirty(false);
    Reference over;
    over.opaque(terrain);
    over.keyed(item2);
    over.keyed(adornment);
    EXPECT_EQ(differences(21, over), 0);
    Reference plain;
    plain.opaque(terrain);
    EXPECT_EQ(differences(22, plain), 0);
}

// Each adornment in its place: under the items, over them (0x3d85, 0x3d87)
// or not at all (0x2150, 0x2152, which only the pointer tests use).
TEST_F(CellDrawing, EachAdornmentInItsPlaceAroundTheItems) {
    enum Place { under, over, none };
    const std::pair<uint16_t, Place> rows[] = {
        {0x1500, under}, {0x3d85, over}, {0x3d87, over}, {0x2150, none}, {0x2152, none}};
    for (const auto& [object, place] : rows) {
        map->setAdornment(21, object);
        map->addCellItem(21, 0x4344);
        map->redrawDirty(false);
        Reference expected;
        expected.opaque(terrain);
        if (place == under)
            expected.keyed(adornment);
        expected.keyed(item2);
        if (place == over)
            expected.keyed(adornment);
        EXPECT_EQ(differences(21, expected), 0) << std::hex << object;
        map->removeCellItem(21, 0x4344);
    }
}

TEST_F(CellDrawing, HoveredCreaturesAreOutlinedByWhatTheyAre) {
    prefs.showCritterNames = 0;
    struct {
        int32_t cell;
        uint8_t flags;
        uint8_t kind;
        uint32_t outline;
    } cases[] = {{30, critterHostile, 0, 0xff0000}, {31, 0, 10, 0x0000ff}, {32, 0, 0, 0x00ff00}};
    int32_t record = 10;
    for (const auto& c : cases) {
        const uint32_t none[3] = {0x2020, 0x2020, 0x2020};
        map->critterRecords().set(record++, c.cell, 0x0600, 0, 100, c.flags, none, c.kind, 0, 0, "");
        map->setHovered(c.cell, 1);
    }
    map->redrawDirty(false);
    for (const auto& c : cases) {
        // Below the annotations (name box and bar rows), the outline shows as composed.
        const Rect r = map->cells[c.cell].rect;
        Reference expected;
        expected.opaque(terrain);
        expected.outlined(creature, c.outline);
        for (int32_t y = 40; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
                ASSERT_EQ(bufferPixel(r.left + x, r.top + y), expected.at(x, y))
                    << c.cell << " " << x << "," << y;
    }
}

TEST_F(CellDrawing, PlayerFigureOnTheCentreUnlessDead) {
    map->markDirty(40);
    map->redrawDirty(false);
    Reference alive;
    alive.opaque(terrain);
    alive.keyed(figure);
    EXPECT_EQ(differences(40, alive), 0);
    figureNow.statusFlags = playerDead;
    map->markDirty(40);
    map->redrawDirty(false);
    Reference dead;
    dead.opaque(terrain);
    EXPECT_EQ(differences(40, dead), 0);
}

TEST_F(CellDrawing, CellWithoutTerrainShowsOnlyTheVoidAndWhatFollowsIt) {
    map->setTerrain(50, 9763);
    map->setSecondTerrain(50, 0x1100);
    map->setDrawID(50, 0x1234);
    map->addCellItem(50, 0x4142);
    map->setCellId(50, 0x0700);
    map->cells[50].doorNub = 0x0800;
    map->setHovered(50, 1);
    map->redrawDirty(false);
    Reference expected;
    expected.opaque(voidTerrain);
    expected.keyed(second);
    expected.outlined(nub, 0xffffff);
    expected.outlined(idPicture, 0xffff00);
    EXPECT_EQ(differences(50, expected), 0);
}

TEST_F(CellDrawing, HighlightedDoorIsOutlinedWhite) {
    map->setDrawID(60, 0x1299);
    map->setCellFlags(60, cellHighlights);
    map->setHighlighted(60, 1);
    for (int32_t n : {51, 59, 61, 69})
        map->setTerrain(n, 9763); // every side void: the door's frame pieces are absent
    map->redrawDirty(false);
    Reference expected;
    expected.opaque(terrain);
    expected.keyed(door);
    expected.outlined(door, 0xffffff);
    EXPECT_EQ(differences(60, expected), 0);
}

TEST_F(CellDrawing, EdgePiecesShowOnlyTowardsVoidNeighboursWithTheirFrameNumbers) {
    // A door frame: the tile's high byte with low byte 0x21, plus 4 (0x9f) or 14 (0xab).
    map->setDrawID(20, 0x3d9f);
    map->setTerrain(21, 9763);
    map->setDrawID(30, 0x3dab);
    map->setTerrain(31, 9763);
    map->setDrawID(40, 0x1234);
    map->setTerrain(39, 9763);
    // Low byte 0x28: the north-east piece only from row 4 or column 4 on.
    map->setDrawID(12, 0x1228); // row 1, column 3
    map->setTerrain(4, 9763);
    map->setDrawID(47, 0x1228); // row 5, its north-east neighbour 39 void
    map->redrawDirty(false);
    auto at = [&](int32_t n) {
        return bufferPixel(map->cells[n].rect.left + 45, map->cells[n].rect.top + 45);
    };
    EXPECT_EQ(at(20), 0xd00001u);
    EXPECT_EQ(at(30), 0xd00002u);
    EXPECT_EQ(at(40), 0xd00004u);
    EXPECT_NE(at(12), 0xd00003u);
    EXPECT_EQ(at(47), 0xd00003u);
}

TEST_F(CellDrawing, EdgeCellKeepsItsOwnTerrainThroughTheMask) {
    map->setTerrain(42, 0x2000);
    map->setDrawID(41, 0x12ab); // a door tile: kind 14, the east side first
    map->redrawDirty(false);
    Reference expected;
    expected.opaque(otherTerrain);
    expected.masked(terrain, maskWest);
    EXPECT_EQ(differences(41, expected), 0);
}

TEST_F(CellDrawing, HoveredCreatureShowsNameBoxIconsBarAndMarks) {
    critterOn(2, 30, critterHostile | critterMark1 | critterMark8, 3, "A very long creature name");
    map->setHovered(30, 1);
    map->redrawDirty(false);
    const int32_t x0 = map->cells[30].rect.left, y0 = map->cells[30].rect.top;
    FontText name("A very long creature name");
    const int32_t h = name.height() + 4;
    // The box is 64 wide: black ring, yellow inside.
    EXPECT_EQ(bufferPixel(x0, y0), 0u);
    EXPECT_EQ(bufferPixel(x0 + 63, y0 + h - 1), 0u);
    EXPECT_EQ(bufferPixel(x0 + 1, y0 + 1), 0xffff00u);
    // The hostile bar 30 wide at x 17, emptied from the right by 24 pixels.
    const int32_t bx = x0 + 32 - 15, by = y0 + h;
    EXPECT_EQ(bufferPixel(bx, by + 1), 0x0d0e0fu);
    EXPECT_EQ(bufferPixel(bx + 1, by + 1), 0xffffffu);
    EXPECT_EQ(bufferPixel(bx + 24, by + 7), 0xffffffu);
    EXPECT_EQ(bufferPixel(bx + 25, by + 1), 0x0d0e0fu);
    // Marks 1 and 8 (4 pixels wide), six pixels apart, under the bar.
    EXPECT_EQ(bufferPixel(bx, by + 9), 0x111111u);
    EXPECT_EQ(bufferPixel(bx + 3, by + 9), 0x111111u);
    for (const int32_t gap : {4, 5}) {
        EXPECT_NE(bufferPixel(bx + gap, by + 9), 0x111111u) << gap;
        EXPECT_NE(bufferPixel(bx + gap, by + 9), 0x555555u) << gap;
    }
    EXPECT_EQ(bufferPixel(bx + 6, by + 9), 0x555555u);
    EXPECT_EQ(bufferPixel(bx + 9, by + 9), 0x555555u);
    EXPECT_NE(bufferPixel(bx + 10, by + 9), 0x555555u);
    // Icons: the first below the bar's row, the third in it, each from its
    // corner; no second icon, its code being none.
    const int32_t iconRow = by + 10;
    EXPECT_EQ(bufferPixel(x0 + 8 + 5, iconRow + 17 + 5), 0x00aaaau);
    EXPECT_EQ(bufferPixel(x0 + 20 + 5, iconRow + 5), 0x00aaaau);
    EXPECT_EQ(bufferPixel(x0 + 20, iconRow + 5), 0x00aaaau);
    EXPECT_NE(bufferPixel(x0 + 19, iconRow + 5), 0x00aaaau);
    EXPECT_EQ(bufferPixel(x0 + 30, iconRow), 0x00aaaau);
    EXPECT_NE(bufferPixel(x0 + 30, iconRow - 1), 0x00aaaau);
    EXPECT_EQ(bufferPixel(x0 + 8, iconRow + 17), 0x00aaaau);
    EXPECT_NE(bufferPixel(x0 + 7, iconRow + 17), 0x00aaaau);
    EXPECT_NE(bufferPixel(x0 + 8, iconRow + 16), 0x00aaaau);
    EXPECT_NE(bufferPixel(x0 + 32 + 20, iconRow + 17 + 5), 0x00aaaau);
}

// Health beyond 0 to 100 is drawn as its nearest end: an empty or a full
// bar, never wider than its frame.
TEST_F(CellDrawing, HealthOutsideItsRangeDrawsAsItsEnds) {
    const struct {
        int32_t health;
        bool empty;
    } rows[] = {{-40, true}, {0, true}, {100, false}, {250, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.health);
        critterOn(2, 30, critterHostile, row.health, "Rat");
        map->setHovered(30, 1);
        map->redrawDirty(false);
        const int32_t x0 = map->cells[30].rect.left, y0 = map->cells[30].rect.top;
        FontText name("Rat");
        const int32_t bx = x0 + 32 - 15, by = y0 + name.height() + 4;
        // 100 health empties nothing; 0 empties 25 pixels, from the bar's left.
        EXPECT_EQ(bufferPixel(bx + 1, by + 1), row.empty ? 0xffffffu : 0x0d0e0fu);
        EXPECT_EQ(bufferPixel(bx + 24, by + 1), row.empty ? 0xffffffu : 0x0d0e0fu);
        EXPECT_NE(bufferPixel(bx - 1, by + 1), 0xffffffu) << "nothing left of the bar";
        map->setHovered(30, 0);
        map->removeCritter(2);
        map->redrawDirty(false);
    }
}

TEST_F(CellDrawing, ATallNameFontKeepsTheAnnotationsInsideTheirCell) {
    // The name box alone takes 44 of the cell's 64 rows: the bar, the marks
    // and the icons below it reach past the cell's bottom.
    const std::unique_ptr<Font> tall = solidFont(40);
    map->setNameFont(tall.get());
    critterOn(2, 30, critterHostile | critterMark1, 3, "Ysolde");
    map->redrawDirty(false);
    // The pixels of cells 20 to 40, those of the creature's own cell 30 left
    // out unless asked for, in the buffer or on the screen.
    const Rect own = map->cells[30].rect;
    const auto block = [&](bool onScreen, bool withOwn) {
        std::vector<uint32_t> pixels;
        for (int32_t y = own.top - 64; y < own.top + 128; ++y)
            for (int32_t x = own.left - 64; x < own.left + 128; ++x)
                if (withOwn || !own.contains(Point(static_cast<int16_t>(x), static_cast<int16_t>(y))))
                    pixels.push_back(onScreen ? screen.pixel(screenX(x), screenY(y)) : bufferPixel(x, y));
        return pixels;
    };
    const std::vector<uint32_t> buffer = block(false, true), shown = block(true, true);
    const std::vector<uint32_t> around = block(false, false);
    map->setHovered(30, 1);
    map->redrawDirty(false);
    // Drawn in the cell: the name box, and the third icon (from row 54) down to the cell's last row.
    EXPECT_EQ(bufferPixel(own.left + 32, own.top + 1), 0xffff00u);
    EXPECT_EQ(bufferPixel(own.left + 25, own.top + 63), 0x00aaaau);
    // Nothing outside it.
    EXPECT_EQ(block(false, false), around);
    // After the hover the block, in the buffer and on the screen, is what it was.
    map->setHovered(30, 0);
    map->markDirty(30);
    map->redrawDirty(false);
    map->draw(emptyRect);
    EXPECT_EQ(block(false, true), buffer);
    EXPECT_EQ(block(true, true), shown);
    map->setNameFont(nullptr);
}

TEST_F(CellDrawing, OptionsShowTheAnnotationsWithoutHover) {
    critterOn(3, 33, 0, 100, "Cat");
    map->redrawDirty(false);
    const int32_t x0 = map->cells[33].rect.left, y0 = map->cells[33].rect.top;
    EXPECT_NE(bufferPixel(x0 + 32, y0 + 1), 0xffff00u);
    prefs.showCritterNames = 1;
    map->redrawCritterCells();
    EXPECT_EQ(bufferPixel(x0 + 32, y0 + 1), 0xffff00u);
    // A short name's box is the text's width and 2 pixels each side, centred.
    FontText name("Cat");
    const int32_t w = name.width() + 4;
    const int32_t left = x0 + 32 - w / 2;
    EXPECT_EQ(bufferPixel(left, y0 + 2), 0u);
    EXPECT_EQ(bufferPixel(left + 1, y0 + 2), 0xffff00u);
    EXPECT_EQ(bufferPixel(left + w - 1, y0 + 2), 0u);
    EXPECT_NE(bufferPixel(left - 1, y0 + 2), 0u);
    EXPECT_NE(bufferPixel(left + w, y0 + 2), 0u);
}

} // namespace
