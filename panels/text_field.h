// The game's one-line text entry: a fixed buffer edited with the keyboard
// and the mouse, drawn in a font over the picture it stands on (its
// backdrop) or a plain colour, with a caret animated from the archive's
// "FONT" pictures 2000 to 2005.
#pragma once

#include "toolkit/callback.h"
#include "toolkit/vx_widget.h"

#include <cstdint>

class Font;
class Picture;
class SafePicture;

class TextField : public VXWidget {
  public:
    static constexpr int32_t fieldHeight = 29;
    static constexpr int32_t borderPixels = 3;
    static constexpr int32_t blinkTicks = 12;
    static constexpr int32_t blinkPhases = 6;
    static constexpr uint16_t caretPictureBase = 2000;

    // width 0: as wide as maximumLength of the font's widest character;
    // otherwise rounded down to a multiple of it. The backdrop is not owned.
    TextField(int32_t maximumLength, int32_t width, Picture* backdrop);
    ~TextField() override;

    void focusIn() override;
    void focusOut() override;
    void draw(const Rect& area) override;
    int32_t handleEvent(const InputEvent& event) override;
    int32_t valueCount() override { return maxLength + 1; }
    // maximum length + 1 bytes; the text always ends at the maximum length.
    void setValues(uint8_t* bytes) override;
    void getValues(uint8_t* bytes) override;
    virtual void drawCaret();

    // null empties the field; at most the maximum length is kept.
    void setText(const char* text);
    const char* text() const { return buffer; }
    int32_t textLength() const;
    int32_t maximumLength() const { return maxLength; }
    void setCaret(int32_t position);
    int32_t caretPosition() const { return caret; }
    int32_t scrollPosition() const { return scroll; }
    int32_t visibleCharacters() const { return visibleChars; }
    int32_t blinkPhase() const { return phase; }
    bool caretShown() const { return caretOnScreen != 0; }

    void drawText(bool withBackground);
    void eraseCaret();
    void insertChar(char character);
    void deleteChar();
    void caretLeft();
    void caretRight();
    int32_t indexAt(Point p) const;
    int32_t freeSpace() const;
    // -1 when no character is other than a blank.
    int32_t lastNonBlank() const;
    int32_t lastVisibleIndex() const;
    Point caretPoint(int32_t index) const;
    // The blink task's step.
    void blinkCaret();
    // The next blink of a caret that shows; an unseen caret is not waited for.
    int32_t blinkDue(int32_t now) const;

  protected:
    // Width for text: the bounds less margins and border.
    int32_t avail() const;
    int32_t widthOf(int32_t from, int32_t count) const;
    // Where the caret picture goes for the caret at point.
    Point caretPicturePlace(Point point) const;
    int32_t halfPad() const { return (fieldHeight - lineHeight) / 2; }
    void restoreBackground(const Rect& area);

    MemberCallback<TextField>* blinkTask;
    uint32_t lastBlinkTime;
    SafePicture* caretPicture;
    Picture* backdrop; // not owned
    int32_t phase = 0;
    const Font* font;
    int32_t lineHeight;
    char* buffer;
    int32_t maxLength;
    int32_t caret = 0;
    int32_t scroll = 0;
    int32_t visibleChars;
    int32_t caretOnScreen = 0;
};
