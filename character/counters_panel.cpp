// The counters readout of the status panel.
#include "character/counters_panel.h"

#include "core/draw_bracket.h"
#include "core/game_archive.h"
#include "panels/text_view.h"
#include "resources/record_types.h"
#include "toolkit/event_manager.h"
#include "toolkit/port_wrappers.h"

#include <cmath>
#include <cstdio>

// 0 shows the value or its latest change, anything else the level. It is a global, so it applies
// to all counters panels at once.
int32_t countersPanelMode = 0;
int32_t hostReady = 1;

namespace {

constexpr int32_t viewWidth = 26;

TextView* makeView(int32_t font, Picture* source) {
    auto* view = new TextView(font, source, 0, 1);
    view->setSize(viewWidth, CountersPanel::panelHeight);
    return view;
}

// The buffer holds even the largest double, which has 309 digits under "%.0f"; snprintf would cut
// off anything longer.
std::string printed(const char* format, double number) {
    char text[400];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

} // namespace

// A change other than zero takes the place of the value. Changes are shortened above 10000 and
// values above 100000: a change of 12345 gives "+12K", -2500 gives "-2500" with the minus from the
// format, and a value of 150000 gives "150K", while exactly 100000 is still written out.
std::string counterText(double value, double change) {
    if (change != 0.0) {
        const std::string sign = change > 0.0 ? "+" : "";
        // Compared as reals: no change is too large to test.
        if (std::fabs(std::trunc(change)) > 10000.0)
            return sign + printed("%.0f", change * 0.001) + "K";
        return sign + printed("%.0f", change);
    }
    if (value > 100000.0)
        return printed("%.0f", value * 0.001) + "K";
    return printed("%.0f", value);
}

CountersPanel::CountersPanel(Picture* backgroundSource)
    : source(backgroundSource), valueView(makeView(9, backgroundSource)),
      gainView(makeView(12, backgroundSource)), lossView(makeView(11, backgroundSource)),
      levelPicture(gameArchive.get(), archiveTagHandle(ArchiveTag::dobs), levelIcon) {
    setSize(panelWidth, panelHeight);
    hostReady = 1;
}

CountersPanel::~CountersPanel() {
    // The pending clear was given this panel, so it must be dropped before the panel is gone.
    ChangeClear::drop(pendingClear);
    delete valueView;
    delete gainView;
    delete lossView;
}

// The change is measured from the previous value and does not add up: 100, then 110, then 115
// shows "+10" and then "+5". Setting the same value again makes the change zero and brings the
// plain value back at once.
void CountersPanel::setValue(double newValue) {
    change = newValue - value;
    value = newValue;
    update();
}

void CountersPanel::drawBackground(const Rect& r) {
    if (!source)
        return;
    if (Picture* part = source->clone(Rect::fromOriginSize(faceX, faceY, panelWidth, panelHeight))) {
        part->drawAt(r.left, r.top);
        delete part;
    }
}

void CountersPanel::update() {
    if (!isShowing())
        return;
    refresh();
    Rect r = boundsRect;
    if (countersPanelMode == 0) {
        // One clear is pending at a time, so a second change that arrives meanwhile is shown just
        // for what remains of the first one's time.
        if (change != 0.0 && !pendingClear) {
            pendingClear = new ChangeClear(this, changeShownFor);
            if (eventManager)
                eventManager->addIdleTask(pendingClear);
        }
        TextView* view = change > 0.0 ? gainView : change < 0.0 ? lossView : valueView;
        drawBackground(r);
        view->moveTo(r.left, r.top);
        view->setText(counterText(value, change).c_str());
        view->drawWrapped(r, 2, emptyRect);
        return;
    }
    drawBackground(r);
    drawPicture(&levelPicture, r.left + 13, r.top);
    // The icon starts 13 from the left, so adding its width and 18 puts the digits 5 past its
    // right edge: a width of 20 ends at 33 and the digits start at 38.
    r.left = static_cast<int16_t>(r.left + levelPicture.width() + 18);
    char text[16];
    std::snprintf(text, sizeof text, "%d", level);
    valueView->moveTo(r.left, r.top);
    valueView->setText(text);
    valueView->drawWrapped(r, 0, emptyRect);
    // A change while the level shows is dropped.
    change = 0.0;
}

void CountersPanel::draw(const Rect&) {
    // Over the status panel that holds it.
    VXWidget& panel = parent() ? *parent() : *this;
    DrawBracket bracket(screenAreaOf(panel, panel.bounds()));
    update();
}

void CountersPanel::redrawInParent() {
    if (!isShowing())
        return;
    if (VXWidget* holder = parent()) {
        holder->refresh();
        holder->draw(boundsRect);
    } else {
        update();
    }
}

void CountersPanel::setLevel(int16_t newLevel) {
    level = newLevel;
    redrawInParent();
}

// Forgetting the pending clear lets the next change start one of its own; it is not deleted here.
void CountersPanel::clearChange() {
    change = 0.0;
    pendingClear = nullptr;
    update();
}

// The value is set directly, not through setValue, so going from 500 to 0 does not show up as a
// loss of "-500".
void CountersPanel::reset() {
    if (pendingClear)
        pendingClear->expire();
    level = 0;
    value = 0.0;
    redrawInParent();
}

// Does not repaint; handleEvent redraws the panel right after it.
void CountersPanel::toggleMode() {
    countersPanelMode = countersPanelMode != 0 ? 0 : 1;
}

int32_t CountersPanel::handleEvent(const InputEvent& event) {
    if (!(event.isButton() && event.leftPressed()))
        return VXWidget::handleEvent(event);
    toggleMode();
    redrawInParent();
    return 0;
}
