// character-picture STATUS.ppm SHEET.ppm: the character's visual check.
// Starts the kernel on a headless 800 by 600 screen, places the gauges, the
// status panel, the encumbrance button and the effect slots where the main
// panel puts them with a character's values, writes the screen, then opens
// the skills sheet with some titles and pips and writes it. The pictures come
// from an archive the tool writes into a scratch folder; texts use the
// kernel's built-in font.
#include "character/character_record.h"
#include "character/character_sheets.h"
#include "character/effect_slot.h"
#include "character/status_panel.h"
#include "character/vital_gauge.h"
#include "toolkit/row_column.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_app.h"
#include "toolkit/vx_constraint.h"
#include "tools/common/headless_screen.h"
#include "tools/common/scratch_archive.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t key = 0x010101; // not drawn

using tools_common::pictureRecord;
using tools_common::rgb;

void putPictures(tools_common::ScratchGameArchive& archive) {
    archive.addType("SKLS");
    archive.addType("DISC");
    // The bars: red health, blue energy, each end rounded darker.
    const uint32_t hues[6][3] = {{200, 40, 40}, {230, 60, 60}, {90, 40, 40},
                                 {40, 60, 200}, {60, 90, 230}, {40, 40, 90}};
    for (uint16_t set = 0; set < 6; ++set) {
        const uint32_t* c = hues[set];
        const auto shade = [&](int32_t y, int32_t dim) {
            const int32_t light = 40 - std::abs(y - 9) * 6 - dim;
            return rgb(static_cast<int32_t>(c[0]) + light, static_cast<int32_t>(c[1]) + light,
                       static_cast<int32_t>(c[2]) + light);
        };
        archive.put("DOBS", static_cast<uint16_t>(40009 + set),
                    pictureRecord(10, 19, [&](int32_t, int32_t y) { return shade(y, 40); }));
        archive.put("DOBS", static_cast<uint16_t>(40015 + set),
                    pictureRecord(110, 19, [&](int32_t, int32_t y) { return shade(y, 0); }));
        archive.put("DOBS", static_cast<uint16_t>(40021 + set),
                    pictureRecord(10, 19, [&](int32_t, int32_t y) { return shade(y, 40); }));
    }
    // The panel's face: a carved frame with windows for the hands, the figure and the counters.
    archive.put("DOBS", 2203, pictureRecord(248, 111, [](int32_t x, int32_t y) {
                    const bool hand = y >= 18 && y < 82 && ((x >= 8 && x < 72) || (x >= 177 && x < 241));
                    const bool figure = x >= 86 && x < 162 && y >= 11 && y < 87;
                    const bool counters = x >= 74 && x < 176 && y >= 93 && y < 109;
                    if (hand || figure || counters)
                        return key;
                    return rgb(110 + (x * 3 + y * 5) % 17, 80 + (x + y) % 11, 40);
                }));
    archive.put("DOBS", 7133, pictureRecord(80, 80, [](int32_t x, int32_t y) {
                    return x < 2 || y < 2 || x > 77 || y > 77 ? rgb(200, 170, 60) : key;
                }));
    archive.put("DOBS", 7004, pictureRecord(80, 80, [](int32_t x, int32_t y) {
                    const int32_t dx = x - 40, head = (y - 20) * (y - 20) + dx * dx;
                    if (head < 120)
                        return rgb(230, 190, 150);
                    if (y > 30 && y < 70 && std::abs(dx) < 14 - (y - 30) / 8)
                        return rgb(60, 90, 160);
                    return rgb(30, 40 + y / 3, 30);
                }));
    archive.put("DOBS", 2201,
                pictureRecord(64, 64, [](int32_t x, int32_t y) { return rgb(50 + x / 2, 40 + y / 3, 30); }));
    archive.put("DOBS", 2202,
                pictureRecord(64, 64, [](int32_t x, int32_t y) { return rgb(50 + y / 3, 40 + x / 2, 30); }));
    archive.put("DOBS", 2204, pictureRecord(14, 10, [](int32_t, int32_t) { return rgb(40, 220, 60); }));
    archive.put("DOBS", 2205, pictureRecord(14, 10, [](int32_t, int32_t) { return rgb(220, 40, 40); }));
    archive.put("DOBS", 2206, pictureRecord(8, 8, [](int32_t, int32_t) { return rgb(40, 200, 60); }));
    archive.put("DOBS", 2207, pictureRecord(8, 8, [](int32_t, int32_t) { return rgb(200, 40, 40); }));
    for (uint16_t level = 0; level < 4; ++level)
        for (uint16_t i = 0; i < 4; ++i)
            archive.put("DOBS", static_cast<uint16_t>(1725 + 4 * level + i),
                        pictureRecord(30, 30, [&](int32_t x, int32_t y) {
                            return y > 28 - 7 * (level + 1) ? rgb(200, 160 - 30 * level, 40)
                                                            : rgb(60, 50, 40 + x / 10);
                        }));
    for (uint16_t icon = 2001; icon <= 2049; ++icon)
        archive.put("DISC", icon, pictureRecord(32, 32, [&](int32_t x, int32_t y) {
                        const int32_t d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
                        return d < 200 ? rgb(icon * 37 % 200 + 40, icon * 53 % 200 + 40, icon * 91 % 200 + 40)
                                       : rgb(30, 30, 40);
                    }));
    for (uint16_t frame = 0; frame <= 6; ++frame)
        archive.put("DISC", static_cast<uint16_t>(2050 + frame),
                    pictureRecord(32, 32, [&](int32_t x, int32_t y) {
                        return (x + y) % 16 == frame * 2 ? rgb(255, 255, 160) : key;
                    }));
    // The skills sheet: parchment, corner knobs and the pips.
    archive.put("SKLS", 5001, pictureRecord(800, 600, [](int32_t x, int32_t y) {
                    const int32_t grain = ((x * 7 + y * 13) ^ (x * y)) % 9;
                    return rgb(120 - y / 12 + grain, 90 - y / 14 + grain, 60 - y / 20 + grain);
                }));
    archive.put("DOBS", 40005, pictureRecord(14, 14, [](int32_t, int32_t) { return rgb(180, 150, 60); }));
    for (uint16_t part = 1; part <= 5; ++part)
        archive.put("SKLS", static_cast<uint16_t>(1000 + part),
                    pictureRecord(30, 14, [&](int32_t x, int32_t) {
                        return x < part * 6 ? rgb(230, 200, 60) : rgb(70, 60, 40);
                    }));
    for (uint16_t part = 6; part <= 10; ++part)
        archive.put("SKLS", static_cast<uint16_t>(1000 + part),
                    pictureRecord(30, 14, [&](int32_t x, int32_t) {
                        return x < (part - 5) * 6 ? rgb(60, 200, 230) : rgb(40, 60, 70);
                    }));
    archive.put("SKLS", 2002, pictureRecord(8, 8, [](int32_t, int32_t) { return rgb(240, 240, 200); }));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: character-picture STATUS.ppm SHEET.ppm\n");
        return 2;
    }
    tools_common::DiscardingPresenter presenter;
    if (!tools_common::startHeadlessScreen(presenter)) {
        std::fprintf(stderr, "character-picture: the graphics kernel did not start\n");
        return 1;
    }
    auto* app = new vxapp;
    int32_t status = 0;
    {
        tools_common::ScratchGameArchive archive("character-picture");
        putPictures(archive);
        archive.open();
        auto shell = std::make_unique<VXPlainShell>(0, 0);
        auto record = std::make_unique<CharacterRecord>();
        auto* board = new VXBulletinBoard(800, 600, 0);
        record->healthGauge->moveTo(546, 8);
        record->energyGauge->moveTo(666, 8);
        record->statusPanel->moveTo(544, 447);
        record->encumbranceIndicator->moveTo(760, 414);
        auto* effects = new VXRowColumn;
        for (EffectSlot* slot : record->effectSlots)
            effects->add(slot);
        effects->moveTo(544, 370);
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
        record->setEncumbrance(2);
        record->setHostReady(false);
        uint8_t effectBytes[32] = {};
        effectBytes[0] = 0x03;  // effect 3 strong
        effectBytes[12] = 0x40; // effect 48 haste
        effectBytes[24] = 0x04; // effect 98 agility
        for (int i = 0; i < 32; ++i)
            record->setEffectByte(i, effectBytes[i]);
        if (!tools_common::writeScreenPpm(argv[1]))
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
        if (!tools_common::writeScreenPpm(argv[2]))
            status = 1;
        record->closeSkillsSheet();
        if (status)
            std::fprintf(stderr, "character-picture: cannot write the pictures\n");
        record.reset();
        shell.reset();
    }
    delete app;
    setSurfacePresenter(nullptr);
    return status;
}
