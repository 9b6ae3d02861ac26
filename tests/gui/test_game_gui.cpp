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

// Makes the level list the game finds at start in the folder.
void writestartlevels(const std::string& dir, const std::vector<tlevel>& list) {
    levels = list;
    fs::create_directories(fs::path(dir) / "levels");
    plat::atomicfile file(dir + "/levels/Default.lvl");
    ASSERT_NE(file.out(), nullptr);
    ASSERT_NE(writelevelfile(*file.out()), 0);
    ASSERT_TRUE(file.commit());
}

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
        ASSERT_NO_FATAL_FAILURE(writestartlevels(dir_, {row}));
        ASSERT_NO_FATAL_FAILURE(prepare());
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

    // The settings file, in place of the shipped one.
    void writesettings(const std::string& text) {
        std::ofstream ini(dir_ + "/vaxobrisko.ini", std::ios::binary);
        ini << text;
    }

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
    void prepare() override { writesettings("stars=0\r\nmoon=0\r\n"); }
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

namespace {

// The editor on one row of cells under a dark sky: a safe block on the first
// (the board's only one: the palette's lies below it), holes after it; the
// start, the target and the cursor on the last cell, or where a test says.
class editorgui : public gamegui {
protected:
    int width_ = 6;
    int startx_ = 5;

    void prepare() override {
        tlevel row;
        row.cells.assign(static_cast<std::size_t>(width_), {CELL_HOLE});
        row.cells[0][0] = CELL_SAFE;
        row.start[0] = row.target[0] = startx_;
        writestartlevels(dir_, {row});
        writesettings("stars=0\r\nmoon=0\r\n");
    }
    // Where the board's first cell and the piece images show.
    struct board {
        spot origin;
        int pitch = 0;
        plat::imageref player, one;
    };
    // F4 into the editor (and Enter into walk mode); the board as the first
    // screenshot then shows it.
    board openeditor(bool walk) {
        key("F4");
        pause(400);
        if (walk) {
            key("Return");
            pause(200);
        }
        const plat::imageref picture = screenshot(0);
        board b;
        b.player = plat::loadimage(dir_ + "/data/piece vaxo.png", 0);
        b.one = plat::loadimage(dir_ + "/data/piece 1.png", 0);
        plat::imageref safe = plat::loadimage(dir_ + "/data/piece safe.png", 0);
        if (!picture || !b.player || !b.one || !safe) return b;
        b.origin = findimage(picture, safe);
        b.pitch = plat::imagewidth(b.player) + 1;
        return b;
    }
    // Waits until no window but the game's shows its title.
    void waitboxclosed(const std::string& title) {
        const auto closed = clock_t_::now() + std::chrono::seconds(10);
        while (!otherwindow(title, wid_, 0).empty() && clock_t_::now() < closed) pause(50);
        pause(300);
    }
    // Moves the pointer to a canvas point (the canvas lies under the menu bar).
    void pointto(int x, int y) {
        int wx, wy, w, h;
        geometry(wx, wy, w, h);
        shell("xdotool mousemove --window " + wid_ + " " + std::to_string(x) + " " + std::to_string(y + h - 600));
        pause(150);
    }
};

}  // namespace

// The left button held on the board through Ctrl+D's question and released
// while it is open, then Cancel: the pointer moving on paints nothing more.
TEST_F(editorgui, buttonreleasedinaquestionpaintsonecell) {
    const board b = openeditor(false);
    ASSERT_GE(b.origin.x, 0) << "no board in the picture";
    const int middle = b.pitch / 2;

    pointto(b.origin.x + b.pitch + middle, b.origin.y + middle);
    shell("xdotool mousedown 1");
    pause(300);
    key("ctrl+d");
    const std::string box = otherwindow(gametitle, wid_, 5000);
    ASSERT_FALSE(box.empty()) << "no question";
    pause(300);
    shell("xdotool mouseup 1");
    pause(300);
    shell("xdotool windowfocus --sync " + box + " 2>/dev/null");
    pause(150);
    key("Escape");
    waitboxclosed(gametitle);
    for (int c = 2; c <= 4; ++c) pointto(b.origin.x + c * b.pitch + middle, b.origin.y + middle);
    shell("xdotool windowfocus --sync " + wid_ + " 2>/dev/null");
    pause(300);

    plat::imageref after = screenshot(1);
    ASSERT_TRUE(after);
    EXPECT_TRUE(imageat(after, b.one, b.origin.x + b.pitch, b.origin.y)) << "the pressed cell is not painted";
    for (int c = 2; c <= 4; ++c)
        EXPECT_FALSE(imageat(after, b.one, b.origin.x + c * b.pitch, b.origin.y)) << "cell " << c;
    key("Escape");
    EXPECT_EQ(waitexit(5000), 0);
}

namespace {

// Twelve cells, the cursor on the second.
class walkgui : public editorgui {
protected:
    walkgui() {
        width_ = 12;
        startx_ = 1;
    }
};

}  // namespace

// Right held in walk mode until it repeats, F5, Right released while the save
// requester is open, which is then closed with no key (a key-up reaching the
// game afterwards would end the repeat anyway): the cursor stays where it
// was and does not run on to the board's edge.
TEST_F(walkgui, keyreleasedinarequesterwalksnomore) {
    const board b = openeditor(true);
    ASSERT_GE(b.origin.x, 0) << "no board in the picture";

    shell("xdotool keydown Right");
    pause(450);
    key("F5");
    const std::string requester = otherwindow("Leveldatei speichern", wid_, 5000);
    ASSERT_FALSE(requester.empty()) << "no requester";
    pause(300);
    shell("xdotool keyup Right");
    pause(300);
    ASSERT_TRUE(askwindowtoclose(requester));
    waitboxclosed("Leveldatei speichern");
    pause(1500);  // time enough for a runaway cursor to reach the edge

    shell("xdotool windowfocus --sync " + wid_ + " 2>/dev/null");
    plat::imageref after = screenshot(1);
    ASSERT_TRUE(after);
    const spot cursor = findimage(after, b.player);
    ASSERT_GE(cursor.x, 0) << "no cursor in the picture";
    EXPECT_EQ(cursor.y, b.origin.y);
    EXPECT_GT(cursor.x, b.origin.x + b.pitch) << "the held key did not move the cursor";
    EXPECT_LT(cursor.x, b.origin.x + 11 * b.pitch) << "the cursor ran on to the edge";
    key("Escape");
    EXPECT_EQ(waitexit(5000), 0);
}

namespace {

// Key repeat settings that make no sense, in place of the shipped ones.
class hostilerepeatgui : public gamegui, public ::testing::WithParamInterface<const char*> {
protected:
    void prepare() override { writesettings(GetParam()); }
};

}  // namespace

// A key held in the editor past the repeat delay, then Esc: the game ends
// normally and writes its configuration file.
TEST_P(hostilerepeatgui, heldkeyineditorthenescends) {
    const std::string config = dir_ + "/vaxobrisko.cfg";
    ASSERT_FALSE(fs::exists(config));
    key("F4");
    pause(400);
    shell("xdotool keydown Right");
    pause(1000);
    key("Escape");
    const int code = waitexit(5000);
    shell("xdotool keyup Right");
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fs::exists(config));
}

const char* const hostilenames[] = {"rateminus1", "ratelargest", "negativedelayandrate"};

INSTANTIATE_TEST_SUITE_P(settings, hostilerepeatgui,
                         ::testing::Values("rate=-1\r\n", "rate=2147483647\r\n", "delay=-300\r\nrate=-50\r\n"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(hostilenames[info.index]);
                         });
