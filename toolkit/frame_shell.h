// Window frames and the window stack: the FrameShell around every open
// window's client shell, the stack of mapped frames grouped by layer, the
// active window, each window's visible region, and the window manager's
// hit tests.
#pragma once

#include "core/services/game_heap_object.h"
#include "toolkit/region.h"
#include "toolkit/vx_shell.h"

class FrameShell : public VXShell {
  public:
    explicit FrameShell(VXShell* client);
    // Closes the window: leaves the stack, repaints what it covered, hands
    // activation to the topmost window that takes it.
    ~FrameShell() override;

    int32_t handleEvent(const InputEvent&) override { return 1; }
    void moveTo(int32_t x, int32_t y) override;
    virtual void updateVisibleRegion();
    // Active and on top of its layer group.
    virtual void raise();
    virtual void deactivateWindow();

    bool isMapped() const { return mapped != 0; }
    VXWidget* body() const { return bodyWidget; }
    void setBody(VXWidget* widget) { bodyWidget = widget; }
    VXShell* client() const { return clientShell; }
    void bodyBounds(Rect& out) const;
    // The frame's rectangle on the screen.
    Rect screenRect();

    Region visible;
    uint8_t mapped = 0;
    uint8_t state = frameNotOpened;

  protected:
    VXWidget* bodyWidget = nullptr;
    VXShell* clientShell;
};

// The mapped frames, topmost first: layer 3, then 2, then 0, then 1.
extern PtrList<FrameShell> windowStack;
extern FrameShell* activeFrame;

// Opens the window: places it, stacks it by its client's layer, computes the
// regions, maps, raises and draws it. Layers outside 0 to 3 are not stacked.
void attachFrame(FrameShell* frame, int32_t x, int32_t y, bool keepOnScreen = false,
                 uint32_t state = frameNormal);
void updateRegionsBelow(FrameShell* frame);
// To the top of its layer group, repainting what it uncovered.
void restackWindows(FrameShell* frame);
// Whether port is the screen's or that of an open window (its frame or its
// shell): a port kept across a call that may close windows is safe to make
// current again only then.
bool isOpenWindowPort(const grafport* port);
// Run before a window that a menu opened (a pop-up, a pull-down) closes: while
// it is the active window, the window holding the menu takes the activation
// back, so that the closing frame hands it to no other window on the way. A
// window that took the activation while the menu was open keeps it.
void giveActivationBack(VXShell* closing, VXShell* holder);

class WindowManager : public GameHeapObject {
  public:
    WindowManager();
    // The topmost frame under the screen point, click-through frames aside.
    FrameShell* frameAt(Point p);
    // The client under the point, the frame itself on its decoration, or null.
    VXShell* shellAt(Point p);
    VXShell* activeShell();
    FrameShell* activeFrameShell() { return activeFrame; }
    VXShell* topShell();
};

extern WindowManager* windowManager;
