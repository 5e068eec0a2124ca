// VXShell, the top-level widget of a window: one child, its own port over
// the screen grafmap, a stacking layer, the focus widget and, while the
// window is open, the frame whose visible region clips all its drawing.
#pragma once

#include "graphics/grafport.h"
#include "toolkit/vx_composite.h"

class FrameShell;
class Region;

// Stacking layers of shells.
enum shellLayer : uint32_t {
    normalLayer = 0,
    bottomLayer = 1,  // the desktop and the main panel's background
    dialogLayer = 2,  // dialogs, menus and pop-ups
    topmostLayer = 3, // the tooltip
};

// States of a window frame.
enum frameState : uint8_t {
    frameNotOpened = 0,
    frameNormal = 1,       // can become active and be restacked
    framePassive = 2,      // never active, never restacked
    frameClickThrough = 3, // ignored by the pointer hit tests
};

// The pixels that a and b share, edges included, into out: false when none.
bool overlapOf(const Rect& a, const Rect& b, Rect& out);

class VXShell : public VXComposite {
  public:
    static ClassDescriptor descriptor;

    VXShell(int32_t width, int32_t height);
    ~VXShell() override;

    const ClassDescriptor* getClass() const override;
    // At the top of the tree the walk wraps to the first (last) focusable widget.
    void focusNext() override;
    void focusPrevious() override;
    void draw(const Rect& area) override;
    // Context help; everything else as a plain widget.
    int32_t handleEvent(const InputEvent& event) override;
    // Exactly the size and place of its child.
    void layout() override;
    // The shell's port current, clipped to the port and the visible region.
    void refresh() override;
    VXShell* getShell() override { return this; }
    // Only while the shell has no child; a second child is ignored.
    void addChild(VXWidget* child) override;
    virtual void activate();
    virtual void deactivate();
    // Opens the window in a plain frame; (-1, -1) centres it.
    virtual void createFrame(int32_t x, int32_t y);
    // Closes the window; the shell and its widgets stay.
    virtual void destroyWindow();
    virtual void setFocus(VXWidget* widget);

    void setLayer(uint32_t layer) { stackLayer = layer; }
    uint32_t layer() const { return stackLayer; }
    FrameShell* frame() const { return frameWindow; }
    VXWidget* owner() const { return ownerWidget; }
    void setOwner(VXWidget* widget) { ownerWidget = widget; }
    grafport* placement() { return &port; }
    VXWidget* focusWidget() const { return focus; }
    bool isMapped() const;
    // The top-left corner of the whole window; 0 while closed.
    int32_t windowX() const;
    int32_t windowY() const;
    // Repaints what of the screen area (null: all) is visible in the shell.
    void repaintArea(const Region* area);
    void enterHelpMode();
    bool inHelpMode() const { return helpMode != 0; }

    Region* visibleRegion = nullptr; // the frame's; not owned
    uint32_t openState = frameNormal;

  protected:
    void openIn(FrameShell* frame, int32_t x, int32_t y, uint32_t state);
    // The shell kinds' opening: layout (unless keepLayout) and realize, a
    // Frame of the shell's size attached at (x, y) in state, then the focus
    // to the first focusable widget.
    enum class Layout { run, keep };
    template <class Frame> void openKind(int32_t x, int32_t y, uint32_t state, Layout pass = Layout::run) {
        if (pass == Layout::run)
            layout();
        realize();
        openIn(new Frame(this, boundsRect.width(), boundsRect.height()), x, y, state);
        refresh();
        focusNext();
    }

    VXWidget* ownerWidget = nullptr;
    FrameShell* frameWindow = nullptr;
    grafport port{};
    uint32_t stackLayer = normalLayer;
    VXWidget* focus = nullptr;
    uint32_t helpMode = 0;
};
