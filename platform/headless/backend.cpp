// The headless backend: a virtual clock, scripted input delivered by the
// message pump, the program's end and the desktop size.

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "state.h"

namespace plat::headless {

state& st() {
    static state s;
    return s;
}

void unexpected(const std::string& what) {
    if (st().unexpected) {
        st().unexpected(what);
        return;
    }
    std::fprintf(stderr, "headless: unexpected %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

void setclock(int ms) { st().clock = static_cast<std::uint32_t>(ms); }

int clock() { return static_cast<int>(st().clock); }

void setdesktop(int w, int h) {
    st().desktopw = w;
    st().desktoph = h;
}

void setframe(int left, int top, int right, int bottom) {
    st().frameleft = left;
    st().frametop = top;
    st().frameright = right;
    st().framebottom = bottom;
}

namespace {

void schedule(int ms, std::function<void()> deliver) {
    st().script.push_back(scripted{ms, st().nextseq++, std::move(deliver)});
}

// Due when the clock has reached ms (compared across the 32-bit wrap).
bool due(int ms) { return static_cast<std::int32_t>(st().clock - static_cast<std::uint32_t>(ms)) >= 0; }

// Delivers every due scripted item, the earliest first, in script order among
// equal times. An action may script more or move the clock.
void deliverdue() {
    for (;;) {
        auto& script = st().script;
        int best = -1;
        std::int32_t bestlag = 0;
        for (std::size_t i = 0; i < script.size(); ++i) {
            if (!due(script[i].ms)) continue;
            std::int32_t lag = static_cast<std::int32_t>(st().clock - static_cast<std::uint32_t>(script[i].ms));
            if (best < 0 || lag > bestlag || (lag == bestlag && script[i].seq < script[static_cast<std::size_t>(best)].seq)) {
                best = static_cast<int>(i);
                bestlag = lag;
            }
        }
        if (best < 0) return;
        auto deliver = std::move(script[static_cast<std::size_t>(best)].deliver);
        script.erase(script.begin() + best);
        if (deliver) deliver();
    }
}

const void* canvassource() { return st().maincanvas; }

event inputevent(int id, int data, int mods, int x, int y) {
    event ev;
    ev.id = id;
    ev.source = canvassource();
    ev.data = data;
    ev.mods = mods;
    ev.x = x;
    ev.y = y;
    return ev;
}

bool held(int vk) {
    for (int k : st().keysdown)
        if (k == vk) return true;
    return false;
}

void release(int vk) {
    auto& keys = st().keysdown;
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        if (*it == vk) {
            keys.erase(it);
            return;
        }
    }
}

}  // namespace

void rundialog(const answer& a) {
    // The keys held now are the dialog's: their key-ups go to it (a hot key's
    // with them), and a key still down when it closes is pressed anew.
    for (int vk : st().keysdown) hotkeyswallowsup(vk);
    st().keysdown.clear();
    releaseheldinput(true);
    st().dialogopen = true;
    for (int t = 0; t < a.openms; ++t) {
        delay(1);
        pumpmessages();
    }
    st().dialogopen = false;
}

void keydown(int ms, int vk, int mods) {
    schedule(ms, [vk, mods] {
        if (st().dialogopen) return;
        // A key already down repeats: like the real backend, repeats give nothing.
        if (held(vk)) {
            matchhotkey(vk, mods, true);
            return;
        }
        st().keysdown.push_back(vk);
        if (matchhotkey(vk, mods, false)) return;
        emitevent(inputevent(EV_KEYDOWN, vk, mods, 0, 0));
    });
}

void keyup(int ms, int vk, int mods) {
    schedule(ms, [vk, mods] {
        release(vk);
        if (st().dialogopen || hotkeyswallowsup(vk)) return;
        emitevent(inputevent(EV_KEYUP, vk, mods, 0, 0));
    });
}

void keychar(int ms, int ch, int mods) {
    schedule(ms, [ch, mods] {
        if (st().dialogopen || hotkeyswallowschar()) return;
        emitevent(inputevent(EV_KEYCHAR, ch, mods, 0, 0));
    });
}

void presskey(int ms, int vk, int mods, int ch) {
    keydown(ms, vk, mods);
    if (ch >= 32) keychar(ms, ch, mods);
    keyup(ms + 1, vk, mods);
}

namespace {

// Pointer input reaches the canvas unless a dialog has the input.
void pointerinput(int ms, int id, int data, int mods, int x, int y) {
    schedule(ms, [=] {
        if (!st().dialogopen) emitevent(inputevent(id, data, mods, x, y));
    });
}

}  // namespace

void mousedown(int ms, int button, int x, int y, int mods) { pointerinput(ms, EV_MOUSEDOWN, button, mods, x, y); }

void mouseup(int ms, int button, int x, int y, int mods) { pointerinput(ms, EV_MOUSEUP, button, mods, x, y); }

void mousemove(int ms, int x, int y, int mods) { pointerinput(ms, EV_MOUSEMOVE, 0, mods, x, y); }

void mousewheel(int ms, int notches, int x, int y, int mods) {
    pointerinput(ms, EV_MOUSEWHEEL, notches, mods, x, y);
}

void closewindow(int ms) {
    schedule(ms, [] {
        event ev;
        ev.id = EV_WINDOWCLOSE;
        ev.source = st().mainwindow;
        emitevent(ev);
    });
}

void resizewindow(int ms, int clientw, int clienth) {
    schedule(ms, [clientw, clienth] {
        if (st().mainwindow) resizeclient(st().mainwindow, clientw, clienth);
    });
}

void chooseMenu(int ms, int tag) {
    schedule(ms, [tag] {
        if (tag < 1) return;
        // The mouse cannot reach a disabled entry or one under a disabled menu.
        for (const auto& g : st().gadgets) {
            if (g->type != gadget::menu || g->tag != tag) continue;
            for (const gadget* m = g.get(); m && m->type == gadget::menu; m = m->parent)
                if (!m->enabled) return;
            break;
        }
        event ev;
        ev.id = EV_MENUACTION;
        ev.data = tag;
        emitevent(ev);
    });
}

void at(int ms, std::function<void()> action) { schedule(ms, std::move(action)); }

int pendinginput() { return static_cast<int>(st().script.size()); }

void onpump(std::function<void()> hook) { st().onpump = std::move(hook); }

void watchdog(int ms, std::function<void()> action) {
    st().watchdogms = ms;
    st().watchdog = std::move(action);
}

void setendhandler(std::function<void(int)> handler) { st().endhandler = std::move(handler); }

}  // namespace plat::headless

namespace plat {

int millisecs() { return static_cast<int>(headless::st().clock); }

void delay(int ms) {
    auto& s = headless::st();
    if (ms > 0) s.clock += static_cast<std::uint32_t>(ms);
    if (s.watchdog && headless::due(s.watchdogms)) {
        auto action = std::move(s.watchdog);
        s.watchdog = nullptr;
        action();
    }
}

void pumpmessages() {
    headless::deliverdue();
    pumptimers();
    if (headless::st().onpump) {
        auto hook = headless::st().onpump;  // the hook may replace itself
        hook();
    }
}

std::string initbackend(int, char**, bool) { return ""; }

void endprogram(int code) {
    if (headless::st().endhandler) headless::st().endhandler(code);
    std::exit(code);
}

void desktopsize(int& w, int& h) {
    w = headless::st().desktopw;
    h = headless::st().desktoph;
}

}  // namespace plat
