// Tiling a background picture under widgets.
#include "toolkit/background_tiling.h"

#include "toolkit/drawing.h"
#include "toolkit/picture.h"
#include "toolkit/port_wrappers.h"

#include <algorithm>

void tileBackground(Picture* picture, const Rect& widgetBounds, const Rect& area) {
    if (!picture || picture->width() == 0 || picture->height() == 0)
        return;
    grafport* port = currentPort();
    setPortClip(port, area);
    const int32_t pictureWidth = picture->width(), pictureHeight = picture->height();
    // The clip set above still applies here: only the part of the single copy inside area is
    // painted.
    if (widgetBounds.width() == pictureWidth && widgetBounds.height() == pictureHeight) {
        picture->drawAt(widgetBounds.left, widgetBounds.top);
    } else {
        // The grid starts at the port's origin, not the widget's corner. With area.left 70 and a
        // picture 32 wide, left is 70 - 6 = 64.
        const int32_t left = area.left - area.left % pictureWidth;
        const int32_t top = area.top - area.top % pictureHeight;
        // One extra column covers the division's remainder, the other the shift left: an area 100
        // wide gets 100 / 32 + 2 = 5.
        const int32_t columns = std::max(area.width() / pictureWidth + 2, 1);
        const int32_t rows = std::max(area.height() / pictureHeight + 2, 1);
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t column = 0; column < columns; ++column)
                picture->drawAt(left + column * pictureWidth, top + row * pictureHeight);
    }
    setPortClip(port, emptyRect);
}
