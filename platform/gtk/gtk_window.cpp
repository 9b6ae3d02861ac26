// Windows and canvases of the GTK backend: shapes, edge layout, window events,
// the canvas's back buffer, keyboard and mouse input.
//
// Shapes: a window's "outer" size is its GTK toplevel size, menu bar included,
// without the window manager's frame (whose extents are only known once the
// window is mapped). So outer minus client is always the menu bar's height and
// a remembered shape gives the same client area before and after mapping.
// Positions are those of the frame's top-left corner, as gtk_window_move takes them.
#include <algorithm>
#include <cmath>
#include <map>

#include "draw_internal.h"
#include "gtk_keys.h"
#include "gtkbackend.h"
#include "layout.h"

namespace plat {

namespace {

std::vector<gadget*>& windows() {
    static std::vector<gadget*> list;
    return list;
}

// Keys that are down (their virtual-key codes) by hardware key code: a second
// press is the system's repeat.
std::map<guint16, int>& held() {
    static std::map<guint16, int> keys;
    return keys;
}

void emitfrom(int id, const void* source, int data = 0, int mods = 0, int x = 0, int y = 0) {
    event ev;
    ev.id = id;
    ev.source = source;
    ev.data = data;
    ev.mods = mods;
    ev.x = x;
    ev.y = y;
    emitevent(ev);
}

gadget* gadgetof(GtkWidget* w) {
    return w ? static_cast<gadget*>(g_object_get_data(G_OBJECT(w), "plat-gadget")) : nullptr;
}

void canvasshapein(gadget* c, int pw, int ph, int& x, int& y, int& w, int& h) {
    layoutaxis(c->basex, c->basew, c->baseparentw, pw, c->layout[0], c->layout[1], x, w);
    layoutaxis(c->basey, c->baseh, c->baseparenth, ph, c->layout[2], c->layout[3], y, h);
}

// The canvas that receives the window's keys: the focused one, or the first.
gadget* keycanvas(gadget* win) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(win->widget));
    if (focus) {
        gadget* g = gadgetof(focus);
        return g && g->kind == GK_CANVAS ? g : nullptr;
    }
    return win->canvases.empty() ? nullptr : win->canvases.front();
}

// ---------------------------------------------------------------- window signals

gboolean onkeypress(GtkWidget*, GdkEventKey* ev, gpointer data) {
    auto* win = static_cast<gadget*>(data);
    const int vk = gtkb::keycode(ev);
    const int mods = gtkb::modsof(ev->state) | gtkb::modbitofkey(ev, vk);
    auto& keys = held();
    const bool repeat = keys.count(ev->hardware_keycode) != 0;
    if (!repeat) keys[ev->hardware_keycode] = vk;
    // Hot keys come first, whatever has the focus and whatever GTK would do with the key.
    if (vk && matchhotkey(vk, mods, repeat)) {
        hotkeyswallowschar();
        return TRUE;
    }
    gadget* canvas = keycanvas(win);
    if (!canvas) return FALSE;
    if (!repeat && vk) emitfrom(EV_KEYDOWN, canvas, vk, mods);
    if (!(mods & (MOD_CTRL | MOD_ALT))) {
        // Printable characters and dead-key sequences come through the input
        // method's commit; control keys (Enter, Escape...) are left to us.
        win->imcanvas = canvas;
        win->immods = mods;
        if (gtk_im_context_filter_keypress(win->im, ev)) return TRUE;
    }
    const int ch = gtkb::keychar(ev, mods);
    if (ch > 0) emitfrom(EV_KEYCHAR, canvas, ch, mods);
    // The canvas owns the key: no mnemonics, no menu bar key, no focus moves.
    return TRUE;
}

