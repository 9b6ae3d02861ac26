// One paint of the editor screen at 800 x 600, through the game's own
// start-up: a full 12 x 12 board with a full clipboard and a list of 7
// (aim: a median under 0.5 ms), and every level 256 x 256 (under 3 ms).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "app.h"
#include "benchgame.h"
#include "editor.h"
#include "game.h"
#include "level.h"
#include "settings.h"

namespace {

// A level of side n whose cells run through every code that draws.
tlevel full(int n) {
    const int codes[] = {1, 2, 3, CELL_SAFE, CELL_TELEPORTER, CELL_WORMHOLE};
    tlevel l;
    l.cells.assign(static_cast<std::size_t>(n), std::vector<int>(static_cast<std::size_t>(n), 0));
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) l.at(x, y) = codes[(x / 5 + y) % 6];
    return l;
}

void painteditor(benchmark::State& state) {
    if (!gamestarted()) {
        state.SkipWithError("the game did not start");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    levels.assign(7, full(n));
    game.level = 3;
    copylevel(editor.worklevel, levels[3]);
    editor.clipboard = full(n);
    editor.walkmode = 1;
    levellistlength = 7;
    screenstate = SCREEN_EDITOR;
    for (auto _ : state) paintframe();
    screenstate = SCREEN_TITLE;
}

}  // namespace

BENCHMARK(painteditor)->Arg(12)->Arg(256)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
