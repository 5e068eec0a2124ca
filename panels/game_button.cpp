// The game's push, toggle and radio buttons.
#include "panels/game_button.h"

#include "panels/click_sound.h"
#include "toolkit/event_manager.h"
#include "toolkit/input_event.h"
#include "toolkit/picture.h"
#include "toolkit/widget_support.h"

#include <algorithm>

// Turns pointer events into button actions: a push button fires its callback on release, a toggle
// swaps two pictures, and a group turns one toggle on and the others off. A toggle grabs the
// pointer on the press and changes state on the release, flipping itself or leaving the choice to
// its group. The group stands in for its members in hit tests and hands a press to the one under
// the pointer.
GameButton::GameButton(ResourceFile* archive, int32_t tagHandle, uint16_t id, Callback* callback)
    : PictureButton(archive, tagHandle, id, callback) {}

int32_t GameButton::handleEvent(const InputEvent& event) {
    switch (pressStep(*this, event, armed)) {
    case PressStep::pressed:
        playClickSound();
        showPressed();
        return 0;
    case PressStep::released:
    case PressStep::releasedUnarmed:
        // The pointer's leave and enter flip the pressed look while armed, so
        // a release off the button finds it shown released.
        if (pressed) {
            // The up picture returns before the callback runs, so the callback meets a button
            // already at rest.
            showReleased();
            fireCallback(&event);
        }
        return 0;
    case PressStep::other:
        break;
    }
    return VXWidget::handleEvent(event);
}

// The two pictures are neighbouring records: id 200 loads 200 for off and 201 for on.
ToggleButton::ToggleButton(ResourceFile* archive, int32_t tagHandle, uint16_t id)
    : offPicture(new SafePicture(archive, tagHandle, id)),
      onPicture(new SafePicture(archive, tagHandle, static_cast<uint16_t>(id + 1))) {
    // The off picture alone sets the size, so the on picture must match it to stay inside the
    // bounds.
    setSize(offPicture->width(), offPicture->height());
}

ToggleButton::~ToggleButton() {
    // A toggle deleted in mid press gives its grab back, or the event manager would keep a pointer
    // to it.
    if (held && eventManager)
        eventManager->releasePointer(this);
    delete onPicture;
    delete offPicture;
}

// The state changes even while the button is hidden; the next draw then shows it.
void ToggleButton::setOn() {
    on = 1;
    refresh();
    if (isShowing())
        draw(boundsRect);
}

void ToggleButton::setOff() {
    on = 0;
    refresh();
    if (isShowing())
        draw(boundsRect);
}

void ToggleButton::flip() {
    if (on)
        setOff();
    else
        setOn();
}

Picture* ToggleButton::setBackdrop(Picture* picture) {
    Picture* previous = backdrop;
    backdrop = picture;
    return previous;
}

// Leaving and re-entering while held flip the toggle, which lets the final flip of an ungrouped
// one cancel out. Off, pressed, left (on) and released outside (off) ends unchanged; pressed and
// released inside ends on.
void ToggleButton::pointerEnter() {
    if (held)
        flip();
    else
        VXWidget::pointerEnter();
}

void ToggleButton::pointerLeave() {
    if (held)
        flip();
    else
        VXWidget::pointerLeave();
}

void ToggleButton::draw(const Rect&) {
    // The button's own patch of the backdrop goes down first, under the picture. The clone is a
    // new picture and is freed here.
    if (backdrop) {
        if (Picture* part = backdrop->clone(boundsRect)) {
            drawPicture(part, boundsRect.left, boundsRect.top, 0);
            delete part;
        }
    }
    drawPicture(on ? onPicture : offPicture, boundsRect.left, boundsRect.top);
}

int32_t ToggleButton::handleEvent(const InputEvent& event) {
    if (leftPress(event)) {
        refresh();
        eventManager->grabPointer(this);
        held = 1;
        playClickSound();
        return 0;
    }
    if (leftRelease(event)) {
        if (held) {
            eventManager->releasePointer(this);
            held = 0;
            refresh();
            // In a group the release selects instead of flipping, so a click on the member that is
            // on leaves it on.
            if (group)
                group->select(this);
            else
                flip();
        }
        return 0;
    }
    return VXWidget::handleEvent(event);
}

// The group draws no background of its own: the board's shows around its members.
RadioGroup::RadioGroup() {
    transparent = 1;
}

RadioGroup::~RadioGroup() {
    // The link lives in the member, so it is read before the delete.
    for (ToggleButton* member = first; member;) {
        ToggleButton* following = member->next;
        delete member;
        member = following;
    }
}

RadioGroup* RadioGroup::add(ToggleButton* button) {
    button->setGroup(this);
    button->setParent(this);
    // A member takes the group's present shell; setShell passes on a later one, so buttons can be
    // added before the group has a window.
    button->setShell(shellLink);
    button->next = nullptr;
    // The group's bounds cover its members, so a repaint of any part of
    // them reaches the group and its members draw.
    const Rect place = button->bounds();
    if (!first)
        boundsRect = place;
    else
        boundsRect = Rect(std::min(boundsRect.left, place.left), std::min(boundsRect.top, place.top),
                          std::max(boundsRect.right, place.right), std::max(boundsRect.bottom, place.bottom));
    // Walking the addresses of the links makes an empty chain and a longer one the same case.
    ToggleButton** link = &first;
    while (*link)
        link = &(*link)->next;
    *link = button;
    return this;
}

void RadioGroup::select(ToggleButton* button) {
    for (ToggleButton* member = first; member; member = member->next) {
        if (member == button)
            member->setOn();
        else
            member->setOff();
    }
}

void RadioGroup::draw(const Rect& area) {
    for (ToggleButton* member = first; member; member = member->next) {
        member->refresh();
        const Rect copy = area;
        member->draw(copy);
    }
}

VXWidget* RadioGroup::hitTest(Point p) {
    if (!sensitive)
        return nullptr;
    // The answer is the group, so the press arrives at handleEvent, which looks for the member
    // again.
    for (ToggleButton* member = first; member; member = member->next)
        if (member->hitTest(p))
            return this;
    return nullptr;
}

int32_t RadioGroup::handleEvent(const InputEvent& event) {
    if (leftPress(event)) {
        Point local = event.position();
        local.globalToLocal();
        for (ToggleButton* member = first; member; member = member->next) {
            if (member->hitTest(local)) {
                member->refresh();
                // The member grabs the pointer in this call, so the release goes to it and not
                // through the group.
                return member->handleEvent(event);
            }
        }
    }
    return VXWidget::handleEvent(event);
}

void RadioGroup::setShell(VXShell* shell) {
    VXWidget::setShell(shell);
    for (ToggleButton* member = first; member; member = member->next)
        member->setShell(shell);
}

bool RadioGroup::contains(const VXWidget* widget) const {
    if (widget == this)
        return true;
    // The members are in no child list, so the chain has to be searched here.
    for (ToggleButton* member = first; member; member = member->next)
        if (member == widget)
            return true;
    return false;
}
