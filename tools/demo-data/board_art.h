// The boards that carry what the player reads: the option dialogs' faces
// with their toggles' labels, the attribute and skill sheets, the trainer's
// backgrounds and the skills' icons. The client draws only its own widgets
// over them, so every label, icon and title place is the picture's.
#pragma once

#include "tools/demo-data/canvas.h"

#include <cstdint>
#include <vector>

namespace demo {

// The fonts the boards write in, as client font file bytes.
struct BoardFonts {
    std::vector<uint8_t> label;   // labels and names
    std::vector<uint8_t> small;   // names inside the skill icons
    std::vector<uint8_t> narrow;  // labels in narrow cells
    std::vector<uint8_t> heading; // titles and headings
};

// The sixteen skills by their icon number less 6000 (1 to 16): the icons,
// the trainer's tips and the skills sheet share this numbering.
inline constexpr int32_t skillCount = 16;
const char* skillName(int32_t skill);

// Sheet paper in two frames, speckled by seed.
void sheetPaper(Canvas& c, uint32_t seed);
// The face of the client options dialog (2002) or the game options dialog
// (2003), 460 by 460.
void drawOptionsBoard(Canvas& c, uint16_t id, const BoardFonts& fonts);
// The attributes sheet (4001) and the skills sheet (5001), 800 by 600.
void drawAttributesSheet(Canvas& c, const BoardFonts& fonts);
void drawSkillsSheet(Canvas& c, const BoardFonts& fonts);
// A trainer's background (8001 to 8007) by its number, 800 by 600.
void drawTrainerBoard(Canvas& c, uint16_t id, const BoardFonts& fonts);
// A skill's icon with its name, for the trainer's cells.
void drawSkillIcon(Canvas& c, int32_t skill, const BoardFonts& fonts);
// The inventory window's picture for a figure variant (30001 to 30012), 408
// by 491: the figure with its slots' places.
void drawInventoryBoard(Canvas& c, uint16_t id);
// The choice dialog's face, 570 by 570.
void drawChoiceBoard(Canvas& c);
// The frame of a trainer's cell, under its icon.
void drawSkillCell(Canvas& c);
// The options' toggle, off or on.
void drawCheckBox(Canvas& c, bool on);

} // namespace demo
