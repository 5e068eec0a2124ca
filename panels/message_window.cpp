// The message window and its arrows.
#include "panels/message_window.h"

#include "graphics/pen.h"
#include "panels/command_line.h"
#include "panels/usable_font.h"
#include "resources/resource_file.h"
#include "toolkit/background_tiling.h"
#include "toolkit/drawing.h"
#include "toolkit/font.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/vx_shell.h"

// Keeps a scrolling pane of text as an off-screen image and copies it to the screen. Appended text
// goes into the text store first; the image is then rebuilt and shown at once, or
// messageRedrawPending is set and flush does both later, so a run of single characters costs one
// rebuild. Scrolling moves a line offset and rebuilds from the same store. Font, visible line
// count and arrow pictures depend on each other, so measuring comes before any rebuild. The sink
// at the end turns host and catalogue calls into appends and passes the rest along.
uint8_t messageRedrawPending = 0;

namespace {

constexpr int32_t screenDevice = 0;
constexpr int32_t keyedCopy = 32;
constexpr int32_t copyLeavingBackColour = 16;
inline constexpr const char* texturePictureFile = "texture.bmp";

// Binds a window and one of its argument-free methods into the callback an arrow takes. The window
// is held as a plain pointer, so it must still exist whenever the callback is invoked.
template <typename Action> class WindowAction final : public Callback {
  public:
    WindowAction(MessageWindow* target, Action step) : window(target), action(step) {}
    void invoke(VXWidget*, const InputEvent*) override { (window->*action)(); }

  private:
    MessageWindow* window;
    Action action;
};

Callback* scrollCallback(MessageWindow* window, void (MessageWindow::*step)()) {
    return new WindowAction<void (MessageWindow::*)()>(window, step);
}

} // namespace

ScrollUpArrow::ScrollUpArrow(Callback* callback, int32_t width, int32_t height, MessageWindow* owner)
    : RepeatButton(callback, width, height, owner) {}

ScrollDownArrow::ScrollDownArrow(Callback* callback, int32_t width, int32_t height, MessageWindow* owner)
    : RepeatButton(callback, width, height, owner) {}

MessageWindow::MessageWindow(ResourceFile* resourceArchive, int32_t width, int32_t height, int32_t lineCount,
                             const Font* messageFont, int32_t arrowWidth, int32_t arrowHeight,
                             const char* pictureTag, uint16_t backgroundId, uint16_t upperArrowId,
                             uint16_t lowerArrowId, int32_t textOriginX, int32_t textOriginY)
    : archive(resourceArchive), originX(textOriginX), originY(textOriginY), font(usableFont(messageFont)),
      lines(lineCount), arrowWide(arrowWidth), arrowHigh(arrowHeight), upperBase(upperArrowId),
      lowerBase(lowerArrowId) {
    // The order from here on matters: setSize fixes boundsRect, from which the buffer, the text
    // height and the arrow places are taken, and both arrows must exist before the closing redraw,
    // which draws them.
    text.init(lineCount, messageWrapWidth, font, messageDefaultColour);
    tagHandle = archive ? archive->findType(pictureTag) : -1;
    backgroundPicture = new SafePicture(archive, tagHandle, backgroundId);
    setSize(width, height + 2 * arrowHeight);
    // setPictureFile hands back a picture that is the caller's to delete.
    delete setPictureFile(texturePictureFile);
    localRect = Rect::fromOriginSize(0, 0, boundsRect.width(), boundsRect.height());

    // Setting up the buffer's port must not leave it as the current one, so the caller's port is
    // put back afterwards.
    grafport* previous = currentPort();
    preparePort(&port);
    initOffscreenGrafmap(&map, boundsRect.width(), boundsRect.height(), screenDevice);
    bindPortToGrafmap(&port, &map);
    selectPort(previous);

    measureFont();
    upArrow = new ScrollUpArrow(scrollCallback(this, &MessageWindow::scrollUp), arrowWide, arrowHigh, this);
    add(upArrow);
    upArrow->moveTo(boundsRect.left, boundsRect.top + 1);
    downArrow =
        new ScrollDownArrow(scrollCallback(this, &MessageWindow::scrollDown), arrowWide, arrowHigh, this);
    add(downArrow);
    downArrow->moveTo(boundsRect.left, boundsRect.bottom - (arrowHigh + 1));
    redraw();
}

MessageWindow::~MessageWindow() {
    delete backgroundPicture;
    // The port draws into map, so it is left before map is released.
    leavePort(&port);
    releasePort(&map);
}

void MessageWindow::measureFont() {
    // Whole lines only. With a height of 200, arrows 12 high and originY 14, textHeight is
    // min(176, 172) = 172; a line height of 12 then gives 14 visible lines.
    visible = static_cast<int16_t>(textHeight() / font->lineHeight());
    const int32_t beyond = lines - visible;
    // A third of the lines that can lie out of view, rounded up, so that updateArrows gets three
    // levels: 100 lines with 14 visible leave 86, and the step is 88 / 3 = 29. It is at least 1
    // because updateArrows divides by it.
    scrollStep = static_cast<int16_t>(beyond > 0 ? (beyond + 2) / 3 : 1);
}

void MessageWindow::tileBackground(const Rect& area) {
    ::tileBackground(background, boundsRect, area);
}

// Draws into the current port, which redraw has set to the buffer's. The picture is loaded only
// when the id changes, and the tiles go down first, over the picture's own size, to cover what was
// there.
void MessageWindow::showArrow(RepeatButton* arrow, uint16_t id) {
    if (id != arrow->pictureId())
        arrow->setPicture(archive, tagHandle, id);
    const SafePicture* picture = arrow->currentPicture();
    tileBackground(Rect::fromOriginSize(arrow->spotX(), arrow->spotY(), picture->width(), picture->height()));
    arrow->drawPicture();
}

