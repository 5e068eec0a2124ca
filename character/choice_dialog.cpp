// The host's choice dialog: its option lines, the scrolling body text with
// its arrows, and the replies.
#include "character/choice_dialog.h"

#include "containers/holdings_links.h"
#include "containers/item_slot_view.h"
#include "core/game_archive.h"
#include "map/critter_table.h"
#include "panels/game_button.h"
#include "platform/tick_clock.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "toolkit/event_manager.h"
#include "toolkit/input_event.h"
#include "toolkit/picture.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_constraint.h"
#include "toolkit/widget_support.h"

#include <algorithm>

namespace {

uint32_t clockNow() {
    return static_cast<uint32_t>(platform::tickCount());
}

int32_t advisorTag() {
    return archiveTagHandle(ArchiveTag::advs);
}

// The part of the dialog's picture under r, put back at r of the current port.
void restoreBackdrop(Picture* backdrop, const Rect& r) {
    if (!backdrop)
        return;
    if (Picture* part = backdrop->clone(r)) {
        part->drawAt(r.left, r.top);
        delete part;
    }
}

int32_t systemLineHeight() {
    return FontText("").height();
}

// Where the repeat of a held arrow comes from: one turn of the idle list.
class ArrowRepeat final : public Callback {
  public:
    explicit ArrowRepeat(TextPanelArrow* owner) : arrow(owner) {}
    void invoke(VXWidget*, const InputEvent*) override { arrow->repeatStep(); }

  private:
    TextPanelArrow* arrow;
};

constexpr int16_t cornerPlaces[4][2] = {{6, 7}, {6, 556}, {555, 7}, {556, 556}};
constexpr int32_t facePlaceX = 72, facePlaceY = 62;
constexpr int32_t panelPlaceX = 177, panelPlaceY = 77;
constexpr int32_t optionsX = 81, optionsY = 276;
constexpr int32_t arrowOffsetX = -4, upArrowOffsetY = -28, downArrowOffsetY = 124;

} // namespace

// ---- ChoiceButton ---------------------------------------------------------

ChoiceButton::ChoiceButton(int32_t index, ChoiceDialog* owner, Picture* dialogPicture)
    : VXWidget(width, systemLineHeight()), optionIndex(index), dialog(owner), backdrop(dialogPicture) {}

void ChoiceButton::pointerEnter() {
    hover = true;
    redrawIfShowing(*this);
}

void ChoiceButton::pointerLeave() {
    hover = false;
    redrawIfShowing(*this);
}

// Putting the picture back first wipes the old text; without it a cleared button would keep its
// line on screen. The button's own rectangle serves as both source and target, since the picture
// shares the board's coordinates.
void ChoiceButton::draw(const Rect&) {
    restoreBackdrop(backdrop, boundsRect);
    if (filled)
        label.drawLine(boundsRect.left, boundsRect.top, hover ? hoverColour : textColour);
}

int32_t ChoiceButton::handleEvent(const InputEvent& event) {
    if (leftPress(event) && dialog && filled) {
        // The answer may close the dialog and this button with it.
        dialog->onOption(optionIndex);
        return 0;
    }
    return VXWidget::handleEvent(event);
}

// A null text becomes an empty line, yet the button still counts as filled and answers clicks.
void ChoiceButton::setText(const char* text) {
    label.assign(text ? text : "", nullptr);
    filled = true;
}

void ChoiceButton::clear() {
    label.assign("", nullptr);
    filled = false;
}

// ---- The arrows -----------------------------------------------------------

TextPanelArrow::TextPanelArrow(DialogTextPanel* owner, uint16_t id, void (DialogTextPanel::*step)())
    : PictureButtonPanel(gameArchive.get(), advisorTag(), id), panel(owner), stepLine(step), shownId(id) {}

TextPanelArrow::~TextPanelArrow() {
    letGo();
}

