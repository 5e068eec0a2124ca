// The window stack: opening, raising, moving and closing windows, each with
// the visible regions brought up to date and exactly the exposed area
// repainted.
#include "toolkit/frame_shell.h"

#include "core/services/game_memory.h"
#include "frontend/services/surface.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/list_walk.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"

// Keeps the open windows in one stack, topmost first and grouped by layer, and each window's
// visible region as its bounds minus the windows above it. Opening, restacking, moving and closing
// share one path: the stack or the ports change first, then the regions are recomputed from the
// affected window downward, and last the affected area is painted, between LockSurface and
// UnlockSurface. The current port is shared state that region updates change, so a port has to be
// selected again before coordinates are converted or anything is drawn.
PtrList<FrameShell> windowStack;
FrameShell* activeFrame = nullptr;
WindowManager* windowManager = nullptr;

namespace {

uint32_t layerOf(const FrameShell* frame) {
    return frame->client()->layer();
}

// The layers whose windows stay above a window of layer.
bool staysAbove(uint32_t other, uint32_t layer) {
    switch (layer) {
    case normalLayer:
        return other == dialogLayer || other == topmostLayer;
    case dialogLayer:
        return other == topmostLayer;
    case bottomLayer:
        return other == normalLayer || other == dialogLayer || other == topmostLayer;
    // Nothing stays above the topmost layer, so restackWindows finds no anchor for such a frame
    // and puts it first.
    default:
        return false;
    }
}

// The layers whose windows a restacked window of layer repaints over.
bool inRepaintSet(uint32_t other, uint32_t layer) {
    switch (layer) {
    case normalLayer:
        return other == normalLayer;
    case dialogLayer:
        return other == normalLayer || other == dialogLayer;
    case bottomLayer:
        return other == bottomLayer;
    default:
        return false;
    }
}

// Calls each on the frames of the stack from first down, first included;
// nothing when first is null or not stacked.
template <typename Each> void eachFrameFrom(const FrameShell* first, Each each) {
    PtrListIter<FrameShell> walk(windowStack);
    bool reached = false;
    for (FrameShell* other = walk.currentItem(); other; other = walk.nextItem()) {
        reached = reached || other == first;
        if (reached)
            each(other);
    }
}

// Repaints area of the frame and of its client.
void repaintWindow(FrameShell* frame, const Region& area) {
    frame->repaintArea(&area);
    frame->client()->repaintArea(&area);
}

// Both raise and the destructor's search for a successor use this test, so a passive or
// topmost-layer window is passed over in both.
bool acceptsActivation(const FrameShell* frame) {
    return frame->state != framePassive && layerOf(frame) != topmostLayer;
}

grafport* rememberPort() {
    grafport* port = nullptr;
    currentPort(&port);
    return port;
}

// The screen rectangle of the screen port, edges included.
Rect screenArea() {
    return Rect::fromKernel(toolkitScreenPort->portRect);
}

// Places the frame at the head of its layer group, behind the leading run of frames that must stay
// above it. A dialog frame added to topmost, dialog, normal lands directly after the topmost one.
// The walk stops at the first frame that may lie below, which is right only while the stack is
// already grouped by layer.
void insertByLayer(FrameShell* frame) {
    pointerTargetsChanged();
    const uint32_t layer = layerOf(frame);
    if (layer == topmostLayer) {
        windowStack.prepend(frame);
        return;
    }
    // A frame left out of the stack has no successor there, so updateRegionsBelow then updates no
    // window.
    if (layer > topmostLayer)
        return;
    FrameShell* lastAbove = nullptr;
    PtrListIter<FrameShell> walk(windowStack);
    for (FrameShell* other = walk.currentItem(); other && staysAbove(layerOf(other), layer);
         other = walk.nextItem())
        lastAbove = other;
    if (lastAbove)
        windowStack.insertAfter(frame, lastAbove);
    else
        windowStack.prepend(frame);
}

} // namespace

