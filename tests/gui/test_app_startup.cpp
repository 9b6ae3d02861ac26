// The real game program: start without a display, and start, show and close
// under an X server.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

bool havedisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0' && runshell("xdpyinfo >/dev/null 2>&1").code == 0;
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

TEST(appstartup, showsthewindowandaltxcloses) {
    if (!havedisplay()) GTEST_SKIP() << "no X server (run the GUI tests under xvfb-run)";
    // Start the game, wait for its window, press Alt+X on it, and report the exit code.
    std::string script =
        "timeout 60 ./vaxobrisko & pid=$!; "
        "for i in $(seq 1 100); do "
        "  w=$(xdotool search --onlyvisible --name '" + std::string(title) + "' 2>/dev/null | head -n1); "
        "  [ -n \"$w\" ] && break; sleep 0.1; "
        "done; "
        "[ -z \"$w\" ] && { kill $pid; wait $pid; echo nowindow; exit 0; }; "
        "xdotool windowfocus --sync \"$w\" >/dev/null 2>&1; sleep 0.3; "
        "xdotool key alt+x; "
        "wait $pid; echo exit=$?";
    outcome run = runshell(script);
    EXPECT_EQ(run.output.find("nowindow"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("exit=0"), std::string::npos) << run.output;
}
