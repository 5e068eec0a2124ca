// VXWidget: defaults, background tiling, hot key and Tab, the focus walk and
// the tooltip timing.
#include "toolkit/vx_widget.h"

#include "core/services/game_memory.h"
#include "frontend/services/surface.h"
#include "platform/tick_clock.h"
#include "resources/resource_file.h"
#include "toolkit/background_tiling.h"
#include "toolkit/callback.h"
#include "toolkit/color_scheme.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/font.h"
#include "toolkit/font_text.h"
#include "toolkit/input_event.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/tooltip_window.h"
#include "toolkit/vx_shell.h"
#include "toolkit/widget_support.h"

#include <memory>
#include <vector>

// Supplies the behaviour that widgets inherit: colours and bounds, background drawing, key
// handling, the focus walk and tooltip timing. A key press is tried as the hot key, then as Tab,
// which searches the siblings and climbs through parentLink until the shell wraps round. shellLink
// leads to the window, which holds the focus and knows whether it is open. Tooltips share one
// state: entering stamps a time, tipIdleCheck shows the tip once it is due, and leaving or
// destroying the widget clears it.
ClassDescriptor VXWidget::descriptor{"VXWidget", sizeof(VXWidget), 0xffff, &TObject::descriptor};

Font* widgetFont = nullptr;
TooltipState tooltips;

namespace {

// Colours of a widget made before the colour scheme exists.
constexpr uint32_t fallbackColours[5] = {0xc0, 0xc5, 0, 0xc2, 0xc3};
constexpr char tooltipFontFile[] = "6x10.fon";
constexpr char tooltipRecordType[] = "TOOL";
constexpr int32_t tipRestTicks = 100;
constexpr int32_t tipFollowTicks = 50;

bool canShowTip(const VXWidget* widget) {
    return widget->helpId() != 0 && widget->tipText() != nullptr;
}

} // namespace

VXWidget::VXWidget(int32_t width, int32_t height) {
    // The scheme numbers its colours from 1, the array from 0.
    for (int32_t i = 0; i < 5; ++i)
        colour[i] = colorScheme ? colorScheme->colour(i + 1) : fallbackColours[i];
    boundsRect = Rect::fromSize(width, height);
    // Made with the first widget and shared by those that follow.
    if (!widgetFont)
        widgetFont = new Font(tooltipFontFile);
}

VXWidget::~VXWidget() {
    // The widget owns its picture, callback and tip text. The tooltip state and the event manager
    // hold plain pointers to it, so both are told to forget it.
    delete background;
    delete action;
    delete tooltipText;
    forgetTip(this);
    if (eventManager)
        eventManager->forgetWidget(this);
}

const ClassDescriptor* VXWidget::getClass() const {
    return &descriptor;
}

void VXWidget::walkFocus(VXWidget* (VXWidget::*step)(VXWidget*), void (VXWidget::*carryOn)()) {
    if (!parentLink)
        return;
    // Takes the first sibling in the given direction that is, or contains, a focusable widget.
    // When none is left the parent carries on among its own siblings, so Tab on the last field of
    // a group moves on to what follows the group.
    for (VXWidget* sibling = (parentLink->*step)(this); sibling; sibling = (parentLink->*step)(sibling)) {
        if (VXWidget* target = sibling->firstFocusable()) {
            target->takeFocus();
            return;
        }
    }
    (parentLink->*carryOn)();
}

void VXWidget::focusNext() {
    walkFocus(&VXWidget::childAfter, &VXWidget::focusNext);
}

void VXWidget::focusPrevious() {
    walkFocus(&VXWidget::childBefore, &VXWidget::focusPrevious);
}

void VXWidget::pointerEnter() {
    if (!canShowTip(this))
        return;
    tooltips.pointerEnterTime = platform::tickCount();
    // Checked at once because a tip closed a moment ago lets this one show without the rest time.
    tipIdleCheck();
}

void VXWidget::pointerLeave() {
    if (canShowTip(this))
        hideTip(this);
}

void VXWidget::setTipText(const FontText* text, int32_t) {
    delete tooltipText;
    // Keeps a copy, so the caller's text may go away afterwards; null removes the tip.
    tooltipText = text ? new FontText(*text) : nullptr;
    tipTextChanged(this);
}

