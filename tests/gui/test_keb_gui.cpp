// The KEB round trip with the real programs under a virtual X server: the
// game exports its list locked, keblocker unlocks the file, and the game
// imports it and plays its first level.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "keb.h"
#include "level.h"
#include "levelfile.h"
#include "platform/draw.h"
#include "platform/files.h"

#include "../shippedfiles.h"
#include "guiutil.h"

namespace {

using clock_t_ = std::chrono::steady_clock;
namespace fs = std::filesystem;

const char* const gametitle = "Vaxo Brisko 1.0c by Halvek";
// The lock tool's title as a pattern for xdotool's search.
const char* const locktitlepattern = "KEB-Level \\(un\\)locker by Halvek";

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string filetext(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A started program and its end.
struct child {
    pid_t pid = -1;
    int code = -1;

    void start(const std::string& folder, const std::string& program) {
        pid = fork();
        if (pid == 0) {
            if (chdir(folder.c_str()) != 0) _exit(126);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    // The exit code once the program has ended within the time, else -1.
    int wait(int ms) {
        const auto until = clock_t_::now() + std::chrono::milliseconds(ms);
        while (pid > 0) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (clock_t_::now() >= until) return -1;
            pause(20);
        }
        return code;
    }
    ~child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

class kebgui : public ::testing::Test {
protected:
    void SetUp() override {
        gtktestenvironment(false);
        const std::string why = x_.start();
        if (!why.empty()) GTEST_SKIP() << why;
        char pattern[] = "/tmp/vbkebgui.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_EQ(copyshippedfiles(dir_), "");
        for (const char* program : {"vaxobrisko", "keblocker"}) {
            std::error_code error;
            fs::copy(fs::path(VB_BIN_DIR) / program, fs::path(dir_) / program, error);
            ASSERT_FALSE(error) << program << ": " << error.message();
        }
        // The start list: one row of a safe block, where the player starts,
        // a wormhole and a block that can be left twice more. The file
        // format turns the wormhole into a safe block.
        tlevel row;
        row.cells = {{CELL_SAFE}, {CELL_WORMHOLE}, {2}};
        levels = {row};
        {
            plat::atomicfile file(dir_ + "/levels/Default.lvl");
            ASSERT_NE(file.out(), nullptr);
            ASSERT_NE(writelevelfile(*file.out()), 0);
            ASSERT_TRUE(file.commit());
        }
        game_.start(dir_, dir_ + "/vaxobrisko");
        wid_ = findwindow(gametitle, 10000);
        ASSERT_FALSE(wid_.empty()) << "no game window";
        focus(wid_);
    }

    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    void focus(const std::string& window) {
        shell("xdotool windowfocus --sync " + window + " 2>/dev/null");
        pause(300);
    }
    void key(const std::string& keys) { shell("xdotool key --delay 60 " + keys); }
    void typepath(const std::string& path) {
        key("ctrl+l");
        pause(200);
        shell("xdotool type --delay 30 '" + path + "'");
        pause(300);
        key("Return");
    }
    // Waits until the file holds the bytes.
    bool fileholds(const std::string& path, const std::string& bytes, int ms) {
        const auto until = clock_t_::now() + std::chrono::milliseconds(ms);
        while (filetext(path) != bytes) {
            if (clock_t_::now() >= until) return false;
            pause(50);
        }
        return true;
    }

    xserver x_;
    std::string dir_;
    std::string wid_;
    child game_;
};

std::string exported(int locked) {
    plat::memstream s;
    writekeb(s, levels, locked);
    return {s.bytes().begin(), s.bytes().end()};
}

}  // namespace

TEST_F(kebgui, exportunlockimportandplay) {
    const std::string keb = dir_ + "/levels/Default.keb";

    // F6: the proposal levels\Default.keb accepted, Yes to the lock question.
    key("F6");
    const std::string save = findwindow("Keb-Level exportieren");
    ASSERT_FALSE(save.empty()) << "no export requester";
    focus(save);
    key("Return");
    const std::string question = otherwindow(gametitle, wid_, 5000);
    ASSERT_FALSE(question.empty()) << "no lock question";
    focus(question);
    key("Return");
    ASSERT_TRUE(fileholds(keb, exported(1), 5000)) << "no locked export";

    // keblocker with the path typed into its requester unlocks it.
    child locker;
    locker.start(dir_, dir_ + "/keblocker");
    const std::string open = findwindow(locktitlepattern, 10000);
    ASSERT_FALSE(open.empty()) << "no keblocker requester";
    focus(open);
    typepath(keb);
    EXPECT_TRUE(fileholds(keb, exported(0), 5000)) << "not unlocked";
    const std::string box = findwindow(locktitlepattern, 5000);
    ASSERT_FALSE(box.empty()) << "no keblocker box";
    focus(box);
    key("Return");
    EXPECT_EQ(locker.wait(5000), 0);
    EXPECT_FALSE(fs::exists(keb + "$$$"));

    // F7 imports it; F1 plays its first level, where the safe block stands
    // in the wormhole's place.
    focus(wid_);
    key("F7");
    const std::string import = findwindow("Keb-Level importieren");
    ASSERT_FALSE(import.empty()) << "no import requester";
    focus(import);
    typepath(keb);
    // F1 must reach the game, not the requester: wait until it has closed.
    const auto closed = clock_t_::now() + std::chrono::seconds(20);
    while (!shell("xdotool search --onlyvisible --name '^Keb-Level importieren$' 2>/dev/null").empty() &&
           clock_t_::now() < closed)
        pause(50);
    pause(500);
    focus(wid_);
    key("F1");
    pause(400);
    key("ctrl+o");
    const fs::path shot = fs::path(dir_) / "Screenshot 0.png";
    const auto until = clock_t_::now() + std::chrono::seconds(20);
    while (!fs::exists(shot) && clock_t_::now() < until) pause(50);
    pause(200);
    plat::imageref picture = plat::loadimage(shot.string(), 0);
    ASSERT_TRUE(picture);
    plat::imageref player = plat::loadimage(dir_ + "/data/piece vaxo.png", 0);
    plat::imageref safe = plat::loadimage(dir_ + "/data/piece safe.png", 0);
    plat::imageref two = plat::loadimage(dir_ + "/data/piece 2.png", 0);
    ASSERT_TRUE(player && safe && two);
    const int pitch = plat::imagewidth(player) + 1;
    const spot start = findimage(picture, player);
    ASSERT_GE(start.x, 0) << "no player in the picture";
    const spot safeblock = findimage(picture, safe);
    const spot block = findimage(picture, two);
    EXPECT_EQ(safeblock.x, start.x + pitch);
    EXPECT_EQ(safeblock.y, start.y);
    EXPECT_EQ(block.x, start.x + 2 * pitch);
    EXPECT_EQ(block.y, start.y);

    key("Escape");
    EXPECT_EQ(game_.wait(5000), 0);
}
