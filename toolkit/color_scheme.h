// The toolkit's hold on the screen: the colour scheme, whose construction
// starts the display and whose destruction stops it.
#pragma once

#include <cstdint>

class ColorScheme {
  public:
    static constexpr int32_t colourCount = 29;
    // Entries widgets take as their default colours.
    static constexpr int32_t lightEdge = 1;
    static constexpr int32_t darkEdge = 2;
    static constexpr int32_t text = 3;
    static constexpr int32_t background = 4;
    static constexpr int32_t fifth = 5;
    static constexpr int32_t inactiveTitleText = 6;
    static constexpr int32_t inactiveTitleBackground = 7;
    static constexpr int32_t activeTitleText = 10;
    static constexpr int32_t activeTitleBackground = 11;
    static constexpr int32_t menuColour = 18;

    // Fills the colours and starts the display (startDisplay).
    ColorScheme();
    // stopDisplay.
    ~ColorScheme();
    ColorScheme(const ColorScheme&) = delete;
    ColorScheme& operator=(const ColorScheme&) = delete;

    // Entry 1 to 29 (0xRRGGBB); 0 outside.
    uint32_t colour(int32_t entry) const;

  private:
    uint32_t colours[colourCount];
};

// The one scheme; set while the toolkit runs.
extern ColorScheme* colorScheme;

// The front end's graphics start-up in mode 3, display 256, every palette
// entry black, and the current port kept as the toolkit's screen port.
void startDisplay();
void stopDisplay();
