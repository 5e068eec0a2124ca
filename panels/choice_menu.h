// Two widget kinds of the game's panels. ChoiceMenu is the game's option
// menu: a box with its "DOBS" background showing the selected entry, whose
// column of ChoiceMenuItem entries (text on one shared background) pops up.
// PanelPictureButton is the main panel's container button: a game button
// with a picture for an item dragged over it, one for the disabled state,
// and an enabled flag of its own that the drop handlers read.
#pragma once

#include "panels/game_button.h"
#include "toolkit/popup_menu.h"

#include <cstdint>

class ChoiceMenu : public PopupMenu {
  public:
    static constexpr uint16_t backgroundId = 2334;
    ChoiceMenu(int32_t visibleCount, int32_t width, int32_t height);
    // The background, then the selected entry inside the box's border and margins.
    void draw(const Rect& area) override;
};

class ChoiceMenuItem : public PopupMenuTextItem {
  public:
    static constexpr uint16_t backgroundId = 2319;
    // font null: the system font.
    ChoiceMenuItem(const char* text, Font* font);
    // The last entry destroyed takes the shared background with it.
    ~ChoiceMenuItem() override;
    void draw(const Rect& area) override;

    // The background all entries share, null while no entry lives.
    static Picture* sharedBackground();
};

class PanelPictureButton : public GameButton {
  public:
    // Disabled until setSensitive enables it.
    PanelPictureButton(ResourceFile* archive, int32_t tagHandle, uint16_t id, Callback* callback);
    ~PanelPictureButton() override;

    // Only the enabled flag: the widget keeps taking events, nothing is redrawn.
    void setSensitive(uint8_t flag) override;
    bool isEnabled() const { return enabled != 0; }
    // All four pictures anew from base on: the two further ones first, then
    // the up and down pictures, which redraw a showing button.
    void setAllPictures(ResourceFile* archive, int32_t tagHandle, uint16_t id);
    bool isHighlighted() const { return highlighted != 0; }

    void pointerEnter() override;
    void pointerLeave() override;
    void draw(const Rect& area) override;
    // An item drag ended: the button lit under it shows its normal picture,
    // though the pointer still stands on it.
    static void dragEnded();
    // Not used while disabled, while a wand or terrain tool is armed, or
    // while the cursor is other than "default" or "touch".
    int32_t handleEvent(const InputEvent& event) override;

  private:
    void redrawHighlight(int32_t on);

    SafePicture* highlightPicture;
    SafePicture* disabledPicture;
    int32_t highlighted = 0;
    int32_t enabled = 0;
};

// The cursor modes of the wands and terrain tools.
constexpr uint32_t toolCursorModes = 0x11fc000;
