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
    // SDL's queue is empty: a key-down that waited for its text posts its own
    // character (SDL queues a key's text right behind its key-down).
    void eventsDrained();
    // The application came to the foreground with the pointer at (x, y).
    void activated(int32_t x, int32_t y);
    // The application went to the background: pointer moves are not posted.
    void deactivated();

  private:
    void keyDown(const SDL_KeyboardEvent& key);
    void keyUp(const SDL_KeyboardEvent& key);
    void text(const char* utf8);
    void postWaitingKey();

    uint8_t lastScanCode = 0;
    uint16_t lastModifiers = 0;
    // The last key-down already posted the character that SDL may also send
    // as text: that text is not posted again.
    bool textAlreadyPosted = false;
    // Alt with a key: the character the key-down posts unless SDL's text
    // follows, which then posts instead (AltGr, reported as the right Alt,
    // types '@' on the key of 'q'); 0 when none waits.
    uint16_t waitingCharacter = 0;
    bool active = true;
};
