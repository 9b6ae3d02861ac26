// Windows, the canvas gadget, menus, message boxes and file requesters.
// Every function here is [backend]: platform/gtk and platform/headless each
// provide all of them.
#pragma once

#include <string>

#include "platform/core.h"

namespace plat {

struct gadget;  // a window, a canvas or a menu entry

// Window style bits.
enum : int {
    WS_TITLEBAR = 1,
    WS_RESIZABLE = 2,
    WS_MENU = 4,
    WS_CLIENTCOORDS = 32,
    WS_HIDDEN = 64,
};

// ---------------------------------------------------------------- windows

// Creates a top-level window; with style bit 32 the shape is the client area,
// else the outer frame (title bar, menu bar and borders included).
gadget* createwindow(const std::string& title, int x, int y, int w, int h, gadget* group, int style);
void setshape(gadget* g, int x, int y, int w, int h);  // outer frame for windows
int clientwidth(gadget* g);
int clientheight(gadget* g);
void showgadget(gadget* g);
// Gives the gadget the keyboard focus and brings its window to the front.
void activategadget(gadget* g);
// Edge layout of a child gadget: per edge 0 free, 1 keep the distance, 2 scale.
void setlayout(gadget* g, int left, int right, int top, int bottom);
void settitle(gadget* window, const std::string& title);

// ---------------------------------------------------------------- canvas

// A canvas at x, y, w, h in the parent's client area, with a back buffer surface.
// It emits key, mouse and paint events with itself as source.
gadget* createcanvas(int x, int y, int w, int h, gadget* parent, int style);
// Makes the canvas's back buffer (sized to the canvas) the current drawing target.
void setgraphics(gadget* canvas);

// ---------------------------------------------------------------- menus

// A menu entry under parent (a window: a top menu; an entry: an item below it).
// "" makes a separator; "&" marks the access letter. With a hot key, the label
// shows a tab and the key ("Shift+", "Ctrl+", "Alt+", then the key's name) and
// the key is registered with sethotkey to emit the menu action of the tag.
// Choosing an entry with tag >= 1 emits 0x8001 (no source, data = tag).
gadget* createmenu(const std::string& text, int tag, gadget* parent, int hotkey, int mods);
void checkmenu(gadget* menu, bool checked);
void enablemenu(gadget* menu, bool enabled);
bool menuchecked(gadget* menu);
bool menuenabled(gadget* menu);
void setmenutext(gadget* menu, const std::string& text);
std::string menutext(gadget* menu);
// Rebuilds the window's menu bar so that states and texts show.
void updatewindowmenu(gadget* window);

// The label shown for a hot key: "Shift+", "Ctrl+", "Alt+" in that order, then
// the key (0-9 and A-Z as themselves, F1..F12, Esc). Shared by the backends.
std::string hotkeylabel(int key, int mods);

// ---------------------------------------------------------------- requesters

enum : int { BOX_INFO = 0, BOX_WARNING = 1 };

// Modal boxes captioned with the application title; timers keep counting.
void notify(const std::string& text, int icon);          // OK
int confirm(const std::string& text, int icon);          // OK 1 / Cancel 0
int proceed(const std::string& text, int icon);          // Yes 1 / No 0 / Cancel -1

// File requesters. filter: "description:ext,ext;description:ext", "*" = every
// file. initial: a file path or a folder ending in "\". Returns the chosen
// path (backslashes) or "". The save requester asks before replacing a file.
// A chosen name that a backslash path cannot hold (a backslash in one of its
// names) is refused with a warning box naming it: "" comes back, and
// *refused, when given, is set to tell it from a cancel.
std::string requestfile(const std::string& title, const std::string& filter, bool save,
                        const std::string& initial, bool* refused = nullptr);

}  // namespace plat
