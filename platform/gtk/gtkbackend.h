// Shared state of the GTK backend (private to platform/gtk).
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/draw.h"
#include "platform/gui.h"

namespace plat {

enum gadgetkind { GK_WINDOW, GK_CANVAS, GK_MENU };

struct gadget {
    explicit gadget(gadgetkind k) : kind(k) {}
    gadgetkind kind;

    // every kind
    GtkWidget* widget = nullptr;  // toplevel, drawing area, or the menu item built last
    gadget* window = nullptr;     // the window this gadget belongs to (itself for a window)

    // window
    GtkWidget* menubar = nullptr;
    GtkWidget* overlay = nullptr;  // the client area
    GtkIMContext* im = nullptr;    // composes dead keys into characters
    gadget* imcanvas = nullptr;    // where the characters it composes go
    int immods = 0;
    int style = 0;
    int menuheight = 0;            // outer height minus client height
    int reqw = 0, reqh = 0;        // the outer size last asked for
    int reportx = 0, reporty = 0;  // the position last reported by a move event
    int allocw = -1, alloch = -1;  // the client size last allocated
    std::vector<gadget*> canvases;
    std::vector<gadget*> topmenus;

    // canvas
    int basex = 0, basey = 0, basew = 0, baseh = 0;  // shape when the layout was set
    int baseparentw = 0, baseparenth = 0;            // parent's client size then
    int layout[4] = {1, 0, 1, 0};                    // left, right, top, bottom
    surface* surf = nullptr;
    bool presentpending = false;
    double scrollacc = 0;

    // menu entry
    std::string text;
    int tag = 0;
    gadget* parentmenu = nullptr;  // null for a top menu
    int hotkey = 0, hotmods = 0;
    bool checked = false, enabled = true;
    std::vector<gadget*> children;
};

namespace gtkb {

// The window that modal dialogs belong to (the first visible window), or null.
GtkWindow* dialogparent();
// The window system no longer brings the input to the program's windows (a
// modal dialog or a menu has it, or another window the keyboard): the keys
// held down are forgotten, so that their next press is a press again, and the
// program gets the releases it will not see, of the buttons too when asked.
void releaseheld(bool buttons);
// Runs a modal dialog while the timers keep counting; returns the response.
int rundialog(GtkDialog* dialog);

// Shows a presented back buffer on its canvas.
void present(surface* s);

// The canvas's current shape in its window's client area.
void canvasshape(gadget* canvas, int& x, int& y, int& w, int& h);

}  // namespace gtkb
}  // namespace plat
