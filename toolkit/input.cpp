#include "input.h"

#include <cstdint>

#include "appwindow.h"
#include "textutil.h"

namespace {

std::int64_t distance(int a, int b) {
    std::int64_t d = static_cast<std::int64_t>(a) - b;
    return d < 0 ? -d : d;
}

// A delay or interval as a step on the frame clock: never a step back, or a
// repeat would be due again at once and be posted on every pass, starving the
// message pump (and with it the frames that move frametime on).
int forward(int ms) { return ms < 0 ? 0 : ms; }

// Whether frametime has passed the time t. Both lie on the clock, which wraps
// at 32 bits: the signed distance between them tells which comes first, also
// for a schedule that crossed the wrap (a plain comparison would find such a
// schedule long overdue and repeat on every pass).
bool passed(int t) { return wrapsub(frametime, t) > 0; }

// Whether a key-up waits in the event queue. It ends the repeat once it comes
// (a window system delivers one only when the queue is empty, but releases
// emitted for a dialog that took the input can wait behind other events).
bool keyupwaiting() {
    for (int i = 0; i < plat::queuedevents(); ++i)
        if (plat::queuedevent(i).id == plat::EV_KEYUP) return true;
    return false;
}

// The mask bit of a mouse button (1 left, 2 right, 3 middle); none for a
// button number that no mask bit can hold.
int buttonmask(int button) {
    if (button < 1 || button > 31) return 0;
    return 1 << (button - 1);
}

}  // namespace

int tinput::mousein(int x, int y, int w, int h) const {
    std::int64_t right = static_cast<std::int64_t>(x) + w;
    std::int64_t bottom = static_cast<std::int64_t>(y) + h;
    return mousex >= x && mousey >= y && mousex <= right && mousey <= bottom ? 1 : 0;
}

int tinput::keyrepeat(const void* source) {
    if (repeatkey == 0 || !passed(nextrepeat)) return 0;
    // A repeat behind a waiting key-up would come back as a fresh key-down
    // after it and start the key over.
    if (keyupwaiting()) return 0;
    plat::event ev;
    ev.id = plat::EV_KEYDOWN;
    ev.source = source;
    ev.data = repeatkey;
    ev.mods = repeatmods;
    plat::postevent(ev);
    nextrepeat = wrapadd(frametime, forward(repeatinterval));
    return 0;
}

int tinput::update() {
    const plat::event ev = plat::currentevent();
    buttonspressed = pressstarted = buttonsreleased = click = doubleclick = 0;
    mousedx = mousedy = wheel = 0;
    keydown = keyup = keychar = 0;
    mods = ev.mods;
    switch (ev.id) {
    case plat::EV_MOUSEMOVE:
        mousedx = wrapsub(ev.x, mousex);
        mousedy = wrapsub(ev.y, mousey);
        mousex = ev.x;
        mousey = ev.y;
        if (buttons == 0) {
            pressx = mousex;
            pressy = mousey;
            dragbuttons = 0;
        } else if (distance(mousex, pressx) >= dragthreshold || distance(mousey, pressy) >= dragthreshold) {
            dragbuttons = buttons;
        }
        break;
    case plat::EV_MOUSEDOWN: {
        int m = buttonmask(ev.data);
        if (buttons == 0) {
            pressbutton = m;
            pressstarted = m;
        }
        buttons |= m;
        buttonspressed |= m;
        if (doubleclickdeadline >= frametime && buttons == lastpressbuttons) doubleclick = buttons;
        doubleclickdeadline = wrapadd(frametime, doubleclicktime);
        lastpressbuttons = buttons;
        break;
    }
    case plat::EV_MOUSEUP: {
        int m = buttonmask(ev.data);
        buttons &= ~m;
        if (buttons == 0) {
            click = pressbutton;
            pressbutton = 0;
            dragbuttons = 0;
        }
        buttonsreleased |= m;
        // A move reported after the release would otherwise look like a drag
        // of the next press; the pointer keeps its place until the next move.
        plat::removefirstevent(plat::EV_MOUSEMOVE);
        break;
    }
    case plat::EV_MOUSEWHEEL:
        wheel = ev.data;
        break;
    case plat::EV_KEYDOWN:
        keydown = ev.data;
        if (keydown != repeatkey) {
            nextrepeat = wrapadd(frametime, forward(repeatdelay));
            repeatkey = keydown;
            repeatmods = mods;
        }
        break;
    case plat::EV_KEYUP:
        keyup = ev.data;
        repeatkey = 0;
        break;
    case plat::EV_KEYCHAR:
        keychar = ev.data;
        break;
    default:
        break;
    }
    return 0;
}

int tlineedit::setmaxlength(int n) {
    maxlength = n;
    if (cursor > n) cursor = n;
    return 0;
}

int tlineedit::edit(std::string& text, const tinput& input) {
    const int length = static_cast<int>(text.size());
    // The caller keeps the cursor inside the text; one left outside must not
    // reach past either end.
    if (cursor < 0) cursor = 0;
    if (cursor > length) cursor = length;
    switch (input.keydown) {
    case 13:
        return 1;
    case 27:
        return -1;
    case 36:  // Home
        cursor = 0;
        touched = 1;
        break;
    case 35:  // End
        cursor = length;
        touched = 1;
        break;
    case 37:  // Left
        if (cursor > 0) --cursor;
        touched = 1;
        break;
    case 39:  // Right
        if (cursor < length) ++cursor;
        touched = 1;
        break;
    case 46:  // Delete
        if (cursor < length) text.erase(static_cast<std::size_t>(cursor), 1);
        touched = 1;
        break;
    case 8:  // Backspace
        if (cursor > 0) {
            --cursor;
            text.erase(static_cast<std::size_t>(cursor), 1);
            touched = 1;
        }
        break;
    default:
        break;
    }
    if (input.keychar >= 32 && static_cast<std::int64_t>(text.size()) < maxlength) {
        if (touched == 0) {
            text.clear();
            cursor = 0;
            touched = 1;
        }
        text.insert(static_cast<std::size_t>(cursor), 1, static_cast<char>(input.keychar));
        ++cursor;
    }
    return 0;
}
