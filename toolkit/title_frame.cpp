// The border, shadow and title frames.
#include "toolkit/title_frame.h"

#include "graphics/pointer.h"
#include "resources/resource_file.h"
#include "toolkit/color_scheme.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/row_column.h"
#include "toolkit/vx_app.h"
#include "toolkit/vx_frame.h"
#include "toolkit/widget_support.h"

namespace {

constexpr int16_t cornerCursor = 3;
constexpr int16_t edgeCursor = 2;
constexpr int16_t plainCursor = 0;
constexpr int32_t titleHeight = 20;
constexpr int32_t buttonTop = 3;
constexpr int32_t buttonSpacing = 2;
constexpr uint16_t closePicture = 1;
constexpr char buttonPictureType[] = "BTNS";

// Answers 0 while no colour scheme is set.
uint32_t schemeColour(int32_t entry) {
    return colorScheme ? colorScheme->colour(entry) : 0;
}

uint32_t titleBackground(VXWidget* widget) {
    return schemeColour(frameIsActive(widget) ? ColorScheme::activeTitleBackground
                                              : ColorScheme::inactiveTitleBackground);
}

} // namespace

// The active shell is compared with the frame's client, not with the frame itself. A widget whose
// shell is not a FrameShell counts as inactive, and so does every widget while there is no window
// manager.
bool frameIsActive(VXWidget* widget) {
    auto* frame = dynamic_cast<FrameShell*>(widget->getShell());
    return frame && windowManager && frame->client() == windowManager->activeShell();
}

ResizeHandle::ResizeHandle(int32_t width, int32_t height, int32_t kind)
    : VXWidget(width, height), handleKind(kind) {
    takesFocusFlag = 0;
}

void ResizeHandle::pointerEnter() {
    // Kinds run clockwise from topLeft = 1, so corners are odd and edges even: topRight is 3 and
    // gets the corner cursor, right is 4 and gets the edge cursor. Reordering the enum would break
    // this test.
    SetCursorShape(handleKind % 2 == 1 ? cornerCursor : edgeCursor);
}

void ResizeHandle::pointerLeave() {
    SetCursorShape(plainCursor);
}

// The eight handles are added here, ahead of any content. layout() depends on that order, because
// it takes the last child as the content.
ResizeBorder::ResizeBorder(int32_t width, int32_t height, uint8_t border) {
    borderWidth = border;
    boundsRect = Rect::fromOriginSize(0, 0, width + 2 * border, height + 2 * border);
    // Corners are squares that reach 5 past the border's thickness, so a border of 3 gives corners
    // of 8 by 8.
    const int32_t corner = border + 5;
    for (int32_t kind = ResizeHandle::topLeft; kind <= ResizeHandle::left; ++kind) {
        int32_t w = corner, h = corner;
        if (kind == ResizeHandle::top || kind == ResizeHandle::bottom)
            w = width, h = border;
        else if (kind == ResizeHandle::left || kind == ResizeHandle::right)
            w = border, h = height;
        // Kinds start at 1 and the array at 0, hence the shift here and in handle().
        handles[kind - 1] = new ResizeHandle(w, h, kind);
        add(handles[kind - 1]);
    }
}

void ResizeBorder::layout() {
    VXComposite::layout();
    const int32_t b = borderWidth;
    PtrListIter<VXWidget> walk(childList);
    // The last child is the content, and the box is its bounds grown by the border on each side.
    // The box therefore follows the content, whatever setSize() stored before.
    boundsRect = grownBy(walk.lastItem()->bounds(), b);
    const Rect& r = boundsRect;
    ResizeHandle* tl = handle(ResizeHandle::topLeft);
    tl->moveTo(r.left, r.top);
    // Read after the move, so that its right and bottom edges can position the neighbouring
    // handles. Its size also stands for the other corners when the edge lengths are worked out.
    const Rect c = tl->bounds();
    const int32_t cw = c.width(), ch = c.height();
    const auto place = [](VXWidget* w, int32_t x, int32_t y) { w->moveTo(x, y); };
    // Rect edges are inclusive, hence the + 1 in the positions. With a box from 0 to 99 and
    // corners of 8, the top edge is 100 - 16 = 84 wide and runs from 8 to 91, and the top right
    // corner starts at 99 - 8 + 1 = 92.
    handle(ResizeHandle::top)->setSize(r.width() - 2 * cw, b);
    place(handle(ResizeHandle::top), c.right + 1, r.top);
    ResizeHandle* tr = handle(ResizeHandle::topRight);
    place(tr, r.right - tr->bounds().width() + 1, r.top);
    handle(ResizeHandle::right)->setSize(b, r.height() - 2 * ch);
    place(handle(ResizeHandle::right), r.right - b + 1, tr->bounds().bottom + 1);
    ResizeHandle* br = handle(ResizeHandle::bottomRight);
    place(br, r.right - br->bounds().width() + 1, r.bottom - br->bounds().height() + 1);
    handle(ResizeHandle::bottom)->setSize(r.width() - 2 * cw, b);
    place(handle(ResizeHandle::bottom), c.right + 1, r.bottom - b + 1);
    ResizeHandle* bl = handle(ResizeHandle::bottomLeft);
    place(bl, r.left, r.bottom - bl->bounds().height() + 1);
    handle(ResizeHandle::left)->setSize(b, r.height() - 2 * ch);
    place(handle(ResizeHandle::left), r.left, c.bottom + 1);
}

