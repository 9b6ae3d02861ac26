// Time of one paint of the play screen with a full 12 x 12 board, at the
// game's 800 x 600 and at 1920 x 1080.
#include <benchmark/benchmark.h>

#include "app.h"
#include "benchgame.h"
#include "board.h"
#include "editor.h"
#include "game.h"
#include "level.h"

namespace {

// A 12 x 12 board with a piece on every cell, every kind of cell present.
tlevel fullboard() {
    tlevel l;
    const int codes[] = {1, 2, 3, CELL_SAFE, CELL_TELEPORTER, CELL_WORMHOLE};
    for (int x = 0; x < l.width(); ++x)
        for (int y = 0; y < l.height(); ++y) l.cells[x][y] = codes[(x + y) % 6];
    l.start[0] = 5;
    l.start[1] = 5;
    return l;
}

void paintplay(benchmark::State& state) {
    if (!freshgame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("the game did not start");
        return;
    }
    levels.assign(1, fullboard());
    copylevel(editor.worklevel, levels[0]);
    game.newgame();
    layouthud();
    screenstate = SCREEN_PLAY;
    for (auto _ : state) paintframe();
}

}  // namespace

BENCHMARK(paintplay)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
