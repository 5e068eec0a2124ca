// The tests' own game: the host's tests never start the game thread in this
// process, so it only has to exist.
#include "frontend/host/game_main.h"

int gameMain(int, char**) {
    return 0;
}
