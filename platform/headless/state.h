// State shared by the files of the headless backend.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/draw.h"
#include "platform/headless.h"

namespace plat {

// A window, a canvas or a menu entry, as plain records.
struct gadget {
    enum kind { window, canvas, menu } type = window;
    gadget* parent = nullptr;
    std::vector<gadget*> children;
    std::string text;  // window title or menu text
    int style = 0;
    // Window: the outer frame on the desktop. Canvas: its place in the parent's client area.
    int x = 0, y = 0, w = 0, h = 0;
    int layout[4] = {0, 0, 0, 0};  // left, right, top, bottom
    int frame[4] = {0, 0, 0, 0};   // window decoration: left, top (menu bar included), right, bottom
    bool shown = false;
    surface* back = nullptr;  // canvas back buffer
    // Menu entries.
    int tag = 0, hotkey = 0, mods = 0;
    bool checked = false, enabled = true;
    int depth = 0;

    // The canvas owns its back buffer: dropping the records (reset, or the
    // program's exit) frees it, so no test or run leaves one behind.
    gadget() = default;
    gadget(const gadget&) = delete;
    gadget& operator=(const gadget&) = delete;
    ~gadget() { freesurface(back); }
};

}  // namespace plat

namespace plat::headless {

struct scripted {
    int ms = 0;
    std::uint64_t seq = 0;
    std::function<void()> deliver;
};

struct answer {
    bool isbox = true;
    int result = 0;
    std::string path;
    bool systempath = false;  // a requester's answer as the system gives it, not yet a game path
    int openms = 0;           // virtual time the box stays open
};

struct state {
    std::uint32_t clock = 0;
    int desktopw = 1280, desktoph = 1024;
    int frameleft = 4, frametop = 24, frameright = 4, framebottom = 4;
    std::vector<scripted> script;
    std::uint64_t nextseq = 0;
    std::vector<int> keysdown;  // keys the script holds down
    bool dialogopen = false;    // a box or requester has the input
    std::vector<answer> answers;
    std::vector<boxrecord> boxes;
    std::function<void(const std::string&)> unexpected;
    std::function<void()> onpump;
    int watchdogms = 0;
    std::function<void()> watchdog;
    std::function<void(int)> endhandler;
    std::vector<std::unique_ptr<gadget>> gadgets;
    gadget* mainwindow = nullptr;
    gadget* maincanvas = nullptr;
    gadget* activewindow = nullptr;
    int menurebuilds = 0;
};

state& st();

// Height of the fake menu bar of a window with style bit 4.
constexpr int MENUBARHEIGHT = 20;

// Outer size minus client size of a window.
int framewidth(const gadget* window);
int frameheight(const gadget* window);
// Sets a window's client size, lays its children out and emits 0x4002.
void resizeclient(gadget* window, int clientw, int clienth);
void unexpected(const std::string& what);
// A box or requester takes the input for the answer's time, then gives it back.
void rundialog(const answer& a);

}  // namespace plat::headless
