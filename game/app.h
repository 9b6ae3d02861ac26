// The game's program-wide objects, its start-up and its main loop.
//
// One pass of the main loop handles one event: it becomes either a paint of the
// current screen or input for it; then the screen's per-pass work runs, a menu
// action is dispatched as a command, and the main window's own events are
// handled. screenstate selects the screen; the loop ends after the pass in
// which it becomes 0.
#pragma once

#include <string>

#include "appwindow.h"
#include "bitmapfont.h"
#include "canvasview.h"
#include "input.h"
#include "menubar.h"

// The screens.
enum : int {
    SCREEN_NONE = 0,
    SCREEN_TITLE = 1,
    SCREEN_EDITOR = 2,
    SCREEN_PLAY = 3,
    SCREEN_HIGHSCORES = 4,
    SCREEN_KEYS = 5,
};

extern int screenstate;
extern tappwindow mainwindow;
extern tcanvasview maincanvas;
extern tmenubar mainmenu;
extern tinput maininput;
extern tbitmapfont mainfont;
extern tratetimer* secondtimer;  // the 1 Hz game clock (frametimer is the toolkit's)

// The application title: the window's title and the caption of every box.
extern const std::string gametitle;

// The file named after the program: its base name followed by the extension
// (".lng", ".ini", ".cfg"), in the working directory.
std::string programfile(const std::string& extension);

// The program: start-up, main loop, exit. Returns the exit code (1 when the
// platform cannot start, e.g. without a display; 0 otherwise).
int gamemain(int argc, char** argv);

// The start-up alone: everything up to the running timers, the window shown.
// 1 (with a line on standard error) when the platform cannot start.
int startgame(int argc, char** argv);

// One pass of the main loop.
void mainpass();

// The paint step of a pass: clear to black, the current screen, the overlay,
// present.
void paintframe();

// ---------------------------------------------------------------- screen steps
// Each is chosen by screenstate as it stands when the step runs.

// Draws the current screen between the clearing and the frame overlay.
void paintscreen();
// Draws what lies over every screen (play-area frame, author logo).
void paintoverlay();
// Hands the pass's event, already folded into maininput, to the current screen.
void screeninput();
// The current screen's work on every pass, paint passes included.
void screenpass();
// Performs the command of a menu tag (0 and unknown tags do nothing).
void dispatchcommand(int tag);
// Language items (tag >= 256) and the editor's per-pass command step.
void languagecommand(int tag);
void editorcommand(int tag);
// The canvas took a new size: lay out what depends on it.
void windowresized();
