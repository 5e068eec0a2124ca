// The shell kinds: the plain shell of ordinary windows that remembers where
// its window stood, the dialog shell in its bevelled border, the main
// window's application shell, and the titled shell of dialogs.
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

// Opens its window in a BorderFrame: a 3-pixel groove around the client.
// Closing, and closing an open window on deletion, are VXShell's.
class VXDialogShell : public VXShell {
  public:
    static ClassDescriptor descriptor;
    VXDialogShell(int32_t width, int32_t height);
    const ClassDescriptor* getClass() const override;
    void createFrame(int32_t x, int32_t y) override;
};

class VXApplicationShell : public VXShell {
  public:
    static ClassDescriptor descriptor;
    VXApplicationShell(int32_t width, int32_t height);
    ~VXApplicationShell() override;
    const ClassDescriptor* getClass() const override;
    // Becomes the application shell while its window is open.
    void createFrame(int32_t x, int32_t y) override;
    void destroyWindow() override;
    // Shows text in the title bar when the window is open in a title frame;
    // in any other frame it does nothing. The text is not copied.
    void setTitle(const char* text);
};

// The title text is not copied: it must outlive the window.
class Callback;
class TitleFrame;

class VXTitleShell : public VXShell {
  public:
    static ClassDescriptor descriptor;
    VXTitleShell(int32_t width, int32_t height, const char* titleText);
    ~VXTitleShell() override;
    const ClassDescriptor* getClass() const override;
    void destroyWindow() override {
        titleFrame = nullptr;
        VXShell::destroyWindow();
    }
    const char* title() const { return titleText; }

    // The titled opening: a TitleFrame with the kept title, whose close
    // button fires (and owns) the close callback; none gives no close button.
    // The virtual createFrame opens a plain frame without a title.
    using VXShell::createFrame;
    void open(int32_t x, int32_t y, Callback* closeCallback);
    void createFrame(int32_t x, int32_t y, const char* text, Callback* closeCallback);
    // Keeps the title and shows it when the window is open in a title frame.
    void setTitle(const char* text);

  protected:
    const char* titleText;

  private:
    TitleFrame* titleFrame = nullptr; // while open in a title frame
};

// The main window's shell while its window is open; it gets the keys that
// no widget of the active window used.
extern VXApplicationShell* applicationShell;
