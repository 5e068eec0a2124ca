// Labels and the label buttons.
#include "toolkit/vx_label.h"

#include "graphics/lines.h"
#include "graphics/pen.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/input_event.h"
#include "toolkit/row_column.h"
#include "toolkit/vx_shell.h"
#include "toolkit/widget_support.h"

namespace {

// Draws one-line text labels and runs the push, check and radio buttons built around them. A
// button sizes itself around an owned caption, moves it along with its own bounds and draws it
// over its background, bevel or box. A left press arms a button; while it is armed, entering or
// leaving with the pointer switches the pressed flag (the on flag for a radio toggle), and the
// release fires the callback if that flag is still set. The press steps themselves come from
// pressProtocol and pressStep, which work on the button's armed flag.
constexpr uint32_t greyColour = 0x0000c2;
constexpr uint32_t focusFrameColour = 0x000000;
constexpr int16_t focusDash = 4;
constexpr int16_t solidDash = 1;
constexpr uint32_t checkBoxSide = 16;
constexpr uint32_t radioBoxSide = 10;

} // namespace

ClassDescriptor VXLabel::descriptor{"VXLabel", sizeof(VXLabel), 0xffff, &VXWidget::descriptor};

Font* VXLabel::defaultFont() {
    return systemFont;
}

VXLabel::VXLabel(const char* text, Font* font) : caption(text ? text : "", font ? font : defaultFont()) {
    takesFocusFlag = 0;
    verticalMargin = 1;
    horizontalMargin = 2;
    borderWidth = 1;
    transparent = 1;
    // layout() returns at once unless the bounds are the empty Rect, so they are emptied first;
    // otherwise bounds set by the base constructor would stay and the text would not be measured.
    boundsRect = emptyRect;
    layout();
}

VXLabel::VXLabel(int32_t width, int32_t height, Font* font) : caption("", font ? font : defaultFont()) {
    takesFocusFlag = 0;
    verticalMargin = 1;
    horizontalMargin = 2;
    borderWidth = 1;
    transparent = 1;
    boundsRect = Rect::fromOriginSize(0, 0, width, height);
}

const ClassDescriptor* VXLabel::getClass() const {
    return &descriptor;
}

void VXLabel::focusOut() {
    VXWidget::focusOut();
    if (isShowing())
        draw(boundsRect);
}

// Reverses the growth done in layout() and also takes off the insets. With border 1, margins 2 and
// 1 and no insets, bounds of (0, 0)-(45, 15) give (3, 2)-(42, 13), which holds a text of 40 x 12.
Rect VXLabel::interior() const {
    const int32_t x = borderWidth + horizontalMargin, y = borderWidth + verticalMargin;
    return grownBy(boundsRect, -x - leftInset, -y - topInset, -x - rightInset, -y - bottomInset);
}

void VXLabel::layout() {
    if (boundsRect != emptyRect)
        return;
    const int32_t x = horizontalMargin + borderWidth, y = verticalMargin + borderWidth;
    // Rect edges are inclusive, hence the - 1. A text of 40 x 12 gives (0, 0)-(39, 11); growing it
    // by 3 and 2 gives (-3, -2)-(42, 13), and the move to the origin (0, 0)-(45, 15), which is 46
    // x 16.
    boundsRect = grownBy(
        Rect(0, 0, static_cast<int16_t>(caption.width() - 1), static_cast<int16_t>(caption.height() - 1)), x,
        y, x, y);
    boundsRect.moveTo(0, 0);
}

void VXLabel::setSize(int32_t width, int32_t height) {
    pointerTargetsChanged();
    if (width == 0 || height == 0) {
        boundsRect = emptyRect;
        return;
    }
    boundsRect.right = static_cast<int16_t>(boundsRect.left + width - 1);
    boundsRect.bottom = static_cast<int16_t>(boundsRect.top + height - 1);
}

void VXLabel::setText(const char* chars) {
    caption.assign(chars ? chars : "", nullptr);
    // Drawing starts at the shell because its draw first selects the window's port and clip. The
    // label alone would also not do: when transparent and without a background it erases nothing
    // before drawing the new text.
    if (isShowing())
        getShell()->draw(boundsRect);
}

void VXLabel::draw(const Rect& area) {
    SurfaceLock lock;
    // A background picture wins over the plain erase, and a transparent label without one leaves
    // what is beneath it. The area limits just the tiling; the text is drawn whole and cut by the
    // port's clip.
    if (background)
        VXWidget::draw(area);
    else if (transparent == 0)
        eraseRectWhite(boundsRect, colour[3]);
    const Rect inside = interior();
    drawTextInRect(caption, inside, alignment, colour[2], 0, false, noMark, 0, emptyRect);
    // The grey goes over the finished text, so it has to come last.
    if (!sensitive) {
        CursorGuard guard(inside);
        greyRect(inside, greyColour);
    }
}

