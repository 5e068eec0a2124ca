// VXWidget, the base of every visible element: bounds in its shell's port
// coordinates, background picture, colours, insets, hot key and callback,
// help number and tooltip text, the focus walk and the tooltip timing.
#pragma once

#include "core/services/game_heap_object.h"
#include "toolkit/class_registry.h"
#include "toolkit/ptr_list.h"
#include "toolkit/rect.h"

#include <cstdint>

class Callback;
class FontText;
class Font;
class Picture;
class ResourceFile;
class VXShell;
struct InputEvent;

class VXWidget : public TObject, public GameHeapObject {
  public:
    static ClassDescriptor descriptor;
    static constexpr int32_t defaultWidth = 0;
    static constexpr int32_t defaultHeight = 0;

    explicit VXWidget(int32_t width = defaultWidth, int32_t height = defaultHeight);
    VXWidget(const VXWidget&) = delete;
    VXWidget& operator=(const VXWidget&) = delete;
    const ClassDescriptor* getClass() const override;
    virtual void focusIn() {}
    virtual void focusOut() {}
    virtual VXWidget* childAfter(VXWidget*) { return nullptr; }
    virtual VXWidget* childBefore(VXWidget*) { return nullptr; }
    virtual VXWidget* firstFocusable() { return takesFocusFlag ? this : nullptr; }
    virtual VXWidget* lastFocusable() { return nullptr; }
    virtual void focusNext();
    virtual void focusPrevious();
    virtual void pointerEnter();
    virtual void pointerLeave();
    ~VXWidget() override;
    virtual void setHelpId(uint32_t number) { helpContext = number; }
    // Keeps a copy of text; the tip that shows for this widget takes it at once.
    virtual void setTipText(const FontText* text, int32_t ignored = 0);
    // The text of record "TOOL"/id; a missing or empty record keeps the old text.
    virtual void loadTipText(ResourceFile* archive, int32_t id, int32_t ignored = 0);
    virtual void setSensitive(uint8_t flag);
    virtual bool hasFocus();
    virtual void takeFocus();
    // Tiles the background picture; emptyRect stands for the whole widget.
    virtual void draw(const Rect& area);
    virtual VXWidget* hitTest(Point p);
    // Hot key and Tab: 0 when the event was used, 1 otherwise.
    virtual int32_t handleEvent(const InputEvent& event);
    virtual void realize() {}
    virtual void layout() {}
    virtual void getBounds(Rect& out) const { out = boundsRect; }
    virtual void getRedrawBounds(Rect& out) const { out = boundsRect; }
    // The top-left corner stays.
    virtual void setSize(int32_t width, int32_t height);
    virtual void moveBy(int32_t dx, int32_t dy);
    virtual void moveTo(int32_t x, int32_t y);
    virtual int32_t valueCount() { return 0; }
    virtual void setValues(uint8_t*) {}
    virtual void getValues(uint8_t*) {}
    virtual PtrList<VXWidget>* getChildren() { return nullptr; }
    // Makes the widget's window port current, clipped to its visible region.
    virtual void refresh();
    virtual VXShell* getShell() { return shellLink; }
    virtual void setShell(VXShell* shell);
    // Run on the grab holder when its window is destroyed.
    virtual void cancelGrab() {}
    virtual bool contains(const VXWidget* widget) const { return widget == this; }

    // Stores callback and answers the old one, which is destroyed only when a
    // new one is given (null detaches it undestroyed).
    Callback* setCallback(Callback* callback);
    void fireCallback(const InputEvent* event);
    // The old picture passes to the caller undestroyed.
    Picture* setPicture(Picture* picture);
    Picture* setPictureFile(const char* fileName);
    void setHotKey(int16_t key, int16_t modifiers);
    // Negative arguments keep the current value.
    void setMargins(int16_t horizontal, int16_t vertical, int16_t left, int16_t right, int16_t top,
                    int16_t bottom);
    void setFirstColour(uint32_t colour);
    void setSecondColour(uint32_t colour);
    void setColor4(uint32_t colour);
    uint32_t fourthColour() const { return colour[3]; }
    void setSpareWord(uint32_t value) { transparent = value; }

    Rect bounds() const { return boundsRect; }
    Rect& boundsRef() { return boundsRect; }
    uint32_t helpId() const { return helpContext; }
    bool isSensitive() const { return sensitive != 0; }
    uint8_t isSensitiveFlag() const { return sensitive; }
    uint8_t takesFocus() const { return takesFocusFlag; }
    bool isShowing();
    // The shell, followed through shell owners until a shell has none.
    VXShell* rootShell();
    VXWidget* parent() const { return parentLink; }
    void setParent(VXWidget* parent) { parentLink = parent; }
    const FontText* tipText() const { return tooltipText; }
    Callback* callback() const { return action; }
    Picture* picture() const { return background; }

    // Colours 1 to 5: light edge, dark edge, text, background, fifth.
    uint32_t colour[5];
    uint8_t useColours = 1;
    uint8_t borderWidth = 0;
    uint8_t verticalMargin = 0;
    uint8_t horizontalMargin = 0;
    uint8_t topInset = 0;
    uint8_t bottomInset = 0;
    uint8_t leftInset = 0;
    uint8_t rightInset = 0;
    int16_t hotKey = 0;
    int16_t hotKeyModifiers = 0;
    // Non-zero: the widget does not paint its own background.
    uint32_t transparent = 0;

  protected:
    // The focus to the first sibling, stepping one way, that holds a
    // focusable widget; without one the parent carries the walk on.
    void walkFocus(VXWidget* (VXWidget::*step)(VXWidget*), void (VXWidget::*carryOn)());

    Picture* background = nullptr;
    Rect boundsRect;
    uint32_t helpContext = 0;
    FontText* tooltipText = nullptr;
    uint8_t sensitive = 1;
    VXShell* shellLink = nullptr;
    VXWidget* parentLink = nullptr;
    uint8_t takesFocusFlag = 1;
    Callback* action = nullptr;
};

// The font of tooltip labels, loaded by the first widget made.
extern Font* widgetFont;

// Tooltip timing, in ticks of the 100 Hz clock. The window that shows a tip
// is built by the label classes; until then showTip only records the widget.
struct TooltipState {
    uint16_t enabled = 1;
    int32_t pointerEnterTime = 0; // 0 while no tooltip is pending
    int32_t lastTooltipTime = 0;  // last shown or hidden
    VXWidget* shownFor = nullptr; // the widget whose tip shows, null while none
};
extern TooltipState tooltips;

// Idle task: shows the tip of the widget under the pointer once it has rested
// more than 100 ticks, at once when the last tip came and went within 50.
void tipIdleCheck();
// When the check next has work (an idle task's ticksUntilDue).
int32_t tipCheckDue(int32_t now);
void showTip(VXWidget* widget);
void hideTip(VXWidget* widget);
void setTooltipsEnabled(uint16_t flag);
// A widget that is destroyed takes its tip with it.
void forgetTip(VXWidget* widget);
