// FontText, text in rectangles and wrapped text.
#include "toolkit/font_text.h"

#include "graphics/grafport.h"
#include "graphics/pen.h"
#include "graphics/text.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/screen_cursor.h"

#include <algorithm>

namespace {

constexpr char blank = 0x20;
constexpr char lineEnd = 0x0D;
constexpr int16_t transparentTextOp = 16;

// Half of the room left over, rounded up; 0 when there is none.
int32_t centringOffset(int32_t room, int32_t used) {
    return room <= used ? 0 : (room - used + 1) / 2;
}

// One line of wrapped text from a position, by the shared breaking rule.
struct WrappedLine {
    bool exists = false;    // false: only blanks were left
    int32_t start = 0;      // first character of the line
    int32_t end = 0;        // one past its last character
    int32_t next = -1;      // where the next line starts, -1 after the text's last line
    bool full = false;      // the width was reached, or a line end taken
    int32_t lastBreak = -1; // the last blank or line end taken
    int32_t lastTaken = -1; // the last character taken
    int32_t reached = 0;    // one past the last character taken
};

// The advance of every character code with a font, measured once for a
// whole wrapping walk; characters the font lacks have no width.
struct CharWidths {
    explicit CharWidths(const Font* font) {
        selectFont(font);
        for (int32_t c = 0; c < 256; ++c)
            widths[c] = std::max(CharWidth(static_cast<char>(c)), 0);
    }
    int32_t operator()(char c) const { return widths[static_cast<uint8_t>(c)]; }
    int32_t widths[256];
};

WrappedLine breakLine(const CharWidths& widthOf, const char* text, int32_t length, int32_t position,
                      int32_t width) {
    WrappedLine line;
    while (position < length && text[position] == blank)
        ++position;
    if (position >= length || width < 1)
        return line;
    line.exists = true;
    line.start = position;
    int32_t sum = 0;
    bool endedAtLineEnd = false;
    while (position < length && sum < width) {
        const char c = text[position];
        sum += widthOf(c);
        if (c == blank || c == lineEnd)
            line.lastBreak = position;
        line.lastTaken = position++;
        if (c == lineEnd) {
            endedAtLineEnd = true;
            break;
        }
    }
    line.reached = position;
    line.full = sum >= width || endedAtLineEnd;
    if (!line.full) {
        line.end = position;
        line.next = position < length ? position : -1;
    } else if (line.lastBreak >= 0) {
        line.end = line.lastBreak;
        line.next = line.lastBreak + 1;
    } else if (line.lastTaken > line.start) {
        // The character that passed the width starts the next line.
        line.end = line.lastTaken;
        line.next = line.lastTaken;
    } else {
        // Narrower than one character: it keeps its line by itself.
        line.end = line.lastTaken + 1;
        line.next = line.lastTaken + 1;
    }
    if (line.next >= length)
        line.next = -1;
    return line;
}

int32_t textLength(const FontText& text) {
    return static_cast<int32_t>(text.length());
}

} // namespace

FontText::FontText(const char* chars, Font* font) : TextString(chars), textFont(font ? font : systemFont) {}

FontText::FontText(const char* chars, uint32_t n, Font* font)
    : TextString(chars, n), textFont(font ? font : systemFont) {}

FontText& FontText::operator=(const FontText& other) {
    TextString::assign(other);
    textFont = other.textFont;
    return *this;
}

FontText FontText::fromString(const TextString& text) {
    return FontText(text.chars(), text.length(), nullptr);
}

FontText FontText::withFont(Font* font) {
    FontText text;
    text.textFont = font;
    return text;
}

FontText& FontText::assign(const char* chars, Font* font) {
    assignChars(chars);
    if (font)
        textFont = font;
    return *this;
}

int32_t FontText::width() const {
    if (textFont)
        return textFont->textWidth(chars());
    Font none(nullptr, 0);
    return none.textWidth(chars());
}

int32_t FontText::height() const {
    if (textFont)
        return textFont->lineHeight();
    Font none(nullptr, 0);
    return none.lineHeight();
}

namespace {

// The mark: the characters before it measured, that one drawn again.
void drawMark(const FontText& text, int32_t x, int32_t y, int32_t markIndex, uint32_t markColour) {
    if (markIndex == noMark || markIndex < 0 || markIndex >= textLength(text))
        return;
    MoveTo(static_cast<int16_t>(x + TextWidth(text.chars(), 0, markIndex)), static_cast<int16_t>(y));
    PenColor(markColour);
    DrawChar(text.chars()[markIndex]);
}

// The line at (x, y): with pixels outside the glyphs left out when no back
// colour is given, else with the port's transfer mode over the back colour.
void drawTextLine(const FontText& text, int32_t x, int32_t y, uint32_t penColour, const uint32_t* backColour,
                  int32_t markIndex, uint32_t markColour) {
    if (text.isEmpty())
        return;
    selectFont(text.font());
    MoveTo(static_cast<int16_t>(x), static_cast<int16_t>(y));
    PenColor(penColour);
    if (backColour)
        BackColor(*backColour);
    else
        RasterOp(transparentTextOp);
    DrawString(text.chars());
    drawMark(text, x, y, markIndex, markColour);
    if (!backColour)
        RasterOp(0);
}

} // namespace

