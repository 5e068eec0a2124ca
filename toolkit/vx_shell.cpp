// VXShell: the window's port and focus, opening and closing its frame,
// repainting exposed areas and the context-help click.
#include "toolkit/vx_shell.h"

#include "frontend/services/front_services.h"
#include "frontend/services/surface.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/frame_kinds.h"
#include "toolkit/frame_shell.h"
#include "toolkit/input_event.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/region.h"
#include "toolkit/screen.h"
#include "toolkit/vx_app.h"

#include <memory>

// Runs a top-level window: opens and closes its frame, holds its focus widget, repaints exposed
// parts and answers the context-help click. Drawing and coordinate conversion depend on the
// current port, so refresh comes first in draw, repaintArea and the help click. Opening lays out
// and realizes the widgets before the frame is made; closing drops the frame, its region and the
// focus. The overlap test counts edges as inside, so columns 0 to 9 and 9 to 20 share column 9.
bool overlapOf(const Rect& a, const Rect& b, Rect& out) {
    out =
        Rect(max16(a.left, b.left), max16(a.top, b.top), min16(a.right, b.right), min16(a.bottom, b.bottom));
    return out.left <= out.right && out.top <= out.bottom;
}

ClassDescriptor VXShell::descriptor{"VXShell", sizeof(VXShell), 0xffff, &VXComposite::descriptor};

VXShell::VXShell(int32_t width, int32_t height) {
    setSize(width, height);
    grafport* previous = nullptr;
    currentPort(&previous);
    preparePort(&port);
    // Puts back the port that was current before preparePort, so a shell can be made while another
    // window is being drawn.
    if (previous)
        selectPort(previous);
}

VXShell::~VXShell() {
    if (frameWindow)
        VXShell::destroyWindow();
    leavePort(&port);
}

const ClassDescriptor* VXShell::getClass() const {
    return &descriptor;
}

void VXShell::focusNext() {
    if (VXWidget* first = firstFocusable()) {
        // Makes this window's port current first, because a focus change can draw straight into
        // the current port, as VXLabel::focusOut does.
        first->refresh();
        first->takeFocus();
    }
}

void VXShell::focusPrevious() {
    if (VXWidget* last = lastFocusable()) {
        last->refresh();
        last->takeFocus();
    }
}

void VXShell::draw(const Rect& area) {
    refresh();
    LockSurface();
    VXComposite::draw(area);
    UnlockSurface(0);
}

int32_t VXShell::handleEvent(const InputEvent& event) {
    if (!helpMode || !event.isButton() || !event.leftPressed())
        return VXWidget::handleEvent(event);
    helpMode = 0;
    eventManager->releasePointer(this);
    BXISetStandardCursor();
    const Point where = event.position();
    VXShell* target = windowManager->frameAt(where) ? windowManager->shellAt(where) : nullptr;
    uint32_t topic = 0;
    if (target) {
        // globalToLocal works in the current port, so the target's port is selected for the
        // conversion and this shell's own port again afterwards.
        target->refresh();
        Point local = where;
        local.globalToLocal();
        if (VXWidget* widget = target->hitTest(local))
            topic = widget->helpId();
        refresh();
    }
    if (topic != 0 && theApp)
        BXIShowHelpPopup(theApp->helpFile(), static_cast<int32_t>(topic));
    return 0;
}

void VXShell::layout() {
    VXComposite::layout();
    if (VXWidget* child = childList.first()) {
        child->setShell(this);
        child->getBounds(boundsRect);
    }
}

void VXShell::refresh() {
    selectPort(&port);
    setPortClip(&port, emptyRect);
    if (visibleRegion)
        visibleRegion->clip();
}

void VXShell::addChild(VXWidget* child) {
    if (!childList.isEmpty())
        return;
    shellLink = this;
    VXComposite::addChild(child);
    // The link is set just for the call. With it null again, hasFocus() and isShowing() are false
    // for the shell itself.
    shellLink = nullptr;
}

void VXShell::activate() {
    if (focus)
        focus->focusIn();
}

void VXShell::deactivate() {
    if (focus)
        focus->focusOut();
}

void VXShell::openIn(FrameShell* newFrame, int32_t x, int32_t y, uint32_t state) {
    frameWindow = newFrame;
    attachFrame(newFrame, x, y, false, state);
}

void VXShell::createFrame(int32_t x, int32_t y) {
    layout();
    realize();
    openIn(new PlainFrame(this, boundsRect.width(), boundsRect.height()), x, y, openState);
    if (stackLayer != topmostLayer)
        focusNext();
}

void VXShell::destroyWindow() {
    // A shell that is its own frame stops here, since deleting the frame below would delete the
    // shell itself.
    if (!frameWindow || frameWindow == static_cast<VXShell*>(this))
        return;
    if (eventManager) {
        VXWidget* holder = eventManager->grabbedWidget();
        // Lets the holder clear its armed state without firing, before the grab is dropped.
        if (holder && contains(holder))
            holder->cancelGrab();
        // No grab outlives its window.
        eventManager->dropGrabsWithin(this);
    }
    FrameShell* closing = frameWindow;
    // Cleared before the delete, so a call that comes back during it finds the window closed. The
    // region belongs to the frame and must be forgotten with it.
    frameWindow = nullptr;
    delete closing;
    visibleRegion = nullptr;
    focus = nullptr;
}

void VXShell::setFocus(VXWidget* widget) {
    if (focus)
        focus->focusOut();
    if (widget)
        widget->focusIn();
    // Stored last: during both calls above focusWidget() still names the old widget.
    focus = widget;
}

bool VXShell::isMapped() const {
    return frameWindow && frameWindow->mapped;
}

int32_t VXShell::windowX() const {
    return frameWindow ? frameWindow->placement()->position.x : 0;
}

int32_t VXShell::windowY() const {
    return frameWindow ? frameWindow->placement()->position.y : 0;
}

void VXShell::repaintArea(const Region* area) {
    if (!visibleRegion)
        return;
    LockSurface();
    refresh();
    std::unique_ptr<Region> part(area ? area->intersect(*visibleRegion) : Region().intersect(*visibleRegion));
    if (!part->isEmpty()) {
        Rect visibleBox, areaBox, box;
        visibleRegion->bounds(visibleBox);
        if (area)
            area->bounds(areaBox);
        else
            areaBox = visibleBox;
        if (overlapOf(visibleBox, areaBox, box)) {
            // The overlap was found in screen coordinates, but erasing and drawing use the port's
            // own, which refresh() has made current.
            rectGlobalToLocal(box);
            part->clip();
            eraseRectWhite(box, fourthColour());
            // Not VXShell::draw, whose refresh would replace the clip to the exposed part with the
            // whole visible region.
            VXComposite::draw(box);
        }
        // The port must not keep the part as its clip once it is gone.
        refresh();
    }
    UnlockSurface(0);
}

void VXShell::enterHelpMode() {
    helpMode = 1;
    BXISetHelpCursor();
    // The grab brings the next click here even when it lands on another window; handleEvent then
    // ends the mode.
    eventManager->grabComposite(this);
}
