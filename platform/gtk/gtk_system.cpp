// Start-up, clock, sleep, message pump and desktop size of the GTK backend.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "gtkbackend.h"
#include "platform/audio.h"

namespace plat {

namespace {

std::uint64_t monotonicms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

bool backendready = false;

}  // namespace

std::string initbackend(int argc, char** argv, bool audio) {
    if (backendready) return "";
    // The window shell places its window and follows its moves, which X11
    // allows and Wayland does not: prefer X11 (also through XWayland).
    gdk_set_allowed_backends("x11,*");
    // Everything is drawn with Cairo: GDK's probe of OpenGL as the display
    // opens would only delay the window (a GDK_GL the user set still wins).
    g_setenv("GDK_GL", "disable", FALSE);
    if (!gtk_init_check(&argc, &argv)) return "cannot open display";
    backendready = true;
    setpresenter(gtkb::present);
    // Without an output device the game runs silent: sounds still load and
    // every play does nothing. The device opens beside the start-up, which
    // does not wait for it.
    if (audio) openaudiosoon();
    // The game owns every key: F10 must not open the menu bar (menu hot keys
    // are matched by our own table before GTK sees a key). No accelerator at
    // all, not an empty one: GTK copies the setting on every key press in its
    // dialogs and never frees an empty copy.
    GtkSettings* settings = gtk_settings_get_default();
    if (settings) {
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(settings), "gtk-menu-bar-accel"))
            g_object_set(settings, "gtk-menu-bar-accel", nullptr, nullptr);
    }
    return "";
}

int millisecs() {
    // Counted from the system's start, not the program's, so that every run
    // seeds the random generator differently; wraps at 32 bits like the game
    // expects, done unsigned so nothing overflows.
    return static_cast<int>(static_cast<std::uint32_t>(monotonicms()));
}

void delay(int ms) {
    if (ms <= 0) return;
    timespec req{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    timespec rem{};
    while (nanosleep(&req, &rem) != 0 && errno == EINTR) req = rem;
}

void pumpmessages() {
    if (backendready) g_main_context_iteration(nullptr, FALSE);
    pumptimers();
}

void endprogram(int code) {
    std::fflush(nullptr);
    std::exit(code);
}

void desktopsize(int& w, int& h) {
    w = 0;
    h = 0;
    GdkDisplay* display = backendready ? gdk_display_get_default() : nullptr;
    if (!display) return;
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return;
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    w = area.width;
    h = area.height;
}

namespace gtkb {

namespace {

gboolean countticks(gpointer) {
    pumptimers();
    return G_SOURCE_CONTINUE;
}

}  // namespace

int rundialog(GtkDialog* dialog) {
    // The dialog takes the keyboard and the mouse: the releases of what is
    // held now would go to it, so the game gets them here.
    releaseheld(true);
    // The program's timers go on counting while the box waits for an answer.
    guint source = g_timeout_add(1, countticks, nullptr);
    gtk_window_present(GTK_WINDOW(dialog));
    int response = gtk_dialog_run(dialog);
    g_source_remove(source);
    gtk_widget_hide(GTK_WIDGET(dialog));
    // The keyboard goes back to the program's window.
    if (GtkWindow* parent = dialogparent()) gtk_window_present(parent);
    pumptimers();
    return response;
}

}  // namespace gtkb
}  // namespace plat
