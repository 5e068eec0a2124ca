// The picture caches: hits, misses, the fallback picture, least recently
// used replacement, keyed and outlined draws, and the icons.
#include "map/tests/map_fixture.h"
#include "toolkit/drawing.h"
#include "toolkit/port_wrappers.h"

namespace {

using map_test::cellPicture;
using map_test::key;
using map_test::solidCell;

// Draws pictures and icons into the offscreen buffer and reads back pixels and slot fields to
// check what the caches served. The fixture clears the buffer to 0x0a0a0a, so a pixel still in
// that colour was not painted. Tests write lastUse themselves to choose which slot the next miss
// replaces, and compare loads() to tell a hit from a new load. The last test stands apart and
// checks which screen depths the map accepts.
constexpr uint32_t shape = 0x336699;
// A 20 by 20 square of the shape colour at (20, 20) on the key colour.
const map_test::PixelRule square = [](int32_t x, int32_t y) {
    return x >= 20 && x < 40 && y >= 20 && y < 40 ? shape : key;
};

class PictureCaches : public map_test::MapScreen {
  protected:
    void SetUp() override {
        archive.put("MV64", 100, cellPicture(square, 0x0777));
        // A leading word of 0, to be told apart from a real terrain class.
        archive.put("MV64", 101, solidCell(0x445566, 0));
        // 9763 is served in place of a missing picture, and 9761 below is what debug mode shows.
        archive.put("MV64", 9763, solidCell(0xff00ff, 0x1234));
        archive.put("MV64", 9761, solidCell(0x00ffff));
        archive.put("MV64", 102,
                    map_test::pictureRecord(32, 64, 0, [](int32_t, int32_t) { return 0x111111u; }));
        archive.put("DOOR", 5, solidCell(0x222222));
        archive.put("MV24", 0x4142, map_test::iconPicture(0xabcdef));
        openMap();
        cache = &map->pictures();
        mv64 = map->tags().mv64;
        // The erase and the draws through the port go to the selected port, so this must come
        // first.
        selectPort(map->offscreen());
        eraseRectWhite(Rect::fromSize(576, 576), 0x0a0a0a);
    }

    PictureCache* cache = nullptr;
    int32_t mv64 = -1;
};

TEST_F(PictureCaches, HitLoadsOnceAndTheNumberAndTagBothMustMatch) {
    PictureSlot* slot = cache->slotFor(100, mv64);
    ASSERT_NE(slot, nullptr);
    const int32_t loads = cache->loads();
    EXPECT_EQ(cache->slotFor(100, mv64), slot);
    EXPECT_EQ(cache->loads(), loads);
    // "DOOR" has no picture 100, yet the request gets a slot of its own because the tag is part of
    // the match.
    EXPECT_NE(cache->slotFor(100, map->tags().door), slot);
    EXPECT_EQ(cache->slotFor(0, mv64), nullptr);
    EXPECT_EQ(cache->terrainClass(0, mv64), 0);
}

TEST_F(PictureCaches, LeastRecentlyUsedSlotIsReplacedAndTheLowerIndexOnATie) {
    for (int32_t i = 0; i < PictureCache::slotCount; ++i)
        cache->slot(i).lastUse = 5000;
    cache->slot(9).lastUse = 100;
    cache->slot(7).lastUse = 100;
    cache->slot(254).lastUse = 1; // never scanned
    EXPECT_EQ(cache->slotFor(100, mv64), &cache->slot(7));
    // Filling slot 7 made it recent again, so slot 9 is now the oldest one scanned.
    EXPECT_EQ(cache->slotFor(101, mv64), &cache->slot(9));
}

TEST_F(PictureCaches, MissingPictureKeepsItsNumberSoRepeatedMissesEvictNothing) {
    PictureSlot* slot = cache->slotFor(555, mv64);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->found, 0);
    EXPECT_EQ(slot->number, 555);
    // The answer is the fallback's number, not its leading word 0x1234.
    EXPECT_EQ(cache->terrainClass(555, mv64), 9763);
    const int32_t loads = cache->loads();
    // The slot remembers the missing number, so the second request is a hit and the load count
    // stays.
    EXPECT_EQ(cache->slotFor(555, mv64), slot);
    EXPECT_EQ(cache->loads(), loads);
    // A keyed draw of it paints nothing; a moded one the fallback; mode 7 black.
    cache->draw(555, 0, 0, mv64, true, 0);
    EXPECT_EQ(bufferPixel(10, 10), 0x0a0a0au);
    cache->drawModed(555, 64, 0, mv64, true, 0);
    EXPECT_EQ(bufferPixel(70, 10), 0xff00ffu);
    cache->drawModed(555, 128, 0, mv64, false, 7);
    EXPECT_EQ(bufferPixel(130, 10), 0u);
    // The black square covers x 128 to 191; the next column keeps the background.
    EXPECT_EQ(bufferPixel(191, 63), 0u);
    EXPECT_EQ(bufferPixel(192, 10), 0x0a0a0au);
}

TEST_F(PictureCaches, RecordsOfAnotherSizeCountAsMissing) {
    PictureSlot* slot = cache->slotFor(102, mv64);
    EXPECT_EQ(slot->found, 0);
    // The fallback's colour: a picture of 32 by 64 is not used even in part.
    EXPECT_EQ(slot->pixelAt(40, 0) & 0xffffff, 0xff00ff);
}

