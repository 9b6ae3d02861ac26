// A small program on the GTK backend for the GUI tests: a window with a menu
// bar (a disabled item with a Ctrl hot key, a checked item, Alt+X to quit) and
// a canvas. It prints what reaches it on stdout, one line per event:
//   ready W H CLOCK | menu TAG | keydown VK MODS | keyup VK MODS | char CODE
//   confirm RESULT TICKS WAITING | proceed RESULT | file PATH | close
//   size W H CANVASW CANVASH (outer size, then the canvas) | move X Y
//   mousedown BUTTON X Y | mouseup BUTTON X Y | wheel NOTCHES
// Keys on the canvas: B asks OK/Cancel, Y asks Yes/No/Cancel, R opens a file,
// S saves a file (the first argument, a game path, is the proposed file).
#include <cstdio>
#include <string>

#include "platform/core.h"
#include "platform/draw.h"
#include "platform/gui.h"

using namespace plat;

namespace {

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void paint(gadget* canvas) {
    setgraphics(canvas);
    setclscolor(20, 40, 90);
    cls();
    flip();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string failure = initbackend(argc, argv);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    const std::string savepath = argc > 1 ? argv[1] : "levels\\new.txt";
    setapptitle("Demo box");
    gadget* window = createwindow("Menu demo", 40, 40, 480, 360, nullptr,
                                  WS_TITLEBAR | WS_RESIZABLE | WS_MENU | WS_HIDDEN);
    gadget* canvas = createcanvas(0, 0, clientwidth(window), clientheight(window), window, 0);
    setlayout(canvas, 1, 1, 1, 1);

    gadget* file = createmenu("&File", 0, window, 0, 0);
    gadget* sound = createmenu("So&und", 7, file, 0, 0);
    checkmenu(sound, true);
    createmenu("&Open...", 1, file, 'O', MOD_CTRL);
    createmenu("", 0, file, 0, 0);
    gadget* remove = createmenu("&Delete", 5, file, 'D', MOD_CTRL);
    enablemenu(remove, false);
    createmenu("&Quit", 9, file, 'X', MOD_ALT);
    gadget* options = createmenu("&Options", 0, window, 0, 0);
    createmenu("&Fast_mode", 8, options, 0, 0);
    updatewindowmenu(window);

    timer* ticker = createtimer(60.0);
    showgadget(window);
    activategadget(canvas);
    pumpmessages();
    paint(canvas);
    say("ready " + std::to_string(clientwidth(canvas)) + " " + std::to_string(clientheight(canvas)) + " " +
        std::to_string(millisecs()));

    for (;;) {
        pollevent();
        const event ev = currentevent();
        switch (ev.id) {
            case EV_MENUACTION:
                say("menu " + std::to_string(ev.data));
                if (ev.data == 9) return 0;
                break;
            case EV_KEYDOWN:
                say("keydown " + std::to_string(ev.data) + " " + std::to_string(ev.mods));
                if (ev.mods != 0) break;
                if (ev.data == 'B') {
                    const int before = timerticks(ticker);
                    const int answer = confirm("Go on?", BOX_INFO);
                    int waiting = 0;  // tick events of the timer left in the queue
                    for (int i = 0; i < queuedevents(); ++i)
                        if (queuedevent(i).id == EV_TIMERTICK && queuedevent(i).source == ticker) ++waiting;
                    say("confirm " + std::to_string(answer) + " " + std::to_string(timerticks(ticker) - before) +
                        " " + std::to_string(waiting));
                } else if (ev.data == 'Y') {
                    say("proceed " + std::to_string(proceed("Keep it?", BOX_WARNING)));
                } else if (ev.data == 'R') {
                    say("file " + requestfile("Open a file", "Text files:txt;All files:*", false, ""));
                } else if (ev.data == 'S') {
                    say("file " + requestfile("Save a file", "Text files:txt", true, savepath));
                }
                break;
            case EV_KEYUP:
                say("keyup " + std::to_string(ev.data) + " " + std::to_string(ev.mods));
                break;
            case EV_KEYCHAR:
                say("char " + std::to_string(ev.data));
                break;
            case EV_WINDOWSIZE:
                say("size " + std::to_string(ev.x) + " " + std::to_string(ev.y) + " " +
                    std::to_string(clientwidth(canvas)) + " " + std::to_string(clientheight(canvas)));
                paint(canvas);
                break;
            case EV_MOUSEDOWN:
            case EV_MOUSEUP:
                say(std::string(ev.id == EV_MOUSEDOWN ? "mousedown " : "mouseup ") + std::to_string(ev.data) + " " +
                    std::to_string(ev.x) + " " + std::to_string(ev.y));
                break;
            case EV_MOUSEWHEEL:
                say("wheel " + std::to_string(ev.data));
                break;
            case EV_WINDOWMOVE:
                say("move " + std::to_string(ev.x) + " " + std::to_string(ev.y));
                break;
            case EV_GADGETPAINT:
                paint(canvas);
                break;
            case EV_WINDOWCLOSE:
                say("close");  // the window stays open; Alt+X quits
                break;
            default:
                break;
        }
        delay(1);
    }
}
