// The toolkit's handle on the kernel's software pointer: its set-up and
// tear-down, the pointer position and the (empty) drawing bracket.
#pragma once

#include "toolkit/rect.h"

#include <cstdint>

class ScreenCursor {
  public:
    // Sets the pointer up when the kernel reports no pointer device open:
    // front-end input, limits of the screen, shape 0, tracking on.
    ScreenCursor();
    // Tracking off, pointer stopped.
    ~ScreenCursor();
    ScreenCursor(const ScreenCursor&) = delete;
    ScreenCursor& operator=(const ScreenCursor&) = delete;

    // Around drawing into r; neither has an effect in this system.
    void protect(const Rect& r);
    void release();

    int32_t counter() const { return count; }
    int32_t* counterAddress() { return &count; }

  private:
    int32_t count = 0;
};

extern ScreenCursor* screenCursor;

// The pointer position in the screen port's coordinates.
Point pointerPosition();
