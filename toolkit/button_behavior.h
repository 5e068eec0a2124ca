// ButtonBehavior, the press protocol that toolkit and game buttons share as
// a mix-in over a virtual VXWidget base, and PictureButton, drawn with two
// archive pictures: id for the released look, id + 1 for the pressed one.
#pragma once

#include "toolkit/vx_widget.h"

#include <cstdint>
#include <memory>

class SafePicture;

class ButtonBehavior : public virtual VXWidget {
  public:
    ButtonBehavior() = default;
    // A held button lets its grab go.
    ~ButtonBehavior() override;

    // While armed the look flips; else the widget's tooltip handling.
    void pointerEnter() override;
    void pointerLeave() override;
    // Left press arms and shows pressed; the release fires while pressed.
    int32_t handleEvent(const InputEvent& event) override;
    // The window closed under a held button: nothing fires.
    void cancelGrab() override;

    void showPressed();
    void showReleased();
    bool isPressed() const { return pressed != 0; }
    bool isArmed() const { return armed != 0; }

  protected:
    // Flips the look while armed; answers false when not armed.
    bool flipWhileArmed();

    uint8_t pressed = 0;
    uint8_t armed = 0;
};

class PictureButton : public ButtonBehavior {
  public:
    // Sized from the released picture; the callback becomes the widget's.
    PictureButton(ResourceFile* archive, int32_t tagHandle, uint16_t id, Callback* callback);
    ~PictureButton() override;

    void draw(const Rect& area) override;
    // New pictures of the same size; a showing button is drawn at once.
    void setPictures(ResourceFile* archive, int32_t tagHandle, uint16_t id);

  private:
    std::unique_ptr<SafePicture> upPicture;
    std::unique_ptr<SafePicture> downPicture;
};
