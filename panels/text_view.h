// The game's read-only text widget: a text drawn in one of the archive's
// glyph fonts, where every character is a "FONT" picture (font number x 128
// + character code), word-wrapped to the view's width and aligned left,
// centred or right over the view's backdrop picture.
#pragma once

#include "toolkit/vx_widget.h"

#include <cstdint>
#include <string>

class Picture;
class SafePicture;

// The pixel width of the codes 0 to 127 in the two glyph fonts that have
// tables: row 0 the text font, row 1 the figures font.
extern const int32_t glyphWidthTable[2][128];

class TextView : public VXWidget {
  public:
    // alignment 0 or 1 left, 2 centred, 3 right, any other draws no text;
    // widthRow 0 or 1 of glyphWidthTable. The backdrop is not owned.
    TextView(int32_t glyphFont, Picture* backdrop, int32_t alignment, int32_t widthRow);
    ~TextView() override;

    void setText(const char* text);
    Picture* setBackdrop(Picture* picture);
    // The line height: the glyph picture's height.
    int32_t pictureHeight() const;
    void draw(const Rect& area) override;
    // The text wrapped into r. clip emptyRect: each line clips to its own
    // rectangle and the lines are centred vertically; any other clip applies
    // to every line and the lines start at the top.
    void drawWrapped(const Rect& r, int32_t alignment, const Rect& clip);
    void drawAligned(const char* text, const Rect& line, int32_t alignment, const Rect& clip);
    // Answers the x after the text.
    int32_t drawGlyphs(const char* text, int32_t x, int32_t y);
    // Up to count characters of text (null: the view's own) from start; one
    // pixel more per character than the glyphs advance when drawn.
    int32_t measure(int32_t start, int32_t count, const char* text) const;
    // A character's advance: its table width + 1; codes 128 to 255 have none.
    int32_t charWidth(uint8_t character) const;

    const std::string& text() const { return content; }
    bool hasText() const { return textSet; }

  private:
    // One wrapped line from index on: its start and length, index moved on;
    // false when only blanks remain.
    bool nextLine(const std::string& text, int32_t width, size_t& index, size_t& start, size_t& length) const;

    SafePicture* glyph;
    int32_t fontNumber;
    std::string content;
    bool textSet = false;
    Picture* backdrop; // not owned
    int32_t align;
    int32_t row;
};
