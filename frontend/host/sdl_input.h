// SDL's key, text and mouse events turned into the front end's posted input.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>

// The modifier word of an SDL modifier state: any Shift 3, Control 4, Alt 8.
uint16_t modifierWordOf(uint16_t sdlModifiers);

// Window thread. Keeps what the text events that follow a key-down need.
class SdlInput {
  public:
    void handle(const SDL_Event& event);
    // The application came to the foreground with the pointer at (x, y).
    void activated(int32_t x, int32_t y);

  private:
    void keyDown(const SDL_KeyboardEvent& key);
    void keyUp(const SDL_KeyboardEvent& key);
    void text(const char* utf8);

    uint8_t lastScanCode = 0;
    uint16_t lastModifiers = 0;
    // The last key-down already posted the character that SDL may also send
    // as text (alt+letter on X11): that text is not posted again.
    bool textAlreadyPosted = false;
};
