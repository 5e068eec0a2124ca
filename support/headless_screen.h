// The picture tools' and the demo run's screen: the kernel started on an 800
// by 600 screen of 24 bits that presents nowhere, and the screen written as a
// PPM picture.
#pragma once

#include "frontend/services/client_size.h"
#include "frontend/services/surface.h"
#include "graphics/grafmap.h"
#include "platform/presenter.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

namespace tools_common {

constexpr int32_t screenW = 800, screenH = 600;

class DiscardingPresenter final : public platform::Presenter {
  public:
    void present(const platform::PresentedRect&) override {}
    void invalidate(const platform::PresentedRect&) override {}
};

// Answers whether the kernel started; the presenter must outlive the run.
inline bool startHeadlessScreen(platform::Presenter& presenter) {
    screenWidth = screenW;
    screenHeight = screenH;
    setClientAreaSize(screenW, screenH);
    setSurfacePresenter(&presenter);
    setApplicationActive(true);
    return StartGraphics(screenH, screenW, 24, nullptr) == 1 && InitGraphics() == 0;
}

// The same for a picture tool: when the kernel did not start, says so on
// standard error as "TOOL: the graphics kernel did not start".
inline bool startToolScreen(const char* toolName, platform::Presenter& presenter) {
    if (startHeadlessScreen(presenter))
        return true;
    std::fprintf(stderr, "%s: the graphics kernel did not start\n", toolName);
    return false;
}

inline bool writeScreenPpm(const char* fileName) {
    std::ofstream out(fileName, std::ios::binary);
    out << "P6\n" << screenW << " " << screenH << "\n255\n";
    for (int32_t y = 0; y < screenH; ++y)
        for (int32_t x = 0; x < screenW; ++x) {
            const uint8_t* p = screenGrafmap->rows[y] + x * 3;
            const char rgbBytes[3] = {static_cast<char>(p[2]), static_cast<char>(p[1]),
                                      static_cast<char>(p[0])};
            out.write(rgbBytes, 3);
        }
    return static_cast<bool>(out);
}

} // namespace tools_common
