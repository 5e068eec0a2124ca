// The current port, port set-up and the conversion of points between a port's
// local coordinates and its grafmap's.
#include "graphics/grafport.h"

#include <cstdint>

// Drawing state hangs on one current port. SetPort selects it and copies its font, pattern set and
// dash table into globals, so a later change to those port fields reaches the globals only through
// another SetPort.
grafport* theGrafPort = nullptr;
grafport* defaultGrafPort = nullptr;
grafport* screenPort = nullptr;
fontRecord* currentFont = nullptr;
patternSet* currentPatternSet = nullptr;
dashEntry* currentDashTable = nullptr;
grafmap* currentGrafmap = nullptr;

// The copy is shallow: the port shares the screen port's grafmap, font and tables, and becomes
// current at once.
void InitPort(grafport* port) {
    GrafTrace("InitPort Called - (%X)", traceAddress(port));
    if (!port || !screenPort)
        return;
    *port = *screenPort;
    SetPort(port);
}

void SetPort(grafport* port) {
    // While defaultGrafPort is still null, a null port leaves no current port and the three
    // globals keep their old values.
    theGrafPort = port ? port : defaultGrafPort;
    if (!theGrafPort)
        return;
    currentFont = theGrafPort->font;
    currentPatternSet = theGrafPort->patterns;
    currentDashTable = theGrafPort->dashTable;
}

void GetPort(grafport** port) {
    *port = theGrafPort;
}

void SetPortBitmap(grafmap* map) {
    if (theGrafPort)
        theGrafPort->map = map;
}

void PortSize(int16_t width, int16_t height) {
    if (!theGrafPort)
        return;
    rect& area = theGrafPort->portRect;
    // Only portRect changes; clipRect and virtualRect keep their extent.
    area.right = wrapCoordinate(area.left + width);
    area.bottom = wrapCoordinate(area.top + height);
}

void SetPortOrigin(int16_t x, int16_t y) {
    GrafTrace("Origin for Port %X set to (%d,%d)", traceAddress(theGrafPort), x, y);
    if (!theGrafPort)
        return;
    rect& area = theGrafPort->portRect;
    // The new rect is built from the old edges before the assignment, so the size survives: edges
    // 0 to 100 with x = 20 become 20 to 120.
    area = rect{x, y, wrapCoordinate(x + area.right - area.left), wrapCoordinate(y + area.bottom - area.top)};
}

void MovePortTo(int16_t x, int16_t y) {
    GrafTrace("Port %X moved to (%d,%d)", traceAddress(theGrafPort), x, y);
    if (theGrafPort)
        theGrafPort->position = point{x, y};
}

void PortPointToGlobal(const grafport* port, point* p) {
    // With position.x 100 and portRect.left 20, local 25 becomes 105; PortPointToLocal turns 105
    // back into 25.
    p->x = wrapCoordinate(p->x + port->position.x - port->portRect.left);
    p->y = wrapCoordinate(p->y + port->position.y - port->portRect.top);
}

void PortPointToLocal(const grafport* port, point* p) {
    p->x = wrapCoordinate(p->x - port->position.x + port->portRect.left);
    p->y = wrapCoordinate(p->y - port->position.y + port->portRect.top);
}

void LocalToGlobal(point* p) {
    if (theGrafPort)
        PortPointToGlobal(theGrafPort, p);
}

void GlobalToLocal(point* p) {
    if (theGrafPort)
        PortPointToLocal(theGrafPort, p);
}
