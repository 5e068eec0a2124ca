// The press protocol of the widgets that act on a click: armed from a press
// to the release, with the pressed look flipped when the pointer leaves or
// comes back while armed. Scroll arrows, the scroll track and list rows
// build on it.
#pragma once

#include "toolkit/vx_widget.h"

#include <cstdint>

class PressWidget : public VXWidget {
  public:
    using VXWidget::VXWidget;
    void pointerEnter() override;
    void pointerLeave() override;

    // Sets the look and redraws the widget when it is showing.
    void showPressed(bool on);
    bool isPressed() const { return pressed != 0; }
    bool isArmed() const { return armed != 0; }

    uint32_t pressed = 0;
    uint32_t armed = 0;

  protected:
    // Grabs the pointer and arms.
    void arm();
    // Releases the grab and disarms.
    void disarm();
};
