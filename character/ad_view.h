// The advertisement window: the downloaded GIF, animated, in a movable frame
// that stays on the screen; a click on the picture resolves the advertiser's
// address and opens it in the user's browser.
#pragma once

#include "character/ad_window.h"
#include "toolkit/callback.h"
#include "toolkit/drag_handle.h"
#include "toolkit/picture_composites.h"
#include "toolkit/rect.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_constraint.h"

#include <cstdint>
#include <memory>

class AdView;
struct AdRequest;
struct gifImage;

// 1 while the view has not switched the cursor to "wait".
extern int32_t adCursorNormal;

// The picture: the composed frame copied into its off-screen pixels. A left
// press is the click on the advertisement.
class AdPictureArea final : public OffscreenComposite {
  public:
    AdPictureArea(AdView& view, int32_t width, int32_t height);
    int32_t handleEvent(const InputEvent& event) override;

  private:
    AdView& owner;
};

// The window's frame: three bevels around the picture, and the border by
// which the player drags the window.
class AdFrame final : public VXBulletinBoard {
  public:
    static constexpr int32_t defaultBorder = 4;

    AdFrame(AdView& view, int32_t imageWidth, int32_t imageHeight, int32_t borderWidth);
    // A drag under way ends without moving the window.
    ~AdFrame() override;

    void pointerEnter() override;
    void pointerLeave() override;
    void draw(const Rect& area) override;
    VXWidget* hitTest(Point p) override;
    int32_t handleEvent(const InputEvent& event) override;
    void cancelGrab() override;

    bool isDragging() const { return dragging; }
    Rect dragRect() const { return drag.rect(); }

  private:
    // The bounds less the border, in screen coordinates.
    Rect innerScreenRect();
    bool onBorder(Point screenPoint) { return !innerScreenRect().contains(screenPoint); }

    AdView& owner;
    bool dragging = false;
    OutlineDrag drag;
    int32_t border;
};

class AdView final : public VXPlainShell {
  public:
    // Click states.
    static constexpr int32_t clickReady = 0;
    static constexpr int32_t clickPressed = 1;
    static constexpr int32_t clickResolving = 2;
    static constexpr int32_t clickResolved = 3;
    static constexpr int32_t clickDone = 4;
    // Ticks from a launch (or a failed resolution) until the next click counts.
    static constexpr int32_t clickRestDelay = 1000;
    // Ticks after a drop during which the window is left where it fell.
    static constexpr int32_t dropSkipCount = 30;

    // Reads the "tile.pcx" palette and shows the file (setAd).
    AdView(AdWindow& owner, const char* fileName, const char* host, const char* path);
    ~AdView() override;

    // Reads and decodes the file and builds the window for the picture's
    // size when it differs; false (the window left as it was) when the file
    // cannot be read whole or decoded.
    bool setAd(const char* fileName, const char* host, const char* path);
    // The composed frame into the picture area, and the window drawn (the
    // toolkit's refresh, which makes the port current, keeps its name).
    void refreshPicture();
    // Keeps the window on the screen, or steps a click on.
    void tick();
    // Every idle pass: the tick and the animation.
    void idle();
    // The click's steps and the skipped passes run at every tick; at rest the
    // view waits for the picture's next frame or the end of a click's rest.
    int32_t idleDue(int32_t now) const;
    // Remembers where the window stood in the preferences.
    void destroyWindow() override;

    // The picture was pressed.
    void clicked();
    void skipTicks(int32_t count) { skipCount = count; }

    AdWindow& adWindow() { return owner; }
    bool isLoaded() const { return loaded; }
    int32_t imageWidthShown() const { return imageWidth; }
    int32_t imageHeightShown() const { return imageHeight; }
    int32_t clickStateNow() const { return clickState; }
    const char* resolvedText() const { return resolved; }
    AdPictureArea* picture() const { return pictureArea; }
    AdFrame* frameWidget() const { return adFrame; }
    const gifImage* decoded() const { return image.get(); }

  private:
    struct ImageRelease {
        void operator()(gifImage* image) const;
    };
    using ImageHandle = std::unique_ptr<gifImage, ImageRelease>;

    // Builds the frame and picture area anew for the image's size and opens
    // the window.
    void rebuildWindow();
    // The wanted place moved inside the client area.
    Point placeOnScreen(Point wanted) const;
    void keepOnScreen();
    // Whether keeping the window on the screen still has a step to take.
    bool placementPending() const;
    void stepClick();

    AdWindow& owner;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    char linkHost[adAddressTextSize] = {};
    char linkPath[adAddressTextSize] = {};
    char resolved[adAddressTextSize] = {};
    int32_t clickState = clickReady;
    int32_t resolutionResult = 0;
    AdRequest* resolution = nullptr;
    int32_t clickTime = 0;
    AdPictureArea* pictureArea = nullptr;
    AdFrame* adFrame = nullptr;
    ImageHandle image;
    bool loaded = false;
    MemberCallback<AdView> idleTask;
    uint16_t palette[256 * 3] = {};
    // Where the window is to stand on the screen.
    int32_t placeX = 0;
    int32_t placeY = 0;
    int32_t skipCount = 0;
};
