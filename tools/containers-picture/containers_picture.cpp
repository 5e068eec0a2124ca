// containers-picture ARCHIVE SESSION OUT.ppm: the containers' visual check.
// Starts the toolkit on a headless 800 by 600 screen with the map view at the
// main panel's place, feeds the host messages of a session file (the
// scripted host's format) through the host stream parser into the map, the
// character and the holdings, opens the inventory and the sack, lets a
// ground listing open the ground window with one pile opened, and writes the
// screen. The pictures and fonts come from the game archive BASE.
#include "character/character_record.h"
#include "containers/pile_object.h"
#include "containers/player_holdings.h"
#include "core/game_archive.h"
#include "core/host_call_recorder.h"
#include "core/host_stream_parser.h"
#include "core/preferences.h"
#include "map/map_view.h"
#include "platform/tick_clock.h"
#include "support/headless_screen.h"
#include "support/host_framing.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_app.h"
#include "toolkit/vx_constraint.h"
#include "tools/common/tool_archive.h"
#include "tools/common/tool_lines.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// What lies on the ground: a corpse, a sword and four apples in three piles,
// the apples' pile opened, and 40 coins.
const std::vector<uint8_t> groundListing{
    'L', 1,   1,   'x', '=', 1,   2, 'w', 's', 1, 3,   'p', 'a', 4,   0,  'l', 1,
    3,   'p', 'a', 4,   'o', 'p', 2, 0,   'O', 5, '4', '0', 0,   'O', 10, '1', 0,
};

int usage() {
    std::fprintf(stderr, "usage: containers-picture ARCHIVE SESSION OUT.ppm\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return usage();
    std::string error;
    const std::vector<std::string> messages = scripted_host::readSessionMessages(argv[2], error);
    if (!error.empty()) {
        std::fprintf(stderr, "containers-picture: %s: %s\n", argv[2], error.c_str());
        return 2;
    }
    tools_common::sayOnlyWhatWentWrong("containers-picture");
    tools_common::DiscardingPresenter presenter;
    if (!tools_common::startToolScreen("containers-picture", presenter))
        return 1;
    if (!tools_common::openToolArchive("containers-picture", argv[1]))
        return 1;
    // The animations stand still at one moment: the same picture every run.
    platform::setTickCount(1000);
    prefs.setDefaults();
    prefs.inventoryWindow = {0, 6, 40};
    prefs.sackWindow = {0, 150, 214};
    prefs.groundWindow = {0, 518, 24};
    prefs.sackColumns = 6;
    auto* app = new vxapp;
    int status = 0;
    {
        auto shell = std::make_unique<VXPlainShell>(0, 0);
        auto* board = new VXBulletinBoard(tools_common::screenW, tools_common::screenH, 0);
        auto* map = new MapView(gameArchive.get());
        // The item cells draw through the map's pictures, as in the game.
        itemPictureCache = &map->pictures();
        auto character = std::make_unique<CharacterRecord>();
        handSlots = character.get();
        map->setPlayerSource(character.get());
        board->add(map);
        map->moveTo(3, 35);
        shell->add(board);
        shell->createFrame(0, 0);
        PileObject ground('g');
        PileObject counter('c');
        groundPile = &ground;
        counterPile = &counter;
        auto holdings = std::make_unique<PlayerHoldings>();
        playerHoldings = holdings.get();
        HostCallRecorder others;
        HostStreamParser parser(HostMessageSinks{*map, *holdings, *character, others, others, others});
        for (const std::string& message : messages)
            for (const char byte : message)
                parser.feed(static_cast<uint8_t>(byte));
        map->redrawDirty(false);
        holdings->openInventoryWindow();
        holdings->openSackWindow();
        holdings->setGroundLookPending();
        for (const uint8_t byte : groundListing)
            parser.feed(byte);
        if (!tools_common::writeScreenPpm(argv[3])) {
            std::fprintf(stderr, "containers-picture: cannot write %s\n", argv[3]);
            status = 1;
        }
        holdings->saveAndCloseWindows();
        holdings.reset();
        playerHoldings = nullptr;
        groundPile = counterPile = nullptr;
        handSlots = nullptr;
        itemPictureCache = nullptr;
        shell.reset();
        character.reset();
    }
    platform::resumeTickClock();
    delete app;
    gameArchive.reset();
    setSurfacePresenter(nullptr);
    return status;
}