TEST_F(PictureCaches, WithoutEvenTheFallbackTheSlotHoldsNoOldPicture) {
    const int32_t door = map->tags().door;
    PictureSlot* slot = cache->slotFor(5, door);
    ASSERT_TRUE(slot->holdsPixels());
    for (int32_t i = 0; i < PictureCache::slotCount; ++i)
        cache->slot(i).lastUse = 9000;
    // Every slot scanned is at 9000 and this one at 1, so the next miss has to take the slot that
    // holds picture 5.
    slot->lastUse = 1;
    EXPECT_EQ(cache->slotFor(6, door), slot); // "DOOR" has no 9763
    // Neither picture 6 nor a fallback exists under this tag. If the old pixels stayed, the draw
    // below would show picture 5 as 6.
    EXPECT_FALSE(slot->holdsPixels());
    cache->drawModed(6, 0, 0, door, true, 0);
    EXPECT_EQ(bufferPixel(10, 10), 0x0a0a0au);
}

TEST_F(PictureCaches, LeadingWordIsTheTerrainClassAndZeroMeansNone) {
    EXPECT_EQ(cache->terrainClass(100, mv64), 0x0777);
    // Picture 101 exists, but its leading word of 0 gives the same answer as a missing picture.
    EXPECT_EQ(cache->terrainClass(101, mv64), 9763);
}

TEST_F(PictureCaches, KeyedDrawLeavesTheKeyAndOutlinedDrawRingsTheShape) {
    cache->draw(100, 0, 0, mv64, true, 0);
    EXPECT_EQ(bufferPixel(19, 25), 0x0a0a0au);
    EXPECT_EQ(bufferPixel(20, 25), shape);
    EXPECT_EQ(bufferPixel(30, 30), shape);
    // A last argument other than 0 is the outline colour. It replaces the shape's own edge pixels,
    // x 20 and 39, and adds nothing outside them.
    cache->draw(100, 64, 0, mv64, true, 0xff0000);
    EXPECT_EQ(bufferPixel(64 + 20, 30), 0xff0000u); // first shape pixel of the row
    EXPECT_EQ(bufferPixel(64 + 39, 30), 0xff0000u); // last
    EXPECT_EQ(bufferPixel(64 + 30, 20), 0xff0000u); // first of the column
    EXPECT_EQ(bufferPixel(64 + 30, 30), shape);
    EXPECT_EQ(bufferPixel(64 + 10, 30), 0x0a0a0au);
    // The same through the port.
    cache->draw(100, 128, 0, mv64, false, 0);
    EXPECT_EQ(bufferPixel(128 + 19, 25), 0x0a0a0au);
    EXPECT_EQ(bufferPixel(128 + 20, 25), shape);
}

TEST_F(PictureCaches, PixelAtAnswersMinusOneOutsideAndForNumberZero) {
    EXPECT_EQ(cache->pixelAt(100, 30, 30, mv64), 0x336699);
    // A see-through pixel answers with the key colour itself; -1 is kept for points outside the
    // picture and for number 0.
    EXPECT_EQ(cache->pixelAt(100, 0, 0, mv64), 0x010101);
    EXPECT_EQ(cache->pixelAt(100, 64, 0, mv64), -1);
    EXPECT_EQ(cache->pixelAt(100, -1, 0, mv64), -1);
    EXPECT_EQ(cache->pixelAt(0, 1, 1, mv64), -1);
}

TEST_F(PictureCaches, DebugModeServesTheDebugPicture) {
    cache->setDebugMode();
    cache->draw(100, 0, 0, mv64, true, 0);
    EXPECT_EQ(bufferPixel(5, 5), 0x00ffffu);
    cache->setNormalMode();
    // Picture 101 is solid, so it covers the debug colour; at (5, 5) picture 100 has only the key
    // and would leave it there.
    cache->draw(101, 0, 0, mv64, true, 0);
    EXPECT_EQ(bufferPixel(5, 5), 0x445566u);
}

TEST_F(PictureCaches, IconsEraseTheirSquareAndAMissingIconLeavesNoOldPicture) {
    IconCache& icons = map->icons();
    // The blank code still clears its 24 by 24 square, pixels 0 to 23 each way.
    icons.draw(0x2020, 0, 0);
    EXPECT_EQ(bufferPixel(0, 0), 0x000008u);
    EXPECT_EQ(bufferPixel(23, 23), 0x000008u);
    EXPECT_EQ(bufferPixel(24, 24), 0x0a0a0au);
    icons.draw(0x4142, 30, 0);
    EXPECT_EQ(bufferPixel(40, 10), 0xabcdefu);
    for (int32_t i = 0; i < IconCache::slotCount; ++i)
        icons.slot(i).lastUse = 9000;
    // Must follow the loop above, which would overwrite the 1; it makes the icon just drawn the
    // next to be replaced.
    for (int32_t i = 0; i < IconCache::slotCount; ++i)
        if (icons.slot(i).code == 0x4142)
            icons.slot(i).lastUse = 1;
    icons.draw(0x5151, 60, 0); // absent: the slot of 0x4142 is taken and emptied
    EXPECT_EQ(bufferPixel(70, 10), toolkit_test::windowBackground);
}

} // namespace

namespace {

TEST(MapDepth, OtherDepthsDrawNothingAndSaySoOnce) {
    ::testing::internal::CaptureStderr();
    // 16 has to be asked first, since the message names the first depth refused and the 8 after it
    // adds nothing.
    EXPECT_FALSE(mapDepthSupported(16));
    EXPECT_FALSE(mapDepthSupported(8));
    EXPECT_TRUE(mapDepthSupported(24));
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Once for the process: a repeated run hears nothing.
    static bool saidBefore = false;
    EXPECT_EQ(said,
              saidBefore ? "" : "morvane: map: the screen has 16 bits a pixel; the map draws only at 24\n");
    saidBefore = true;
}

} // namespace
