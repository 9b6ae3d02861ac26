#include "canvasview.h"

#include "platform/draw.h"
#include "textutil.h"

namespace {

// Half of a size, rounded down.
int half(int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

// Makes the view's surface the drawing target, reads its size into the
// fields and lets drawing reach the whole surface.
void readsurface(tcanvasview& view) {
    plat::setgraphics(view.gadget);
    view.width = plat::graphicswidth();
    view.height = plat::graphicsheight();
    view.centrex = half(view.width);
    view.centrey = half(view.height);
    plat::setviewport(0, 0, view.width, view.height);
}

}  // namespace

tcanvasview createcanvasview(int x, int y, int w, int h, plat::gadget* parent, int style) {
    tcanvasview view;
    view.gadget = plat::createcanvas(x, y, w, h, parent, style);
    anchorgadget(view.gadget, wrapadd(x, w), wrapadd(y, h), parent, 1, 1);
    view.select();
    return view;
}

int tcanvasview::select() {
    readsurface(*this);
    plat::setblend(3);
    return 0;
}

int tcanvasview::fitwindow(int w, int h, tappwindow& window) {
    window.w = wrapadd(window.w, wrapsub(w, width));
    window.h = wrapadd(window.h, wrapsub(h, height));
    return 0;
}

int tcanvasview::frameevent(int fps) {
    const plat::event& ev = plat::currentevent();
    if (ev.id == plat::EV_WINDOWSIZE) {
        readsurface(*this);
        return plat::EV_WINDOWSIZE;
    }
    if (fps != 0 && ev.id == plat::EV_TIMERTICK) {
        // Without a frame timer there is no frame to pace.
        if (frametimer == nullptr) return 0;
        int divisor = frametimer->hertz / fps;
        if (divisor < 1) divisor = 1;
        int frame = frametimer->ticks() / divisor;
        if (frame == lastframe) return 0;
        lastframe = frame;
        return plat::EV_GADGETPAINT;
    }
    if (gadget != nullptr && ev.source == gadget) return ev.id;
    return 0;
}
