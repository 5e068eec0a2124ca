// The toolkit's grafport wrappers: making a port current, binding it to an
// off-screen grafmap, placing, sizing and clipping it, copying between ports
// and reading its geometry. A wrapper given a port other than the current one
// selects it, works, and selects the previous port again; selecting resets
// the transfer mode of both to 0.
#pragma once

#include "graphics/grafmap.h"
#include "graphics/grafport.h"
#include "toolkit/rect.h"

#include <cstdint>

// SetPort, then transfer mode 0.
void selectPort(grafport* port);
void currentPort(grafport** port);
grafport* currentPort();
// For a port about to go: if it is the current one, the screen port becomes
// current, so nothing later draws or measures text through freed memory.
void leavePort(const grafport* port);
// RasterOp on the current port; the port argument is not used.
void setTransferMode(grafport* port, int32_t mode);
// A copy of the screen port made current, text to the right of and below the
// pen, key colour 0x010101, pen white, back black.
void preparePort(grafport* port);
// Fills map with width x height in the screen's pixel format and allocates it;
// a failure is logged and ends the process.
grafmap* initOffscreenGrafmap(grafmap* map, int32_t width, int32_t height, int32_t device);
// Frees what initOffscreenGrafmap allocated.
grafmap* releasePort(grafmap* map);
// The port draws into all of map: rectangle {0, 0, width, height} at (0, 0).
void bindPortToGrafmap(grafport* port, grafmap* map);
// Places the port at (x, y) of its grafmap and clips away what lies off its
// left or top.
void movePort(grafport* port, int32_t x, int32_t y);
void sizePort(grafport* port, int32_t width, int32_t height);
// Local (x, y) becomes the port's top-left; the clip is not changed.
void setPortLocalOrigin(grafport* port, int32_t x, int32_t y);
// emptyRect clips to the whole port rectangle.
void setPortClip(grafport* port, const Rect& clip);
// Copies with mode, then both the destination and the current port are in mode 0.
void copyPortRect(grafport* source, grafport* destination, const Rect& sourceRect,
                  const Rect& destinationRect, int32_t mode);
// The clip rectangle as an inclusive Rect.
Rect& portBounds(const grafport* port, Rect& out);
// {left, top, left + portWidth - 1, top + portHeight - 1} of the port rectangle.
Rect& portScreenRect(const grafport* port, Rect& out);
// The screen port answers the front end's client size; others their rectangle's.
int32_t portWidth(const grafport* port);
int32_t portHeight(const grafport* port);
