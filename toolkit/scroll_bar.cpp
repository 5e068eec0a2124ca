// Scroll bars, their parts and the scroll view.
#include "toolkit/scroll_bar.h"

#include "graphics/pen.h"
#include "platform/tick_clock.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/input_event.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/utilities.h"
#include "toolkit/widget_support.h"

#include <algorithm>

namespace {

// Runs scroll bars built from two arrows, a track and a thumb, together with the view they scroll.
// Arrows go through the view's line steps, the track through the bar's page steps, and a thumb
// drag through a value worked out from its offset. These routes meet in ScrollBar::setValue, which
// stores the value, moves the thumb and tells the view. The view's scrollTo just records the
// position and does not call the bar again, which ends the chain. During a drag the thumb stays
// put and an outline on the screen follows the pointer.
constexpr int32_t xorMode = 2;
constexpr int32_t trackPattern = 3;

Rect wholeOr(const Rect& area, const Rect& bounds) {
    return area == emptyRect ? bounds : area;
}

// The refresh comes before the conversion, because globalToLocal works against the current port.
Point localPointer(VXWidget* widget, const InputEvent& event) {
    widget->refresh();
    Point p = event.position();
    p.globalToLocal();
    return p;
}

} // namespace

// The inverse of valueAtOffset, apart from rounding: with travel 100 and range 0 to 50, value 25
// lies at offset 50.
int32_t thumbOffsetFor(int32_t travel, int32_t minimum, int32_t maximum, int32_t v) {
    return mulDiv(travel, v - minimum, maximum - minimum);
}

// With travel 100 and range 0 to 50, offset 33 gives 33 * 50 / 100 = 16, rounded down, and offset
// 100 gives exactly 50. A track with no room to move yields the minimum and avoids a division by
// 0.
int32_t valueAtOffset(int32_t travel, int32_t minimum, int32_t maximum, int32_t offset) {
    if (travel == 0)
        return minimum;
    return minimum + offset * (maximum - minimum) / travel;
}

// Fills a triangle with n parallel lines from apex to base. Each line reaches q pixels further to
// both sides than the one before, and the remainder of half / n is spread over the lines through
// the running sum e.
void drawArrowGlyph(const Rect& r, uint8_t direction, uint32_t colour) {
    const bool vertical = direction < 2;
    // Along: the axis from the apex to the base; across: the widening one.
    const int32_t acrossLength = vertical ? r.width() : r.height();
    const int32_t n = vertical ? r.height() : r.width();
    // Also keeps n from being 0 in the divisions below.
    if (n <= 0)
        return;
    const int32_t half = acrossLength / 2;
    const int32_t centre = vertical ? (r.left + r.right) / 2 : (r.top + r.bottom) / 2;
    const int32_t q = half / n;
    const int32_t rest = half % n;
    // Directions 0 and 2 have their apex at the top or left edge and widen down or right.
    // Directions 1 and 3 start at the bottom or right edge and run back.
    const bool fromLow = direction == 0 || direction == 2;
    const int32_t start = vertical ? (fromLow ? r.top : r.bottom) : (fromLow ? r.left : r.right);
    const int32_t stride = fromLow ? 1 : -1;
    int32_t low = centre;
    int32_t high = centre;
    int32_t e = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (q != 0) {
            low -= q;
            high += q;
        }
        // The sum is tested before rest is added. For a box 7 wide and 4 high, half is 3, q 0 and
        // rest 3, so the four lines reach 0, 0, 1 and 2 pixels from the centre.
        if (e >= n && rest != 0) {
            low -= 1;
            high += 1;
            e -= n;
        }
        e += rest;
        const int32_t at = start + i * stride;
        if (vertical)
            drawLine(low, at, high, at, colour);
        else
            drawLine(at, low, at, high, colour);
    }
}

// ScrollBar

