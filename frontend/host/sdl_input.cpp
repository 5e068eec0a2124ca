// Translation of SDL input events. Keys that type no character (arrows,
// paging keys, Control, Shift, function keys) post their key-down at once with
// character 0; keys that type one post it from SDL's text event, converted to
// Windows-1252; control characters, for which SDL sends no text, are made
// from the key-down, and so is alt+key when no text follows it. Key-ups carry
// the virtual-key code. Pointer moves are posted only while the application
// is in the foreground. SDL gives pointer positions in the picture's own
// coordinates (the renderer's logical size maps them from a window of another
// size); the hand-off clamps one on a bar beside the picture onto its edge,
// so a press there acts at the edge.
#include "frontend/host/sdl_input.h"

#include "frontend/host/input_handoff.h"
#include "frontend/host/key_tables.h"
#include "frontend/host/windows1252.h"

namespace {

uint32_t keyData(uint8_t scanCode) {
    return 1u | static_cast<uint32_t>(scanCode) << 16;
}

KeyCodes keyCodesOf(const SDL_Keysym& key) {
    return keyCodesOf(key.scancode, (key.mod & KMOD_NUM) ? NumLock::on : NumLock::off);
}

// The character a key-down types when SDL sends no text for it; 0 for none.
uint16_t characterWithoutText(const SDL_Keysym& key) {
    switch (key.scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return '\r';
    case SDL_SCANCODE_BACKSPACE:
        return '\b';
    case SDL_SCANCODE_TAB:
        return '\t';
    case SDL_SCANCODE_ESCAPE:
        return 27;
    default:
        break;
    }
    const bool control = (key.mod & KMOD_CTRL) != 0;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    const SDL_Keycode symbol = key.sym;
    const bool letter = symbol >= 'a' && symbol <= 'z';
    if (control && !alt && letter)
        return static_cast<uint16_t>(symbol - 'a' + 1);
    // Alt with Control is AltGr, whose characters come as text. Alt alone
    // may be AltGr too (the right Alt on Linux): its text, when one follows,
    // posts instead.
    if (alt && !control && symbol >= ' ' && symbol < 0x7F)
        return static_cast<uint16_t>(letter && shift ? symbol - 'a' + 'A' : symbol);
    return 0;
}

} // namespace

uint16_t modifierWordOf(uint16_t sdlModifiers) {
    uint16_t word = 0;
    if (sdlModifiers & KMOD_SHIFT)
        word |= shiftModifiers;
    if (sdlModifiers & KMOD_CTRL)
        word |= controlModifier;
    if (sdlModifiers & KMOD_ALT)
        word |= altModifier;
    return word;
}

void SdlInput::keyDown(const SDL_KeyboardEvent& key) {
    const KeyCodes codes = keyCodesOf(key.keysym);
    lastScanCode = codes.scanCode;
    lastModifiers = modifierWordOf(key.keysym.mod);
    textAlreadyPosted = false;
    if (codes.withoutCharacter) {
        BXIPostKey(keyData(codes.scanCode), 0, lastModifiers, 1);
        return;
    }
    if (uint16_t character = characterWithoutText(key.keysym)) {
        if ((lastModifiers & altModifier) && character >= ' ') {
            waitingCharacter = character;
            return;
        }
        BXIPostKey(keyData(codes.scanCode), character, lastModifiers, 1);
        textAlreadyPosted = true;
    }
}

void SdlInput::postWaitingKey() {
    if (waitingCharacter == 0)
        return;
    BXIPostKey(keyData(lastScanCode), waitingCharacter, lastModifiers, 1);
    waitingCharacter = 0;
}

void SdlInput::keyUp(const SDL_KeyboardEvent& key) {
    const KeyCodes codes = keyCodesOf(key.keysym);
    textAlreadyPosted = false;
    BXIPostKey(keyData(codes.scanCode), codes.virtualKey, modifierWordOf(key.keysym.mod), 0);
}

void SdlInput::text(const char* utf8) {
    waitingCharacter = 0; // the text is what the key typed
    if (textAlreadyPosted) {
        textAlreadyPosted = false;
        return;
    }
    for (char character : windows1252FromUtf8(utf8))
        BXIPostKey(keyData(lastScanCode), static_cast<uint8_t>(character), lastModifiers, 1);
}

void SdlInput::eventsDrained() {
    postWaitingKey();
}

void SdlInput::activated(int32_t x, int32_t y) {
    active = true;
    BXIPostMouseMove(x, y);
}

void SdlInput::deactivated() {
    active = false;
}

void SdlInput::handle(const SDL_Event& event) {
    if (event.type != SDL_TEXTINPUT)
        postWaitingKey();
    switch (event.type) {
    case SDL_KEYDOWN:
        keyDown(event.key);
        break;
    case SDL_KEYUP:
        keyUp(event.key);
        break;
    case SDL_TEXTINPUT:
        text(event.text.text);
        break;
    case SDL_MOUSEMOTION:
        // X11 still sends motion to a window in the background.
        if (active)
            BXIPostMouseMove(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int32_t button = event.button.button == SDL_BUTTON_LEFT     ? 0
                               : event.button.button == SDL_BUTTON_RIGHT  ? 1
                               : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
        if (button < 0)
            break;
        BXIPostMouseMove(event.button.x, event.button.y);
        BXIPostMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN ? 1 : 0);
        break;
    }
    default:
        break;
    }
}
