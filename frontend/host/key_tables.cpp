// Scancode tables: the set-1 code of each key of a PC keyboard and its
// virtual-key code.
#include "frontend/host/key_tables.h"

#include <array>

namespace {

// Answers which scan code and virtual-key code a physical key stands for, given the NumLock state.
// Both row lists are written by hand: buildTable spreads the main one into an array indexed by SDL
// scancode before main runs, and the short keypad one is searched at each lookup with NumLock off.
// keyCodesOf checks the range, tries the keypad list if NumLock is off, and otherwise reads the
// array. Nothing changes after start-up, so lookups need no lock.
struct Row {
    // The key of both lists. buildTable uses it as an array index without a check, so a row must
    // name a scancode below SDL_NUM_SCANCODES.
    SDL_Scancode scancode;
    uint8_t scanCode;
    // Does not tell left from right for Shift, Control and Alt: both Shift rows hold 0x10, though
    // their scan codes differ (0x2A and 0x36).
    uint8_t virtualKey;
    // When true, SdlInput::keyDown posts the key-down at once with character 0. When false it
    // waits for a character, so a key that types none, such as Alt (false here), posts no key-down
    // of its own, while its key-up still carries the virtual-key code.
    bool withoutCharacter;
};

// Row order does not matter while each scancode appears once; a second row for the same one would
// overwrite the first in buildTable. Scan codes do repeat: 0x47 is both keypad 7 and Home, so a
// search by scan code would be ambiguous.
constexpr Row rows[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, 0x1B, false},
    {SDL_SCANCODE_1, 0x02, '1', false},
    {SDL_SCANCODE_2, 0x03, '2', false},
    {SDL_SCANCODE_3, 0x04, '3', false},
    {SDL_SCANCODE_4, 0x05, '4', false},
    {SDL_SCANCODE_5, 0x06, '5', false},
    {SDL_SCANCODE_6, 0x07, '6', false},
    {SDL_SCANCODE_7, 0x08, '7', false},
    {SDL_SCANCODE_8, 0x09, '8', false},
    {SDL_SCANCODE_9, 0x0A, '9', false},
    {SDL_SCANCODE_0, 0x0B, '0', false},
    {SDL_SCANCODE_MINUS, 0x0C, 0xBD, false},
    {SDL_SCANCODE_EQUALS, 0x0D, 0xBB, false},
    {SDL_SCANCODE_BACKSPACE, 0x0E, 0x08, false},
    {SDL_SCANCODE_TAB, 0x0F, 0x09, false},
    {SDL_SCANCODE_Q, 0x10, 'Q', false},
    {SDL_SCANCODE_W, 0x11, 'W', false},
    {SDL_SCANCODE_E, 0x12, 'E', false},
    {SDL_SCANCODE_R, 0x13, 'R', false},
    {SDL_SCANCODE_T, 0x14, 'T', false},
    {SDL_SCANCODE_Y, 0x15, 'Y', false},
    {SDL_SCANCODE_U, 0x16, 'U', false},
    {SDL_SCANCODE_I, 0x17, 'I', false},
    {SDL_SCANCODE_O, 0x18, 'O', false},
    {SDL_SCANCODE_P, 0x19, 'P', false},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, 0xDB, false},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, 0xDD, false},
    {SDL_SCANCODE_RETURN, 0x1C, 0x0D, false},
    {SDL_SCANCODE_LCTRL, 0x1D, 0x11, true},
    {SDL_SCANCODE_A, 0x1E, 'A', false},
    {SDL_SCANCODE_S, 0x1F, 'S', false},
    {SDL_SCANCODE_D, 0x20, 'D', false},
    {SDL_SCANCODE_F, 0x21, 'F', false},
    {SDL_SCANCODE_G, 0x22, 'G', false},
    {SDL_SCANCODE_H, 0x23, 'H', false},
    {SDL_SCANCODE_J, 0x24, 'J', false},
    {SDL_SCANCODE_K, 0x25, 'K', false},
    {SDL_SCANCODE_L, 0x26, 'L', false},
    {SDL_SCANCODE_SEMICOLON, 0x27, 0xBA, false},
    {SDL_SCANCODE_APOSTROPHE, 0x28, 0xDE, false},
    {SDL_SCANCODE_GRAVE, 0x29, 0xC0, false},
    {SDL_SCANCODE_LSHIFT, 0x2A, 0x10, true},
    {SDL_SCANCODE_BACKSLASH, 0x2B, 0xDC, false},
    {SDL_SCANCODE_Z, 0x2C, 'Z', false},
    {SDL_SCANCODE_X, 0x2D, 'X', false},
    {SDL_SCANCODE_C, 0x2E, 'C', false},
    {SDL_SCANCODE_V, 0x2F, 'V', false},
    {SDL_SCANCODE_B, 0x30, 'B', false},
    {SDL_SCANCODE_N, 0x31, 'N', false},
    {SDL_SCANCODE_M, 0x32, 'M', false},
    {SDL_SCANCODE_COMMA, 0x33, 0xBC, false},
    {SDL_SCANCODE_PERIOD, 0x34, 0xBE, false},
    {SDL_SCANCODE_SLASH, 0x35, 0xBF, false},
    {SDL_SCANCODE_RSHIFT, 0x36, 0x10, true},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, 0x6A, false},
    {SDL_SCANCODE_LALT, 0x38, 0x12, false},
    {SDL_SCANCODE_SPACE, 0x39, 0x20, false},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, 0x14, false},
    {SDL_SCANCODE_F1, 0x3B, 0x70, true},
    {SDL_SCANCODE_F2, 0x3C, 0x71, true},
    {SDL_SCANCODE_F3, 0x3D, 0x72, true},
    {SDL_SCANCODE_F4, 0x3E, 0x73, true},
    {SDL_SCANCODE_F5, 0x3F, 0x74, true},
    {SDL_SCANCODE_F6, 0x40, 0x75, true},
    {SDL_SCANCODE_F7, 0x41, 0x76, true},
    {SDL_SCANCODE_F8, 0x42, 0x77, true},
    {SDL_SCANCODE_F9, 0x43, 0x78, true},
    {SDL_SCANCODE_F10, 0x44, 0x79, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, 0x90, false},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, 0x91, false},
    {SDL_SCANCODE_KP_7, 0x47, 0x67, false},
    {SDL_SCANCODE_KP_8, 0x48, 0x68, false},
    {SDL_SCANCODE_KP_9, 0x49, 0x69, false},
    {SDL_SCANCODE_KP_MINUS, 0x4A, 0x6D, false},
    {SDL_SCANCODE_KP_4, 0x4B, 0x64, false},
    {SDL_SCANCODE_KP_5, 0x4C, 0x65, false},
    {SDL_SCANCODE_KP_6, 0x4D, 0x66, false},
    {SDL_SCANCODE_KP_PLUS, 0x4E, 0x6B, false},
    {SDL_SCANCODE_KP_1, 0x4F, 0x61, false},
    {SDL_SCANCODE_KP_2, 0x50, 0x62, false},
    {SDL_SCANCODE_KP_3, 0x51, 0x63, false},
    {SDL_SCANCODE_KP_0, 0x52, 0x60, false},
    {SDL_SCANCODE_KP_PERIOD, 0x53, 0x6E, false},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, 0xE2, false},
    {SDL_SCANCODE_F11, 0x57, 0x7A, true},
    {SDL_SCANCODE_F12, 0x58, 0x7B, true},
    // Keys of the E0 group: the same make code as their older twin.
    {SDL_SCANCODE_KP_ENTER, 0x1C, 0x0D, false},
    {SDL_SCANCODE_RCTRL, 0x1D, 0x11, true},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, 0x6F, false},
    {SDL_SCANCODE_PRINTSCREEN, 0x37, 0x2C, false},
    {SDL_SCANCODE_RALT, 0x38, 0x12, false},
    {SDL_SCANCODE_PAUSE, 0x45, 0x13, false},
    {SDL_SCANCODE_HOME, 0x47, 0x24, true},
    {SDL_SCANCODE_UP, 0x48, 0x26, true},
    {SDL_SCANCODE_PAGEUP, 0x49, 0x21, true},
    {SDL_SCANCODE_LEFT, 0x4B, 0x25, true},
    {SDL_SCANCODE_RIGHT, 0x4D, 0x27, true},
    {SDL_SCANCODE_END, 0x4F, 0x23, true},
    {SDL_SCANCODE_DOWN, 0x50, 0x28, true},
    {SDL_SCANCODE_PAGEDOWN, 0x51, 0x22, true},
    {SDL_SCANCODE_INSERT, 0x52, 0x2D, true},
    {SDL_SCANCODE_DELETE, 0x53, 0x2E, true},
    {SDL_SCANCODE_LGUI, 0x5B, 0x5B, false},
    {SDL_SCANCODE_RGUI, 0x5C, 0x5C, false},
    {SDL_SCANCODE_APPLICATION, 0x5D, 0x5D, false},
};

