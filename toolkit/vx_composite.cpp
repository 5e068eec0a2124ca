// VXComposite: child ownership, drawing order, hit testing, key offering,
// focus walks and value arrays.
#include "toolkit/vx_composite.h"

#include "graphics/grafport.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/font.h"
#include "toolkit/font_text.h"
#include "toolkit/input_event.h"
#include "toolkit/list_walk.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/region.h"
#include "toolkit/screen.h"
#include "toolkit/vx_shell.h"

// Passes each widget operation down a tree of owned children. Most methods walk childList in list
// order and hand the call to each child, which does the same if it is a composite, so one call at
// the top reaches the whole subtree. addChild ties a child to its parent and shell and, when the
// composite is already showing, also lays it out, realizes and draws it; removal undoes the ties.
// Changes of place or membership call pointerTargetsChanged first. Children still in the list when
// the composite is destroyed are deleted with it.
ClassDescriptor VXComposite::descriptor{"VXComposite", sizeof(VXComposite), 0xffff, &VXWidget::descriptor};

VXComposite::VXComposite() : VXWidget(0, 0) {
    // A plain composite is no focus stop itself; focus walks pass through it to its children
    // unless this flag is set later.
    takesFocusFlag = 0;
    setSpareWord(1);
}

VXComposite::~VXComposite() {
    // Each child leaves the list before it is deleted, so the list does not hold a dead widget
    // while a child's destructor runs.
    while (VXWidget* child = childList.takeFirst())
        delete child;
}

const ClassDescriptor* VXComposite::getClass() const {
    return &descriptor;
}

VXWidget* VXComposite::childAfter(VXWidget* child) {
    return itemAfter(childList, child);
}

VXWidget* VXComposite::childBefore(VXWidget* child) {
    return itemBefore(childList, child);
}

// Depth first: the composite itself when it takes focus, then the first child, in list order, that
// has an answer. Null means that nothing inside can take focus.
VXWidget* VXComposite::firstFocusable() {
    if (takesFocusFlag)
        return this;
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        if (VXWidget* found = child->firstFocusable())
            return found;
    return nullptr;
}

// The last focusable widget inside, so that Shift+Tab from the first widget
// of a window wraps to its last one.
VXWidget* VXComposite::lastFocusable() {
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.lastItem(); child; child = walk.previous()) {
        // The last widget inside the child is asked for first; a child that answers null there may
        // still offer itself through firstFocusable.
        if (VXWidget* last = child->lastFocusable())
            return last;
        if (VXWidget* plain = child->firstFocusable())
            return plain;
    }
    // The composite comes last here because firstFocusable puts it first; the two walks must stay
    // mirror images for wrapping to work.
    return takesFocusFlag ? this : nullptr;
}

void VXComposite::setHelpId(uint32_t number) {
    VXWidget::setHelpId(number);
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        child->setHelpId(number);
}

void VXComposite::draw(const Rect& area) {
    // The background may go only where the port's clip region (or, without one, the whole port) is
    // left after the opaque children are cut out. Transparent children are not cut out, so the
    // background is painted beneath them before drawChildren runs.
    if (background) {
        Region paintable;
        if (theGrafPort->clipRegion && (theGrafPort->portFlags & portClipRegionOn)) {
            paintable.uniteKernel(theGrafPort->clipRegion);
        } else {
            Rect whole;
            portBounds(theGrafPort, whole);
            paintable.uniteRect(whole);
        }
        PtrListIter<VXWidget> walk(childList);
        for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
            if (child->transparent == 0)
                paintable.subtractRect(child->bounds());
        paintable.clip();
        VXWidget::draw(area);
        refresh();
    }
    drawChildren(area);
}

void VXComposite::drawChildren(const Rect& area) {
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem()) {
        // Tested before the intersection, since the empty Rect means no limit here, not no area,
        // and is handed on to the child with that same meaning.
        if (area == emptyRect) {
            child->draw(emptyRect);
            continue;
        }
        Rect part;
        child->bounds().intersect(area, part);
        if (!part.isEmpty())
            child->draw(part);
    }
}

VXWidget* VXComposite::hitTest(Point p) {
    // An insensitive composite hides its whole subtree from the pointer, even children that are
    // sensitive themselves.
    if (!boundsRect.contains(p) || !sensitive)
        return nullptr;
    if (childList.isEmpty() || grabFlag)
        return this;
    PtrListIter<VXWidget> walk(childList);
    // The recursion answers the deepest widget hit. Where children overlap, the one earlier in the
    // list wins, so list order matters for the pointer as well as for drawing.
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        if (VXWidget* hit = child->hitTest(p); hit && child->isSensitive())
            return hit;
    return this;
}

