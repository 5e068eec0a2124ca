// The X library's report of a lost display connection (the server ended or
// was killed). The library's own answer is exit(), whose exit routines and
// static destructors would run while the game's threads still use what they
// destroy; the host takes the report instead.
#pragma once

// From now on a lost connection runs onLost in the thread that found it,
// inside the X library: it must end the process without returning (should it
// return, the process ends at once with hostExitDisplayLost). Call it before
// SDL opens the display; it is harmless where no X display is used.
void watchForLostDisplay(void (*onLost)());
