// Helpers shared by the GUI tests.
#include "guiutil.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "../shippedfiles.h"

namespace {

using clk = std::chrono::steady_clock;

// Runs xdpyinfo and counts the display as usable only when it exits with status 0, which needs a
// connection to the display named by DISPLAY.
bool displayworks() { return std::system("xdpyinfo >/dev/null 2>&1") == 0; }

}  // namespace

void gtktestenvironment(bool leakreports) {
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    // The last argument 0 keeps any ASAN_OPTIONS already set.
    if (!leakreports) setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
}

// Runs the command through popen and returns all of its standard output with trailing newlines,
// carriage returns and spaces cut off; if popen fails it returns "".
std::string shell(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[512];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
    return out;
}

// Polls every 50 ms for a visible window whose whole title is name, because the ^ and $ anchor it.
// It searches at least once even with a zero timeout, returns the first id listed, or returns ""
// once the time is up.
std::string findwindow(const std::string& name, int timeoutms) {
    const auto until = clk::now() + std::chrono::milliseconds(timeoutms);
    for (;;) {
        const std::string ids = shell("xdotool search --onlyvisible --name '^" + name + "$' 2>/dev/null");
        if (!ids.empty()) return ids.substr(0, ids.find('\n'));
        if (clk::now() >= until) return "";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Works like findwindow but skips the id in except, so that a second window with the same title,
// such as a dialog, can be found.
std::string otherwindow(const std::string& title, const std::string& except, int timeoutms) {
    const auto until = clk::now() + std::chrono::milliseconds(timeoutms);
    for (;;) {
        std::istringstream ids(shell("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null"));
        std::string id;
        while (std::getline(ids, id))
            if (!id.empty() && id != except) return id;
        if (clk::now() >= until) return "";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

int geometryfield(const std::string& shellout, const std::string& name) {
    std::istringstream in(shellout);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(name + "=", 0) == 0) return std::atoi(line.c_str() + name.size() + 1);
    return -1;
}

std::string gamefolder::make() {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/vbgame.XXXXXX";
    if (mkdtemp(pattern) == nullptr) return "cannot make a folder for the game";
    // dir_ is set before anything is copied, so the destructor also removes a folder left
    // half-filled by a failed copy.
    dir_ = pattern;
    const std::string failure = copyshippedfiles(dir_);
    if (!failure.empty()) return failure;
    std::error_code error;
    fs::copy(fs::path(VB_BIN_DIR) / "vaxobrisko", program(), error);
    if (error) return "no game program in " VB_BIN_DIR ": " + error.message();
    return "";
}

gamefolder::~gamefolder() {
    std::error_code error;
    // This uses the error_code overload, so a failed removal does not throw from the destructor.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, error);
}

// Prefers a private Xvfb and falls back to an existing DISPLAY. With -displayfd, Xvfb writes its
// display number and then a newline to the pipe.
std::string xserver::start() {
    if (access("/usr/bin/Xvfb", X_OK) == 0) {
        int fds[2];
        if (pipe(fds) == 0) {
            pid_ = fork();
            if (pid_ == 0) {
                close(fds[0]);
                const std::string fd = std::to_string(fds[1]);
                int devnull = open("/dev/null", O_WRONLY);
                if (devnull >= 0) {
                    // Standard output and standard error go to /dev/null. If exec fails, the child
                    // ends with status 127.
                    dup2(devnull, 1);
                    dup2(devnull, 2);
                }
                execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                      "-nolisten", "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            // Closing the parent's write end lets read return 0 when the child dies, which ends
            // the wait early.
            close(fds[1]);
            std::string number;
            pollfd pfd{fds[0], POLLIN, 0};
            const auto until = clk::now() + std::chrono::seconds(10);
            while (clk::now() < until && number.find('\n') == std::string::npos) {
                if (poll(&pfd, 1, 100) > 0) {
                    char c;
                    if (read(fds[0], &c, 1) != 1) break;
                    number += c;
                }
            }
            close(fds[0]);
            if (number.find('\n') != std::string::npos) {
                // Drops the newline, so DISPLAY becomes ":" followed by the number.
                number.pop_back();
                setenv("DISPLAY", (":" + number).c_str(), 1);
                if (displayworks()) return "";
            }
            // Kills the Xvfb that was started but could not be used before trying the inherited
            // DISPLAY.
            stop();
        }
    }
    const char* display = std::getenv("DISPLAY");
    if (display && *display && displayworks()) return "";
    return "no X display can be opened (Xvfb missing and DISPLAY unusable)";
}

void xserver::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Reaps the child. Setting pid_ to -1 makes a second stop do nothing.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

bool imageat(const plat::imageref& picture, const plat::imageref& image, int x, int y) {
    const int pw = plat::imagewidth(picture), ph = plat::imageheight(picture);
    const int iw = plat::imagewidth(image), ih = plat::imageheight(image);
    // Returns false when the image does not fit inside the picture at x, y.
    if (x < 0 || y < 0 || x + iw > pw || y + ih > ph) return false;
    const std::uint8_t* p = plat::imagepixels(picture);
    const std::uint8_t* q = plat::imagepixels(image);
    auto near = [](int a, int b) { return a - b <= 2 && b - a <= 2; };
    int opaque = 0;
    for (int j = 0; j < ih; ++j) {
        for (int i = 0; i < iw; ++i) {
            const std::uint8_t* a = q + (static_cast<std::size_t>(j) * iw + i) * 4;
            // Only fully opaque image pixels are compared, each channel within 2. For example, 100
            // against 102 passes and 100 against 103 fails. An image with no opaque pixel never
            // matches.
            if (a[3] != 255) continue;
            ++opaque;
            const std::uint8_t* b = p + (static_cast<std::size_t>(y + j) * pw + x + i) * 4;
            if (!(near(a[0], b[0]) && near(a[1], b[1]) && near(a[2], b[2]))) return false;
        }
    }
    return opaque > 0;
}

// Scans row by row from the top left and returns the first place that matches, or a default spot
// when there is none.
spot findimage(const plat::imageref& picture, const plat::imageref& image) {
    const int pw = plat::imagewidth(picture), ph = plat::imageheight(picture);
    const int iw = plat::imagewidth(image), ih = plat::imageheight(image);
    for (int y = 0; y + ih <= ph; ++y)
        for (int x = 0; x + iw <= pw; ++x)
            if (imageat(picture, image, x, y)) return {x, y};
    return {};
}
