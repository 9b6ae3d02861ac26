// The platform core: event queue, periodic timers, clock, sleep, message pump,
// hot keys, frame hooks, random generator, program identity.
//
// Texts are std::string holding one byte per character (Latin-1 / Windows-1252).
// The platform converts to UTF-8 wherever a system library wants it.
//
// Implemented in platform/core, except the functions marked [backend], which
// platform/gtk and platform/headless each provide (one is linked per program).
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// ---------------------------------------------------------------- events

enum : int {
    EV_KEYDOWN = 0x201,
    EV_KEYUP = 0x202,
    EV_KEYCHAR = 0x203,
    EV_MOUSEDOWN = 0x401,
    EV_MOUSEUP = 0x402,
    EV_MOUSEMOVE = 0x403,
    EV_MOUSEWHEEL = 0x404,
    EV_TIMERTICK = 0x801,
    EV_GADGETPAINT = 0x2002,
    EV_WINDOWMOVE = 0x4001,
    EV_WINDOWSIZE = 0x4002,
    EV_WINDOWCLOSE = 0x4003,
    EV_WINDOWACTIVATE = 0x4004,
    EV_MENUACTION = 0x8001,
};

// Modifier mask bits carried by input events.
enum : int { MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4, MOD_SUPER = 8 };

// Virtual-key codes of keys the game names (letters and the digit row are
// their capital letter's and digit's character codes).
enum : int {
    KEY_ENTER = 13,
    KEY_ESCAPE = 27,
    KEY_PAGEUP = 33,
    KEY_PAGEDOWN = 34,
    KEY_END = 35,
    KEY_HOME = 36,
    KEY_LEFT = 37,
    KEY_UP = 38,
    KEY_RIGHT = 39,
    KEY_DOWN = 40,
    KEY_INSERT = 45,
    KEY_DELETE = 46,
    KEY_NUMPAD0 = 96,
    KEY_NUMPAD9 = 105,
    KEY_ADD = 107,       // keypad plus
    KEY_SUBTRACT = 109,  // keypad minus
    KEY_PLUS = 187,      // plus on the main keyboard
    KEY_MINUS = 189,     // minus on the main keyboard
};

struct event {
    int id = 0;
    const void* source = nullptr;  // a gadget, a timer, or whatever the poster chose
    int data = 0;
    int mods = 0;
    int x = 0;
    int y = 0;
    void* extra = nullptr;
};

constexpr int MAXQUEUE = 255;

// The current event: the one most recently taken from the queue (blank = id 0).
event& currentevent();

// Takes the oldest waiting event as the current event. If the queue is empty,
// runs one pass of the message pump and looks again; still empty gives the
// blank event. Returns the current event's id.
int pollevent();

// Appends an event posted by the program itself (never taken over).
void postevent(const event& ev);
// Queues an event coming from the system side (input, timers, windows, menus):
// a waiting 0x403, 0x801, 0x2002, 0x4001 or 0x4002 of the same id and source
// takes over the new data, mods, x, y and extra instead of a second one.
void emitevent(const event& ev);
// Removes every waiting event of the id.
void flushevents(int id);
// Removes the oldest waiting event of the id; returns true when one was there.
bool removefirstevent(int id);
int queuedevents();
const event& queuedevent(int index);  // 0 = oldest
void clearevents();  // empties the queue, blanks the current event, forgets what is held

// For the backends, when the window system stops bringing the input to the
// program (a modal dialog or a menu has it, or another window the keyboard):
// whatever it reported held, it will not report released, so this emits the
// releases in its place. A key-up (0x202) for every key whose key-down was
// emitted and whose key-up was not, to the same source; with buttons, also a
// mouse-up (0x402) for every mouse button so held, at the pointer's last place
// there. The releases carry no modifiers.
void releaseheldinput(bool buttons);

// ---------------------------------------------------------------- timers

struct timer;  // owned by the core; lives until the program ends

