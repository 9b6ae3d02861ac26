// Writing the configuration file at exit and reading it at start-up, with a
// level list of 10,000 levels of 12 x 12, through the file on disk (the write
// synced and renamed over the old file, as at every exit).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "benchgame.h"
#include "benchlevels.h"
#include "config.h"

namespace {

// The started game, with the working directory in a folder of its own while
// a benchmark runs: a player's configuration beside the program must neither
// be read nor replaced.
class ownfolder {
public:
    ownfolder() {
        // The start-up enters the program's folder, so it comes first.
        if (!gamestarted()) return;
        before_ = std::filesystem::current_path();
        char pattern[] = "/tmp/vbbench.XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        folder_ = pattern;
        std::filesystem::current_path(folder_);
    }
    ~ownfolder() {
        if (folder_.empty()) return;
        std::error_code error;
        std::filesystem::current_path(before_, error);
        std::filesystem::remove_all(folder_, error);
    }
    bool ready() const { return !folder_.empty(); }

private:
    std::filesystem::path before_;
    std::string folder_;
};

void BM_saveconfig(benchmark::State& state) {
    ownfolder folder;
    if (!folder.ready()) state.SkipWithError("no game or no folder for the file");
    makebenchlevels();
    for (auto _ : state) {
        if (!saveconfig()) state.SkipWithError("file not written");
    }
}
BENCHMARK(BM_saveconfig)->Unit(benchmark::kMillisecond);

void BM_loadconfig(benchmark::State& state) {
    ownfolder folder;
    if (!folder.ready()) state.SkipWithError("no game or no folder for the file");
    makebenchlevels();
    if (!saveconfig()) state.SkipWithError("file not written");
    for (auto _ : state) {
        if (loadconfig() != configfields) state.SkipWithError("file not read whole");
    }
}
BENCHMARK(BM_loadconfig)->Unit(benchmark::kMillisecond);

}  // namespace
