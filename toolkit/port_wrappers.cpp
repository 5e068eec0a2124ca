// Grafport wrappers over the kernel's port calls.
#include "toolkit/port_wrappers.h"

#include "core/services/game_memory.h"
#include "frontend/services/front_services.h"
#include "frontend/startup/graphics_startup.h"
#include "graphics/copy_blit.h"
#include "graphics/pen.h"
#include "graphics/text.h"
#include "toolkit/screen.h"

namespace {

// Wraps the kernel's port calls, which act on whichever port is current. The geometry setters take
// a port, make it current for the work and then put the previous one back; the copy does the same
// around its blit. Selecting a port also sets transfer mode 0, so a mode has to be set after the
// selection it is meant for. Binding to a grafmap is built from the size, origin and move
// wrappers, and moving or sizing rebuilds the clip. Coordinates are cut to 16 bits by a plain
// cast, so callers keep them in that range.
int16_t coordinate(int32_t value) {
    return static_cast<int16_t>(value);
}

// Runs work with port current, selecting it (and afterwards the previous
// port) only when it is not current already.
template <typename Work> void onPort(grafport* port, Work&& work) {
    grafport* previous = currentPort();
    // With port already current nothing is selected, so its transfer mode survives the call and
    // nested wrappers cost no extra switches.
    if (port != previous)
        selectPort(port);
    work();
    if (port != previous)
        selectPort(previous);
}

// The clip of a port at (x, y): its rectangle less what lies off the
// grafmap's left or top; ClipRect also cuts it to the grafmap.
void clipToGrafmap(int32_t x, int32_t y) {
    rect clip = theGrafPort->portRect;
    // With a rectangle starting at 0, a port at x = -10 gets clip.left = 10, which drops the ten
    // columns left of the grafmap.
    if (x < 0)
        clip.left = coordinate(-x);
    if (y < 0)
        clip.top = coordinate(-y);
    ClipRect(&clip);
}

} // namespace

void selectPort(grafport* port) {
    SetPort(port);
    RasterOp(0);
}

void currentPort(grafport** port) {
    GetPort(port);
}

grafport* currentPort() {
    grafport* port = nullptr;
    GetPort(&port);
    return port;
}

void setTransferMode(grafport*, int32_t mode) {
    RasterOp(static_cast<int16_t>(mode));
}

void leavePort(const grafport* port) {
    // A port that is not current needs nothing, and the current port keeps its transfer mode.
    if (currentPort() == port)
        selectPort(toolkitScreenPort);
}

void preparePort(grafport* port) {
    // InitPort makes the port current, so the calls below set this port's state. It stays current
    // on return; the previous port is not restored.
    InitPort(port);
    TextAlign(0, 3);
    BlitForeColor(0x010101);
    PenColor(0xFFFFFF);
    BackColor(0);
}

grafmap* initOffscreenGrafmap(grafmap* map, int32_t width, int32_t height, int32_t device) {
    const grafmap* screen =
        toolkitScreenPort && toolkitScreenPort->map ? toolkitScreenPort->map : screenGrafmap;
    map->width = static_cast<uint16_t>(width);
    map->height = static_cast<uint16_t>(height);
    map->bitsPerPixel = screen ? screen->bitsPerPixel : 24;
    map->planes = screen ? screen->planes : 1;
    map->unitX = screen ? screen->unitX : 1;
    map->unitY = screen ? screen->unitY : 1;
    // The size and pixel format must be filled in before this call, which allocates from them. Any
    // result but 0 is fatal, so callers need not test the returned map.
    if (BXIInitBitmap(device, map) != 0) {
        gameLog("Error in grafmap init");
        SetDisplay(0);
        StopGraphics();
        BXIExit(0);
    }
    return map;
}

grafmap* releasePort(grafmap* map) {
    CloseBitmap(map);
    return map;
}

void bindPortToGrafmap(grafport* port, grafmap* map) {
    onPort(port, [&] {
        // The map comes first so that sizing and clipping work against it. sizePort still clips
        // for the old position; the closing movePort puts the port at (0, 0) and clips again.
        SetPortBitmap(map);
        sizePort(port, map->width, map->height);
        setPortLocalOrigin(port, 0, 0);
        movePort(port, 0, 0);
    });
}

void movePort(grafport* port, int32_t x, int32_t y) {
    onPort(port, [&] {
        MovePortTo(coordinate(x), coordinate(y));
        clipToGrafmap(x, y);
    });
}

void sizePort(grafport* port, int32_t width, int32_t height) {
    onPort(port, [&] {
        PortSize(coordinate(width), coordinate(height));
        // The clip depends on the rectangle just changed, so it is rebuilt at the unchanged
        // position. This replaces a clip set earlier with setPortClip.
        clipToGrafmap(theGrafPort->position.x, theGrafPort->position.y);
    });
}

void setPortLocalOrigin(grafport* port, int32_t x, int32_t y) {
    onPort(port, [&] { SetPortOrigin(coordinate(x), coordinate(y)); });
}

void setPortClip(grafport* port, const Rect& clip) {
    onPort(port, [&] {
        if (clip == emptyRect) {
            ClipRect(&theGrafPort->portRect);
        } else {
            const rect k = clip.toKernel();
            ClipRect(&k);
        }
    });
}

void copyPortRect(grafport* source, grafport* destination, const Rect& sourceRect,
                  const Rect& destinationRect, int32_t mode) {
    // Taken as they are, not ordered.
    const rect from{sourceRect.left, sourceRect.top, coordinate(sourceRect.right + 1),
                    coordinate(sourceRect.bottom + 1)};
    // The kernel's right and bottom lie one past the last pixel: an inclusive 0 to 9 becomes 0 to
    // 10.
    const rect to{destinationRect.left, destinationRect.top, coordinate(destinationRect.right + 1),
                  coordinate(destinationRect.bottom + 1)};
    grafport* previous = currentPort();
    selectPort(destination);
    // Must follow selectPort, which would reset the mode to 0.
    RasterOp(static_cast<int16_t>(mode));
    CopyBlit(source, destination, &from, &to);
    // Resets the destination while it is still current; the selectPort below resets only the
    // previous port.
    RasterOp(0);
    selectPort(previous);
}

Rect& portBounds(const grafport* port, Rect& out) {
    out = Rect::fromKernel(port->clipRect);
    return out;
}

Rect& portScreenRect(const grafport* port, Rect& out) {
    // The size comes from portWidth and portHeight, so the screen port gets its client size here.
    // For another port with left 5 and width 20, right is 24.
    out = {port->portRect.left, port->portRect.top, coordinate(port->portRect.left + portWidth(port) - 1),
           coordinate(port->portRect.top + portHeight(port) - 1)};
    return out;
}

int32_t portWidth(const grafport* port) {
    if (port == toolkitScreenPort)
        return BXIGetClientWidth();
    return port->portRect.right - port->portRect.left;
}

int32_t portHeight(const grafport* port) {
    if (port == toolkitScreenPort)
        return BXIGetClientHeight();
    return port->portRect.bottom - port->portRect.top;
}