// Starts a periodic timer with period trunc(1000 / hz) ms (a period of 0 never
// ticks). Expiries are counted only in pumptimers(), each expiry adds one tick
// and the timer's tick event (0x801, source = the timer, data = ticks) is
// emitted, so piled-up expiries leave one waiting event.
timer* createtimer(double hz);
int timerticks(const timer* t);
int timerperiod(const timer* t);
// Counts the expiries of every timer up to the clock's now. The backends call
// it in every pass of their message pump (and inside modal boxes).
void pumptimers();

// ---------------------------------------------------------------- clock, pump

// Milliseconds since some start, wrapping at 32 bits. [backend]
int millisecs();
// Sleeps ms milliseconds (headless: advances the virtual clock). [backend]
void delay(int ms);
// One pass of the system message pump: window-system input becomes events,
// timer expiries are counted. Never blocks. [backend]
void pumpmessages();

// Frame hooks: run by every present before the frame is shown, lower priority first.
using fliphook = void (*)(void* context);
void addfliphook(fliphook hook, void* context, int priority);
void runfliphooks();

// ---------------------------------------------------------------- hot keys

// A key (Windows virtual-key code) with an exact modifier mask. When it goes
// down (first key-down only) the event ev is emitted and the key-down, its key-up
// and its character are swallowed. A later registration of the same key and
// mask replaces the earlier one.
void sethotkey(int key, int mods, const event& ev);
// The hot key of a menu entry: emits the menu action (0x8001, data = tag).
// Entries with tag 0 emit nothing, so their keys are not registered.
void setmenuhotkey(int key, int mods, int tag);
void clearhotkeys();
// Called by the backends with every physical key-down before the program sees
// it. Returns true when the key was a hot key (the event has been emitted).
bool matchhotkey(int key, int mods, bool autorepeat);
// True when the key-up (or the character following the key-down) of the key
// belongs to a swallowed hot key press; the backends then drop it.
bool hotkeyswallowsup(int key);
bool hotkeyswallowschar();

// ---------------------------------------------------------------- random

// The minimal-standard generator: x := 48271 * x mod 2147483647.
// A seed is mapped into 1 .. 2147483646 (0 and multiples of the modulus become 1).
void seedrnd(int seed);
int rndseed();  // the seed last given to seedrnd
// u := x / 2147483647 in (0, 1) after one step; real = lo + u * (hi - lo).
double rnd(double lo, double hi);
// An int in [lo, hi], both included: lo + trunc(u * (hi - lo + 1)); hi < lo swaps them.
int rand(int lo, int hi);

// ---------------------------------------------------------------- code page

// The game's characters are Windows-1252 bytes: Latin-1, except that 0x80..0x9F
// hold the euro sign, typographic quotes, dashes and a few letters. These give
// the Unicode a system library shows and takes.
std::uint32_t unicodeofchar(unsigned char c);  // the five unused codes stand for themselves
int charofunicode(std::uint32_t u);            // 0 when the code page has no such character
std::string utf8oftext(const std::string& text);
// What a character the code page lacks (Cyrillic, Chinese, an emoji) shows as.
constexpr char standinchar = '?';
// A name the system gave (UTF-8) as the game's text, for showing it: a
// character the page has becomes that character, one it lacks becomes one
// standinchar, and bytes that are not UTF-8 stay one character each. Names
// are stored and handed back to the system as they came; only what is shown
// goes through here (shownpath, in files.h, is the road for paths).
std::string textofutf8(const std::string& utf8);

// ---------------------------------------------------------------- program

// Prepares the backend (display, and audio unless a program without sound
// says so). Returns an empty text on success, else a one-line description of
// what failed (e.g. no display). [backend]
std::string initbackend(int argc, char** argv, bool audio = true);

void setapptitle(const std::string& title);
const std::string& apptitle();

// The program file's path as the system gives it (slashes), and its folder.
// Set at start from /proc/self/exe; tests may set it.
void setprogrampath(const std::string& ospath);
const std::string& programospath();
// Changes the working directory to the program's own folder; false on failure.
bool enterprogramdirectory();

// Ends the program at once with the code (no configuration written). [backend]
[[noreturn]] void endprogram(int code);

// Desktop client (work) area of the primary screen. [backend]
void desktopsize(int& w, int& h);

}  // namespace plat
