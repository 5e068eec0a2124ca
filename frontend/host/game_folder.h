// The game folder: where the game's data, characters and preferences live,
// and the working folder of the game thread.
#pragma once

#include <string>

// $MORVANE_HOME when set, else $XDG_DATA_HOME/morvane, ~/.local/share/morvane
// when XDG_DATA_HOME is unset or empty.
std::string gameFolder();

// Creates the game folder when missing, writes it as FRONTEND "home" when the
// registry has no home yet, and makes it the working folder. False (with
// the reason in the trace) when the folder cannot be made or entered.
bool enterGameFolder();
