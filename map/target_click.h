// Targeting on creatures: the cursor over a creature in the current cursor
// mode, and what a left click on one does: a keeper's price list, a
// trainer's list, a talk, or the typed command completed at the creature
// and run from the command line.
#pragma once

#include <cstdint>

class MapView;
struct CritterRecord;
struct Macro;

namespace TargetClick {

// The byte that starts every command sent to the host.
constexpr uint8_t commandPrefix = 2;
// Macro icons from this number on are attack spells.
constexpr uint16_t firstAttackSpellIcon = 2560;
constexpr uint16_t touchIcon = 2525;

// The macro a target click completes: the one waiting for a target, else
// the one last run from a macro button; null when neither is a macro.
const Macro* armedMacro();

void cursorForMode(MapView& map, CritterRecord& record);
void restoreCursor(MapView& map, CritterRecord& record);
void onCritter(MapView& map, CritterRecord& record);
void completeCommand(MapView& map, CritterRecord& record);

} // namespace TargetClick
