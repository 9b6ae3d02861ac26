// Reading and writing a level file of 10,000 levels of 12 x 12.
#include "levelfile.h"
#include "level.h"

#include <platform/files.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void makelevels()
{
    levels.assign(10000, tlevel());
    for (int i = 0; i < 10000; ++i) {
        tlevel& level = levels[i];
        for (int x = 0; x < 12; ++x)
            for (int y = 0; y < 12; ++y) {
                static const int codes[] = {0, 1, 2, 3, 4, 32, 64, 1};
                level.cells[x][y] = codes[(x * 7 + y * 3 + i) % 8];
            }
        level.start[0] = i % 12;
        level.time = i % 300;
    }
    resetscores();
}

void BM_writelevelfile(benchmark::State& state)
{
    makelevels();
    for (auto _ : state) {
        plat::memstream s;
        writelevelfile(s);
        benchmark::DoNotOptimize(s.bytes().data());
    }
}
BENCHMARK(BM_writelevelfile)->Unit(benchmark::kMillisecond);

void BM_readlevelfile(benchmark::State& state)
{
    makelevels();
    plat::memstream out;
    writelevelfile(out);
    const std::vector<std::uint8_t> file = out.bytes();
    for (auto _ : state) {
        plat::memstream s(file);
        if (!readlevelfile(s)) state.SkipWithError("file not read");
        benchmark::DoNotOptimize(levels.data());
    }
}
BENCHMARK(BM_readlevelfile)->Unit(benchmark::kMillisecond);

// The same through files on disk, as the game saves (a temporary file renamed
// over the old one) and loads them.
void BM_writelevelfileondisk(benchmark::State& state)
{
    makelevels();
    for (auto _ : state) {
        plat::atomicfile file("bench_levelfile.lvl");
        if (!file.out() || !writelevelfile(*file.out()) || !file.commit()) state.SkipWithError("file not written");
    }
    plat::deletefile("bench_levelfile.lvl");
}
BENCHMARK(BM_writelevelfileondisk)->Unit(benchmark::kMillisecond);

void BM_readlevelfileondisk(benchmark::State& state)
{
    makelevels();
    {
        plat::atomicfile file("bench_levelfile.lvl");
        writelevelfile(*file.out());
        file.commit();
    }
    for (auto _ : state) {
        plat::streamref in = plat::openread("bench_levelfile.lvl");
        if (!in || !readlevelfile(*in)) state.SkipWithError("file not read");
    }
    plat::deletefile("bench_levelfile.lvl");
}
BENCHMARK(BM_readlevelfileondisk)->Unit(benchmark::kMillisecond);

}  // namespace
