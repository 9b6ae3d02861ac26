// Asks a window to close as a window manager's close box does (WM_DELETE_WINDOW).
// Kept apart from the tests: Xlib's macros clash with everything else.
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

bool askwindowtoclose(const std::string& windowid) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window window = std::strtoul(windowid.c_str(), nullptr, 10);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, window, False, NoEventMask, &ev) != 0;
    XFlush(display);
    XCloseDisplay(display);
    return sent;
}
