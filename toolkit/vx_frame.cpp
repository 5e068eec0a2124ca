// Group box, pane, borders and the centring box.
#include "toolkit/vx_frame.h"

#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/widget_support.h"

// Sizes and draws containers that fit themselves around their children. In each layout
// VXComposite::layout runs first, so the children have their own sizes before they are measured;
// boundsRect is then built from those measurements. The pane arranges all its children, while the
// frame, the borders and the centring box place or measure only the first. setSize works the other
// way, sharing out a given size, and the margins it changes in a frame carry over into later
// layouts.
ClassDescriptor VXFrame::descriptor{"VXFrame", sizeof(VXFrame), 0xffff, &VXComposite::descriptor};
ClassDescriptor VXPane::descriptor{"VXPane", sizeof(VXPane), 0xffff, &VXConstraint::descriptor};
ClassDescriptor VXBorder::descriptor{"VXBorder", sizeof(VXBorder), 0xffff, &VXConstraint::descriptor};
ClassDescriptor VXShadowBorder::descriptor{"VXShadowBorder", sizeof(VXShadowBorder), 0xffff,
                                           &VXConstraint::descriptor};

namespace {

constexpr int32_t titleAllowance = 32;

Rect childBounds(VXWidget* child) {
    Rect r;
    child->getBounds(r);
    return r;
}

} // namespace

VXFrame::VXFrame(const char* text) : title(text ? text : "", systemFont) {
    borderWidth = 2;
}

const ClassDescriptor* VXFrame::getClass() const {
    return &descriptor;
}

void VXFrame::layout() {
    // The corner is kept because the box is next built around wherever the child happens to be; it
    // is put back before the child is placed.
    const int32_t x0 = boundsRect.left, y0 = boundsRect.top;
    VXComposite::layout();
    VXWidget* child = childList.first();
    if (child) {
        const int32_t x = borderWidth + marginX, y = borderWidth + marginY;
        // The title's height is added at the top only. The margins include what earlier calls
        // added, so a frame once enlarged does not fall back to the child's size.
        boundsRect = grownBy(childBounds(child), x, y + title.height(), x, y);
    }
    const int32_t wanted = title.width() + titleAllowance;
    // Widens the box for a long title and puts half of the gain in the left margin to keep the
    // child centred. A title of 80 wants 112; a box of 90 gains 22 and marginX 11. The next layout
    // then reaches 112 through the margins and adds nothing.
    if (boundsRect.width() < wanted) {
        const int32_t d = wanted - boundsRect.width();
        marginX = static_cast<int16_t>(marginX + d / 2);
        boundsRect.right = static_cast<int16_t>(boundsRect.right + d);
    }
    boundsRect.moveTo(x0, y0);
    if (child)
        child->moveTo(x0 + borderWidth + marginX, y0 + marginY + title.height());
}

void VXFrame::setSize(int32_t width, int32_t height) {
    pointerTargetsChanged();
    // A smaller size gives 0 here, so the margins only rise. Going from 100 to 120 wide adds 20 to
    // the right edge and 10 to marginX.
    const int32_t dw = maxInt(width - boundsRect.width(), 0);
    const int32_t dh = maxInt(height - boundsRect.height(), 0);
    boundsRect.right = static_cast<int16_t>(boundsRect.right + dw);
    boundsRect.bottom = static_cast<int16_t>(boundsRect.bottom + dh);
    marginX = static_cast<int16_t>(marginX + dw / 2);
    marginY = static_cast<int16_t>(marginY + dh / 2);
    if (VXWidget* child = childList.first())
        child->moveTo(boundsRect.left + borderWidth + marginX, boundsRect.top + title.height() + marginY);
}

void VXFrame::draw(const Rect&) {
    SurfaceLock lock;
    Rect line = boundsRect;
    // Lowers the top of the etched frame to about the middle of the title, 7 down for a height of
    // 16. The title is drawn afterwards, over that line.
    line.top = static_cast<int16_t>(line.top + title.height() / 2 - 1);
    drawEtchedFrame(line, colour[0], colour[1]);
    if (title.width() > 0) {
        // Equal strips are left on both sides, so the place is as wide as the title and centred in
        // the box.
        const int32_t off = (boundsRect.width() - title.width()) / 2;
        const Rect place(static_cast<int16_t>(boundsRect.left + off), boundsRect.top,
                         static_cast<int16_t>(boundsRect.right - off),
                         static_cast<int16_t>(boundsRect.top + title.height() - 1));
        drawTextInRect(title, place, alignCentre, 0x000000, colour[3], true, noMark, 0, emptyRect);
    }
    if (VXWidget* child = childList.first())
        child->draw(emptyRect);
}

VXPane::VXPane(uint8_t border, uint8_t marginX, uint8_t marginY, int16_t gap) : spacing(gap) {
    borderWidth = border;
    horizontalMargin = marginX;
    verticalMargin = marginY;
}

const ClassDescriptor* VXPane::getClass() const {
    return &descriptor;
}

int32_t VXPane::firstX() const {
    return boundsRect.left + borderWidth + leftInset + horizontalMargin;
}

int32_t VXPane::firstY() const {
    return boundsRect.top + borderWidth + topInset + verticalMargin;
}

