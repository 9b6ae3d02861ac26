// The game's menu bar and its commands.
//
// Every command is a menu tag. A command arrives as a menu-action event: an
// item chosen with the mouse, its hot key, or a command the program posts
// itself. The main loop turns the event into the tag and hands it to
// runcommand. The toggle items 14 to 21 are the game's options: their check
// marks are their state.
#pragma once

#include <string>

// Menu tags.
enum : int {
    CMD_NONE = 0,
    CMD_NEWGAME = 1,
    CMD_RESTARTLEVEL = 2,
    CMD_LOADLEVELS = 3,
    CMD_SAVELEVELS = 4,
    CMD_IMPORTKEB = 5,
    CMD_EXPORTKEB = 6,
    CMD_HIGHSCORES = 7,
    CMD_EDITOR = 8,
    CMD_CLEARLEVEL = 9,
    CMD_FILLLEVEL = 10,
    CMD_RANDOMLEVEL = 11,
    CMD_RESETSCORES = 12,
    CMD_STATISTICS = 13,
    OPT_ENDONBLOCK = 14,     // a cleared level is solved only when the step ends on a block
    OPT_TELEPORTERS = 15,    // teleporters count as blocks to use up
    OPT_DEATHPOINT = 16,     // after a fall, start again on the cell fallen from
    OPT_PAUSEATSTART = 17,   // a level starts paused
    OPT_SOUND = 18,          // sounds play
    OPT_MOUSE = 19,          // mouse steering in play
    OPT_WARNDELETE = 20,     // deleting a level in the editor asks first
    OPT_WARNENDGAME = 21,    // ending a running game asks first
    CMD_KEYS = 22,
    CMD_SCREENSHOT = 23,
    CMD_WINDOW640 = 24,
    CMD_WINDOW800 = 25,
    CMD_QUIT = 255,
    MENU_GAME = 50,
    MENU_EDITOR = 51,
    MENU_SETTINGS = 52,
    CMD_FIRSTLANGUAGE = 256,  // the item of language i carries 256 + i
};

// Builds mainmenu on the main window: every top menu and item with its German
// label, flags and hot key, the "&Language" menu left empty; then shows it.
void createmainmenu();

// 1 when the option item of the tag is checked.
int optionon(int tag);

// The end-game guard: 1 (go on) at once, unless a game is being played and
// the option asks first; then an OK/Cancel question, 1 for OK, 0 for Cancel.
int confirmendgame();

// Chooses a command as if its item had been chosen: a menu-action event at the
// end of the queue, dispatched on a later pass (guard included).
void postcommand(int tag);

// Performs the command of the tag; tags without a command here do nothing.
void runcommand(int tag);

// The commands of the menu, each run by runcommand.
void commandnewgame();
void commandrestartlevel();
void commandloadlevels();
void commandsavelevels();
void commandeditor();
void commandhighscores();
void commandkeys();
void commandstatistics();
// The text of the statistics box for the working level.
std::string statisticstext();
void commandteleporters();
void commandscreenshot();
void commandwindowsize(int w, int h);
void commandquit();

// The file name of screenshot n: "Screenshot <n>.png" in the working directory.
std::string screenshotname(int n);
// The first n from 0 up whose screenshot name is free.
int freescreenshotnumber();
