// shop-picture ARCHIVE OUT.ppm: the shop window's visual check. Starts the
// kernel on a headless 800 by 600 screen, selects a keeper, fills the stock
// with the demo town's list, opens the shop window with the sack's gold and
// writes the window (528 by 528 pixels) as a PPM picture. ARCHIVE is the base
// name of a game archive (the demo folder's "data/morvane").
#include "character/commerce_windows.h"
#include "containers/holdings_links.h"
#include "containers/item_code.h"
#include "containers/player_holdings.h"
#include "core/game_archive.h"
#include "graphics/grafmap.h"
#include "map/critter_table.h"
#include "map/picture_cache.h"
#include "map/run_time_random.h"
#include "support/headless_screen.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_app.h"
#include "tools/common/tool_archive.h"
#include "tools/common/tool_lines.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

constexpr int32_t windowSize = 528;

// The screen's pixels under the window, from its top-left corner.
bool writeWindow(const char* fileName, int32_t left, int32_t top) {
    std::ofstream out(fileName, std::ios::binary);
    out << "P6\n" << windowSize << " " << windowSize << "\n255\n";
    for (int32_t y = top; y < top + windowSize; ++y)
        for (int32_t x = left; x < left + windowSize; ++x) {
            const uint8_t* p = screenGrafmap->rows[y] + x * 3;
            const char bytes[3] = {static_cast<char>(p[2]), static_cast<char>(p[1]), static_cast<char>(p[0])};
            out.write(bytes, 3);
        }
    return static_cast<bool>(out);
}

// The demo town's shop list: sword, shield, helmet, bow, potion, torch and apple.
struct Row {
    char first, second;
    int32_t price;
};
constexpr Row demoStock[] = {{'s', 'w', 120}, {'s', 'h', 80}, {'h', 'm', 65}, {'b', 'w', 95},
                             {'p', 'o', 15},  {'t', 'o', 3},  {'a', 'p', 1}};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: shop-picture ARCHIVE OUT.ppm\n");
        return 2;
    }
    tools_common::sayOnlyWhatWentWrong("shop-picture");
    tools_common::DiscardingPresenter presenter;
    if (!tools_common::startToolScreen("shop-picture", presenter))
        return 1;
    if (!tools_common::openToolArchive("shop-picture", argv[1]))
        return 1;
    auto* app = new vxapp;
    int32_t status = 0;
    {
        auto pictures = std::make_unique<PictureCache>(gameArchive.get());
        itemPictureCache = pictures.get();
        auto critters = std::make_unique<CritterTable>();
        critterTable = critters.get();
        // The same portrait on every run.
        runTimeRandom().seed(1);
        const uint32_t equipment[3] = {emptyItemCode, emptyItemCode, emptyItemCode};
        critters->set(0, 30, 100, 0, 100, 0, equipment, 10, 'M', 0, "Brannoc");
        critters->select("Brannoc");
        auto holdings = std::make_unique<PlayerHoldings>();
        playerHoldings = holdings.get();
        holdings->setSackCoins(342);
        auto commerce = std::make_unique<CommerceWindows>();
        serviceWindows = commerce.get();
        commerce->clearShopStock();
        for (const Row& row : demoStock)
            commerce->addShopRow(makeItemCode(row.first, row.second), static_cast<uint32_t>(row.price), {});
        commerce->openShopWindow();
        VXWidget* shell = commerce->shopShell();
        const auto* window = dynamic_cast<VXShell*>(shell);
        if (!window || !writeWindow(argv[2], window->windowX(), window->windowY())) {
            std::fprintf(stderr, "shop-picture: cannot write %s\n", argv[2]);
            status = 1;
        }
        commerce->closeServiceWindows();
        serviceWindows = nullptr;
        commerce.reset();
        playerHoldings = nullptr;
        holdings.reset();
        critterTable = nullptr;
        critters.reset();
        itemPictureCache = nullptr;
        pictures.reset();
        closeGameArchive();
    }
    delete app;
    setSurfacePresenter(nullptr);
    return status;
}
