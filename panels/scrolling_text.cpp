// The scrolling text area's steps and drawing.
#include "panels/scrolling_text.h"

#include "platform/tick_clock.h"
#include "toolkit/callback.h"
#include "toolkit/event_manager.h"
#include "toolkit/font.h"
#include "toolkit/port_wrappers.h"

// Scrolls wrapped text upward from an idle task registered for the widget's whole life. setText
// measures the text and resets the scroll; step counts off the pause, moves offset a pixel at a
// time and, once countdown is used up, hands the remaining lines back to setText. draw turns
// offset into a shifted rectangle, and KeptPort puts back the port that was current when it was
// made.
KeptPort::KeptPort() : port(currentPort()) {}
KeptPort::~KeptPort() {
    selectPort(port);
}

namespace {

uint32_t now() {
    return static_cast<uint32_t>(platform::tickCount());
}

} // namespace

ScrollingText::ScrollingText(int32_t width, int32_t height, Font* font)
    : VXWidget(width, height), shown(FontText::makeDefault()), areaFont(font),
      stepTask(new MemberCallback<ScrollingText>(&ScrollingText::step, this, &ScrollingText::stepDue)) {
    eventManager->addIdleTask(stepTask);
}

ScrollingText::~ScrollingText() {
    if (eventManager)
        eventManager->removeIdleTask(stepTask);
    delete stepTask;
}

void ScrollingText::setText(const char* text, int32_t restart) {
    shown.assign(text ? text : "", areaFont);
    overflow = countWrappedLines(shown, boundsRect);
    secondLine = measureWrappedText(shown, boundsRect);
    offset = 0;
    countdown = shown.height();
    if (restart)
        steps = 0;
    if (overflow != 0) {
        lastStepTime = now();
        // After a restart the count begins at 1, so the ninth due step reaches pauseSteps and
        // already moves the text. When step passes restart 0 the count is 10 or more, and the wait
        // is skipped.
        ++steps;
    } else {
        lastStepTime = 0;
    }
    if (isShowing())
        redrawOwner();
}

int32_t ScrollingText::stepDue(int32_t clock) const {
    // The widget's query changes nothing, though it is not marked so.
    if (overflow == 0 || !const_cast<ScrollingText*>(this)->isShowing())
        return idleNotDue;
    // The extra 1 matches step, which needs more than stepTicks: after a step at 100 the next is
    // due at 106.
    return ticksUntil(lastStepTime + static_cast<uint32_t>(stepTicks) + 1, clock);
}

void ScrollingText::step() {
    if (overflow == 0 || !isShowing())
        return;
    const uint32_t clock = now();
    if (clock - lastStepTime <= static_cast<uint32_t>(stepTicks))
        return;
    lastStepTime = clock;
    if (steps < pauseSteps)
        ++steps;
    if (steps < pauseSteps)
        return;
    if (countdown > 0) {
        --countdown;
        ++offset;
        redrawOwner();
        return;
    }
    // The first line has left: the rest goes on without a new pause.
    const TextString rest(shown.chars() + secondLine);
    // rest is a copy because setText assigns to shown, where these characters come from.
    setText(rest.chars(), 0);
}

void ScrollingText::draw(const Rect&) {
    grafport* port = currentPort();
    const int16_t previous = port->rasterOp;
    setTransferMode(port, transferMode);
    Rect grown = boundsRect;
    // With offset 3 and a height() of 12, the top lies 3 higher and the bottom 12 lower, which
    // leaves room for the line coming in from below.
    grown.top = static_cast<int16_t>(grown.top - offset);
    grown.bottom = static_cast<int16_t>(grown.bottom + shown.height());
    if (steps != 0)
        drawWrappedText(shown, grown, alignment, textColour, boundsRect);
    else
        drawWrappedText(shown, growUnclipped ? grown : boundsRect, alignment, textColour, emptyRect);
    setTransferMode(port, previous);
}
