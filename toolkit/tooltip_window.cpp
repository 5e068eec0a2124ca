// The tooltip window.
#include "toolkit/tooltip_window.h"

#include "toolkit/callback.h"
#include "toolkit/event_manager.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_frame.h"
#include "toolkit/vx_label.h"
#include "toolkit/widget_support.h"

namespace {

constexpr uint32_t tipYellow = 0xffff00;
constexpr int32_t besideX = 5;
constexpr int32_t besideY = 3;

// The three fields are set together and cleared together; a null shell means that no tip is open.
// owner is only compared with other widgets, never followed.
struct TipWindow {
    VXPlainShell* shell = nullptr;
    VXLabel* label = nullptr;
    VXWidget* owner = nullptr;
};
TipWindow tip;

} // namespace

VXPlainShell* tooltipShell() {
    return tip.shell;
}

VXLabel* tooltipLabel() {
    return tip.label;
}

// An open tip is closed first, so there is at most one window, and a null widget or one without
// tip text simply leaves none.
void showTipWindow(VXWidget* widget) {
    hideTipWindow();
    if (!widget || !widget->tipText())
        return;
    SurfaceLock lock;
    tip.shell = new VXPlainShell(0, 0);
    tip.label = new VXLabel(widget->tipText()->chars(), widgetFont);
    auto* border = new VXShadowBorder(0, 0, 1);
    tip.label->colour[0] = 0x000000;
    tip.label->colour[1] = tipYellow;
    tip.label->colour[3] = tipYellow;
    tip.label->transparent = 0;
    border->add(tip.label);
    tip.shell->add(border);
    tip.owner = widget;

    // The port selected on entry is put back at the end. refresh() on the widget comes before its
    // bounds are turned into global coordinates.
    grafport* previous = currentPort();
    widget->refresh();
    Rect where = widget->bounds();
    rectLocalToGlobal(where);
    tip.shell->setLayer(topmostLayer);
    Rect screen;
    portScreenRect(toolkitScreenPort, screen);
    const int32_t w = tip.label->bounds().width(), h = tip.label->bounds().height();
    // For a widget from 80 to 100 and a label 60 wide on a screen ending at 640, 165 fits and x is
    // 85. With the right edge at 600, 665 does not fit, so the tip moves left to 600 - 5 - 60 =
    // 535. The vertical choice works alike, going above the widget when there is no room below.
    const int32_t x =
        where.right + besideX + w < screen.right ? where.left + besideX : where.right - besideX - w;
    const int32_t y =
        where.bottom + besideY + h < screen.bottom ? where.bottom + besideY : where.top - besideY - h;
    tip.shell->createFrame(x, y);
    selectPort(previous);
}

void hideTipWindow() {
    if (!tip.shell)
        return;
    SurfaceLock lock;
    VXPlainShell* closing = tip.shell;
    // Cleared before the window is destroyed, so during the closing tooltipShell() already answers
    // null and another hideTipWindow() returns at once.
    tip = TipWindow{};
    closing->destroyWindow();
    delete closing;
}

void tipTextChanged(VXWidget* widget) {
    // Only the widget whose tip shows changes the window's words: another
    // widget's new text would show beside the wrong widget (a gauge's tip,
    // updated while the pointer rests on a button).
    if (!tip.shell || tip.owner != widget)
        return;
    SurfaceLock lock;
    grafport* previous = currentPort();
    // A widget that has lost its tip text gets an empty label; the window stays open.
    tip.label->setText(widget->tipText() ? widget->tipText()->chars() : "");
    tip.shell->draw(emptyRect);
    selectPort(previous);
}

void syncTooltipWindow() {
    if (tooltips.shownFor == tip.owner)
        return;
    if (tooltips.shownFor)
        showTipWindow(tooltips.shownFor);
    else
        hideTipWindow();
}

namespace {

// Due while the window does not show what the tooltips decided.
int32_t tooltipWindowDue(int32_t) {
    // The same comparison as in syncTooltipWindow(), so the task is due only when that call has
    // something to change.
    return tooltips.shownFor == tip.owner ? idleNotDue : idleDueNow;
}

} // namespace

Callback* installTooltipWindow() {
    auto* task = new IdleFunction(syncTooltipWindow, tooltipWindowDue);
    // Without an event manager the task is still created and returned, and the caller passes it to
    // uninstallTooltipWindow() as usual.
    if (eventManager)
        eventManager->addIdleTask(task);
    return task;
}

void uninstallTooltipWindow(Callback* task) {
    hideTipWindow();
    // The task leaves the event manager before it is deleted, so the manager keeps no pointer to
    // freed memory. A null task is accepted.
    if (eventManager && task)
        eventManager->removeIdleTask(task);
    delete task;
}
