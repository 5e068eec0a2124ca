// Our own tables from SDL's scancodes to the keyboard's set-1 scan codes and
// the virtual-key codes that the game's key events carry.
#pragma once

#include <SDL2/SDL_scancode.h>

#include <cstdint>

struct KeyCodes {
    uint8_t scanCode;   // set-1 make code (extended keys without their E0 prefix); 0 unknown
    uint8_t virtualKey; // 0 unknown
    // The key posts its key-down at once with character 0 (arrows, paging
    // keys, Insert, Delete, Control, Shift, F1 to F12); other keys' key-downs
    // carry the character they type.
    bool withoutCharacter;
};

enum class NumLock { off, on };

// The codes of scancode; all zero for a key the game does not know. With
// NumLock off the keypad's digits and point are the paging and arrow keys,
// Insert and Delete (and Clear for its 5).
KeyCodes keyCodesOf(SDL_Scancode scancode, NumLock numLock);

// Virtual-key codes the front end names.
constexpr uint8_t virtualKeyBack = 0x08;
constexpr uint8_t virtualKeyTab = 0x09;
constexpr uint8_t virtualKeyReturn = 0x0D;
constexpr uint8_t virtualKeyShift = 0x10;
constexpr uint8_t virtualKeyControl = 0x11;
constexpr uint8_t virtualKeyMenu = 0x12;
constexpr uint8_t virtualKeyEscape = 0x1B;
constexpr uint8_t virtualKeyF1 = 0x70;
