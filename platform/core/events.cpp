// The program-wide event queue, periodic timers, frame hooks and hot keys.
//
// Everything here runs on the main thread: the backends feed input and count
// timer expiries from inside their message pump, so nothing needs a lock.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/core.h"

namespace plat {

// ---------------------------------------------------------------- queue

namespace {

std::deque<event>& queue() {
    static std::deque<event> q;
    return q;
}

event& current() {
    static event ev;
    return ev;
}

bool takesover(int id) {
    return id == EV_MOUSEMOVE || id == EV_TIMERTICK || id == EV_GADGETPAINT || id == EV_WINDOWMOVE ||
           id == EV_WINDOWSIZE;
}

void append(const event& ev) {
    auto& q = queue();
    if (static_cast<int>(q.size()) >= MAXQUEUE) return;  // a full queue loses the event
    q.push_back(ev);
}

// What the system side has reported held and not yet released: keys with the
// source they went to, and per source the mouse buttons (bit b - 1 for button
// b) with the pointer's last place there.
struct heldkey {
    int key;
    const void* source;
};

struct heldpointer {
    const void* source;
    std::uint32_t buttons;
    int x, y;
};

struct heldstate {
    std::vector<heldkey> keys;
    std::vector<heldpointer> pointers;
};

heldstate& held() {
    static heldstate s;
    return s;
}

heldpointer& pointerof(const void* source) {
    auto& list = held().pointers;
    for (auto& p : list)
        if (p.source == source) return p;
    list.push_back(heldpointer{source, 0, 0, 0});
    return list.back();
}

std::uint32_t buttonbit(int button) { return button >= 1 && button <= 32 ? 1u << (button - 1) : 0; }

void trackheld(const event& ev) {
    auto& keys = held().keys;
    const auto key = std::find_if(keys.begin(), keys.end(), [&ev](const heldkey& k) { return k.key == ev.data; });
    switch (ev.id) {
    case EV_KEYDOWN:
        if (key == keys.end()) keys.push_back(heldkey{ev.data, ev.source});
        break;
    case EV_KEYUP:
        if (key != keys.end()) keys.erase(key);
        break;
    case EV_MOUSEDOWN:
        pointerof(ev.source).buttons |= buttonbit(ev.data);
        [[fallthrough]];
    case EV_MOUSEMOVE: {
        heldpointer& p = pointerof(ev.source);
        p.x = ev.x;
        p.y = ev.y;
        break;
    }
    case EV_MOUSEUP:
        pointerof(ev.source).buttons &= ~buttonbit(ev.data);
        break;
    default:
        break;
    }
}

}  // namespace

event& currentevent() { return current(); }

int pollevent() {
    auto& q = queue();
    if (q.empty()) pumpmessages();
    if (q.empty()) {
        current() = event{};
    } else {
        current() = q.front();
        q.pop_front();
    }
    return current().id;
}

void postevent(const event& ev) { append(ev); }

void emitevent(const event& ev) {
    trackheld(ev);
    if (takesover(ev.id)) {
        for (auto& waiting : queue()) {
            if (waiting.id == ev.id && waiting.source == ev.source) {
                waiting.data = ev.data;
                waiting.mods = ev.mods;
                waiting.x = ev.x;
                waiting.y = ev.y;
                waiting.extra = ev.extra;
                return;
            }
        }
    }
    append(ev);
}

void flushevents(int id) {
    auto& q = queue();
    q.erase(std::remove_if(q.begin(), q.end(), [id](const event& e) { return e.id == id; }), q.end());
}

bool removefirstevent(int id) {
    auto& q = queue();
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (it->id == id) {
            q.erase(it);
            return true;
        }
    }
    return false;
}

int queuedevents() { return static_cast<int>(queue().size()); }

const event& queuedevent(int index) {
    static const event blank{};
    auto& q = queue();
    if (index < 0 || index >= static_cast<int>(q.size())) return blank;
    return q[static_cast<std::size_t>(index)];
}

void clearevents() {
    queue().clear();
    current() = event{};
    held() = heldstate{};
}

void releaseheldinput(bool buttons) {
    const std::vector<heldkey> keys = held().keys;
    for (const heldkey& k : keys) {
        event up;
        up.id = EV_KEYUP;
        up.source = k.source;
        up.data = k.key;
        emitevent(up);
    }
    if (!buttons) return;
    const std::vector<heldpointer> pointers = held().pointers;
    for (const heldpointer& p : pointers) {
        for (int b = 1; b <= 32; ++b) {
            if (!(p.buttons & buttonbit(b))) continue;
            event up;
            up.id = EV_MOUSEUP;
            up.source = p.source;
            up.data = b;
            up.x = p.x;
            up.y = p.y;
            emitevent(up);
        }
    }
}

// ---------------------------------------------------------------- timers

