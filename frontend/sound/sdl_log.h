// SDL's own log (the disk audio driver's warning, for one) on standard error
// as the game's lines.
#pragma once

// From here on SDL's log messages go out through the game's writer, each as
// one line "morvane: SDL: ..."; the priorities SDL lets through are its own.
// Calling it again changes nothing.
void routeSdlLog();
