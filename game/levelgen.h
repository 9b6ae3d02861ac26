// The editor's random level generator.
#pragma once

class tlevel;

// Empties the level (keeping its size) and wears a random path of blocks into
// it: a walk from a random start cell, one block higher on every arrival up
// to 3, safe blocks at both ends and at most one teleporter, whose landing
// becomes the teleport target. The draws come from the program-wide
// generator in a fixed order, so one seed always gives one level. The blocks
// are left uncounted: how teleporters count is the caller's option.
void generatelevel(tlevel& level);
