// The level editor. It owns the working level, the copy of the current list
// level on which both the editor and play act, and the level clipboard.
#pragma once

#include "level.h"

class teditor {
public:
    tlevel worklevel;   // the working level; never replaced, only copied into or edited in place
    int modified = 0;   // 1 while the level list differs from what was last loaded, saved or imported
    tlevel clipboard;   // the level clipboard; only ever overwritten by copying
    int walkmode = 0;   // walk mode on (1) or off (0)
    int kind = 1;       // palette kind painted and used by clear and fill, 1 to 6

    // Makes the editor's menu items match the screen: on the editor screen
    // item 8 checked and items 9 to 12 enabled, elsewhere item 8 unchecked
    // and items 9 to 12 disabled. Run after every change into or out of the
    // editor screen.
    int updatemenu();
};

extern teditor editor;
