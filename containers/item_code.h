// Item codes: two characters in 16 bits, the first in the low byte. The code
// is also the number of the item's pictures.
#pragma once

#include <cstdint>

constexpr uint16_t makeItemCode(char first, char second) {
    return static_cast<uint16_t>(static_cast<uint8_t>(first) | static_cast<uint8_t>(second) << 8);
}

// Two blanks: the empty slot.
constexpr uint16_t emptyItemCode = makeItemCode(' ', ' ');
// The special sack item whose arrival and departure sound in the sack.
constexpr uint16_t specialSackItemCode = makeItemCode('c', 'x');
constexpr uint16_t coinItemCode = makeItemCode('2', 'x');
constexpr uint16_t corpseItemCode = makeItemCode('=', 'x');