gboolean onkeyrelease(GtkWidget*, GdkEventKey* ev, gpointer data) {
    auto* win = static_cast<gadget*>(data);
    // Plain X11 auto-repeat sends a release and a press with the same time stamp:
    // the key stays down.
    if (GdkEvent* next = gdk_event_peek()) {
        const bool repeat = next->type == GDK_KEY_PRESS && next->key.hardware_keycode == ev->hardware_keycode &&
                            next->key.time == ev->time;
        gdk_event_free(next);
        if (repeat) return TRUE;
    }
    held().erase(ev->hardware_keycode);
    const int vk = gtkb::keycode(ev);
    const int mods = gtkb::modsof(ev->state) & ~gtkb::modbitofkey(ev, vk);
    if (vk && hotkeyswallowsup(vk)) return TRUE;
    gadget* canvas = keycanvas(win);
    if (!canvas) return FALSE;
    if (vk) emitfrom(EV_KEYUP, canvas, vk, mods);
    return TRUE;
}

gboolean ondelete(GtkWidget*, GdkEvent*, gpointer data) {
    emitfrom(EV_WINDOWCLOSE, data);
    return TRUE;  // the program decides; the window stays open
}

gboolean onconfigure(GtkWidget* top, GdkEventConfigure*, gpointer data) {
    auto* win = static_cast<gadget*>(data);
    GdkWindow* gw = gtk_widget_get_window(top);
    if (gw && (gdk_window_get_state(gw) & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_ICONIFIED)))
        return FALSE;
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(top), &x, &y);
    if (x != win->reportx || y != win->reporty) {
        win->reportx = x;
        win->reporty = y;
        emitfrom(EV_WINDOWMOVE, win, 0, 0, x, y);
    }
    return FALSE;
}

void onactive(GObject* top, GParamSpec*, gpointer data) {
    if (gtk_window_is_active(GTK_WINDOW(top))) emitfrom(EV_WINDOWACTIVATE, data);
}

// Another window has the keyboard; the pointer stays with a canvas that
// holds a button until it is released.
gboolean onfocusout(GtkWidget*, GdkEvent*, gpointer data) {
    auto* win = static_cast<gadget*>(data);
    gtkb::releaseheld(false);
    gtk_im_context_reset(win->im);
    return FALSE;
}

// A menu or a modal dialog that opens takes the keyboard and the pointer with
// a grab: the keys and buttons released while it is open never come back to
// us, so the keys held now are no longer ours to track (else their next press
// would pass for a repeat and vanish) and the program must let them go.
void ongrabnotify(GtkWidget*, gboolean wasgrabbed, gpointer) {
    if (!wasgrabbed) gtkb::releaseheld(true);
}

void oncommit(GtkIMContext*, const gchar* text, gpointer data) {
    auto* win = static_cast<gadget*>(data);
    if (!win->imcanvas || !text) return;
    for (const gchar* p = text; *p; p = g_utf8_next_char(p)) {
        const int ch = charofunicode(g_utf8_get_char(p));
        if (ch >= 32) emitfrom(EV_KEYCHAR, win->imcanvas, ch, win->immods);
    }
}

void onrealize(GtkWidget* top, gpointer data) {
    gtk_im_context_set_client_window(static_cast<gadget*>(data)->im, gtk_widget_get_window(top));
}

// The first allocation is always news: the shapes a hidden window took were
// never reported (GTK allocates nothing until it shows), so the program may
// still lay out for the shape it started with.
void onclientallocate(GtkWidget*, GdkRectangle* rect, gpointer data) {
    auto* win = static_cast<gadget*>(data);
    const bool first = win->allocw < 0 || win->alloch < 0;
    const bool sized = rect->width != win->allocw || rect->height != win->alloch;
    win->allocw = rect->width;
    win->alloch = rect->height;
    // Connected after the overlay's own handler: the canvases have their new shapes.
    if (first || sized) emitfrom(EV_WINDOWSIZE, win, 0, 0, rect->width, rect->height + win->menuheight);
}

gboolean onchildposition(GtkOverlay* overlay, GtkWidget* child, GdkRectangle* rect, gpointer) {
    gadget* c = gadgetof(child);
    if (!c) return FALSE;
    int x, y, w, h;
    canvasshapein(c, gtk_widget_get_allocated_width(GTK_WIDGET(overlay)),
                  gtk_widget_get_allocated_height(GTK_WIDGET(overlay)), x, y, w, h);
    rect->x = x;
    rect->y = y;
    rect->width = std::max(w, 1);
    rect->height = std::max(h, 1);
    return TRUE;
}