ScrollBar::ScrollBar(uint8_t barOrientation) : orientation(barOrientation) {
    borderWidth = 1;
    if (isVertical())
        setSize(scrollBarThickness, 40);
    else
        setSize(40, scrollBarThickness);
    forward = new ScrollArrow(this, isVertical() ? 1 : 3);
    backward = new ScrollArrow(this, isVertical() ? 0 : 2);
    track = new ScrollTrack(this);
    thumb = new ScrollThumb(this);
    addChild(forward);
    addChild(backward);
    addChild(track);
    addChild(thumb);
}

void ScrollBar::getRange(int16_t& low, int16_t& high) const {
    low = minimum;
    high = maximum;
}

void ScrollBar::setRange(int16_t low, int16_t high) {
    minimum = low;
    maximum = high;
}

// The cast is unchecked, so a bar's parent has to be a ScrollView or null.
ScrollView* ScrollBar::view() const {
    return static_cast<ScrollView*>(parentLink);
}

// The thumb's own length is taken off, because an offset measures its leading edge.
int32_t ScrollBar::travel() const {
    const Rect t = track->bounds();
    return (isVertical() ? t.height() : t.width()) - scrollPartSize;
}

// A value of -1 places the thumb again for the current value. Values outside the range are
// ignored, not clamped, so callers clamp beforehand.
void ScrollBar::setValue(int32_t v) {
    if (v == -1)
        v = current;
    if (v < minimum || v > maximum)
        return;
    current = static_cast<int16_t>(v);
    thumb->moveToOffset(thumbOffsetFor(travel(), minimum, maximum, v));
    if (ScrollView* parentView = view()) {
        // The -1 leaves the view's other direction as it is.
        if (isVertical())
            parentView->scrollTo(-1, v);
        else
            parentView->scrollTo(v, -1);
    }
}

void ScrollBar::pageUp() {
    const int32_t step = view() ? (isVertical() ? view()->verticalPageStep : view()->horizontalPageStep) : 1;
    // Clamped here because setValue would ignore a value beyond the end: from 5 with a step of 10
    // and minimum 0, the bar goes to 0.
    setValue(std::max<int32_t>(current - step, minimum));
}

void ScrollBar::pageDown() {
    const int32_t step = view() ? (isVertical() ? view()->verticalPageStep : view()->horizontalPageStep) : 1;
    setValue(std::min<int32_t>(current + step, maximum));
}

// The line step and the position belong to the view, so a bar without one does nothing here.
void ScrollBar::lineBackward() {
    if (ScrollView* parentView = view()) {
        if (isVertical())
            parentView->scrollUp();
        else
            parentView->scrollLeft();
    }
}

void ScrollBar::lineForward() {
    if (ScrollView* parentView = view()) {
        if (isVertical())
            parentView->scrollDown();
        else
            parentView->scrollRight();
    }
}

// Puts the track first and both arrows together at the far end, backward before forward. The thumb
// is placed at the head of the track whatever the value; setValue(-1) moves it to where the
// current value belongs.
void ScrollBar::layout() {
    const int32_t length = (isVertical() ? boundsRect.height() : boundsRect.width()) - 2 * borderWidth;
    const int32_t x0 = boundsRect.left + borderWidth;
    const int32_t y0 = boundsRect.top + borderWidth;
    const int32_t arrows = 2 * scrollPartSize;
    if (isVertical()) {
        track->setSize(scrollPartSize, length - arrows);
        track->moveTo(x0, y0);
        thumb->moveTo(x0, y0);
        backward->moveTo(x0, y0 + length - arrows);
        forward->moveTo(x0, y0 + length - scrollPartSize);
    } else {
        track->setSize(length - arrows, scrollPartSize);
        track->moveTo(x0, y0);
        thumb->moveTo(x0, y0);
        backward->moveTo(x0 + length - arrows, y0);
        forward->moveTo(x0 + length - scrollPartSize, y0);
    }
}