// Picks each arrow's picture from the lines hidden on its side. None hidden gives the base id;
// otherwise the id drops by 2 per level, and frame adds 0 or 1. With a step of 29, 1 to 29 hidden
// lines give base - 2, 30 to 58 give base - 4 and 59 to 86 give base - 6.
void MessageWindow::updateArrows() {
    const int32_t used = text.linesUsed();
    int32_t upper = upperBase;
    if (used - scroll > visible)
        upper = upperBase - 2 - 2 * ((used - visible - scroll - 1) / scrollStep);
    showArrow(upArrow, static_cast<uint16_t>(upper + frame));
    int32_t lower = lowerBase;
    if (scroll > 0)
        lower = lowerBase - 2 - 2 * ((scroll - 1) / scrollStep);
    showArrow(downArrow, static_cast<uint16_t>(lower + frame));
}

void MessageWindow::redraw() {
    grafport* previous = currentPort();
    selectPort(&port);
    eraseRectWhite(localRect, messageBackColour);
    backgroundPicture->drawAt(0, originY);
    updateArrows();
    // The raster mode is changed for the text alone and put back before the port is, so later
    // drawing is unaffected.
    const int32_t savedMode = RasterOp(copyLeavingBackColour);
    text.redraw(originX, originY, scroll, textHeight(), messageBackColour);
    RasterOp(savedMode);
    selectPort(previous);
}

void MessageWindow::draw(const Rect&) {
    if (!isShowing())
        return;
    grafport* previous = currentPort();
    refresh();
    copyPortRect(&port, currentPort(), localRect, boundsRect, keyedCopy);
    selectPort(previous);
}

void MessageWindow::afterAppend(bool redrawNow) {
    if (redrawNow) {
        redraw();
        draw(emptyRect);
        // Cleared even when draw returned early because the window is hidden: the buffer is up to
        // date, and a later draw shows it.
        messageRedrawPending = 0;
    } else {
        messageRedrawPending = 1;
    }
}

void MessageWindow::appendText(const char* appended, uint32_t colour, bool redrawNow) {
    text.append(appended, font, colour);
    // Flips between 0 and 1 once per call, however long the text; appendChar leaves the frame
    // alone.
    frame = static_cast<int16_t>(frame ^ 1);
    afterAppend(redrawNow);
}

void MessageWindow::appendChar(char character, uint32_t colour, bool redrawNow) {
    text.appendChar(character, font, colour);
    afterAppend(redrawNow);
}

// Both calls redraw and show, and each flips the arrow frame, so the frame ends as it began.
void MessageWindow::appendLine(const char* line, uint32_t colour) {
    appendText("\r", messageDefaultColour, true);
    appendText(line, colour, true);
}

void MessageWindow::flush() {
    if (messageRedrawPending) {
        redraw();
        messageRedrawPending = 0;
    }
    draw(emptyRect);
}

// scroll counts lines back from the newest. It stops when the oldest line is in view: 50 used
// lines with 14 visible allow at most 36. At the limit nothing is redrawn, even while the arrow is
// held.
void MessageWindow::scrollUp() {
    if (text.linesUsed() - scroll <= visible)
        return;
    ++scroll;
    frame = static_cast<int16_t>(frame ^ 1);
    redraw();
    draw(emptyRect);
}

void MessageWindow::scrollDown() {
    if (scroll <= 0)
        return;
    --scroll;
    frame = static_cast<int16_t>(frame ^ 1);
    redraw();
    draw(emptyRect);
}

void MessageWindow::setFont(const Font* newFont) {
    font = usableFont(newFont);
    // Must follow the font change and precede redraw, since the visible line count and the arrow
    // step come from the new line height.
    measureFont();
    text.setFont(font);
    refresh();
    redraw();
    draw(emptyRect);
}

// Only stores the character and marks a redraw as owed; it appears on screen at the next flush or
// immediate append.
void MessageWindowSink::appendMessageChar(uint8_t character) {
    window.appendChar(static_cast<char>(character), messageDefaultColour, false);
}
void MessageWindowSink::flushMessages() {
    window.flush();
}
// Shown at once, unlike appendText below, which waits for flush.
void MessageWindowSink::appendMessageText(const char* text) {
    window.appendText(text, messageDefaultColour, true);
}
void MessageWindowSink::setAdvisorTimeout(int advisor, int timeout) {
    if (next)
        next->setAdvisorTimeout(advisor, timeout);
}
void MessageWindowSink::setAdvisorFace(int advisor, int32_t picture, const char* type) {
    if (next)
        next->setAdvisorFace(advisor, picture, type);
}
void MessageWindowSink::showAdvisorMessage(int advisor, const char* text) {
    if (next)
        next->showAdvisorMessage(advisor, text);
}
void MessageWindowSink::closeAdvisor(int kind) {
    if (next)
        next->closeAdvisor(kind);
}
// The line takes precedence: next is asked only when there is no line, so the queue is never
// released through both.
void MessageWindowSink::sendQueuedCommands() {
    if (line)
        line->sendQueued();
    else if (next)
        next->sendQueuedCommands();
}
void MessageWindowSink::enablePanelButtons() {
    if (next)
        next->enablePanelButtons();
}
void MessageWindowSink::appendChar(char character, uint32_t colour) {
    window.appendChar(character, colour, false);
}
void MessageWindowSink::appendText(const char* appended, uint32_t colour) {
    window.appendText(appended, colour, false);
}
void MessageWindowSink::flush() {
    window.flush();
}
