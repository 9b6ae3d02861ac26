// Windows, canvases and menus of the headless backend as plain records, a
// fake window manager that frames windows, and message boxes and file
// requesters answered from the test script.

#include <algorithm>

#include "chosenpath.h"
#include "layout.h"
#include "platform/gui.h"
#include "state.h"

namespace plat::headless {

namespace {

// Every record is owned by st().gadgets, so the raw pointer it returns stays valid until reset()
// replaces the whole state. A child is appended to its parent's list in creation order, and
// records are never removed one by one here.
gadget* newgadget(gadget::kind type, gadget* parent) {
    auto g = std::make_unique<gadget>();
    g->type = type;
    g->parent = parent;
    gadget* raw = g.get();
    st().gadgets.push_back(std::move(g));
    if (parent) parent->children.push_back(raw);
    return raw;
}

// Follows parent links up to the first window; a window returns itself, and a record whose chain
// never meets a window (or null) gives null.
gadget* windowof(gadget* g) {
    while (g && g->type != gadget::window) g = g->parent;
    return g;
}

// For a window, the client width is the outer width minus the side frames, never below zero: with
// the default frames of 4 and 4, an outer 808 gives 800. For a canvas it is its own width, and for
// a menu it is 0.
int clientw(const gadget* g) {
    if (!g) return 0;
    if (g->type == gadget::window) return std::max(0, g->w - framewidth(g));
    if (g->type == gadget::canvas) return g->w;
    return 0;
}

// Same rule for height; the top frame includes any menu bar. With defaults 24 + 20 + 4 = 48, an
// outer 528 gives a client height of 480.
int clienth(const gadget* g) {
    if (!g) return 0;
    if (g->type == gadget::window) return std::max(0, g->h - frameheight(g));
    if (g->type == gadget::canvas) return g->h;
    return 0;
}

// Only id, source and position are filled in; data and mods keep the event's defaults.
void emitfrom(int id, const gadget* source, int x = 0, int y = 0) {
    event ev;
    ev.id = id;
    ev.source = source;
    ev.x = x;
    ev.y = y;
    emitevent(ev);
}

// The system asks a shown canvas to repaint.
void askpaint(gadget* canvas) {
    // A canvas whose window is hidden, or that has no window at all, is not asked to paint.
    gadget* win = windowof(canvas);
    if (win && win->shown) emitfrom(EV_GADGETPAINT, canvas);
}

// The size is compared before it is overwritten, so a move alone neither resizes the back buffer
// nor asks for a paint.
void setcanvasshape(gadget* c, int x, int y, int w, int h) {
    bool sized = c->w != w || c->h != h;
    c->x = x;
    c->y = y;
    c->w = w;
    c->h = h;
    // The buffer is kept at least 1x1 while the canvas may report 0, and if it was the current
    // drawing target it is selected again after the resize.
    if (sized && c->back) {
        bool current = currenttarget() == c->back;
        resizesurface(c->back, std::max(w, 1), std::max(h, 1));
        if (current) settarget(c->back);
    }
    if (sized) askpaint(c);
}

// The caller passes the client size from before the change, because by now the parent already has
// its new shape. Each canvas child is placed again axis by axis from its current shape and its
// layout values; menu children are skipped.
void layoutchildren(gadget* parent, int oldw, int oldh) {
    const int neww = clientw(parent), newh = clienth(parent);
    for (gadget* c : parent->children) {
        if (c->type != gadget::canvas) continue;
        int x, y, w, h;
        layoutaxis(c->x, c->w, oldw, neww, c->layout[0], c->layout[1], x, w);
        layoutaxis(c->y, c->h, oldh, newh, c->layout[2], c->layout[3], y, h);
        setcanvasshape(c, x, y, w, h);
    }
}

// Moves and sizes a window's outer frame, as the window manager reports it.
// A hidden window takes its shape at once but, as under GTK, reports nothing
// until it is shown.
void setwindowshape(gadget* win, int x, int y, int w, int h) {
    // Both flags are taken before any field changes, so each event is sent only for what really
    // changed.
    const bool moved = win->x != x || win->y != y;
    const bool sized = win->w != w || win->h != h;
    // The old client size must be read before w and h are written, or layoutchildren would see no
    // change.
    const int oldw = clientw(win), oldh = clienth(win);
    win->x = x;
    win->y = y;
    // The outer size never drops below the frame: asking for width 2 with side frames of 4 and 4
    // gives 8 and a client width of 0.
    win->w = std::max(w, framewidth(win));
    win->h = std::max(h, frameheight(win));
    // Children are laid out even while the window is hidden, so the shape is correct when it is
    // shown.
    if (sized) layoutchildren(win, oldw, oldh);
    if (!win->shown) return;
    if (moved) emitfrom(EV_WINDOWMOVE, win, win->x, win->y);
    if (sized) emitfrom(EV_WINDOWSIZE, win, win->w, win->h);
}

// A window's first showing is its first shape on the screen: the program
// hears of it whatever it asked for while the window was hidden.
void reportshown(gadget* win) {
    // Both events are sent unconditionally, with the outer position and outer size.
    emitfrom(EV_WINDOWMOVE, win, win->x, win->y);
    emitfrom(EV_WINDOWSIZE, win, win->w, win->h);
}

// A type check that is also false for null.
bool checkgadget(gadget* g, gadget::kind type) { return g && g->type == type; }

// Takes the next scripted answer; false when none of the kind is next.
bool takeanswer(bool isbox, const std::string& what, answer& out) {
    // Answers are consumed in the order they were scripted. On a mismatch the answer stays at the
    // front for a later caller. unexpected() aborts unless a handler is set, so false comes back
    // only when such a handler returns.
    auto& answers = st().answers;
    if (answers.empty()) {
        unexpected(what + " with no answer left");
        return false;
    }
    if (answers.front().isbox != isbox) {
        unexpected(what + " while the next answer is for a " + (isbox ? "requester" : "box"));
        return false;
    }
    out = answers.front();
    answers.erase(answers.begin());
    return true;
}

// The box is recorded before the answer is looked up, so a test can see it even when no answer was
// scripted. In that case the caller's fallback is returned; otherwise the virtual clock advances
// openms milliseconds with input held.
int askbox(const std::string& kind, const std::string& text, int icon, int fallback) {
    boxrecord rec;
    rec.kind = kind;
    rec.text = text;
    rec.icon = icon;
    st().boxes.push_back(rec);
    pumptimers();  // timers go on counting while a box is open
    answer a;
    if (!takeanswer(true, kind + " box \"" + text + "\"", a)) return fallback;
    rundialog(a);
    return a.result;
}

}  // namespace

// Left plus right frame.
int framewidth(const gadget* window) { return window->frame[0] + window->frame[2]; }

// Top plus bottom frame; frame[1] already holds the menu bar height.
int frameheight(const gadget* window) { return window->frame[1] + window->frame[3]; }

// Keeps the window's position and clamps a negative client size to 0. With default frames and a
// menu, a client size of 640x480 becomes an outer size of 648x528.
void resizeclient(gadget* window, int cw, int ch) {
    setwindowshape(window, window->x, window->y, std::max(cw, 0) + framewidth(window),
                   std::max(ch, 0) + frameheight(window));
}

// Fields follow answer's order: isbox, result, path, systempath, openms.
void answerbox(int result, int openms) { st().answers.push_back(answer{true, result, "", false, openms}); }

void answerrequest(const std::string& path, int openms) {
    st().answers.push_back(answer{false, 0, path, false, openms});
}

// Marked as a system path, so requestfile passes it through chosenpath; the box stays open for
// zero virtual time.
void answersystempath(const std::string& ospath) { st().answers.push_back(answer{false, 0, ospath, true}); }

int pendinganswers() { return static_cast<int>(st().answers.size()); }

const std::vector<boxrecord>& boxes() { return st().boxes; }

// Once a handler is set, unexpected calls it in place of printing and aborting.
void setunexpectedhandler(std::function<void(const std::string&)> handler) {
    st().unexpected = std::move(handler);
}

gadget* mainwindow() { return st().mainwindow; }

gadget* maincanvas() { return st().maincanvas; }

// False for null as well.
bool windowshown(gadget* window) { return window && window->shown; }

// All four outputs are zeroed first, so a null window reads as an empty shape.
void windowshape(gadget* window, int& x, int& y, int& w, int& h) {
    x = y = w = h = 0;
    if (!window) return;
    x = window->x;
    y = window->y;
    w = window->w;
    h = window->h;
}

std::string windowtitle(gadget* window) { return window ? window->text : ""; }

// A flat list of every menu entry of every window in creation order; nesting appears only through
// depth.
std::vector<menurecord> menus() {
    std::vector<menurecord> list;
    for (const auto& g : st().gadgets) {
        if (g->type != gadget::menu) continue;
        menurecord m;
        m.text = g->text;
        m.tag = g->tag;
        m.hotkey = g->hotkey;
        m.mods = g->mods;
        m.checked = g->checked;
        m.enabled = g->enabled;
        m.depth = g->depth;
        list.push_back(m);
    }
    return list;
}

// Counts calls to updatewindowmenu, which does nothing else here.
int menurebuilds() { return st().menurebuilds; }

// Scripts, answers, handlers, desktop size and frames all return to their defaults. Dropping the
// gadget records frees their back buffers, so any gadget pointer taken before the reset must not
// be used afterwards.
void reset() {
    auto& s = st();
    // The clock stays: timers run on it, and it never goes back.
    const std::uint32_t clock = s.clock;
    s = state{};
    s.clock = clock;
}

}  // namespace plat::headless