// ---------------------------------------------------------------- canvas signals

gboolean ondraw(GtkWidget*, cairo_t* cr, gpointer data) {
    auto* c = static_cast<gadget*>(data);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    if (cairo_surface_t* back = cairosurface(c->surf)) {
        cairo_set_source_surface(cr, back, 0, 0);
        cairo_paint(cr);
    }
    // Our own presents show the frame; only a redraw the system asks for is news.
    if (c->presentpending) c->presentpending = false;
    else emitfrom(EV_GADGETPAINT, c);
    return TRUE;
}

int buttonof(guint b) {
    switch (b) {
        case 1: return 1;
        case 3: return 2;
        case 2: return 3;
        default: return 0;
    }
}

gboolean onbuttonpress(GtkWidget* area, GdkEventButton* ev, gpointer data) {
    if (ev->type != GDK_BUTTON_PRESS) return TRUE;  // GDK's extra double-click events
    const int b = buttonof(ev->button);
    if (!b) return FALSE;
    if (!gtk_widget_has_focus(area)) gtk_widget_grab_focus(area);
    emitfrom(EV_MOUSEDOWN, data, b, gtkb::modsof(ev->state), static_cast<int>(std::floor(ev->x)),
             static_cast<int>(std::floor(ev->y)));
    return TRUE;
}

gboolean onbuttonrelease(GtkWidget*, GdkEventButton* ev, gpointer data) {
    const int b = buttonof(ev->button);
    if (!b) return FALSE;
    emitfrom(EV_MOUSEUP, data, b, gtkb::modsof(ev->state), static_cast<int>(std::floor(ev->x)),
             static_cast<int>(std::floor(ev->y)));
    return TRUE;
}

gboolean onmotion(GtkWidget*, GdkEventMotion* ev, gpointer data) {
    emitfrom(EV_MOUSEMOVE, data, 0, gtkb::modsof(ev->state), static_cast<int>(std::floor(ev->x)),
             static_cast<int>(std::floor(ev->y)));
    return TRUE;
}

gboolean onscroll(GtkWidget*, GdkEventScroll* ev, gpointer data) {
    auto* c = static_cast<gadget*>(data);
    int notches = 0;
    switch (ev->direction) {
        case GDK_SCROLL_UP: notches = 1; break;
        case GDK_SCROLL_DOWN: notches = -1; break;
        case GDK_SCROLL_SMOOTH: {
            // Fine deltas add up; every whole notch is reported (away from the user is up).
            c->scrollacc -= ev->delta_y;
            const double whole = std::trunc(c->scrollacc);
            c->scrollacc -= whole;
            notches = static_cast<int>(whole);
            break;
        }
        default: return FALSE;
    }
    if (notches)
        emitfrom(EV_MOUSEWHEEL, c, notches, gtkb::modsof(ev->state), static_cast<int>(std::floor(ev->x)),
                 static_cast<int>(std::floor(ev->y)));
    return TRUE;
}

int clientw(gadget* win) {
    if (win->allocw >= 0 && gtk_widget_get_mapped(win->widget)) return win->allocw;
    return win->reqw;
}

int clienth(gadget* win) {
    if (win->alloch >= 0 && gtk_widget_get_mapped(win->widget)) return win->alloch;
    return std::max(0, win->reqh - win->menuheight);
}

// The shape the canvas's edge layout starts from: this one in the window's
// client area as it measures now.
void setbase(gadget* c, int x, int y, int w, int h) {
    c->basex = x;
    c->basey = y;
    c->basew = std::max(0, w);
    c->baseh = std::max(0, h);
    c->baseparentw = clientw(c->window);
    c->baseparenth = clienth(c->window);
}

}  // namespace