FrameShell::FrameShell(VXShell* client) : VXShell(0, 0), clientShell(client) {
    frameWindow = this;
    // The frame owns this region, and updateVisibleRegion lets the client point at the same
    // object.
    visibleRegion = &visible;
}

FrameShell::~FrameShell() {
    LockSurface();
    if (mapped) {
        pointerTargetsChanged();
        // Looked up before the removal, because afterwards the frame's place in the list is gone.
        FrameShell* below = itemAfter(windowStack, this);
        windowStack.remove(this);
        if (below) {
            eachFrameFrom(below, [](FrameShell* other) { other->updateVisibleRegion(); });
            grafport* previous = rememberPort();
            selectPort(toolkitScreenPort);
            const Region closed(screenRect());
            eachFrameFrom(below, [&closed](FrameShell* other) { repaintWindow(other, closed); });
            selectPort(previous);
        }
    }
    if (activeFrame == this) {
        // Cleared before the search, since raise would otherwise call deactivateWindow on the
        // frame being destroyed.
        activeFrame = nullptr;
        PtrListIter<FrameShell> walk(windowStack);
        for (FrameShell* other = walk.currentItem(); other && !activeFrame; other = walk.nextItem())
            if (acceptsActivation(other)) {
                other->raise();
                // raise can reorder the stack that walk is going through, so the loop must not
                // continue.
                break;
            }
    }
    UnlockSurface(0);
    visible.clear();
    // The client's pointer would dangle once this frame is gone; a client that points at another
    // region keeps it.
    if (clientShell && clientShell->visibleRegion == &visible)
        clientShell->visibleRegion = nullptr;
}

// Passes the frame's own port to the conversion, so callers need not select it first.
Rect FrameShell::screenRect() {
    rect kernel = port.portRect;
    PortRectToGlobal(&port, &kernel);
    return Rect::fromKernel(kernel);
}

void FrameShell::bodyBounds(Rect& out) const {
    out = bodyWidget ? bodyWidget->bounds() : emptyRect;
}

// Works in the frame's local coordinates: starts with the whole bounds and cuts out each window
// higher in the stack. For a frame at screen x 100, a window above whose left edge is at 150 is
// cut from local x 50. The conversion uses the port selected at the start, which callers find
// changed.
void FrameShell::updateVisibleRegion() {
    pointerTargetsChanged();
    selectPort(&port);
    const Rect own = boundsRect;
    visible.clear();
    visible.uniteRect(own);
    if (own.right > 0 && own.bottom > 0) {
        PtrListIter<FrameShell> walk(windowStack);
        for (FrameShell* above = walk.currentItem(); above && above != this; above = walk.nextItem()) {
            Rect cover = above->screenRect();
            rectGlobalToLocal(cover);
            // Any shared pixel is cut out, a one-pixel strip included.
            Rect shared;
            if (overlapOf(cover, own, shared))
                visible.subtractRect(cover);
        }
    }
    clientShell->visibleRegion = &visible;
}

// Starts with the next lower frame, since a window can only cover those beneath it. Every update
// selects another port, so the given frame's port is selected again at the end.
void updateRegionsBelow(FrameShell* frame) {
    eachFrameFrom(itemAfter(windowStack, frame), [](FrameShell* other) { other->updateVisibleRegion(); });
    selectPort(frame->placement());
}

void FrameShell::raise() {
    // An active frame returns here too, so raise does not restack it.
    if (!acceptsActivation(this) || activeFrame == this)
        return;
    FrameShell* previous = activeFrame;
    // Set before the previous window is deactivated, so that deactivateWindow sees another frame
    // in activeFrame and leaves it alone.
    activeFrame = this;
    if (previous)
        previous->deactivateWindow();
    draw(emptyRect);
    clientShell->refresh();
    clientShell->activate();
    restackWindows(this);
}

void FrameShell::deactivateWindow() {
    if (activeFrame == this)
        activeFrame = nullptr;
    draw(emptyRect);
    clientShell->refresh();
    clientShell->deactivate();
}

