// morvane: the game on the window host. The game thread runs the game's
// main with the main panel as its screen; the holdings and the character
// take their letters through receivers that ignore them until they stand.
#include "core/ignored_letters.h"
#include "core/morvane_app.h"
#include "frontend/host/game_main.h"
#include "frontend/host/window_host.h"
#include "panels/main_panel.h"

int gameMain(int, char**) {
    MainPanel screen;
    AbsentHoldings holdings;
    AbsentCharacter character;
    return gameMain(GameParts{screen, holdings, character});
}

int main(int argc, char** argv) {
    return hostMain(argc, argv);
}
