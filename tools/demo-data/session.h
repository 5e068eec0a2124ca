// The demo session for the scripted host: a small town around the player.
#pragma once

#include <string>

namespace demo {

// The session file's text (host messages with escapes, pauses, answer blocks).
std::string townSession();

} // namespace demo
