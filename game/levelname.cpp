/*
 * Draws the level file's base name, starred while edits are unsaved, centred at the top.
 */
#include "levelname.h"

#include "app.h"
#include "editor.h"
#include "levelfile.h"
#include "textutil.h"

int drawlevelname() {
    std::string name = filebasename(levelpath, 0);
    if (editor.modified != 0) name += "*";
    mainfont.draw(name, maincanvas.centrex - mainfont.textwidth(name) / 2, 10);
    return 0;
}
