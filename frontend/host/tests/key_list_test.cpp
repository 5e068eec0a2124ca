// The keys whose key-down goes to the game at once with character 0: every
// key of that list, with the virtual-key code its key-up carries, and the
// keys beside it, which type their characters instead.
#include "frontend/host/key_tables.h"

#include <gtest/gtest.h>

namespace {

struct KeyRow {
    const char* name;
    SDL_Scancode scancode;
    uint8_t virtualKey;
};

// Page Up, Page Down, the arrows, Home, End, Delete, Insert, both Controls,
// both Shifts and F1 to F12.
const KeyRow withoutCharacter[] = {
    {"Page Up", SDL_SCANCODE_PAGEUP, 0x21},
    {"Page Down", SDL_SCANCODE_PAGEDOWN, 0x22},
    {"Up", SDL_SCANCODE_UP, 0x26},
    {"Down", SDL_SCANCODE_DOWN, 0x28},
    {"Left", SDL_SCANCODE_LEFT, 0x25},
    {"Right", SDL_SCANCODE_RIGHT, 0x27},
    {"Home", SDL_SCANCODE_HOME, 0x24},
    {"End", SDL_SCANCODE_END, 0x23},
    {"Delete", SDL_SCANCODE_DELETE, 0x2E},
    {"Insert", SDL_SCANCODE_INSERT, 0x2D},
    {"left Control", SDL_SCANCODE_LCTRL, 0x11},
    {"right Control", SDL_SCANCODE_RCTRL, 0x11},
    {"left Shift", SDL_SCANCODE_LSHIFT, 0x10},
    {"right Shift", SDL_SCANCODE_RSHIFT, 0x10},
    {"F1", SDL_SCANCODE_F1, 0x70},
    {"F2", SDL_SCANCODE_F2, 0x71},
    {"F3", SDL_SCANCODE_F3, 0x72},
    {"F4", SDL_SCANCODE_F4, 0x73},
    {"F5", SDL_SCANCODE_F5, 0x74},
    {"F6", SDL_SCANCODE_F6, 0x75},
    {"F7", SDL_SCANCODE_F7, 0x76},
    {"F8", SDL_SCANCODE_F8, 0x77},
    {"F9", SDL_SCANCODE_F9, 0x78},
    {"F10", SDL_SCANCODE_F10, 0x79},
    {"F11", SDL_SCANCODE_F11, 0x7A},
    {"F12", SDL_SCANCODE_F12, 0x7B},
};

// Keys beside the list, known to the game, whose key-downs carry characters.
const KeyRow withCharacter[] = {
    {"Escape", SDL_SCANCODE_ESCAPE, 0x1B},
    {"Tab", SDL_SCANCODE_TAB, 0x09},
    {"Backspace", SDL_SCANCODE_BACKSPACE, 0x08},
    {"Enter", SDL_SCANCODE_RETURN, 0x0D},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, 0x0D},
    {"Space", SDL_SCANCODE_SPACE, 0x20},
    {"left Alt", SDL_SCANCODE_LALT, 0x12},
    {"right Alt", SDL_SCANCODE_RALT, 0x12},
    {"Caps Lock", SDL_SCANCODE_CAPSLOCK, 0x14},
    {"Num Lock", SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
    {"Scroll Lock", SDL_SCANCODE_SCROLLLOCK, 0x91},
    {"Pause", SDL_SCANCODE_PAUSE, 0x13},
    {"Print Screen", SDL_SCANCODE_PRINTSCREEN, 0x2C},
    {"A", SDL_SCANCODE_A, 'A'},
    {"0", SDL_SCANCODE_0, '0'},
    {"keypad 7", SDL_SCANCODE_KP_7, 0x67},
    {"keypad point", SDL_SCANCODE_KP_PERIOD, 0x6E},
};

TEST(KeyList, EveryKeyOfTheListPostsAtOnceWithoutACharacter) {
    for (const KeyRow& key : withoutCharacter) {
        for (NumLock numLock : {NumLock::off, NumLock::on}) {
            const KeyCodes codes = keyCodesOf(key.scancode, numLock);
            EXPECT_TRUE(codes.withoutCharacter) << key.name;
            EXPECT_EQ(codes.virtualKey, key.virtualKey) << key.name;
            EXPECT_NE(codes.scanCode, 0) << key.name;
        }
    }
}

TEST(KeyList, TheKeysBesideItTypeTheirCharacters) {
    for (const KeyRow& key : withCharacter) {
        const KeyCodes codes = keyCodesOf(key.scancode, NumLock::on);
        EXPECT_FALSE(codes.withoutCharacter) << key.name;
        EXPECT_EQ(codes.virtualKey, key.virtualKey) << key.name;
    }
    // A function key past F12 is no key of the game.
    const KeyCodes f13 = keyCodesOf(SDL_SCANCODE_F13, NumLock::on);
    EXPECT_FALSE(f13.withoutCharacter);
    EXPECT_EQ(f13.virtualKey, 0);
}

} // namespace
