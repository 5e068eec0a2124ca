// advisors-picture ARCHIVE NOTICE.ppm WANDS.ppm [FONT.fon]: the advisors'
// visual check. Starts the kernel on a headless 800 by 600 screen, sets up
// the game's advisors, shows a notice of advisor 1 with its face and writes
// the screen, then the terrain wand bar and writes the screen again. The
// pictures come from the game archive ARCHIVE (the demo folder's
// data/morvane); the font is FONT.fon when given (the game's is the demo
// folder's system72.fon), else the kernel's built-in font.
#include "core/advisor_commands.h"
#include "panels/advisor_kinds.h"
#include "panels/advisor_manager.h"
#include "support/headless_screen.h"
#include "toolkit/event_manager.h"
#include "toolkit/vx_app.h"
#include "tools/common/system_font.h"
#include "tools/common/tool_archive.h"
#include "tools/common/tool_lines.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: advisors-picture ARCHIVE NOTICE.ppm WANDS.ppm [FONT.fon]\n");
        return 2;
    }
    tools_common::sayOnlyWhatWentWrong("advisors-picture");
    const char* fontFile = argc == 5 ? argv[4] : nullptr;
    if (fontFile && !tools_common::fontFileUsable("advisors-picture", fontFile))
        return 1;
    tools_common::DiscardingPresenter presenter;
    if (!tools_common::startToolScreen("advisors-picture", presenter))
        return 1;
    if (!tools_common::openToolArchive("advisors-picture", argv[1]))
        return 1;
    auto* app = new vxapp;
    int32_t status = 0;
    {
        const tools_common::SystemFontFile font(fontFile);
        AdvisorCommands commands;
        auto manager = std::make_unique<AdvisorManager>(gameArchive.get());
        configureAdvisors(*manager, commands);
        postNotice(*manager, "Your sack is full. Drop something first or put it in your pouch.", 10006);
        if (!tools_common::writeScreenPpm(argv[2])) {
            std::fprintf(stderr, "advisors-picture: cannot write %s\n", argv[2]);
            status = 1;
        }
        manager->closeCurrent(AdvisorManager::always);
        manager->tick();
        postTerrainWands(*manager);
        if (status == 0 && !tools_common::writeScreenPpm(argv[3])) {
            std::fprintf(stderr, "advisors-picture: cannot write %s\n", argv[3]);
            status = 1;
        }
        manager.reset();
    }
    delete app;
    closeGameArchive();
    setSurfacePresenter(nullptr);
    return status;
}
