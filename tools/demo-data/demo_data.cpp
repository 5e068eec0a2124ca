// demo-data OUTDIR: writes the demo game folder (the game and system
// archives, fonts, catalogue files, pictures, music, the communication
// library, the character's files, the first preferences unless the folder
// holds some, and the demo town's session).
#include "graphics/grafmap.h"
#include "tools/demo-data/folder.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: demo-data OUTDIR\n", stderr);
        return 2;
    }
    if (StartGraphics(600, 800, 24, nullptr) != 1 || InitGraphics() != 0) {
        std::fputs("demo-data: the graphics kernel did not start\n", stderr);
        return 1;
    }
    try {
        demo::writeGameFolder(argv[1], {DEMO_FONT_FOLDER, DEMO_SOUND_FOLDER, BXICOM_LIBRARY_FILE});
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "demo-data: %s\n", failure.what());
        return 1;
    }
    return 0;
}
