// The choice menu and its entries, and the panel picture buttons.
#include "panels/choice_menu.h"

#include "core/draw_bracket.h"
#include "core/game_archive.h"
#include "panels/game_callbacks.h"
#include "panels/panel_links.h"
#include "resources/record_types.h"
#include "toolkit/drawing.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"
#include "toolkit/widget_support.h"

#include <cstring>

namespace {

// Draws the option menu, its entries and the container button from pictures of the game archive.
// The entries share one background, made with the first living entry and deleted with the last, so
// each entry detaches it before its base is destroyed. The button chooses its look anew at each
// draw from its enabled, pressed and highlighted state and from whether an item is being dragged.
// litButton remembers the button last lit, so that the end of a drag can restore it without a
// pointer event.
Picture* sharedEntryBackground = nullptr;
int32_t liveEntries = 0;

SafePicture* dobsPicture(uint16_t id) {
    return new SafePicture(gameArchive.get(), archiveTagHandle(ArchiveTag::dobs), id);
}

} // namespace

ChoiceMenu::ChoiceMenu(int32_t visibleCount, int32_t width, int32_t height)
    : PopupMenu(visibleCount, width, height, choiceMenuDefaultSelector) {
    // setPicture hands back the picture it replaces, and the menu deletes that one here.
    delete setPicture(dobsPicture(backgroundId));
}

void ChoiceMenu::draw(const Rect&) {
    SurfaceLock lock;
    VXWidget::draw(boundsRect);
    PopupMenuItem* entry = selectedEntry();
    if (!entry)
        return;
    const int32_t across = borderWidth + horizontalMargin, down = borderWidth + verticalMargin;
    entry->moveTo(boundsRect.left + across, boundsRect.top + down);
    // The box draws the selected entry itself, not a copy, so its fourth colour is changed for
    // this one draw and then put back for the pop-up column.
    const uint32_t savedColour = entry->fourthColour();
    entry->setColor4(0);
    entry->draw(grownBy(boundsRect, -across, -down, -across, -down));
    entry->setColor4(savedColour);
}

ChoiceMenuItem::ChoiceMenuItem(const char* text, Font* font) : PopupMenuTextItem(text, font) {
    // The count is tested before it goes up: the first entry sees 0 and makes the picture, the
    // second sees 1 and reuses it.
    if (liveEntries++ == 0)
        sharedEntryBackground = dobsPicture(backgroundId);
    setPicture(sharedEntryBackground);
}

ChoiceMenuItem::~ChoiceMenuItem() {
    // The widget base must not delete the shared picture.
    setPicture(nullptr);
    if (--liveEntries == 0) {
        delete sharedEntryBackground;
        sharedEntryBackground = nullptr;
    }
}

Picture* ChoiceMenuItem::sharedBackground() {
    return sharedEntryBackground;
}

void ChoiceMenuItem::draw(const Rect& area) {
    SurfaceLock lock;
    if (!sharedEntryBackground)
        return;
    // The entry's own bounds or an empty area mean a full redraw with border and, when
    // highlighted, the bevel. Another area gets just background and text, centred in that area.
    if (area == boundsRect || area == emptyRect) {
        VXWidget::draw(grownBy(boundsRect, borderWidth));
        if (highlight)
            drawBevel(boundsRect, 2, 0xffffff, colour[1]);
        drawTextInRectA(text(), grownBy(boundsRect, -borderWidth), alignCentre, colour[2], emptyRect);
    } else {
        VXWidget::draw(area);
        drawTextInRectA(text(), area, alignCentre, colour[2], emptyRect);
    }
}

// The pictures follow each other from the base id: with id 100 the highlight is 102 and the
// disabled look 103.
PanelPictureButton::PanelPictureButton(ResourceFile* archive, int32_t tagHandle, uint16_t id,
                                       Callback* callback)
    : GameButton(archive, tagHandle, id, callback),
      highlightPicture(new SafePicture(archive, tagHandle, static_cast<uint16_t>(id + 2))),
      disabledPicture(new SafePicture(archive, tagHandle, static_cast<uint16_t>(id + 3))) {}

namespace {

// The button lit under the dragged item, null when none is.
PanelPictureButton* litButton = nullptr;

} // namespace

PanelPictureButton::~PanelPictureButton() {
    // Without this, dragEnded would reach a destroyed button.
    if (litButton == this)
        litButton = nullptr;
    delete highlightPicture;
    delete disabledPicture;
}

void PanelPictureButton::setAllPictures(ResourceFile* archive, int32_t tagHandle, uint16_t id) {
    delete highlightPicture;
    highlightPicture = new SafePicture(archive, tagHandle, static_cast<uint16_t>(id + 2));
    delete disabledPicture;
    disabledPicture = new SafePicture(archive, tagHandle, static_cast<uint16_t>(id + 3));
    // Comes last because it can redraw a showing button, which should then find the new highlight
    // and disabled pictures in place.
    setPictures(archive, tagHandle, id);
}

void PanelPictureButton::setSensitive(uint8_t flag) {
    enabled = flag ? 1 : 0;
}

void PanelPictureButton::redrawHighlight(int32_t on) {
    DrawBracket bracket(Rect::empty());
    highlighted = on;
    litButton = on ? this : nullptr;
    grafport* previous = currentPort();
    refresh();
    draw(boundsRect);
    selectPort(previous);
}

void PanelPictureButton::pointerEnter() {
    if (enabled && holdingsControls && holdingsControls->itemBeingDragged())
        redrawHighlight(1);
    GameButton::pointerEnter();
}

void PanelPictureButton::pointerLeave() {
    if (highlighted && enabled)
        redrawHighlight(0);
    // Cleared also for a button disabled while lit, which is not redrawn here.
    highlighted = 0;
    GameButton::pointerLeave();
}

void PanelPictureButton::dragEnded() {
    // A hidden button is not redrawn, just forgotten as the lit one.
    if (litButton && litButton->isShowing())
        litButton->redrawHighlight(0);
    litButton = nullptr;
}

// The highlight shows only while the drag goes on: a drop on the button ends
// it though the pointer has not left.
void PanelPictureButton::draw(const Rect& area) {
    refresh();
    VXWidget::draw(boundsRect);
    if (!enabled)
        drawPicture(disabledPicture, boundsRect.left, boundsRect.top);
    else if (highlighted && !pressed && holdingsControls && holdingsControls->itemBeingDragged())
        drawPicture(highlightPicture, boundsRect.left, boundsRect.top);
    else
        GameButton::draw(area);
}

int32_t PanelPictureButton::handleEvent(const InputEvent& event) {
    if (!enabled)
        return 1;
    // One matching mode bit is enough to refuse the event. Without map controls neither the mode
    // nor the cursor is tested.
    if (mapControls) {
        if (mapControls->cursorMode() & toolCursorModes)
            return 1;
        const char* cursor = mapControls->cursorName();
        if (std::strcmp(cursor, "default") != 0 && std::strcmp(cursor, "touch") != 0)
            return 1;
    }
    return GameButton::handleEvent(event);
}
