// Placement of the working level's board on the canvas.
#pragma once

// Canvas pixels: the top-left corner of cell (0, 0), and the pitch of the
// cells (the player image's size plus 1, set at start-up).
extern int originx;
extern int originy;
extern int cellwidth;
extern int cellheight;

// Centres the board of the working level in the play area. Called whenever a
// level is copied or read and after the window changes size.
void centreboard();
