// ScrollPixels: a port-to-itself copy in bands, each band no deeper than the
// shift, so that no band's source overlaps its own destination.
#include "graphics/scroll_pixels.h"

#include "graphics/copy_blit.h"
#include "graphics/fill_rects.h"
#include "graphics/grafport.h"
#include "graphics/screen_draw.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Copies r onto r moved by (dx, dy) in bands as wide as the shift along one
// axis, starting at the edge the pixels move towards; the last band takes what
// is left.
void copyInBands(grafport* port, const rect& r, int16_t dx, int16_t dy, bool vertical) {
    const int32_t shift = vertical ? dy : dx;
    const int32_t band = std::abs(shift);
    const int32_t first = vertical ? r.top : r.left, last = vertical ? r.bottom : r.right;
    for (int32_t i = 0;; ++i) {
        int32_t low, high;
        if (shift < 0) {
            low = first + i * band;
            high = std::min(low + band, last);
        } else {
            high = last - i * band;
            low = std::max(high - band, first);
        }
        if (low >= high)
            break;
        rect from = r;
        (vertical ? from.top : from.left) = static_cast<int16_t>(low);
        (vertical ? from.bottom : from.right) = static_cast<int16_t>(high);
        rect to = from;
        OffsetRect(&to, dx, dy);
        CopyBlit(port, port, &from, &to);
    }
}

} // namespace

void ScrollPixels(const rect* r, int16_t dx, int16_t dy) {
    grafport* port = theGrafPort;
    if (!port || !r)
        return;
    rect moved = *r, strip1, strip2;
    const int32_t strips = ShiftRect(&moved, dx, dy, &strip1, &strip2);
    if (strips == 0)
        return;
    BeginScreenDraw();
    if (strips == 1 && EqualRect(&strip1, r)) {
        // The moved rectangle does not meet the old one: one copy does it.
        CopyBlit(port, port, r, &moved);
        EraseRect(r);
        EndScreenDraw();
        return;
    }
    copyInBands(port, *r, dx, dy, std::abs(dx) <= std::abs(dy));
    EraseRect(&strip1);
    if (strips == 2)
        EraseRect(&strip2);
    EndScreenDraw();
}
