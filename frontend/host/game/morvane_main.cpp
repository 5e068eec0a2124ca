// morvane: the game on the window host. The game thread runs the game's
// main with the main panel as its screen and the holdings and the character
// record above it.
#include "core/morvane_app.h"
#include "frontend/host/game/game_wiring.h"
#include "frontend/host/game_main.h"
#include "frontend/host/window_host.h"
#include "map/move_hex.h"
#include "panels/main_panel.h"

int gameMain(int, char**) {
    offerMapClasses(); // the class registry begins with the map's MoveHex
    MainPanel screen;
    GameWiring wiring(screen);
    return gameMain(GameParts{screen, wiring, wiring});
}

int main(int argc, char** argv) {
    return hostMain(argc, argv);
}
