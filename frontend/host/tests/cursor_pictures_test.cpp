// The front end's own cursor pictures: one for every name the game shows.
#include "frontend/host/cursor_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool opaqueNear(const CursorPicture& p, int32_t x, int32_t y) {
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < p.width && py < p.height &&
                (p.pixels[py * p.width + px] >> 24) != 0)
                return true;
        }
    return false;
}

TEST(CursorPictures, EveryShownNameHasAPictureWithItsHotSpotOnTheShape) {
    const std::vector<std::string> names = gameCursorPictureNames();
    for (const char* name : {"default", "touch", "target", "atkspll", "fire", "door", "wait", "nice", "xnice",
                             "wand1", "wand3", "wgras2", "xwgras3", "xtouch", "xfirbrth"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    for (const char* absent : {"wand", "xwand1", "xwait", "xdefault"})
        EXPECT_EQ(std::find(names.begin(), names.end(), absent), names.end()) << absent;
    for (const std::string& name : names) {
        const CursorPicture p = drawGameCursor(name);
        ASSERT_EQ(p.pixels.size(), static_cast<size_t>(p.width * p.height)) << name;
        EXPECT_TRUE(opaqueNear(p, p.hotX, p.hotY)) << name;
    }
}

TEST(CursorPictures, FramesAndCrossedVariantsDiffer) {
    EXPECT_NE(drawGameCursor("wand1").pixels, drawGameCursor("wand2").pixels);
    EXPECT_NE(drawGameCursor("wand2").pixels, drawGameCursor("wand3").pixels);
    EXPECT_NE(drawGameCursor("fire").pixels, drawGameCursor("xfire").pixels);
    EXPECT_NE(drawGameCursor("fire").pixels, drawGameCursor("ice").pixels);
}

TEST(CursorPictures, DefinedPicturesAreFoundByTheWindow) {
    defineGameCursorPictures();
    ASSERT_TRUE(cursorPicture("WICE2"));
    EXPECT_EQ(cursorPicture("wice2")->pixels, drawGameCursor("wice2").pixels);
    EXPECT_TRUE(cursorPicture("default"));
}

} // namespace
