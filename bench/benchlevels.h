// The level list the file benchmarks read and write: 10,000 levels of 12 x 12
// with every kind of cell, and the default table.
#pragma once

#include "level.h"
#include "levelfile.h"

inline void makebenchlevels() {
    levels.assign(10000, tlevel());
    for (int i = 0; i < 10000; ++i) {
        tlevel& level = levels[i];
        for (int x = 0; x < 12; ++x)
            for (int y = 0; y < 12; ++y) {
                static const int codes[] = {0, 1, 2, 3, 4, 32, 64, 1};
                level.cells[x][y] = codes[(x * 7 + y * 3 + i) % 8];
            }
        level.start[0] = i % 12;
        level.time = i % 300;
    }
    resetscores();
}
