// The front end's own cursor pictures: one for every name the game shows.
#include "frontend/host/cursor_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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

uint32_t pixelOf(const CursorPicture& p, int32_t x, int32_t y) {
    return p.pixels[static_cast<size_t>(y * p.width + x)];
}

// Help mode's pointer is the arrow with a question mark beside it: left of
// the mark it is the arrow pixel for pixel; the mark's hook, stem and dot are
// white, ringed in black, with the hook's hole and the gap above the dot clear.
TEST(CursorPictures, HelpModeShowsTheArrowWithAQuestionMarkBesideIt) {
    defineGameCursorPictures();
    BXISetHelpCursor();
    const std::optional<CursorPicture> shown = pictureOfChoice(currentCursorRequest().choice);
    BXISetStandardCursor();
    ASSERT_TRUE(shown);
    const CursorPicture arrow = drawGameCursor("default");
    ASSERT_EQ(shown->width, arrow.width);
    ASSERT_EQ(shown->height, arrow.height);
    EXPECT_EQ(shown->hotX, arrow.hotX);
    EXPECT_EQ(shown->hotY, arrow.hotY);
    int32_t differences = 0;
    for (int32_t y = 0; y < arrow.height; ++y)
        for (int32_t x = 0; x < 15; ++x)
            differences += pixelOf(*shown, x, y) != pixelOf(arrow, x, y);
    EXPECT_EQ(differences, 0) << "the arrow";
    for (int32_t y = 0; y < arrow.height; ++y)
        for (int32_t x = 15; x < arrow.width; ++x)
            ASSERT_EQ(pixelOf(arrow, x, y), 0u)
                << "the arrow alone leaves the right clear: " << x << "," << y;
    const struct {
        int32_t x, y;
        uint32_t colour;
    } marks[] = {
        {21, 3, 0xffffffff},  // the hook's top
        {17, 7, 0xffffffff},  // its left side
        {25, 8, 0xffffffff},  // its right side
        {21, 7, 0x00000000},  // the hole within the hook
        {20, 12, 0xffffffff}, // the stem
        {20, 17, 0x00000000}, // the gap between the stem and the dot
        {21, 20, 0xffffffff}, // the dot
        {21, 22, 0xff000000}, // the dot's black ring
        {28, 20, 0x00000000}, // clear beyond the mark
    };
    for (const auto& mark : marks)
        EXPECT_EQ(pixelOf(*shown, mark.x, mark.y), mark.colour) << mark.x << "," << mark.y;
}

// The window's picture for each choice: the help cursor's is the help
// pointer, not the arrow; the other system cursors are SDL's own.
TEST(CursorPictures, EachChoiceShowsItsOwnPicture) {
    defineGameCursorPictures();
    const struct {
        CursorChoice choice;
        std::optional<std::vector<uint32_t>> pixels;
    } cases[] = {
        {{systemArrowCursor, ""}, drawGameCursor("default").pixels},
        {{systemHelpCursor, ""}, drawHelpCursor().pixels},
        {{0, "fire"}, drawGameCursor("fire").pixels},
        {{systemTextCursor, ""}, std::nullopt},
        {{systemHandCursor, ""}, std::nullopt},
        {{0, "no-such-cursor"}, std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.choice.name.empty() ? std::to_string(row.choice.systemId) : row.choice.name);
        const std::optional<CursorPicture> picture = pictureOfChoice(row.choice);
        ASSERT_EQ(picture.has_value(), row.pixels.has_value());
        if (picture) {
            EXPECT_EQ(picture->pixels, *row.pixels);
        }
    }
    EXPECT_NE(drawHelpCursor().pixels, drawGameCursor("default").pixels);
}

TEST(CursorPictures, DefinedPicturesAreFoundByTheWindow) {
    defineGameCursorPictures();
    ASSERT_TRUE(cursorPicture("WICE2"));
    EXPECT_EQ(cursorPicture("wice2")->pixels, drawGameCursor("wice2").pixels);
    EXPECT_TRUE(cursorPicture("default"));
}

} // namespace
