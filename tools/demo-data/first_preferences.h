// The demo's first preferences: the client's default record with the item
// windows laid out around the map instead of all in the top-left corner, and
// the command bar above the message window instead of over the buttons.
#pragma once

#include "core/preferences.h"

#include <string>

namespace demo {

// The default record with the demo's window places.
Preferences firstPreferences();

// Writes "morvane.prm" into the folder unless one is there already: a file
// the game saved is kept as it is.
void writeFirstPreferences(const std::string& folder);

} // namespace demo
