// InputEvent, the toolkit's form of one input event, and the KeyCode
// numbering it carries.
#pragma once

#include "toolkit/rect.h"

#include <cstdint>

// Characters are ASCII with letters in lower case; these keys have none.
namespace KeyCode {
constexpr uint8_t backspace = 0x08;
constexpr uint8_t tab = 0x09;
constexpr uint8_t enter = 0x0d;
constexpr uint8_t escape = 0x1b;
constexpr uint8_t f1 = 0x80; // F1 to F10 are 0x80 to 0x89
constexpr uint8_t f10 = 0x89;
constexpr uint8_t f11 = 0x8a;
constexpr uint8_t f12 = 0x8b;
constexpr uint8_t up = 0x8c;
constexpr uint8_t pageUp = 0x8d;
constexpr uint8_t right = 0x8e;
constexpr uint8_t pageDown = 0x8f;
constexpr uint8_t down = 0x90;
constexpr uint8_t end = 0x91;
constexpr uint8_t left = 0x92;
constexpr uint8_t home = 0x93;
constexpr uint8_t insert = 0x94;
constexpr uint8_t deleteKey = 0xe0;
} // namespace KeyCode

// Kind bits, as the kernel's event record has them.
constexpr uint8_t inputMotion = 1;
constexpr uint8_t inputButtonDown = 2;
constexpr uint8_t inputButtonUp = 4;
constexpr uint8_t inputKeyDown = 8;
constexpr uint8_t inputKeyUp = 16;
constexpr uint8_t inputApplication = 32;
// Modifier bits: both shift keys, control, alt.
constexpr uint16_t modifierShiftLeft = 1;
constexpr uint16_t modifierShiftRight = 2;
constexpr uint16_t modifierControl = 4;
constexpr uint16_t modifierAlt = 8;
// Button bits.
constexpr uint16_t buttonLeft = 1;
constexpr uint16_t buttonRight = 2;

// The buttons of the event before the current one; the event manager updates
// it after handling each event, and the button predicates compare with it.
extern uint16_t previousEventButtons;

struct InputEvent {
    uint16_t time = 0;
    uint8_t kind = 0;
    uint16_t keyCode = 0; // stored from one byte
    uint16_t modifierBits = 0;
    uint16_t buttons = 0;
    int16_t x = 0;
    int16_t y = 0;
    uint16_t payload[2] = {0, 0}; // of an application event

    void clear() { *this = InputEvent{}; }
    // The 4-byte payload is copied from payloadAddress (zeros when null).
    void set(uint16_t eventTime, uint8_t eventKind, uint8_t key, uint16_t modifiers, uint16_t heldButtons,
             int16_t px, int16_t py, const void* payloadAddress);

    bool isMotion() const { return kind & inputMotion; }
    bool isButton() const { return kind & (inputButtonDown | inputButtonUp); }
    bool isKey() const { return kind & inputKeyDown; }
    bool isKeyDown() const { return kind & inputKeyDown; }
    bool isKeyUp() const { return kind & inputKeyUp; }
    bool isHostEvent() const { return kind & inputApplication; }

    // Against previousEventButtons.
    bool leftPressed() const { return (buttons & buttonLeft) && !(previousEventButtons & buttonLeft); }
    bool leftReleased() const { return !(buttons & buttonLeft) && (previousEventButtons & buttonLeft); }
    bool rightPressed() const { return (buttons & buttonRight) && !(previousEventButtons & buttonRight); }
    bool rightReleased() const { return !(buttons & buttonRight) && (previousEventButtons & buttonRight); }

    bool shiftDown() const { return modifierBits & (modifierShiftLeft | modifierShiftRight); }
    bool ctrlDown() const { return modifierBits & modifierControl; }
    bool altDown() const { return modifierBits & modifierAlt; }
    uint16_t modifiers() const { return modifierBits; }

    uint8_t key() const { return static_cast<uint8_t>(keyCode); }
    Point position() const { return {x, y}; }
    const uint16_t* data() const { return payload; }
    uint32_t dataWord() const { return payload[0] | uint32_t{payload[1]} << 16; }
};
