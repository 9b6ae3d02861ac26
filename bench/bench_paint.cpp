// Time of one paint of each screen at 800 x 600, through the game's own start-up.
#include <benchmark/benchmark.h>

#include "app.h"

namespace {

bool startonce() {
    static int result = [] {
        if (mainwindow.gadget != nullptr) return 0;  // another benchmark has started the game
        char arg0[] = "benchmarks";
        char* argv[] = {arg0, nullptr};
        return startgame(1, argv);
    }();
    return result == 0;
}

void paintscreenstate(benchmark::State& state) {
    if (!startonce()) {
        state.SkipWithError("the game did not start");
        return;
    }
    screenstate = static_cast<int>(state.range(0));
    for (auto _ : state) paintframe();
    screenstate = SCREEN_TITLE;
}

}  // namespace

BENCHMARK(paintscreenstate)->DenseRange(SCREEN_TITLE, SCREEN_KEYS)->Unit(benchmark::kMicrosecond);