// The height is read again after setSize, as a child may change it when widened. The answer
// includes the gap after the last child: from y 10, with heights 20 and 30 and spacing 5, the
// children go to 10 and 35 and the answer is 70.
int32_t VXPane::stack(int32_t width) {
    const int32_t x = firstX();
    int32_t y = firstY();
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem()) {
        Rect r = childBounds(child);
        if (r.width() < width)
            child->setSize(width, r.height());
        child->moveTo(x, y);
        y += childBounds(child).height() + spacing;
    }
    return y;
}

void VXPane::layout() {
    VXComposite::layout();
    // The widest child must be known before any is placed, hence a measuring pass ahead of stack.
    int32_t maxW = 0;
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.currentItem(); child; child = walk.nextItem())
        maxW = maxInt(maxW, childBounds(child).width());
    const int32_t y = stack(maxW);
    // Takes off the gap that stack added after the last child. With maxW 100, border 2, margin 3
    // and no insets, right becomes left + 109.
    boundsRect = Rect(boundsRect.left, boundsRect.top,
                      static_cast<int16_t>(boundsRect.left + maxW - 1 + 2 * (borderWidth + horizontalMargin) +
                                           leftInset + rightInset),
                      static_cast<int16_t>(y - spacing - 1 + borderWidth + verticalMargin + bottomInset));
}

void VXPane::setSize(int32_t width, int32_t height) {
    pointerTargetsChanged();
    // The children get what is left inside borders, margins and insets. The height does not affect
    // them: they stay stacked from the top, and the box takes the given height even if they need
    // more.
    stack(width - 2 * (borderWidth + horizontalMargin) - leftInset - rightInset);
    boundsRect = Rect::fromOriginSize(boundsRect.left, boundsRect.top, width, height);
}

void VXPane::draw(const Rect& area) {
    if (borderWidth)
        drawBevel(boundsRect, borderWidth, colour[0], colour[1]);
    VXComposite::draw(area);
}

BorderBox::BorderBox(int32_t width, int32_t height, uint8_t border) {
    borderWidth = border;
    BorderBox::setSize(width, height);
}

void BorderBox::setSize(int32_t width, int32_t height) {
    pointerTargetsChanged();
    boundsRect = Rect::fromOriginSize(0, 0, width, height);
}

const ClassDescriptor* VXBorder::getClass() const {
    return &descriptor;
}

void VXBorder::layout() {
    VXComposite::layout();
    // The box goes to the child, not the child to the box: a child at x 50 with border 4 puts the
    // left edge at 46. Without a child the size stays as set.
    if (VXWidget* child = childList.first())
        boundsRect = grownBy(childBounds(child), borderWidth);
}

void VXBorder::draw(const Rect& area) {
    if (borderWidth) {
        drawBevel(boundsRect, 1, colour[0], colour[1]);
        // The second line lies 2 further in with the colours swapped, which makes the groove.
        // borderWidth only switches the lines on; their thickness is fixed, and the width counts
        // as space in layout.
        drawBevel(grownBy(boundsRect, -2), 1, colour[1], colour[0]);
    }
    VXComposite::draw(area);
}

const ClassDescriptor* VXShadowBorder::getClass() const {
    return &descriptor;
}

void VXShadowBorder::layout() {
    const int32_t x0 = boundsRect.left, y0 = boundsRect.top;
    VXComposite::layout();
    if (VXWidget* child = childList.first()) {
        boundsRect = grownBy(childBounds(child), borderWidth);
        // moveTo carries the child along with the box, so the space around it is kept. With the
        // box at (0, 0), border 3 and a child at (20, 20), the box is built at (17, 17) and the
        // move leaves the child at (3, 3).
        moveTo(x0, y0);
    }
}

void VXShadowBorder::draw(const Rect& area) {
    if (borderWidth)
        drawBevel(boundsRect, borderWidth, colour[0], colour[1]);
    VXComposite::draw(area);
}

CenteringBox::CenteringBox(int32_t width, int32_t height) {
    CenteringBox::setSize(width, height);
}

void CenteringBox::layout() {
    const Rect kept = boundsRect;
    VXComposite::layout();
    // setSize below compares with the size the box had before, so that size is put back whatever
    // the children's layout did.
    boundsRect = kept;
    if (VXWidget* child = childList.first()) {
        const Rect r = childBounds(child);
        setSize(r.width(), r.height());
    }
}

void CenteringBox::setSize(int32_t width, int32_t height) {
    pointerTargetsChanged();
    // For a box 200 wide, a width of 0 or 150 gives 200 and a width of 260 gives 260.
    const int32_t w = maxInt(width == 0 ? boundsRect.width() : width, boundsRect.width());
    const int32_t h = maxInt(height == 0 ? boundsRect.height() : height, boundsRect.height());
    VXWidget::setSize(w, h);
    if (VXWidget* child = childList.first()) {
        const Rect r = childBounds(child);
        // A child of 120 in a width of 200 starts 40 in. One larger than the box starts at the
        // box's corner, as the offset is held at 0 or more.
        child->moveTo(boundsRect.left + maxInt(0, w - r.width()) / 2,
                      boundsRect.top + maxInt(0, h - r.height()) / 2);
    }
}
