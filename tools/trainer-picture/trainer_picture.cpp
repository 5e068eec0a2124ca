// trainer-picture ARCHIVE OUT.ppm: the trainer window's visual check. Starts
// the kernel on a headless 800 by 600 screen, selects a Paladin trainer who
// teaches ten skills, opens the trainer's window for a Warrior with 950
// coins in the sack, selects a cell, shows the values of three skills and
// writes the screen. The pictures and glyph fonts come from the game archive
// ARCHIVE (the demo folder's data/morvane).
#include "character/character_record.h"
#include "character/trainer_window.h"
#include "containers/player_holdings.h"
#include "core/game_archive.h"
#include "map/critter_table.h"
#include "support/headless_screen.h"
#include "toolkit/vx_app.h"
#include "tools/common/tool_archive.h"
#include "tools/common/tool_lines.h"

#include <cstdio>
#include <memory>

namespace {

constexpr uint32_t skillBit(int32_t k) {
    return 1u << (31 - k);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: trainer-picture ARCHIVE OUT.ppm\n");
        return 2;
    }
    tools_common::sayOnlyWhatWentWrong("trainer-picture");
    tools_common::DiscardingPresenter presenter;
    if (!tools_common::startToolScreen("trainer-picture", presenter))
        return 1;
    if (!tools_common::openToolArchive("trainer-picture", argv[1]))
        return 1;
    auto* app = new vxapp;
    int32_t status = 0;
    {
        CritterTable critters;
        critterTable = &critters;
        const uint32_t equipment[3] = {0x2020, 0x2020, 0x2020};
        critters.set(12, 12, 1, 0, 100, 0, equipment, 50, 0, 0x21, "Aldwin");
        critters.select("Aldwin");
        PlayerHoldings holdings;
        playerHoldings = &holdings;
        holdings.setSackCoins(950);
        CharacterRecord character;
        character.classMask = 0x01;

        const uint32_t skills = skillBit(1) | skillBit(2) | skillBit(3) | skillBit(4) | skillBit(5) |
                                skillBit(6) | skillBit(7) | skillBit(11) | skillBit(14) | skillBit(15);
        TrainerWindow* current = nullptr;
        auto* window = new TrainerWindow(skills, current, &character);
        window->cell(4)->setSelected(true);
        window->setValue(4, 23.5f);
        window->setValue(2, 35.75f);
        window->setValue(14, 7.05f);
        if (!tools_common::writeScreenPpm(argv[2])) {
            std::fprintf(stderr, "trainer-picture: cannot write %s\n", argv[2]);
            status = 1;
        }
        delete window;
        playerHoldings = nullptr;
        critterTable = nullptr;
    }
    delete app;
    closeGameArchive();
    setSurfacePresenter(nullptr);
    return status;
}
