// Minimal surfaces and present so the backends link until the drawing layer lands.

#include <algorithm>

#include "platform/core.h"
#include "platform/draw.h"

namespace plat {

// Holds only a size: no pixel buffer exists yet, so every surface reads as blank.
struct surface {
    int w = 0, h = 0;
};

namespace {
surface* target = nullptr;
presentfn presenter = nullptr;
int presents = 0;
}  // namespace

// Each side is clamped to at least 1, so a zero or negative request gives a 1-pixel side rather
// than an empty surface.
surface* createsurface(int w, int h) { return new surface{std::max(w, 1), std::max(h, 1)}; }
void resizesurface(surface* s, int w, int h) {
    if (s) *s = surface{std::max(w, 1), std::max(h, 1)};
}
void freesurface(surface* s) {
    // Freeing the current target clears it first, so graphicswidth, graphicsheight and flip never
    // read a deleted surface.
    if (target == s) target = nullptr;
    delete s;
}
void settarget(surface* s) { target = s; }
surface* currenttarget() { return target; }
int graphicswidth() { return target ? target->w : 0; }
int graphicsheight() { return target ? target->h : 0; }
int surfacewidth(const surface* s) { return s ? s->w : 0; }
int surfaceheight(const surface* s) { return s ? s->h : 0; }
// No pixels yet: the GTK canvas shows black.
const std::uint8_t* surfacedata(const surface*) { return nullptr; }
int surfacestride(const surface*) { return 0; }
void setclscolor(int, int, int) {}
void cls() {}
void setblend(int) {}
void setviewport(int, int, int, int) {}
// Runs the flip hooks before counting the frame, then passes the target, which may be null, to the
// presenter only if one is set.
void flip() {
    runfliphooks();
    presents++;
    if (presenter) presenter(target);
}
void setpresenter(presentfn fn) { presenter = fn; }
int presentcount() { return presents; }

}  // namespace plat
