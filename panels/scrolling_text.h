// A text area over a picture that scrolls a text too long for it: the text
// waits ten steps of more than five ticks, then moves up a pixel a step
// until its first wrapped line has gone, and goes on at once with the rest
// as long as that still does not fit. The quantity prompt's question and
// the advisor pop-ups' texts are such areas; each redraws its owner its own way.
#pragma once

#include "toolkit/font_text.h"
#include "toolkit/vx_widget.h"

#include <cstdint>

class Callback;

class ScrollingText : public VXWidget {
  public:
    static constexpr int32_t stepTicks = 5;
    static constexpr int32_t pauseSteps = 10;
    // Copy with the port's back colour left out: the text lies over a picture.
    static constexpr int16_t overPicture = 16;

    // font null: the system font. The step is an idle task while the area lives.
    ScrollingText(int32_t width, int32_t height, Font* font);
    ~ScrollingText() override;

    // restart 0 keeps the step count, so a following line scrolls without a pause.
    void setText(const char* text, int32_t restart);
    void draw(const Rect& area) override;
    void step();
    // The next step of text that overflows and shows.
    int32_t stepDue(int32_t now) const;

    const FontText& text() const { return shown; }
    int32_t overflowIndex() const { return overflow; }
    int32_t scrollOffset() const { return offset; }
    int32_t stepCount() const { return steps; }
    uint32_t textColour = 0;

  protected:
    // Draws the text area again where it shows.
    virtual void redrawOwner() = 0;
    // Whether the whole text is drawn in the area grown by a line when it
    // has not started scrolling.
    bool growUnclipped = false;

  private:
    int16_t transferMode = overPicture;
    int8_t alignment = alignCentre;
    FontText shown;
    Font* areaFont;
    int32_t overflow = 0;
    int32_t secondLine = 0;
    int32_t steps = 0;
    uint32_t lastStepTime = 0;
    Callback* stepTask;
    int32_t countdown = 0;
    int32_t offset = 0;
};

// Keeps the caller's port current across drawing on another port.
struct KeptPort {
    KeptPort();
    ~KeptPort();
    KeptPort(const KeptPort&) = delete;
    KeptPort& operator=(const KeptPort&) = delete;
    struct grafport* port;
};
