// Time of one paint of the title at its heaviest (400 stars, the first frame
// flying in at 50 times its size) and of the high-score table during a name
// entry with the cursor shown, at 800 x 600.
#include <benchmark/benchmark.h>

#include "app.h"
#include "background.h"
#include "benchgame.h"
#include "highscorescreen.h"
#include "intro.h"
#include "levelfile.h"

namespace {

// Target: median well under 1 ms.
void painttitle(benchmark::State& state) {
    if (!freshgame(800, 600)) {
        state.SkipWithError("the game did not start");
        return;
    }
    makestars(400);
    screenstate = SCREEN_TITLE;
    for (auto _ : state) {
        intro.phase = INTRO_FLIGHT1;
        intro.ticks = 0;
        paintframe();
    }
}

// Target: median well under 1 ms.
void painttable(benchmark::State& state) {
    if (!freshgame(800, 600)) {
        state.SkipWithError("the game did not start");
        return;
    }
    makestars(400);
    resetscores();
    highscorescreen.lastname = "Benchmark";
    highscorescreen.submit(100000);
    highscorescreen.show();
    screenstate = SCREEN_HIGHSCORES;
    for (auto _ : state) {
        // The cursor's half of the blink.
        highscorescreen.frames = 16;
        paintframe();
    }
}

}  // namespace

BENCHMARK(painttitle)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(painttable)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
