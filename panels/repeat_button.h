// Repeat buttons: invisible hot areas whose action runs once on a left press
// and again while the button stays held and the pointer stays on them. The
// owner draws the button's picture into its own buffer at the spot the
// button recorded when it was placed.
#pragma once

#include "toolkit/callback.h"
#include "toolkit/vx_widget.h"

#include <cstdint>

class ResourceFile;
class SafePicture;

// The idle task of a held repeat button: fires the callback 25 ticks after
// it starts and every 50 ticks after that.
class RepeatTimer final : public Callback {
  public:
    static constexpr int32_t repeatTicks = 25;
    explicit RepeatTimer(VXWidget* button);
    void invoke(VXWidget* widget, const InputEvent* event) override;
    int32_t ticksUntilDue(int32_t now) const override { return ticksUntil(time + repeatTicks, now); }

  private:
    VXWidget* button; // not owned: fires its callback
    uint32_t time;
};

class RepeatButton : public VXWidget {
  public:
    RepeatButton(Callback* callback, int32_t width, int32_t height, VXWidget* owner);
    ~RepeatButton() override;

    void pointerEnter() override;
    void pointerLeave() override;
    int32_t handleEvent(const InputEvent& event) override;
    // The position becomes the picture spot.
    void moveTo(int32_t x, int32_t y) override;
    void cancelGrab() override;
    // A left press with shift held; nothing here.
    virtual void shiftedPress() {}

    // The id becomes current; the picture loads it (or is made from it).
    void setPicture(ResourceFile* archive, int32_t tagHandle, uint16_t id);
    // The picture at the spot on the current port.
    void drawPicture();
    int16_t spotX() const { return pictureX; }
    int16_t spotY() const { return pictureY; }
    uint16_t pictureId() const { return currentId; }
    SafePicture* currentPicture() const { return image; }
    bool isHeld() const { return held != 0; }
    bool isRepeating() const { return timer != nullptr; }

  private:
    void startTimer();
    void stopTimer();

    int16_t pictureX = 0;
    int16_t pictureY = 0;
    VXWidget* owner; // not owned
    RepeatTimer* timer = nullptr;
    uint8_t held = 0;
    uint16_t currentId = 0;
    SafePicture* image = nullptr;
};
