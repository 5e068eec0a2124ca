// The game's named cursors drawn by the front end itself: one small picture
// with a hot spot for each cursor name the game shows ("default" too, which
// then stands for the standard arrow), three frames for the animated ones.
#pragma once

#include "frontend/services/cursors.h"

#include <optional>
#include <string>
#include <vector>

// Every name the game's cursor manager can show, frames and "x" variants
// included ("wand1", "xfire", ...).
std::vector<std::string> gameCursorPictureNames();
// The picture of one of those names; an unknown name gets the arrow.
CursorPicture drawGameCursor(const std::string& name);
// The help-select pointer: the arrow with a question mark beside it.
CursorPicture drawHelpCursor();
// The picture the window shows for a cursor choice: a named cursor's (none
// until the name has one), the game's "default" for the standard arrow, the
// help pointer for the help cursor; none for the other system cursors, which
// SDL draws.
std::optional<CursorPicture> pictureOfChoice(const CursorChoice& choice);
// Defines every picture for the window to show.
void defineGameCursorPictures();
