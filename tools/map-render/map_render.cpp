// map-render [--archive BASE] [--flicker N] [--names] SESSION OUT.ppm: starts the toolkit on a
// headless 800 by 600 screen with a map view at the main panel's place,
// feeds the host messages of a session file (the scripted host's format)
// through the host stream parser into it, and writes the map's visible 530
// by 530 pixels. The pictures come from the game archive ".\data\morvane" of
// the working folder, or from BASE. The view is lit by the session's light
// data; --flicker N also writes N more views, OUT-1.ppm to OUT-N.ppm, each
// relit as the "Dynamic" lighting mode relights (new flicker values).
// --names turns on the creatures' names and health bars, as a player who
// chose them in the game options sees them, in the message font mtext.fon
// beside the archive (without it the tool stops). Only the session's
// own steps are played: its @on blocks answer the client's commands, and
// nothing sends any here.
#include "core/game_archive.h"
#include "core/host_call_recorder.h"
#include "core/host_stream_parser.h"
#include "core/preferences.h"
#include "frontend/services/client_size.h"
#include "frontend/services/front_services.h"
#include "frontend/services/surface.h"
#include "graphics/grafmap.h"
#include "map/map_lighting.h"
#include "map/map_links.h"
#include "map/map_view.h"
#include "platform/dos_path.h"
#include "platform/presenter.h"
#include "platform/tick_clock.h"
#include "resources/record_types.h"
#include "resources/resource_file.h"
#include "support/headless_screen.h"
#include "support/host_framing.h"
#include "toolkit/font.h"
#include "toolkit/shell_kinds.h"
#include "toolkit/vx_app.h"
#include "toolkit/vx_constraint.h"
#include "tools/common/tool_archive.h"
#include "tools/common/tool_lines.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

using tools_common::screenH;
using tools_common::screenW;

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

// The player's figure as the host's figure, frame and status letters set it;
// every other letter of the character is only recorded.
class SessionCharacter final : public HostCallRecorder, public PlayerFigureSource {
  public:
    void setFigurePicture(int32_t picture) override {
        HostCallRecorder::setFigurePicture(picture);
        figure.figureId = static_cast<uint16_t>(picture);
    }
    void setFigureFrame(uint8_t frame) override {
        HostCallRecorder::setFigureFrame(frame);
        figure.figureFrame = frame;
    }
    void setStatusFlags(uint8_t flags) override {
        HostCallRecorder::setStatusFlags(flags);
        figure.statusFlags = flags;
    }
    PlayerFigure playerFigure() override { return figure; }

  private:
    PlayerFigure figure;
};

int usage() {
    std::fprintf(stderr, "usage: map-render [--archive BASE] [--flicker N] [--names] SESSION OUT.ppm\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string archiveBase;
    int32_t flickerFrames = 0;
    bool names = false;
    int first = 1;
    while (argc - first > 2) {
        const std::string option = argv[first];
        if (option == "--names") {
            names = true;
            first += 1;
            continue;
        }
        if (option == "--archive" && argc - first > 3) {
            archiveBase = argv[first + 1];
        } else if (option == "--flicker" && argc - first > 3) {
            char* end = nullptr;
            const long frames = std::strtol(argv[first + 1], &end, 10);
            if (!end || *end || frames < 0 || frames > 100)
                return usage();
            flickerFrames = static_cast<int32_t>(frames);
        } else {
            return usage();
        }
        first += 2;
    }
    if (argc - first != 2)
        return usage();
    const char* sessionFile = argv[first];
    const char* outFile = argv[first + 1];
    std::string error;
    const std::vector<std::string> messages = scripted_host::readSessionMessages(sessionFile, error);
    if (!error.empty()) {
        std::fprintf(stderr, "map-render: %s: %s\n", sessionFile, error.c_str());
        return 2;
    }

    tools_common::sayOnlyWhatWentWrong("map-render");
    // The message font beside the archive names the creatures.
    const std::string fontFile = archiveBase.empty()
                                     ? platform::hostPath(".\\data\\mtext.fon")
                                     : archiveBase.substr(0, archiveBase.find_last_of('/') + 1) + "mtext.fon";
    tools_common::DiscardingPresenter presenter;
    if (!tools_common::startToolScreen("map-render", presenter))
        return 1;
    const std::string base = archiveBase.empty() ? gameArchiveName : archiveBase;
    if (!tools_common::openToolArchive("map-render", base.c_str()))
        return 1;
    if (names && !tools_common::fontFileUsable("map-render", fontFile.c_str())) {
        closeGameArchive();
        return 1;
    }
    if (names)
        prefs.showCritterNames = prefs.showHealthBars = 1;
    auto* app = new vxapp;
    int status = 0;
    {
        auto shell = std::make_unique<VXPlainShell>(0, 0);
        auto* board = new VXBulletinBoard(screenW, screenH, 0);
        auto* map = new MapView(gameArchive.get());
        std::unique_ptr<Font> nameFont;
        if (names) {
            nameFont = std::make_unique<Font>(fontFile.c_str());
            map->setNameFont(nameFont.get());
        }
        SessionCharacter character;
        map->setPlayerSource(&character);
        board->add(map);
        map->moveTo(3, 35);
        shell->add(board);
        shell->createFrame(0, 0);
        HostCallRecorder others;
        HostStreamParser parser(HostMessageSinks{*map, others, character, others, others, others});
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
        // Each relighting draws new flicker values and redraws every cell.
        std::string base = outFile;
        if (base.size() > 4 && base.compare(base.size() - 4, 4, ".ppm") == 0)
            base.resize(base.size() - 4);
        for (int32_t frame = 1; frame <= flickerFrames && status == 0; ++frame) {
            platform::setTickCount(frame * MapLightingDriver::relightInterval);
            map->lightingDriver().relight();
            const std::string name = base + "-" + std::to_string(frame) + ".ppm";
            if (!writeView(name.c_str(), inner)) {
                std::fprintf(stderr, "map-render: cannot write %s\n", name.c_str());
                status = 1;
            }
        }
        platform::resumeTickClock();
    }
    delete app;
    closeGameArchive();
    setSurfacePresenter(nullptr);
    return status;
}
