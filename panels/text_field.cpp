// The text field: editing, caret and drawing.
#include "panels/text_field.h"

#include "core/game_archive.h"
#include "core/services/game_memory.h"
#include "panels/usable_font.h"
#include "platform/tick_clock.h"
#include "resources/record_types.h"
#include "toolkit/drawing.h"
#include "toolkit/event_manager.h"
#include "toolkit/font.h"
#include "toolkit/font_text.h"
#include "toolkit/input_event.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/vx_shell.h"
#include "toolkit/widget_support.h"

#include <algorithm>
#include <cstring>

namespace {

// Edits a zero-terminated string in a fixed buffer and shows the part that begins at the scroll
// index, with a caret picture laid over it. Keys and clicks come in through handleEvent, which
// changes the buffer, the caret index or the scroll index and repaints what that touched. The
// caret is erased by repainting what lies under it, at a place worked out from the current text,
// caret and scroll; an edit therefore erases first, then changes these, then draws the caret
// again. An idle task runs the same erase and draw to animate the picture.
int32_t fontTag() {
    return archiveTagHandle(ArchiveTag::font);
}

// Keeps the caller's port current across drawing on the shell's port.
struct SavedPort {
    SavedPort() : port(currentPort()) {}
    ~SavedPort() { selectPort(port); }
    SavedPort(const SavedPort&) = delete;
    SavedPort& operator=(const SavedPort&) = delete;
    grafport* port;
};

} // namespace

// A negative maximum counts as 0, and the buffer has one byte beyond the maximum for the
// terminator. The blink task is registered last, once the members it reads are set.
TextField::TextField(int32_t maximumLength, int32_t width, Picture* backdropPicture)
    : blinkTask(new MemberCallback<TextField>(&TextField::blinkCaret, this, &TextField::blinkDue)),
      lastBlinkTime(static_cast<uint32_t>(platform::tickCount())),
      caretPicture(new SafePicture(gameArchive.get(), fontTag(), caretPictureBase)),
      backdrop(backdropPicture), font(usableFont(systemFont)), lineHeight(font->lineHeight()),
      buffer(static_cast<char*>(gameAllocate(static_cast<uint32_t>(std::max(maximumLength, 0) + 1)))),
      maxLength(std::max(maximumLength, 0)) {
    std::memset(buffer, 0, static_cast<size_t>(maxLength) + 1);
    borderWidth = borderPixels;
    horizontalMargin = 0;
    verticalMargin = 0;
    takesFocusFlag = 1;
    const int32_t widest = font->maxCharWidth();
    // With a widest character of 10 pixels, a width of 95 becomes 95 / 10 * 10 = 90 and shows 9
    // characters; width 0 with a maximum of 8 becomes 80 + 2 x 3 = 86 and shows 8.
    const int32_t fieldWidth =
        width == 0 ? widest * maxLength + 2 * horizontalMargin + 2 * borderWidth : width / widest * widest;
    setSize(fieldWidth, fieldHeight);
    visibleChars = fieldWidth / widest;
    eventManager->addIdleTask(blinkTask);
}

TextField::~TextField() {
    if (eventManager)
        eventManager->removeIdleTask(blinkTask);
    delete blinkTask;
    delete caretPicture;
    gameFree(buffer);
}

int32_t TextField::textLength() const {
    return static_cast<int32_t>(std::strlen(buffer));
}

int32_t TextField::avail() const {
    return boundsRect.width() - 2 * horizontalMargin - 2 * borderWidth;
}

// A count of zero or less measures 0, so caretPoint puts an index before the scroll position at
// the left edge.
int32_t TextField::widthOf(int32_t from, int32_t count) const {
    return count > 0 ? font->textWidthN(buffer, from, count) : 0;
}

