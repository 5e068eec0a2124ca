// map-render [--archive BASE] SESSION OUT.ppm: starts the toolkit on a
// headless 800 by 600 screen with a map view at the main panel's place,
// feeds the host messages of a session file (the scripted host's format)
// through the host stream parser into it, and writes the map's visible 530
// by 530 pixels. The pictures come from the game archive ".\data\morvane" of
// the working folder, or from BASE.
#include "core/game_archive.h"
#include "core/host_call_recorder.h"
#include "core/host_stream_parser.h"
#include "frontend/services/client_size.h"
#include "frontend/services/front_services.h"
#include "frontend/services/surface.h"
#include "graphics/grafmap.h"
#include "map/map_view.h"
#include "platform/presenter.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_app.h"
#include "toolkit/vx_constraint.h"
#include "tools/scripted-host/host_framing.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int32_t screenW = 800;
constexpr int32_t screenH = 600;

class DiscardingPresenter final : public platform::Presenter {
  public:
    void present(const platform::PresentedRect&) override {}
    void invalidate(const platform::PresentedRect&) override {}
};

bool writeView(const char* fileName, const Rect& area) {
    std::ofstream out(fileName, std::ios::binary);
    out << "P6\n" << area.width() << " " << area.height() << "\n255\n";
    for (int32_t y = area.top; y <= area.bottom; ++y)
        for (int32_t x = area.left; x <= area.right; ++x) {
            const uint8_t* p = screenGrafmap->rows[y] + x * 3;
            const char rgb[3] = {static_cast<char>(p[2]), static_cast<char>(p[1]), static_cast<char>(p[0])};
            out.write(rgb, 3);
        }
    return static_cast<bool>(out);
}

int usage() {
    std::fprintf(stderr, "usage: map-render [--archive BASE] SESSION OUT.ppm\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string archiveBase;
    int first = 1;
    if (argc == 5 && std::string(argv[1]) == "--archive") {
        archiveBase = argv[2];
        first = 3;
    } else if (argc != 3) {
        return usage();
    }
    const char* sessionFile = argv[first];
    const char* outFile = argv[first + 1];
    std::ifstream in(sessionFile, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "map-render: cannot read %s\n", sessionFile);
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const std::vector<std::string> messages = scripted_host::parseSession(text.str(), error);
    if (!error.empty()) {
        std::fprintf(stderr, "map-render: %s: %s\n", sessionFile, error.c_str());
        return 2;
    }

    DiscardingPresenter presenter;
    screenWidth = screenW;
    screenHeight = screenH;
    setClientAreaSize(screenW, screenH);
    setSurfacePresenter(&presenter);
    setApplicationActive(true);
    if (StartGraphics(screenH, screenW, 24, nullptr) != 1 || InitGraphics() != 0) {
        std::fprintf(stderr, "map-render: the graphics kernel did not start\n");
        return 1;
    }
    if (!archiveBase.empty()) {
        gameArchive = std::make_unique<ResourceFile>(archiveBase, ArchiveAccess::readOnly);
        if (!gameArchive->isOpen()) {
            std::fprintf(stderr, "map-render: cannot open the archive %s\n", archiveBase.c_str());
            return 1;
        }
    } else if (!openGameArchive()) {
        return 1;
    }
    auto* app = new vxapp;
    int status = 0;
    {
        auto shell = std::make_unique<VXPlainShell>(0, 0);
        auto* board = new VXBulletinBoard(screenW, screenH, 0);
        auto* map = new MapView(gameArchive.get());
        board->add(map);
        map->moveTo(3, 35);
        shell->add(board);
        shell->createFrame(0, 0);
        HostCallRecorder others;
        HostStreamParser parser(HostMessageSinks{*map, others, others, others, others, others});
        for (const std::string& message : messages)
            for (const char byte : message)
                parser.feed(static_cast<uint8_t>(byte));
        // What the host left undrawn.
        map->redrawDirty(false);
        Rect inner = map->bounds();
        inner = {static_cast<int16_t>(inner.left + 1), static_cast<int16_t>(inner.top + 1),
                 static_cast<int16_t>(inner.right - 1), static_cast<int16_t>(inner.bottom - 1)};
        if (!writeView(outFile, inner)) {
            std::fprintf(stderr, "map-render: cannot write %s\n", outFile);
            status = 1;
        }
    }
    delete app;
    gameArchive.reset();
    setSurfacePresenter(nullptr);
    return status;
}
