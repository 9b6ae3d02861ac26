#include "menus.h"

#include <string>

#include "app.h"
#include "editor.h"
#include "game.h"
#include "highscorescreen.h"
#include "intro.h"
#include "keb.h"
#include "keyconfig.h"
#include "level.h"
#include "levelfile.h"
#include "platform/core.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "texts.h"
#include "textutil.h"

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

int confirmendgame() {
    if (optionon(OPT_WARNENDGAME) == 0 || screenstate != SCREEN_PLAY) return 1;
    return plat::confirm(texts[TEXT_ENDGAME], plat::BOX_INFO) != 0 ? 1 : 0;
}

namespace {

// The commands that end a running game ask first.
bool guarded(int tag) {
    switch (tag) {
    case CMD_NEWGAME:
    case CMD_RESTARTLEVEL:
    case CMD_LOADLEVELS:
    case CMD_IMPORTKEB:
    case CMD_HIGHSCORES:
    case CMD_EDITOR:
    case CMD_KEYS:
        return true;
    default:
        return false;
    }
}

}  // namespace

void runcommand(int tag) {
    if (guarded(tag) && !confirmendgame()) {
        // The menu bar flipped the editor item's mark already; the game goes
        // on, so the mark goes back to the screen.
        if (tag == CMD_EDITOR) editor.updatemenu();
        return;
    }
    switch (tag) {
    case CMD_NEWGAME:
        commandnewgame();
        break;
    case CMD_RESTARTLEVEL:
        commandrestartlevel();
        break;
    case CMD_LOADLEVELS:
        commandloadlevels();
        break;
    case CMD_SAVELEVELS:
        commandsavelevels();
        break;
    case CMD_IMPORTKEB:
        importkebfile();
        break;
    case CMD_EXPORTKEB:
        exportkebfile();
        break;
    case CMD_HIGHSCORES:
        commandhighscores();
        break;
    case CMD_EDITOR:
        commandeditor();
        break;
    case CMD_KEYS:
        commandkeys();
        break;
    case CMD_STATISTICS:
        commandstatistics();
        break;
    case OPT_TELEPORTERS:
        commandteleporters();
        break;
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

// ---------------------------------------------------------------- game

// During play: back to the title screen. Elsewhere: a new game on the first
// level. Either way the working level is the current list level afresh.
void commandnewgame() {
    if (screenstate == SCREEN_PLAY) {
        screenstate = SCREEN_TITLE;
        intro.reset();
    } else {
        screenstate = SCREEN_PLAY;
        game.newgame();
        if (optionon(OPT_PAUSEATSTART)) game.playstate = PLAY_PAUSED;
    }
    editor.updatemenu();
    currentlevel().countblocks();
    copylevel(editor.worklevel, currentlevel());
}

// In play the level starts over as it is stored in the list, with lives,
// score and lap kept and whatever animation ran ended. From the editor it is
// played; from the other screens a new game starts.
void commandrestartlevel() {
    switch (screenstate) {
    case SCREEN_TITLE:
    case SCREEN_HIGHSCORES:
    case SCREEN_KEYS:
        postcommand(CMD_NEWGAME);
        break;
    case SCREEN_EDITOR:
        postcommand(CMD_EDITOR);
        break;
    case SCREEN_PLAY:
        copylevel(editor.worklevel, currentlevel());
        game.wormholetime = 0;
        game.playstate = PLAY_PLAYING;
        game.countdown = 0;
        game.canundo = 0;
        break;
    default:
        break;
    }
}

// Leaving the editor plays the edited level, stored back into the list;
// entering it edits the level being played, or the first from elsewhere. The
// menu bar has flipped the item's check mark: updatemenu sets it to match.
void commandeditor() {
    const int level = game.level;
    const bool leaving = screenstate == SCREEN_EDITOR;
    game.newgame();
    if (leaving || screenstate == SCREEN_PLAY) game.level = level;
    screenstate = leaving ? SCREEN_PLAY : SCREEN_EDITOR;
    editor.updatemenu();
    if (leaving) {
        editor.worklevel.countblocks();
        copylevel(currentlevel(), editor.worklevel);
    } else {
        currentlevel().countblocks();
        copylevel(editor.worklevel, currentlevel());
    }
}

void commandhighscores() {
    highscorescreen.show();
    screenstate = SCREEN_HIGHSCORES;
    editor.updatemenu();
}

// Every visit starts a fresh entry: keys typed on an earlier visit that was
// left early are forgotten.
void commandkeys() {
    screenstate = SCREEN_KEYS;
    keyconfig.start();
    editor.updatemenu();
}

// ---------------------------------------------------------------- level files

// A file that cannot be opened (a name typed that is not there, a folder,
// no right to read it) or that the level-file reader refuses changes nothing
// in memory, the current path included, and is named in a warning.
void commandloadlevels() {
    levelpath = nearestexistingpath(levelpath);
    const std::string path = plat::requestfile(texts[TEXT_LOADTITLE], texts[TEXT_LOADFILTER], false, levelpath);
    if (path.empty()) return;
    plat::streamref in = plat::openread(path);
    if (!in || !readlevelfile(*in)) {
        plat::notify("Could not read file " + plat::shownpath(path), plat::BOX_WARNING);
        return;
    }
    in.reset();
    levelpath = path;
    editor.modified = 0;
    editor.worklevel.copyfrom(levels[0]);
    game.newgame();
    if (optionon(OPT_PAUSEATSTART) && screenstate != SCREEN_EDITOR) game.playstate = PLAY_PAUSED;
}

namespace {

// A name whose extension does not read "lvl" (in any case) gets ".lvl" added.
std::string withlevelextension(const std::string& path) {
    std::string ext = fileextension(path);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == "lvl" ? path : path + ".lvl";
}

}  // namespace

// The working level as it stands goes into the list, and the list with the
// table in memory into the file. The file is replaced in one step: when any
// part fails the old file stays whole, a warning names the path, and the
// list, the table, the path and the modified flag stay as they were.
void commandsavelevels() {
    levelpath = nearestexistingpath(levelpath);
    std::string path = plat::requestfile(texts[TEXT_SAVETITLE], texts[TEXT_SAVEFILTER], true, levelpath);
    if (path.empty()) return;
    path = withlevelextension(path);

    tlevel before;
    before.copyfrom(currentlevel());
    currentlevel().copyfrom(editor.worklevel);
    bool saved = false;
    {
        plat::atomicfile file(path);
        if (plat::stream* out = file.out()) saved = writelevelfile(*out) != 0 && file.commit();
    }
    if (!saved) {
        currentlevel().copyfrom(before);
        plat::notify("Can not write file " + plat::shownpath(path), plat::BOX_WARNING);
        return;
    }
    levelpath = path;
    // The file keeps the table just written; a list changed in the editor
    // starts a fresh one in memory.
    if (editor.modified != 0) resetscores();
    editor.modified = 0;
}

// ---------------------------------------------------------------- statistics

std::string statisticstext() {
    int counts[6] = {0, 0, 0, 0, 0, 0};
    const tlevel& level = editor.worklevel;
    const int h = level.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < level.width(); ++x) {
            const auto& column = level.cells[static_cast<std::size_t>(x)];
            if (static_cast<std::size_t>(y) >= column.size()) continue;
            const int slot = pieceindex(column[static_cast<std::size_t>(y)]);
            if (slot >= 0) ++counts[slot];
        }
    }
    std::string text = texts[TEXT_STATISTICS];
    for (int j = 0; j < 6; ++j) text = replacetext(text, "%" + std::to_string(j), std::to_string(counts[j]));
    const int shownlevel = static_cast<int>(static_cast<unsigned>(game.level) + 1u);
    return plat::shownpath(levelpath) + "\n" + texts[TEXT_LEVEL] + std::to_string(shownlevel) + "\n\n" + text;
}

void commandstatistics() {
    plat::notify(statisticstext(), plat::BOX_INFO);
}

// The menu bar has flipped the option: the working level counts its blocks
// under the new setting at once.
void commandteleporters() {
    editor.worklevel.countblocks();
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
