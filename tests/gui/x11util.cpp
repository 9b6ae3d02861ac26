// Small X11 helpers for the GUI tests, kept apart from them: Xlib's macros
// clash with everything else.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>
#include <vector>

// Asks a window to close as a window manager's close box does (WM_DELETE_WINDOW).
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

// The screen's rectangle as 0xRRGGBB values, row by row; empty when unreadable.
std::vector<long> screenrect(int x, int y, int w, int h) {
    std::vector<long> out;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return out;
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (image) {
        out.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) out.push_back(static_cast<long>(XGetPixel(image, i, j) & 0xFFFFFFul));
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return out;
}

// The colour of a screen pixel as 0xRRGGBB (a 24-bit true-colour screen); -1 when unreadable.
long screenpixel(int x, int y) {
    const std::vector<long> one = screenrect(x, y, 1, 1);
    return one.empty() ? -1 : one[0];
}