// 0 means the event was used, and 1 that no child wanted the key. Key-downs go only to the
// children; other events go to VXWidget's own handling instead.
int32_t VXComposite::handleEvent(const InputEvent& event) {
    if (!event.isKeyDown())
        return VXWidget::handleEvent(event);
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        if (child->handleEvent(event) == 0)
            return 0;
    return 1;
}

void VXComposite::realize() {
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        child->realize();
}

void VXComposite::layout() {
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem()) {
        child->layout();
        Rect childBounds;
        child->getBounds(childBounds);
        Rect united;
        boundsRect.unite(childBounds, united);
    }
}

void VXComposite::moveBy(int32_t dx, int32_t dy) {
    pointerTargetsChanged();
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        child->moveBy(dx, dy);
    VXWidget::moveBy(dx, dy);
}

void VXComposite::moveTo(int32_t x, int32_t y) {
    pointerTargetsChanged();
    // The distance is taken from the old corner, so it must be worked out before VXWidget::moveTo
    // changes it. From (10, 20) to (50, 25) each child moves by (40, 5) and keeps its offset
    // inside the composite.
    const auto dx = static_cast<int16_t>(x - boundsRect.left);
    const auto dy = static_cast<int16_t>(y - boundsRect.top);
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        child->moveBy(dx, dy);
    VXWidget::moveTo(x, y);
}

int32_t VXComposite::valueCount() {
    int32_t count = 0;
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        count += child->valueCount();
    return count;
}

// The array is the children's values end to end in list order: with counts 2 and 3, the second
// child starts at byte 2. The caller must supply valueCount() bytes, and getValues uses the same
// layout, so reordering children between the two calls mixes up their values.
void VXComposite::setValues(uint8_t* bytes) {
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem()) {
        child->setValues(bytes);
        bytes += child->valueCount();
    }
}

void VXComposite::getValues(uint8_t* bytes) {
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem()) {
        child->getValues(bytes);
        bytes += child->valueCount();
    }
}

// Reaches the whole subtree, so a composite that is added or removed with children already inside
// brings them along to the new shell, or to null.
void VXComposite::setShell(VXShell* shell) {
    VXWidget::setShell(shell);
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        child->setShell(shell);
}

bool VXComposite::contains(const VXWidget* widget) const {
    if (widget == this)
        return true;
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        if (child->contains(widget))
            return true;
    return false;
}

void VXComposite::addChild(VXWidget* child) {
    pointerTargetsChanged();
    childList.append(child);
    child->setParent(this);
    child->setShell(getShell());
    // Until the composite shows, joining the list is enough; the steps below bring a late child up
    // to the state of its siblings.
    if (!isShowing())
        return;
    child->layout();
    // Turns a place relative to the composite into a port position: with the corner at (100, 50),
    // a child at (10, 5) goes to (110, 55). It follows the child's layout and precedes realize and
    // draw, which then see the final place.
    if (childOffset)
        child->moveBy(boundsRect.left, boundsRect.top);
    child->realize();
    child->refresh();
    Rect redraw;
    child->getRedrawBounds(redraw);
    child->draw(redraw);
}

void VXComposite::removeChild(VXWidget* child) {
    pointerTargetsChanged();
    // A widget that is not in this list keeps its parent and shell.
    if (!childList.remove(child))
        return;
    const Rect covered = child->bounds();
    child->setParent(nullptr);
    child->setShell(nullptr);
    if (!isShowing())
        return;
    refresh();
    // The shell redraws the uncovered area, not this composite, which without a background would
    // paint only its remaining children and leave the old picture between them.
    getShell()->draw(covered);
    refresh();
}

// Unlike removeChild it redraws nothing; that is left to the caller. Without destroy, the caller
// must already hold the pointers, since the list gives them up here.
void VXComposite::removeAllChildren(bool destroy) {
    pointerTargetsChanged();
    while (VXWidget* child = childList.takeFirst()) {
        child->setParent(nullptr);
        child->setShell(nullptr);
        if (destroy)
            delete child;
    }
}

void VXComposite::setTipTextAll(const FontText* text) {
    setTipText(text);
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        child->setTipText(text);
}

void VXComposite::loadTipTextAll(ResourceFile* archive, int32_t id) {
    loadTipText(archive, id);
    // When the load leaves no text, the children keep the texts they have.
    if (!tooltipText)
        return;
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        child->setTipText(tooltipText);
}
