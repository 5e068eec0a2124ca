// The trainer's window: a picture chosen by the trainer's classes with the
// sixteen skill cells, a value text under each, the sack's gold and four
// actions: assess the selected skill, train it for an amount, dedicate the
// character to the trainer's class, and train without a skill. The host
// sends the skills the trainer teaches when the window opens and a skill's
// value on request.
#pragma once

#include "panels/game_button.h"
#include "toolkit/lifetime.h"
#include "toolkit/vx_widget.h"

#include <cstdint>

class CharacterRecord;
class Picture;
class PicturePanel;
class SafePicture;
class TextView;
class TrainerWindow;
class VXPlainShell;

// Class bits of the character's class mask and of a trainer's flags word.
namespace classbits {
constexpr uint32_t warrior = 0x01, mentalist = 0x02, martialArtist = 0x04, healer = 0x08;
constexpr uint32_t thief = 0x10, paladin = 0x20, berserker = 0x40, ninja = 0x80;
} // namespace classbits

// The window's background ("SKLS") and the trainer's face ("ADVS") by the
// first of the trainer's class bits in the table's order.
struct TrainerLook {
    uint16_t background;
    uint16_t face;
};
TrainerLook trainerLook(uint32_t trainerClasses);

// One skill cell: its frame (lit while selected) with the skill's icon, hatched
// while the trainer does not teach the skill.
class TrainerSkillRow final : public VXWidget {
  public:
    static constexpr int32_t width = 72, height = 85;
    static constexpr uint16_t framePicture = 7001, selectedFramePicture = 7002;

    TrainerSkillRow(TrainerWindow* owner, uint16_t icon);
    ~TrainerSkillRow() override;

    void pointerEnter() override;
    void pointerLeave() override;
    void draw(const Rect& area) override;
    int32_t handleEvent(const InputEvent& event) override;

    bool isSelected() const { return selected; }
    bool isPressed() const { return pressed; }
    void setSelected(bool on);
    uint16_t iconPicture() const { return iconId; }

  private:
    TrainerWindow* window; // not owned
    uint16_t iconId;
    SafePicture* icon;
    SafePicture* frames[2];
    bool selected = false;
    bool pressed = false;
};

// An action button, hatched while insensitive.
class TrainerButton final : public GameButton {
  public:
    TrainerButton(uint16_t picture, void (TrainerWindow::*action)(), TrainerWindow* window);
    void draw(const Rect& area) override;
};

class TrainerWindow {
  public:
    static constexpr int32_t skillCount = 16;
    // The skill of two cells: cell 12 serves the Mentalist, cell 10 the
    // Healer; both are reported to the host as 12.
    static constexpr int32_t mentalistCell = 12, healerCell = 10;
    static constexpr int32_t trainingAmount = 50;

    // Builds and opens the window for the host's skill mask (skill k is bit
    // 31 - k); slot holds it until it is closed. The character gives the
    // class mask; without one the character has no class.
    TrainerWindow(uint32_t skillMask, TrainerWindow*& slot, const CharacterRecord* character);
    // Closes the window first.
    ~TrainerWindow();
    TrainerWindow(const TrainerWindow&) = delete;
    TrainerWindow& operator=(const TrainerWindow&) = delete;

    // Clears the slot and deletes the window with every element; the
    // record stays for its owner to free.
    void close();
    // A corner button: close and free.
    void dismiss();
    // The host's value of skill 1..16; -1: the character's classes changed.
    void setValue(int32_t skill, float value);
    void refreshGold();
    // The lowest selected cell's skill (cell 10 as 12), 0 when none.
    int32_t selectedSkill() const;

    // The actions of the four buttons.
    void train();
    void dedicate();
    void trainAmount();
    void assess();

    // Every other selected cell deselected.
    void deselectOthers(TrainerSkillRow* kept);

    VXPlainShell* windowShell() const { return shell; }
    TrainerSkillRow* cell(int32_t skill) const { return rows[skill]; }
    TextView* valueText(int32_t skill) const { return values[skill]; }
    TrainerButton* dedicateButton() const { return dedicateAction; }
    TrainerButton* trainButton() const { return trainAction; }
    TrainerButton* assessButton() const { return assessAction; }
    TrainerButton* amountButton() const { return amountAction; }
    GameButton* cornerButton(int32_t i) const { return corners[i]; }
    TextView* goldText() const { return goldView; }
    uint16_t faceId() const { return face; }
    uint16_t backgroundId() const { return backgroundNumber; }
    Picture* backgroundPicture() const;

  private:
    uint32_t characterClasses() const;
    // Sensitivity of the dedicate and train buttons from the classes.
    void followClasses();
    void repaint();
    // The trainer's face again, for advisor 1's refusal with text.
    void refuse(const char* text);

    VXPlainShell* shell = nullptr;
    TrainerSkillRow* rows[skillCount + 1] = {};
    TextView* values[skillCount + 1] = {};
    TrainerButton* dedicateAction = nullptr;
    TrainerButton* trainAction = nullptr;
    TrainerButton* assessAction = nullptr;
    TrainerButton* amountAction = nullptr;
    GameButton* corners[4] = {};
    uint16_t face = 0;
    TextView* goldView = nullptr;
    PicturePanel* background = nullptr;
    uint16_t backgroundNumber = 0;
    TrainerWindow** current;
    const CharacterRecord* character;
    Lifetime lifetime;
};
