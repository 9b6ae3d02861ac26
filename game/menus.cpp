#include "menus.h"

#include <string>

#include "app.h"
#include "platform/core.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/gui.h"

namespace {

enum : int { TOPMENU = 0, ITEM = 1 };

constexpr int KEY_ESC = 27;
constexpr int KEY_F1 = 112;

struct menurow {
    int kind;
    int tag;
    const char* text;
    int flags;
    int hotkey;
    int mods;
};

constexpr int CTRL = plat::MOD_CTRL;
constexpr int TOGGLE = MENU_TOGGLE;
constexpr int CHECKED = MENU_TOGGLE | MENU_CHECKED;

// The menu bar in the order of creation; the first row is the bar's own first
// menu. A separator is an item with the empty text and tag 0.
const menurow menutable[] = {
    {TOPMENU, MENU_GAME, "&Spiel", 0, 0, 0},
    {ITEM, CMD_NEWGAME, "&Neues Spiel starten", 0, KEY_F1, 0},
    {ITEM, CMD_RESTARTLEVEL, "&Level neustarten", 0, KEY_F1 + 1, 0},
    {ITEM, 0, "", 0, 0, 0},
    {ITEM, CMD_LOADLEVELS, "Level &Laden", 0, KEY_F1 + 7, 0},
    {ITEM, CMD_SAVELEVELS, "Level &Speichern", 0, KEY_F1 + 4, 0},
    {ITEM, CMD_IMPORTKEB, "Keb-Level &Importieren", 0, KEY_F1 + 6, 0},
    {ITEM, CMD_EXPORTKEB, "Keb-Level &Exportieren", 0, KEY_F1 + 5, 0},
    {ITEM, 0, "", 0, 0, 0},
    {ITEM, CMD_HIGHSCORES, "&Highscore-Tabelle anzeigen", 0, KEY_F1 + 2, 0},
    {ITEM, 0, "", 0, 0, 0},
    {ITEM, CMD_QUIT, "&Beenden", 0, KEY_ESC, 0},
    {TOPMENU, MENU_EDITOR, "E&ditor", 0, 0, 0},
    {ITEM, CMD_EDITOR, "&Editor Modus", TOGGLE, KEY_F1 + 3, 0},
    {ITEM, 0, "", 0, 0, 0},
    {ITEM, CMD_CLEARLEVEL, "&Alle Bl\xF6" "cke l\xF6schen", 0, 'D', CTRL},
    {ITEM, CMD_FILLLEVEL, "&F\xFCllen mit aktuellem Block", 0, 'F', CTRL},
    {ITEM, CMD_RANDOMLEVEL, "&Zufalls-Level generieren", 0, 'R', CTRL},
    {ITEM, 0, "", 0, 0, 0},
    {ITEM, CMD_RESETSCORES, "&Highscore zur\xFC" "cksetzen", 0, 0, 0},
    {ITEM, 0, "", 0, 0, 0},
    {ITEM, CMD_STATISTICS, "&Statistik", 0, 0, 0},
    {TOPMENU, MENU_SETTINGS, "&Einstellungen", 0, 0, 0},
    {ITEM, OPT_ENDONBLOCK, "&Level kann nur auf einem roten Block beendet werden", CHECKED, 0, 0},
    {ITEM, OPT_TELEPORTERS, "Level ist l\xF6sbar wenn zus\xE4tzlich alle &Teleporter benutzt wurden", CHECKED, 0,
     0},
    {ITEM, OPT_DEATHPOINT, "Am &Deathpoint anfangen", TOGGLE, KEY_F1 + 9, 0},
    {ITEM, OPT_PAUSEATSTART, "&Pause bei Level-Start", TOGGLE, 'P', CTRL},
    {ITEM, 0, "", 0, 0, 0},
    {ITEM, OPT_SOUND, "Sou&nd", CHECKED, 'N', CTRL},
    {ITEM, OPT_MOUSE, "&Maussteuerung zulassen", TOGGLE, 'M', CTRL},
    {ITEM, OPT_WARNDELETE, "&Warnung anzeigen beim Level entfernen", CHECKED, 0, 0},
    {ITEM, OPT_WARNENDGAME, "&Warnung wenn aktuelles Spiel beendet wird", CHECKED, 0, 0},
    {ITEM, 0, "", 0, 0, 0},
    {ITEM, CMD_KEYS, "&Tastaturbelegung", 0, 'K', CTRL},
    {ITEM, CMD_SCREENSHOT, "&Screenshot", 0, 'O', CTRL},
    {ITEM, CMD_WINDOW640, "&Fenstergr\xF6\xDF" "e auf 640x480 setzen", 0, KEY_F1 + 10, 0},
    {ITEM, CMD_WINDOW800, "&Fenstergr\xF6\xDF" "e auf 800x600 setzen", 0, KEY_F1 + 11, 0},
    {TOPMENU, 0, "&Language", 0, 0, 0},
};

}  // namespace

void createmainmenu() {
    bool first = true;
    for (const menurow& row : menutable) {
        if (first) {
            mainmenu = createmenubar(row.text, mainwindow.gadget, row.tag, 0, row.hotkey, row.mods);
            first = false;
        } else if (row.kind == TOPMENU) {
            mainmenu.addmenu(row.text, nullptr, row.tag, row.flags, row.hotkey, row.mods);
        } else {
            mainmenu.additem(row.text, row.tag, row.flags, row.hotkey, row.mods);
        }
    }
    mainmenu.refresh();
}

int optionon(int tag) {
    return mainmenu.getstate(tag) != 0 ? 1 : 0;
}

void postcommand(int tag) {
    plat::event ev;
    ev.id = plat::EV_MENUACTION;
    ev.source = &mainmenu.items;
    ev.data = tag;
    plat::postevent(ev);
}

void runcommand(int tag) {
    switch (tag) {
    case CMD_SCREENSHOT:
        commandscreenshot();
        break;
    case CMD_WINDOW640:
        commandwindowsize(640, 480);
        break;
    case CMD_WINDOW800:
        commandwindowsize(800, 600);
        break;
    case CMD_QUIT:
        commandquit();
        break;
    default:
        // No menu action (0), the top menus, the options whose check mark is
        // their whole effect, the editor's own commands (the editor takes them
        // on its screen) and the languages (the main loop applies them).
        break;
    }
}

// ---------------------------------------------------------------- screenshot

std::string screenshotname(int n) {
    return "Screenshot " + std::to_string(n) + ".png";
}

// Any directory entry of the name counts as taken, also a file that cannot be
// read: a screenshot never replaces anything.
int freescreenshotnumber() {
    int n = 0;
    while (plat::filetype(screenshotname(n)) != 0) ++n;
    return n;
}

// The canvas's back buffer still holds the frame the last paint presented.
// A save that fails leaves no file behind and is not reported.
void commandscreenshot() {
    const int n = freescreenshotnumber();
    plat::imageref shot = plat::grabimage(0, 0, maincanvas.width, maincanvas.height);
    if (shot) plat::saveimagepng(shot, screenshotname(n), 9);
}

// ---------------------------------------------------------------- window size

// The new canvas size takes effect when the window reports it; the window
// stays where it is as far as the desktop allows.
void commandwindowsize(int w, int h) {
    maincanvas.fitwindow(w, h, mainwindow);
    mainwindow.keepinside();
    mainwindow.applyshape();
    maincanvas.select();
}

// ---------------------------------------------------------------- quit

// The rest of the pass still runs; then the loop ends and the exit writes
// what the game keeps.
void commandquit() {
    screenstate = SCREEN_NONE;
}
