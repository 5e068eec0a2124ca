// The shell kinds: the plain shell of ordinary windows that remembers where
// its window stood, the main window's application shell, and the titled
// shell of dialogs.
#pragma once

#include "toolkit/vx_shell.h"

class VXPlainShell : public VXShell {
  public:
    static ClassDescriptor descriptor;
    VXPlainShell(int32_t width, int32_t height);
    ~VXPlainShell() override;
    const ClassDescriptor* getClass() const override;
    void createFrame(int32_t x, int32_t y) override;
    // Opens again where the window last stood, without a layout pass.
    void createFrameAsIs();
    // Remembers the window's position first.
    void destroyWindow() override;

    int32_t savedX = 0;
    int32_t savedY = 0;
};

class VXApplicationShell : public VXShell {
  public:
    static ClassDescriptor descriptor;
    VXApplicationShell(int32_t width, int32_t height);
    ~VXApplicationShell() override;
    const ClassDescriptor* getClass() const override;
    void layout() override { VXShell::layout(); }
    // Becomes the application shell while its window is open.
    void createFrame(int32_t x, int32_t y) override;
    void destroyWindow() override;
};

// The title text is not copied: it must outlive the window.
class VXTitleShell : public VXShell {
  public:
    static ClassDescriptor descriptor;
    VXTitleShell(int32_t width, int32_t height, const char* titleText);
    ~VXTitleShell() override;
    const ClassDescriptor* getClass() const override;
    void layout() override { VXShell::layout(); }
    void destroyWindow() override { VXShell::destroyWindow(); }
    const char* title() const { return titleText; }

  protected:
    const char* titleText;
};

// The main window's shell while its window is open; it gets the keys that
// no widget of the active window used.
extern VXApplicationShell* applicationShell;
