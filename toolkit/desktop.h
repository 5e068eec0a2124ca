// The desktop: the screen-sized background window below every other window,
// a bulletin board with the picture "desktop.bmp", open for the whole run
// on the bottom layer and never active.
#pragma once

#include "toolkit/shell_kinds.h"

class DesktopShell : public VXPlainShell {
  public:
    DesktopShell(int32_t width, int32_t height) : VXPlainShell(width, height) {}
    // Opens in the passive state.
    void createFrame(int32_t x, int32_t y) override;
};

class Desktop {
  public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    static void* operator new(std::size_t size);
    static void operator delete(void* block);
    DesktopShell* shell() const { return desktopShell; }

  private:
    DesktopShell* desktopShell;
};

extern Desktop* desktop;
