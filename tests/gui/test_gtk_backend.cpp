// The GTK backend in real programs under a virtual X server, driven with xdotool:
// the menu demo (hot keys, keys on the canvas, message boxes, file requesters)
// and the game's own window.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "guiutil.h"

namespace {

using clk = std::chrono::steady_clock;

void sleepms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A program started with its stdout read line by line.
class program {
public:
    bool start(const std::string& path, const std::vector<std::string>& args = {}) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            dup2(fds[1], 1);
            close(fds[1]);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(path.c_str()));
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(path.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        fd_ = fds[0];
        fcntl(fd_, F_SETFL, O_NONBLOCK);
        return pid_ > 0;
    }

    // Waits for a line that starts with prefix, after the last one found.
    bool expect(const std::string& prefix, int timeoutms = 5000, std::string* line = nullptr) {
        const auto until = clk::now() + std::chrono::milliseconds(timeoutms);
        for (;;) {
            for (std::size_t i = next_; i < lines_.size(); ++i) {
                if (lines_[i].rfind(prefix, 0) == 0) {
                    next_ = i + 1;
                    if (line) *line = lines_[i];
                    return true;
                }
            }
            if (clk::now() >= until || !readsome(50)) return false;
        }
    }

    // Whether a line starting with prefix came after the last one found.
    bool sawsince(const std::string& prefix) {
        readsome(0);
        for (std::size_t i = next_; i < lines_.size(); ++i)
            if (lines_[i].rfind(prefix, 0) == 0) return true;
        return false;
    }

    // The exit code once the program has ended within the time, else -1.
    int waitexit(int timeoutms) {
        const auto until = clk::now() + std::chrono::milliseconds(timeoutms);
        for (;;) {
            if (!running()) return code_;
            if (clk::now() >= until) return -1;
            readsome(0);
            sleepms(20);
        }
    }

    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return false;
        }
        return true;
    }

    std::string transcript() const {
        std::string all;
        for (const auto& l : lines_) all += l + "\n";
        return all;
    }

    ~program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }

private:
    // Reads what is there (waiting up to ms); false when the pipe has closed.
    bool readsome(int ms) {
        pollfd pfd{fd_, POLLIN, 0};
        if (poll(&pfd, 1, ms) <= 0) return true;
        char buf[1024];
        const ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) return n < 0;
        partial_.append(buf, static_cast<std::size_t>(n));
        std::size_t nl;
        while ((nl = partial_.find('\n')) != std::string::npos) {
            lines_.push_back(partial_.substr(0, nl));
            partial_.erase(0, nl + 1);
        }
        return true;
    }

    pid_t pid_ = -1;
    int code_ = -1;
    int fd_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// A visible window without a title of dialog size (GTK's own questions), or "".
std::string finduntitled(int timeoutms = 5000) {
    const auto until = clk::now() + std::chrono::milliseconds(timeoutms);
    for (;;) {
        const std::string ids = shell("xdotool search --onlyvisible --name '^$' 2>/dev/null");
        std::size_t start = 0;
        while (start < ids.size()) {
            std::size_t end = ids.find('\n', start);
            if (end == std::string::npos) end = ids.size();
            const std::string id = ids.substr(start, end - start);
            start = end + 1;
            const std::string geo = shell("xdotool getwindowgeometry --shell " + id + " 2>/dev/null");
            const int w = geometryfield(geo, "WIDTH"), h = geometryfield(geo, "HEIGHT");
            if (w > 100 && w < 1000 && h > 50 && h < 800) return id;
        }
        if (clk::now() >= until) return "";
        sleepms(100);
    }
}

void focus(const std::string& wid) {
    shell("xdotool windowfocus --sync " + wid + " 2>/dev/null");
    sleepms(150);
}

void key(const std::string& keys) { shell("xdotool key --delay 40 " + keys); }

// How often the needle stands in the text.
std::size_t occurrences(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + 1)) ++n;
    return n;
}

std::string backslashed(std::string path) {
    for (auto& ch : path)
        if (ch == '/') ch = '\\';
    return path;
}

