// The shared press protocol and the picture button.
#include "toolkit/button_behavior.h"

#include "toolkit/event_manager.h"
#include "toolkit/input_event.h"
#include "toolkit/picture.h"
#include "toolkit/widget_support.h"

// The event manager must not keep a pointer to a destroyed button; it may itself be gone already,
// hence the null test.
ButtonBehavior::~ButtonBehavior() {
    if (armed && eventManager)
        eventManager->releasePointer(this);
    armed = 0;
}

void ButtonBehavior::showPressed() {
    pressed = 1;
    redrawIfShowing(*this);
}

void ButtonBehavior::showReleased() {
    pressed = 0;
    redrawIfShowing(*this);
}

// The flip toggles rather than sets: while armed, leaving a pressed button releases its look and
// coming back presses it again, so enter and leave must alternate.
bool ButtonBehavior::flipWhileArmed() {
    if (!armed)
        return false;
    if (pressed)
        showReleased();
    else
        showPressed();
    return true;
}

void ButtonBehavior::pointerEnter() {
    if (!flipWhileArmed())
        VXWidget::pointerEnter();
}

void ButtonBehavior::pointerLeave() {
    if (!flipWhileArmed())
        VXWidget::pointerLeave();
}

// Only the flags change: no redraw, no callback and no call to releasePointer. With armed at 0,
// the destructor makes none either.
void ButtonBehavior::cancelGrab() {
    armed = 0;
    pressed = 0;
}

int32_t ButtonBehavior::handleEvent(const InputEvent& event) {
    const auto release = [this, &event] {
        // The look is already up when the pointer was dragged off before the release, and then the
        // callback stays silent.
        if (!pressed)
            return;
        // The released look comes before the callback, so the action starts with pressed already
        // 0.
        showReleased();
        fireCallback(&event);
    };
    return pressProtocol(
               *this, event, armed, [this] { showPressed(); }, release)
               ? 0
               : VXWidget::handleEvent(event);
}

// The two pictures have consecutive ids: id 200 takes 201 for the pressed look. Only the released
// one sets the size.
PictureButton::PictureButton(ResourceFile* archive, int32_t tagHandle, uint16_t id, Callback* callback)
    : upPicture(new SafePicture(archive, tagHandle, id)),
      downPicture(new SafePicture(archive, tagHandle, static_cast<uint16_t>(id + 1))) {
    boundsRect = Rect::fromOriginSize(0, 0, upPicture->width(), upPicture->height());
    setCallback(callback);
}

PictureButton::~PictureButton() = default;

void PictureButton::setPictures(ResourceFile* archive, int32_t tagHandle, uint16_t id) {
    // The old pictures are freed before the new ones are read.
    upPicture.reset();
    downPicture.reset();
    upPicture.reset(new SafePicture(archive, tagHandle, id));
    downPicture.reset(new SafePicture(archive, tagHandle, static_cast<uint16_t>(id + 1)));
    // A hidden button needs nothing more: its next draw picks up the new pictures.
    if (!isShowing())
        return;
    refresh();
    draw(emptyRect);
}

void PictureButton::draw(const Rect& area) {
    VXWidget::draw(area);
    drawPicture(pressed ? downPicture.get() : upPicture.get(), boundsRect.left, boundsRect.top);
}
