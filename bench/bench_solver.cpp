// The level solver on the shipped level set: the whole set, and its hardest
// level (the one with the most positions) alone. The set should take seconds
// at most.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "level.h"
#include "levelfile.h"
#include "platform/files.h"
#include "solver.h"

namespace {

// The shipped levels, from the source tree: the copy beside the programs may
// be one the player saved over.
const std::vector<tlevel>& shipped() {
    static const std::vector<tlevel> list = [] {
        std::vector<tlevel> out;
        plat::streamref in = plat::openread(plat::gamepath(VB_SOURCE_DIR "/runtime/levels/Default.lvl"));
        if (in && readlevelfile(*in) == 1) out = levels;
        return out;
    }();
    return list;
}

void BM_solveshippedset(benchmark::State& state) {
    const std::vector<tlevel>& list = shipped();
    if (list.empty()) {
        state.SkipWithError("no shipped level file");
        return;
    }
    std::int64_t positions = 0;
    for (auto _ : state) {
        positions = 0;
        for (const tlevel& l : list) {
            tsolution s;
            solvelevel(l, tsolveroptions{}, s);
            positions += s.states;
        }
        benchmark::DoNotOptimize(positions);
    }
    state.counters["levels"] = static_cast<double>(list.size());
    state.counters["positions"] = static_cast<double>(positions);
}
BENCHMARK(BM_solveshippedset)->Unit(benchmark::kMillisecond);

void BM_solvehardestlevel(benchmark::State& state) {
    const std::vector<tlevel>& list = shipped();
    if (list.empty()) {
        state.SkipWithError("no shipped level file");
        return;
    }
    std::size_t hardest = 0;
    std::int64_t most = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        tsolution s;
        solvelevel(list[i], tsolveroptions{}, s);
        if (s.states > most) {
            most = s.states;
            hardest = i;
        }
    }
    for (auto _ : state) {
        tsolution s;
        solvelevel(list[hardest], tsolveroptions{}, s);
        benchmark::DoNotOptimize(s.steps.data());
    }
    state.counters["level"] = static_cast<double>(hardest + 1);
    state.counters["positions"] = static_cast<double>(most);
}
BENCHMARK(BM_solvehardestlevel)->Unit(benchmark::kMillisecond);

}  // namespace