namespace gtkb {

void releaseheld(bool buttons) {
    for (const auto& [code, vk] : held())
        if (vk) hotkeyswallowsup(vk);
    held().clear();
    releaseheldinput(buttons);
}

GtkWindow* dialogparent() {
    for (gadget* w : windows())
        if (gtk_widget_get_visible(w->widget)) return GTK_WINDOW(w->widget);
    return nullptr;
}

void canvasshape(gadget* c, int& x, int& y, int& w, int& h) {
    canvasshapein(c, clientw(c->window), clienth(c->window), x, y, w, h);
}

void present(surface* s) {
    for (gadget* win : windows()) {
        for (gadget* c : win->canvases) {
            if (c->surf != s) continue;
            if (gtk_widget_get_mapped(c->widget)) {
                c->presentpending = true;
                gtk_widget_queue_draw(c->widget);
            }
        }
    }
}

}  // namespace gtkb

// ---------------------------------------------------------------- windows

gadget* createwindow(const std::string& title, int x, int y, int w, int h, gadget* group, int style) {
    auto* win = new gadget(GK_WINDOW);
    win->window = win;
    win->style = style;
    GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    win->widget = top;
    g_object_set_data(G_OBJECT(top), "plat-gadget", win);
    // Connected before the menu bar exists, so our key handler runs before its own.
    g_signal_connect(top, "key-press-event", G_CALLBACK(onkeypress), win);
    g_signal_connect(top, "key-release-event", G_CALLBACK(onkeyrelease), win);
    g_signal_connect(top, "delete-event", G_CALLBACK(ondelete), win);
    g_signal_connect(top, "configure-event", G_CALLBACK(onconfigure), win);
    g_signal_connect(top, "notify::is-active", G_CALLBACK(onactive), win);
    g_signal_connect(top, "focus-out-event", G_CALLBACK(onfocusout), win);
    g_signal_connect(top, "grab-notify", G_CALLBACK(ongrabnotify), win);
    g_signal_connect(top, "realize", G_CALLBACK(onrealize), win);
    win->im = gtk_im_context_simple_new();
    g_signal_connect(win->im, "commit", G_CALLBACK(oncommit), win);
    gtk_window_set_title(GTK_WINDOW(top), utf8oftext(title).c_str());
    if (!(style & WS_TITLEBAR)) gtk_window_set_decorated(GTK_WINDOW(top), FALSE);
    gtk_window_set_resizable(GTK_WINDOW(top), (style & WS_RESIZABLE) ? TRUE : FALSE);
    if (group && group->window) gtk_window_set_transient_for(GTK_WINDOW(top), GTK_WINDOW(group->window->widget));

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(top), box);
    if (style & WS_MENU) {
        win->menubar = gtk_menu_bar_new();
        gtk_box_pack_start(GTK_BOX(box), win->menubar, FALSE, FALSE, 0);
        // The bar keeps the height of one row even while it is empty, so the
        // client area does not change when the menus are built.
        GtkWidget* probe = gtk_menu_item_new_with_label("Xg");
        gtk_menu_shell_append(GTK_MENU_SHELL(win->menubar), probe);
        gtk_widget_show_all(win->menubar);  // hidden widgets measure 0
        int minh = 0, nath = 0;
        gtk_widget_get_preferred_height(win->menubar, &minh, &nath);
        gtk_widget_destroy(probe);
        win->menuheight = std::max(minh, nath);
        gtk_widget_set_size_request(win->menubar, -1, win->menuheight);
    }
    win->overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(win->overlay), gtk_fixed_new());
    gtk_box_pack_start(GTK_BOX(box), win->overlay, TRUE, TRUE, 0);
    g_signal_connect(win->overlay, "get-child-position", G_CALLBACK(onchildposition), win);
    g_signal_connect_after(win->overlay, "size-allocate", G_CALLBACK(onclientallocate), win);
    gtk_widget_show_all(box);

    windows().push_back(win);
    win->reportx = x;
    win->reporty = y;
    setshape(win, x, y, w, h);
    if (!(style & WS_HIDDEN)) showgadget(win);
    return win;
}