void VXLabel::drawFocusFrame() {
    DashStyle(focusDash);
    fillRect(interior(), focusFrameColour);
    // The dash style outlasts the call, so it is set back to solid for whatever is drawn next.
    DashStyle(solidDash);
}

LabelledWidget::~LabelledWidget() {
    // While armed the button holds the pointer grab, and the event manager must not keep it as the
    // holder once it is gone. The manager itself may already be absent.
    if (armed && eventManager)
        eventManager->releasePointer(this);
}

void LabelledWidget::focusIn() {
    VXWidget::focusIn();
    caption.focusIn();
}

void LabelledWidget::focusOut() {
    VXWidget::focusOut();
    caption.focusOut();
}

void LabelledWidget::moveBy(int32_t dx, int32_t dy) {
    pointerTargetsChanged();
    VXWidget::moveBy(dx, dy);
    caption.moveBy(dx, dy);
}

void LabelledWidget::moveTo(int32_t x, int32_t y) {
    pointerTargetsChanged();
    // Turned into a distance for moveBy so that the caption keeps its offset within the button:
    // going from left 10 to left 30 moves a caption at 15 to 35.
    moveBy(x - boundsRect.left, y - boundsRect.top);
}

PushButton::PushButton(const char* text, Callback* callback) : LabelledWidget(text) {
    transparent = 1;
    takesFocusFlag = 1;
    // The button's own margins, border and bevel provide the spacing, so the caption draws its
    // text over its whole bounds.
    caption.setMargins(0, 0, 0, 0, 0, 0);
    caption.setBorderWidth(0);
    caption.setAlignment(alignCentre);
    caption.layout();
    verticalMargin = 1;
    horizontalMargin = 2;
    borderWidth = 1;
    layout();
    moveTo(0, 0);
    // The button owns the callback from here on: the VXWidget destructor deletes it, so it must
    // come from new and not be shared between widgets.
    setCallback(callback);
}

// With margin 2, border 1, bevel 1 and no inset the caption starts 2 + 0 + 1 + 1 + 1 = 5 pixels in
// from the left; leadY gives 4 with its margin of 1. layout() and setSize() both rely on these two
// to place the caption.
int32_t PushButton::leadX() const {
    return horizontalMargin + leftInset + borderWidth + static_cast<int32_t>(bevelWidth) + 1;
}

int32_t PushButton::leadY() const {
    return verticalMargin + topInset + borderWidth + static_cast<int32_t>(bevelWidth) + 1;
}

void PushButton::pointerEnter() {
    // During a grab the pointer decides whether a release will count, so the pressed flag changes
    // here. Otherwise the base class starts the tooltip timing.
    if (armed)
        showPressed();
    else
        VXWidget::pointerEnter();
}

void PushButton::pointerLeave() {
    if (armed)
        showReleased();
    else
        VXWidget::pointerLeave();
}

void PushButton::setSensitive(uint8_t flag) {
    // The caption goes first, because the base call redraws the button and the greying is done by
    // the caption's own draw.
    caption.setSensitive(flag);
    VXWidget::setSensitive(flag);
}

void PushButton::layout() {
    const int32_t x0 = boundsRect.left, y0 = boundsRect.top;
    const int32_t edge = borderWidth + static_cast<int32_t>(bevelWidth) + 1;
    const int32_t x = horizontalMargin + edge, y = verticalMargin + edge;
    boundsRect = grownBy(caption.bounds(), x + leftInset, y + topInset, x + rightInset, y + bottomInset);
    // The caption is placed as if the button stood at the origin, and the bounds are put there
    // too. The final moveTo then carries both by the same distance back to the old corner.
    caption.moveTo(leadX(), leadY());
    boundsRect.moveTo(0, 0);
    moveTo(x0, y0);
}

void PushButton::setSize(int32_t width, int32_t height) {
    pointerTargetsChanged();
    VXWidget::setSize(width, height);
    const int32_t edge = 2 * (borderWidth + static_cast<int32_t>(bevelWidth) + 1);
    // Takes off both sides at once. A width of 100 with margin 2, no insets, border 1 and bevel 1
    // leaves 100 - 4 - 6 = 90 for the caption, with 5 pixels free on the left and on the right.
    caption.setSize(width - 2 * horizontalMargin - leftInset - rightInset - edge,
                    height - 2 * verticalMargin - topInset - bottomInset - edge);
    caption.moveTo(boundsRect.left + leadX(), boundsRect.top + leadY());
}

// Clears the flags without drawing or firing. With armed at 0 the destructor will not release a
// grab that has already been taken away.
void PushButton::cancelGrab() {
    armed = 0;
    pressed = 0;
}

void PushButton::showPressed() {
    pressed = 1;
    redrawIfShowing(*this);
}