// The keypad's keys while NumLock is off: the keys of the main block they
// stand for, under the keypad's own scan codes. The middle key is Clear, which
// types nothing.
constexpr Row keypadWithoutNumLock[] = {
    {SDL_SCANCODE_KP_7, 0x47, 0x24, true},      {SDL_SCANCODE_KP_8, 0x48, 0x26, true},
    {SDL_SCANCODE_KP_9, 0x49, 0x21, true},      {SDL_SCANCODE_KP_4, 0x4B, 0x25, true},
    {SDL_SCANCODE_KP_5, 0x4C, 0x0C, false},     {SDL_SCANCODE_KP_6, 0x4D, 0x27, true},
    {SDL_SCANCODE_KP_1, 0x4F, 0x23, true},      {SDL_SCANCODE_KP_2, 0x50, 0x28, true},
    {SDL_SCANCODE_KP_3, 0x51, 0x22, true},      {SDL_SCANCODE_KP_0, 0x52, 0x2D, true},
    {SDL_SCANCODE_KP_PERIOD, 0x53, 0x2E, true},
};

// Indexed by scancode, built once.
std::array<KeyCodes, SDL_NUM_SCANCODES> buildTable() {
    // The empty braces zero every element, so a scancode without a row yields scan code 0, virtual
    // key 0 and false.
    std::array<KeyCodes, SDL_NUM_SCANCODES> table{};
    for (const Row& row : rows)
        table[row.scancode] = {row.scanCode, row.virtualKey, row.withoutCharacter};
    return table;
}

// Filled during static initialisation. A lookup made from another file's static initialiser could
// run earlier and find zeros, so look keys up once main has started.
const std::array<KeyCodes, SDL_NUM_SCANCODES> table = buildTable();

} // namespace

// With NumLock on, keypad 7 gives 0x47, 0x67 and false from the array; with it off, 0x47, 0x24 and
// true, the same three values as Home.
KeyCodes keyCodesOf(SDL_Scancode scancode, NumLock numLock) {
    // An enum variable can hold a number outside the array, which has SDL_NUM_SCANCODES elements;
    // such a value gets the same zeros as a key without a row.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return {};
    // This search must come before the array read, because the array holds the NumLock-on codes
    // for these eleven keys. Other keys, the keypad's operators and Enter among them, match no row
    // here and fall through.
    if (numLock == NumLock::off)
        for (const Row& row : keypadWithoutNumLock)
            if (row.scancode == scancode)
                return {row.scanCode, row.virtualKey, row.withoutCharacter};
    return table[scancode];
}