int32_t TextPanelArrow::handleEvent(const InputEvent& event) {
    if (leftPress(event)) {
        // The grab brings the release here even after the pointer has slid off the arrow. A
        // further press while held skips this block, so there is one grab and one task to undo.
        if (!held) {
            held = true;
            eventManager->grabPointer(this);
            lastStep = clockNow();
            repeatTask = new ArrowRepeat(this);
            eventManager->addIdleTask(repeatTask);
        }
        return 0;
    }
    if (leftRelease(event)) {
        letGo();
        return 0;
    }
    return VXWidget::handleEvent(event);
}

void TextPanelArrow::cancelGrab() {
    letGo();
}

// Ends a hold for a release, a cancelled grab and the destructor alike. Clearing held first makes
// a nested or repeated call return at once. The task must leave the idle list before it is
// deleted, or the list would point to freed memory.
void TextPanelArrow::letGo() {
    if (!held)
        return;
    held = false;
    if (eventManager) {
        eventManager->releasePointer(this);
        eventManager->removeIdleTask(repeatTask);
    }
    delete repeatTask;
    repeatTask = nullptr;
}

// The unsigned difference stays right when the clock wraps: lastStep 0xFFFFFFFA and now 6 give 12,
// enough for a step. lastStep takes the current time instead of advancing by repeatTicks, so a
// late turn makes one step and no burst to catch up.
void TextPanelArrow::repeatStep() {
    const uint32_t now = clockNow();
    if (now - lastStep < repeatTicks)
        return;
    lastStep = now;
    (panel->*stepLine)();
}

void TextPanelArrow::showPicture(uint16_t id) {
    if (id == shownId)
        return;
    // shownId changes after a successful load, so a failed one is tried again at the next request
    // for this id.
    if (loadPicture(image.get(), gameArchive.get(), advisorTag(), id))
        shownId = id;
}

TextPanelUpArrow::TextPanelUpArrow(DialogTextPanel* owner)
    : TextPanelArrow(owner, choicepictures::upArrowLast, &DialogTextPanel::stepUp) {}

TextPanelDownArrow::TextPanelDownArrow(DialogTextPanel* owner)
    : TextPanelArrow(owner, choicepictures::downArrowLast, &DialogTextPanel::stepDown) {}

// ---- DialogTextPanel ------------------------------------------------------

DialogTextPanel::DialogTextPanel(Picture* dialogPicture)
    : VXWidget(panelWidth, panelHeight), backdrop(dialogPicture), up(new TextPanelUpArrow(this)),
      down(new TextPanelDownArrow(this)) {
    moveTo(0, 0);
}

// The arrows are children of the board, not of the panel, so moving the panel has to carry them
// along.
void DialogTextPanel::moveTo(int32_t x, int32_t y) {
    VXWidget::moveTo(x, y);
    up->moveTo(x + arrowOffsetX, y + upArrowOffsetY);
    down->moveTo(x + arrowOffsetX, y + downArrowOffsetY);
}

// Cuts the text line by line: measureWrappedText gives the number of characters that fit a box one
// line tall, and these move from the rest into lines. Scrolling returns to the top. Nothing is
// painted here; that is left to the caller.
void DialogTextPanel::setText(const char* text) {
    first = 0;
    count = 0;
    perPage = 1;
    lineHeight = systemLineHeight();
    std::string rest = text ? text : "";
    const Rect box(textArea.left, textArea.top, textArea.right,
                   static_cast<int16_t>(textArea.top + lineHeight - 1));
    int32_t n = measureWrappedText(FontText(rest.c_str()), box);
    for (int32_t k = 1; n > 0; ++k) {
        std::string& shown = lines[count++];
        shown = rest.substr(0, static_cast<size_t>(n));
        rest.erase(0, static_cast<size_t>(n));
        // A line ends after its carriage return, which is not drawn.
        while (!shown.empty() && (shown.back() == '\r' || shown.back() == '\n'))
            shown.pop_back();
        // Counts the rows draw can fill, on top of the 1 set above. With a line height of 16, 26 +
        // 7 * 16 = 138 is within 145 but 26 + 8 * 16 = 154 is not, so a long text gets 8 rows. The
        // test looks at a row's top, so the last row may reach below the area.
        if (textArea.top + k * lineHeight <= textArea.bottom)
            ++perPage;
        if (count == lineLimit)
            break;
        n = measureWrappedText(FontText(rest.c_str()), box);
    }
    for (int32_t i = count; i < lineLimit; ++i)
        lines[i].clear();
    // The added 1 keeps pages above zero, as both picture choices divide by it.
    pages = count / 4 + 1;
}