void ResizeBorder::setSize(int32_t width, int32_t height) {
    pointerTargetsChanged();
    // Handles and content stay where they are; the next layout() replaces this box with one taken
    // from the content.
    boundsRect = Rect::fromOriginSize(0, 0, width, height);
}

void ResizeBorder::draw(const Rect& area) {
    SurfaceLock lock;
    if (borderWidth) {
        // Three nested bevels at insets 0, 1 and 2, which fill the border of 3 that TitleFrame
        // asks for. Their number does not follow borderWidth; a border of 0 draws none.
        drawBevel(boundsRect, 1, colour[0], 0x000000);
        drawBevel(grownBy(boundsRect, -1), 1, colour[0], colour[1]);
        drawBevel(grownBy(boundsRect, -2), 1, colour[3], colour[3]);
    }
    VXComposite::draw(area);
}

// A null text becomes an empty title, which is how TitleFrame creates its label before setTitle()
// is called.
TitleLabel::TitleLabel(const char* text) : title(text ? text : "", currentSystemFont()) {
    // The bottom edge is inclusive, so 19 makes the label 20 high.
    boundsRect = Rect(0, 0, 0, titleHeight - 1);
    verticalMargin = 2;
    horizontalMargin = 2;
    borderWidth = 1;
    takesFocusFlag = 0;
}

void TitleLabel::setText(const char* text) {
    title.assign(text ? text : "", nullptr);
    redrawIfShowing(*this);
}

void TitleLabel::draw(const Rect&) {
    SurfaceLock lock;
    // Looked up at each draw, so a change of active window shows in the title only once the label
    // is drawn again.
    const bool active = frameIsActive(this);
    const Rect inside = grownBy(boundsRect, -borderWidth);
    eraseRectWhite(inside, titleBackground(this));
    // The margins come on top of the border: with insets of 0 the text starts 1 + 2 = 3 in from
    // each side, leaving 14 of the 20 rows.
    const Rect text = grownBy(inside, -horizontalMargin - leftInset, -verticalMargin - topInset,
                              -horizontalMargin - rightInset, -verticalMargin - bottomInset);
    drawTextInRect(title, text, alignLeft,
                   schemeColour(active ? ColorScheme::activeTitleText : ColorScheme::inactiveTitleText), 0,
                   false, noMark, 0, emptyRect);
}

TitleBar::TitleBar(TitleLabel* titleLabel) : label(titleLabel) {
    add(label);
    const Rect r = label->bounds();
    // The right edge lies 2 beyond the label's, the same gap addButton() keeps at the end of the
    // bar.
    boundsRect = Rect(0, 0, static_cast<int16_t>(r.width() + 1), static_cast<int16_t>(r.height() - 1));
}

void TitleBar::addButton(VXWidget* widget, int32_t spacing) {
    add(widget);
    widget->moveTo(label->bounds().right + 2, boundsRect.top + buttonTop);
    // The place a new button needs: its own width and the spacing, so a button of 10 with a
    // spacing of 2 moves the children walked before it 12 to the right.
    const int32_t shift = widget->bounds().width() + spacing;
    PtrListIter<VXWidget> walk(childList);
    VXWidget* rightmost = nullptr;
    for (VXWidget* child = walk.nextItem(); child && child != widget; child = walk.nextItem()) {
        child->moveBy(shift, 0);
        if (!rightmost)
            rightmost = child;
    }
    // The first child met in the walk is taken as the rightmost. When none comes before the new
    // button, the button itself ends the bar.
    if (!rightmost)
        rightmost = widget;
    boundsRect.right = static_cast<int16_t>(rightmost->bounds().right + 2);
}

