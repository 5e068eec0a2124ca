// Unpacking of record type tags.
#include "resources/resource_tag.h"

std::string tagText(uint32_t tag) {
    std::string text(4, '\0');
    for (int shift = 0; shift < 4; ++shift)
        text[shift] = static_cast<char>((tag >> (8 * shift)) & 0xff);
    return text;
}