// The ids fall in twos as the page moves down the text. With 20 lines, 8 per page and pages = 6,
// first = 1 gives 9 / 6 = 1 and picture 2010, while first = 12 gives 20 / 6 = 3 and picture 2006.
uint16_t DialogTextPanel::upPicture() const {
    if (first == 0)
        return choicepictures::upArrowLast;
    const int32_t id = choicepictures::upArrowLast - 2 * ((first + perPage) / pages);
    return static_cast<uint16_t>(
        std::clamp<int32_t>(id, choicepictures::upArrowFirst, choicepictures::upArrowLast));
}

uint16_t DialogTextPanel::downPicture() const {
    if (first + perPage >= count)
        return choicepictures::downArrowLast;
    // The extra 2 sets this apart from downArrowLast, the picture for nothing left below: 20
    // lines, 8 per page, pages = 6 and first = 11 give 1 / 6 = 0 and 2018. Long texts need the
    // clamp: 44 lines with pages = 12 and first = 0 give 36 / 12 = 3 and 2012, raised to 2014.
    const int32_t id = choicepictures::downArrowLast - 2 * ((count - first - perPage) / pages) - 2;
    return static_cast<uint16_t>(
        std::clamp<int32_t>(id, choicepictures::downArrowFirst, choicepictures::downArrowLast));
}

void DialogTextPanel::draw(const Rect&) {
    // The area extends 4 to the left of the panel and 28 above and below it, where the arrows
    // stand, so their old pictures are wiped before the new ones are drawn.
    restoreBackdrop(backdrop, Rect::fromOriginSize(boundsRect.left - 4, boundsRect.top - 28, panelWidth + 4,
                                                   panelHeight + 56));
    up->showPicture(upPicture());
    down->showPicture(downPicture());
    up->draw(emptyRect);
    down->draw(emptyRect);
    // The same bottom test as in setText; change both together, or perPage no longer matches the
    // rows on screen.
    for (int32_t i = first, k = 0; i < count && textArea.top + k * lineHeight <= textArea.bottom; ++i, ++k)
        FontText(lines[i].c_str())
            .drawLine(boundsRect.left + textArea.left, boundsRect.top + textArea.top + k * lineHeight,
                      textColour);
}

void DialogTextPanel::redraw() {
    redrawIfShowing(*this);
}

void DialogTextPanel::stepUp() {
    if (first > 0) {
        --first;
        redraw();
    }
}

void DialogTextPanel::stepDown() {
    // Stops once the last line is on the page, which keeps first + perPage within count: 20 lines
    // with 8 per page end at first = 12.
    if (first + perPage < count) {
        ++first;
        redraw();
    }
}

// ---- ChoiceFace -----------------------------------------------------------

ChoiceFace::ChoiceFace(uint16_t number)
    : PicturePanel(gameArchive.get(), advisorTag(), number), shownId(number) {}

void ChoiceFace::showPicture(uint16_t number) {
    if (!loadPicture(image.get(), gameArchive.get(), advisorTag(), number))
        return;
    shownId = number;
    setSize(image->width(), image->height());
    redrawIfShowing(*this);
}

// ---- ChoiceDialog ---------------------------------------------------------

