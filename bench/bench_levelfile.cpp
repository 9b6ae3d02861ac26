// Reading and writing a level file of 10,000 levels of 12 x 12.
#include "benchgame.h"
#include "benchlevels.h"
#include "levelfile.h"
#include "level.h"

#include <platform/files.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void BM_writelevelfile(benchmark::State& state)
{
    // Fills the global level list that writelevelfile reads, so the file holds the 10,000 levels
    // of benchlevels.h.
    makebenchlevels();
    for (auto _ : state) {
        // A new stream each pass, so every iteration writes the whole file from empty instead of
        // adding to the last pass's bytes.
        plat::memstream s;
        writelevelfile(s);
        // Keeps the written bytes in use, so the write cannot be optimised away.
        benchmark::DoNotOptimize(s.bytes().data());
    }
}
BENCHMARK(BM_writelevelfile)->Unit(benchmark::kMillisecond);

void BM_readlevelfile(benchmark::State& state)
{
    makebenchlevels();
    plat::memstream out;
    writelevelfile(out);
    // The file is made once, before timing; every iteration then reads these same bytes, so only
    // the read is measured.
    const std::vector<std::uint8_t> file = out.bytes();
    for (auto _ : state) {
        plat::memstream s(file);
        if (!readlevelfile(s)) state.SkipWithError("file not read");
        benchmark::DoNotOptimize(levels.data());
    }
}
BENCHMARK(BM_readlevelfile)->Unit(benchmark::kMillisecond);

// The same through files on disk, as the game saves (a temporary file renamed
// over the old one) and loads them, in a folder of the benchmark's own.
void BM_writelevelfileondisk(benchmark::State& state)
{
    // Enters a temporary folder of its own, so the file below lands there and goes away with it.
    benchfolder folder;
    if (!folder.ready()) state.SkipWithError("no folder for the file");
    makebenchlevels();
    for (auto _ : state) {
        plat::atomicfile file("bench_levelfile.lvl");
        // Counts as written only when the stream opened, every level was written and the commit
        // succeeded.
        if (!file.out() || !writelevelfile(*file.out()) || !file.commit()) state.SkipWithError("file not written");
    }
    plat::deletefile("bench_levelfile.lvl");
}
BENCHMARK(BM_writelevelfileondisk)->Unit(benchmark::kMillisecond);

void BM_readlevelfileondisk(benchmark::State& state)
{
    benchfolder folder;
    if (!folder.ready()) state.SkipWithError("no folder for the file");
    makebenchlevels();
    {
        plat::atomicfile file("bench_levelfile.lvl");
        writelevelfile(*file.out());
        file.commit();
    }
    for (auto _ : state) {
        // Opening inside the loop times the open along with the read.
        plat::streamref in = plat::openread("bench_levelfile.lvl");
        if (!in || !readlevelfile(*in)) state.SkipWithError("file not read");
    }
    plat::deletefile("bench_levelfile.lvl");
}
BENCHMARK(BM_readlevelfileondisk)->Unit(benchmark::kMillisecond);

}  // namespace