VXWidget* ScrollBar::hitTest(Point p) {
    if (!boundsRect.contains(p) || !isSensitive())
        return nullptr;
    // The thumb is asked before the track because it lies over it. A point in the bar that no part
    // claims, such as one on the border, belongs to the bar itself.
    for (VXWidget* part : {static_cast<VXWidget*>(backward), static_cast<VXWidget*>(forward),
                           static_cast<VXWidget*>(thumb), static_cast<VXWidget*>(track)})
        if (VXWidget* hit = part->hitTest(p))
            return hit;
    return this;
}

void ScrollBar::draw(const Rect& area) {
    eraseRectWhite(wholeOr(area, boundsRect), colour[1]);
    VXComposite::draw(area);
}

// ScrollTrack

ScrollTrack::ScrollTrack(ScrollBar* owner) : VXWidget(0, 0), bar(owner) {
    takesFocusFlag = 0;
}

void ScrollTrack::draw(const Rect&) {
    fillRectPattern(boundsRect, trackPattern, colour[2], colour[3]);
    // The pattern has just covered the thumb, so it is drawn again on top.
    ScrollThumb* thumb = bar->thumbPart();
    thumb->draw(thumb->bounds());
}

int32_t ScrollTrack::handleEvent(const InputEvent& event) {
    // Compares the pointer with the thumb along the bar: before it pages up, beyond it pages down,
    // and level with it does nothing. The thumb's bounds are read anew on each call, since paging
    // moves it.
    const auto page = [this, &event] {
        const Point p = localPointer(this, event);
        const Rect thumb = bar->thumbPart()->bounds();
        const int32_t at = bar->isVertical() ? p.y : p.x;
        if (at < (bar->isVertical() ? thumb.top : thumb.left))
            bar->pageUp();
        else if (at > (bar->isVertical() ? thumb.bottom : thumb.right))
            bar->pageDown();
    };
    if (pressProtocol(*this, event, armed, page, [] {}))
        return 0;
    if (event.isKey())
        return 1;
    return VXWidget::handleEvent(event);
}

// ScrollThumb

ScrollThumb::ScrollThumb(ScrollBar* owner) : VXWidget(scrollPartSize, scrollPartSize), bar(owner) {
    takesFocusFlag = 0;
}

void ScrollThumb::draw(const Rect&) {
    drawBevel(boundsRect, 1, colour[0], colour[1]);
    Rect inside = boundsRect;
    inside.expand(-1, -1);
    eraseRectWhite(inside, colour[3]);
}

void ScrollThumb::moveToOffset(int32_t offset) {
    // setValue calls this at every step of a drag. The thumb has to keep its place until the
    // button is released, while the outline shows where it will go.
    if (dragging)
        return;
    offset = std::max(offset, 0);
    const Rect t = bar->trackPart()->bounds();
    if (bar->isVertical())
        moveTo(boundsRect.left, t.top + offset);
    else
        moveTo(t.left + offset, boundsRect.top);
    // A hidden thumb has its position updated without any drawing.
    if (!isShowing())
        return;
    refresh();
    // The track's draw draws the thumb over it.
    ScrollTrack* track = bar->trackPart();
    track->draw(track->bounds());
}

// Inverting the same square twice restores the pixels, so each outline drawn must be inverted once
// more before square changes. The square is in screen coordinates, hence the screen port; its
// transfer mode goes back to 0 and the caller's port is selected again.
void ScrollThumb::invertSquare() {
    grafport* remembered = currentPort();
    selectPort(toolkitScreenPort);
    setTransferMode(toolkitScreenPort, xorMode);
    PenColor(0xFFFFFF);
    paintRectPen(square);
    setTransferMode(toolkitScreenPort, 0);
    selectPort(remembered);
}

