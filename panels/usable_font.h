// The font a widget measures and draws with: the given one, or the kernel's
// built-in font where the given one is missing, empty or has no height or
// width (so no line count or character count divides by zero).
#pragma once

class Font;

const Font* usableFont(const Font* font);
