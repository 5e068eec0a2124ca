// The group bar at the bottom of the main panel: the 15 macro buttons of
// the current macro group, the group selector and the icon of the active
// discipline. A macro button runs its slot's macro: it opens a character
// sheet, arms a target-locked discipline, or types the macro's command into
// the command line and sends it at once or leaves it waiting for a target
// click on the map, with the cursor and cursor mode its icon chooses.
#pragma once

#include "panels/game_button.h"
#include "toolkit/font_text.h"
#include "toolkit/vx_composite.h"

#include <cstdint>

class ChoiceMenu;
class CursorManagerControls;
class GroupBar;
class SafePicture;
struct Group;

// The character record's two sheets.
class CharacterSheetControls {
  public:
    virtual ~CharacterSheetControls() = default;
    virtual void openAttributesSheet() = 0;
    virtual void openSkillsSheet() = 0;
};

// Cursor modes and the dead flag that the bar tests.
constexpr uint32_t defaultTargetMode = 0x800000;
constexpr uint8_t deadStatusFlag = 0x40;
constexpr uint16_t deadOnlyIcon = 2810;
constexpr uint16_t creatureWandIcon = 2690;
constexpr uint16_t terrainWandIcon = 2626;

// Writes the icon's cursor name (at most 7 characters and a terminator)
// into name, sets the map's cursor mode and shows the wand bars for the two
// wand icons; answers 1.
int32_t chooseSpellCursor(char (&name)[8], uint16_t icon, uint8_t needsPath);

class MacroButton : public GameButton {
  public:
    MacroButton(ResourceFile* archive, int32_t tagHandle, uint16_t id, int16_t macroIndex, GroupBar* owner);

    void setLabel(const char* text) { label.assignChars(text); }
    void setIconId(uint32_t id) { iconId = id; }
    void setMacroIndex(int16_t index) { macro = index; }
    void setDimmed(uint8_t on) { dim = on; }

    const FontText& labelText() const { return label; }
    uint32_t icon() const { return iconId; }
    int16_t macroIndex() const { return macro; }
    bool isDimmed() const { return dim != 0; }

    int32_t handleEvent(const InputEvent& event) override;
    void draw(const Rect& area) override;

  private:
    // Runs the macro; answers whether the button is then shown pressed
    // (a target-locked macro), or -1 with the answer in result when the
    // event got the plain button handling already.
    int32_t runMacro(const InputEvent& event, int32_t& result);

    FontText label;
    uint32_t iconId = 0;
    int16_t macro;
    uint8_t dim = 0;
    GroupBar* bar;
};

class DisciplineIcon : public VXWidget {
  public:
    static constexpr uint16_t emptyIcon = 2521;
    DisciplineIcon();
    ~DisciplineIcon() override;
    void setIcon(ResourceFile* archive, int32_t tagHandle, uint16_t id);
    void draw(const Rect& area) override;

  private:
    SafePicture* iconPicture;
};

class GroupBar : public VXComposite {
  public:
    static constexpr uint16_t backgroundId = 2318;
    static constexpr uint16_t emptySlotIcon = 2521;
    static constexpr int32_t slotPitch = 43;

    GroupBar();
    ~GroupBar() override;

    void draw(const Rect& area) override;

    // Shows group g on the buttons.
    void refresh(Group& group);
    void fillGroupMenu(Group* groups, int32_t selected, int32_t count);
    // One more entry at the end of the group menu; the selection stays.
    void appendGroupEntry(const char* name);
    // The selector's chosen group becomes the current group; nothing while
    // no entry is selected.
    void selectGroup();
    void refreshSlot(int32_t slot);
    void releaseAll();
    void setActiveDiscipline(const char* name, uint16_t icon);
    void setActiveDisciplineFromButton(MacroButton* button);
    // The '*' key: the selected ability armed again.
    void repeatLastDiscipline();

    MacroButton* slot(int32_t index) const { return buttons[index]; }
    ChoiceMenu* groupSelector() const { return selector; }
    DisciplineIcon* disciplineIcon() const { return discipline; }
    const Group* currentGroup() const { return group; }

    // The cursor manager and the character sheets; null answers nothing.
    CursorManagerControls* cursors = nullptr;
    CharacterSheetControls* sheets = nullptr;

  private:
    ChoiceMenu* selector;
    MacroButton* buttons[15];
    Group* group;
    DisciplineIcon* discipline;
    Picture* tile;
};

// The application's bar, set by its builder.
extern GroupBar* groupBar;
// The first message font ("mtext.fon") of the group selector's entries;
// null: the system font.
extern Font* groupMenuFont;
