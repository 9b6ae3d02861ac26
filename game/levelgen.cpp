#include "levelgen.h"

#include "level.h"

#include "platform/core.h"

#include <algorithm>

namespace {

// A step that keeps failing (the walker boxed in by worn-out cells) is given
// up after this many tries, so every walk ends.
constexpr int maxtries = 13;

enum : int { WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2, WALK_DOWN = 3, WALK_TELEPORT = 4 };

// Raises the cell by one arrival, up to a worn-in 3; cells of 3 and above (a
// safe block, the teleporter) stay. 1 when it was raised.
int arrive(int& cell) {
    if (cell >= 3) return 0;
    ++cell;
    return 1;
}

}  // namespace

void generatelevel(tlevel& level) {
    const int w = level.width(), h = level.height();
    level.clear();
    int x = plat::rand(0, w - 1);
    int y = plat::rand(0, h - 1);
    level.start[0] = x;
    level.start[1] = y;
    // At least 8 steps on a board of more than 8 cells, fewer than the board
    // has cells; below 8 cells the range turns negative and gives fewer.
    const double area = static_cast<double>(w) * static_cast<double>(h);
    const int n = static_cast<int>(plat::rnd(0.0, area - 8.0) + 8.0);
    const int half = n / 2;
    level.at(x, y) = CELL_SAFE;

    bool teleporterplaced = false;
    for (int step = 0; step < n; ++step) {
        int done = 0;
        for (int tries = 0; done == 0 && tries < maxtries; ++tries) {
            const int d = plat::rand(0, 4);
            if (d == WALK_TELEPORT) {
                if (teleporterplaced || level.at(x, y) != 1) continue;
                // One chance in half + 1 per try on a 1: a long walk places
                // its teleporter later, on average.
                if (plat::rand(0, half) != 0) continue;
                teleporterplaced = true;
                level.at(x, y) = CELL_TELEPORTER;
                x = std::min(static_cast<int>(plat::rnd(0.0, w)), w - 1);
                y = std::min(static_cast<int>(plat::rnd(0.0, h)), h - 1);
                level.target[0] = x;
                level.target[1] = y;
                // The landing counts as an arrival but never completes the step.
                arrive(level.at(x, y));
                continue;
            }
            // A direction off the board leaves the walker where it is, which
            // still counts as an arrival on its cell.
            if (d == WALK_LEFT && x > 0) --x;
            if (d == WALK_RIGHT && x < w - 1) ++x;
            if (d == WALK_UP && y > 0) --y;
            if (d == WALK_DOWN && y < h - 1) ++y;
            done = arrive(level.at(x, y));
        }
    }
    level.at(x, y) = CELL_SAFE;
}
