// VXComposite, the widget that owns, draws, hit-tests and walks an ordered
// list of children.
#pragma once

#include "toolkit/vx_widget.h"

class VXComposite : public VXWidget {
  public:
    static ClassDescriptor descriptor;

    VXComposite();
    ~VXComposite() override;

    const ClassDescriptor* getClass() const override;
    VXWidget* childAfter(VXWidget* child) override;
    VXWidget* childBefore(VXWidget* child) override;
    VXWidget* firstFocusable() override;
    VXWidget* lastFocusable() override;
    void setHelpId(uint32_t number) override;
    // The background picture only where no opaque child paints, then the
    // children in list order.
    void draw(const Rect& area) override;
    // The children that meet area (all of them for the empty Rect), without
    // the composite's own background.
    void drawChildren(const Rect& area);
    // The first sensitive child in list order; the composite itself while it
    // holds a composite grab.
    VXWidget* hitTest(Point p) override;
    // A key-down is offered to the children in order until one uses it.
    int32_t handleEvent(const InputEvent& event) override;
    void realize() override;
    void layout() override;
    void moveBy(int32_t dx, int32_t dy) override;
    void moveTo(int32_t x, int32_t y) override;
    int32_t valueCount() override;
    void setValues(uint8_t* bytes) override;
    void getValues(uint8_t* bytes) override;
    PtrList<VXWidget>* getChildren() override { return &childList; }
    void setShell(VXShell* shell) override;
    bool contains(const VXWidget* widget) const override;
    virtual void addChild(VXWidget* child);
    // The child passes to the caller undestroyed.
    virtual void removeChild(VXWidget* child);

    VXComposite* add(VXWidget* child) {
        addChild(child);
        return this;
    }
    PtrList<VXWidget>& children() { return childList; }
    void removeAllChildren(bool destroy);
    void setTipTextAll(const FontText* text);
    void loadTipTextAll(ResourceFile* archive, int32_t id);

    // Non-zero: a child added while showing is moved by the composite's corner.
    uint32_t childOffset = 0;
    // Set while the composite holds a composite grab.
    uint8_t grabFlag = 0;

  protected:
    PtrList<VXWidget> childList;
};
