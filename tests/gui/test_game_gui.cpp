// The real game program under a virtual X server of its own, driven with
// xdotool: its menu bar, its hot keys, a screenshot and the end with Esc.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "bitmapfont.h"

#include "level.h"
#include "levelfile.h"
#include "platform/draw.h"
#include "platform/files.h"

#include "guiutil.h"

namespace {

using clock_t_ = std::chrono::steady_clock;
namespace fs = std::filesystem;

const char* const gametitle = "Vaxo Brisko 1.0c by Halvek";

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class gamegui : public ::testing::Test {
protected:
    void SetUp() override {
        gtktestenvironment(false);
        const std::string why = x_.start();
        if (!why.empty()) GTEST_SKIP() << why;
        // The game runs in a folder of its own with its run-time files, where
        // its screenshots land.
        const std::string failed = folder_.make();
        ASSERT_EQ(failed, "");
        dir_ = folder_.path();
        // The start level file: a row of a safe block, where the player starts,
        // and two blocks of the kind that can be left twice more.
        tlevel row;
        row.cells = {{CELL_SAFE}, {2}, {2}};
        levels = {row};
        fs::create_directories(fs::path(dir_) / "levels");
        {
            plat::atomicfile file(dir_ + "/levels/Default.lvl");
            ASSERT_NE(file.out(), nullptr);
            ASSERT_NE(writelevelfile(*file.out()), 0);
            ASSERT_TRUE(file.commit());
        }
        prepare();
        launch();
    }

    // More set-up of the folder before the game starts.
    virtual void prepare() {}

    // Starts the game in its folder and waits for its window, focused.
    void launch() {
        pid_ = fork();
        if (pid_ == 0) {
            const std::string program = folder_.program();
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        exited_ = false;
        wid_.clear();
        const auto until = clock_t_::now() + std::chrono::seconds(10);
        while (wid_.empty() && clock_t_::now() < until && running()) {
            wid_ = findwindow(gametitle, 0);
            if (wid_.empty()) pause(100);
        }
        ASSERT_FALSE(wid_.empty()) << "no game window";
        shell("xdotool windowfocus --sync " + wid_ + " 2>/dev/null");
        pause(300);
    }

    void TearDown() override {
        if (pid_ > 0 && running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool running() {
        if (pid_ <= 0 || exited_) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return false;
        }
        return true;
    }

    // Presses Ctrl+O and loads the screenshot it writes under the number n.
    plat::imageref screenshot(int n) {
        key("ctrl+o");
        const fs::path shot = fs::path(dir_) / ("Screenshot " + std::to_string(n) + ".png");
        const auto until = clock_t_::now() + std::chrono::seconds(20);
        while (!fs::exists(shot) && clock_t_::now() < until) pause(50);
        return plat::loadimage(shot.string(), 0);
    }

    // The exit code once the program has ended within the time, else -1.
    int waitexit(int ms) {
        const auto until = clock_t_::now() + std::chrono::milliseconds(ms);
        while (running()) {
            if (clock_t_::now() >= until) return -1;
            pause(20);
        }
        return code_;
    }

    void key(const std::string& keys) { shell("xdotool key --delay 60 " + keys); }

    // The window's client area on the screen (the menu bar at its top).
    void geometry(int& x, int& y, int& w, int& h) {
        const std::string geo = shell("xdotool getwindowgeometry --shell " + wid_);
        x = geometryfield(geo, "X");
        y = geometryfield(geo, "Y");
        w = geometryfield(geo, "WIDTH");
        h = geometryfield(geo, "HEIGHT");
    }

    xserver x_;
    gamefolder folder_;
    std::string dir_;
    std::string wid_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int code_ = -1;
};

}  // namespace

TEST_F(gamegui, showsthemenubarscreenshotsandendswithesc) {
    // The menu bar sits above the 800 x 600 canvas: its strip is drawn by the
    // toolkit in a light colour, the canvas below it is painted by the game.
    int x, y, w, h;
    geometry(x, y, w, h);
    EXPECT_EQ(w, 800);
    ASSERT_GT(h, 610);
    const int bar = h - 600;
    const long barpixel = screenpixel(x + 400, y + bar / 2);
    EXPECT_NE(barpixel, -1);
    EXPECT_GT(((barpixel >> 16) & 255) + ((barpixel >> 8) & 255) + (barpixel & 255), 300) << std::hex << barpixel;

    // F1 starts a game on the start level: the screenshot shows the player on
    // the safe block and the next block beside it.
    key("F1");
    pause(400);
    plat::imageref first = screenshot(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(plat::imagewidth(first), 800);
    EXPECT_EQ(plat::imageheight(first), 600);
    plat::imageref player = plat::loadimage(dir_ + "/data/piece vaxo.png", 0);
    plat::imageref safe = plat::loadimage(dir_ + "/data/piece safe.png", 0);
    plat::imageref two = plat::loadimage(dir_ + "/data/piece 2.png", 0);
    ASSERT_TRUE(player && safe && two);
    const int pitch = plat::imagewidth(player) + 1;
    const spot start = findimage(first, player);
    const spot block = findimage(first, two);
    ASSERT_GE(start.x, 0) << "no player in the picture";
    EXPECT_EQ(block.x, start.x + pitch);
    EXPECT_EQ(block.y, start.y);

    // The right arrow moves the player one cell; the safe block he left shows.
    key("Right");
    pause(400);
    plat::imageref second = screenshot(1);
    ASSERT_TRUE(second);
    const spot moved = findimage(second, player);
    const spot left = findimage(second, safe);
    EXPECT_EQ(moved.x, start.x + pitch);
    EXPECT_EQ(moved.y, start.y);
    EXPECT_EQ(left.x, start.x);

    // Esc ends the program normally.
    key("Escape");
    EXPECT_EQ(waitexit(5000), 0);
}

TEST_F(gamegui, assignedkeysmovethepiece) {
    // Ctrl+K, then the keys for left, right, up and down; F1 plays with them.
    key("ctrl+k a d w s F1");
    pause(400);
    plat::imageref before = screenshot(0);
    ASSERT_TRUE(before);
    plat::imageref player = plat::loadimage(dir_ + "/data/piece vaxo.png", 0);
    ASSERT_TRUE(player);
    const int pitch = plat::imagewidth(player) + 1;
    const spot start = findimage(before, player);
    ASSERT_GE(start.x, 0) << "no player in the picture";

    key("d");
    pause(400);
    plat::imageref after = screenshot(1);
    ASSERT_TRUE(after);
    const spot moved = findimage(after, player);
    EXPECT_EQ(moved.x, start.x + pitch);
    EXPECT_EQ(moved.y, start.y);

    // The keys are kept at the end: the last key bytes before the language index.
    key("Escape");
    EXPECT_EQ(waitexit(5000), 0);
    std::ifstream in(dir_ + "/vaxobrisko.cfg", std::ios::binary);
    const std::vector<char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GE(file.size(), 5U);
    EXPECT_EQ(std::string(file.end() - 5, file.end()), std::string("ADWS\0", 5));
}

TEST_F(gamegui, thesecondlanguagerelabelsthemenubar) {
    int x, y, w, h;
    geometry(x, y, w, h);
    const int bar = h - 600;
    ASSERT_GT(bar, 10);
    // The labels are dark on the bar's light strip; the rightmost dark column
    // belongs to the last top menu, "&Language".
    const std::vector<long> strip = screenrect(x, y, w, bar);
    ASSERT_EQ(strip.size(), static_cast<std::size_t>(w) * bar);
    auto dark = [](long p) { return ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) < 300; };
    int last = -1;
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < bar; ++j)
            if (dark(strip[static_cast<std::size_t>(j) * w + i])) last = i;
    ASSERT_GT(last, 100);
    // The German labels of the first top menus, left of the language menu.
    const std::vector<long> before = screenrect(x, y, last / 2, bar);

    shell("xdotool mousemove --window " + wid_ + " " + std::to_string(last - 4) + " " + std::to_string(bar / 2) +
          " click 1");
    pause(400);
    key("Down Down Return");
    pause(600);
    const std::vector<long> after = screenrect(x, y, last / 2, bar);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);

