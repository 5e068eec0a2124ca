// Presentation of the screen surface: the stand-in for copying a rectangle of
// the memory surface to the window. A recording form keeps every rectangle for
// tests; the SDL window implements the same interface.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct PresentedRect {
    int32_t left, top, right, bottom;
    bool operator==(const PresentedRect&) const = default;
};

class Presenter {
  public:
    virtual ~Presenter() = default;
    // Copies the rectangle of the surface to the window.
    virtual void present(const PresentedRect& area) = 0;
    // Marks the rectangle for the window's next paint (the application is in
    // the background and does not copy now).
    virtual void invalidate(const PresentedRect& area) = 0;
};

// Keeps every presented and invalidated rectangle, in order.
class RecordingPresenter final : public Presenter {
  public:
    void present(const PresentedRect& area) override { presented.push_back(area); }
    void invalidate(const PresentedRect& area) override { invalidated.push_back(area); }
    std::vector<PresentedRect> presented;
    std::vector<PresentedRect> invalidated;
};

} // namespace platform