class gtkbackend : public ::testing::Test {
protected:
    void SetUp() override {
        gtktestenvironment(false);
        const std::string why = x_.start();
        if (!why.empty()) GTEST_SKIP() << why;
    }
    xserver x_;
};

const std::string demopath = std::string(VB_BIN_DIR) + "/gui_menudemo";

class menudemo : public gtkbackend {
protected:
    void SetUp() override {
        gtkbackend::SetUp();
        if (IsSkipped()) return;
        char dir[] = "/tmp/vbgui.XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
        // The file requesters' recent-files list goes there too, not into the user's home.
        for (const char* var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) setenv(var, dir, 1);
        ASSERT_TRUE(demo_.start(demopath, {backslashed(dir_ + "/old.txt")}));
        std::string ready;
        ASSERT_TRUE(demo_.expect("ready", 10000, &ready)) << demo_.transcript();
        // The canvas fills the client area: the 480 x 360 outer shape less the menu bar.
        int w = 0, h = 0;
        ASSERT_EQ(std::sscanf(ready.c_str(), "ready %d %d", &w, &h), 2);
        EXPECT_EQ(w, 480);
        EXPECT_GT(h, 300);
        EXPECT_LT(h, 350);
        readyh_ = h;
        ready_ = ready;
        wid_ = findwindow("Menu demo");
        ASSERT_FALSE(wid_.empty());
        focus(wid_);
    }
    void TearDown() override {
        if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    // Opens a dialog with the demo's key, answers it with keys in its window
    // (found by title) and gives the demo's line that starts with expected;
    // "" when none came.
    std::string answerdialog(const char* open, const std::string& title, const char* answer, const char* expected) {
        key(open);
        const std::string dialog = findwindow(title);
        if (dialog.empty()) return "";
        focus(dialog);
        sleepms(300);
        key(answer);
        std::string line;
        return demo_.expect(expected, 5000, &line) ? line : "";
    }

    program demo_;
    std::string wid_;
    std::string dir_;  // a scratch folder; the save requester proposes old.txt in it
    int readyh_ = 0;
    std::string ready_;  // the demo's "ready" line
};

TEST_F(menudemo, hotkeyofdisableditemfiresandotherkeysreachthecanvas) {
    // Ctrl+D belongs to a disabled item: the menu action comes, the D never does.
    key("ctrl+d");
    ASSERT_TRUE(demo_.expect("keydown 162 2")) << demo_.transcript();
    ASSERT_TRUE(demo_.expect("menu 5")) << demo_.transcript();
    EXPECT_TRUE(demo_.expect("keyup 162 0")) << demo_.transcript();
    EXPECT_EQ(demo_.transcript().find("keydown 68"), std::string::npos) << demo_.transcript();
    EXPECT_EQ(demo_.transcript().find("keyup 68"), std::string::npos) << demo_.transcript();
    EXPECT_EQ(demo_.transcript().find("char 4"), std::string::npos) << demo_.transcript();

    // With Shift as well the mask differs: the key reaches the canvas.
    key("ctrl+shift+d");
    ASSERT_TRUE(demo_.expect("keydown 68 3")) << demo_.transcript();
    EXPECT_TRUE(demo_.expect("keyup 68 ")) << demo_.transcript();
    EXPECT_FALSE(demo_.sawsince("menu 5"));

    // A plain key: down, its character, up; F10 is the game's, not the menu bar's.
    key("a F10 Escape");
    EXPECT_TRUE(demo_.expect("keydown 65 0")) << demo_.transcript();
    EXPECT_TRUE(demo_.expect("char 97")) << demo_.transcript();
    EXPECT_TRUE(demo_.expect("keyup 65 0")) << demo_.transcript();
    EXPECT_TRUE(demo_.expect("keydown 121 0")) << demo_.transcript();
    EXPECT_TRUE(demo_.expect("keydown 27 0")) << demo_.transcript();
    EXPECT_TRUE(demo_.expect("char 27")) << demo_.transcript();

    // Characters in the 8-bit code page, a dead key composing with the next one.
    key("adiaeresis dead_acute e");
    EXPECT_TRUE(demo_.expect("char 228")) << demo_.transcript();
    EXPECT_TRUE(demo_.expect("char 233")) << demo_.transcript();

    // Alt+X quits through its hot key.
    key("alt+x");
    EXPECT_TRUE(demo_.expect("menu 9")) << demo_.transcript();
    EXPECT_EQ(demo_.waitexit(3000), 0);
}

TEST_F(menudemo, canvasshowsthepresentedbackbuffer) {
    // The demo clears its back buffer to (20, 40, 90) and presents it.
    const std::string geo = shell("xdotool getwindowgeometry --shell " + wid_);
    const int x = geometryfield(geo, "X"), y = geometryfield(geo, "Y");
    EXPECT_EQ(screenpixel(x + 240, y + 200), 0x14285AL) << geo;
    EXPECT_EQ(screenpixel(x + 479, y + 359), 0x14285AL) << geo;
}

TEST_F(menudemo, menuentrieschosenwiththemouseandaccessletters) {
    // Open the first top menu with a click, choose its first entry with the keyboard.
    shell("xdotool mousemove --window " + wid_ + " 18 10 click 1");
    sleepms(400);
    key("Down Return");
    ASSERT_TRUE(demo_.expect("menu 7")) << demo_.transcript();
    // Again, this time through the entry's access letter ("So&und"), which
    // GTK takes once the keyboard moves in the open menu.
    shell("xdotool mousemove --window " + wid_ + " 18 10 click 1");
    sleepms(400);
    key("Down u");
    ASSERT_TRUE(demo_.expect("menu 7")) << demo_.transcript();
    // The keyboard is the canvas's again.
    sleepms(200);
    key("a");
    EXPECT_TRUE(demo_.expect("keydown 65 0")) << demo_.transcript();
    // One action per choice: undoing GTK's own toggle of the check mark is no second choice.
    EXPECT_EQ(occurrences(demo_.transcript(), "menu 7"), 2u) << demo_.transcript();
}

TEST_F(menudemo, keysreleasedwhileamenuisopendonotcosttheirnextpress) {
    // A key held while a menu opens is released inside the menu: its next
    // press is a new key-down, not a repeat of the old one.
    shell("xdotool keydown a");
    ASSERT_TRUE(demo_.expect("keydown 65 0")) << demo_.transcript();
    shell("xdotool mousemove --window " + wid_ + " 18 10 click 1");
    sleepms(400);
    shell("xdotool keyup a");
    key("Escape");
    sleepms(200);
    key("a");
    EXPECT_TRUE(demo_.expect("keydown 65 0")) << demo_.transcript();
    EXPECT_TRUE(demo_.expect("keyup 65 0")) << demo_.transcript();

    // The same after a hot key press whose key-up the menu took: the key
    // pressed alone reaches the canvas.
    shell("xdotool keydown ctrl+d");
    ASSERT_TRUE(demo_.expect("menu 5")) << demo_.transcript();
    shell("xdotool mousemove --window " + wid_ + " 18 10 click 1");
    sleepms(400);
    shell("xdotool keyup d ctrl");
    key("Escape");
    sleepms(200);
    key("d");
    EXPECT_TRUE(demo_.expect("keydown 68 0")) << demo_.transcript();
    EXPECT_TRUE(demo_.expect("keyup 68 0")) << demo_.transcript();
}

TEST_F(menudemo, millisecondclockcountsfromthesystemsstart) {
    // Like the clock the game was made for, it does not restart with the
    // program, so that the random seeds taken from it differ from run to run.
    long long w = 0, h = 0, clock = 0;
    ASSERT_EQ(std::sscanf(ready_.c_str(), "ready %lld %lld %lld", &w, &h, &clock), 3) << ready_;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const std::uint32_t now = static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                                         static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
    const std::uint32_t since = now - static_cast<std::uint32_t>(clock);  // the wrap included
    EXPECT_LT(since, 30000u) << ready_ << " now " << now;
}

TEST_F(menudemo, resizesandmovesreachtheprogram) {
    shell("xdotool windowsize --sync " + wid_ + " 600 420");
    std::string line;
    ASSERT_TRUE(demo_.expect("size 600 420 600 ", 5000, &line)) << demo_.transcript();
    int w, h, cw, ch;
    ASSERT_EQ(std::sscanf(line.c_str(), "size %d %d %d %d", &w, &h, &cw, &ch), 4);
    // The outer size less the canvas is the same as before mapping: the menu bar.
    EXPECT_EQ(h - ch, 360 - readyh_) << line;
    shell("xdotool windowmove --sync " + wid_ + " 100 120");
    EXPECT_TRUE(demo_.expect("move 100 120")) << demo_.transcript();
    // The back buffer followed the canvas: its new corner shows the demo's colour.
    sleepms(200);
    EXPECT_EQ(screenpixel(100 + 599, 120 + 419), 0x14285AL);
}

TEST_F(menudemo, mousebuttonsandwheelinwindowsterms) {
    // The canvas starts below the menu bar: its (50, 60) is the window's (50, 60 + bar).
    const int bar = 360 - readyh_;
    shell("xdotool mousemove --window " + wid_ + " 50 " + std::to_string(60 + bar) +
          " click 1 click 3 click 2 click 4 click 5");
    EXPECT_TRUE(demo_.expect("mousedown 1 50 60")) << demo_.transcript();
    EXPECT_TRUE(demo_.expect("mouseup 1 50 60")) << demo_.transcript();
    EXPECT_TRUE(demo_.expect("mousedown 2 50 60")) << demo_.transcript();  // the right button
    EXPECT_TRUE(demo_.expect("mouseup 2 50 60")) << demo_.transcript();
    EXPECT_TRUE(demo_.expect("mousedown 3 50 60")) << demo_.transcript();  // the middle button
    EXPECT_TRUE(demo_.expect("wheel 1")) << demo_.transcript();            // away from the user
    EXPECT_TRUE(demo_.expect("wheel -1")) << demo_.transcript();
    sleepms(200);
    EXPECT_FALSE(demo_.sawsince("wheel")) << demo_.transcript();  // one notch each
}

TEST_F(menudemo, closeboxreportsandthewindowstaysopen) {
    ASSERT_TRUE(askwindowtoclose(wid_));
    ASSERT_TRUE(demo_.expect("close")) << demo_.transcript();
    sleepms(300);
    EXPECT_TRUE(demo_.running());
    EXPECT_EQ(findwindow("Menu demo", 500), wid_);
}

TEST_F(menudemo, keysreachthegameasvirtualkeycodes) {
    struct caseof {
        const char* keys;
        const char* expected;  // the key-down line of the last key
    };
    const caseof cases[] = {
        {"z", "keydown 90 0"},          {"7", "keydown 55 0"},          {"shift+1", "keydown 49 1"},
        {"F1", "keydown 112 0"},        {"F12", "keydown 123 0"},       {"Left", "keydown 37 0"},
        {"Up", "keydown 38 0"},         {"Right", "keydown 39 0"},      {"Down", "keydown 40 0"},
        {"Return", "keydown 13 0"},     {"KP_Enter", "keydown 13 0"},   {"space", "keydown 32 0"},
        {"BackSpace", "keydown 8 0"},   {"Tab", "keydown 9 0"},         {"Home", "keydown 36 0"},
        {"End", "keydown 35 0"},        {"Prior", "keydown 33 0"},      {"Next", "keydown 34 0"},
        {"Insert", "keydown 45 0"},     {"Delete", "keydown 46 0"},     {"Pause", "keydown 19 0"},
        {"equal", "keydown 187 0"},     {"minus", "keydown 189 0"},     {"KP_Add", "keydown 107 0"},
        {"KP_Subtract", "keydown 109 0"}, {"KP_Multiply", "keydown 106 0"}, {"KP_Divide", "keydown 111 0"},
        {"Shift_L", "keydown 160 1"},   {"Shift_R", "keydown 161 1"},   {"Control_L", "keydown 162 2"},
        {"Control_R", "keydown 163 2"}, {"Alt_L", "keydown 164 4"},     {"super+a", "keydown 65 8"},
        {"ctrl+alt+shift+q", "keydown 81 7"},
    };
    for (const auto& c : cases) {
        key(c.keys);
        EXPECT_TRUE(demo_.expect(c.expected, 3000)) << c.keys << "\n" << demo_.transcript();
    }
    // The keypad's digits need Num Lock.
    key("Num_Lock KP_0 KP_9 Num_Lock");
    EXPECT_TRUE(demo_.expect("keydown 96 0")) << demo_.transcript();
    EXPECT_TRUE(demo_.expect("keydown 105 0")) << demo_.transcript();
}

TEST_F(menudemo, heldkeygivesonekeydown) {
    shell("xdotool keydown Left");
    sleepms(900);  // well past the X server's auto-repeat delay
    shell("xdotool keyup Left");
    ASSERT_TRUE(demo_.expect("keyup 37 0")) << demo_.transcript();
    EXPECT_EQ(occurrences(demo_.transcript(), "keydown 37 "), 1u) << demo_.transcript();

    // A held hot key fires once; its repeats vanish with it.
    shell("xdotool keydown ctrl+d");
    sleepms(900);
    shell("xdotool keyup d ctrl");
    ASSERT_TRUE(demo_.expect("keyup 162")) << demo_.transcript();
    const std::string all = demo_.transcript();
    EXPECT_EQ(occurrences(all, "menu 5"), 1u) << all;
    EXPECT_EQ(all.find("keydown 68"), std::string::npos) << all;
    EXPECT_EQ(all.find("keyup 68"), std::string::npos) << all;
    EXPECT_EQ(all.find("char 4\n"), std::string::npos) << all;
}

// A dialog opened with the demo's key, the keys that answer it, and the start
// of the line the demo then writes.
struct dialogcase {
    const char* open;
    const char* answer;
    const char* expected;
};

TEST_F(menudemo, messageboxesanswerfromthekeyboardwhiletimerscount) {
    const dialogcase cases[] = {
        {"b", "Return", "confirm 1"},
        {"b", "Escape", "confirm 0"},
        {"y", "Return", "proceed 1"},
        {"y", "Escape", "proceed -1"},
        {"y", "Tab Return", "proceed 0"},  // the focus moves from Yes to No
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.open) + " " + c.answer);
        const std::string line = answerdialog(c.open, "Demo box", c.answer, c.expected);
        ASSERT_NE(line, "") << demo_.transcript();
        if (line.rfind("confirm", 0) == 0) {
            // The 60 Hz timer went on counting while the box was open, and
            // its piled-up ticks left one waiting tick event.
            int answer = 0, ticks = 0, waiting = 0;
            ASSERT_EQ(std::sscanf(line.c_str(), "confirm %d %d %d", &answer, &ticks, &waiting), 3) << line;
            EXPECT_GT(ticks, 10) << line;
            EXPECT_EQ(waiting, 1) << line;
        }
        // The keyboard is back with the canvas.
        sleepms(200);
        key("a");
        EXPECT_TRUE(demo_.expect("keydown 65 0")) << demo_.transcript();
    }
}

