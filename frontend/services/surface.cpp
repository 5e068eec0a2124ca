// Surface bracket: one presentation per outermost LockSurface/UnlockSurface.
#include "frontend/services/surface.h"

#include <algorithm>
#include <atomic>

// Collects the changed area of the screen while drawing brackets are open and presents it once
// when the last one closes. LockSurface starts an empty area, AddDirtyRect widens it, and
// UnlockSurface clips it to the screen and hands it to the presenter. The depth, the area and the
// pending task are plain variables without a lock; only the active flag is atomic.
int32_t screenWidth = 800;
int32_t screenHeight = 600;
int32_t surfaceLockDepth = 0;
SurfaceRect dirtyRect = {0, 0, 0, 0};

namespace {

platform::Presenter* presenter = nullptr;
void (*outermostUnlockTask)() = nullptr;
// Written by the window thread, read by the game thread when it presents.
std::atomic<bool> applicationActive{true};

bool dirtyRectEmpty() {
    return dirtyRect.left == 0 && dirtyRect.right == 0;
}

// For example, {-10, 5, 900, 700} on an 800 by 600 screen becomes {0, 5, 800, 600}.
platform::PresentedRect clampedToScreen(const SurfaceRect& area) {
    return {std::max<int32_t>(area.left, 0), std::max<int32_t>(area.top, 0),
            std::min<int32_t>(area.right, screenWidth), std::min<int32_t>(area.bottom, screenHeight)};
}

void presentRect(const SurfaceRect& area) {
    platform::PresentedRect clamped = clampedToScreen(area);
    if (!presenter)
        return;
    if (applicationActive)
        presenter->present(clamped);
    else
        presenter->invalidate(clamped);
}

} // namespace

void setSurfacePresenter(platform::Presenter* target) {
    presenter = target;
}
void setApplicationActive(bool active) {
    applicationActive = active;
}

void LockSurface() {
    // Only the outermost level may clear the area; clearing in a nested one would lose what the
    // outer level had already marked.
    if (surfaceLockDepth == 0)
        dirtyRect = {0, 0, 0, 0};
    ++surfaceLockDepth;
}

void UnlockSurface(int32_t force) {
    // The depth is lowered only after the task has run. A lock and unlock inside the task then go
    // from 1 to 2 and back, neither clearing the area nor presenting early.
    if (outermostUnlockTask && (force != 0 || surfaceLockDepth == 1)) {
        void (*task)() = outermostUnlockTask;
        // Emptied before the call, so that a task may register a successor without having it
        // wiped.
        outermostUnlockTask = nullptr;
        task();
    }
    if (force != 0)
        surfaceLockDepth = 0;
    else if (surfaceLockDepth > 0)
        --surfaceLockDepth;
    if (surfaceLockDepth != 0 || dirtyRectEmpty())
        return;
    platform::PresentedRect clamped = clampedToScreen(dirtyRect);
    presentRect({static_cast<int16_t>(clamped.left), static_cast<int16_t>(clamped.top),
                 static_cast<int16_t>(clamped.right), static_cast<int16_t>(clamped.bottom)});
    dirtyRect = {0, 0, 0, 0};
}

void runAtOutermostUnlock(void (*task)()) {
    outermostUnlockTask = task;
}

void AddDirtyRect(const int32_t* area) {
    const int32_t left = area[0], top = area[1], right = area[2], bottom = area[3];
    // A rectangle is dropped when both its edges lie beyond the same side; one that straddles a
    // side is kept whole and clipped at presentation.
    if (left < 0 && right < 0)
        return;
    if (top < 0 && bottom < 0)
        return;
    if (left > screenWidth && right > screenWidth)
        return;
    if (top > screenHeight && bottom > screenHeight)
        return;
    // The first rectangle is taken as it is, since a union with the empty {0, 0, 0, 0} would
    // stretch the area to the top left corner.
    if (dirtyRectEmpty()) {
        dirtyRect = {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                     static_cast<int16_t>(bottom)};
        return;
    }
    dirtyRect.left = std::min<int16_t>(dirtyRect.left, static_cast<int16_t>(left));
    dirtyRect.top = std::min<int16_t>(dirtyRect.top, static_cast<int16_t>(top));
    dirtyRect.right = std::max<int16_t>(dirtyRect.right, static_cast<int16_t>(right));
    dirtyRect.bottom = std::max<int16_t>(dirtyRect.bottom, static_cast<int16_t>(bottom));
}
