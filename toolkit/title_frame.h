// The decorated frame kinds and their parts: BorderFrame (a groove),
// ShadowFrame (a thin bevel) and TitleFrame (a resizing border around a
// title bar above the client, with an optional close button), and the
// resize handles, title label and title bar they are built from.
#pragma once

#include "toolkit/button_behavior.h"
#include "toolkit/font_text.h"
#include "toolkit/frame_kinds.h"
#include "toolkit/vx_constraint.h"

#include <cstdint>

// An edge or corner of the resizing border: shows a resize cursor while the
// pointer is over it and resizes nothing (a press drags the window).
class ResizeHandle : public VXWidget {
  public:
    enum Kind : int32_t {
        topLeft = 1,
        top,
        topRight,
        right,
        bottomRight,
        bottom,
        bottomLeft,
        left,
    };
    ResizeHandle(int32_t width, int32_t height, int32_t kind);
    void pointerEnter() override;
    void pointerLeave() override;
    int32_t kind() const { return handleKind; }

  private:
    int32_t handleKind;
};

class ResizeBorder : public VXConstraint {
  public:
    // Content added afterwards becomes the last child.
    ResizeBorder(int32_t width, int32_t height, uint8_t border);
    // Around the content, the handles along its edges.
    void layout() override;
    // The box alone, at (0, 0).
    void setSize(int32_t width, int32_t height) override;
    void draw(const Rect& area) override;
    ResizeHandle* handle(int32_t kind) const { return handles[kind - 1]; }

  private:
    ResizeHandle* handles[8];
};

class TitleLabel : public VXWidget {
  public:
    // 20 pixels high; the title bar gives it its width.
    explicit TitleLabel(const char* text);
    void draw(const Rect& area) override;
    int32_t handleEvent(const InputEvent&) override { return 1; }
    // A showing label is drawn at once.
    void setText(const char* text);
    const FontText& text() const { return title; }

  private:
    FontText title;
};

class TitleBar : public VXConstraint {
  public:
    explicit TitleBar(TitleLabel* label);
    // Buttons line up from the right end; the newest sits nearest the title.
    void addButton(VXWidget* widget, int32_t spacing);
    // A wider bar widens the title and keeps the buttons at the right end.
    void setSize(int32_t width, int32_t height) override;
    void draw(const Rect& area) override;

  private:
    TitleLabel* label;
};

// A 10 by 10 button of two bevels.
class BevelButton : public ButtonBehavior {
  public:
    explicit BevelButton(Callback* callback);
    void draw(const Rect& area) override;
};

class BorderFrame : public FrameShell {
  public:
    BorderFrame(VXShell* client, int32_t width, int32_t height);
};

class ShadowFrame : public FrameShell {
  public:
    ShadowFrame(VXShell* client, int32_t width, int32_t height);
};

class TitleFrame : public FrameShell {
  public:
    // closeCallback null: no close button.
    TitleFrame(VXShell* client, int32_t width, int32_t height, Callback* closeCallback);
    void setTitle(const char* text);
    void addButton(VXWidget* widget);
    TitleLabel* titleLabel() const { return label; }
    TitleBar* titleBar() const { return bar; }

  private:
    TitleLabel* label;
    TitleBar* bar;
};

// Whether the window of widget's frame is the active window.
bool frameIsActive(VXWidget* widget);