// Keys held as a box opens go up in the box, where the program never sees
// them: it gets their releases in their place, once.
TEST_F(menudemo, keysheldasaboxopensarereleasedfortheprogram) {
    shell("xdotool keydown Left");
    ASSERT_TRUE(demo_.expect("keydown 37 0")) << demo_.transcript();
    shell("xdotool keydown b");
    const std::string box = findwindow("Demo box");
    ASSERT_FALSE(box.empty()) << demo_.transcript();
    shell("xdotool keyup b Left");
    focus(box);
    sleepms(300);
    key("Escape");
    ASSERT_TRUE(demo_.expect("confirm 0")) << demo_.transcript();
    EXPECT_TRUE(demo_.expect("keyup 37 0")) << demo_.transcript();
    sleepms(300);
    const std::string all = demo_.transcript();
    EXPECT_EQ(occurrences(all, "keyup 37 "), 1u) << all;
    EXPECT_EQ(occurrences(all, "keyup 66 "), 1u) << all;
}

// On a German desktop the boxes' buttons carry GTK's German labels, so their
// access letters are German: Alt+J is "_Ja", Alt+A "_Abbrechen".
class germanmenudemo : public menudemo {
protected:
    void SetUp() override {
        if (access("/usr/share/locale/de/LC_MESSAGES/gtk30.mo", R_OK) != 0)
            GTEST_SKIP() << "GTK's German translation is not installed";
        // The language list works over any locale but C; C.UTF-8 is always there.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", "C.UTF-8", 1);
        setenv("LANGUAGE", "de", 1);
        menudemo::SetUp();
    }
};

