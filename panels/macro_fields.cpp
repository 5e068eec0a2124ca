// The macro editor's reading and writing of a macro's fields.
#include "panels/macro_fields.h"

#include "core/key_set.h"

#include <cstdio>
#include <cstring>

// The longest text, "f15", fills the three characters and leaves the terminator. Codes 16 to 31
// match neither branch and leave the text empty.
void macroKeyText(uint8_t key, char (&text)[macroKeyFieldLength + 1]) {
    std::memset(text, 0, sizeof text);
    if (key >= 1 && key <= lastMacroFunctionKey)
        std::snprintf(text, sizeof text, "f%u", static_cast<unsigned>(key));
    else if (key >= 0x20)
        text[0] = static_cast<char>(key);
}

// Only the first three characters count. "F12" is lowered to "f12" and gives 12; "f16" is out of
// range and "f1x" is no number, so both give the letter 'f', as does "f" alone.
uint8_t parseMacroKey(const char* text) {
    char lowered[macroKeyFieldLength + 1] = {};
    for (size_t i = 0; i < macroKeyFieldLength && text && text[i]; ++i) {
        const char c = text[i];
        lowered[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const size_t length = std::strlen(lowered);
    if (length > 1 && lowered[0] == 'f') {
        int32_t number = 0;
        bool digits = true;
        for (size_t i = 1; i < length; ++i) {
            if (lowered[i] < '0' || lowered[i] > '9')
                digits = false;
            else
                number = number * 10 + (lowered[i] - '0');
        }
        if (digits && number >= 1 && number <= lastMacroFunctionKey)
            return static_cast<uint8_t>(number);
    }
    return static_cast<uint8_t>(lowered[0]);
}

namespace {

// Clears the whole field first, so no rest of a longer old text remains. The terminator comes from
// those zeros, which needs a limit below the field's size. A null text leaves the field empty.
void copyField(char* target, size_t size, size_t limit, const char* text) {
    std::memset(target, 0, size);
    const size_t length = text ? std::strlen(text) : 0;
    std::memcpy(target, text ? text : "", length < limit ? length : limit);
}

} // namespace

void storeMacroFields(Macro& macro, const MacroFields& fields) {
    copyField(macro.name, sizeof macro.name, macroNameLength, fields.name);
    // A null command skips the copy; an empty one would clear the stored command.
    if (fields.command)
        copyField(macro.command, sizeof macro.command, macroCommandLength, fields.command);
    macro.key = parseMacroKey(fields.key);
    macro.ctrl = fields.ctrl;
    macro.alt = fields.alt;
    macro.shift = fields.shift;
    macro.autoReturn = fields.autoReturn;
    macro.targetLock = fields.targetLock;
    macro.needsPath = fields.needsPath;
}
