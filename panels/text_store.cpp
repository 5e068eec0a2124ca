// The text store: appending with line breaks, and drawing.
#include "panels/text_store.h"

#include "graphics/pen.h"
#include "graphics/text.h"
#include "toolkit/font.h"

#include <algorithm>

namespace {

// Keeps styled text in a fixed ring of lines and paints it. A line is a doubly linked chain of
// runs, a run being text of one font and colour; the first run lives inside the line and the
// others are allocated. append puts text in at the current run and position, then breakLine cuts
// off what no longer fits and moveRunInto makes it the next line, until a line fits. init has to
// come first, since it builds the ring; once the ring is full, a new line takes the place of the
// oldest.
const Font* orSystemFont(const Font* font) {
    return font ? font : systemFont;
}

bool sameStyle(const TextRun* a, const TextRun* b) {
    return a->font == b->font && a->colour == b->colour;
}

} // namespace

TextStore::~TextStore() {
    for (TextLine& line : lines)
        clearLine(&line);
}

// Drops the old text and builds a ring of at least one line. The links and current pointers hold
// addresses inside the vector, so it must not be resized afterwards.
void TextStore::init(int32_t count, int32_t wrapWidth, const Font* font, uint32_t colour) {
    for (TextLine& line : lines)
        clearLine(&line);
    count = std::max(count, 1);
    lines = std::vector<TextLine>(static_cast<size_t>(count));
    defaultFont = orSystemFont(font);
    defaultColour = colour;
    for (int32_t i = 0; i < count; ++i) {
        TextLine& line = lines[static_cast<size_t>(i)];
        line.first.font = defaultFont;
        line.first.colour = colour;
        line.wrapWidth = static_cast<int16_t>(wrapWidth);
        line.next = &lines[static_cast<size_t>((i + 1) % count)];
        line.previous = &lines[static_cast<size_t>((i + count - 1) % count)];
    }
    oldest = newest = currentLine = &lines[0];
    currentRun = &lines[0].first;
    position = 0;
    wrap = static_cast<int16_t>(wrapWidth);
    lineCount = static_cast<int16_t>(count);
    usedLines = 1;
}

// Frees the allocated runs and empties the first, which belongs to the line and keeps its font and
// colour.
void TextStore::clearLine(TextLine* line) {
    for (TextRun* run = line->first.next; run;) {
        TextRun* following = run->next;
        delete run;
        run = following;
    }
    line->first.next = nullptr;
    line->first.text.clear();
}

int32_t TextStore::runWidth(const TextRun* run) {
    return run->text.empty() ? 0 : run->font->textWidth(run->text.c_str());
}

// The first run counts even when empty, so an empty line still has the height of its font.
int32_t TextStore::lineHeight(const TextLine* line) {
    int32_t height = 0;
    for (const TextRun* run = &line->first; run; run = run->next)
        height = std::max(height, run->font->lineHeight());
    return height;
}

bool TextStore::lineHasRun(const TextLine* line, const TextRun* wanted) {
    for (const TextRun* run = &line->first; run; run = run->next)
        if (run == wanted)
            return true;
    return false;
}

std::string TextStore::lineText(const TextLine* line) {
    std::string text;
    for (const TextRun* run = &line->first; run; run = run->next)
        text += run->text;
    return text;
}