Point TextField::caretPoint(int32_t index) const {
    const int32_t x = boundsRect.left + horizontalMargin + borderWidth + widthOf(scroll, index - scroll);
    const int32_t y = boundsRect.top + verticalMargin + borderWidth;
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

Point TextField::caretPicturePlace(Point point) const {
    const int32_t back = caret == textLength() ? 6 : 10;
    // Vertically, a 13-pixel line gives (13 - 29) / 2 = -8, so the picture starts 8 pixels above
    // the line's top.
    return {static_cast<int16_t>(point.x - back),
            static_cast<int16_t>(point.y + (lineHeight - fieldHeight) / 2)};
}

void TextField::setText(const char* text) {
    if (!text) {
        buffer[0] = 0;
    } else {
        // strncpy writes no terminator when the text has maxLength characters or more, so the last
        // byte is set by hand.
        std::strncpy(buffer, text, static_cast<size_t>(maxLength));
        buffer[maxLength] = 0;
    }
    scroll = 0;
    if (isShowing())
        setCaret(textLength());
}

void TextField::setValues(uint8_t* bytes) {
    std::memcpy(buffer, bytes, static_cast<size_t>(maxLength) + 1);
    buffer[maxLength] = 0;
    if (isShowing())
        setCaret(textLength());
}

void TextField::getValues(uint8_t* bytes) {
    std::memcpy(bytes, buffer, static_cast<size_t>(maxLength) + 1);
}

void TextField::draw(const Rect&) {
    SavedPort saved;
    refresh();
    drawText(true);
}

// The area is both a place in the port and a piece of the backdrop, so the backdrop is taken to
// start at the port's origin.
void TextField::restoreBackground(const Rect& area) {
    // What the backdrop does not cover takes the plain colour, so nothing
    // drawn there before (an old caret) is left behind.
    Rect part;
    const bool onBackdrop = backdrop && backdrop->width() > 0 && backdrop->height() > 0 &&
                            overlapOf(Rect(0, 0, static_cast<int16_t>(backdrop->width() - 1),
                                           static_cast<int16_t>(backdrop->height() - 1)),
                                      area, part);
    if (!onBackdrop || part != area)
        eraseRectWhite(area, colour[3]);
    if (!onBackdrop)
        return;
    if (Picture* piece = backdrop->clone(part)) {
        drawPicture(piece, part.left, part.top, 0);
        delete piece;
    }
}

void TextField::drawText(bool withBackground) {
    if (!isShowing())
        return;
    SurfaceLock lock;
    refresh();
    const int32_t pad = halfPad();
    if (withBackground) {
        // The caret picture can reach past the field's edges, so the background is restored half
        // its width further on both sides.
        const int32_t side = caretPicture->width() / 2;
        restoreBackground(grownBy(boundsRect, side, pad, side, pad));
    }
    // Taking pad off top and bottom centres the line: a 13-pixel line has a pad of (29 - 13) / 2 =
    // 8.
    const Rect textRect = grownBy(boundsRect, 0, -pad, 0, -pad);
    FontText line(buffer + std::min(scroll, textLength()), const_cast<Font*>(font));
    drawTextInRectA(line, textRect, alignLeft, colour[2], emptyRect);
}

// A caret outside the bounds is not drawn, and caretOnScreen then stays 0, so the next eraseCaret
// has nothing to undo.
void TextField::drawCaret() {
    if (caretOnScreen || !isShowing() || !hasFocus())
        return;
    const Point point = caretPoint(caret);
    if (point.x < boundsRect.left || point.x > boundsRect.right || point.y < boundsRect.top ||
        point.y > boundsRect.bottom)
        return;
    SavedPort saved;
    refresh();
    loadPicture(caretPicture, gameArchive.get(), fontTag(), static_cast<uint16_t>(caretPictureBase + phase));
    const Point place = caretPicturePlace(point);
    drawPicture(caretPicture, place.x, place.y);
    caretOnScreen = 1;
}

// Must run before the caret, scroll, text or focus changes: it recomputes the picture's place from
// the first three and does nothing without focus.
void TextField::eraseCaret() {
    if (!caretOnScreen || !isShowing() || !hasFocus())
        return;
    const Point point = caretPoint(caret);
    const int32_t caretWidth = caretPicture->width();
    if (point.x < boundsRect.left || point.x > boundsRect.right + caretWidth || point.y < boundsRect.top ||
        point.y > boundsRect.bottom)
        return;
    SavedPort saved;
    SurfaceLock lock;
    refresh();
    const Point place = caretPicturePlace(point);
    const int32_t pad = halfPad();
    Rect area(place.x, point.y, point.x + caretWidth,
              point.y + boundsRect.height() - 2 * verticalMargin - 2 * borderWidth - 1);
    area = grownBy(area, 0, pad, 0, pad);
    restoreBackground(area);
    // drawText draws the whole line; the clip keeps that to the caret's area, so glyphs outside it
    // are not drawn a second time.
    setPortClip(currentPort(), area);
    drawText(false);
    setPortClip(currentPort(), emptyRect);
    caretOnScreen = 0;
}

// A position past the end leaves the caret where it is, and a negative one becomes 0.
void TextField::setCaret(int32_t position) {
    eraseCaret();
    if (position <= textLength()) {
        caret = std::max(position, 0);
        // The second test keeps a text that fits from scrolling: with the caret at 3, the end of
        // "abc", the last visible index is 2, and the first test alone would scroll.
        if (lastVisibleIndex() < caret && widthOf(scroll, textLength() - scroll) > avail())
            scroll = caret;
        draw(boundsRect);
    }
    drawCaret();
}

// Takes character widths off the room until it runs out. With 30 pixels and 12-pixel characters
// from index 0, room goes 18, 6, -6 and index reaches 3; the third character is cut, so the result
// is 3 - 1 - 1 = 1.
int32_t TextField::lastVisibleIndex() const {
    int32_t room = avail();
    int32_t index = scroll;
    const int32_t length = textLength();
    while (room > 0 && index < length)
        room -= font->charWidth(buffer[index++]);
    // A character cut at the edge does not count.
    return index - 1 - (room < 0 ? 1 : 0);
}

// Trailing blanks count as free: "ab" and two blanks in a field of 10 give 10 - 4 + 2 = 8. A full
// buffer gives 0 even when it ends in blanks, so insertChar goes on only with a byte to grow into.
int32_t TextField::freeSpace() const {
    const int32_t length = textLength();
    if (length >= maxLength)
        return 0;
    int32_t blanks = 0;
    for (int32_t i = length - 1; i >= 0 && buffer[i] == ' '; --i)
        ++blanks;
    return maxLength - length + blanks;
}

int32_t TextField::lastNonBlank() const {
    for (int32_t i = textLength() - 1; i >= 0; --i)
        if (buffer[i] != ' ')
            return i;
    return -1;
}

void TextField::insertChar(char character) {
    if (freeSpace() == 0)
        return;
    eraseCaret();
    const int32_t length = textLength();
    // The count includes the terminator: inserting at 1 in "abc" moves 3 bytes, "bc" and its zero.
    std::memmove(buffer + caret + 1, buffer + caret, static_cast<size_t>(length - caret) + 1);
    buffer[caret] = character;
    if (widthOf(scroll, caret - scroll + 1) > avail())
        ++scroll;
    ++caret;
    drawText(true);
    drawCaret();
}

void TextField::deleteChar() {
    eraseCaret();
    const int32_t length = textLength();
    if (caret < length)
        std::memmove(buffer + caret, buffer + caret + 1, static_cast<size_t>(length - caret));
    drawText(true);
    drawCaret();
}

// The text is redrawn when the scroll moves; otherwise eraseCaret has already repaired what lay
// under the caret.
void TextField::caretLeft() {
    eraseCaret();
    caret = std::max(caret - 1, 0);
    if (caret < scroll) {
        --scroll;
        drawText(true);
    }
    drawCaret();
}

void TextField::caretRight() {
    eraseCaret();
    caret = std::min(caret + 1, textLength());
    if (widthOf(scroll, caret - scroll + 1) > avail()) {
        ++scroll;
        drawText(true);
    }
    drawCaret();
}

int32_t TextField::indexAt(Point p) const {
    int32_t x = boundsRect.left + horizontalMargin + borderWidth;
    int32_t used = 0;
    const int32_t length = textLength();
    for (int32_t index = scroll; used < avail() && index < length; ++index) {
        const int32_t width = font->charWidth(buffer[index]);
        // A character is split at its middle: on one 12 pixels wide, the left 6 give its own index
        // and the right 6 go on to the next.
        if (p.x < x + width / 2)
            return index;
        x += width;
        used += width;
    }
    return length;
}

void TextField::focusIn() {
    eraseCaret();
    const int32_t last = lastNonBlank();
    // An empty text gives 0, blanks alone give 1, and "ab" followed by blanks gives 2.
    caret = std::min((last < 0 ? 0 : last) + 1, textLength());
    VXWidget::focusIn();
    drawCaret();
}

void TextField::focusOut() {
    // Comes before the base call because eraseCaret does nothing once focus is gone, which would
    // leave the caret on screen.
    eraseCaret();
    VXWidget::focusOut();
}

int32_t TextField::blinkDue(int32_t now) const {
    // The widget's queries change nothing, though they are not marked so.
    auto* self = const_cast<TextField*>(this);
    if (!self->isShowing() || !self->hasFocus())
        return idleNotDue;
    return ticksUntil(lastBlinkTime + blinkTicks, now);
}

void TextField::blinkCaret() {
    const uint32_t now = static_cast<uint32_t>(platform::tickCount());
    // The unsigned difference survives a wrap of the tick counter: from 0xFFFFFFFB to 5 is 10
    // ticks, still short of 12.
    if (static_cast<int32_t>(now - lastBlinkTime) < blinkTicks)
        return;
    lastBlinkTime = now;
    phase = (phase + 1) % blinkPhases;
    if (!isShowing() || !hasFocus())
        return;
    SurfaceLock lock;
    SavedPort saved;
    refresh();
    eraseCaret();
    drawCaret();
}

int32_t TextField::handleEvent(const InputEvent& event) {
    if (event.isButton()) {
        if (!leftPress(event))
            return VXWidget::handleEvent(event);
        if (!hasFocus()) {
            takeFocus();
            return 0;
        }
        Point local = event.position();
        local.globalToLocal();
        if (boundsRect.contains(local)) {
            eraseCaret();
            caret = indexAt(local);
            drawCaret();
        }
        return 0;
    }
    if (!event.isKeyDown() || !hasFocus())
        return VXWidget::handleEvent(event);
    const uint8_t key = event.key();
    const int32_t length = textLength();
    // Home and End move caret and scroll together, then redraw.
    const auto jump = [this](int32_t newCaret, int32_t newScroll) {
        eraseCaret();
        caret = newCaret;
        scroll = newScroll;
        drawText(true);
        drawCaret();
        return 0;
    };
    switch (key) {
    case KeyCode::right:
        caretRight();
        return 0;
    case KeyCode::left:
        caretLeft();
        return 0;
    case KeyCode::home:
        // Home goes to the first visible character, then to the start of the text; with both
        // reached, the key passes to the base class.
        if (caret != scroll)
            return jump(scroll, scroll);
        if (scroll != 0)
            return jump(0, 0);
        return VXWidget::handleEvent(event);
    case KeyCode::end:
        if (length < visibleChars)
            return jump(length, scroll);
        // With 9 visible characters, 20 in the text and scroll 0, End first puts the caret at 9,
        // then at 20 with scroll 11, then passes the key on. Shorter texts are handled above,
        // which keeps target - visibleChars from going below 0.
        if (caret != scroll + visibleChars) {
            const int32_t target = std::min(length, scroll + visibleChars);
            return jump(target, target - visibleChars);
        }
        if (length - visibleChars != scroll)
            return jump(length, length - visibleChars);
        return VXWidget::handleEvent(event);
    case KeyCode::deleteKey:
        deleteChar();
        return 0;
    case KeyCode::backspace:
        // At 0 caretLeft would stay put and deleteChar would remove the character after the caret.
        if (caret > 0) {
            caretLeft();
            deleteChar();
        }
        return 0;
    case KeyCode::tab:
    case KeyCode::escape:
        return 0;
    default:
        break;
    }
    if (key >= 0x20 && key <= 0x7e) {
        insertChar(static_cast<char>(key));
        return 0;
    }
    return VXWidget::handleEvent(event);
}