    key("Escape");
    EXPECT_EQ(waitexit(5000), 0);
}

TEST_F(gamegui, remembersthewindowsplaceandsizeforthenextstart) {
    // Moved and resized from outside, as a user does with the window frame.
    shell("xdotool windowmove --sync " + wid_ + " 137 91");
    shell("xdotool windowsize --sync " + wid_ + " 700 520");
    pause(400);
    int x, y, w, h;
    geometry(x, y, w, h);
    ASSERT_EQ(w, 700);
    ASSERT_EQ(h, 520);
    ASSERT_EQ(x, 137);
    key("Escape");
    ASSERT_EQ(waitexit(5000), 0);
    ASSERT_TRUE(fs::is_regular_file(folder_.path() + "/vaxobrisko.cfg"));

    launch();
    int x2, y2, w2, h2;
    geometry(x2, y2, w2, h2);
    EXPECT_EQ(x2, x);
    EXPECT_EQ(y2, y);
    EXPECT_EQ(w2, 700);
    EXPECT_EQ(h2, 520);
    key("Escape");
    EXPECT_EQ(waitexit(5000), 0);
}

namespace {

// The title under a dark sky (no stars, no moon, from the settings file), so
// that a screenshot shows only what the title draws.
class titlegui : public gamegui {
protected:
    void prepare() override {
        std::ofstream ini(dir_ + "/vaxobrisko.ini", std::ios::binary);
        ini << "stars=0\r\nmoon=0\r\n";
    }
};

// The first line of the title text of the first language in the shipped file.
std::string firsttitleline() {
    std::ifstream in("vaxobrisko.lng", std::ios::binary);
    std::string line;
    bool section = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == ';') continue;
        if (section) return line;
        section = !line.empty() && line[0] == '!';
    }
    return "";
}

