// The game's own start-up on the headless backend, shared by the benchmarks
// that paint its screens: it runs once per benchmark program.
#pragma once

#include <filesystem>
#include <system_error>

#include "app.h"
#include "platform/core.h"

// Starts the game on the first call; true when it has started.
inline bool gamestarted() {
    static const int result = [] {
        // The run-time files (the language and settings files among them)
        // are named after the game program, beside the benchmarks.
        std::error_code error;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error) plat::setprogrampath((self.parent_path() / "vaxobrisko").string());
        char arg0[] = "benchmarks";
        char* argv[] = {arg0, nullptr};
        return startgame(1, argv);
    }();
    return result == 0;
}
