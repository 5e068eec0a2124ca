// character-picture ARCHIVE STATUS.ppm SKILLS.ppm ATTRIBUTES.ppm [FONT.fon]:
// the character's visual check. Starts the kernel on a headless 800 by 600
// screen, places the gauges, the status panel and the encumbrance button
// where the main panel puts them and the effect slots above them, with a
// character's values, and writes the screen; then opens the skills sheet with
// its rank titles and writes it, and the attributes sheet with its pips. The pictures and glyph fonts come
// from the game archive ARCHIVE (the demo folder's data/morvane); the title line's font is FONT.fon when
// given (the game's is the demo folder's system72.fon), else the kernel's
// built-in font.
#include "character/character_record.h"
#include "character/character_sheets.h"
#include "character/effect_slot.h"
#include "character/status_panel.h"
#include "character/vital_gauge.h"
#include "support/headless_screen.h"
#include "toolkit/row_column.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_app.h"
#include "toolkit/vx_constraint.h"
#include "tools/common/system_font.h"
#include "tools/common/tool_archive.h"
#include "tools/common/tool_lines.h"

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr,
                     "usage: character-picture ARCHIVE STATUS.ppm SKILLS.ppm ATTRIBUTES.ppm [FONT.fon]\n");
        return 2;
    }
    tools_common::sayOnlyWhatWentWrong("character-picture");
    const char* fontFile = argc == 6 ? argv[5] : nullptr;
    if (fontFile && !tools_common::fontFileUsable("character-picture", fontFile))
        return 1;
    tools_common::DiscardingPresenter presenter;
    if (!tools_common::startToolScreen("character-picture", presenter))
        return 1;
    if (!tools_common::openToolArchive("character-picture", argv[1]))
        return 1;
    auto* app = new vxapp;
    int32_t status = 0;
    {
        const tools_common::SystemFontFile font(fontFile);
        auto shell = std::make_unique<VXPlainShell>(0, 0);
        auto record = std::make_unique<CharacterRecord>();
        auto* board = new VXBulletinBoard(800, 600, 0);
        record->healthGauge->moveTo(546, 8);
        record->energyGauge->moveTo(666, 8);
        record->statusPanel->moveTo(544, 447);
        record->encumbranceIndicator->moveTo(760, 414);
        // The effect slots in a row as the main panel's effects column has
        // them, here above the status panel, so that its corner shows them.
        auto* effects = new VXRowColumn;
        effects->setOrientation(1);
        for (EffectSlot* slot : record->effectSlots)
            effects->add(slot);
        effects->moveTo(544, 408);
        for (VXWidget* widget :
             std::initializer_list<VXWidget*>{record->healthGauge, record->energyGauge, record->statusPanel,
                                              record->encumbranceIndicator, effects})
            board->add(widget);
        shell->add(board);
        shell->createFrame(0, 0);

        record->setMaxHealth(120);
        record->setHealth(83);
        record->setMaxEnergy(90);
        record->setEnergy(27);
        record->setFigureVariant(7001);
        // The host's first redraw enables the button; until then it shows disabled.
        record->encumbranceIndicator->setSensitive(1);
        record->setEncumbrance(2);
        // A counter value sent twice: the readout shows the value, not a change.
        record->setCounterValue(1520);
        record->setCounterValue(1520);
        record->setHostReady(false);
        uint8_t effectBytes[32] = {};
        effectBytes[0] = 0x03; // effect 3 strong
        effectBytes[4] = 0x04; // effect 18 detection
        effectBytes[5] = 0x04; // effect 22 protection from ice
        for (int i = 0; i < 32; ++i)
            record->setEffectByte(i, effectBytes[i]);
        if (!tools_common::writeScreenPpm(argv[2]))
            status = 1;

        std::strcpy(record->name, "Ardo");
        const uint8_t ranks[][2] = {{23, 47}, {11, 12}, {14, 3},  {12, 25},
                                    {18, 9},  {17, 22}, {21, 14}, {22, 6}};
        for (const auto& rank : ranks)
            record->setAttribute(rank[0], rank[1]);
        record->setAttribute(47, 4);
        record->classMask = 0x11;
        record->level = 12;
        record->openSkillsSheet();
        if (!tools_common::writeScreenPpm(argv[3]))
            status = 1;
        record->closeSkillsSheet();

        // The eight statistics, Attacks and the alignment.
        const uint8_t statistics[][2] = {{0, 17}, {1, 12}, {2, 9}, {3, 14}, {4, 16},
                                         {5, 8},  {6, 11}, {7, 6}, {48, 3}, {46, 4}};
        for (const auto& statistic : statistics)
            record->setAttribute(statistic[0], statistic[1]);
        record->openAttributesSheet();
        if (!tools_common::writeScreenPpm(argv[4]))
            status = 1;
        record->closeAttributesSheet();
        if (status)
            std::fprintf(stderr, "character-picture: cannot write the pictures\n");
        record.reset();
        shell.reset();
    }
    delete app;
    closeGameArchive();
    setSurfacePresenter(nullptr);
    return status;
}