// Compares addresses and never reads through port, so the pointer may belong to a port that no
// longer exists.
bool isOpenWindowPort(const grafport* port) {
    if (port == toolkitScreenPort)
        return true;
    PtrListIter<FrameShell> walk(windowStack);
    for (FrameShell* frame = walk.currentItem(); frame; frame = walk.nextItem())
        if (frame->placement() == port || (frame->client() && frame->client()->placement() == port))
            return true;
    return false;
}

void giveActivationBack(VXShell* closing, VXShell* holder) {
    FrameShell* holderFrame = holder ? holder->frame() : nullptr;
    // Once the holder has accepted the activation, the closing frame is no longer activeFrame and
    // its destructor skips the search for a successor.
    if (closing && closing->frame() && closing->frame() == activeFrame && holderFrame)
        holderFrame->raise();
}

// Moves the frame up behind the lowest window that must stay above it. In the stack dialog D,
// normal A, normal B, restacking B finds above = A and anchor = D, and gives D, B, A.
void restackWindows(FrameShell* frame) {
    LockSurface();
    const uint32_t layer = layerOf(frame);
    FrameShell* above = nullptr;
    FrameShell* anchor = nullptr;
    PtrListIter<FrameShell> walk(windowStack);
    for (FrameShell* other = walk.currentItem(); other && other != frame; other = walk.nextItem()) {
        above = other;
        if (staysAbove(layerOf(other), layer))
            anchor = other;
    }
    // When the frame directly above is the anchor, or there is none above, the frame already leads
    // its group.
    if (frame->state == framePassive || !above || above == anchor) {
        UnlockSurface(0);
        return;
    }
    windowStack.remove(frame);
    if (anchor)
        windowStack.insertAfter(frame, anchor);
    else
        windowStack.prepend(frame);
    frame->updateVisibleRegion();
    updateRegionsBelow(frame);
    frame->refresh();

    Region exposed;
    const Rect own = frame->bounds();
    PtrListIter<FrameShell> passed(windowStack);
    FrameShell* other = passed.currentItem();
    while (other && other != frame)
        other = passed.nextItem();
    // The frames just passed now follow this one, and the last of them is above, where the walk
    // ends.
    for (other = passed.nextItem(); other; other = passed.nextItem()) {
        if (inRepaintSet(layerOf(other), layer)) {
            Rect covered = other->screenRect();
            rectGlobalToLocal(covered);
            Rect part;
            if (overlapOf(covered, own, part)) {
                exposed.uniteRect(part);
                eraseRectWhite(part, frame->fourthColour());
            }
        }
        if (other == above)
            break;
    }
    // The parts are united first, so pixels that several windows covered are repainted once.
    if (!exposed.isEmpty())
        repaintWindow(frame, exposed);
    UnlockSurface(0);
}

void attachFrame(FrameShell* frame, int32_t x, int32_t y, bool keepOnScreen, uint32_t state) {
    LockSurface();
    frame->state = static_cast<uint8_t>(state);
    frame->layout();
    frame->realize();
    // The qualified call avoids FrameShell::moveTo, which moves both ports and repaints. The
    // bounds stay at the origin and the port carries the screen position.
    frame->VXComposite::moveTo(0, 0);
    const int32_t width = frame->bounds().width();
    const int32_t height = frame->bounds().height();

    const Rect screen = screenArea();
    if (keepOnScreen) {
        x = std::max<int32_t>(x, screen.left);
        y = std::max<int32_t>(y, screen.top);
        // Edges are inclusive: with a right edge of 639, a window 100 wide at x 600 would end at
        // 699 and moves to 540. This runs after the left clamp, so a window wider than the screen
        // ends up with its left side cut off.
        if (x + width - 1 > screen.right)
            x = screen.right - width + 1;
        // The bottom keeps five rows free: with a last row of 479, a window 100 high goes to y 375
        // and ends at 474.
        if (y + height - 1 > screen.bottom)
            y = screen.bottom - 5 - height + 1;
    } else if (x == -1 && y == -1) {
        // The pair -1, -1 asks for centring only without keepOnScreen. A 200 by 100 window on a
        // 640 by 480 screen goes to 220, 190.
        x = (screen.width() - width) / 2;
        y = (screen.height() - height) / 2;
    }

    grafport* framePort = frame->placement();
    movePort(framePort, static_cast<int16_t>(x), static_cast<int16_t>(y));
    sizePort(framePort, static_cast<int16_t>(width), static_cast<int16_t>(height));
    selectPort(framePort);
    Rect body;
    frame->bodyBounds(body);
    // The frame's port has to be moved and selected by now, because this conversion yields the
    // client port's screen position.
    rectLocalToGlobal(body);
    grafport* clientPort = frame->client()->placement();
    movePort(clientPort, body.left, body.top);
    sizePort(clientPort, static_cast<int16_t>(body.width()), static_cast<int16_t>(body.height()));

    // Has to precede the region updates, which read the stack to see what lies above each window.
    insertByLayer(frame);
    frame->updateVisibleRegion();
    updateRegionsBelow(frame);
    frame->refresh();
    eraseRectWhite(frame->bounds(), frame->fourthColour());
    // From here on the destructor unlinks the frame and repaints the windows below; an unmapped
    // frame skips both.
    frame->mapped = 1;
    frame->raise();
    // raise does nothing for a window that refuses activation, so the client is drawn here in
    // either case.
    frame->client()->draw(emptyRect);
    UnlockSurface(0);
}

