// Repeat buttons and their timers.
#include "panels/repeat_button.h"

#include "platform/tick_clock.h"
#include "toolkit/event_manager.h"
#include "toolkit/input_event.h"
#include "toolkit/picture.h"
#include "toolkit/widget_support.h"

// Fires a button's callback at once on a left press and then from an idle task while the pointer
// stays on it. The press grabs the pointer and creates a RepeatTimer; leaving the button deletes
// the timer but keeps held, so coming back starts a fresh 25-tick wait. Release, cancelGrab and
// the destructor end the repeating.
RepeatTimer::RepeatTimer(VXWidget* target)
    : button(target), time(static_cast<uint32_t>(platform::tickCount())) {}

void RepeatTimer::invoke(VXWidget*, const InputEvent*) {
    // Started at tick 1000, the timer fires at 1025 and sets time to 1050, so the next firing
    // comes at 1075. At 1026 the difference is -24, which counts as too early only because it is
    // compared as signed.
    const uint32_t now = static_cast<uint32_t>(platform::tickCount());
    // The stored time may lie ahead of the clock (the next firing's base).
    if (static_cast<int32_t>(now - time) < repeatTicks)
        return;
    // The next firing comes 50 ticks from now.
    time = now + repeatTicks;
    // Passes null where the press passes its event, so the callback has to accept both.
    button->fireCallback(nullptr);
}

RepeatButton::RepeatButton(Callback* callback, int32_t width, int32_t height, VXWidget* ownerWidget)
    : VXWidget(width, height), owner(ownerWidget) {
    setCallback(callback);
}

RepeatButton::~RepeatButton() {
    stopTimer();
    if (held && eventManager)
        eventManager->releasePointer(this);
    delete image;
}

void RepeatButton::startTimer() {
    if (timer)
        return;
    timer = new RepeatTimer(this);
    eventManager->addIdleTask(timer);
}

void RepeatButton::stopTimer() {
    if (!timer)
        return;
    // Taken off the idle list before it is deleted, so that the event manager is not left with a
    // freed task.
    if (eventManager)
        eventManager->removeIdleTask(timer);
    delete timer;
    timer = nullptr;
}

int32_t RepeatButton::handleEvent(const InputEvent& event) {
    if (leftPress(event)) {
        if (event.shiftDown()) {
            shiftedPress();
            return 0;
        }
        eventManager->grabPointer(this);
        startTimer();
        held = 1;
        fireCallback(&event);
        return 0;
    }
    if (leftRelease(event)) {
        eventManager->releasePointer(this);
        held = 0;
        stopTimer();
        return 0;
    }
    return VXWidget::handleEvent(event);
}

void RepeatButton::cancelGrab() {
    held = 0;
    stopTimer();
}

void RepeatButton::pointerLeave() {
    if (held)
        stopTimer();
    else
        VXWidget::pointerLeave();
}

void RepeatButton::pointerEnter() {
    if (held)
        startTimer();
    else
        VXWidget::pointerEnter();
}

void RepeatButton::moveTo(int32_t x, int32_t y) {
    pictureX = static_cast<int16_t>(x);
    pictureY = static_cast<int16_t>(y);
    VXWidget::moveTo(x, y);
}

void RepeatButton::setPicture(ResourceFile* archive, int32_t tagHandle, uint16_t id) {
    currentId = id;
    // A later id is loaded into the same SafePicture, so a pointer from currentPicture still
    // holds.
    if (image)
        loadPicture(image, archive, tagHandle, id);
    else
        image = new SafePicture(archive, tagHandle, id);
}

void RepeatButton::drawPicture() {
    if (image)
        ::drawPicture(image, pictureX, pictureY);
}
