// Interface pictures of the demo folder: panels, buttons in their states,
// arrows, gauges, parchment, icons and marks.
#pragma once

#include "tools/demo-data/board_art.h"
#include "tools/demo-data/manifest.h"

#include <cstdint>
#include <vector>

namespace demo {

enum PanelLook : int32_t {
    stonePanel, // a bevelled grey-blue board
    buttonUp,   // a raised button
    buttonDown, // pressed
    buttonLit,  // highlighted (an item dragged over it, a hovered entry)
    buttonOff,  // disabled
    arrowUp,    // a scroll arrow pointing up; strength in the id's parity
    arrowDown,
    gaugeFrame,     // a gauge's frame
    parchment,      // a pale sheet for texts
    disciplineIcon, // an icon with a symbol chosen by its id
    healthBar,      // the creatures' health bar frame; hue by id
    statusMark,     // a small coloured mark
    woodPanel,      // a warm wooden board
    darkPanel,      // a dark inset board
    menuPicture,    // a menu title or entry; lit for odd ids
    menuEdge,       // a pull-down menu's top or bottom edge
    figurePose,     // the status panel's view of the player's figure
    figureFrame,    // the frame over it, keyed inside
    pip,            // a skill pip
    flash,          // the player's cell flash
    statusFace,     // the status panel's board, keyed over the hand cells and the figure
    optionsFace,    // an option dialog's face with its toggles' labels; which by id
    checkBox,       // the option dialogs' toggle, on for odd ids
    attributesPage, // the attributes sheet with its statistics' labels
    skillsPage,     // the skills sheet with the skills' icons and names
    trainerPage,    // a trainer's background; the class by id
    skillIcon,      // a trainer's skill icon with its name; the skill by id
    skillCell,      // a trainer's skill cell, framed
    choiceFace,     // the choice dialog's face with the places of its face, text and options
    inventoryFace,  // the inventory window's figure and slots; the variant by id
};

// The entry's text, when it has one, is its label, drawn in the fonts' label
// font.
std::vector<uint8_t> panelRecord(const ManifestEntry& entry, const BoardFonts& fonts);

} // namespace demo
