// One level of the game: a board of W columns by H rows of cell codes, the
// number of blocks still to clear, a time limit, a start cell and the cell
// every teleporter leads to; and its compact binary record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {
class stream;
}

// Cell codes.
enum : int {
    CELL_HOLE = 0,
    CELL_SAFE = 4,
    CELL_TELEPORTER = 32,
    CELL_WORMHOLE = 64,
};

// 1 for the code of a block, which wears down by one on every departure
// (1 to 3 departures left), else 0.
inline int isblock(int code) { return code >= 1 && code <= 3 ? 1 : 0; }

// The six kinds of piece a cell can hold: 0 to 5 for the codes 1, 2, 3, safe,
// teleporter and wormhole (the order of pieceimages and of the statistics);
// -1 for a code without a piece, the hole included.
int pieceindex(int code);

// The editor grows a level to at most this many columns and rows, and a
// record of more cells than such a square is refused when read: so whatever
// the editor saves reads back, and a damaged file cannot allocate more.
constexpr int maxlevelside = 256;
constexpr std::int64_t maxlevelcells = static_cast<std::int64_t>(maxlevelside) * maxlevelside;

class tlevel {
public:
    std::vector<std::vector<int>> cells;  // cells[x][y], W columns of H entries
    int blocks = 0;                       // blocks still to clear
    int time = 60;                        // seconds; 0 = no limit
    int start[2] = {0, 0};
    int target[2] = {0, 0};

    tlevel();

    int width() const { return static_cast<int>(cells.size()); }
    int height() const { return cells.empty() ? 0 : static_cast<int>(cells[0].size()); }
    // Start, target, cursor and pointer cells may lie off the board: test
    // with onboard before at.
    bool onboard(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }
    int& at(int x, int y) { return cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; }
    int at(int x, int y) const { return cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; }

    void copyfrom(const tlevel& src);
    void clear();
    // Counts the blocks still to clear, teleporters included when the
    // teleporter option is on.
    void countblocks();
    // The same with the option given: teleporters count when it is not 0.
    void countblocks(int teleporters);
    void write(plat::stream& s);
    // Replaces this level by the next record of the stream. A record that
    // cannot be a level (a side below 1, more than maxlevelcells cells, or
    // cells running past the end of the stream) leaves the level as it was
    // and gives 0; a good record gives 1.
    int read(plat::stream& s);
};

// The level list of the current level file (always at least one level).
extern std::vector<tlevel> levels;
// The player's cell x, y (on the editor screen: the cursor).
extern int playerpos[2];

// levels[game.level]: the list level the working level is a copy of.
tlevel& currentlevel();

// 1 when the two levels have the same size, cells, time, start and target.
// The count of blocks is left out: it follows from the cells and the options
// and is counted anew whenever a level is played or written.
bool samelevel(const tlevel& a, const tlevel& b);

// dest becomes a copy of src and the player stands on its start cell.
void copylevel(tlevel& dest, const tlevel& src);
