// The presented screen: the front end's own 24-bit surface that the game
// thread draws into, a staging copy in the texture's format, and the SDL
// texture the window thread shows. The game thread's presentation copies the
// dirty rectangle into the staging buffer under a lock and asks the window
// thread to show it; window-thread painting never reads the surface the game
// is drawing.
#pragma once

#include "platform/presenter.h"

#include <SDL2/SDL_render.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

enum class WindowOpening {
    opened,
    failed, // the window's failure tells why
};

// An SDL window with its renderer and a streaming texture in the staging
// format (SDL_PIXELFORMAT_RGB888); open starts SDL's video, which ends with
// the window. The picture keeps the texture's size as the renderer's logical
// size: in a window of another size it is scaled to fit, keeping its shape,
// centred between black bars, and SDL gives the pointer's place in its
// events in the picture's own coordinates. Shown smaller than itself, the
// picture is scaled with linear filtering, which keeps a trace of the fonts'
// one-pixel strokes where the nearest pixel would drop one row and column in
// four; at its own size and larger the nearest pixel keeps every pixel
// whole. A filter that SDL_RENDER_SCALE_QUALITY names is kept at every size.
class SdlWindow {
  public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();
    // The renderer is the one SDL_RENDER_DRIVER names; else, where the video
    // driver gives windows a framebuffer of their own, SDL's software
    // renderer; else (or when that cannot be made) SDL's own choice. When
    // it fails, failure says why in one line.
    WindowOpening open(const char* title, int32_t width, int32_t height, uint32_t windowFlags);
    // Draws the texture over the whole picture and shows it; with an area,
    // only that part of the texture where the renderer keeps the rest of
    // the window's picture between presents (the software renderer) and the
    // window has the picture's size.
    void show(const SDL_Rect* area = nullptr);
    // A point of the window (as SDL_GetMouseState gives it) in the picture's
    // coordinates; a point on a bar beside the picture comes out past its edge.
    SDL_Point pictureCoordinates(int32_t windowX, int32_t windowY) const;
    // The renderer's name as SDL gives it ("software", "opengl", ...).
    const char* rendererName() const;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::string failure;

  private:
    // The texture's filter for a window (its renderer's output) of that size.
    void fitScaleMode(int outputWidth, int outputHeight);

    int32_t textureWidth = 0, textureHeight = 0;
    bool keepsPicture = false;                      // the renderer draws into the window's own surface
    bool scaleModeNamed = false;                    // by SDL_RENDER_SCALE_QUALITY
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest; // the texture's
};

class WindowScreen final : public platform::Presenter {
  public:
    // wake is called (from the game thread) when a presentation is waiting
    // and none was waiting before; it must be callable from any thread.
    WindowScreen(int32_t width, int32_t height, void (*wake)());

    // The surface: rows of exactly width * 3 bytes (blue, green, red), top row first.
    uint8_t* surfacePixels() { return surface.data(); }
    int32_t width() const { return surfaceWidth; }
    int32_t height() const { return surfaceHeight; }

    // Game thread: copy the rectangle to the staging buffer and have it shown.
    void present(const platform::PresentedRect& area) override;
    // In the background the rectangle waits for the window thread just the same.
    void invalidate(const platform::PresentedRect& area) override { present(area); }

    // Window thread: moves what waits into texture (a streaming texture of
    // SDL_PIXELFORMAT_RGB888 and the surface's size); false when nothing waited.
    // updated, when given, becomes the area moved.
    bool updateTexture(SDL_Texture* texture, SDL_Rect* updated = nullptr);
    // Window thread: the whole staging buffer into texture (an exposed window).
    void updateWholeTexture(SDL_Texture* texture);

    // The staging buffer's pixel at (x, y) as 0x00RRGGBB (tests and benches).
    uint32_t stagedPixel(int32_t x, int32_t y);

  private:
    void stage(const platform::PresentedRect& area);

    int32_t surfaceWidth, surfaceHeight;
    void (*wakeWindowThread)();
    std::vector<uint8_t> surface;
    std::mutex stagingLock;
    std::vector<uint32_t> staging;     // guarded by stagingLock
    platform::PresentedRect waiting{}; // guarded by stagingLock; empty when left == right
};
