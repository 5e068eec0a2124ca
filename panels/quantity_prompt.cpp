// The quantity prompt: its window, the scrolling question and the reading
// of a finished run.
#include "panels/quantity_prompt.h"

#include "core/game_archive.h"
#include "panels/game_button.h"
#include "panels/text_field.h"
#include "resources/record_types.h"
#include "toolkit/callback.h"
#include "toolkit/event_manager.h"
#include "toolkit/picture.h"
#include "toolkit/picture_composites.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/row_column.h"
#include "toolkit/vx_frame.h"

#include <climits>

// Asks the player for a number in a modal window and turns the way the run ended into a
// QuantityAnswer. The button callbacks end the loop with the pressed button; answer then compares
// result with both buttons and parses the entry, so it belongs after run. The prompt holds the
// background and face pictures, which PromptShell::draw paints into the panel's off-screen port
// before the widgets are drawn.
int32_t parseQuantity(const char* text) {
    // 64 bits wide, since the range test follows the multiplication: value is at most 2147483647
    // before it, so ten times that plus 9 is 21474836479 and still fits. Reading stops at the
    // first non-digit, so 12x gives 12.
    int64_t value = 0;
    for (const char* c = text; *c >= '0' && *c <= '9'; ++c) {
        value = value * 10 + (*c - '0');
        if (value > INT32_MAX)
            return -1;
    }
    return static_cast<int32_t>(value);
}

void PromptText::redrawOwner() {
    KeptPort kept;
    if (VXShell* shell = getShell()) {
        shell->draw(emptyRect);
        shell->refresh();
    }
}

void PromptShell::draw(const Rect& area) {
    {
        // The inner block ends before VXShell::draw, so the caller's port is current again when
        // the window is drawn.
        KeptPort kept;
        OffscreenComposite* panel = prompt->panelWidget();
        panel->selectPort();
        prompt->backgroundPicture()->drawAt(0, 0);
        if (Picture* face = prompt->facePicture())
            face->drawAt(65, 69);
    }
    // The panel's own draw copies its off-screen pixels to the window.
    VXShell::draw(area);
}

QuantityPrompt::QuantityPrompt(const char* question, uint16_t faceId, uint16_t firstButtonId,
                               uint16_t secondButtonId, int32_t withEntry) {
    ResourceFile* archive = gameArchive.get();
    const int32_t advs = archiveTagHandle(ArchiveTag::advs);
    background = new Picture(archive, advs, backgroundId);
    panel = new OffscreenComposite(background->width(), background->height());
    if (withEntry) {
        entry = new TextField(entryLength, 408, background);
        entry->moveTo(61, 211);
    }
    auto* row = new VXRowColumn;
    row->setOrientation(1);
    row->setLayoutMode(1);
    row->setCellGap(10);
    auto* box = new CenteringBox(background->width(), 1);
    box->add(row);
    box->moveTo(0, 271);
    if (firstButtonId != 0) {
        first = new GameButton(archive, advs, firstButtonId,
                               new MemberCallback<QuantityPrompt>(&QuantityPrompt::firstButtonPressed, this));
        row->add(first);
        first->setHotKey(KeyCode::enter, 0);
    }
    if (secondButtonId != 0) {
        second =
            new GameButton(archive, advs, secondButtonId,
                           new MemberCallback<QuantityPrompt>(&QuantityPrompt::secondButtonPressed, this));
        row->add(second);
    }
    area = new PromptText(this, 266, 108);
    area->setText(question, 1);
    area->moveTo(200, 60);
    panel->add(area);
    if (entry)
        panel->add(entry);
    panel->add(box);
    if (faceId != 0)
        face = new Picture(archive, advs, faceId);
    shell.reset(new PromptShell(this));
    shell->add(panel);
}

QuantityPrompt::~QuantityPrompt() {
    delete face;
    delete background;
    // The shell takes the panel and every widget in it along.
    shell.reset();
}

void QuantityPrompt::setEntryText(const char* text) {
    if (entry)
        entry->setText(text);
}

void QuantityPrompt::show(int32_t x, int32_t y) {
    shell->setLayer(dialogLayer);
    shell->createFrame(x, y);
    shell->setFocus(entry);
}

int32_t QuantityPrompt::run(int32_t x, int32_t y) {
    // Clears what an earlier run left, so that answer does not take an old button for a new one.
    result = nullptr;
    done = 0;
    refused = 0;
    if (!eventManager->noPointerGrab()) {
        refused = 1;
        return -1;
    }
    show(x, y);
    eventManager->runModalLoop(this);
    // Only the window goes; the entry lives on with the prompt, and answer reads it afterwards.
    shell->destroyWindow();
    return 0;
}

void QuantityPrompt::open(int32_t x, int32_t y) {
    show(x, y);
}

void QuantityPrompt::readEntry(char* buffer) {
    if (entry)
        entry->getValues(reinterpret_cast<uint8_t*>(buffer));
}

void QuantityPrompt::firstButtonPressed() {
    endModal(first);
}

void QuantityPrompt::secondButtonPressed() {
    endModal(second);
}

QuantityAnswer QuantityPrompt::answer() {
    QuantityAnswer out;
    if (refused || !result)
        return out;
    // Whatever id the second button was made with, it is reported as whole; a caller that passed
    // giveUpButtonId has to read that as giving up.
    if (second && result == second) {
        out.kind = QuantityAnswer::Kind::whole;
        return out;
    }
    if (!first || result != first)
        return out;
    // Zeroed because readEntry leaves the buffer alone when there is no entry; parseQuantity then
    // finds no digits.
    char typed[entryLength + 1] = {};
    readEntry(typed);
    const int32_t amount = parseQuantity(typed);
    // Both 0 and -1 fail here and leave none: 250 gives typed with 250, while 3000000000 is out of
    // range and gives none.
    if (amount > 0) {
        out.kind = QuantityAnswer::Kind::typed;
        out.amount = amount;
    }
    return out;
}

QuantityAnswer QuantityPrompt::ask(const char* question, uint16_t faceId, uint16_t secondButtonId) {
    QuantityPrompt prompt(question, faceId, confirmButtonId, secondButtonId, 1);
    // A player who presses Enter straight away therefore gets typed with amount 1.
    prompt.setEntryText("1");
    prompt.run(-1, -1);
    return prompt.answer();
}