ChoiceDialog::ChoiceDialog(int32_t count, uint32_t first, uint32_t second, const char* bodyText,
                           const char* leaveText) {
    ResourceFile* archive = gameArchive.get();
    background = new SafePicture(archive, advisorTag(), choicepictures::background);
    face = new ChoiceFace(static_cast<uint16_t>(critterTable ? critterTable->shopKeeperPicture() : 0));
    face->moveTo(facePlaceX, facePlaceY);
    panel = new DialogTextPanel(background);
    panel->moveTo(panelPlaceX, panelPlaceY);
    board = new VXBulletinBoard(background->width(), background->height(), 0);
    // The board takes over the picture and hands back the one it had, which is deleted here. The
    // panel and the buttons keep plain pointers to the background, so they must not outlive the
    // board.
    delete board->setPicture(background);
    // The panel writes its last lines over the down arrow; the arrows go on
    // the board under it, so a whole repaint shows what a scroll step shows.
    board->add(panel->upArrow());
    board->add(panel->downArrow());
    board->add(panel);
    for (int32_t i = 0; i < buttonCount; ++i) {
        buttons[i] = new ChoiceButton(i, this, background);
        buttons[i]->moveTo(optionsX, optionsY + i * buttons[i]->bounds().height());
        board->add(buttons[i]);
    }
    for (int32_t i = 0; i < 4; ++i) {
        corners[i] = new GameButton(archive, archiveTagHandle(ArchiveTag::dobs), choicepictures::cornerButton,
                                    new MemberCallback<ChoiceDialog>(&ChoiceDialog::cancel, this));
        corners[i]->moveTo(cornerPlaces[i][0], cornerPlaces[i][1]);
        board->add(corners[i]);
    }
    board->add(face);
    shell = std::make_unique<VXPlainShell>(0, 0);
    reset(count, first, second, bodyText, leaveText);
    shell->add(board);
}

ChoiceDialog::~ChoiceDialog() {
    if (current && *current == this)
        *current = nullptr;
    if (shell)
        forgetDragState(*shell);
    // The board and everything on it (the picture among them) go with the shell.
    shell.reset();
}

// Keeps the address of the caller's pointer, so that pointer has to outlive the dialog.
void ChoiceDialog::keepAsCurrent(ChoiceDialog*& slot) {
    slot = this;
    current = &slot;
}

// Nothing is repainted here: the caller adds its options next and then calls show. The face stays
// as it was.
void ChoiceDialog::reset(int32_t count, uint32_t first, uint32_t second, const char* bodyText,
                         const char* leaveText) {
    options = count + 1;
    value1 = first;
    value2 = second;
    used = 0;
    body = bodyText ? bodyText : "";
    leave = leaveText ? leaveText : "";
    panel->setText(body.c_str());
    for (ChoiceButton* button : buttons)
        button->clear();
}

void ChoiceDialog::addOption(const char* text) {
    if (used >= buttonCount)
        return;
    buttons[used++]->setText(text);
}

// The leave option goes in last, and onOption knows it by the index options - 1, so exactly count
// options must have been added before. With count 3 they take buttons 0 to 2 and the leave line
// takes button 3. Another call without a reset would add the line again.
void ChoiceDialog::show() {
    addOption(leave.c_str());
    if (isShowing())
        repaint();
    else
        open(-1, -1);
}

bool ChoiceDialog::isShowing() const {
    return shell && shell->isMapped();
}

void ChoiceDialog::repaint() {
    shell->refresh();
    shell->draw(emptyRect);
}

void ChoiceDialog::setFace(uint16_t number) {
    face->showPicture(number);
}

void ChoiceDialog::setBody(const char* text) {
    body = text ? text : "";
    panel->setText(body.c_str());
    if (isShowing())
        repaint();
}

// Without a sender the reply is dropped silently. Option 2 goes out as 01 02 0D, the leave option
// as 01 FF 0D.
void ChoiceDialog::sendReply(uint8_t index) {
    if (CommandSender* sender = holdingsCommands.sender)
        sender->sendByte(replyStart).sendByte(index).sendByte(replyEnd);
}

// The reply goes out before close, which deletes the dialog; no member may be touched after that.
void ChoiceDialog::onOption(int32_t k) {
    if (k == options - 1) {
        sendReply(leaveCode);
        close();
        return;
    }
    sendReply(static_cast<uint8_t>(k));
}

void ChoiceDialog::cancel() {
    sendReply(leaveCode);
    close();
}

// Because it ends in delete this, the dialog has to come from new, and callers must return without
// using it again.
void ChoiceDialog::close() {
    shell->destroyWindow();
    delete this;
}