namespace plat {

using headless::st;

// The frame is copied from the state when the window is created, so a later setframe affects only
// windows created after it.
gadget* createwindow(const std::string& title, int x, int y, int w, int h, gadget* group, int style) {
    gadget* win = headless::newgadget(gadget::window, nullptr);
    (void)group;  // the fake window manager does not group windows
    win->text = title;
    win->style = style;
    win->frame[0] = st().frameleft;
    win->frame[1] = st().frametop + ((style & WS_MENU) ? headless::MENUBARHEIGHT : 0);
    win->frame[2] = st().frameright;
    win->frame[3] = st().framebottom;
    // With WS_CLIENTCOORDS the arguments describe the client area. With default frames and
    // WS_MENU, a client at (100,100) of 640x480 gives an outer window at (96,56) of 648x528.
    if (style & WS_CLIENTCOORDS) {
        win->x = x - win->frame[0];
        win->y = y - win->frame[1];
        win->w = std::max(w, 0) + headless::framewidth(win);
        win->h = std::max(h, 0) + headless::frameheight(win);
    } else {
        win->x = x;
        win->y = y;
        win->w = std::max(w, headless::framewidth(win));
        win->h = std::max(h, headless::frameheight(win));
    }
    // The first window created becomes the main window, which is the source used for scripted
    // close and resize.
    if (!st().mainwindow) st().mainwindow = win;
    // Showing reports the move and the size even when the shape was set while the window was
    // hidden.
    if (!(style & WS_HIDDEN)) showgadget(win);
    return win;
}

// Menus are ignored. Canvas sizes are clamped at 0, and window sizes are held to at least the
// frame by setwindowshape.
void setshape(gadget* g, int x, int y, int w, int h) {
    if (!g) return;
    if (g->type == gadget::window) headless::setwindowshape(g, x, y, w, h);
    else if (g->type == gadget::canvas) headless::setcanvasshape(g, x, y, std::max(w, 0), std::max(h, 0));
}

int clientwidth(gadget* g) { return headless::clientw(g); }

int clientheight(gadget* g) { return headless::clienth(g); }

// Only the first showing does anything. A window then reports its shape and asks each of its
// canvases to paint; a canvas merely gets the flag.
void showgadget(gadget* g) {
    if (!g || g->shown) return;
    g->shown = true;
    if (g->type == gadget::window) {
        headless::reportshown(g);
        for (gadget* c : g->children)
            if (c->type == gadget::canvas) headless::askpaint(c);
    }
}

// Nothing is sent for a null or hidden window, or for one that is already active, so each change
// of active window gives exactly one event.
void activategadget(gadget* g) {
    gadget* win = headless::windowof(g);
    if (!win || !win->shown || st().activewindow == win) return;
    st().activewindow = win;
    headless::emitfrom(EV_WINDOWACTIVATE, win);
}

// The values are only stored; they take effect at the parent's next resize through layoutchildren.
void setlayout(gadget* g, int left, int right, int top, int bottom) {
    if (!g) return;
    g->layout[0] = left;
    g->layout[1] = right;
    g->layout[2] = top;
    g->layout[3] = bottom;
}

void settitle(gadget* window, const std::string& title) {
    if (window) window->text = title;
}

// Each new canvas becomes maincanvas, the source of all scripted keyboard and pointer input. It
// starts shown, but it is asked to paint only if its window is shown.
gadget* createcanvas(int x, int y, int w, int h, gadget* parent, int style) {
    gadget* c = headless::newgadget(gadget::canvas, parent);
    c->style = style;
    c->x = x;
    c->y = y;
    c->w = std::max(w, 0);
    c->h = std::max(h, 0);
    c->shown = true;
    // A surface cannot be empty; the canvas still reports its own size.
    c->back = createsurface(std::max(c->w, 1), std::max(c->h, 1));
    st().maincanvas = c;
    headless::askpaint(c);
    return c;
}

// The back buffer is resized to the canvas's current size (at least 1x1) if the two have drifted
// apart, then selected as the drawing target.
void setgraphics(gadget* canvas) {
    if (!headless::checkgadget(canvas, gadget::canvas) || !canvas->back) return;
    const int w = std::max(canvas->w, 1), h = std::max(canvas->h, 1);
    if (surfacewidth(canvas->back) != w || surfaceheight(canvas->back) != h) resizesurface(canvas->back, w, h);
    settarget(canvas->back);
}

// The depth is one more than a parent menu's, and 0 under a window or with no parent. The hot key
// is handed to setmenuhotkey together with the tag.
gadget* createmenu(const std::string& text, int tag, gadget* parent, int hotkey, int mods) {
    gadget* m = headless::newgadget(gadget::menu, parent);
    m->text = text;
    m->tag = tag;
    m->hotkey = hotkey;
    m->mods = mods;
    m->depth = (parent && parent->type == gadget::menu) ? parent->depth + 1 : 0;
    setmenuhotkey(hotkey, mods, tag);
    return m;
}

void checkmenu(gadget* menu, bool checked) {
    if (headless::checkgadget(menu, gadget::menu)) menu->checked = checked;
}

void enablemenu(gadget* menu, bool enabled) {
    if (headless::checkgadget(menu, gadget::menu)) menu->enabled = enabled;
}

bool menuchecked(gadget* menu) { return headless::checkgadget(menu, gadget::menu) && menu->checked; }

bool menuenabled(gadget* menu) { return headless::checkgadget(menu, gadget::menu) && menu->enabled; }

void setmenutext(gadget* menu, const std::string& text) {
    if (headless::checkgadget(menu, gadget::menu)) menu->text = text;
}

std::string menutext(gadget* menu) { return headless::checkgadget(menu, gadget::menu) ? menu->text : ""; }

// Only counts rebuilds, for menurebuilds().
void updatewindowmenu(gadget*) { st().menurebuilds++; }

// With no answer scripted, notify and confirm fall back to 0 and proceed falls back to -1.
void notify(const std::string& text, int icon) { headless::askbox("notify", text, icon, 0); }

int confirm(const std::string& text, int icon) { return headless::askbox("confirm", text, icon, 0); }

int proceed(const std::string& text, int icon) { return headless::askbox("proceed", text, icon, -1); }

// Works like askbox, but the record also keeps the filter and the initial path. The refused flag
// is cleared first and, for a system-path answer, passed on to chosenpath; an empty string is
// returned when no requester answer is next.
std::string requestfile(const std::string& title, const std::string& filter, bool save, const std::string& initial,
                        bool* refused) {
    headless::boxrecord rec;
    rec.kind = save ? "save" : "open";
    rec.text = title;
    rec.filter = filter;
    rec.initial = initial;
    st().boxes.push_back(rec);
    pumptimers();
    headless::answer a;
    if (refused) *refused = false;
    if (!headless::takeanswer(false, rec.kind + " requester \"" + title + "\"", a)) return "";
    headless::rundialog(a);
    return a.systempath ? chosenpath(a.path, refused) : a.path;
}

}  // namespace plat
