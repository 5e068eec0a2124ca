// advisors-picture NOTICE.ppm WANDS.ppm [FONT.fon]: the advisors' visual
// check. Starts the kernel on a headless 800 by 600 screen, sets up the
// game's advisors, shows a notice of advisor 1 with its face and writes the
// screen, then the terrain wand bar and writes the screen again. The
// pictures come from an archive the tool writes into a scratch folder; the
// font is FONT.fon when given, else the kernel's built-in font.
#include "core/advisor_commands.h"
#include "panels/advisor_kinds.h"
#include "panels/advisor_manager.h"
#include "toolkit/event_manager.h"
#include "toolkit/font.h"
#include "toolkit/vx_app.h"
#include "tools/common/headless_screen.h"
#include "tools/common/scratch_archive.h"

#include <cstdio>
#include <memory>

namespace {

using tools_common::pictureRecord;
using tools_common::rgb;

// A scroll of parchment with a dark wooden rim.
uint32_t scroll(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (x < 4 || y < 4 || x >= w - 4 || y >= h - 4)
        return rgb(80 + (x + y) % 9, 52, 28);
    const int32_t grain = ((x * 7 + y * 13) ^ (x * y)) % 9;
    return rgb(236 - y / 8 + grain, 222 - y / 7 + grain, 178 - y / 5 + grain);
}

// A round face on a dark oval frame.
uint32_t face(int32_t x, int32_t y) {
    const int32_t dx = x - 32, dy = y - 32;
    const int32_t r2 = dx * dx + dy * dy;
    if (r2 > 31 * 31)
        return rgb(60, 40, 25);
    if ((dx + 10) * (dx + 10) + (dy + 6) * (dy + 6) < 12 || (dx - 10) * (dx - 10) + (dy + 6) * (dy + 6) < 12)
        return rgb(30, 30, 60);
    if (dy > 8 && dy < 12 && dx > -10 && dx < 10)
        return rgb(150, 40, 40);
    return rgb(230 - r2 / 20, 180 - r2 / 25, 140 - r2 / 30);
}

// A stone bar with six recessed slots.
uint32_t wandBar(int32_t x, int32_t y) {
    if (x < 3 || y < 3 || x > 428 || y > 128)
        return rgb(40, 40, 48);
    const int32_t stone = ((x / 5) * 3 + (y / 4) * 7) % 13;
    return rgb(100 + stone, 100 + stone, 110 + stone);
}

// A wand icon: a coloured orb on a rod, lighter when pressed.
uint32_t wandIcon(int32_t x, int32_t y, uint32_t hue, bool pressed) {
    const int32_t light = pressed ? 60 : 0;
    if (x == 0 || y == 0 || x == 49 || y == 49)
        return pressed ? 0xf0f0f0 : 0x202020;
    const int32_t dx = x - 25, dy = y - 16;
    if (dx * dx + dy * dy < 81)
        return rgb(static_cast<int32_t>(hue >> 16 & 0xff) + light,
                   static_cast<int32_t>(hue >> 8 & 0xff) + light, static_cast<int32_t>(hue & 0xff) + light);
    if (x >= 23 && x <= 27 && y > 24 && y < 45)
        return rgb(120 + light, 80 + light, 40);
    return rgb(70 + light, 70 + light, 80 + light);
}

void putPictures(tools_common::ScratchGameArchive& archive) {
    archive.put("ADVS", 2001,
                pictureRecord(372, 165, [](int32_t x, int32_t y) { return scroll(x, y, 372, 165); }));
    archive.put("ADVS", 10006, pictureRecord(64, 64, face));
    archive.put("ADVS", 10001, pictureRecord(64, 64, face));
    archive.put("DOBS", 2321, pictureRecord(432, 132, wandBar));
    // wall, clear, fire, path, water, ice
    const uint32_t hues[6] = {0x808080, 0x40a040, 0xe04020, 0xa08050, 0x3060e0, 0xa0e0ff};
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t pressed = 0; pressed < 2; ++pressed)
            archive.put("DOBS", static_cast<uint16_t>(2322 + 2 * i + pressed),
                        pictureRecord(50, 50, [&](int32_t x, int32_t y) {
                            return wandIcon(x, y, hues[i], pressed != 0);
                        }));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: advisors-picture NOTICE.ppm WANDS.ppm [FONT.fon]\n");
        return 2;
    }
    tools_common::DiscardingPresenter presenter;
    if (!tools_common::startHeadlessScreen(presenter)) {
        std::fprintf(stderr, "advisors-picture: the graphics kernel did not start\n");
        return 1;
    }
    auto* app = new vxapp;
    int32_t status = 0;
    {
        std::unique_ptr<Font> font;
        Font* saved = systemFont;
        if (argc == 4) {
            font = std::make_unique<Font>(argv[3]);
            systemFont = font.get();
        }
        tools_common::ScratchGameArchive archive("advisors-picture");
        putPictures(archive);
        archive.open();

        AdvisorCommands commands;
        auto manager = std::make_unique<AdvisorManager>(gameArchive.get());
        configureAdvisors(*manager, commands);
        postNotice(*manager, "Your sack is full. Drop something first or put it in your pouch.", 10006);
        if (!tools_common::writeScreenPpm(argv[1])) {
            std::fprintf(stderr, "advisors-picture: cannot write %s\n", argv[1]);
            status = 1;
        }
        manager->closeCurrent(AdvisorManager::always);
        manager->tick();
        postTerrainWands(*manager);
        if (status == 0 && !tools_common::writeScreenPpm(argv[2])) {
            std::fprintf(stderr, "advisors-picture: cannot write %s\n", argv[2]);
            status = 1;
        }
        manager.reset();
        systemFont = saved;
    }
    delete app;
    setSurfacePresenter(nullptr);
    return status;
}
