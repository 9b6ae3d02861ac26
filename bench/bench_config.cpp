// Writing the configuration file at exit and reading it at start-up, with a
// level list of 10,000 levels of 12 x 12, through the file on disk (the write
// synced and renamed over the old file, as at every exit).
#include <benchmark/benchmark.h>

#include <platform/files.h>

#include "benchgame.h"
#include "benchlevels.h"
#include "config.h"

namespace {

void BM_saveconfig(benchmark::State& state) {
    if (!gamestarted()) {
        state.SkipWithError("the game did not start");
        return;
    }
    makebenchlevels();
    for (auto _ : state) {
        if (!saveconfig()) state.SkipWithError("file not written");
    }
    plat::deletefile(programfile(".cfg"));
}
BENCHMARK(BM_saveconfig)->Unit(benchmark::kMillisecond);

void BM_loadconfig(benchmark::State& state) {
    if (!gamestarted()) {
        state.SkipWithError("the game did not start");
        return;
    }
    makebenchlevels();
    if (!saveconfig()) {
        state.SkipWithError("file not written");
        return;
    }
    for (auto _ : state) {
        if (loadconfig() != configfields) state.SkipWithError("file not read whole");
    }
    plat::deletefile(programfile(".cfg"));
}
BENCHMARK(BM_loadconfig)->Unit(benchmark::kMillisecond);

}  // namespace