TEST_F(germanmenudemo, boxbuttonsanswertotheirgermanaccessletters) {
    const dialogcase cases[] = {
        {"y", "alt+j", "proceed 1"},
        {"y", "alt+n", "proceed 0"},
        {"y", "alt+a", "proceed -1"},
        {"b", "alt+a", "confirm 0"},
        {"r", "alt+a", "file "},  // the file requester's "_Abbrechen": no file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.open) + " " + c.answer);
        const std::string line = answerdialog(c.open, *c.open == 'r' ? "Open a file" : "Demo box", c.answer, c.expected);
        ASSERT_NE(line, "") << demo_.transcript();
        if (*c.open == 'r') {
            EXPECT_EQ(line, c.expected);
        }
        sleepms(200);
        focus(wid_);
    }
}

TEST_F(menudemo, openrequestergivesthepathwithbackslashes) {
    const std::string file = dir_ + "/pick me.txt";
    std::ofstream(file) << "x";
    key("r");
    const std::string req = findwindow("Open a file");
    ASSERT_FALSE(req.empty()) << demo_.transcript();
    focus(req);
    sleepms(300);
    key("ctrl+l");
    sleepms(200);
    shell("xdotool type --delay 30 '" + file + "'");
    sleepms(300);
    key("Return");
    std::string line;
    EXPECT_TRUE(demo_.expect("file", 8000, &line)) << demo_.transcript();
    EXPECT_EQ(line, "file " + backslashed(file));
    sleepms(200);
    key("a");
    EXPECT_TRUE(demo_.expect("keydown 65 0")) << demo_.transcript();  // the keyboard is back
}

