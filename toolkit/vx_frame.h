// The decorating containers: VXFrame, a group box with a centred title;
// VXPane, a column of equally wide children; VXBorder, a groove around one
// child; VXShadowBorder, a bevel around one child; and CenteringBox, which
// keeps one child centred and never shrinks.
#pragma once

#include "toolkit/font_text.h"
#include "toolkit/vx_constraint.h"

#include <cstdint>

class VXFrame : public VXComposite {
  public:
    static ClassDescriptor descriptor;
    explicit VXFrame(const char* title);

    const ClassDescriptor* getClass() const override;
    // Around the first child, at least the title's width + 32.
    void layout() override;
    // Only grows; the child keeps its size and moves to the middle.
    void setSize(int32_t width, int32_t height) override;
    void draw(const Rect& area) override;

    int16_t frameMarginX() const { return marginX; }
    int16_t frameMarginY() const { return marginY; }

  private:
    FontText title;
    int16_t marginY = 0;
    int16_t marginX = 0;
};

class VXPane : public VXConstraint {
  public:
    static ClassDescriptor descriptor;
    VXPane(uint8_t border, uint8_t marginX, uint8_t marginY, int16_t spacing);

    const ClassDescriptor* getClass() const override;
    // A column of children widened to the widest.
    void layout() override;
    // Children widened to the width inside, never narrowed.
    void setSize(int32_t width, int32_t height) override;
    void draw(const Rect& area) override;

  private:
    // The first child's place.
    int32_t firstX() const;
    int32_t firstY() const;
    // Widens each child narrower than width and stacks the children down from
    // the first place; answers y after the last child.
    int32_t stack(int32_t width);

    int16_t spacing;
};

// What the two borders share: width x height at (0, 0), the border width
// giving the space around the one child.
class BorderBox : public VXConstraint {
  public:
    BorderBox(int32_t width, int32_t height, uint8_t border);
    // The box alone, at (0, 0); the child is neither moved nor resized.
    void setSize(int32_t width, int32_t height) override;
};

class VXBorder : public BorderBox {
  public:
    static ClassDescriptor descriptor;
    VXBorder(int32_t width, int32_t height, uint8_t border) : BorderBox(width, height, border) {}

    const ClassDescriptor* getClass() const override;
    // Around the child where it is.
    void layout() override;
    void draw(const Rect& area) override;
};

class VXShadowBorder : public BorderBox {
  public:
    static ClassDescriptor descriptor;
    VXShadowBorder(int32_t width, int32_t height, uint8_t border) : BorderBox(width, height, border) {}

    const ClassDescriptor* getClass() const override;
    // Around the child, staying where the box was.
    void layout() override;
    void draw(const Rect& area) override;
};

class CenteringBox : public VXConstraint {
  public:
    CenteringBox(int32_t width, int32_t height);
    // Keeps its place and grows to hold the child.
    void layout() override;
    // 0 keeps that extent; never shrinks; centres the child.
    void setSize(int32_t width, int32_t height) override;
};
