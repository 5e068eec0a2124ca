// Recording of drawn shapes into a region between OpenRegion and CloseRegion.
#include "graphics/regions.h"

#include "graphics/rect_buffer.h"

namespace {

// The one open region of the kernel: the rects in the order they were drawn.
bool recording = false;
RectBuffer recordedRects;

} // namespace

void OpenRegion() {
    if (recording)
        return;
    recordedRects.release();
    recording = true;
}

// The rects are converted with the port current now, not when they were drawn.
region* CloseRegion() {
    if (!recording)
        return nullptr;
    recording = false;
    region* result = nullptr;
    if (recordedRects.size() == 0) {
        const rect nothing{0, 0, 0, 0};
        result = RectToRegion(&nothing);
    } else {
        result = RectListToRegion(recordedRects.size(), recordedRects.data());
    }
    recordedRects.release();
    return result;
}

bool RegionRecording() {
    return recording;
}

void RecordRegionRect(const rect* r) {
    if (recording && !EmptyRect(r))
        recordedRects.append(*r);
}
