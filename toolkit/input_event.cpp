// InputEvent filling.
#include "toolkit/input_event.h"

#include <cstring>

// Holds the button state that press and release tests compare with, and fills a whole event in one
// call, zeroing the payload when no address is given.
uint16_t previousEventButtons = 0;

void InputEvent::set(uint16_t eventTime, uint8_t eventKind, uint8_t key, uint16_t modifiers,
                     uint16_t heldButtons, int16_t px, int16_t py, const void* payloadAddress) {
    time = eventTime;
    kind = eventKind;
    keyCode = key;
    modifierBits = modifiers;
    buttons = heldButtons;
    x = px;
    y = py;
    if (payloadAddress)
        std::memcpy(payload, payloadAddress, sizeof payload);
    else
        payload[0] = payload[1] = 0;
}
