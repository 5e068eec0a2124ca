// WM_DELETE_WINDOW through Xlib.
#include "support/x_window_close.h"

#include <X11/Xlib.h>

namespace {

// Errors the server reported while the close was sent (the window may
// have gone already: BadWindow), caught instead of Xlib's default handler,
// which ends the process.
int closeErrors = 0;

int noteCloseError(Display*, XErrorEvent*) {
    ++closeErrors;
    return 0;
}

} // namespace

bool askWindowToClose(const std::string& display, unsigned long window) {
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return false;
    closeErrors = 0;
    const XErrorHandler previous = XSetErrorHandler(noteCloseError);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(connection, window, False, NoEventMask, &event);
    XSync(connection, False);
    XSetErrorHandler(previous);
    XCloseDisplay(connection);
    return closeErrors == 0;
}
