#include "board.h"

// The board origin belongs to the play drawing, which is not built yet; until
// it is, there is nothing to place.
void centreboard() {}