void FrameShell::moveTo(int32_t x, int32_t y) {
    LockSurface();
    grafport* previous = rememberPort();
    // Saved before the ports move, since the windows below repaint this former area.
    const Rect old = screenRect();
    grafport* clientPort = clientShell->placement();
    // The client keeps its offset from the frame: with ports at 100, 100 and 103, 120, a move to
    // 200, 150 puts the client at 203, 170.
    const int32_t dx = clientPort->position.x - port.position.x;
    const int32_t dy = clientPort->position.y - port.position.y;
    movePort(&port, static_cast<int16_t>(x), static_cast<int16_t>(y));
    movePort(clientPort, static_cast<int16_t>(x + dx), static_cast<int16_t>(y + dy));

    updateVisibleRegion();
    updateRegionsBelow(this);
    refresh();
    eraseRectWhite(boundsRect, fourthColour());
    draw(emptyRect);
    clientShell->draw(emptyRect);
    // The moved window is presented before the windows below repaint.
    UnlockSurface(0);
    LockSurface();

    eachFrameFrom(itemAfter(windowStack, this), [&old](FrameShell* other) {
        selectPort(toolkitScreenPort);
        repaintWindow(other, Region(old));
    });
    selectPort(previous);
    UnlockSurface(0);
}

WindowManager::WindowManager() {
    activeFrame = nullptr;
}

FrameShell* WindowManager::frameAt(Point p) {
    if (windowStack.isEmpty())
        return nullptr;
    grafport* previous = rememberPort();
    PtrListIter<FrameShell> walk(windowStack);
    for (FrameShell* frame = walk.currentItem(); frame; frame = walk.nextItem()) {
        frame->refresh();
        // Each frame starts again from p, because the conversion overwrites the point.
        Point local = p;
        local.globalToLocal();
        if (frame->state != frameClickThrough && frame->bounds().contains(local)) {
            selectPort(previous);
            return frame;
        }
    }
    selectPort(previous);
    return nullptr;
}

VXShell* WindowManager::shellAt(Point p) {
    FrameShell* frame = frameAt(p);
    if (!frame)
        return nullptr;
    grafport* previous = rememberPort();
    VXShell* client = frame->client();
    client->refresh();
    Point local = p;
    local.globalToLocal();
    const bool inside = client->bounds().contains(local);
    selectPort(previous);
    return inside ? client : frame;
}

VXShell* WindowManager::activeShell() {
    return activeFrame ? activeFrame->client() : nullptr;
}

// May differ from activeShell, since a topmost-layer window heads the stack without taking the
// activation.
VXShell* WindowManager::topShell() {
    FrameShell* top = windowStack.first();
    return top ? top->client() : nullptr;
}
