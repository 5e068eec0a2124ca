// The health and energy gauges.
#include "character/vital_gauge.h"

#include "core/draw_bracket.h"
#include "core/game_archive.h"
#include "panels/text_view.h"
#include "resources/record_types.h"
#include "toolkit/background_tiling.h"
#include "toolkit/event_manager.h"
#include "toolkit/font_text.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/widget_support.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {

// Paints a bar or a pair of numbers into an offscreen picture, which draw then copies to the
// screen. setValue and setMaximum each repaint the whole gauge by calling on the other: with
// numbers, setValue ends in setMaximum; with the bar, setMaximum goes through setValue. The
// display mode keeps this from looping. With numbers, a change replaces the maximum until
// clearChange runs.
constexpr const char* texturePictureFile = "texture.bmp";
constexpr int32_t textViewWidth = 62;
// The number side and the maximum side of the gauge.
constexpr Rect valueSide{0, 0, 62, 19};
// Starts where the value side ends, so each half can be tiled separately.
constexpr Rect maximumSide{62, 0, 120, 19};
constexpr int32_t bodyLeft = 10;

// The three numbers after the font are the picture sets for a partly filled, a full and an empty
// bar.
constexpr GaugeLook healthLook{9, 0, 1, 2, "Health Display (% 4d/% 4d)"};
constexpr GaugeLook energyLook{10, 3, 4, 5, "Energy Display (% 4d/% 4d)"};

TextView* makeView(int32_t font) {
    auto* view = new TextView(font, nullptr, 0, 1);
    view->setSize(textViewWidth, VitalGauge::gaugeHeight);
    return view;
}

ResourceFile* archive() {
    return gameArchive.get();
}

int32_t pictureTag() {
    return archiveTagHandle(ArchiveTag::dobs);
}

} // namespace

int32_t barPercentage(int32_t value, int32_t maximum) {
    if (maximum == 0)
        return 0;
    // Multiplied in 64 bits and truncated before clamping: 2 of 3 gives 66, and -5 of 100 gives 0.
    const int64_t percentage = int64_t{value} * 100 / maximum;
    return static_cast<int32_t>(std::clamp<int64_t>(percentage, 0, 100));
}

VitalGauge::VitalGauge(const GaugeLook& gaugeLook)
    : OffscreenComposite(gaugeWidth, gaugeHeight), look(gaugeLook), valueView(makeView(gaugeLook.valueFont)),
      gainView(makeView(gainFont)), lossView(makeView(lossFont)) {
    delete setPictureFile(texturePictureFile);
    loadBarPictures();
}

VitalGauge::~VitalGauge() {
    // The pending task holds a pointer to this gauge, so it must go first.
    ChangeClear::drop(pendingClear);
    delete valueView;
    delete gainView;
    delete lossView;
}

HealthGauge::HealthGauge() : VitalGauge(healthLook) {}

EnergyGauge::EnergyGauge() : VitalGauge(energyLook) {}

void VitalGauge::loadBarPictures() {
    leftEnd.load(archive(), pictureTag(), static_cast<uint16_t>(leftEndBase + pictureSet));
    body.load(archive(), pictureTag(), static_cast<uint16_t>(bodyBase + pictureSet));
    rightEnd.load(archive(), pictureTag(), static_cast<uint16_t>(rightEndBase + pictureSet));
}

// Reloads the three pictures only when the bar passes between empty, partly filled and full.
void VitalGauge::useSet(int32_t set) {
    if (set == pictureSet)
        return;
    pictureSet = set;
    loadBarPictures();
}

void VitalGauge::showView(TextView* view, const char* text, int32_t x) {
    view->moveTo(x, 2);
    view->setText(text);
    view->draw(emptyRect);
}

void VitalGauge::setValue(int32_t newValue) {
    grafport* previous = currentPort();
    selectPort();
    // The difference is taken before value is overwritten, in 64 bits because two int32_t values
    // can lie further apart than 32 bits hold. Setting the same value again gives 0, which
    // repaints without showing a change.
    change = int64_t{newValue} - value;
    value = newValue;
    if (displayMode == numbers) {
        drawValueText();
    } else {
        // setMaximum updates the tip in the other mode, so it is done here only for the bar.
        drawBar();
        if (hover)
            updateTip();
    }
    ::selectPort(previous);
}

