// FontText: a TextString with the font it is measured and drawn with (the
// system font unless another is given), and the text drawing of the toolkit:
// one line aligned in a rectangle and text wrapped at blanks over lines.
#pragma once

#include "toolkit/font.h"
#include "toolkit/rect.h"
#include "toolkit/text_string.h"

#include <cstdint>

class FontText : public TextString {
  public:
    // An empty text with the system font (makeDefault).
    FontText() : textFont(systemFont) {}
    // font null: the system font.
    explicit FontText(const char* chars, Font* font = nullptr);
    FontText(const char* chars, uint32_t n, Font* font);
    FontText(const FontText& other) = default;
    FontText& operator=(const FontText& other);

    static FontText makeDefault() { return FontText(); }
    static FontText copy(const FontText& other) { return FontText(other); }
    static FontText fromString(const TextString& text);
    static FontText withFont(Font* font);

    using TextString::assign;
    // Replaces the text; a non-null font also replaces the font.
    FontText& assign(const char* chars, Font* font);
    void setFont(Font* font) { textFont = font; }
    Font* font() const { return textFont; }

    int32_t width() const;
    int32_t height() const;
    // The text at (x, y) with pixels outside the glyphs left out; with a
    // mark index, that character once more in the mark colour.
    void drawLine(int32_t x, int32_t y, uint32_t penColour, int32_t markIndex = -1,
                  uint32_t markColour = 0xFFFFFFFF) const;
    // The same with the port's transfer mode and the back colour filled.
    void drawOpaqueLine(int32_t x, int32_t y, uint32_t penColour, uint32_t backColour, int32_t markIndex,
                        uint32_t markColour) const;

  private:
    Font* textFont;
};

// Alignment modes; other modes draw nothing.
constexpr int32_t alignLeft = 1;
constexpr int32_t alignCentre = 2;
constexpr int32_t alignRight = 3;
// No character marked.
constexpr int32_t noMark = -1;

// One line in r, centred vertically, aligned by mode, clipped to clip
// (emptyRect: to r); the port is clipped to its whole rectangle afterwards.
void drawTextInRect(const FontText& text, const Rect& r, int32_t mode, uint32_t penColour,
                    uint32_t backColour, bool opaque, int32_t markIndex, uint32_t markColour,
                    const Rect& clip);
// Transparent, no mark.
void drawTextInRectA(const FontText& text, const Rect& r, int32_t mode, uint32_t penColour, const Rect& clip);
// Opaque unless the back colour is -1 (0xFFFFFFFF).
void drawTextInRectB(const FontText& text, const Rect& r, int32_t mode, uint32_t penColour,
                     uint32_t backColour, int32_t markIndex, uint32_t markColour, const Rect& clip);

// Text wrapped at blanks (and broken inside words longer than a line) over
// the lines that fit in r; with clip emptyRect the block is centred vertically.
void drawWrappedText(const FontText& text, const Rect& r, int32_t mode, uint32_t penColour, const Rect& clip);
// The index of the first character that does not fit into r when the text is
// wrapped from its top; 0 when the whole text fits.
int32_t countWrappedLines(const FontText& text, const Rect& r);
// Where the second wrapped line begins: the length when the text fits on one
// line, 0 when it is empty or blank.
int32_t measureWrappedText(const FontText& text, const Rect& r);
