// The fallback to the kernel's built-in font.
#include "panels/usable_font.h"

#include "toolkit/font.h"

const Font* usableFont(const Font* font) {
    // A font without data measures and draws with the kernel's own font.
    static const Font builtIn(nullptr, 0);
    if (font && font->hasData() && font->lineHeight() > 0 && font->maxCharWidth() > 0)
        return font;
    return &builtIn;
}
