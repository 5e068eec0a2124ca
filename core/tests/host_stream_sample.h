// A synthetic host session that holds every letter of the protocol at least
// once, message by message: the property test cuts it into packets, the
// benchmark repeats it, and the fuzz seeds are made from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostsample {

using Bytes = std::vector<uint8_t>;

// Appends the closing zero that a std::string does not hand over with its characters: "Orc"
// becomes 4F 72 63 00. Text that is sent with a length or in a fixed width must therefore be
// written out as plain bytes instead.
inline Bytes text(const std::string& characters) {
    Bytes bytes(characters.begin(), characters.end());
    bytes.push_back(0);
    return bytes;
}

// Puts the parts together in order with nothing between them, so that one message can mix literal
// bytes with text().
inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// One message per element, each starting with its letter.
inline std::vector<Bytes> messages() {
    // The letter and 81 values, 82 bytes in all. The values run from 0 to 80, each different from
    // its neighbours, so a cell that is skipped or read twice changes what follows.
    Bytes cellFlags{'h'};
    for (int cell = 0; cell < 81; ++cell)
        cellFlags.push_back(static_cast<uint8_t>(cell));
    Bytes light{'9'};
    // The count comes first here: 81 bytes of value 5, not 5 bytes of value 81. With the letter
    // before them and the 16 bytes after them the message is 98 bytes long.
    light.insert(light.end(), 81, 5);
    light.insert(light.end(), {2, 1, 2, 3, 4, 5, 6, 7, 8, 1, 9, 8, 7, 6, 5, 4});
    Bytes attributes{'F', 0x2E};
    // Fifty bytes of value 12 after the two leading ones, 52 in all. The block has no terminator,
    // so its size must match what the parser takes for this message, or the next letter is read as
    // data.
    attributes.insert(attributes.end(), 50, 12);
    Bytes effects{'F', 0x44};
    effects.insert(effects.end(), 32, 1);
    // Every entry must be complete in itself, because the parser test expects the parser to be
    // idle after each one. The ends are marked in different ways: text() closes with a zero, while
    // the '5' entry gives 0x00 0x05 ahead of the five letters of Hello and has no zero after them.
    // The name in the 'F' 0x45 entry is filled up with zeros to 15 bytes. Values are constants in
    // braces, so one that does not fit a byte fails to compile.
    return {
        {'T', 0x12, 0x34, 0x21, 0xA5, 0x2B, 0xFF, 0x36, 0x21, 0x30, 0xA9, 0x00},
        {'U', 0x40, 0x21, 0x3A, 0xA4, 0x00},
        {'A', 0x2B, 0x01, 0x02},
        {'a', 0x2B, 0x2C, 0x00},
        {'G', 0x2C, 0x03, 0x04},
        {'g', 0x2C, 0x00},
        {'V', 0x2D, 0x05, 0x06},
        {'v', 0x2D, 0x00},
        {'W', 0x3D, 0x21, 0x21, 0x2D, 0x2E, 0x00},
        {'w', 0x2E, 0x00},
        {'o', 0x20, 0x05, 0x21, 0x06, 0x00},
        {'X', 0x55, 0x66, 0x30, 0x31, 0x00},
        {'x', 0x30, 0x00},
        {'I', 0x29, 0x2F, 0x20, 0x41, 0x42, 0x00},
        {'i', 0x29, 0x41, 0x42, 0x00},
        cellFlags,
        light,
        join({{'C', 0x23, 0x2B, 0x01, 0x02, 0x41, 0x84, 0x21, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x05, 0x01,
               0x80, 0x34},
              text("Orc")}),
        {'C', 0x24, 0x00},
        {'M', 0x22, 0x23, 0x2C, 0x01, 0x02, 0x70, 0x21, 0x20, 0x00},
        {'m', 0x02, 0x01, 0x02, 0x03, 0x04, 0xFF},
        {'c', 0x01, 0x01, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0},
        {'c', 0x03, 5, 0, 0, 0, 7},
        {'P', 0x44, 0xAD},
        join({{'F', 0x20}, text("57")}),
        {'F', 0x21, 0x00},
        join({{'F', 0x27}, text("12.5")}),
        {'F', 0x28, 0x25},
        join({{'F', 0x29}, text("40")}),
        join({{'F', 0x2A}, text("3")}),
        join({{'F', 0x2B}, text("60")}),
        join({{'F', 0x2C}, text("45")}),
        join({{'F', 0x2D}, {'Z', 'a', 'p', '-', '3', ':', 0x05, 0x0A, 0xFF, 0x00}}),
        attributes,
        {'F', 0x32, 0x41, 0x42},
        {'F', 0x41, 0x01},
        {'F', 0x42, 0x00},
        {'F', 0x43, 0x00, 0x0F},
        effects,
        join({{'F', 0x45}, {'A', 'r', 'a', 'g', 'o', 'r', 'n', 0, 0, 0, 0, 0, 0, 0, 0}}),
        {'F', 0x46, 0x02},
        {'F', 0x47, 0x02, 0x03, 0x04},
        {'F', 0x48, 0x00, 0x04, 0x01, 0x00, 0x00, 0x00},
        {'f', 0x21, 0x41, 0x42},
        {'O', 0x01, 0x01, 0x41, 0x42, 0x02, 0x00, 0x00, 0x00},
        {'O', 0x02, 0x01, 0x41, 0x42, 0x00},
        {'O', 0x03, 0x02, 0x41, 0x42, 0x00},
        {'O', 0x04, 0x03, 0x41, 0x42, 0x00},
        join({{'O', 0x06}, text("125")}),
        join({{'O', 0x05}, text("3")}),
        {'L', 0x01, 0x01, 0x41, 0x42, 0x02, 0x00},
        {'l', 0x02, 0x09, 0x41, 0x42, 0x01, 0x00},
        {'p', 0x41, 0x42, 0x00, 0x00, 0x00, 0x64, 0x00},
        {'0', 'R', 0x10, 0x27, 0x00, 0x00},
        {'2', 0, 0, 0, 0, 0, 0, 0, 5},
        {'3', 0x05, 0x02, 0x19},
        join({{'Q', 0x02, 1, 0, 0, 0, 2, 0, 0, 0}, text("Deposit?"), text("Leave"), text("Yes"), text("No")}),
        {'n', 0x00, 0x01, 0x02, 0x01, 0x03, 0x41, 0x42},
        join({{'D'}, text("Welcome to the town.")}),
        {'d', 0x03, 0x07, 0x00},
        join({{'1'}, text("A notice")}),
        join({{'5', 0x00, 0x05}, {'H', 'e', 'l', 'l', 'o'}}),
        {'6', 0x00, 0x15},
        join({{'7', 0x01, 0x27, 0x10}, text("a guard")}),
        {'7', 0x02, 0x00, 0x05},
        join({{'8', 0x01}, text("first"), text("second")}),
        {'S', 0x00, 0x0B, 0xB9, 1, 2, 3},
        {'S', 0x01, 0x00, 0x03, 0, 0, 0},
        {'4', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
        {'B'},
        {'b'},
        {'r'},
        {'N'},
        {'e'},
        {'E', 0x1B, 0x00},
    };
}

// The messages follow each other without separators or lengths, so a parser finds each new letter
// only by having taken the one before it exactly. The vector is built afresh on each call, with
// the same bytes every time.
inline Bytes session() {
    Bytes bytes;
    for (const Bytes& message : messages())
        bytes.insert(bytes.end(), message.begin(), message.end());
    return bytes;
}

} // namespace hostsample
