#include "app.h"

#include <cstdio>

#include "background.h"
#include "board.h"
#include "config.h"
#include "editor.h"
#include "game.h"
#include "highscorescreen.h"
#include "intro.h"
#include "keyconfig.h"
#include "language.h"
#include "level.h"
#include "levelfile.h"
#include "menus.h"
#include "platform/core.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "resources.h"
#include "sounds.h"
#include "textutil.h"

int screenstate = SCREEN_TITLE;
tappwindow mainwindow;
tcanvasview maincanvas;
tmenubar mainmenu;
tinput maininput;
tbitmapfont mainfont;
tratetimer* secondtimer = nullptr;

const std::string gametitle = "Vaxo Brisko 1.0c by Halvek";

namespace {

constexpr int WINDOWSTYLE = plat::WS_TITLEBAR | plat::WS_RESIZABLE | plat::WS_MENU | plat::WS_HIDDEN;
constexpr int KEY_X = 88;

// ---------------------------------------------------------------- start-up steps

// The hidden main window with the canvas filling its client area, sized so the
// canvas measures 800 x 600, centred on the desktop.
void createwindowandcanvas() {
    mainwindow = createappwindow(gametitle, 0, 0, 800, 600, WINDOWSTYLE, nullptr);
    maincanvas = createcanvasview(0, 0, mainwindow.clientw, mainwindow.clienth, mainwindow.gadget, 0);
    mainwindow.focusgadget = maincanvas.gadget;
    maincanvas.fitwindow(800, 600, mainwindow);
    mainwindow.centre();
    mainwindow.applyshape();
    maincanvas.select();
}

// The menu bar with its items and hot keys comes first; then Alt+X, the same
// window-close event as the close box, taken before any screen sees the key.
void createmenus() {
    createmainmenu();
    plat::event close;
    close.id = plat::EV_WINDOWCLOSE;
    close.source = mainwindow.gadget;
    plat::sethotkey(KEY_X, plat::MOD_ALT, close);
}

// The input tracker and the font (a font that does not load draws nothing).
void createinputandfont() {
    maininput = tinput{};
    maininput.repeatdelay = 300;
    maininput.repeatinterval = 50;
    mainfont = tbitmapfont{};
    mainfont.load("data\\font.png", 1);
    const int black[4] = {0, 0, 0, 255};
    mainfont.addoutline(black, 4, 0);
}

// Images, sizes, colours, sounds, the movement keys and the night sky.
void loadresources() {
    loadimages();
    allocchannels();
    loadsounds();
    for (int i = 0; i < 4; ++i) keys[i] = defaultkeys[i];
    moonx = static_cast<float>(plat::rnd(0.0, 2.0 * maincanvas.width));
    moony = static_cast<float>(plat::rnd(0.0, 2.0 * maincanvas.height));
    // Until the settings file asks for another count.
    makestars(400);
}

// The screen objects, the start files (level, then configuration: it replaces
// what the level file gave), the language, the working level and the title
// screen.
void createscreens() {
    // One level of holes and the default high scores until a level file is read.
    levels.assign(1, tlevel{});
    resetscores();
    keyconfig.start();
    // The language items go under "&Language", the menu bar's last top menu,
    // which the menu table leaves current.
    language.create();
    editor.updatemenu();
    loadstartlevelfile();
    loadconfig();
    language.apply();
    copylevel(editor.worklevel, levels[static_cast<std::size_t>(game.level)]);
    intro.reset();
}

void showwindow() {
    mainwindow.show();
    mainwindow.focus();
}

void starttimers() {
    secondtimer = createratetimer(1.0);
    frametimer = createratetimer(60.0);
}

// Writes what the game keeps between runs.
void savestate() {
    saveconfig();
}

// ---------------------------------------------------------------- pass steps

void input() {
    maininput.update();
    screeninput();
}

void windowstep() {
    switch (mainwindow.handleevent()) {
    case plat::EV_WINDOWCLOSE:
        screenstate = SCREEN_NONE;
        break;
    case plat::EV_WINDOWACTIVATE:
        // A click that activated the window must not reach the screen.
        plat::activategadget(maincanvas.gadget);
        plat::flushevents(plat::EV_MOUSEDOWN);
        break;
    case plat::EV_WINDOWSIZE:
        windowresized();
        break;
    default:
        break;
    }
}

}  // namespace