void VXWidget::loadTipText(ResourceFile* archive, int32_t id, int32_t) {
    if (!archive)
        return;
    const int32_t type = archive->findType(tooltipRecordType);
    if (type < 0)
        return;
    const uint32_t size = archive->locate(static_cast<uint16_t>(id), type);
    if (size == 0)
        return;
    // One zero byte more than the record ends the text: a record of 12 bytes gets a buffer of 13.
    // A failed or short read returns below with the old tip still in place.
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1, 0);
    if (archive->readRecord(static_cast<uint16_t>(id), buffer.data(), size, type) !=
        static_cast<int32_t>(size))
        return;
    FontText text(buffer.data(), currentSystemFont());
    setTipText(&text);
}

void VXWidget::setSensitive(uint8_t flag) {
    // hitTest passes over an insensitive widget, so the flag changes what lies under the pointer.
    pointerTargetsChanged();
    sensitive = flag;
    // Drawn through its own window's port, wherever the current port is.
    redrawIfShowing(*this);
}

bool VXWidget::hasFocus() {
    return shellLink && shellLink->focusWidget() == this;
}

void VXWidget::takeFocus() {
    if (shellLink)
        shellLink->setFocus(this);
}

void VXWidget::draw(const Rect& requested) {
    Rect area = requested;
    LockSurface();
    // The empty Rect asks for the whole widget.
    if (area == emptyRect)
        area = boundsRect;
    tileBackground(background, boundsRect, area);
    UnlockSurface(0);
}

VXWidget* VXWidget::hitTest(Point p) {
    return boundsRect.contains(p) && sensitive ? this : nullptr;
}

int32_t VXWidget::handleEvent(const InputEvent& event) {
    if (!event.isKeyDown())
        return 1;
    // Just the low four modifier bits count, and they must match exactly: 0x12 becomes 2 and fits
    // a hot key with modifiers 2. Without a callback the key is not used up here and can still act
    // as Tab. A result of 0 means handled, 1 not handled.
    if (event.key() == static_cast<uint8_t>(hotKey) && (event.modifiers() & 0xf) == hotKeyModifiers &&
        action) {
        fireCallback(&event);
        return 0;
    }
    if (event.key() == KeyCode::tab) {
        if (event.shiftDown())
            focusPrevious();
        else
            focusNext();
        return 0;
    }
    return 1;
}

void VXWidget::setSize(int32_t width, int32_t height) {
    pointerTargetsChanged();
    boundsRect = Rect::fromOriginSize(boundsRect.left, boundsRect.top, width, height);
}

void VXWidget::moveBy(int32_t dx, int32_t dy) {
    pointerTargetsChanged();
    boundsRect.offset(dx, dy);
}

void VXWidget::moveTo(int32_t x, int32_t y) {
    pointerTargetsChanged();
    boundsRect.moveTo(x, y);
}

void VXWidget::refresh() {
    // Climbs from parent to parent up to the shell, which selects its port and clip. A widget
    // outside a window does nothing.
    if (shellLink && parentLink)
        parentLink->refresh();
}

void VXWidget::setShell(VXShell* shell) {
    // The focus is given up while shellLink still leads to the old shell, which would otherwise
    // keep pointing at a widget that has left it. Setting the same shell again drops the focus
    // too.
    if (shellLink && shellLink->focusWidget() == this)
        shellLink->setFocus(nullptr);
    shellLink = shell;
}

Callback* VXWidget::setCallback(Callback* callback) {
    Callback* old = action;
    // A replaced callback is deleted and null returned, so the new one must be a different object.
    // Passing null detaches the old callback and hands it to the caller, who then owns it.
    if (old && callback) {
        delete old;
        old = nullptr;
    }
    action = callback;
    return old;
}

void VXWidget::fireCallback(const InputEvent* event) {
    if (action)
        action->invoke(this, event);
}

Picture* VXWidget::setPicture(Picture* picture) {
    Picture* old = background;
    background = picture;
    // Unlike a replaced callback, the old picture is not deleted: the caller takes it over.
    return old;
}