void VitalGauge::drawValueText() {
    tileBackground(background, Rect::fromOriginSize(0, 0, gaugeWidth, gaugeHeight), valueSide);
    char text[24];
    std::snprintf(text, sizeof text, "%d /", value);
    showView(valueView, text, 5);
    if (change != 0) {
        // A running task is extended, so quick changes share one task.
        if (pendingClear) {
            pendingClear->rearm(changeShownFor);
        } else {
            pendingClear = new ChangeClear(this, changeShownFor);
            if (eventManager)
                eventManager->addIdleTask(pendingClear);
        }
    }
    // Has to come last: the value's view runs from x 5 to 67, and this repaints everything from 62
    // on.
    setMaximum(maximum);
}

void VitalGauge::drawBar() {
    const Rect whole = Rect::fromOriginSize(0, 0, gaugeWidth, gaugeHeight);
    tileBackground(background, whole, whole);
    const int32_t percentage = barPercentage(value, maximum);
    if (percentage > 0) {
        useSet(percentage == 100 ? look.fullSet : look.partSet);
        drawPicture(&leftEnd, 0, 0);
        drawPicture(&body, bodyLeft, 0);
        // One percent is one pixel. At 60 the end is 70: the body is drawn whole, tiled over from
        // 70, and then capped there. At 100 the cap starts at 110.
        const int32_t end = percentage + bodyLeft;
        tileBackground(background, whole, Rect::fromOriginSize(end, 0, gaugeWidth - end, gaugeHeight));
        drawPicture(&rightEnd, end, 0);
    } else {
        useSet(look.emptySet);
        drawPicture(&leftEnd, 0, 0);
        drawPicture(&rightEnd, bodyLeft, 0);
    }
}

void VitalGauge::setMaximum(int32_t newMaximum) {
    maximum = newMaximum;
    if (displayMode != numbers) {
        setValue(value);
        return;
    }
    grafport* previous = currentPort();
    selectPort();
    tileBackground(background, Rect::fromOriginSize(0, 0, gaugeWidth, gaugeHeight), maximumSide);
    char text[24];
    if (change != 0) {
        // A negative number brings its own sign; the plus must be added, and it then selects the
        // view.
        std::snprintf(text, sizeof text, change > 0 ? "+%" PRId64 : "%" PRId64, change);
        showView(text[0] == '+' ? gainView : lossView, text, 64);
    } else {
        std::snprintf(text, sizeof text, "%d", maximum);
        // The value's view can be reused, as its earlier text is already in the picture.
        showView(valueView, text, 64);
    }
    if (hover)
        updateTip();
    ::selectPort(previous);
}

void VitalGauge::clearChange() {
    // Zeroed first, so that setMaximum draws the maximum again.
    change = 0;
    pendingClear = nullptr;
    setMaximum(maximum);
    redrawIfShowing(*this);
}

void VitalGauge::reset() {
    // Expiring comes before the zeroing, so the clear still draws the old maximum. The picture is
    // not repainted for the zeros.
    if (pendingClear)
        pendingClear->expire();
    value = 0;
    maximum = 0;
    if (hover)
        updateTip();
    redrawIfShowing(*this);
}

void VitalGauge::toggleMode() {
    displayMode = displayMode != numbers ? numbers : bar;
}

void VitalGauge::draw(const Rect&) {
    DrawBracket bracket(screenAreaOf(*this, boundsRect));
    flushRect(emptyRect, 0);
}

int32_t VitalGauge::handleEvent(const InputEvent& event) {
    if (!(event.isButton() && event.leftPressed()))
        return OffscreenComposite::handleEvent(event);
    toggleMode();
    // Passing the current value makes the change 0, so switching to numbers shows the maximum.
    setValue(value);
    setMaximum(maximum);
    if (isShowing() && parent()) {
        parent()->refresh();
        parent()->draw(boundsRect);
    }
    return 0;
}

void VitalGauge::pointerEnter() {
    hover = 1;
    // The tip is not kept current without hover, so it is rebuilt on entry.
    updateTip();
    OffscreenComposite::pointerEnter();
}

void VitalGauge::pointerLeave() {
    hover = 0;
    OffscreenComposite::pointerLeave();
}

void VitalGauge::updateTip() {
    char text[64];
    // Two 11-character numbers give 40 characters, which fit.
    std::snprintf(text, sizeof text, look.tipFormat, value, maximum);
    const FontText tip(text);
    setTipTextAll(&tip);
}
