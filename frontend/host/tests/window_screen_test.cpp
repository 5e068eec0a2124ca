// Staged presentation on SDL's offscreen driver: what the window shows is what
// was presented, never what the game draws afterwards.
#include "frontend/host/window_screen.h"

#include "no_opengl.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

std::atomic<int> wakeUps{0};
void countWakeUp() {
    ++wakeUps;
}

class WindowScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        for (const char* entry : noOpenGl) {
            const std::string text = entry;
            ::setenv(text.substr(0, text.find('=')).c_str(), text.substr(text.find('=') + 1).c_str(), 1);
        }
        ASSERT_EQ(sdl.open("screen", width, height, 0), WindowOpening::opened) << SDL_GetError();
        renderer = sdl.renderer;
        texture = sdl.texture;
        wakeUps = 0;
    }
    // The window's pixels as 0x00RRGGBB after the window thread's turn.
    std::vector<uint32_t> shown() {
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        std::vector<uint32_t> pixels = windowPixels();
        SDL_RenderPresent(renderer);
        return pixels;
    }
    // The window's pixels as they are, 0x00RRGGBB.
    std::vector<uint32_t> windowPixels() {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4);
        for (uint32_t& pixel : pixels)
            pixel &= 0xFFFFFF;
        return pixels;
    }
    static void paint(WindowScreen& screen, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      uint32_t colour) {
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) {
                uint8_t* pixel = screen.surfacePixels() + (y * screen.width() + x) * 3;
                pixel[0] = colour & 0xFF;
                pixel[1] = (colour >> 8) & 0xFF;
                pixel[2] = colour >> 16;
            }
    }
    // The screen painted in one colour, presented and shown whole.
    void showWhole(WindowScreen& screen, uint32_t colour) {
        paint(screen, 0, 0, width, height, colour);
        screen.present({0, 0, width, height});
        SDL_Rect area{};
        ASSERT_TRUE(screen.updateTexture(texture, &area));
        sdl.show(&area);
    }
    static constexpr int32_t width = 64, height = 48;
    SdlWindow sdl;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

TEST_F(WindowScreenTest, ShowsThePresentedRectanglesAndNotLaterDrawing) {
    WindowScreen screen(width, height, countWakeUp);
    screen.updateWholeTexture(texture);
    paint(screen, 0, 0, width, height, 0x102030);
    paint(screen, 4, 4, 12, 10, 0xFF8000);
    screen.present({4, 4, 12, 10});
    paint(screen, 20, 30, 24, 40, 0x00FF7F);
    screen.present({20, 30, 24, 40});
    EXPECT_EQ(wakeUps.load(), 1);                 // one wake-up while a presentation waits
    paint(screen, 0, 0, width, height, 0xABCDEF); // drawn after presenting: not shown

    ASSERT_TRUE(screen.updateTexture(texture));
    EXPECT_FALSE(screen.updateTexture(texture));
    const std::vector<uint32_t> pixels = shown();
    // Both rectangles were shown from their staged copies; pixels that no
    // presentation staged keep the first, black, frame.
    EXPECT_EQ(pixels[5 * width + 5], 0xFF8000u);
    EXPECT_EQ(pixels[35 * width + 21], 0x00FF7Fu);
    EXPECT_EQ(pixels[20 * width + 15], 0x000000u);
    EXPECT_EQ(pixels[2 * width + 2], 0x000000u);
    EXPECT_EQ(pixels[45 * width + 60], 0x000000u);

    screen.present({-10, -10, 1000, 1000}); // clamped to the screen
    EXPECT_EQ(wakeUps.load(), 2);
    ASSERT_TRUE(screen.updateTexture(texture));
    EXPECT_EQ(shown()[45 * width + 60], 0xABCDEFu);
    screen.present({-10, 0, -1, 10}); // wholly off the screen
    EXPECT_EQ(wakeUps.load(), 2);
}

TEST_F(WindowScreenTest, ExposedWindowIsShownWholeFromTheStagedCopy) {
    WindowScreen screen(width, height, nullptr);
    paint(screen, 0, 0, width, height, 0x445566);
    screen.present({0, 0, width, height});
    paint(screen, 0, 0, width, height, 0x000001);
    screen.updateWholeTexture(texture);
    EXPECT_FALSE(screen.updateTexture(texture)); // nothing waits any more
    EXPECT_EQ(shown()[47 * width + 63], 0x445566u);
}

