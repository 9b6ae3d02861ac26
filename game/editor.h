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
    // The current list level becomes a copy of the working level (the board
    // is re-centred). It marks nothing: a change also sets modified.
    void storeback();
    // Store back after a change to the list: the list now differs from its file.
    void storechange();
    // In walk mode, raises the cell under the cursor (a hole or block by one,
    // up to a safe block), jumps from a teleporter to the target or ends walk
    // mode on a wormhole.
    int walkstep();
    // The editor screen's input: keys, then the held button, then the
    // pressed button, then the wheel, all for the same event.
    int handleinput();
    // The editor's menu commands: clear (9), fill (10), random level (11) and
    // reset the high scores (12). Handed every tag of every pass on the
    // editor screen; any other tag, 0 included, does nothing. Always 0.
    int command(int tag);
    // The editor's own drawing beside and under the board: grid, size
    // labels, palette, help line, clipboard, level list and the walk-mode
    // banner. Drawn before the board, which lies over it. Always 0.
    int draw();
    // The level as a map of 3 x 2 pixels per cell in the block colours, top
    // left at (x, y); holes stay undrawn. Leaves the colour of the last
    // cell drawn. Always 0.
    int drawminiature(const tlevel& level, int x, int y);
};

extern teditor editor;

// The cell code the editor writes for a palette kind: 1 to 4 for kinds 1 to
// 4, the teleporter for 5, the wormhole for 6, a hole for anything else.
int kindcode(int kind);

// ---------------------------------------------------------------- palette and level list
// The overlay draws the palette and the level list in exactly the places
// where the input takes presses on them, so both read the places from here.
// Everything follows the canvas and the board's origin as they stand.

constexpr int palettekinds = 6;    // kinds 1 to 6, kind 1 on the left; a cell of the board's size each
constexpr int listtop = 50;        // y of the level list's first row
constexpr int listrowpitch = 50;   // rows lie this far apart
constexpr int listcurrentrow = 3;  // the row that shows the current level
constexpr int miniaturecellw = 3;  // a level miniature's pixels per column
constexpr int miniaturecellh = 2;  // and per row

// Left and top edge of the palette: centred across the canvas, as far above
// its bottom edge as the board's top lies below its top edge.
int palettex();
int palettey();
// The kind (1 to 6) of the palette cell under the canvas point, or 0 off
// the palette.
int palettekindat(int x, int y);

// Left edge of the level list's miniatures (the row labels stand right of
// them).
int listx();
// Top of row r.
int listrowy(int row);
// The list index row r shows: the current level in row listcurrentrow, the
// others before and after it taken cyclically.
int listrowlevel(int row);
// Rows drawn: levellistlength, but no more than there are levels; none when
// levellistlength is 0 or below.
int listrowsdrawn();
// The row of the level list's press box under the canvas point, or -1. The
// box is as wide as the working level's miniature and spans levellistlength
// rows also when fewer are drawn; a row's box reaches down to the next row.
int listrowat(int x, int y);
