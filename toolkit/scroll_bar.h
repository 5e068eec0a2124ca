// Scroll bars and scroll views. A bar holds a value in a 16-bit range and
// shows it by a 12 by 12 thumb on a track, with both arrows together at its
// far end; it scrolls nothing itself but reports every change to its parent
// view, which keeps the scroll positions and their line and page steps.
#pragma once

#include "toolkit/button_behavior.h"
#include "toolkit/callback.h"
#include "toolkit/vx_constraint.h"

#include <cstdint>
#include <memory>

class ScrollArrow;
class ScrollBar;
class ScrollThumb;
class ScrollTrack;
class ScrollView;

constexpr int32_t scrollPartSize = 12;
constexpr int32_t scrollBarThickness = 14;
// Ticks from an arrow's press to its first repeated step, and the extra
// wait the reference time gets after each repeated step.
constexpr int32_t arrowRepeatDelay = 33;
constexpr int32_t arrowRepeatPause = 50;

// The thumb's offset along a track of travel pixels for value v.
int32_t thumbOffsetFor(int32_t travel, int32_t minimum, int32_t maximum, int32_t v);
// The value at an offset along the track; the minimum when travel is 0.
int32_t valueAtOffset(int32_t travel, int32_t minimum, int32_t maximum, int32_t offset);
// The filled triangle of a scroll arrow in r: 0 up, 1 down, 2 left, 3 right.
void drawArrowGlyph(const Rect& r, uint8_t direction, uint32_t colour);

class ScrollBar : public VXComposite {
  public:
    // 0 vertical, non-zero horizontal.
    explicit ScrollBar(uint8_t orientation);

    void getRange(int16_t& minimum, int16_t& maximum) const;
    // Neither the value nor the thumb changes.
    void setRange(int16_t minimum, int16_t maximum);
    // Outside the range nothing happens; -1 re-places the thumb at the value.
    void setValue(int32_t v);
    int16_t value() const { return current; }
    void pageUp();
    void pageDown();
    void lineBackward();
    void lineForward();

    void layout() override;
    VXWidget* hitTest(Point p) override;
    void draw(const Rect& area) override;

    bool isVertical() const { return orientation == 0; }
    // The track's length along the bar less the thumb.
    int32_t travel() const;
    ScrollView* view() const;
    ScrollTrack* trackPart() const { return track; }
    ScrollThumb* thumbPart() const { return thumb; }
    ScrollArrow* forwardArrow() const { return forward; }
    ScrollArrow* backwardArrow() const { return backward; }

  private:
    uint8_t orientation;
    int16_t minimum = 0;
    int16_t maximum = 0;
    int16_t current = 0;
    ScrollTrack* track;
    ScrollThumb* thumb;
    ScrollArrow* forward;  // down or right
    ScrollArrow* backward; // up or left
};

// The bar's background; a press beside the thumb pages once.
class ScrollTrack : public ButtonBehavior {
  public:
    explicit ScrollTrack(ScrollBar* bar);
    void draw(const Rect& area) override;
    int32_t handleEvent(const InputEvent& event) override;

  private:
    ScrollBar* bar;
};

class ScrollThumb : public VXWidget {
  public:
    explicit ScrollThumb(ScrollBar* bar);
    void draw(const Rect& area) override;
    // The drag: an inverted square on the screen follows the pointer inside
    // the track and sets the value; the thumb itself moves at the release.
    int32_t handleEvent(const InputEvent& event) override;
    // Ignored while dragging; a negative offset counts as 0.
    void moveToOffset(int32_t offset);

    bool isDragging() const { return dragging != 0; }
    Rect dragSquare() const { return square; }

  private:
    void invertSquare();

    ScrollBar* bar;
    int32_t dragging = 0;
    Rect square; // screen coordinates
    int32_t grabOffsetX = 0;
    int32_t grabOffsetY = 0;
};

class ArrowRepeatTask;

class ScrollArrow : public ButtonBehavior {
  public:
    // 0 up, 1 down, 2 left, 3 right.
    ScrollArrow(ScrollBar* bar, uint8_t direction);
    // A held arrow takes its repeat task with it.
    ~ScrollArrow() override;
    void draw(const Rect& area) override;
    int32_t handleEvent(const InputEvent& event) override;
    void cancelGrab() override;
    // One line backward (up, left) or forward (down, right).
    void step();
    // Ends a repeat under way and releases the pointer.
    void stopRepeat();
    bool isRepeating() const { return repeatTask != nullptr; }
    uint8_t direction() const { return way; }

  private:
    ScrollBar* bar;
    uint8_t way;
    std::unique_ptr<ArrowRepeatTask> repeatTask;
};

// Idle task of a held arrow: a step 33 ticks after the press, then one each
// time the clock is 33 ticks past a reference set 50 ticks after the last.
class ArrowRepeatTask final : public Callback {
  public:
    explicit ArrowRepeatTask(ScrollArrow* arrow);
    void invoke(VXWidget* widget, const InputEvent* event) override;
    int32_t ticksUntilDue(int32_t now) const override;

  private:
    ScrollArrow* arrow;
    int32_t reference; // ticks
};

class ScrollView : public VXBulletinBoard {
  public:
    ScrollView(int32_t width, int32_t height);

    virtual void scrollLeft();
    virtual void scrollRight();
    virtual void scrollUp();
    virtual void scrollDown();
    // Negative values keep the position; others are clamped to the bar's
    // range. The bars call it; it does not call them.
    virtual void scrollTo(int32_t horizontal, int32_t vertical);

    // -1 keeps a step.
    void setSteps(int32_t horizontalLine, int32_t verticalLine, int32_t horizontalPage, int32_t verticalPage);
    Point position() const { return {horizontalPosition, verticalPosition}; }
    void stopRepeat();

    ScrollBar* verticalBar = nullptr;
    ScrollBar* horizontalBar = nullptr;
    int16_t horizontalPosition = 0;
    int16_t verticalPosition = 0;
    int16_t verticalLineStep = 1;
    int16_t horizontalLineStep = 1;
    int16_t verticalPageStep = 1;
    int16_t horizontalPageStep = 1;
};