// The software renderer keeps the window's picture between presents, so the
// window thread copies only the presented area into it.
TEST_F(WindowScreenTest, ShowingThePresentedAreaLeavesTheRestOfTheWindowAsShown) {
    WindowScreen screen(width, height, nullptr);
    showWhole(screen, 0x204060);
    SDL_Rect area{};
    paint(screen, 8, 8, 16, 20, 0xF0E0D0);
    paint(screen, 30, 30, 40, 40, 0x0A0B0C); // drawn, never presented
    screen.present({8, 8, 16, 20});
    ASSERT_TRUE(screen.updateTexture(texture, &area));
    EXPECT_EQ(area.x, 8);
    EXPECT_EQ(area.y, 8);
    EXPECT_EQ(area.w, 8);
    EXPECT_EQ(area.h, 12);
    sdl.show(&area);
    const std::vector<uint32_t> pixels = windowPixels();
    EXPECT_EQ(pixels[8 * width + 8], 0xF0E0D0u);
    EXPECT_EQ(pixels[19 * width + 15], 0xF0E0D0u);
    const std::pair<int, int> outside[] = {{7, 8}, {16, 19}, {8, 20}, {35, 35}, {0, 0}, {63, 47}};
    for (const auto& [x, y] : outside)
        EXPECT_EQ(pixels[y * width + x], 0x204060u) << x << "," << y;
}

// The window's own pixels, 0x00RRGGBB, bars and all: the software
// renderer's window surface.
std::vector<uint32_t> windowSurfacePixels(SDL_Window* window, int& surfaceWidth, int& surfaceHeight) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    std::vector<uint32_t> pixels;
    if (!surface)
        return pixels;
    surfaceWidth = surface->w;
    surfaceHeight = surface->h;
    pixels.resize(static_cast<size_t>(surface->w) * surface->h);
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                      SDL_PIXELFORMAT_RGB888, pixels.data(), surface->w * 4);
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

// In a window of another size the picture keeps its shape, scaled to fit and
// centred between black bars, and is shown whole though only an area was
// presented; points of the window come out in the picture's coordinates.
TEST_F(WindowScreenTest, WindowOfAnotherSizeShowsThePictureWholeAndCentredBetweenBlackBars) {
    WindowScreen screen(width, height, nullptr);
    showWhole(screen, 0x204060);
    SDL_Rect area{};
    const struct {
        int windowWidth, windowHeight;
        int left, top; // the picture's place
        int scale2;    // twice its scale
        uint32_t colour;
    } cases[] = {
        {96, 48, 16, 0, 2, 0xF0E0D0}, {64, 96, 0, 24, 2, 0x0A0B0C},  {32, 24, 0, 0, 1, 0x11AA22},
        {128, 96, 0, 0, 4, 0x3344FF}, {200, 96, 36, 0, 4, 0x778899},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight));
        SDL_SetWindowSize(sdl.window, c.windowWidth, c.windowHeight);
        paint(screen, 8, 8, 16, 20, c.colour);
        screen.present({8, 8, 16, 20});
        ASSERT_TRUE(screen.updateTexture(texture, &area));
        sdl.show(&area);
        int shownWidth = 0, shownHeight = 0;
        const std::vector<uint32_t> pixels = windowSurfacePixels(sdl.window, shownWidth, shownHeight);
        ASSERT_EQ(shownWidth, c.windowWidth);
        ASSERT_EQ(shownHeight, c.windowHeight);
        const int pictureWidth = width * c.scale2 / 2, pictureHeight = height * c.scale2 / 2;
        int barPixelsLit = 0, pictureMismatches = 0;
        for (int y = 0; y < shownHeight; ++y)
            for (int x = 0; x < shownWidth; ++x) {
                const uint32_t pixel = pixels[static_cast<size_t>(y) * shownWidth + x];
                const int pictureX = (x - c.left) * 2 / c.scale2, pictureY = (y - c.top) * 2 / c.scale2;
                if (x < c.left || x >= c.left + pictureWidth || y < c.top || y >= c.top + pictureHeight) {
                    barPixelsLit += pixel != 0;
                    continue;
                }
                const bool inArea = pictureX >= 8 && pictureX < 16 && pictureY >= 8 && pictureY < 20;
                pictureMismatches += pixel != (inArea ? c.colour : 0x204060u);
            }
        EXPECT_EQ(barPixelsLit, 0);
        EXPECT_EQ(pictureMismatches, 0);

        const SDL_Point corner = sdl.pictureCoordinates(c.left, c.top);
        EXPECT_EQ(corner.x, 0);
        EXPECT_EQ(corner.y, 0);
        // The window's last pixel of the picture shows its last pixel (of two at half size).
        const SDL_Point last = sdl.pictureCoordinates(c.left + pictureWidth - 1, c.top + pictureHeight - 1);
        EXPECT_EQ(last.x, c.scale2 == 1 ? width - 2 : width - 1);
        EXPECT_EQ(last.y, c.scale2 == 1 ? height - 2 : height - 1);
        if (c.left > 0) {
            EXPECT_LT(sdl.pictureCoordinates(c.left / 2, c.top).x, 0);
        }
        if (c.top > 0) {
            EXPECT_LT(sdl.pictureCoordinates(c.left, c.top / 2).y, 0);
        }
    }
}

} // namespace
