/*
 * Keeps the toolkit's global state (frame clock, desktop size, program path) and provides the rate
 * timers, the event wait, gadget anchoring and a window whose outer shape is remembered in its own
 * fields. gametoolsinit fills the globals once and hooks onflip, so frametime then follows each
 * present. The tappwindow shape rules compare against desktopwidth and desktopheight, so
 * gametoolsinit must run first; with a 0 x 0 desktop, fitdesktop would cut every size to 0. The
 * shape rules change only the fields, applyshape passes them to the gadget, and handleevent copies
 * back the moves and resizes the gadget reports.
 */
#include "appwindow.h"

#include "encoding.h"
#include "textutil.h"

#include <cmath>
#include <memory>
#include <vector>

int frametime = 0;
int desktopwidth = 0;
int desktopheight = 0;
std::string appfile;
tratetimer* frametimer = nullptr;

namespace {

// Set on the first gametoolsinit call so that later calls do nothing.
bool toolsready = false;

// Every rate timer lives until the program ends.
std::vector<std::unique_ptr<tratetimer>>& alltimers() {
    // Built on first use, so it exists whenever create is first called. Entries are never removed,
    // so the raw pointers returned by create stay valid even when the vector grows.
    static std::vector<std::unique_ptr<tratetimer>> timers;
    return timers;
}

}  // namespace

// ---------------------------------------------------------------- frame clock

int gametoolsinit() {
    if (toolsready) return 0;
    toolsready = true;
    appfile = replacechar(plat::programospath(), '/', '\\');
    frametime = plat::millisecs();
    // Seeding from the start-up clock gives each run a different random sequence.
    plat::seedrnd(frametime);
    plat::addfliphook(onflip, nullptr, 0);
    // Read only here; later desktop changes are not seen by the shape rules.
    plat::desktopsize(desktopwidth, desktopheight);
    return 0;
}

void onflip(void*) { frametime = plat::millisecs(); }

// ---------------------------------------------------------------- rate timer

int tratetimer::ticks() const { return handle ? plat::timerticks(handle) : 0; }

bool tratetimer::issource(const plat::event& ev) const {
    // A timer whose handle is null matches no event, not even one whose source is null.
    return handle && ev.id == plat::EV_TIMERTICK && ev.source == handle;
}

tratetimer* tratetimer::create(double hz) {
    auto timer = std::make_unique<tratetimer>();
    timer->handle = plat::createtimer(hz);
    // trunc(hz) as an int; rates outside the int range (or not a number) record 0.
    if (std::isfinite(hz) && hz > -2147483648.0 && hz < 2147483648.0) {
        timer->hertz = static_cast<int>(std::trunc(hz));
    }
    // The pointer is taken before ownership moves into the list.
    tratetimer* result = timer.get();
    alltimers().push_back(std::move(timer));
    return result;
}

tratetimer* createratetimer(double hz) { return tratetimer::create(hz); }

// ---------------------------------------------------------------- event wait

int waitnextevent() {
    for (;;) {
        plat::pollevent();
        plat::delay(1);
        // Returns only once an event is current; it loops indefinitely while none arrives.
        if (plat::currentevent().id != 0) return 0;
    }
}

// ---------------------------------------------------------------- layout

int anchorgadget(plat::gadget* gadget, int right, int bottom, plat::gadget* parent, int leftmode,
                 int topmode) {
    // Mode 1 only when the child's right edge lies exactly on the client edge: with a client width
    // of 640, right 640 gives 1 and right 600 gives 0.
    int rightmode = right == plat::clientwidth(parent) ? 1 : 0;
    int bottommode = bottom == plat::clientheight(parent) ? 1 : 0;
    plat::setlayout(gadget, leftmode, rightmode, topmode, bottommode);
    return 0;
}

// ---------------------------------------------------------------- window
// Window shapes may come from a file, so their sums wrap like the 32-bit ints
// they are instead of overflowing.

tappwindow createappwindow(const std::string& title, int x, int y, int w, int h, int style,
                           plat::gadget* group) {
    tappwindow window;
    window.title = title;
    window.x = x;
    window.y = y;
    window.w = w;
    window.h = h;
    // Only the remembered shape is adjusted; the gadget below still gets the x, y, w and h passed
    // in.
    window.fitdesktop();
    window.keepreachable();
    window.hidden = (style & plat::WS_HIDDEN) ? 1 : 0;
    window.gadget = plat::createwindow(title, x, y, w, h, group, style);
    window.clientw = plat::clientwidth(window.gadget);
    window.clienth = plat::clientheight(window.gadget);
    return window;
}

int tappwindow::loadshape(plat::stream& in) {
    x = readvarint(in);
    y = readvarint(in);
    w = readvarint(in);
    h = readvarint(in);
    fitdesktop();
    keepreachable();
    return 0;
}

int tappwindow::saveshape(plat::stream& out) {
    writevarint(out, x);
    writevarint(out, y);
    writevarint(out, w);
    writevarint(out, h);
    return 0;
}

int tappwindow::applyshape() {
    plat::setshape(gadget, x, y, w, h);
    clientw = plat::clientwidth(gadget);
    clienth = plat::clientheight(gadget);
    return 0;
}

int tappwindow::focus() {
    plat::activategadget(focusgadget ? focusgadget : gadget);
    return 0;
}

int tappwindow::show() {
    hidden = 0;
    plat::showgadget(gadget);
    if (focusgadget) plat::activategadget(focusgadget);
    plat::pumpmessages();
    return 0;
}

int tappwindow::centre() {
    // Desktop 1920, w 800 gives x 560; a window wider than the desktop gets a negative x.
    x = wrapsub(desktopwidth, w) / 2;
    y = wrapsub(desktopheight, h) / 2;
    return 0;
}

int tappwindow::fitdesktop() {
    if (w > desktopwidth) w = desktopwidth;
    if (h > desktopheight) h = desktopheight;
    return 0;
}

int tappwindow::keepinside() {
    // Desktop 1920, x 1500, w 800: 2300 > 1920, so x becomes 1120. A window wider than the desktop
    // ends at x 0.
    if (wrapadd(x, w) > desktopwidth) x = wrapsub(desktopwidth, w);
    if (x < 0) x = 0;
    if (wrapadd(y, h) > desktopheight) y = wrapsub(desktopheight, h);
    if (y < 0) y = 0;
    return 0;
}

int tappwindow::keepreachable() {
    // Only a window entirely off screen moves: x 2000, w 800 on 1920 gives x 1120; x -900, w 800
    // gives x 0.
    if (x > desktopwidth) x = wrapsub(desktopwidth, w);
    if (wrapadd(x, w) < 0) x = 0;
    if (y > desktopheight) y = wrapsub(desktopheight, h);
    if (wrapadd(y, h) < 0) y = 0;
    return 0;
}

int tappwindow::handleevent() {
    const plat::event& ev = plat::currentevent();
    if (gadget == nullptr || ev.source != gadget) return 0;
    if (ev.id == plat::EV_WINDOWMOVE) {
        // For both the move and the resize, the event carries the new values in ev.x and ev.y.
        x = ev.x;
        y = ev.y;
        clientw = plat::clientwidth(gadget);
        clienth = plat::clientheight(gadget);
    } else if (ev.id == plat::EV_WINDOWSIZE) {
        w = ev.x;
        h = ev.y;
        clientw = plat::clientwidth(gadget);
        clienth = plat::clientheight(gadget);
    }
    // Any event from this gadget returns its id, not only moves and resizes.
    return ev.id;
}
