// Conversion between UTF-8 and Windows-1252 through the table of its
// 0x80-0x9F block (the rest of the code page is Latin-1).
#include "frontend/host/windows1252.h"

#include <cstdint>

namespace {

// Code points of bytes 0x80 to 0x9F; 0 where the code page has no character.
constexpr char32_t upperBlock[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t codePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return upperBlock[byte - 0x80];
    return byte;
}

// The byte of code point, or -1 when the code page lacks it.
int byteOf(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    for (int index = 0; index < 32; ++index)
        if (upperBlock[index] == codePoint && codePoint != 0)
            return 0x80 + index;
    return -1;
}

void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

std::string windows1252FromUtf8(std::string_view text) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        int length = lead < 0x80         ? 1
                     : (lead >> 5) == 6  ? 2
                     : (lead >> 4) == 14 ? 3
                     : (lead >> 3) == 30 ? 4
                                         : 0;
        if (length == 0 || at + length > text.size()) {
            ++at; // a stray continuation byte or a cut sequence
            continue;
        }
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        bool wellFormed = true;
        for (int index = 1; index < length; ++index) {
            const auto next = static_cast<unsigned char>(text[at + index]);
            wellFormed = wellFormed && (next & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        at += wellFormed ? length : 1;
        if (!wellFormed)
            continue;
        if (int byte = byteOf(codePoint); byte >= 0)
            out += static_cast<char>(byte);
    }
    return out;
}

std::string utf8FromWindows1252(std::string_view text) {
    std::string out;
    for (char c : text)
        if (char32_t codePoint = codePointOf(static_cast<unsigned char>(c)); codePoint != 0 || c == 0)
            appendUtf8(out, codePoint);
    return out;
}
