// Frame clock, rate timers, the event wait and the main window shell.
//
// The toolkit's start-up (gametoolsinit) fixes the frame clock, seeds the
// random generator, hooks onflip into every present and reads the desktop
// size once. tappwindow keeps its own copy of the window's outer shape: the
// shape rules change only that copy, applyshape hands it to the window, and
// handleevent takes over the moves and resizes the window system reports.
#pragma once

#include <string>

#include "platform/core.h"
#include "platform/files.h"
#include "platform/gui.h"

// ---------------------------------------------------------------- frame clock

// The millisecond clock as it stood at the last present (before the first
// present: at gametoolsinit). Only onflip and gametoolsinit write it.
extern int frametime;

// Desktop work area of the primary screen, read once by gametoolsinit.
extern int desktopwidth;
extern int desktopheight;

// The program file's path with every "/" turned into "\" (set by gametoolsinit);
// the settings, language and configuration file names derive from it.
extern std::string appfile;

// The toolkit's start-up; runs once (a later call returns 0 at once). The
// platform backend must be ready (plat::initbackend) before it is called.
int gametoolsinit();

// The present hook: frametime := the millisecond clock.
void onflip(void* context);

// ---------------------------------------------------------------- rate timer

// A periodic timer (period trunc(1000 / hz) ms) that also records its rate in
// whole ticks per second. Runs until the program ends; each tick emits a timer
// tick event (id 0x801) whose source is the platform timer, see issource().
struct tratetimer {
    plat::timer* handle = nullptr;  // the platform's periodic timer
    int hertz = 0;                  // the requested rate truncated toward zero

    // Ticks counted since the timer started.
    int ticks() const;
    // True when ev is one of this timer's tick events.
    bool issource(const plat::event& ev) const;

    static tratetimer* create(double hz);
};

// The frame timer: none until the game stores its 60 Hz timer here.
extern tratetimer* frametimer;

tratetimer* createratetimer(double hz);

// ---------------------------------------------------------------- event wait

// Polls the event queue and sleeps 1 ms after every poll, until a poll has
// made an event current. Returns 0.
int waitnextevent();

// ---------------------------------------------------------------- layout

// Ties a child gadget to its parent's edges: left and top per the modes, right
// and bottom kept at their distance when they lie on the parent's client edge
// (right, bottom: the child's right and bottom edges in client coordinates).
int anchorgadget(plat::gadget* gadget, int right, int bottom, plat::gadget* parent, int leftmode,
                 int topmode);

// ---------------------------------------------------------------- window

class tappwindow {
public:
    plat::gadget* gadget = nullptr;
    plat::gadget* focusgadget = nullptr;  // gets the focus when shown or focused
    std::string title;
    int x = 0, y = 0;  // remembered outer position
    int w = 0, h = 0;  // remembered outer size
    int clientw = 0, clienth = 0;  // client size as last read from the gadget
    int hidden = 0;

    // The remembered shape as four varints x, y, w, h. Loading then keeps the
    // shape on the desktop (fitdesktop, keepreachable); the gadget is not touched.
    int loadshape(plat::stream& in);
    int saveshape(plat::stream& out);
    int applyshape();
    int focus();
    int show();
    int centre();
    int fitdesktop();
    int keepinside();
    int keepreachable();
    // The current event's id when its source is this window's gadget (after
    // noting a move or resize), else 0.
    int handleevent();
};

// Creates a window; the gadget gets the shape as given, the remembered shape is
// fitted to the desktop and kept reachable (they differ until applyshape).
tappwindow createappwindow(const std::string& title, int x, int y, int w, int h, int style,
                           plat::gadget* group);
