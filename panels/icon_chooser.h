// One row of the group editor per button slot: the slot's icon between a
// previous and a next arrow, and a menu of all macro names choosing the
// slot's macro. The arrows step through the button icons and repeat, faster
// and faster, while held; picking a macro takes over its icon.
#pragma once

#include "panels/game_button.h"
#include "toolkit/picture_composites.h"
#include "toolkit/row_column.h"

#include <cstdint>

class ChoiceMenu;
class IconChooser;

constexpr uint16_t firstIconId = 2501, lastLowIconId = 2566, firstHighIconId = 2600, lastIconId = 2863;
constexpr uint16_t emptySlotIconId = 2521;

// An id outside 2501..2566 and 2600..2863 becomes the empty-slot icon.
int16_t validIconId(int32_t id);
// The arrows' steps: by 2 through 2501, 2503, ..., 2565, then 2600, 2602,
// ..., 2862, wrapping at both ends.
int16_t previousIconId(int32_t id);
int16_t nextIconId(int32_t id);

// A press repeats the step: at once, 100 ticks later, then every 100 /
// speed ticks with the speed growing to 20 (5 ticks).
class IconArrowButton : public GameButton {
  public:
    static constexpr int32_t maxSpeed = 20;
    IconArrowButton(uint16_t pictureId, IconChooser* owner);
    ~IconArrowButton() override;
    int32_t handleEvent(const InputEvent& event) override;
    virtual void step() = 0;
    // The idle task's turn.
    void repeat();
    int32_t currentSpeed() const { return speed; }

  protected:
    IconChooser* chooser;

  private:
    void stopRepeat();

    Callback* stepTask = nullptr;
    uint32_t lastStepTime = 0;
    int32_t speed = 1;
};

class PreviousIconButton final : public IconArrowButton {
  public:
    explicit PreviousIconButton(IconChooser* owner) : IconArrowButton(1001, owner) {}
    void step() override;
};

class NextIconButton final : public IconArrowButton {
  public:
    explicit NextIconButton(IconChooser* owner) : IconArrowButton(1003, owner) {}
    void step() override;
};

// The icon picture; loaded again for every new id.
class IconPicture final : public PictureButtonPanel {
  public:
    explicit IconPicture(uint16_t id);
    void show(uint16_t id);
};

class IconChooser : public VXRowColumn {
  public:
    IconChooser(int16_t macroIndex, int32_t iconId);

    void set(int16_t macroIndex, int32_t iconId);
    // The menu's action: the icon of the macro now selected.
    void pickMacro();
    void setIcon(int16_t id);

    int16_t icon() const { return iconId; }
    int32_t selectedMacro() const;
    ChoiceMenu* macroMenu() const { return menu; }
    PreviousIconButton* previousButton() const { return previous; }
    NextIconButton* nextButton() const { return next; }
    IconPicture* iconPicture() const { return picture; }

  private:
    void repaint();

    PreviousIconButton* previous;
    NextIconButton* next;
    IconPicture* picture;
    int16_t iconId;
    ChoiceMenu* menu;
};
