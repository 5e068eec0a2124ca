// Fonts and text of the current port: font selection, face, alignment, the
// width measures and the drawing calls over the text engine.
#include "graphics/text.h"

#include "graphics/font_record.h"
#include "graphics/grafport.h"

#include <cstring>

namespace {

// Keeps font, face and alignment in the port that theGrafPort points to, and measures or draws
// text with them. The setters do nothing without a port. TextWidth sums CharWidth, while the
// drawing calls only settle a start and a length and hand both to DrawGlyphs, so measuring and
// drawing take separate paths.
constexpr char blank = ' ';

// Length of the zero-terminated text at text, counting at most limit bytes.
int32_t boundedLength(const char* text, int32_t limit) {
    if (!text || limit <= 0)
        return 0;
    // The text need not be terminated within the limit: for a two-character string, limit 50 gives
    // 2 and limit 1 gives 1.
    const void* end = std::memchr(text, 0, static_cast<size_t>(limit));
    return end ? static_cast<int32_t>(static_cast<const char*>(end) - text) : limit;
}

int32_t stringLength(const char* text) {
    return text ? static_cast<int32_t>(std::strlen(text)) : 0;
}

} // namespace

void SetFont(fontRecord* font, uint32_t recordBytes) {
    grafport* port = theGrafPort;
    if (!port)
        return;
    // The port keeps the pointer, not a copy, so the record must outlive its selection.
    port->font = fontRecordValid(font, recordBytes) ? font : defaultFont;
    currentFont = port->font;
}

void SetVerifiedFont(fontRecord* font) {
    grafport* port = theGrafPort;
    if (!port)
        return;
    port->font = font;
    currentFont = font;
}

void TextFace(uint16_t face) {
    if (theGrafPort)
        theGrafPort->textFace = face;
}

void TextAlign(int16_t horizontal, int16_t vertical) {
    if (!theGrafPort)
        return;
    theGrafPort->textAlignHorizontal = horizontal;
    theGrafPort->textAlignVertical = vertical;
}

int32_t CharWidth(char c) {
    const grafport* port = theGrafPort;
    if (!port || !port->font)
        return -1;
    const fontLayout layout = readFontLayout(port->font);
    // Where char is signed, the cast turns '\xC8' into 200 instead of -56, so high codes index
    // upwards from firstChar.
    const int32_t index = static_cast<uint8_t>(c) - int32_t{layout.firstChar};
    if (index < 0 || index >= layout.charCount())
        return -1;
    int32_t width =
        (port->textFace & textFaceOwnWidths) ? glyphWidth(port->font, layout, index) : layout.maxWidth;
    // Added whether or not the bold face bit is set: own width 1 with bold amount 3 gives 1 + 2 =
    // 3.
    width += port->boldAmount - 1 + port->characterExtra;
    if (c == blank)
        width += port->spaceExtra;
    return width;
}

int32_t TextWidth(const char* text, int32_t offset, int32_t count) {
    if (!text)
        return 0;
    const char* start = text + offset;
    const int32_t length = boundedLength(start, count);
    int32_t total = 0;
    for (int32_t i = 0; i < length; ++i) {
        const int32_t width = CharWidth(start[i]);
        if (width != -1)
            total += width;
    }
    return total;
}

int32_t StringWidth(const char* text) {
    return TextWidth(text, 0, stringLength(text));
}

void DrawChar(char c) {
    // Does not pass through boundedLength, so a zero character reaches the engine as well.
    DrawGlyphs(theGrafPort, &c, 1);
}

void DrawText(const char* text, int32_t offset, int32_t count) {
    if (!text)
        return;
    const char* start = text + offset;
    DrawGlyphs(theGrafPort, start, boundedLength(start, count));
}

void DrawString(const char* text) {
    DrawText(text, 0, stringLength(text));
}
