// Test controls of the headless backend (only linked into tests).
//
// The clock is virtual: it starts at 0 (or what setclock says) and moves only
// when the program sleeps (plat::delay). Input events are queued at virtual
// times and emitted by the message pump once the clock reaches them, through
// the same hot-key matching as the real backend. Message boxes and file
// requesters are answered from scripted answers, in order; one that has no
// answer left calls the unexpected handler (by default: print and abort).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core.h"

namespace plat {
struct gadget;
}

namespace plat::headless {

// Set it before timers are created: timers restart their count from a clock
// that goes back.
void setclock(int ms);
int clock();
void setdesktop(int w, int h);  // default 1280 x 1024

// The window decoration the fake window manager adds around the client area.
void setframe(int left, int top, int right, int bottom);  // default 4, 24 + menu, 4, 4

// Scripted input, delivered when the virtual clock reaches ms. Events go to the
// canvas (the last created canvas) unless a source is given.
void keydown(int ms, int vk, int mods = 0);
void keyup(int ms, int vk, int mods = 0);
void keychar(int ms, int ch, int mods = 0);
// Key down, its character (when printable) and key up 1 ms later.
void presskey(int ms, int vk, int mods = 0, int ch = 0);
void mousedown(int ms, int button, int x, int y, int mods = 0);
void mouseup(int ms, int button, int x, int y, int mods = 0);
void mousemove(int ms, int x, int y, int mods = 0);
void mousewheel(int ms, int notches, int x, int y, int mods = 0);
void closewindow(int ms);                 // the close box of the main window
void resizewindow(int ms, int clientw, int clienth);
void chooseMenu(int ms, int tag);          // a menu entry chosen with the mouse
void at(int ms, std::function<void()> action);  // runs inside the pump at that time
int pendinginput();

// Scripted answers. A box or requester answers at once, or after staying open
// for openms of virtual time; while it is open it has the keyboard and the
// mouse, as a modal dialog has: the scripted input that comes due then goes to
// it and never reaches the program, while the timers and at() go on.
void answerbox(int result, int openms = 0);  // for notify (any value), confirm, proceed
void answerrequest(const std::string& path, int openms = 0);  // backslash path or ""
// A requester's answer in the system's form, as a real requester receives it
// (slashes; a backslash is part of a name): it goes through the same check.
void answersystempath(const std::string& ospath);
int pendinganswers();

struct boxrecord {
    std::string kind;  // "notify", "confirm", "proceed", "open", "save"
    std::string text;  // box text, or requester title
    int icon = 0;
    std::string filter, initial;  // requesters
};
const std::vector<boxrecord>& boxes();  // every box and requester shown so far
void setunexpectedhandler(std::function<void(const std::string&)> handler);

// Window and menu state for assertions.
gadget* mainwindow();  // the first window created
gadget* maincanvas();  // the last canvas created
bool windowshown(gadget* window);
void windowshape(gadget* window, int& x, int& y, int& w, int& h);  // outer; a canvas: its place in the client area
std::string windowtitle(gadget* window);
struct menurecord {
    std::string text;
    int tag = 0;
    int hotkey = 0, mods = 0;
    bool checked = false, enabled = true;
    int depth = 0;  // 0 top menu, 1 item
};
std::vector<menurecord> menus();  // every menu entry in creation order
int menurebuilds();

// Called at every pass of the message pump after timers and due input, e.g.
// to stop a run or inspect state. Cleared by reset().
void onpump(std::function<void()> hook);

// Runs the action once, from the program's sleep, when the virtual clock has
// reached ms: it still comes when a loop has stopped running the message pump
// (and with it the scripted input and at()). A later call replaces it.
void watchdog(int ms, std::function<void()> action);

// Forgets everything above (not the clock, nor the core's queue, timers or hot keys).
void reset();

// endprogram() in tests: by default calls std::exit(code).
void setendhandler(std::function<void(int)> handler);

}  // namespace plat::headless
