// The counters readout of the status panel: the character's counter value,
// with its last change shown for four seconds, or the character's level.
// A left click switches every counters readout between the two.
#pragma once

#include "character/delayed_clear.h"
#include "toolkit/picture.h"
#include "toolkit/vx_widget.h"

#include <cstdint>
#include <string>

class TextView;

// 0 the counter value, 1 the level; shared by every counters panel and kept
// in the preferences.
extern int32_t countersPanelMode;
// 1 while typed command lines may go out at once; the counters panel sets it
// when it is made, at start-up.
extern int32_t hostReady;

class CountersPanel final : public VXWidget, public ChangeClearTarget {
  public:
    static constexpr int32_t panelWidth = 106;
    static constexpr int32_t panelHeight = 19;
    static constexpr int32_t changeShownFor = 400;
    // Where the panel lies in the status panel's face picture.
    static constexpr int32_t faceX = 72;
    static constexpr int32_t faceY = 92;
    static constexpr uint16_t levelIcon = 1;

    // The background source (the status panel's face picture) is not owned.
    explicit CountersPanel(Picture* backgroundSource);
    ~CountersPanel() override;

    void setValue(double value);
    void setLevel(int16_t level);
    void reset();
    void update();
    void toggleMode();
    double currentValue() const { return value; }
    double shownChange() const { return change; }

    void draw(const Rect& area) override;
    int32_t handleEvent(const InputEvent& event) override;
    void clearChange() override;

  private:
    void drawBackground(const Rect& r);
    void redrawInParent();

    Picture* source; // not owned
    double value = 0.0;
    int16_t level = 0;
    double change = 0.0;
    ChangeClear* pendingClear = nullptr;
    TextView* valueView;
    TextView* gainView;
    TextView* lossView;
    SafePicture levelPicture;
};

// The text the counter value or its change shows: thousands with "K" above
// 100000 (a value) or 10000 (a change, with its sign).
std::string counterText(double value, double change);