void TitleBar::setSize(int32_t width, int32_t height) {
    pointerTargetsChanged();
    const int32_t old = boundsRect.width();
    VXWidget::setSize(width, height);
    // Measured from the bounds after the call, so d is the change that really took place. A bar
    // growing from 120 to 150 gives the label 30 more and moves the walked children by 30.
    const int32_t d = boundsRect.width() - old;
    // Only growth is passed on; otherwise the label and the buttons keep their size and place.
    if (d <= 0 || childList.isEmpty())
        return;
    const Rect r = label->bounds();
    label->setSize(r.width() + d, r.height());
    PtrListIter<VXWidget> walk(childList);
    for (VXWidget* child = walk.nextItem(); child; child = walk.nextItem())
        child->moveBy(d, 0);
}

void TitleBar::draw(const Rect& area) {
    SurfaceLock lock;
    // The background goes first, as the children are drawn over it.
    eraseRectWhite(boundsRect, titleBackground(this));
    VXComposite::draw(area);
}

BevelButton::BevelButton(Callback* callback) {
    boundsRect = Rect::fromOriginSize(0, 0, 10, 10);
    setCallback(callback);
}

void BevelButton::draw(const Rect&) {
    SurfaceLock lock;
    // Pressing swaps the two bevel colours, which turns the raised look into a sunken one.
    const uint32_t first = pressed ? colour[1] : colour[0];
    const uint32_t second = pressed ? colour[0] : colour[1];
    eraseRectWhite(boundsRect, colour[3]);
    drawBevel(boundsRect, 1, first, second);
    drawBevel(grownBy(boundsRect, -4, -7, -4, -7), 1, first, second);
}

namespace {

// The body of the client's size, stored as the frame's body.
FrameDragArea* newBody(FrameShell* frame, int32_t width, int32_t height) {
    auto* body = new FrameDragArea(width, height, 0);
    // The frame is only told which widget is its body; the caller still has to add the returned
    // body to its decoration.
    frame->setBody(body);
    return body;
}

// The outer drag area around the decoration, as the frame's only child.
void addOuter(FrameShell* frame, VXWidget* decoration, int32_t width, int32_t height) {
    auto* outer = new FrameDragArea(width, height, 0);
    outer->add(decoration);
    frame->add(outer);
}

} // namespace

// The nesting is frame, outer drag area, border, body. The body is made with the client's width
// and height, and the decoration is built around it.
BorderFrame::BorderFrame(VXShell* client, int32_t width, int32_t height) : FrameShell(client) {
    auto* border = new VXBorder(width, height, 3);
    border->add(newBody(this, width, height));
    addOuter(this, border, width, height);
}

ShadowFrame::ShadowFrame(VXShell* client, int32_t width, int32_t height) : FrameShell(client) {
    auto* border = new VXShadowBorder(width, height, 1);
    border->add(newBody(this, width, height));
    addOuter(this, border, width, height);
}

// The bar's constructor adds the label and reads its bounds, so label must stay declared before
// bar: members are initialised in declaration order.
TitleFrame::TitleFrame(VXShell* client, int32_t width, int32_t height, Callback* closeCallback)
    : FrameShell(client), label(new TitleLabel(nullptr)), bar(new TitleBar(label)) {
    FrameDragArea* body = newBody(this, width, height);
    if (closeCallback) {
        // Without an archive the type is -1; the button is added either way.
        const int32_t type = systemArchive ? systemArchive->findType(buttonPictureType) : -1;
        bar->addButton(new PictureButton(systemArchive, type, closePicture, closeCallback), buttonSpacing);
    }
    auto* column = new VXRowColumn;
    // No gap and no margins, so the title bar and the body touch each other and the border.
    column->setCellGap(0);
    column->setLayoutMode(1);
    column->setMargins(0, 0, 0, 0, 0, 0);
    column->add(bar);
    column->add(body);
    auto* border = new ResizeBorder(width, height, 3);
    // The column comes after the handles and so becomes the last child, the one
    // ResizeBorder::layout() wraps itself around.
    border->add(column);
    addOuter(this, border, width, height);
}

void TitleFrame::setTitle(const char* text) {
    // Comes before setText(), which draws at once when the label is showing.
    refresh();
    label->setText(text);
}

void TitleFrame::addButton(VXWidget* widget) {
    bar->addButton(widget, buttonSpacing);
}