int32_t ScrollThumb::handleEvent(const InputEvent& event) {
    if (event.isButton() && event.leftPressed()) {
        eventManager->grabPointer(this);
        dragging = 1;
        refresh();
        square = boundsRect;
        rectLocalToGlobal(square);
        invertSquare();
        // Keeps the pointer at the same spot within the square. Pressing at y 205 on a square with
        // top 200 stores 5, and a move to y 230 then asks for top 225.
        grabOffsetX = event.x - square.left;
        grabOffsetY = event.y - square.top;
        return 0;
    }
    if (event.isMotion()) {
        if (!dragging)
            return 0;
        grafport* remembered = currentPort();
        refresh();
        Rect t = bar->trackPart()->bounds();
        rectLocalToGlobal(t);
        const bool vertical = bar->isVertical();
        const int32_t along = vertical ? event.y - grabOffsetY : event.x - grabOffsetX;
        if (along != (vertical ? square.top : square.left)) {
            // Removes the old outline while square still holds its position.
            invertSquare();
            const int32_t start = vertical ? t.top : t.left;
            // The last leading edge at which the whole thumb fits. If scrollPartSize were 10, a
            // track from 0 to 99 would end at 90, which equals travel(), so the far end gives
            // exactly the maximum.
            const int32_t end = (vertical ? t.bottom : t.right) - (scrollPartSize - 1);
            const int32_t placed = std::max(std::min(along, end), start);
            if (vertical)
                square.moveTo(square.left, placed);
            else
                square.moveTo(placed, square.top);
            int16_t low = 0;
            int16_t high = 0;
            bar->getRange(low, high);
            const int32_t v = valueAtOffset(bar->travel(), low, high, placed - start);
            invertSquare();
            refresh();
            // Neighbouring offsets can give the same value, and the view is told when it changes.
            if (v != bar->value())
                bar->setValue(v);
        }
        selectPort(remembered);
        return 0;
    }
    if (event.isButton() && event.leftReleased() && dragging) {
        eventManager->releasePointer(this);
        invertSquare();
        refresh();
        Rect local = square;
        rectGlobalToLocal(local);
        moveTo(local.left, local.top);
        // Cleared before setValue, because moveToOffset returns early during a drag. The -1 then
        // moves the thumb from where it was dropped to the exact offset of the current value.
        dragging = 0;
        bar->setValue(-1);
        return 0;
    }
    return VXWidget::handleEvent(event);
}

// ScrollArrow

ScrollArrow::ScrollArrow(ScrollBar* owner, uint8_t direction)
    : VXWidget(scrollPartSize, scrollPartSize), bar(owner), way(direction) {
    borderWidth = 2;
    takesFocusFlag = 0;
}

// The repeat task holds a plain pointer to this arrow, so it must leave the event manager before
// the arrow is gone.
ScrollArrow::~ScrollArrow() {
    stopRepeat();
}

void ScrollArrow::draw(const Rect&) {
    Rect r = boundsRect;
    r.expand(-1, -1);
    eraseRectWhite(r, colour[3]);
    r.expand(-1, -1);
    if (pressed) {
        // The glyph shifts by one pixel and the bevel swaps its two colours, which makes the arrow
        // look pushed in.
        r.offset(1, 1);
        drawBevel(boundsRect, 1, colour[1], colour[0]);
    } else {
        drawBevel(boundsRect, 1, colour[0], colour[1]);
    }
    drawArrowGlyph(r, way, colour[2]);
}

void ScrollArrow::cancelGrab() {
    stopRepeat();
    ButtonBehavior::cancelGrab();
}

void ScrollArrow::step() {
    if (way == 0 || way == 2)
        bar->lineBackward();
    else
        bar->lineForward();
}

// Does nothing without a running repeat, so it can be called from several places. The task is
// taken off the idle list before it is destroyed, since the event manager was given its bare
// address.
void ScrollArrow::stopRepeat() {
    if (!repeatTask)
        return;
    if (eventManager) {
        eventManager->removeIdleTask(repeatTask.get());
        eventManager->releasePointer(this);
    }
    repeatTask.reset();
}

int32_t ScrollArrow::handleEvent(const InputEvent& event) {
    const auto press = [this] {
        showPressed();
        step();
        // The first step is taken at once; the task adds the later ones. A press that comes while
        // a task exists steps again but does not add a second task.
        if (!repeatTask) {
            repeatTask.reset(new ArrowRepeatTask(this));
            eventManager->addIdleTask(repeatTask.get());
        }
    };
    const auto release = [this] {
        stopRepeat();
        if (pressed)
            showReleased();
    };
    if (pressProtocol(*this, event, armed, press, release))
        return 0;
    if (event.isKey())
        return 1;
    return VXWidget::handleEvent(event);
}

