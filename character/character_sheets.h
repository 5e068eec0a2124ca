// The two full-screen character sheets: the attributes (statistics, Attacks,
// alignment) and the skills (each a rank title or a bar of pips), both under
// a title line with the character's name, age, level and classes. The rows
// copy their numbers when the sheet opens; the title line reads the record
// each time it is drawn.
#pragma once

#include "character/sheet_tables.h"
#include "toolkit/vx_widget.h"

#include <cstdint>
#include <string>

class CharacterRecord;
class Picture;
class TextView;

// The shared text view the sheets draw rank titles, numbers and the
// alignment with: glyph font 2, no backdrop, left aligned until a drawing
// asks otherwise. The first character record makes it and deletes it.
extern TextView* sheetTextView;
constexpr int32_t sheetGlyphFont = 2;
void makeSheetTextView(const CharacterRecord& owner);
void dropSheetTextView(const CharacterRecord& owner);

// A widget of a sheet: it repaints the sheet's background under itself
// before drawing, so that it can be redrawn on its own.
class SheetWidget : public VXWidget {
  public:
    // The background picture is the sheet's, not owned.
    SheetWidget(Picture* sheetBackground, int32_t width, int32_t height);

  protected:
    void restoreBackground(const Rect& r);
    Picture* sheetPicture;
};

class TitleLine final : public SheetWidget {
  public:
    static constexpr int32_t lineX = 153, lineY = 55, lineWidth = 486, lineHeight = 24;
    TitleLine(Picture* sheetBackground, CharacterRecord& record);
    void draw(const Rect& area) override;
    // A caption shown in place of the title while its widget is under the
    // pointer (not owned; null for the title), drawn at once.
    void showCaption(const std::string* text);

  private:
    CharacterRecord& character;
    const std::string* caption = nullptr;
};

// A widget that, under the pointer, shows its caption in the title line's place.
class CaptionedWidget : public SheetWidget {
  public:
    CaptionedWidget(Picture* sheetBackground, int32_t width, int32_t height, std::string caption,
                    CharacterRecord& record);
    // The sheet's picture under it shows the skill's icon or the name: it draws nothing itself.
    void draw(const Rect&) override {}
    void pointerEnter() override;
    void pointerLeave() override;
    const std::string& caption() const { return label; }

  protected:
    std::string label;
    CharacterRecord& character;
};

// A rank shown as its title or as pips; a left press switches.
class RankRow final : public CaptionedWidget {
  public:
    // table null: a statistic (number or pips, pips first, no progress line).
    RankRow(Picture* sheetBackground, int32_t width, int32_t height, std::string caption,
            CharacterRecord& record, const TitleTable* table, int32_t level, int32_t progress);
    void draw(const Rect& area) override;
    int32_t handleEvent(const InputEvent& event) override;
    bool pipsShown() const { return showPips != 0; }
    // The title or number the row shows in its text mode.
    std::string text() const;

  private:
    const TitleTable* titles;
    int32_t level;
    int32_t progress;
    int32_t showPips;
};
