// Helpers shared by the GUI tests: a shell command's output, a virtual X
// server per test, and a few X11 reads (x11util.cpp keeps Xlib's macros away
// from everything else).
#pragma once

#include <string>
#include <vector>

#include "platform/draw.h"

// Runs a shell command; its standard output without trailing blanks and line ends.
std::string shell(const std::string& cmd);

// The first visible window whose title is exactly the name, waiting up to the
// time (0: one look); "" when none shows.
std::string findwindow(const std::string& name, int timeoutms = 5000);
// A visible window of the title other than the one given (a box captioned
// like the main window), waiting up to the time; "" when none shows.
std::string otherwindow(const std::string& title, const std::string& except, int timeoutms);
// One value ("X", "Y", "WIDTH", "HEIGHT") of "xdotool getwindowgeometry --shell"
// output; -1 when it is not there.
int geometryfield(const std::string& shellout, const std::string& name);

// The environment of the GTK programs a test starts: settings in memory and no
// accessibility bus, as there is no session bus under the test server. Without
// leak reports, GTK's and fontconfig's allocations (alive to the end of a
// program) do not turn a sanitizer build's exit code into a failure.
void gtktestenvironment(bool leakreports);

// A virtual X server of our own, so that tests running side by side never
// share the keyboard focus. Falls back to an X server already named in DISPLAY.
class xserver {
public:
    // Empty on success (DISPLAY then names the server), else why there is no display.
    std::string start();
    void stop();
    ~xserver() { stop(); }

private:
    int pid_ = -1;
};

// A folder of its own with the game program and its run-time files, removed
// at the end: what one run of the game leaves there (its configuration file,
// screenshots) changes only later runs in the same folder.
class gamefolder {
public:
    // Empty on success, else why the folder could not be made.
    std::string make();
    ~gamefolder();
    const std::string& path() const { return dir_; }
    std::string program() const { return dir_ + "/vaxobrisko"; }

private:
    std::string dir_;
};

// Asks a window to close as a window manager's close box does (WM_DELETE_WINDOW).
bool askwindowtoclose(const std::string& windowid);
// The colour of a screen pixel as 0xRRGGBB (a 24-bit true-colour screen); -1 when unreadable.
long screenpixel(int x, int y);
// The screen's rectangle as 0xRRGGBB values, row by row; empty when unreadable.
std::vector<long> screenrect(int x, int y, int w, int h);

// Where the image's opaque pixels stand in the picture (within 2 of each
// colour channel), the first place row by row; x and y -1 when nowhere.
struct spot {
    int x = -1, y = -1;
};
spot findimage(const plat::imageref& picture, const plat::imageref& image);
// Whether the image's opaque pixels stand in the picture with their top-left
// corner at x, y (within 2 of each colour channel).
bool imageat(const plat::imageref& picture, const plat::imageref& image, int x, int y);
