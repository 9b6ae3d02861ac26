// The game's own start-up on the headless backend, shared by the benchmarks
// that paint its screens: it runs once per benchmark program.
#pragma once

#include <string>

#include "app.h"
#include "platform/core.h"

// Starts the game on the first call; true when it has started.
inline bool gamestarted() {
    static const int result = [] {
        // The game's files (language, settings) are named after the program:
        // start as the game would from the folder the run-time files are in.
        const std::string self = plat::programospath();
        plat::setprogrampath(self.substr(0, self.find_last_of('/') + 1) + "vaxobrisko");
        char arg0[] = "benchmarks";
        char* argv[] = {arg0, nullptr};
        return startgame(1, argv);
    }();
    return result == 0;
}
