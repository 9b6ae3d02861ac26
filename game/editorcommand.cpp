// The editor's menu commands: clear, fill, random level, reset high scores.
#include "editor.h"
#include "game.h"
#include "level.h"
#include "levelfile.h"
#include "levelgen.h"
#include "menus.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "texts.h"

namespace {

enum : int { ANSWER_NO = 0, ANSWER_YES = 1 };

// Yes empties the cells of the current kind; No empties the whole level and
// resets its time, start and target. Either way the level is stored.
void clearlevel() {
    const int answer = plat::proceed(texts[TEXT_CLEARQUESTION], plat::BOX_INFO);
    tlevel& level = editor.worklevel;
    if (answer == ANSWER_YES) {
        const int code = kindcode(editor.kind);
        for (auto& column : level.cells)
            for (int& cell : column)
                if (cell == code) cell = CELL_HOLE;
        level.countblocks();
    } else if (answer == ANSWER_NO) {
        level.clear();
    } else {
        return;
    }
    editor.storechange();
}

// Yes fills every cell with the current kind, No only the holes.
void filllevel() {
    const int answer = plat::proceed(texts[TEXT_FILLQUESTION], plat::BOX_INFO);
    if (answer != ANSWER_YES && answer != ANSWER_NO) return;
    tlevel& level = editor.worklevel;
    const int code = kindcode(editor.kind);
    for (auto& column : level.cells)
        for (int& cell : column)
            if (answer == ANSWER_YES || cell == CELL_HOLE) cell = code;
    level.countblocks();
    editor.storechange();
}

// The cursor goes to the new level's start.
void randomlevel() {
    generatelevel(editor.worklevel);
    editor.worklevel.countblocks();
    copylevel(currentlevel(), editor.worklevel);
    editor.modified = 1;
}

// The file at levelpath gets the fresh table only while it holds the list in
// memory (savescores sees to that); otherwise the table is reset in memory
// alone. A file that cannot be rewritten keeps its old copy.
void resethighscores() {
    if (plat::confirm(texts[TEXT_RESETSCORES], plat::BOX_INFO) != 1) return;
    resetscores();
    if (savescores() < 0) plat::notify("Can not write file " + plat::shownpath(levelpath), plat::BOX_WARNING);
}

}  // namespace

int teditor::command(int tag) {
    switch (tag) {
    case CMD_CLEARLEVEL:
        clearlevel();
        break;
    case CMD_FILLLEVEL:
        filllevel();
        break;
    case CMD_RANDOMLEVEL:
        randomlevel();
        break;
    case CMD_RESETSCORES:
        resethighscores();
        break;
    default:
        break;
    }
    return 0;
}
