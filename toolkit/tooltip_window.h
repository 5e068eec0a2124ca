// The tooltip's window: a plain shell on the topmost layer holding the tip's
// label, yellow with a thin shadow border, placed beside the widget under the
// pointer. The tooltip timing decides when a tip shows (tooltips.shownFor);
// syncTooltipWindow makes the window follow that decision.
#pragma once

class Callback;
class VXLabel;
class VXPlainShell;
class VXWidget;

// Opens the window of widget's tip, or closes the one open when none is to
// show; does nothing while the window matches the decision.
void syncTooltipWindow();
// Adds syncTooltipWindow to the event manager's idle tasks, behind the
// tooltip check; answers the task (owned by the caller, removed by
// uninstallTooltipWindow).
Callback* installTooltipWindow();
void uninstallTooltipWindow(Callback* task);

void showTipWindow(VXWidget* widget);
void hideTipWindow();
// widget's tip text changed: when its tip shows, the label takes the new text
// (at the label's size) and the window is drawn again.
void tipTextChanged(VXWidget* widget);

// The open window and its label; null while none shows.
VXPlainShell* tooltipShell();
VXLabel* tooltipLabel();
