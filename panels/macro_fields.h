// What the macro editor shows of a macro and writes back: the name, the
// command (a user macro's only), the key and the six flags. The key field
// shows the function key codes 1 to 15 as "f1" to "f15" and any other key as
// its character; what the player types is read back the same way.
#pragma once

#include <cstddef>
#include <cstdint>

struct Macro;

// The key record holds codes 1 to 15 for F1 to F15, though only F1 to F12
// exist on the keyboard.
constexpr uint8_t lastMacroFunctionKey = 15;
constexpr size_t macroKeyFieldLength = 3;
// The record's command field with its terminator.
constexpr size_t macroCommandLength = 79;
constexpr size_t macroNameLength = 15;

// The key field's text for a stored key: "f1".."f15", the character, or
// empty (no key, or a code the editor does not offer).
void macroKeyText(uint8_t key, char (&text)[macroKeyFieldLength + 1]);
// Lowered (A to Z only); "f" and a decimal 1 to 15 give that code, else
// the first character, or 0 for an empty text.
uint8_t parseMacroKey(const char* text);

struct MacroFields {
    const char* name = "";
    const char* command = nullptr; // null: a system macro keeps its command
    const char* key = "";
    uint8_t ctrl = 0, alt = 0, shift = 0, autoReturn = 0, targetLock = 0, needsPath = 0;
};

// The fields into the macro: the name cut to 15 characters, the command to 79.
void storeMacroFields(Macro& macro, const MacroFields& fields);