void PushButton::showReleased() {
    pressed = 0;
    redrawIfShowing(*this);
}

void PushButton::draw(const Rect& area) {
    SurfaceLock lock;
    caption.transparent = transparent;
    if (background)
        VXWidget::draw(area);
    else
        eraseRectWhite(boundsRect, colour[3]);
    if (!pressed) {
        drawBevel(boundsRect, 1, colour[0], colour[1]);
        caption.draw(area);
        return;
    }
    // The pressed look swaps the two bevel colours and shifts the caption one pixel right and
    // down. The shift must be undone after drawing, or the caption would creep further with each
    // repaint.
    drawBevel(boundsRect, 1, colour[1], colour[0]);
    caption.moveBy(1, 1);
    caption.draw(area);
    caption.moveBy(-1, -1);
}

int32_t PushButton::handleEvent(const InputEvent& event) {
    const auto press = [this] {
        takeFocus();
        showPressed();
    };
    const auto release = [this, &event] {
        // pointerLeave cleared the flag if the pointer was dragged off, so a release outside the
        // button ends the press without firing.
        if (!pressed)
            return;
        // The button is drawn released before the callback runs, so it does not look held down
        // while the callback works.
        showReleased();
        fireCallback(&event);
    };
    return pressProtocol(*this, event, armed, press, release) ? 0 : VXWidget::handleEvent(event);
}

LabelledToggle::LabelledToggle(const char* text, uint32_t boxSide) : LabelledWidget(text), boxSize(boxSide) {
    takesFocusFlag = 1;
    setMargins(0, 0, 0, 0, 0, 0);
    caption.setAlignment(alignLeft);
    boundsRect = caption.bounds();
    // d is how far the box is taller than the label. With a box of 16 and a label 12 high, d is 4:
    // the bounds grow by 4 and the caption moves down 4, so both end on the same bottom edge. A
    // label at least as high as the box gives 0.
    const int32_t d = maxInt(static_cast<int32_t>(boxSize) - caption.bounds().height(), 0);
    boundsRect.right = static_cast<int16_t>(boundsRect.right + gap + boxSize);
    boundsRect.bottom = static_cast<int16_t>(boundsRect.bottom + d);
    caption.moveTo(static_cast<int32_t>(gap + boxSize), d);
}

void LabelledToggle::setSize(int32_t width, int32_t height) {
    pointerTargetsChanged();
    const int32_t dw = width - boundsRect.width();
    // The toggle grows but does not shrink: a smaller width or height is ignored. An extra 7
    // pixels of width put 3 on the left and 4 on the right, kept as 3 more of horizontalMargin,
    // which counts on both sides, and 1 more of rightInset. These fields are uint8_t, so the sums
    // must stay within 255.
    if (dw > 0) {
        boundsRect = grownBy(boundsRect, dw / 2, 0, dw / 2 + dw % 2, 0);
        horizontalMargin = static_cast<uint8_t>(horizontalMargin + dw / 2);
        rightInset = static_cast<uint8_t>(rightInset + dw % 2);
    }
    const int32_t dh = height - boundsRect.height();
    if (dh > 0) {
        boundsRect = grownBy(boundsRect, 0, dh / 2, 0, dh / 2 + dh % 2);
        verticalMargin = static_cast<uint8_t>(verticalMargin + dh / 2);
        bottomInset = static_cast<uint8_t>(bottomInset + dh % 2);
    }
    // Sizing leaves the toggle at the origin with the caption placed to match, so a caller that
    // wants it elsewhere moves it afterwards.
    boundsRect.moveTo(0, 0);
    const int32_t d = maxInt(static_cast<int32_t>(boxSize) - caption.bounds().height(), 0);
    caption.moveTo(horizontalMargin + leftInset + static_cast<int32_t>(boxSize + gap),
                   verticalMargin + topInset + d);
}

void LabelledToggle::cancelGrab() {
    armed = 0;
}

void LabelledToggle::setOn() {
    on = 1;
    redrawIfShowing();
}

void LabelledToggle::setOff() {
    on = 0;
    redrawIfShowing();
}

Point LabelledToggle::boxOrigin() const {
    const int32_t labelHeight = caption.bounds().height();
    // The comparison comes before the subtraction because boxSize is unsigned and a shorter label
    // would wrap round. A label 20 high with a box of 16 puts the box 2 pixels down.
    const int32_t d = labelHeight > static_cast<int32_t>(boxSize) ? (labelHeight - boxSize) / 2 : 0;
    return {static_cast<int16_t>(boundsRect.left + leftInset + horizontalMargin),
            static_cast<int16_t>(boundsRect.top + d)};
}

void LabelledToggle::redrawIfShowing() {
    ::redrawIfShowing(*this);
}

