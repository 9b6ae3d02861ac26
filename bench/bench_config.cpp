// Writing the configuration file at exit and reading it at start-up, with a
// level list of 10,000 levels of 12 x 12, through the file on disk (the write
// synced and renamed over the old file, as at every exit).
#include <benchmark/benchmark.h>

#include "benchgame.h"
#include "benchlevels.h"
#include "config.h"

namespace {

// The started game (its start-up enters the game's folder, so it comes
// first), with the working folder one of the benchmark's own: the file
// written and read is that benchmark's alone.
void BM_saveconfig(benchmark::State& state) {
    const bool started = freshgame();
    benchfolder folder;
    if (!started || !folder.ready()) state.SkipWithError("no game or no folder for the file");
    makebenchlevels();
    for (auto _ : state) {
        if (!saveconfig()) state.SkipWithError("file not written");
    }
}
BENCHMARK(BM_saveconfig)->Unit(benchmark::kMillisecond);

void BM_loadconfig(benchmark::State& state) {
    const bool started = freshgame();
    benchfolder folder;
    if (!started || !folder.ready()) state.SkipWithError("no game or no folder for the file");
    makebenchlevels();
    if (!saveconfig()) state.SkipWithError("file not written");
    for (auto _ : state) {
        if (loadconfig() != configfields) state.SkipWithError("file not read whole");
    }
}
BENCHMARK(BM_loadconfig)->Unit(benchmark::kMillisecond);

}  // namespace