ArrowRepeatTask::ArrowRepeatTask(ScrollArrow* heldArrow)
    : arrow(heldArrow), reference(platform::tickCount()) {}

// Zero or less means due. With reference 1000 and now 1004, the wait is arrowRepeatDelay less 4.
int32_t ArrowRepeatTask::ticksUntilDue(int32_t now) const {
    return reference + arrowRepeatDelay - now;
}

void ArrowRepeatTask::invoke(VXWidget*, const InputEvent*) {
    const int32_t now = platform::tickCount();
    // A signed difference: the reference lies ahead of the clock after a step.
    if (now - reference < arrowRepeatDelay)
        return;
    arrow->refresh();
    arrow->step();
    // The clock is read again so that time spent scrolling does not shorten the wait. The first
    // repeat comes arrowRepeatDelay ticks after the press, later ones after arrowRepeatPause plus
    // arrowRepeatDelay.
    reference = platform::tickCount() + arrowRepeatPause;
}

// ScrollView

ScrollView::ScrollView(int32_t width, int32_t height) : VXBulletinBoard(width, height, 0) {}

namespace {

int16_t clampTo(const ScrollBar* bar, int32_t v) {
    int16_t low = 0;
    int16_t high = 0;
    bar->getRange(low, high);
    // The lower bound is applied last, so it wins if high lies below low.
    return static_cast<int16_t>(std::max<int32_t>(low, std::min<int32_t>(v, high)));
}

// The position one line step on, clamped to the bar's range and shown by it.
void stepBar(ScrollBar* bar, int16_t& position, int32_t step) {
    if (!bar)
        return;
    // Clamping lets the last step be a short one: from 95 with step 10 and range 0 to 100, the
    // position becomes 100, where setValue would ignore 105.
    position = clampTo(bar, position + step);
    bar->setValue(position);
}

} // namespace

void ScrollView::scrollUp() {
    stepBar(verticalBar, verticalPosition, -verticalLineStep);
}

void ScrollView::scrollDown() {
    stepBar(verticalBar, verticalPosition, verticalLineStep);
}

void ScrollView::scrollLeft() {
    stepBar(horizontalBar, horizontalPosition, -horizontalLineStep);
}

void ScrollView::scrollRight() {
    stepBar(horizontalBar, horizontalPosition, horizontalLineStep);
}

// A negative argument, or a direction without a bar, leaves that position unchanged. The bar's
// setValue is not called from here, as it calls this method itself.
void ScrollView::scrollTo(int32_t horizontal, int32_t vertical) {
    if (horizontalBar && horizontal >= 0)
        horizontalPosition = clampTo(horizontalBar, horizontal);
    if (verticalBar && vertical >= 0)
        verticalPosition = clampTo(verticalBar, vertical);
}

// A step of -1 keeps the present one.
void ScrollView::setSteps(int32_t horizontalLine, int32_t verticalLine, int32_t horizontalPage,
                          int32_t verticalPage) {
    if (horizontalLine != -1)
        horizontalLineStep = static_cast<int16_t>(horizontalLine);
    if (verticalLine != -1)
        verticalLineStep = static_cast<int16_t>(verticalLine);
    if (horizontalPage != -1)
        horizontalPageStep = static_cast<int16_t>(horizontalPage);
    if (verticalPage != -1)
        verticalPageStep = static_cast<int16_t>(verticalPage);
}

// Ends a held arrow's repeat in both directions, skipping a bar the view does not have.
void ScrollView::stopRepeat() {
    for (ScrollBar* bar : {verticalBar, horizontalBar})
        if (bar) {
            bar->forwardArrow()->stopRepeat();
            bar->backwardArrow()->stopRepeat();
        }
}
