// Time of one paint of each screen at 800 x 600, through the game's own start-up.
#include <benchmark/benchmark.h>

#include "app.h"
#include "benchgame.h"
#include "keyconfig.h"

namespace {

void paintscreenstate(benchmark::State& state) {
    if (!gamestarted()) {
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
    screenstate = SCREEN_TITLE;
}

}  // namespace

BENCHMARK(paintscreenstate)->DenseRange(SCREEN_TITLE, SCREEN_KEYS)->Unit(benchmark::kMicrosecond);
