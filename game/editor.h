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
};

extern teditor editor;