std::string programfile(const std::string& extension) {
    return filebasename(plat::gamepath(plat::programospath()), 0) + extension;
}

int gamemain(int argc, char** argv) {
    if (startgame(argc, argv) != 0) return 1;
    do {
        mainpass();
    } while (screenstate != SCREEN_NONE);
    savestate();
    return 0;
}

int startgame(int argc, char** argv) {
    std::string failure = plat::initbackend(argc, argv);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    plat::enterprogramdirectory();
    gametoolsinit();
    plat::setapptitle(gametitle);
    createwindowandcanvas();
    createmenus();
    createinputandfont();
    loadresources();
    createscreens();
    showwindow();
    starttimers();
    return 0;
}

void mainpass() {
    waitnextevent();
    if (maincanvas.frameevent(frametimer->hertz) == plat::EV_GADGETPAINT) {
        paintframe();
    } else {
        input();
    }
    screenpass();
    int tag = mainmenu.handleevent();
    dispatchcommand(tag);
    languagecommand(tag);
    if (screenstate == SCREEN_EDITOR) editorcommand(tag);
    windowstep();
}

void paintframe() {
    plat::cls();
    paintscreen();
    paintoverlay();
    plat::flip();
}

// ---------------------------------------------------------------- screen steps

void paintscreen() {
    drawsky();
    switch (screenstate) {
    case SCREEN_TITLE:
        intro.drawanimation();
        intro.drawfooter();
        break;
    case SCREEN_EDITOR:
        // The board goes over the editor's own drawing.
        editor.draw();
        game.draw();
        game.drawlogos();
        break;
    case SCREEN_PLAY:
        game.draw();
        game.drawlogos();
        break;
    case SCREEN_HIGHSCORES:
        highscorescreen.draw();
        game.drawlogos();
        intro.drawfooter();
        break;
    case SCREEN_KEYS:
        keyconfig.draw();
        game.drawlogos();
        intro.drawfooter();
        break;
    default:
        break;
    }
}

void paintoverlay() {
    drawborder();
    drawauthorlogo();
}

void screeninput() {
    switch (screenstate) {
    case SCREEN_TITLE:
        intro.keyhit();
        intro.mouseclick();
        break;
    case SCREEN_EDITOR:
        editor.handleinput();
        break;
    case SCREEN_HIGHSCORES:
        highscorescreen.handleinput();
        break;
    case SCREEN_PLAY:
        game.handleinput();
        break;
    case SCREEN_KEYS:
        keyconfig.handleinput();
        break;
    default:
        break;
    }
}

void screenpass() {
    switch (screenstate) {
    case SCREEN_TITLE:
        intro.tick();
        break;
    case SCREEN_EDITOR:
    case SCREEN_HIGHSCORES:
        maininput.keyrepeat(maincanvas.gadget);
        break;
    case SCREEN_PLAY:
        maininput.keyrepeat(maincanvas.gadget);
        game.tick();
        break;
    default:
        // The key-assignment screen must see each key once.
        break;
    }
}

void dispatchcommand(int tag) {
    runcommand(tag);
}

void languagecommand(int tag) {
    if (tag < CMD_FIRSTLANGUAGE) return;
    language.selected = tag - CMD_FIRSTLANGUAGE;
    language.apply();
}

void editorcommand(int tag) {
    editor.command(tag);
}

void windowresized() {
    scatterstars();
    centreboard();
    layouthud();
}