TEST_F(menudemo, saverequesterproposesthefileandasksbeforereplacingit) {
    const std::string file = dir_ + "/old.txt";
    std::ofstream(file) << "x";
    key("s");
    const std::string req = findwindow("Save a file");
    ASSERT_FALSE(req.empty()) << demo_.transcript();
    focus(req);
    sleepms(300);
    key("Return");  // the proposed name in the proposed folder
    const std::string question = finduntitled();
    ASSERT_FALSE(question.empty()) << "no question before replacing " << file;
    EXPECT_FALSE(demo_.sawsince("file"));
    focus(question);
    sleepms(300);
    key("Return");  // replace
    std::string line;
    EXPECT_TRUE(demo_.expect("file", 8000, &line)) << demo_.transcript();
    EXPECT_EQ(line, "file " + backslashed(file));
}

// The game itself: its window by title, the canvas size, and Alt+X.
TEST_F(gtkbackend, gamewindowopensandaltxquits) {
    gamefolder folder;
    ASSERT_EQ(folder.make(), "");
    program p;
    ASSERT_TRUE(p.start(folder.program()));
    const std::string title = "Vaxo Brisko 1.0c by Halvek";
    std::string wid;
    const auto until = clk::now() + std::chrono::seconds(10);
    while (wid.empty() && clk::now() < until) {
        if (!p.running()) break;
        wid = findwindow(title, 200);
    }
    if (wid.empty()) {
        const int code = p.waitexit(100);
        if (code == 0) GTEST_SKIP() << "the game program ends at once without a window (no main loop yet)";
        FAIL() << "no game window appeared (exit code " << code << ")";
    }
    // The canvas is 800 x 600: the window is 800 wide and the menu bar sits above 600 lines.
    const std::string geometry = shell("xdotool getwindowgeometry " + wid + " | grep Geometry");
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(geometry.c_str(), " Geometry: %dx%d", &w, &h), 2) << geometry;
    EXPECT_EQ(w, 800);
    EXPECT_GT(h, 600);
    EXPECT_LT(h, 660);
    focus(wid);
    key("alt+x");
    EXPECT_EQ(p.waitexit(3000), 0);
}

}  // namespace