// Takes ownership of inserted, which is either linked in or merged into a run of the same style
// and deleted. Returns the run that now holds the new text and sets at to the end of that text
// within it, ready for the next insertion.
TextRun* TextStore::insertRun(TextRun* run, int32_t& at, TextRun* inserted) {
    const int32_t length = static_cast<int32_t>(run->text.size());
    at = std::clamp(at, 0, length);
    const int32_t insertedLength = static_cast<int32_t>(inserted->text.size());
    if (sameStyle(run, inserted)) {
        run->text.insert(static_cast<size_t>(at), inserted->text);
        at += insertedLength;
        delete inserted;
        return run;
    }
    if (at == length) {
        if (run->next && sameStyle(run->next, inserted)) {
            TextRun* following = run->next;
            following->text.insert(0, inserted->text);
            at = insertedLength;
            delete inserted;
            return following;
        }
        inserted->previous = run;
        inserted->next = run->next;
        if (run->next)
            run->next->previous = inserted;
        run->next = inserted;
        at = insertedLength;
        return inserted;
    }
    if (at == 0) {
        if (run->previous && sameStyle(run->previous, inserted)) {
            TextRun* before = run->previous;
            before->text += inserted->text;
            at = static_cast<int32_t>(before->text.size());
            delete inserted;
            return before;
        }
        inserted->previous = run->previous;
        inserted->next = run;
        if (run->previous)
            run->previous->next = inserted;
        run->previous = inserted;
        at = insertedLength;
        return inserted;
    }
    // In the middle, the run is split around the new one: "abcd" at 2 becomes "ab", inserted,
    // "cd". rest copies the tail before the resize below drops it.
    auto* rest =
        new TextRun{run->colour, run->font, inserted, run->next, run->text.substr(static_cast<size_t>(at))};
    run->text.resize(static_cast<size_t>(at));
    if (rest->next)
        rest->next->previous = rest;
    run->next = inserted;
    inserted->previous = run;
    inserted->next = rest;
    at = insertedLength;
    return inserted;
}

// Returns how many bytes stay on the line. With 10-pixel characters and room for 35, "ab cd" stops
// at c, which reaches 40, and returns 3 for the blank at index 2; "abcdef" has no blank and
// returns 4.
int32_t TextStore::findBreak(const TextRun* run, int32_t room) {
    const int32_t length = static_cast<int32_t>(run->text.size());
    const char* text = run->text.c_str();
    int32_t index = 0;
    int32_t measured = 0;
    int32_t candidate = -1;
    while (measured < room && index < length) {
        const char c = text[index];
        if (c == '\r') {
            candidate = index;
            break;
        }
        if (c == ' ')
            candidate = index;
        measured = run->font->textWidthN(text, 0, index + 1);
        ++index;
    }
    // A blank or carriage return stays at the end of the line it breaks; a
    // word wider than the line keeps the character that reached the width.
    return candidate >= 0 ? candidate + 1 : index;
}

// Detaches what follows at as a chain the caller owns, or returns null when nothing follows. At
// the end of the run no new run is made; the next one heads the chain.
TextRun* TextStore::splitRunAt(TextRun* run, int32_t at) {
    TextRun* detached;
    if (at >= static_cast<int32_t>(run->text.size())) {
        detached = run->next;
        if (!detached)
            return nullptr;
    } else {
        detached = new TextRun{run->colour, run->font, nullptr, run->next,
                               run->text.substr(static_cast<size_t>(at))};
        if (detached->next)
            detached->next->previous = detached;
        run->text.resize(static_cast<size_t>(at));
    }
    run->next = nullptr;
    detached->previous = nullptr;
    return detached;
}

TextRun* TextStore::breakLine(TextLine* line) {
    TextRun* run = &line->first;
    int32_t width = runWidth(run);
    // Ends at the run that reaches the width or holds a carriage return; run is null when the line
    // fits.
    while (run && width < line->wrapWidth) {
        if (run->text.find('\r') != std::string::npos)
            break;
        run = run->next;
        if (run)
            width += runWidth(run);
    }
    TextRun* cutRun = nullptr;
    int32_t cut = 0;
    if (run) {
        cutRun = run;
        // The room is what the runs before leave: with a width of 100 and runs of 60 and 70, 70 -
        // (130 - 100) = 40.
        cut = findBreak(run, runWidth(run) - (width - line->wrapWidth));
    }
    // The byte limit: the cut moves to the limit when the kept part (or the
    // whole line, without a cut) is longer.
    int32_t kept = 0;
    for (TextRun* each = &line->first; each; each = each->next) {
        const int32_t length = static_cast<int32_t>(each->text.size());
        const int32_t keptHere = each == cutRun ? cut : length;
        if (kept + keptHere > maxLineBytes) {
            cutRun = each;
            cut = maxLineBytes - kept;
            break;
        }
        if (each == cutRun)
            break;
        kept += length;
    }
    return cutRun ? splitRunAt(cutRun, cut) : nullptr;
}

