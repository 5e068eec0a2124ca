// The desktop: the screen-sized background window below every other window,
// a bulletin board with the picture "desktop.bmp", open for the whole run
// on the bottom layer and never active.
#pragma once

#include "core/services/game_heap_object.h"
#include "toolkit/shell_kinds.h"

#include <memory>

class DesktopShell : public VXPlainShell {
  public:
    DesktopShell(int32_t width, int32_t height) : VXPlainShell(width, height) {}
    // Opens in the passive state.
    void createFrame(int32_t x, int32_t y) override;
};

class Desktop : public GameHeapObject {
  public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    DesktopShell* shell() const { return desktopShell.get(); }

  private:
    std::unique_ptr<DesktopShell> desktopShell;
};

extern Desktop* desktop;
