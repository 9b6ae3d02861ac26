// The real game program: start without a display, and start, show and close
// under an X server of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "guiutil.h"

namespace {

struct outcome {
    int code = -1;
    std::string output;
};

// Runs a shell command in the program folder; collects its standard output.
outcome runshell(const std::string& command) {
    outcome result;
    std::string full = "cd '" VB_BIN_DIR "' && " + command;
    FILE* pipe = popen(full.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    int status = pclose(pipe);
    if (status != -1 && WIFEXITED(status)) result.code = WEXITSTATUS(status);
    return result;
}

const char* const title = "Vaxo Brisko 1.0c by Halvek";

}  // namespace

TEST(appstartup, withoutadisplayreportsonelineandexits1) {
    // Only the standard error reaches the pipe.
    outcome run = runshell("env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 ./vaxobrisko 2>&1 >/dev/null");
    EXPECT_EQ(run.code, 1);
    ASSERT_FALSE(run.output.empty());
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
}

TEST(appstartup, showsan800x600canvasandaltxcloseswithinthreeseconds) {
    gtktestenvironment(true);
    xserver x;
    const std::string why = x.start();
    if (!why.empty()) GTEST_SKIP() << why;
    // A folder of its own: a configuration file left there by another run
    // would change the window's shape.
    gamefolder folder;
    ASSERT_EQ(folder.make(), "");

    const pid_t pid = fork();
    if (pid == 0) {
        const std::string program = folder.program();
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    const std::string wid = findwindow(title, 10000);
    if (wid.empty()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "no window titled " << title;
    }
    shell("xdotool windowfocus --sync " + wid + " 2>/dev/null");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // The window holds the menu bar above a canvas of exactly 800 x 600.
    const std::string geo = shell("xdotool getwindowgeometry --shell " + wid);
    const int wx = geometryfield(geo, "X"), wy = geometryfield(geo, "Y");
    const int ww = geometryfield(geo, "WIDTH"), wh = geometryfield(geo, "HEIGHT");
    EXPECT_EQ(ww, 800) << geo;
    ASSERT_GT(wh, 600) << geo;
    const std::vector<long> shot = screenrect(wx, wy, ww, wh);
    ASSERT_EQ(shot.size(), static_cast<std::size_t>(ww) * static_cast<std::size_t>(wh));
    const int bar = wh - 600;
    auto pixel = [&](int x, int y) { return shot[static_cast<std::size_t>(y) * static_cast<std::size_t>(ww) + x]; };
    EXPECT_NE(pixel(ww / 2, bar - 1), 0) << "the menu bar ends right above the canvas";
    // The white outer line of the play area's frame runs along the canvas's
    // first row and down its first and last columns (inside it the sky moves).
    for (int x : {0, ww / 2, ww - 1}) EXPECT_EQ(pixel(x, bar), 0xFFFFFF) << "canvas pixel " << x << ", 0";
    for (int x : {0, ww - 1}) EXPECT_EQ(pixel(x, bar + 300), 0xFFFFFF) << "canvas pixel " << x << ", 300";

    const auto pressed = std::chrono::steady_clock::now();
    shell("xdotool key alt+x");
    int status = -1;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() - pressed < std::chrono::seconds(3)) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "the game did not end within 3 seconds of Alt+X";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
