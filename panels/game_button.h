// The game's three button kinds: GameButton, a picture push button that
// clicks when pressed and fires when released over itself; ToggleButton, a
// two-picture on/off button; RadioGroup, which owns a chain of toggles of
// which exactly one is on. Pictures come from an archive by tag handle and
// id: the off (up) picture is id, the on (down) one id + 1.
#pragma once

#include "toolkit/button_behavior.h"
#include "toolkit/vx_widget.h"

#include <cstdint>

class Callback;
class Picture;
class RadioGroup;
class ResourceFile;
class SafePicture;

class GameButton : public PictureButton {
  public:
    // The callback becomes the widget's (null: the release fires nothing).
    GameButton(ResourceFile* archive, int32_t tagHandle, uint16_t id, Callback* callback);

    // A left press grabs, arms, clicks and shows pressed; a left release lets
    // the grab go and fires while still shown pressed. Both are used.
    int32_t handleEvent(const InputEvent& event) override;
};

class ToggleButton : public VXWidget {
  public:
    ToggleButton(ResourceFile* archive, int32_t tagHandle, uint16_t id);
    ~ToggleButton() override;

    void pointerEnter() override;
    void pointerLeave() override;
    void draw(const Rect& area) override;
    int32_t handleEvent(const InputEvent& event) override;
    void cancelGrab() override { held = 0; }

    void setOn();
    void setOff();
    bool isOn() const { return on != 0; }
    void setGroup(RadioGroup* owner) { group = owner; }
    // The caller keeps both pictures.
    Picture* setBackdrop(Picture* picture);
    bool isHeld() const { return held != 0; }

  private:
    friend class RadioGroup;
    void flip();

    RadioGroup* group = nullptr;
    int32_t on = 0;
    uint8_t held = 0;
    ToggleButton* next = nullptr;
    SafePicture* offPicture;
    SafePicture* onPicture;
    Picture* backdrop = nullptr; // not owned
};

class RadioGroup : public VXWidget {
  public:
    RadioGroup();
    // Deletes every member.
    ~RadioGroup() override;

    // Takes the button into the group at the end of the chain.
    RadioGroup* add(ToggleButton* button);
    // The member on, every other one off, in chain order.
    void select(ToggleButton* button);

    void draw(const Rect& area) override;
    // The group answers for a point on one of its members, which are no
    // children of it: their presses reach them through the group.
    VXWidget* hitTest(Point p) override;
    int32_t handleEvent(const InputEvent& event) override;
    void setShell(VXShell* shell) override;
    bool contains(const VXWidget* widget) const override;

    ToggleButton* firstMember() const { return first; }

  private:
    ToggleButton* first = nullptr;
};