struct timer {
    std::uint32_t period = 0;  // ms; 0 never ticks
    std::uint32_t due = 0;     // clock value of the start of the current period
    std::uint32_t ticks = 0;   // wraps like the game's 32-bit counter
};

namespace {

std::vector<std::unique_ptr<timer>>& timers() {
    static std::vector<std::unique_ptr<timer>> list;
    return list;
}

}  // namespace

timer* createtimer(double hz) {
    auto t = std::make_unique<timer>();
    // trunc(1000 / hz); a rate that gives no whole millisecond (or no rate at
    // all) makes a timer that never ticks.
    if (hz > 0 && std::isfinite(hz)) {
        double p = std::trunc(1000.0 / hz);
        if (p >= 1 && p <= 2147483647.0) t->period = static_cast<std::uint32_t>(p);
    }
    t->due = static_cast<std::uint32_t>(millisecs());
    timers().push_back(std::move(t));
    return timers().back().get();
}

int timerticks(const timer* t) { return t ? static_cast<int>(t->ticks) : 0; }

int timerperiod(const timer* t) { return t ? static_cast<int>(t->period) : 0; }

void pumptimers() {
    if (timers().empty()) return;
    const std::uint32_t now = static_cast<std::uint32_t>(millisecs());
    for (auto& t : timers()) {
        if (t->period == 0) continue;
        // Unsigned difference: correct across the wrap of the 32-bit clock.
        const std::uint32_t elapsed = now - t->due;
        if (elapsed > 0x7FFFFFFFu) {
            // The clock went back (a test clock set earlier): start over from now.
            t->due = now;
            continue;
        }
        const std::uint32_t expiries = elapsed / t->period;
        if (expiries == 0) continue;
        t->due += expiries * t->period;
        t->ticks += expiries;
        // One emit per pump: a waiting tick event of the timer takes the newest
        // count, so piled-up expiries leave one event either way.
        event ev;
        ev.id = EV_TIMERTICK;
        ev.source = t.get();
        ev.data = static_cast<int>(t->ticks);
        emitevent(ev);
    }
}

// ---------------------------------------------------------------- frame hooks

namespace {

struct hookentry {
    fliphook hook;
    void* context;
    int priority;
};

std::vector<hookentry>& hooks() {
    static std::vector<hookentry> list;
    return list;
}

}  // namespace

void addfliphook(fliphook hook, void* context, int priority) {
    if (!hook) return;
    auto& list = hooks();
    // Stable: among equal priorities the earlier one runs first.
    auto at = std::upper_bound(list.begin(), list.end(), priority,
                               [](int p, const hookentry& e) { return p < e.priority; });
    list.insert(at, hookentry{hook, context, priority});
}

void runfliphooks() {
    // A copy, so a hook may add another without invalidating the walk.
    const auto list = hooks();
    for (const auto& e : list) e.hook(e.context);
}

// ---------------------------------------------------------------- hot keys

namespace {

struct hotkey {
    int key;
    int mods;
    event ev;
};

struct hotkeystate {
    std::vector<hotkey> table;
    std::vector<int> held;      // keys whose key-up still belongs to a hot key press
    bool swallowchar = false;   // the character of the last hot key press is still to come
};

hotkeystate& hk() {
    static hotkeystate s;
    return s;
}

}  // namespace

void sethotkey(int key, int mods, const event& ev) {
    for (auto& h : hk().table) {
        if (h.key == key && h.mods == mods) {
            h.ev = ev;
            return;
        }
    }
    hk().table.push_back(hotkey{key, mods, ev});
}

void setmenuhotkey(int key, int mods, int tag) {
    if (key == 0 || tag < 1) return;
    event ev;
    ev.id = EV_MENUACTION;
    ev.data = tag;
    sethotkey(key, mods, ev);
}

void clearhotkeys() {
    hk().table.clear();
    hk().held.clear();
    hk().swallowchar = false;
}

bool matchhotkey(int key, int mods, bool autorepeat) {
    auto& s = hk();
    // Any key-down after a hot key press means its character did not come.
    s.swallowchar = false;
    const bool held = std::find(s.held.begin(), s.held.end(), key) != s.held.end();
    if (autorepeat) return held;  // repeats of a hot key press vanish with it
    for (const auto& h : s.table) {
        if (h.key == key && h.mods == mods) {
            if (!held) s.held.push_back(key);
            s.swallowchar = true;
            emitevent(h.ev);
            return true;
        }
    }
    return false;
}

bool hotkeyswallowsup(int key) {
    auto& s = hk();
    auto it = std::find(s.held.begin(), s.held.end(), key);
    if (it == s.held.end()) return false;
    s.held.erase(it);
    s.swallowchar = false;
    return true;
}

bool hotkeyswallowschar() {
    auto& s = hk();
    if (!s.swallowchar) return false;
    s.swallowchar = false;
    return true;
}

}  // namespace plat
