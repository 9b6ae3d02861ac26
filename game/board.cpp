#include "board.h"

int originx = 0;
int originy = 0;
int cellwidth = 0;
int cellheight = 0;

// The board origin belongs to the play drawing, which is not built yet; until
// it is, there is nothing to place.
void centreboard() {}
