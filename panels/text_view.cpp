// The text view: wrapping, aligning and drawing glyph pictures.
#include "panels/text_view.h"

#include "core/game_archive.h"
#include "resources/record_types.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"

#include <algorithm>
#include <cstring>

// clang-format off
const int32_t glyphWidthTable[2][128] = {
    {
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        4, 3, 5, 8, 7, 12, 14, 2, 4, 4, 5, 7, 3, 4, 3, 7,                 // 32 to 47
        8, 6, 7, 7, 8, 7, 7, 7, 7, 7,                                     // digits
        4, 3, 7, 7, 7, 5, 12,                                             // 58 to 64
        12, 11, 11, 12, 9, 9, 11, 13, 6, 6, 13, 9, 15, 13, 12, 10, 12, 11, 8, 11, 13, 12, 17, 12, 11, 8,
        3, 7, 4, 10, 8, 3,                                                // 91 to 96
        7, 8, 6, 9, 6, 6, 8, 9, 5, 4, 8, 5, 13, 9, 7, 8, 8, 7, 5, 5, 9, 8, 11, 9, 8, 6,
        5, 1, 5, 7, 13,                                                   // 123 to 127
    },
    {
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 7, 4, 7,                  // 32 to 47
        10, 8, 10, 10, 12, 10, 10, 10, 10, 10,                            // digits
        0, 0, 0, 0, 0, 9, 0,                                              // 58 to 64
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0,
    },
};
// clang-format on

namespace {

// The same number spaces the fonts' pictures in the archive and bounds a row of glyphWidthTable,
// so charWidth and drawGlyphs rely on both staying 128.
constexpr int32_t glyphsPerFont = 128;

int32_t fontTag() {
    return archiveTagHandle(ArchiveTag::font);
}

} // namespace

// Loading the picture of code 0 gives pictureHeight an answer before any character is drawn. A
// widthRow other than 1 becomes row 0, which keeps the table index in range.
TextView::TextView(int32_t glyphFont, Picture* backdropPicture, int32_t alignment, int32_t widthRow)
    : glyph(new SafePicture(gameArchive.get(), fontTag(), static_cast<uint16_t>(glyphFont * glyphsPerFont))),
      fontNumber(glyphFont), backdrop(backdropPicture), align(alignment), row(widthRow == 1 ? 1 : 0) {}

TextView::~TextView() {
    delete glyph;
}

// Null is stored as an empty text and still counts as set. A view that is not showing keeps the
// text for its next draw.
void TextView::setText(const char* text) {
    content = text ? text : "";
    textSet = true;
    if (!isShowing())
        return;
    // Remembered so that the caller's later drawing goes to the same port, whatever refresh and
    // draw leave selected.
    grafport* previous = currentPort();
    refresh();
    draw(boundsRect);
    selectPort(previous);
}

// Nothing is redrawn here; the new picture appears at the next draw. The old one is handed back
// because the view never deletes a backdrop.
Picture* TextView::setBackdrop(Picture* picture) {
    Picture* previous = backdrop;
    backdrop = picture;
    return previous;
}

// Reads whichever glyph drawGlyphs loaded last, so wrapping and centring count on the pictures of
// a font sharing one height.
int32_t TextView::pictureHeight() const {
    return glyph ? glyph->height() : 0;
}

int32_t TextView::charWidth(uint8_t character) const {
    // Codes outside the table draw and measure as nothing.
    return character < glyphsPerFont ? glyphWidthTable[row][character] + 1 : 0;
}

// In row 0 "to" measures (5 + 1 + 1) + (7 + 1 + 1) = 16, while drawing it advances 14. A negative
// start does not move the end: start -2 with count 5 covers characters 0 to 2.
int32_t TextView::measure(int32_t start, int32_t count, const char* text) const {
    const char* measured = text ? text : content.c_str();
    const int32_t length = static_cast<int32_t>(std::strlen(measured));
    int32_t width = 0;
    for (int32_t i = std::max(start, 0); i < length && i < start + count; ++i) {
        const int32_t advance = charWidth(static_cast<uint8_t>(measured[i]));
        if (advance > 0)
            width += advance + 1;
    }
    return width;
}

// Repaints the whole view whatever area is asked for. The backdrop is cut with boundsRect itself,
// so it must use the same coordinates as the view.
void TextView::draw(const Rect&) {
    if (boundsRect.isEmpty())
        return;
    grafport* port = currentPort();
    setPortClip(port, boundsRect);
    if (backdrop) {
        if (Picture* part = backdrop->clone(boundsRect)) {
            drawPicture(part, boundsRect.left, boundsRect.top, 0);
            delete part;
        }
    }
    if (textSet) {
        // Passing the port's bounds as the clip makes drawWrapped start at the top instead of
        // centring the lines vertically.
        Rect whole;
        portBounds(port, whole);
        drawWrapped(boundsRect, align, whole);
    }
    setPortClip(port, emptyRect);
}

