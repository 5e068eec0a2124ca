// ScrollRect: the one-copy scroll; the copy itself picks the direction that
// keeps overlapping rows intact.
#include "graphics/scroll_rect.h"

#include "graphics/copy_blit.h"
#include "graphics/fill_rects.h"
#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "graphics/screen_draw.h"

void ScrollRect(const rect* r, int16_t dx, int16_t dy) {
    GrafTrace("ScrollRect Called: (%X) (%d,%d)", traceAddress(r), dx, dy);
    grafport* port = theGrafPort;
    if (!port || !r)
        return;
    rect moved = *r;
    rect strips[2];
    // ShiftRect turns moved into the destination and fills in the strips the move uncovers; a
    // count of 0 returns before the bracket opens, so begin and end stay paired.
    const int32_t stripCount = ShiftRect(&moved, dx, dy, &strips[0], &strips[1]);
    if (stripCount == 0)
        return;
    BeginScreenDraw();
    // Copying comes first: erasing the uncovered strips earlier would wipe pixels of r still to be
    // moved.
    CopyBlit(port, port, r, &moved);
    for (int32_t index = 0; index < stripCount; ++index)
        if (!EmptyRect(&strips[index]))
            EraseRect(&strips[index]);
    EndScreenDraw();
}
