// Staged presentation of the surface to an SDL texture.
#include "frontend/host/window_screen.h"

#include "frontend/host/video_driver.h"
#include "frontend/services/front_trace.h"

#include <endian.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace {

bool emptyArea(const platform::PresentedRect& area) {
    return area.left >= area.right || area.top >= area.bottom;
}

constexpr const char* softwareRenderer = "software";

// Whether the hint's value is one of the filters SDL knows by name or number.
bool namesScaleMode(const char* hint) {
    if (!hint)
        return false;
    for (const char* name : {"nearest", "linear", "best", "0", "1", "2"})
        if (SDL_strcasecmp(hint, name) == 0)
            return true;
    return false;
}

// The index of SDL's render driver of that name, or -1 when SDL has none.
int renderDriverIndex(const char* name) {
    for (int index = 0; index < SDL_GetNumRenderDrivers(); ++index) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(index, &info) == 0 && info.name && SDL_strcasecmp(info.name, name) == 0)
            return index;
    }
    return -1;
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

bool WindowScreen::updateTexture(SDL_Texture* texture, SDL_Rect* updated) {
    std::lock_guard<std::mutex> guard(stagingLock);
    if (emptyArea(waiting))
        return false;
    const SDL_Rect area{waiting.left, waiting.top, waiting.right - waiting.left,
                        waiting.bottom - waiting.top};
    const uint32_t* first = &staging[static_cast<size_t>(area.y) * surfaceWidth + area.x];
    SDL_UpdateTexture(texture, &area, first, surfaceWidth * 4);
    waiting = {};
    if (updated)
        *updated = area;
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

WindowOpening SdlWindow::open(const char* title, int32_t width, int32_t height, uint32_t windowFlags) {
    const auto failed = [this](const char* what) {
        failure = std::string(what) + ": " + SDL_GetError();
        return WindowOpening::failed;
    };
    if (VideoStart video = startVideo(); !video.started) {
        failure = std::move(video.failure);
        return WindowOpening::failed;
    }
    window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, windowFlags);
    if (!window)
        return failed("cannot open the window");
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool ownFramebuffer = hasOwnWindowFramebuffer(driver);
    frontTrace("Video driver = %s", driver ? driver : "");
    // The client draws every pixel itself and shows one streaming texture,
    // so an accelerated renderer gains it nothing; where it rasterises on the
    // processor (Mesa's llvmpipe, Xvfb, no graphics card) it costs several
    // times the software renderer's processor time and memory. A renderer
    // the user names is honoured.
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool softwareNamed = named && SDL_strcasecmp(named, softwareRenderer) == 0;
    if (named && *named && !softwareNamed) {
        const int index = renderDriverIndex(named);
        renderer = index >= 0 ? SDL_CreateRenderer(window, index, 0) : nullptr;
        if (!renderer)
            frontDiagnostic("the renderer %s named by SDL_RENDER_DRIVER cannot be made (%s); the "
                            "window's renderer is chosen as when none is named",
                            named, index >= 0 ? SDL_GetError() : "SDL has no such renderer");
    }
    if (!renderer && (ownFramebuffer || softwareNamed)) {
        // The software renderer's window surface stays off OpenGL as well (SDL
        // would stage it in a texture of an OpenGL renderer), unless the user
        // says otherwise through SDL_FRAMEBUFFER_ACCELERATION. A driver without
        // a framebuffer of its own (Wayland, KMSDRM) has only that staging.
        if (ownFramebuffer)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, renderDriverIndex(softwareRenderer), 0);
        if (!renderer)
            frontTrace("The software renderer cannot be made (%s)", SDL_GetError());
    }
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, 0);
        if (renderer)
            frontTrace("The renderer is SDL's own choice for the video driver %s", driver ? driver : "");
    }
    if (!renderer)
        return failed("cannot make the window's renderer");
    frontTrace("Renderer = %s", rendererName());
    SDL_RendererInfo info{};
    keepsPicture = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // A filter named in SDL_RENDER_SCALE_QUALITY is the texture's from its making on.
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    textureWidth = width;
    textureHeight = height;
    if (!texture || SDL_RenderSetLogicalSize(renderer, width, height) != 0 ||
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE) != 0)
        return failed("cannot make the window's picture");
    scaleModeNamed = namesScaleMode(SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY));
    SDL_GetTextureScaleMode(texture, &scaleMode);
    if (int outputWidth = 0, outputHeight = 0;
        SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) == 0)
        fitScaleMode(outputWidth, outputHeight);
    return WindowOpening::opened;
}

void SdlWindow::fitScaleMode(int outputWidth, int outputHeight) {
    if (scaleModeNamed)
        return;
    const SDL_ScaleMode fitting = outputWidth < textureWidth || outputHeight < textureHeight
                                      ? SDL_ScaleModeLinear
                                      : SDL_ScaleModeNearest;
    if (fitting != scaleMode && SDL_SetTextureScaleMode(texture, fitting) == 0) {
        scaleMode = fitting;
        frontTrace("Scale filter = %s", fitting == SDL_ScaleModeLinear ? "linear" : "nearest");
    }
}

const char* SdlWindow::rendererName() const {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name)
        return "";
    return info.name;
}

void SdlWindow::show(const SDL_Rect* area) {
    // An accelerated renderer's back buffer keeps nothing between presents,
    // and in a window of another size the picture is scaled whole, with the
    // bars beside it cleared.
    int outputWidth = 0, outputHeight = 0;
    const bool sized = SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) == 0;
    const bool fits = sized && outputWidth == textureWidth && outputHeight == textureHeight;
    if (sized)
        fitScaleMode(outputWidth, outputHeight);
    const bool partial = area && keepsPicture && fits;
    if (!fits)
        SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, partial ? area : nullptr, partial ? area : nullptr);
    SDL_RenderPresent(renderer);
}

SDL_Point SdlWindow::pictureCoordinates(int32_t windowX, int32_t windowY) const {
    float x = 0, y = 0;
    SDL_RenderWindowToLogical(renderer, windowX, windowY, &x, &y);
    return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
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
