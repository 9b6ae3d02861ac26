// Levels drawn as rows of characters, for the tests of the rules and the solver.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "level.h"

// A level from rows of characters: '.' hole, '1' to '3' blocks, 'S' safe
// block, 'T' teleporter, 'W' wormhole, any other character that character's
// code. The start and the teleport target are given as x, y.
inline tlevel makelevel(const std::vector<std::string>& rows, int time, int sx, int sy, int tx = 0,
                        int ty = 0) {
    tlevel l;
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows[0].size());
    l.cells.assign(static_cast<std::size_t>(w), std::vector<int>(static_cast<std::size_t>(h), 0));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            int code = static_cast<unsigned char>(c);
            if (c == '.') code = CELL_HOLE;
            if (c >= '1' && c <= '3') code = c - '0';
            if (c == 'S') code = CELL_SAFE;
            if (c == 'T') code = CELL_TELEPORTER;
            if (c == 'W') code = CELL_WORMHOLE;
            l.cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = code;
        }
    }
    l.time = time;
    l.start[0] = sx;
    l.start[1] = sy;
    l.target[0] = tx;
    l.target[1] = ty;
    return l;
}

// samelevel and the count of blocks too, for what counts it anew.
inline bool samewithblocks(const tlevel& a, const tlevel& b) { return samelevel(a, b) && a.blocks == b.blocks; }
