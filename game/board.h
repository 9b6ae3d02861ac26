// Placement of the working level's board on the canvas.
#pragma once

// Centres the board of the working level in the play area. Called whenever a
// level is copied or read and after the window changes size.
void centreboard();
