// Solves the levels of a level file under the game's own rules.
//
//     solver [options] <level file> [level number ...]
//
// Level numbers count from 1; without any, every level of the file is solved.
// Options set the menu's check marks the rules read:
//     --any-end        a cleared level ends wherever the last step leads (item 14 off)
//     --no-teleporters teleporters do not count as blocks (item 15 off)
//     --no-wormholes   a wormhole does not count as a way out
//     --steps-only     print only the steps, one level per line
// Prints per level its number, the steps (L, R, U, D) and how the level ends,
// or that it has no solution. Exit code 0 when every level asked for has a
// solution, 1 when one has none or the search gave up, 2 on bad usage.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game.h"
#include "level.h"
#include "levelfile.h"
#include "platform/files.h"
#include "solver.h"

int main(int argc, char** argv) {
    tsolveroptions options;
    int stepsonly = 0;
    std::string path;
    std::vector<int> wanted;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--any-end") == 0) {
            options.endonblock = 0;
        } else if (std::strcmp(a, "--no-teleporters") == 0) {
            options.teleporters = 0;
        } else if (std::strcmp(a, "--no-wormholes") == 0) {
            options.wormholeends = 0;
        } else if (std::strcmp(a, "--steps-only") == 0) {
            stepsonly = 1;
        } else if (a[0] == '-') {
            std::fprintf(stderr, "solver: unknown option %s\n", a);
            return 2;
        } else if (path.empty()) {
            path = a;
        } else {
            const int n = std::atoi(a);
            if (n < 1) {
                std::fprintf(stderr, "solver: bad level number %s\n", a);
                return 2;
            }
            wanted.push_back(n);
        }
    }
    if (path.empty()) {
        std::fprintf(stderr,
                     "usage: solver [--any-end] [--no-teleporters] [--no-wormholes] [--steps-only] "
                     "<level file> [level number ...]\n");
        return 2;
    }
    plat::streamref in = plat::openread(plat::gamepath(path));
    if (!in || readlevelfile(*in) != 1) {
        std::fprintf(stderr, "solver: %s is not a level file\n", path.c_str());
        return 2;
    }
    const std::vector<tlevel> list = levels;
    if (wanted.empty()) {
        for (std::size_t i = 0; i < list.size(); ++i) wanted.push_back(static_cast<int>(i) + 1);
    }
    int failures = 0;
    for (int n : wanted) {
        if (n > static_cast<int>(list.size())) {
            std::fprintf(stderr, "solver: the file has %zu levels, not %d\n", list.size(), n);
            return 2;
        }
        const auto begin = std::chrono::steady_clock::now();
        tsolution s;
        solvelevel(list[static_cast<std::size_t>(n - 1)], options, s);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (s.result != 1) ++failures;
        if (stepsonly) {
            std::printf("%s\n", s.result == 1 ? s.steps.c_str() : "-");
            continue;
        }
        if (s.result == 1) {
            std::printf("level %d: %zu steps, %s, %d points without the time bonus (%lld positions, %.2f s)\n  %s\n",
                        n, s.steps.size(), s.endstate == PLAY_WORMHOLE ? "through the wormhole" : "solved",
                        s.score, static_cast<long long>(s.states), seconds, s.steps.c_str());
        } else if (s.result == 0) {
            std::printf("level %d: no solution (%lld positions, %.2f s)\n", n, static_cast<long long>(s.states),
                        seconds);
        } else {
            std::printf("level %d: gave up after %lld positions (%.2f s)\n", n, static_cast<long long>(s.states),
                        seconds);
        }
    }
    return failures == 0 ? 0 : 1;
}
