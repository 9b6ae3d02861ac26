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
    // The editor's menu commands: clear (9), fill (10), random level (11) and
    // reset the high scores (12). Handed every tag of every pass on the
    // editor screen; any other tag, 0 included, does nothing. Always 0.
    int command(int tag);
    // The current list level becomes a copy of the working level, and the
    // list counts as modified. The cursor stays where it is.
    void storeback();
};

// The cell code the editor writes for a palette kind: 1 to 4 for kinds 1 to
// 4, the teleporter for 5, the wormhole for 6, a hole for anything else.
int kindcode(int kind);

extern teditor editor;