// Rows from to end (not included) of the image, as a new image.
plat::imageref croprows(const plat::imageref& img, int from, int end) {
    const int w = plat::imagewidth(img), h = end - from;
    plat::imageref out = plat::createimage(w, h, 1, 0);
    std::uint8_t* dst = plat::lockimage(out);
    std::memcpy(dst, plat::imagepixels(img) + static_cast<std::size_t>(from) * w * 4, static_cast<std::size_t>(w) * h * 4);
    plat::unlockimage(out);
    return out;
}

// The text as the font draws it on black, with two black columns either side.
plat::imageref textpicture(const tbitmapfont& font, const std::string& text) {
    const int w = font.textwidth(text) + 4;
    plat::surface* alone = plat::createsurface(w, font.maxheight);
    plat::settarget(alone);
    plat::cls();
    font.draw(text, 2, 0);
    plat::imageref picture = plat::grabimage(0, 0, w, font.maxheight);
    plat::settarget(nullptr);
    plat::freesurface(alone);
    return picture;
}

}  // namespace

// F11 makes the canvas 640 x 480; the next start brings that window back and
// lays its canvas out for it (the frame's right line on the canvas's right
// edge, the picture as large as the canvas); F12 then gives 800 x 600 again.
TEST_F(titlegui, thenextstartlaysoutthecanvasthewindowbringsback) {
    key("F11");
    pause(400);
    key("Escape");
    ASSERT_EQ(waitexit(5000), 0);
    launch();
    pause(500);

    int x, y, w, h;
    geometry(x, y, w, h);
    ASSERT_EQ(w, 640);
    const int top = y + h - 480;  // the canvas under the menu bar
    for (int row : {50, 240, 400}) EXPECT_EQ(screenpixel(x + 639, top + row), 0xFFFFFF) << "row " << row;
    plat::imageref shot = screenshot(0);
    ASSERT_TRUE(shot);
    EXPECT_EQ(plat::imagewidth(shot), 640);
    EXPECT_EQ(plat::imageheight(shot), 480);

    key("F12");
    pause(500);
    geometry(x, y, w, h);
    EXPECT_EQ(w, 800);
    plat::imageref large = screenshot(1);
    ASSERT_TRUE(large);
    EXPECT_EQ(plat::imagewidth(large), 800);
    EXPECT_EQ(plat::imageheight(large), 600);
    EXPECT_EQ(screenpixel(x + 799, y + h - 300), 0xFFFFFF);
    key("Escape");
    EXPECT_EQ(waitexit(5000), 0);
}

// The real game opens on the title: the logo whole at its place under the
// frame's top lines, the first line of the title text typed under it; F3
// then shows the table under the level file's name.
TEST_F(titlegui, showsthelogoandthetypedtextthenf3thetable) {
    // The flights and pauses take about 4.2 s, the first line a step per 50 ms.
    const std::string line = firsttitleline();
    ASSERT_FALSE(line.empty());
    pause(4500 + 50 * static_cast<int>(line.size()) + 1000);
    plat::imageref title = screenshot(0);
    ASSERT_TRUE(title);

    // The logo's frames meet in the whole logo, its centre on (400, 40); its
    // top rows lie under the frame's lines, which end at row 4, its bottom
    // ones under the second logo, which starts at row 60.
    plat::imageref logo = plat::loadimage(dir_ + "/data/logo vaxo.png", 0);
    ASSERT_TRUE(logo);
    const int lx = 400 - plat::imagewidth(logo) / 2, ly = 40 - plat::imageheight(logo) / 2;
    const spot seen = findimage(title, croprows(logo, 5 - ly, 60 - ly));
    EXPECT_EQ(seen.x, lx);
    EXPECT_EQ(seen.y, 5);

    // The line as the game's font draws it, centred at y 110.
    tbitmapfont font;
    ASSERT_EQ(font.load("data\\font.png", 1), 1);
    const int black[4] = {0, 0, 0, 255};
    font.addoutline(black, 4, 0);
    const plat::imageref typed = textpicture(font, line);
    ASSERT_TRUE(typed);
    EXPECT_EQ(findimage(title, typed).x, 400 - font.textwidth(line) / 2 - 2);
    EXPECT_EQ(findimage(title, typed).y, 110);

    // The table, under the level file's name, centred at the top.
    key("F3");
    pause(400);
    plat::imageref table = screenshot(1);
    ASSERT_TRUE(table);
    const plat::imageref name = textpicture(font, "Default");
    EXPECT_EQ(findimage(table, name).x, 400 - font.textwidth("Default") / 2 - 2);
    EXPECT_EQ(findimage(table, name).y, 10);
    EXPECT_EQ(findimage(table, typed).x, -1);

    key("Escape");
    EXPECT_EQ(waitexit(5000), 0);
}
