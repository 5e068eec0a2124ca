// The history of the message window as styled text: a fixed ring of lines,
// each a chain of runs of text in one font and one colour. Text is appended
// at the end of the newest line; a line wider than the wrap width, or one
// holding a carriage return with text after it, is broken and the rest flows
// into the next line; once the ring is full each new line reuses the oldest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Font;

struct TextRun {
    uint32_t colour = 0;        // 0xRRGGBB
    const Font* font = nullptr; // not owned
    TextRun* previous = nullptr;
    TextRun* next = nullptr;
    std::string text;
};

struct TextLine {
    TextRun first; // the chain starts here and goes on through next
    TextLine* previous = nullptr;
    TextLine* next = nullptr;
    int16_t wrapWidth = 0;
};

class TextStore {
  public:
    // Host text has no length limit and glyphs may have no width: a line
    // never holds more bytes than this; the rest starts a new line.
    static constexpr int32_t maxLineBytes = 2999;

    TextStore() = default;
    ~TextStore();
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;

    // lineCount empty lines in a ring; font null: the system font.
    void init(int32_t lineCount, int32_t wrapWidth, const Font* font, uint32_t colour);
    // Answers the number of lines begun by breaking.
    int32_t append(const char* text, const Font* font, uint32_t colour);
    int32_t appendChar(char character, const Font* font, uint32_t colour);
    // Only init reads the default font.
    void setFont(const Font* font) { defaultFont = font; }
    int16_t linesUsed() const { return usedLines; }

    // Lines from first downward into the current port, while whole lines fit
    // above y + height.
    void draw(int32_t x, int32_t y, const TextLine* first, int32_t height, uint32_t backColour) const;
    // The history ending linesBack lines before the newest, the newest line
    // drawn ending at the bottom of the area when the lines do not fill it.
    void redraw(int32_t x, int32_t y, int32_t linesBack, int32_t height, uint32_t backColour) const;

    const TextLine* oldestLine() const { return oldest; }
    const TextLine* newestLine() const { return newest; }
    // The line's runs joined.
    static std::string lineText(const TextLine* line);
    static int32_t lineHeight(const TextLine* line);

  private:
    TextRun* insertRun(TextRun* run, int32_t& position, TextRun* inserted);
    // The detached rest of the line's chain, or null.
    TextRun* breakLine(TextLine* line);
    // Where run is cut with room pixels left for it on its line.
    static int32_t findBreak(const TextRun* run, int32_t room);
    static TextRun* splitRunAt(TextRun* run, int32_t position);
    void moveRunInto(TextLine* line, TextRun* detached);
    static void clearLine(TextLine* line);
    static int32_t runWidth(const TextRun* run);
    static bool lineHasRun(const TextLine* line, const TextRun* run);

    std::vector<TextLine> lines;
    TextLine* oldest = nullptr;
    TextLine* newest = nullptr;
    int32_t position = 0;
    TextLine* currentLine = nullptr;
    TextRun* currentRun = nullptr;
    int16_t wrap = 0;
    int16_t lineCount = 0;
    int16_t usedLines = 0;
    const Font* defaultFont = nullptr;
    uint32_t defaultColour = 0;
};
