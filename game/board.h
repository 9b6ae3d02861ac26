// Where the working level's board lies on the canvas, and the status bar
// below it.
//
// Cell (x, y) of the working level has its top-left corner at
// (originx + x * cellwidth, originy + y * cellheight).
#pragma once

extern int originx;  // top-left corner of cell (0, 0)
extern int originy;
extern int cellwidth;   // the pitch of the cells: the player image's width + 1
extern int cellheight;  // and its height + 1 (set at start-up)
extern int hudheight;   // the status bar at the bottom of the canvas (set at start-up)
extern int hudx[3];     // x of the status-bar columns: score, level, time (layouthud)

// Centres the board of the working level in the play area above the status
// bar. Called whenever a level is copied or read and after the window
// changes size.
void centreboard();

// Places the three status-bar columns: score at 150, time far enough left of
// the right edge for its label and three more wide characters, level midway.
// Called after the window changes size and after the texts change.
void layouthud();

// The cells i of n along one axis, [first, last), whose images can meet the
// canvas of the given size: cell i's image covers origin + i * pitch and the
// extent - 1 pixels after it. Cells outside draw nothing, so a large board or
// level miniature costs only what shows.
void visiblecells(int origin, int pitch, int n, int size, int extent, int& first, int& last);
