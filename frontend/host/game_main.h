// The game's main, run on the game thread: the program links its own (the
// game's, or a test game).
#pragma once

int gameMain(int argumentCount, char** arguments);