CheckToggle::CheckToggle(const char* text) : LabelledToggle(text, checkBoxSide) {}

// The flag decides at the release whether the click counts; the on state is left alone here.
void CheckToggle::setPressedLook(uint32_t flag) {
    pressed = flag;
    redrawIfShowing();
}

void CheckToggle::pointerEnter() {
    if (armed)
        setPressedLook(1);
}

void CheckToggle::pointerLeave() {
    if (armed)
        setPressedLook(0);
}

void CheckToggle::cancelGrab() {
    LabelledToggle::cancelGrab();
    pressed = 0;
}

void CheckToggle::drawBox(int32_t x, int32_t y) {
    SurfaceLock lock;
    Rect r = Rect::fromOriginSize(x, y, boxSize, boxSize);
    eraseRectWhite(r, colour[3]);
    drawBevel(r, 1, colour[0], colour[1]);
    r = grownBy(r, -2);
    eraseRectWhite(r, colour[3]);
    // For a box at (0, 0) with side 16, r is (0, 0)-(15, 15), then (2, 2)-(13, 13) inside the
    // bevel, and after this inset and the offset (5, 3)-(13, 12), the area the tick is drawn in.
    r = grownBy(r, -2, -1, -1, -1);
    r.offset(1, 0);
    if (!on)
        return;
    CursorGuard guard(r);
    // The height where the short stroke of the tick starts: with top 3 and bottom 12 it is 15 / 2
    // - 1 = 6. The tick runs from there to the bottom left and up to the top right, then is drawn
    // again one pixel to the left in the second colour, which leaves the first showing as an edge.
    const int16_t m = static_cast<int16_t>((r.top + r.bottom) / 2 - 1);
    PenSize(2, 1);
    PenColor(0x000000);
    MoveTo(r.left, m);
    LineTo(r.left, r.bottom);
    PenSize(1, 1);
    LineTo(r.right, r.top);
    PenColor(0xffffff);
    MoveTo(static_cast<int16_t>(r.left - 1), m);
    PenSize(2, 1);
    LineTo(static_cast<int16_t>(r.left - 1), r.bottom);
    PenSize(1, 1);
    LineTo(static_cast<int16_t>(r.right - 1), r.top);
    PenNormal();
}

void CheckToggle::draw(const Rect& area) {
    SurfaceLock lock;
    if (background)
        VXWidget::draw(area);
    const Point box = boxOrigin();
    drawBox(box.x, box.y);
    caption.draw(area);
}

int32_t CheckToggle::handleEvent(const InputEvent& event) {
    const auto press = [this] {
        takeFocus();
        setPressedLook(1);
    };
    const auto release = [this, &event] {
        if (!pressed)
            return;
        // The state flips before the redraw and the callback, so both see the new value through on
        // and isOn().
        on = !on;
        setPressedLook(0);
        fireCallback(&event);
    };
    return pressProtocol(*this, event, armed, press, release) ? 0 : VXWidget::handleEvent(event);
}

RadioToggle::RadioToggle(const char* text) : LabelledToggle(text, radioBoxSide) {
    // Undoes the flag set by LabelledToggle: the parent takes the focus when the toggle is
    // pressed.
    takesFocusFlag = 0;
}

void RadioToggle::pointerEnter() {
    if (armed)
        setOn();
}

void RadioToggle::pointerLeave() {
    // A press arms the toggle only when it was off, so switching it off here restores the state
    // before the press, and entering again switches it back on.
    if (armed)
        setOff();
}

void RadioToggle::draw(const Rect& area) {
    SurfaceLock lock;
    if (background)
        VXWidget::draw(area);
    const Point box = boxOrigin();
    const Rect square = Rect::fromOriginSize(box.x, box.y, boxSize, boxSize);
    eraseRectWhite(square, colour[3]);
    if (on)
        drawBevel(square, 1, colour[1], colour[0]);
    else
        drawBevel(square, 1, colour[0], colour[1]);
    caption.draw(area);
    if (hasFocus())
        caption.drawFocusFrame();
}

int32_t RadioToggle::handleEvent(const InputEvent& event) {
    // Keys go back unhandled, before the base class could treat them as the hot key or Tab.
    if (event.isKey())
        return 1;
    if (leftPress(event) && !on) {
        pressStep(*this, event, armed);
        if (parentLink)
            parentLink->takeFocus();
        setOn();
        return 0;
    }
    if (leftRelease(event) && armed) {
        pressStep(*this, event, armed);
        if (on) {
            // The box learns of the choice before the callback runs. Under another kind of parent
            // the cast gives null and just the callback fires.
            if (auto* box = dynamic_cast<VXRadioBox*>(parentLink))
                box->selectChild(this);
            fireCallback(&event);
        }
        return 0;
    }
    return VXWidget::handleEvent(event);
}
