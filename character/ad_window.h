// The application shell of the main game screen, whose one child is the main
// panel's board. It is the last stop of key presses: a key no widget of the
// main screen used goes to the command line, and '*' arms the last
// discipline again.
#pragma once

#include "toolkit/shell_kinds.h"

#include <cstdint>

class AdWindow final : public VXApplicationShell {
  public:
    // The advertisement states; the panel rests closed.
    static constexpr int32_t adFinished = 3;
    static constexpr int32_t adClosed = 4;

    AdWindow();

    int32_t handleEvent(const InputEvent& event) override;
    int32_t adState() const { return state; }

  private:
    int32_t state = adClosed;
};
