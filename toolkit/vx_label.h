// VXLabel, one line of text aligned inside margins, and the three buttons
// built around a label they own: the bevelled PushButton, the CheckToggle
// and the RadioToggle of a VXRadioBox.
#pragma once

#include "toolkit/font_text.h"
#include "toolkit/vx_widget.h"

#include <cstdint>

class VXLabel : public VXWidget {
  public:
    static ClassDescriptor descriptor;
    static Font* defaultFont();

    // Takes its natural size at (0, 0); font null: the system font.
    explicit VXLabel(const char* text, Font* font = nullptr);
    // width x height with no text, to be filled with setText.
    VXLabel(int32_t width, int32_t height, Font* font = nullptr);

    const ClassDescriptor* getClass() const override;
    void focusOut() override;
    void draw(const Rect& area) override;
    int32_t handleEvent(const InputEvent&) override { return 1; }
    // The natural size, only while the bounds are the empty Rect.
    void layout() override;
    // A zero width or height makes the bounds the empty Rect.
    void setSize(int32_t width, int32_t height) override;

    // Keeps the font and the size; a showing label is drawn at once.
    void setText(const char* chars);
    void setAlignment(int16_t mode) { alignment = mode; }
    void setBorderWidth(uint8_t width) { borderWidth = width; }
    void drawFocusFrame();
    // The bounds inside the border, the margins and the insets.
    Rect interior() const;
    const FontText& text() const { return caption; }

  private:
    int16_t alignment = alignLeft;
    FontText caption;
};

// What the buttons built around a label share: the owned caption, which
// moves with the button and hears its focus changes, and the armed flag,
// set while the button holds the pointer grab after a left press.
class LabelledWidget : public VXWidget {
  public:
    // An armed button lets its grab go first.
    ~LabelledWidget() override;

    void focusIn() override;
    void focusOut() override;
    void moveBy(int32_t dx, int32_t dy) override;
    void moveTo(int32_t x, int32_t y) override;

    bool isArmed() const { return armed != 0; }
    VXLabel& label() { return caption; }

  protected:
    explicit LabelledWidget(const char* text) : caption(text) {}

    uint32_t armed = 0;
    VXLabel caption;
};

class PushButton : public LabelledWidget {
  public:
    PushButton(const char* text, Callback* callback);

    void pointerEnter() override;
    void pointerLeave() override;
    void setSensitive(uint8_t flag) override;
    void draw(const Rect& area) override;
    int32_t handleEvent(const InputEvent& event) override;
    void layout() override;
    void setSize(int32_t width, int32_t height) override;
    // The window closed under a held button: nothing fires.
    void cancelGrab() override;

    void showPressed();
    void showReleased();
    bool isPressed() const { return pressed != 0; }

  private:
    // Margins, insets, border and the bevel with its gap, on the left and top.
    int32_t leadX() const;
    int32_t leadY() const;

    uint32_t pressed = 0;
    uint32_t bevelWidth = 1;
};

// What the check and radio toggles share: a box at the left of a label, the
// growing setSize and the moves that carry the label along.
class LabelledToggle : public LabelledWidget {
  public:
    void setSize(int32_t width, int32_t height) override;
    void cancelGrab() override;

    bool isOn() const { return on != 0; }
    void setOn();
    void setOff();

  protected:
    LabelledToggle(const char* text, uint32_t boxSide);
    // Where the box is drawn: the label's vertical middle when it is taller.
    Point boxOrigin() const;
    void redrawIfShowing();

    uint32_t on = 0;
    uint32_t gap = 4;
    uint32_t boxSize;
};

class CheckToggle : public LabelledToggle {
  public:
    explicit CheckToggle(const char* text);

    void pointerEnter() override;
    void pointerLeave() override;
    void draw(const Rect& area) override;
    int32_t handleEvent(const InputEvent& event) override;
    void cancelGrab() override;

    bool isPressed() const { return pressed != 0; }

  private:
    void drawBox(int32_t x, int32_t y);
    void setPressedLook(uint32_t flag);

    uint32_t pressed = 0;
};

// Must be a child of a VXRadioBox: a completed click selects it there.
class RadioToggle : public LabelledToggle {
  public:
    explicit RadioToggle(const char* text);

    // The radio box holds the focus, not the toggle.
    void focusIn() override { VXWidget::focusIn(); }
    void focusOut() override { VXWidget::focusOut(); }
    void pointerEnter() override;
    void pointerLeave() override;
    void draw(const Rect& area) override;
    int32_t handleEvent(const InputEvent& event) override;
};
