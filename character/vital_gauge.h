// The health and energy gauges at the top right of the main screen: the
// value over the maximum as a bar, or as numbers with the last change shown
// for two seconds. Each paints into its own off-screen picture; the screen
// receives a copy of it in one step.
#pragma once

#include "character/delayed_clear.h"
#include "toolkit/picture.h"
#include "toolkit/picture_composites.h"

#include <cstdint>

class TextView;

// What tells the two gauges apart.
struct GaugeLook {
    int32_t valueFont;
    // The "DOBS" bar picture sets when partly filled, full and empty.
    int32_t partSet, fullSet, emptySet;
    const char* tipFormat;
};

class VitalGauge : public OffscreenComposite, public ChangeClearTarget {
  public:
    static constexpr int32_t gaugeWidth = 120;
    static constexpr int32_t gaugeHeight = 19;
    static constexpr int32_t changeShownFor = 200;
    enum Mode : int32_t { numbers = 0, bar = 1 };
    // The bar's pictures: left end, body and right end, each "DOBS" base + set.
    static constexpr uint16_t leftEndBase = 40009;
    static constexpr uint16_t bodyBase = 40015;
    static constexpr uint16_t rightEndBase = 40021;
    static constexpr int32_t gainFont = 12;
    static constexpr int32_t lossFont = 11;

    ~VitalGauge() override;

    void setValue(int32_t value);
    void setMaximum(int32_t maximum);
    // An early clear of the shown change, then value and maximum 0; the
    // picture stays until the next value arrives.
    void reset();
    void toggleMode();
    void setMode(int32_t mode) { displayMode = mode; }
    int32_t mode() const { return displayMode; }
    int32_t currentValue() const { return value; }
    int32_t currentMaximum() const { return maximum; }
    int64_t shownChange() const { return change; }
    bool clearPending() const { return pendingClear != nullptr; }

    void draw(const Rect& area) override;
    int32_t handleEvent(const InputEvent& event) override;
    void pointerEnter() override;
    void pointerLeave() override;
    void clearChange() override;

  protected:
    explicit VitalGauge(const GaugeLook& look);

  private:
    void updateTip();
    void loadBarPictures();
    void useSet(int32_t set);
    void drawValueText();
    void drawBar();
    void showView(TextView* view, const char* text, int32_t x);

    const GaugeLook& look;
    int32_t hover = 0;
    int32_t displayMode = bar;
    int32_t value = 0;
    int32_t maximum = 0;
    // Value minus the value before it, in 64 bits so that no pair of values wraps.
    int64_t change = 0;
    ChangeClear* pendingClear = nullptr;
    TextView* valueView;
    TextView* gainView;
    TextView* lossView;
    SafePicture leftEnd, body, rightEnd;
    int32_t pictureSet = 0;
};

class HealthGauge final : public VitalGauge {
  public:
    HealthGauge();
};

class EnergyGauge final : public VitalGauge {
  public:
    EnergyGauge();
};

// The bar's filled share: value x 100 / maximum truncated toward zero, held
// to 0..100, and 0 without a maximum.
int32_t barPercentage(int32_t value, int32_t maximum);
