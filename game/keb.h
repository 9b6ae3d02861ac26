// KEB files: a text exchange format of twenty 12 x 12 levels, one line per
// level. A line holds the start cell (x + 1, then y + 1, two digits each) and
// 144 cell digits column by column; the first line may end in a lock marker,
// which the game writes on export and never reads.
//
// Digits: "0" hole, "1" to "3" block, "4" safe block, "5" teleporter. The
// format has no time limit, no teleport target and no wormhole: a level read
// gets the time 60 and the first "4" of its line as its target, and a
// wormhole is written as "4".
#pragma once

#include <vector>

#include "level.h"

namespace plat {
class stream;
}

constexpr int keblevels = 20;  // lines read and written
constexpr int kebside = 12;    // columns and rows of a level in the file
// Characters of a line that carry a level: the two start fields and the cells.
constexpr int keblinelength = 4 + kebside * kebside;
// The byte that ends the first line of a locked file.
constexpr int keblockmarker = 255;

// Writes levels 0 to 19 of the list as twenty lines ending in CR LF; a level
// the list does not have is written as 12 x 12 holes starting at (0, 0).
// Larger levels are cut to their top-left 12 x 12 cells, smaller ones filled
// with holes. locked not 0 appends the lock marker to the first line.
void writekeb(plat::stream& s, const std::vector<tlevel>& list, int locked);

// Replaces levels 0 to 19 of the list by the first twenty lines of the stream
// (missing lines are empty); the list grows to at least 20 levels and keeps
// the levels after the twentieth. Any text is accepted: what does not map to
// a cell is a hole. Only the first keblinelength characters of a line count,
// and nothing more is held in memory, however long the line. Blocks are
// counted with teleporters when teleporters is not 0.
void readkeb(plat::stream& s, std::vector<tlevel>& list, int teleporters);

// The menu commands: the import replaces the first twenty levels of the list
// by a chosen file's and starts a new game; the export writes them into a
// chosen file, locked or not as the user answers.
void importkebfile();
void exportkebfile();
