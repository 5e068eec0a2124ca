// Staged presentation of the surface to an SDL texture.
#include "frontend/host/window_screen.h"

#include <endian.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace {

bool emptyArea(const platform::PresentedRect& area) {
    return area.left >= area.right || area.top >= area.bottom;
}

} // namespace

WindowScreen::WindowScreen(int32_t width, int32_t height, void (*wake)())
    : surfaceWidth(width), surfaceHeight(height), wakeWindowThread(wake),
      surface(static_cast<size_t>(width) * static_cast<size_t>(height) * 3),
      staging(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

void WindowScreen::stage(const platform::PresentedRect& area) {
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const uint8_t* from = &surface[(static_cast<size_t>(y) * surfaceWidth + area.left) * 3];
        uint32_t* to = &staging[static_cast<size_t>(y) * surfaceWidth + area.left];
        // Four bytes at a time (blue, green, red and the next pixel's blue,
        // masked off); the row's last pixel byte by byte, so no read passes
        // the surface's end.
        int32_t x = area.left;
        for (; x + 1 < area.right; ++x, from += 3) {
            uint32_t word;
            std::memcpy(&word, from, sizeof word);
            *to++ = le32toh(word) & 0xFFFFFF;
        }
        *to = uint32_t{from[0]} | uint32_t{from[1]} << 8 | uint32_t{from[2]} << 16;
    }
}

void WindowScreen::present(const platform::PresentedRect& requested) {
    const platform::PresentedRect area{std::max(requested.left, 0), std::max(requested.top, 0),
                                       std::min(requested.right, surfaceWidth),
                                       std::min(requested.bottom, surfaceHeight)};
    if (emptyArea(area))
        return;
    bool wasWaiting;
    {
        std::lock_guard<std::mutex> guard(stagingLock);
        stage(area);
        wasWaiting = !emptyArea(waiting);
        if (!wasWaiting)
            waiting = area;
        else
            waiting = {std::min(waiting.left, area.left), std::min(waiting.top, area.top),
                       std::max(waiting.right, area.right), std::max(waiting.bottom, area.bottom)};
    }
    if (!wasWaiting && wakeWindowThread)
        wakeWindowThread();
}

bool WindowScreen::updateTexture(SDL_Texture* texture) {
    std::lock_guard<std::mutex> guard(stagingLock);
    if (emptyArea(waiting))
        return false;
    const SDL_Rect area{waiting.left, waiting.top, waiting.right - waiting.left,
                        waiting.bottom - waiting.top};
    const uint32_t* first = &staging[static_cast<size_t>(area.y) * surfaceWidth + area.x];
    SDL_UpdateTexture(texture, &area, first, surfaceWidth * 4);
    waiting = {};
    return true;
}

void WindowScreen::updateWholeTexture(SDL_Texture* texture) {
    std::lock_guard<std::mutex> guard(stagingLock);
    SDL_UpdateTexture(texture, nullptr, staging.data(), surfaceWidth * 4);
    waiting = {};
}

uint32_t WindowScreen::stagedPixel(int32_t x, int32_t y) {
    std::lock_guard<std::mutex> guard(stagingLock);
    return staging[static_cast<size_t>(y) * surfaceWidth + x];
}

bool SdlWindow::open(const char* title, int32_t width, int32_t height, uint32_t windowFlags) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return false;
    window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, windowFlags);
    if (!window)
        return false;
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer)
        return false;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    return texture != nullptr;
}

void SdlWindow::show() {
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

SdlWindow::~SdlWindow() {
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    SDL_Quit();
}
