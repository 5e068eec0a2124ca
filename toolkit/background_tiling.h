// Tiling a background picture over an area of the current port, aligned to
// the picture's own grid so that neighbouring repaints meet without seams.
#pragma once

#include "toolkit/rect.h"

class Picture;

// Nothing without a picture or with one of width or height 0. A widget
// exactly the picture's size gets one copy at its own corner. The port's
// clip is the area while it draws and the whole port after.
void tileBackground(Picture* picture, const Rect& widgetBounds, const Rect& area);
