// The game's own start-up on the headless backend, shared by the benchmarks
// that paint its screens or use its files, and the folders they run in.
//
// The game starts once per benchmark program, in a folder of its own that
// links to the shipped run-time files (runtime/ of the source tree): neither
// a player's files beside the program (a vaxobrisko.cfg, an edited settings
// file or level file) nor what another benchmark changed may alter what a
// benchmark measures. Each benchmark begins with freshgame(), which brings
// the game back to its state right after start-up with the canvas at the
// size the benchmark names.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app.h"
#include "config.h"
#include "editor.h"
#include "game.h"
#include "level.h"
#include "platform/core.h"
#include "platform/files.h"

// A temporary folder, removed with everything in it when the object goes.
class benchtempfolder {
public:
    benchtempfolder() {
        char pattern[] = "/tmp/vbbench.XXXXXX";
        if (mkdtemp(pattern) != nullptr) path_ = pattern;
    }
    ~benchtempfolder() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    benchtempfolder(const benchtempfolder&) = delete;
    benchtempfolder& operator=(const benchtempfolder&) = delete;
    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

namespace benchgame {

// What the game keeps between runs (the configuration file's contents), as
// it stood right after start-up.
inline std::vector<std::uint8_t>& startstate() {
    static std::vector<std::uint8_t> bytes;
    return bytes;
}

}  // namespace benchgame

// Starts the game on the first call; true when it has started.
inline bool gamestarted() {
    static benchtempfolder folder;
    static const int result = [] {
        namespace fs = std::filesystem;
        if (folder.path().empty()) return 1;
        const fs::path shipped = fs::path(VB_SOURCE_DIR) / "runtime";
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(shipped, error)) {
            fs::create_symlink(entry.path(), fs::path(folder.path()) / entry.path().filename(), error);
            if (error) return 1;
        }
        if (error) return 1;
        // The game's files (language, settings) are named after the program,
        // and the start-up enters the program's folder.
        plat::setprogrampath(folder.path() + "/vaxobrisko");
        char arg0[] = "benchmarks";
        char* argv[] = {arg0, nullptr};
        if (startgame(1, argv) != 0) return 1;
        plat::memstream state;
        writeconfig(state);
        benchgame::startstate() = state.bytes();
        return 0;
    }();
    return result == 0;
}

// The started game as right after start-up (levels, high scores, options,
// keys, the game's values, the working level, the title screen), drawing on
// its canvas sized w x h. False when the game did not start.
inline bool freshgame(int w = 800, int h = 600) {
    if (!gamestarted()) return false;
    plat::memstream state(benchgame::startstate());
    // The start-up's window shape comes back with the rest.
    if (readconfig(state) == 0) return false;
    copylevel(editor.worklevel, levels[static_cast<std::size_t>(game.level)]);
    screenstate = SCREEN_TITLE;
    maincanvas.select();
    if (maincanvas.width != w || maincanvas.height != h) {
        maincanvas.fitwindow(w, h, mainwindow);
        mainwindow.applyshape();
        maincanvas.select();
    }
    windowresized();
    return maincanvas.width == w && maincanvas.height == h;
}

// The working folder while a benchmark that reads or writes files runs: a
// folder of its own, so that a player's files are neither read nor replaced.
class benchfolder {
public:
    benchfolder() {
        if (folder_.path().empty()) return;
        std::error_code error;
        before_ = std::filesystem::current_path(error);
        if (error) return;
        std::filesystem::current_path(folder_.path(), error);
        entered_ = !error;
    }
    ~benchfolder() {
        std::error_code error;
        if (entered_) std::filesystem::current_path(before_, error);
    }
    benchfolder(const benchfolder&) = delete;
    benchfolder& operator=(const benchfolder&) = delete;
    bool ready() const { return entered_; }

private:
    benchtempfolder folder_;
    std::filesystem::path before_;
    bool entered_ = false;
};
