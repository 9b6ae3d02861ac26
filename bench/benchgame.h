// The game's own start-up on the headless backend, shared by the benchmarks
// that paint its screens: it runs once per benchmark program.
#pragma once

#include "app.h"

// Starts the game on the first call; true when it has started.
inline bool gamestarted() {
    static const int result = [] {
        char arg0[] = "benchmarks";
        char* argv[] = {arg0, nullptr};
        return startgame(1, argv);
    }();
    return result == 0;
}
