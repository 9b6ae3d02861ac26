// The name of the current level file at the top of the play, editor,
// high-score and key-assignment screens.
#pragma once

// The level file's name without folder and extension, with "*" while the
// editor has unsaved changes, centred at the top in the current colour.
int drawlevelname();