// The first run is part of the line, so detached is emptied into it and deleted. The next run's
// back link and currentRun are turned to the new place, as they would otherwise point at freed
// memory.
void TextStore::moveRunInto(TextLine* line, TextRun* detached) {
    clearLine(line);
    line->first.text = std::move(detached->text);
    line->first.font = detached->font;
    line->first.colour = detached->colour;
    line->first.next = detached->next;
    line->first.previous = nullptr;
    if (detached->next)
        detached->next->previous = &line->first;
    if (currentRun == detached)
        currentRun = &line->first;
    delete detached;
}

// Returns how many lines were begun: 0 when the text fits or init has not run. Null text counts as
// empty.
int32_t TextStore::append(const char* text, const Font* font, uint32_t colour) {
    if (lines.empty())
        return 0;
    auto* run = new TextRun{colour, orSystemFont(font), nullptr, nullptr, text ? text : ""};
    currentRun = insertRun(currentRun, position, run);
    TextLine* line = currentLine;
    int32_t begun = 0;
    for (;;) {
        TextRun* detached = breakLine(line);
        if (!detached)
            return begun;
        ++begun;
        if (line == newest)
            newest = line->next;
        line = line->next;
        if (line == oldest)
            oldest = line->next; // the ring is full: the oldest text goes
        else
            ++usedLines;
        moveRunInto(line, detached);
        const int32_t currentLength = static_cast<int32_t>(currentRun->text.size());
        // position still counts from the run's start before the cut: at 11 in "hello world", cut
        // after the blank, 6 characters are kept and it becomes 5 in "world". A position equal to
        // the kept length stays on the upper line.
        if (position > currentLength) {
            // The text after the position moved down.
            position -= currentLength;
            currentLine = line;
            currentRun = &line->first;
        } else if (lineHasRun(line, currentRun)) {
            currentLine = line;
        }
    }
}

int32_t TextStore::appendChar(char character, const Font* font, uint32_t colour) {
    const char text[2] = {character, 0};
    return append(text, font, colour);
}

void TextStore::draw(int32_t x, int32_t y, const TextLine* line, int32_t height, uint32_t backColour) const {
    if (!line)
        return;
    const int32_t bottom = y + height;
    int32_t row = y;
    int32_t lineHigh = lineHeight(line);
    // The test is strict: a line that would end exactly at the bottom is left out.
    while (row + lineHigh < bottom) {
        int32_t column = x;
        for (const TextRun* run = &line->first; run; run = run->next) {
            if (run->text.empty())
                continue;
            run->font->select();
            BackColor(backColour);
            PenColor(run->colour);
            MoveTo(static_cast<int16_t>(column), static_cast<int16_t>(row));
            std::string shown = run->text;
            if (!shown.empty() && shown.back() == '\r')
                shown.pop_back();
            DrawString(shown.c_str());
            column += runWidth(run);
        }
        row += lineHigh;
        // The newest line's next leads round to the oldest, so drawing has to stop here.
        if (line == newest)
            break;
        line = line->next;
        lineHigh = lineHeight(line);
    }
}

// linesBack steps up from the newest line to choose the bottom one, stopping at the oldest; the
// lines above are then measured until the height is used up.
void TextStore::redraw(int32_t x, int32_t y, int32_t linesBack, int32_t height, uint32_t backColour) const {
    if (lines.empty())
        return;
    const TextLine* start = newest;
    for (int32_t i = 0; i < linesBack && start != oldest; ++i)
        start = start->previous;
    int32_t used = 0;
    int32_t lineHigh = 0;
    const TextLine* line = start;
    while (line != oldest) {
        lineHigh = lineHeight(line);
        if (used + lineHigh > height)
            break;
        used += lineHigh;
        line = line->previous;
    }
    // With 13-pixel lines and a height of 40, three use 39 and a fourth would need 52, so the top
    // line is the third from the bottom.
    if (used + lineHigh > height)
        line = line->next;
    // The loop ends before it measures the oldest line, so its height is added here.
    if (line == oldest)
        used += lineHeight(line);
    // A filled height is drawn from the top; fewer lines stand at the bottom: two of 13 pixels in
    // 40 use 26 and start 14 down. The extra pixel in used + 1 lets the bottom line pass draw's
    // strict test.
    if (used + lineHigh > height)
        draw(x, y, line, height, backColour);
    else
        draw(x, y + height - used, line, used + 1, backColour);
}
