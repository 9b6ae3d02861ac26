// Runs the whole game (start-up, main loop, exit) on the headless backend.
//
// Each run gets a fresh folder with a copy of the run-time files (data, levels,
// language, settings), and the program's path is set inside it, so the game
// enters that folder at start-up and whatever it writes stays there. Script the
// input and the box answers with plat::headless before run(); run() ends the
// game with the close box at the given virtual time and returns the exit code.
//
//     scenario game;
//     plat::headless::presskey(2000, 112);   // F1
//     EXPECT_EQ(game.run(5000), 0);
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "../shippedfiles.h"

#include "app.h"
#include "background.h"
#include "level.h"
#include "levelfile.h"
#include "platform/core.h"
#include "platform/headless.h"
#include "settings.h"

// Turns the night sky off: no stars, no moon. The sky draws on every screen
// and its stars draw random numbers as they wrap, so checks of pixels or of
// the random sequence call it once the start-up is done.
inline void darksky() {
    makestars(0);
    showmoon = 0;
}

// A limit on the size of files written, for the tests of writes that fail
// part-way: the tests run as root, whom no permission stops. Impose and lift
// it at scripted times around the write; it is lifted at the latest when the
// object goes.
class filesizelimit {
public:
    explicit filesizelimit(rlim_t bytes) : bytes_(bytes) { getrlimit(RLIMIT_FSIZE, &saved_); }
    ~filesizelimit() { lift(); }
    filesizelimit(const filesizelimit&) = delete;
    filesizelimit& operator=(const filesizelimit&) = delete;

    void impose() {
        // A write past the limit then fails instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{bytes_, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &small);
    }
    void lift() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlim_t bytes_;
    rlimit saved_{};
};

class scenario {
public:
    std::string folder;  // where the run-time files are and the game runs (slashes)

    // Virtual time after which a run counts as hung and is ended.
    int limitms = 10 * 60 * 1000;

    scenario() {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/vaxobrisko-scenario-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr) {
            ADD_FAILURE() << "cannot make a run folder";
            return;
        }
        folder = made;
        const std::string failure = copyshippedfiles(folder);
        if (!failure.empty()) ADD_FAILURE() << failure;
        plat::setprogrampath(folder + "/vaxobrisko");
        plat::headless::setdesktop(1280, 1024);
        plat::headless::setunexpectedhandler([](const std::string& what) {
            ADD_FAILURE() << "unexpected box or requester: " << what;
        });
    }

    ~scenario() {
        if (!folder.empty() && std::getenv("VB_KEEP_SCENARIO") == nullptr) {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        }
    }

    scenario(const scenario&) = delete;
    scenario& operator=(const scenario&) = delete;

    // A path inside the run folder (slashes).
    std::string path(const std::string& name) const { return folder + "/" + name; }
    // The configuration file the game reads at start and writes at its end.
    std::string configfile() const { return path("vaxobrisko.cfg"); }

    // Runs the game; clicks the close box at stopms (none when stopms < 0).
    // Returns gamemain's exit code.
    int run(int stopms) {
        if (stopms >= 0) plat::headless::closewindow(stopms);
        int limit = limitms;
        // From the sleep, not the pump: a loop that stops pumping ends too.
        plat::headless::watchdog(limit, [limit] {
            ADD_FAILURE() << "the game was still running at " << limit << " ms";
            screenstate = SCREEN_NONE;
        });
        char arg0[] = "vaxobrisko";
        char* argv[] = {arg0, nullptr};
        return gamemain(1, argv);
    }

    // Runs the game in a child process, in this folder, with the input and
    // checks that script queues, so that this process can run it afresh
    // afterwards: what the first run leaves in the folder meets the second.
    // Gives the child's exit code, 2 when a check in it failed.
    int runinchild(const std::function<void()>& script, int stopms) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            script();
            const int code = run(stopms);
            std::fflush(nullptr);
            std::_Exit(::testing::Test::HasFailure() ? 2 : code);
        }
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Files in a run folder, read and written whole (paths with slashes).
inline std::vector<std::uint8_t> filebytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writebytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void writefile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

// The bytes of a level file holding the list, with the current table.
inline std::vector<std::uint8_t> levelfilebytes(const std::vector<tlevel>& list) {
    std::vector<tlevel> keep = levels;
    levels = list;
    plat::memstream out;
    writelevelfile(out);
    levels = keep;
    return out.bytes();
}
