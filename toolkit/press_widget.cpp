// The press protocol shared by the clickable parts of bars and lists.
#include "toolkit/press_widget.h"

#include "toolkit/event_manager.h"

void PressWidget::pointerEnter() {
    if (armed)
        showPressed(!pressed);
}

void PressWidget::pointerLeave() {
    if (armed)
        showPressed(!pressed);
}

void PressWidget::showPressed(bool on) {
    pressed = on ? 1 : 0;
    if (!isShowing())
        return;
    refresh();
    draw(boundsRect);
}

void PressWidget::arm() {
    eventManager->grabPointer(this);
    armed = 1;
}

void PressWidget::disarm() {
    eventManager->releasePointer(this);
    armed = 0;
}
