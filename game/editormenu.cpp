/*
 * Sets the editor's menu item states from whether the editor screen is showing.
 */
#include "app.h"
#include "editor.h"
#include "menus.h"

int teditor::updatemenu() {
    const bool editing = screenstate == SCREEN_EDITOR;
    mainmenu.setstate(CMD_EDITOR, editing ? MENUSTATE_CHECKED : 0);
    // Every tag from clear to reset scores is switched, so these command tags must stay
    // consecutive.
    for (int tag = CMD_CLEARLEVEL; tag <= CMD_RESETSCORES; ++tag)
        mainmenu.setstate(tag, editing ? 0 : MENUSTATE_DISABLED);
    return 0;
}
