// The message window: the main panel's pane of running text (host messages,
// the echoes of chat, yells and commands, the client's notices). It keeps
// the text in a TextStore, draws it into an off-screen buffer over its
// background picture and copies the buffer to the screen. Two arrow strips
// above and below the text scroll back into the history and forward again,
// repeating while held; their pictures show how much text lies beyond the
// view and alternate between two frames as text arrives or the view moves.
#pragma once

#include "core/message_catalog.h"
#include "core/panel_message_sink.h"
#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "panels/repeat_button.h"
#include "panels/text_store.h"
#include "toolkit/vx_composite.h"

#include <algorithm>
#include <cstdint>

class CommandLine;
class Font;
class MessageWindow;
class Picture;
class ResourceFile;

// Set when text was appended without a redraw; there is one message window.
extern uint8_t messageRedrawPending;

constexpr uint32_t messageDefaultColour = 0;
constexpr int32_t messageWrapWidth = 200;
// The off-screen buffer's key colour: what stays of it shows the screen below.
constexpr uint32_t messageBackColour = 0x010101;

class ScrollUpArrow final : public RepeatButton {
  public:
    ScrollUpArrow(Callback* callback, int32_t width, int32_t height, MessageWindow* owner);
};

class ScrollDownArrow final : public RepeatButton {
  public:
    ScrollDownArrow(Callback* callback, int32_t width, int32_t height, MessageWindow* owner);
};

class MessageWindow : public VXComposite {
  public:
    // height is that of the text area; the window is width x (height + 2 x
    // arrowHeight). The pictures are (pictureTag, id) records of archive.
    MessageWindow(ResourceFile* archive, int32_t width, int32_t height, int32_t lineCount, const Font* font,
                  int32_t arrowWidth, int32_t arrowHeight, const char* pictureTag, uint16_t backgroundId,
                  uint16_t upperArrowId, uint16_t lowerArrowId, int32_t textOriginX, int32_t textOriginY);
    ~MessageWindow() override;

    // redrawNow: drawn and shown at once; otherwise at the next flush.
    void appendText(const char* text, uint32_t colour, bool redrawNow);
    void appendChar(char character, uint32_t colour, bool redrawNow);
    // The text on a line of its own, shown at once.
    void appendLine(const char* text, uint32_t colour);
    // An owed redraw, then the copy to the screen in every case.
    void flush();
    void setFont(const Font* font);
    const Font* currentFont() const { return font; }
    // Rebuilds the off-screen buffer without showing it.
    void redraw();
    // Copies the buffer to the screen when showing; the area is not used.
    void draw(const Rect& area) override;
    void layout() override {}
    void scrollUp();
    void scrollDown();

    int16_t scrollPosition() const { return scroll; }
    int16_t visibleLines() const { return visible; }
    int16_t animationFrame() const { return frame; }
    const TextStore& store() const { return text; }
    ScrollUpArrow* upperArrow() const { return upArrow; }
    ScrollDownArrow* lowerArrow() const { return downArrow; }
    const grafmap& offscreenMap() const { return map; }

  private:
    // Redraws and shows at once, or owes the redraw to the next flush.
    void afterAppend(bool redrawNow);
    void measureFont();
    void updateArrows();
    void showArrow(RepeatButton* arrow, uint16_t id);
    void tileBackground(const Rect& area);
    // The rows between the arrows, ending where the lower arrow's picture
    // begins, so that the newest line is not drawn under it.
    int32_t textHeight() const {
        return std::min(boundsRect.height() - 2 * arrowHigh, boundsRect.height() - 2 - arrowHigh - originY);
    }

    int16_t frame = 0;
    Picture* backgroundPicture;
    int16_t scroll = 0;
    TextStore text;
    ResourceFile* archive; // not owned
    int16_t visible = 0;
    int16_t scrollStep = 1;
    int32_t originX;
    int32_t originY;
    ScrollUpArrow* upArrow = nullptr;
    ScrollDownArrow* downArrow = nullptr;
    grafport port{};
    grafmap map{};
    Rect localRect;
    const Font* font;
    int32_t lines;
    int32_t arrowWide;
    int32_t arrowHigh;
    int32_t tagHandle;
    uint16_t upperBase;
    uint16_t lowerBase;
};

// The message window and the command line as the host stream parser and
// the message catalogue reach them: host text goes in colour 0, the host's
// ready letter releases the line's queue. The advisor calls and the panel
// buttons belong to the rest of the main panel: they go on to next (none:
// they are ignored, as the ready letter is without a line).
class MessageWindowSink final : public PanelMessageSink, public MessageTextSink {
  public:
    explicit MessageWindowSink(MessageWindow& window, CommandLine* line = nullptr,
                               PanelMessageSink* next = nullptr)
        : window(window), line(line), next(next) {}

    void appendMessageChar(uint8_t character) override;
    void flushMessages() override;
    void appendMessageText(const char* text) override;
    void setAdvisorTimeout(int advisor, int timeout) override;
    void setAdvisorFace(int advisor, int32_t picture, const char* type) override;
    void showAdvisorMessage(int advisor, const char* text) override;
    void closeAdvisor(int kind) override;
    void sendQueuedCommands() override;
    void enablePanelButtons() override;

    void appendChar(char character, uint32_t colour) override;
    void appendText(const char* text, uint32_t colour) override;
    void flush() override;

  private:
    MessageWindow& window;
    CommandLine* line; // not owned
    PanelMessageSink* next;
};