Picture* VXWidget::setPictureFile(const char* fileName) {
    return setPicture(Picture::fromFile(fileName));
}

void VXWidget::setHotKey(int16_t key, int16_t modifiers) {
    hotKey = key;
    hotKeyModifiers = modifiers;
}

void VXWidget::setMargins(int16_t horizontal, int16_t vertical, int16_t left, int16_t right, int16_t top,
                          int16_t bottom) {
    auto keep = [](uint8_t& field, int16_t value) {
        // A negative value leaves the field as it is, so a caller can change one margin and pass
        // -1 for the others.
        if (value >= 0)
            field = static_cast<uint8_t>(value);
    };
    keep(horizontalMargin, horizontal);
    keep(verticalMargin, vertical);
    keep(leftInset, left);
    keep(rightInset, right);
    keep(topInset, top);
    keep(bottomInset, bottom);
}

void VXWidget::setFirstColour(uint32_t value) {
    if (useColours)
        colour[0] = value;
}

void VXWidget::setSecondColour(uint32_t value) {
    if (useColours)
        colour[1] = value;
}

void VXWidget::setColor4(uint32_t value) {
    if (useColours)
        colour[3] = value;
}

bool VXWidget::isShowing() {
    return shellLink && shellLink->isMapped();
}

VXShell* VXWidget::rootShell() {
    VXShell* shell = getShell();
    while (shell && shell->owner()) {
        VXShell* next = shell->owner()->getShell();
        // Follows the owners, as from a pop-up to the window that opened it, and stops at a shell
        // owned by a widget of its own, which would loop for ever.
        if (!next || next == shell)
            break;
        shell = next;
    }
    return shell;
}

namespace {

// The widget whose tip is waiting to show, or null.
VXWidget* pendingTipWidget() {
    if (!eventManager)
        return nullptr;
    VXWidget* widget = eventManager->widgetUnderPointer();
    // An enter time of 0 means that no tip is waiting. A held pointer grab or a tip already
    // showing also keeps a new one back.
    if (!widget || !tooltips.enabled || widget->helpId() == 0 || tooltips.shownFor ||
        tooltips.pointerEnterTime == 0 || eventManager->grabbedWidget() || !widget->tipText())
        return nullptr;
    return widget;
}

} // namespace

void tipIdleCheck() {
    VXWidget* widget = pendingTipWidget();
    if (!widget)
        return;
    const int32_t now = platform::tickCount();
    // Entered at tick 500 and checked at 530, the rest of 30 ticks is too short, but if the last
    // tip closed at 490 only 40 ticks have passed, fewer than 50, and the tip shows at once.
    if (now - tooltips.pointerEnterTime > tipRestTicks || now - tooltips.lastTooltipTime < tipFollowTicks)
        showTip(widget);
}

int32_t tipCheckDue(int32_t now) {
    // A quick follow-up shows in the check that finds it; after that only the
    // rest counts, and nothing without a pending tip.
    if (!pendingTipWidget())
        return idleNotDue;
    // The extra tick matches the strict comparison in tipIdleCheck: entered at 500 and asked at
    // 520, this gives 81, and at tick 601 the rest of 101 exceeds 100.
    return tooltips.pointerEnterTime + tipRestTicks + 1 - now;
}

void showTip(VXWidget* widget) {
    tooltips.lastTooltipTime = platform::tickCount();
    tooltips.shownFor = widget;
}

void hideTip(VXWidget* widget) {
    if (widget->helpId() == 0 || !tooltips.shownFor)
        return;
    // With the time at 0 the tip does not return while the pointer stays; it takes a new
    // pointerEnter. The closing time stamped next starts the short wait for a neighbour's tip.
    tooltips.pointerEnterTime = 0;
    tooltips.lastTooltipTime = platform::tickCount();
    tooltips.shownFor = nullptr;
}

void setTooltipsEnabled(uint16_t flag) {
    tooltips.enabled = flag;
}

void forgetTip(VXWidget* widget) {
    // Compares the pointer alone and asks the widget nothing, since it runs from the widget's
    // destructor.
    if (tooltips.shownFor == widget) {
        tooltips.shownFor = nullptr;
        tooltips.pointerEnterTime = 0;
    }
}