void FontText::drawLine(int32_t x, int32_t y, uint32_t penColour, int32_t markIndex,
                        uint32_t markColour) const {
    drawTextLine(*this, x, y, penColour, nullptr, markIndex, markColour);
}

void FontText::drawOpaqueLine(int32_t x, int32_t y, uint32_t penColour, uint32_t backColour,
                              int32_t markIndex, uint32_t markColour) const {
    drawTextLine(*this, x, y, penColour, &backColour, markIndex, markColour);
}

void drawTextInRect(const FontText& text, const Rect& r, int32_t mode, uint32_t penColour,
                    uint32_t backColour, bool opaque, int32_t markIndex, uint32_t markColour,
                    const Rect& clip) {
    const int32_t textHeight = text.height(), textWidth = text.width();
    grafport* port = currentPort();
    const Rect& shown = clip == emptyRect ? r : clip;
    setPortClip(port, shown);
    if (screenCursor)
        screenCursor->protect(shown);
    const int32_t dy = centringOffset(r.height(), textHeight);
    const int32_t dx = centringOffset(r.width(), textWidth);
    const int32_t y = r.top + dy;
    int32_t x = 0;
    bool drawn = true;
    switch (mode) {
    case alignLeft:
        x = r.left;
        break;
    case alignCentre:
        x = r.left + dx;
        break;
    case alignRight:
        x = r.right - textWidth + 1;
        break;
    default:
        drawn = false;
    }
    if (drawn) {
        if (opaque)
            text.drawOpaqueLine(x, y, penColour, backColour, markIndex, markColour);
        else
            text.drawLine(x, y, penColour, markIndex, markColour);
    }
    if (screenCursor)
        screenCursor->release();
    ClipRect(nullptr);
}

void drawTextInRectA(const FontText& text, const Rect& r, int32_t mode, uint32_t penColour,
                     const Rect& clip) {
    drawTextInRect(text, r, mode, penColour, 0, false, noMark, 0xFFFFFFFF, clip);
}

void drawTextInRectB(const FontText& text, const Rect& r, int32_t mode, uint32_t penColour,
                     uint32_t backColour, int32_t markIndex, uint32_t markColour, const Rect& clip) {
    drawTextInRect(text, r, mode, penColour, backColour, backColour != 0xFFFFFFFF, markIndex, markColour,
                   clip);
}

void drawWrappedText(const FontText& text, const Rect& r, int32_t mode, uint32_t penColour,
                     const Rect& clip) {
    const char* chars = text.chars();
    const int32_t length = textLength(text);
    const int32_t lineHeight = text.height();
    const int32_t width = r.width();
    const CharWidths widths(text.font());
    int32_t lines = 0;
    for (WrappedLine line = breakLine(widths, chars, length, 0, width); line.exists;
         line = line.next < 0 ? WrappedLine{} : breakLine(widths, chars, length, line.next, width))
        ++lines;
    while (lines > 0 && lines * lineHeight > r.height())
        --lines;
    int32_t top = clip == emptyRect ? r.top + (r.height() - lines * lineHeight) / 2 - 1 : r.top;
    int32_t position = 0;
    while (position >= 0) {
        if (top + lineHeight > r.bottom)
            break;
        const WrappedLine line = breakLine(widths, chars, length, position, width);
        if (!line.exists)
            break;
        const FontText piece(chars + line.start, static_cast<uint32_t>(line.end - line.start), text.font());
        drawTextInRectA(piece, Rect::fromOriginSize(r.left, top, width, lineHeight), mode, penColour, clip);
        top += lineHeight;
        position = line.next;
    }
}

int32_t countWrappedLines(const FontText& text, const Rect& r) {
    const char* chars = text.chars();
    const int32_t length = textLength(text);
    const int32_t lineHeight = text.height();
    const int32_t width = r.width();
    const CharWidths widths(text.font());
    int32_t top = r.top;
    int32_t position = 0;
    while (true) {
        const WrappedLine line = breakLine(widths, chars, length, position, width);
        if (!line.exists)
            return 0;
        top += lineHeight;
        if (top + lineHeight > r.bottom) {
            const int32_t answer = !line.full            ? line.reached
                                   : line.lastBreak >= 0 ? line.lastBreak
                                                         : line.lastTaken;
            return answer >= 0 && answer < length ? answer : 0;
        }
        if (line.next < 0)
            return 0;
        // Before the last line that fits, a word broken at the width keeps
        // its last character taken on its line.
        position = line.full && line.lastBreak < 0 ? line.lastTaken + 1 : line.next;
        if (position >= length)
            return 0;
    }
}

int32_t measureWrappedText(const FontText& text, const Rect& r) {
    const WrappedLine line = breakLine(CharWidths(text.font()), text.chars(), textLength(text), 0, r.width());
    if (!line.exists)
        return 0;
    return line.next < 0 ? textLength(text) : line.next;
}