// Adds up advances until the width is reached, then goes back to the last blank. In row 0 with
// width 20, "to be" reaches 19 after the blank and 28 after the b, so the line is "to" and index
// moves to the b.
bool TextView::nextLine(const std::string& text, int32_t width, size_t& index, size_t& start,
                        size_t& length) const {
    while (index < text.size() && text[index] == ' ')
        ++index;
    if (index >= text.size())
        return false;
    start = index;
    int32_t used = 0;
    size_t candidate = std::string::npos;
    bool carriageReturn = false;
    while (used < width && index < text.size()) {
        const char c = text[index];
        // A carriage return is also a break position, so it is left out of the line and stepped
        // over. Two in a row give an empty line between them.
        if (c == ' ' || c == '\r')
            candidate = index;
        used += charWidth(static_cast<uint8_t>(c));
        ++index;
        if (c == '\r') {
            carriageReturn = true;
            break;
        }
    }
    // Reaching the width exactly already breaks the line, even at the end of the text: "to be"
    // advances 35 in row 0, so it needs a width of 36 to stay whole.
    if (used >= width || carriageReturn) {
        if (candidate != std::string::npos) {
            length = candidate - start;
            index = candidate + 1;
        } else {
            // The character that passed the width begins the next line, but
            // a line takes at least one character.
            index = std::max(index - 1, start + 1);
            length = index - start;
        }
    } else {
        length = text.size() - start;
    }
    return true;
}

// Wraps the text twice with the same nextLine: once to count lines for the vertical centring, once
// to draw them. The alignment is stored, so later calls of draw use it too.
void TextView::drawWrapped(const Rect& r, int32_t alignment, const Rect& clip) {
    align = alignment;
    const int32_t lineHeight = pictureHeight();
    const int32_t width = r.width();
    size_t index = 0, start = 0, length = 0;
    int32_t count = 0;
    while (nextLine(content, width, index, start, length))
        ++count;
    // Lines that will not fit must not enter the centring. With height 50, three lines of 12 start
    // at (50 - 36) / 2 - 1 = 6 below the top.
    while (count > 0 && count * lineHeight > r.height())
        --count;
    int32_t top = r.top;
    if (clip == emptyRect)
        top = r.top + (r.height() - count * lineHeight) / 2 - 1;
    index = 0;
    bool first = true;
    while (nextLine(content, width, index, start, length)) {
        // The first line is drawn even when it is taller than r; each later one must end by
        // r.bottom.
        if (!first && top + lineHeight - 1 > r.bottom)
            break;
        const std::string line = content.substr(start, length);
        drawAligned(line.c_str(), Rect::fromOriginSize(r.left, top, width, lineHeight), alignment, clip);
        top += lineHeight;
        first = false;
    }
}

// Sets its own clip, replacing the one draw set for the backdrop, and leaves emptyRect as the
// port's clip afterwards.
void TextView::drawAligned(const char* text, const Rect& line, int32_t alignment, const Rect& clip) {
    const int32_t width = measure(0, static_cast<int32_t>(std::strlen(text)), text);
    align = alignment;
    grafport* port = currentPort();
    setPortClip(port, clip == emptyRect ? line : clip);
    const int32_t lineHeight = pictureHeight();
    // Spare space is halved and rounded up, so 5 spare pixels shift the text by 3. Text too large
    // for the line keeps a shift of 0.
    int32_t dy = 0, dx = 0;
    if (line.height() > lineHeight)
        dy = (line.height() - lineHeight) / 2 + (line.height() - lineHeight) % 2;
    if (line.width() > width)
        dx = (line.width() - width) / 2 + (line.width() - width) % 2;
    switch (alignment) {
    case 0:
    case 1:
        drawGlyphs(text, line.left, line.top + dy);
        break;
    case 2:
        drawGlyphs(text, line.left + dx, line.top + dy);
        break;
    case 3:
        drawGlyphs(text, line.right - width + 1, line.top + dy);
        break;
    default:
        break;
    }
    setPortClip(port, emptyRect);
}

// One picture object serves every character: each is loaded into glyph, drawn, and replaced by the
// next.
int32_t TextView::drawGlyphs(const char* text, int32_t x, int32_t y) {
    int32_t advance = 0;
    for (const char* c = text; *c; ++c) {
        // The cast matters where char is signed: a code above 127 would be negative and slip past
        // the range test below.
        const auto code = static_cast<uint8_t>(*c);
        if (code >= glyphsPerFont)
            continue;
        // Font 2 and "A" (65) give picture 2 * 128 + 65 = 321. The 16-bit number has room for
        // fonts 0 to 511.
        loadPicture(glyph, gameArchive.get(), fontTag(),
                    static_cast<uint16_t>(fontNumber * glyphsPerFont + code));
        drawPicture(glyph, x + advance, y);
        advance += charWidth(code);
    }
    return x + advance;
}