void setshape(gadget* g, int x, int y, int w, int h) {
    if (!g) return;
    if (g->kind == GK_CANVAS) {
        setbase(g, x, y, w, h);
        gtk_widget_queue_resize(g->window->overlay);
        return;
    }
    if (g->kind != GK_WINDOW) return;
    if (g->style & WS_CLIENTCOORDS) h += g->menuheight;
    g->reqw = std::max(1, w);
    g->reqh = std::max(g->menuheight + 1, h);
    GtkWindow* top = GTK_WINDOW(g->widget);
    if (!(g->style & WS_RESIZABLE))
        gtk_widget_set_size_request(g->overlay, g->reqw, g->reqh - g->menuheight);
    gtk_window_move(top, x, y);
    gtk_window_resize(top, g->reqw, g->reqh);
}

int clientwidth(gadget* g) {
    if (!g) return 0;
    if (g->kind == GK_WINDOW) return clientw(g);
    if (g->kind == GK_CANVAS) {
        int x, y, w, h;
        gtkb::canvasshape(g, x, y, w, h);
        return w;
    }
    return 0;
}

int clientheight(gadget* g) {
    if (!g) return 0;
    if (g->kind == GK_WINDOW) return clienth(g);
    if (g->kind == GK_CANVAS) {
        int x, y, w, h;
        gtkb::canvasshape(g, x, y, w, h);
        return h;
    }
    return 0;
}

void showgadget(gadget* g) {
    if (!g || !g->widget) return;
    gtk_widget_show(g->widget);
}

void activategadget(gadget* g) {
    if (!g || !g->widget) return;
    if (g->kind == GK_CANVAS) gtk_widget_grab_focus(g->widget);
    gadget* win = g->window;
    if (win && gtk_widget_get_visible(win->widget)) gtk_window_present(GTK_WINDOW(win->widget));
}

void setlayout(gadget* g, int left, int right, int top, int bottom) {
    if (!g || g->kind != GK_CANVAS) return;
    int x, y, w, h;
    gtkb::canvasshape(g, x, y, w, h);
    setbase(g, x, y, w, h);
    g->layout[0] = left;
    g->layout[1] = right;
    g->layout[2] = top;
    g->layout[3] = bottom;
    gtk_widget_queue_resize(g->window->overlay);
}

void settitle(gadget* window, const std::string& title) {
    if (!window || window->kind != GK_WINDOW) return;
    gtk_window_set_title(GTK_WINDOW(window->widget), utf8oftext(title).c_str());
}

// ---------------------------------------------------------------- canvas

gadget* createcanvas(int x, int y, int w, int h, gadget* parent, int /*style*/) {
    if (!parent || !parent->window) return nullptr;
    gadget* win = parent->window;
    auto* c = new gadget(GK_CANVAS);
    c->window = win;
    GtkWidget* area = gtk_drawing_area_new();
    c->widget = area;
    g_object_set_data(G_OBJECT(area), "plat-gadget", c);
    gtk_widget_set_can_focus(area, TRUE);
    gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                    GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK |
                                    GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
    g_signal_connect(area, "draw", G_CALLBACK(ondraw), c);
    g_signal_connect(area, "button-press-event", G_CALLBACK(onbuttonpress), c);
    g_signal_connect(area, "button-release-event", G_CALLBACK(onbuttonrelease), c);
    g_signal_connect(area, "motion-notify-event", G_CALLBACK(onmotion), c);
    g_signal_connect(area, "scroll-event", G_CALLBACK(onscroll), c);
    setbase(c, x, y, w, h);
    c->surf = createsurface(std::max(1, c->basew), std::max(1, c->baseh));
    win->canvases.push_back(c);
    gtk_overlay_add_overlay(GTK_OVERLAY(win->overlay), area);
    gtk_widget_show(area);
    return c;
}

void setgraphics(gadget* canvas) {
    if (!canvas || canvas->kind != GK_CANVAS) return;
    int x, y, w, h;
    gtkb::canvasshape(canvas, x, y, w, h);
    w = std::max(1, w);
    h = std::max(1, h);
    if (surfacewidth(canvas->surf) != w || surfaceheight(canvas->surf) != h) resizesurface(canvas->surf, w, h);
    settarget(canvas->surf);
}

}  // namespace plat
