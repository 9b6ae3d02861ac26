// Time of one paint of each screen at 800 x 600, through the game's own start-up.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "app.h"
#include "benchgame.h"
#include "editor.h"
#include "game.h"
#include "keyconfig.h"
#include "level.h"

namespace {

void paintscreenstate(benchmark::State& state) {
    if (!freshgame(800, 600)) {
        state.SkipWithError("the game did not start");
        return;
    }
    screenstate = static_cast<int>(state.range(0));
    // The key-assignment screen draws most while an entry is half done: every
    // column and the prompt.
    if (screenstate == SCREEN_KEYS) {
        keyconfig.start();
        keyconfig.count = 2;
    }
    for (auto _ : state) paintframe();
}

}  // namespace

BENCHMARK(paintscreenstate)->DenseRange(SCREEN_TITLE, SCREEN_KEYS)->Unit(benchmark::kMicrosecond);

namespace {

// A board of n x n blocks of every kind in turn.
tlevel fullboard(int n) {
    tlevel full;
    full.cells.assign(static_cast<std::size_t>(n), std::vector<int>(static_cast<std::size_t>(n), CELL_HOLE));
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) full.at(x, y) = kindcode((x + y) % palettekinds + 1);
    return full;
}

// The editor screen with a full board of n x n.
void painteditor(benchmark::State& state) {
    if (!freshgame(800, 600)) {
        state.SkipWithError("the game did not start");
        return;
    }
    levels.assign(1, fullboard(static_cast<int>(state.range(0))));
    game.level = 0;
    copylevel(editor.worklevel, levels[0]);
    screenstate = SCREEN_EDITOR;
    for (auto _ : state) paintframe();
}

}  // namespace

// Targets, median at 800 x 600: a full 12 x 12 board under 0.5 ms, a full
// 256 x 256 board under 1 ms.
BENCHMARK(painteditor)
    ->Arg(12)
    ->Arg(maxlevelside)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

namespace {

// The editor screen with everything full: a list of seven levels of n x n,
// the current one in the middle, the clipboard and the walk banner.
void painteditorlist(benchmark::State& state) {
    if (!freshgame(800, 600)) {
        state.SkipWithError("the game did not start");
        return;
    }
    const tlevel full = fullboard(static_cast<int>(state.range(0)));
    levels.assign(7, full);
    game.level = 3;
    copylevel(editor.worklevel, levels[3]);
    editor.clipboard = full;
    editor.walkmode = 1;
    screenstate = SCREEN_EDITOR;
    for (auto _ : state) paintframe();
    editor.walkmode = 0;
}

}  // namespace

// Targets, median at 800 x 600 with the default list length of 7: every
// level 12 x 12 under 0.5 ms, every level 256 x 256 under 3 ms.
BENCHMARK(painteditorlist)
    ->Arg(12)
    ->Arg(maxlevelside)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
