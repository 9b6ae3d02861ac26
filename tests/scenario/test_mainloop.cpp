// The start-up and the main loop, run for real on the headless backend.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "board.h"
#include "editor.h"
#include "game.h"
#include "intro.h"
#include "level.h"
#include "menus.h"
#include "platform/draw.h"
#include "platform/gui.h"
#include "resources.h"
#include "scenario.h"
#include "texts.h"

namespace {

// The number of presents and second ticks seen at a virtual time.
struct sample {
    int ms, presents, seconds;
};

}  // namespace

TEST(mainloop, pacesitspaintsandcountsseconds) {
    scenario game;
    std::vector<sample> samples;
    // Half-way between the second ticks, so that no sample races a tick.
    for (int ms = 500; ms < 10000; ms += 1000) {
        plat::headless::at(ms, [&samples, ms] {
            samples.push_back({ms, plat::presentcount(), secondtimer ? secondtimer->ticks() : -1});
        });
    }
    int start = plat::headless::clock();
    EXPECT_EQ(game.run(10000), 0);
    ASSERT_EQ(samples.size(), 10u);

    // 16 ms frames: 62 or 63 paints in every second.
    for (std::size_t i = 1; i < samples.size(); ++i) {
        int paints = samples[i].presents - samples[i - 1].presents;
        EXPECT_GE(paints, 60) << "at " << samples[i].ms;
        EXPECT_LE(paints, 64) << "at " << samples[i].ms;
    }
    EXPECT_GE(samples[0].presents, 30);
    EXPECT_LE(samples[0].presents, 33);
    // One tick of the game clock per second since it started.
    for (const auto& s : samples) EXPECT_EQ(s.seconds, (s.ms - start) / 1000) << "at " << s.ms;
    EXPECT_EQ(secondtimer->ticks(), 10);
    EXPECT_EQ(frametimer->hertz, 60);
    EXPECT_EQ(secondtimer->hertz, 1);
}

TEST(mainloop, showsthewindowcentredwithan800x600canvas) {
    scenario game;
    bool shownbeforeclose = false;
    plat::headless::at(500, [&shownbeforeclose] {
        shownbeforeclose = plat::headless::windowshown(plat::headless::mainwindow());
    });
    EXPECT_EQ(game.run(1000), 0);
    EXPECT_TRUE(shownbeforeclose);

    plat::gadget* window = plat::headless::mainwindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, mainwindow.gadget);
    EXPECT_EQ(plat::headless::windowtitle(window), "Vaxo Brisko 1.0c by Halvek");
    EXPECT_EQ(plat::apptitle(), "Vaxo Brisko 1.0c by Halvek");
    EXPECT_EQ(maincanvas.width, 800);
    EXPECT_EQ(maincanvas.height, 600);
    EXPECT_EQ(plat::clientwidth(maincanvas.gadget), 800);
    EXPECT_EQ(plat::clientheight(maincanvas.gadget), 600);
    EXPECT_EQ(mainwindow.focusgadget, maincanvas.gadget);
    int x, y, w, h;
    plat::headless::windowshape(window, x, y, w, h);
    EXPECT_EQ(w, mainwindow.w);
    EXPECT_EQ(h, mainwindow.h);
    EXPECT_EQ(x, (1280 - w) / 2);
    EXPECT_EQ(y, (1024 - h) / 2);
    EXPECT_GT(w, 800);
    EXPECT_GT(h, 600);
}

TEST(mainloop, paintsclearthecanvastoblack) {
    scenario game;
    // The title's logo at rest, clear of the places looked at.
    plat::headless::at(1, [] {
        darksky();
        intro.phase = INTRO_COMPLETE;
    });
    // Something drawn between frames is gone by the next paint.
    plat::headless::at(500, [] {
        plat::setcolor(255, 255, 255);
        plat::drawrect(0, 0, 800, 600);
        plat::setcolor(255, 255, 255);
    });
    EXPECT_EQ(game.run(600), 0);
    maincanvas.select();
    int r, g, b;
    // (6, 6): inside the play area's frame.
    for (auto [x, y] : {std::pair{6, 6}, std::pair{400, 300}, std::pair{799, 599}}) {
        plat::readpixel(x, y, r, g, b);
        EXPECT_EQ(r + g + b, 0) << x << "," << y;
    }
}

TEST(mainloop, altxendstheloop) {
    scenario game;
    int endedat = -1;
    plat::headless::keydown(700, 88, plat::MOD_ALT);
    plat::headless::at(800, [&endedat] { endedat = plat::headless::clock(); });
    EXPECT_EQ(game.run(-1), 0);
    EXPECT_EQ(endedat, -1);  // the loop ended at Alt+X, before 800 ms
    EXPECT_GE(plat::headless::clock(), 700);
    EXPECT_LT(plat::headless::clock(), 800);
    EXPECT_EQ(screenstate, SCREEN_NONE);
}

TEST(mainloop, xwithoutexactlyaltdoesnotend) {
    scenario game;
    plat::headless::keydown(300, 88, plat::MOD_ALT | plat::MOD_SHIFT);
    plat::headless::keyup(320, 88, plat::MOD_ALT | plat::MOD_SHIFT);
    plat::headless::presskey(400, 88, 0, 'x');
    EXPECT_EQ(game.run(1000), 0);
    EXPECT_GE(plat::headless::clock(), 1000);
}

TEST(mainloop, closeboxendstheloopatthatpass) {
    scenario game;
    EXPECT_EQ(game.run(250), 0);
    EXPECT_GE(plat::headless::clock(), 250);
    EXPECT_LE(plat::headless::clock(), 252);
}

TEST(mainloop, activationdropswaitingclicks) {
    scenario game;
    int downsleft = -1;
    plat::headless::at(400, [] {
        plat::event activate;
        activate.id = plat::EV_WINDOWACTIVATE;
        activate.source = mainwindow.gadget;
        plat::emitevent(activate);
        plat::event down;
        down.id = plat::EV_MOUSEDOWN;
        down.source = maincanvas.gadget;
        down.data = 1;
        plat::emitevent(down);
        plat::emitevent(down);
    });
    plat::headless::at(450, [&downsleft] {
        downsleft = 0;
        for (int i = 0; i < plat::queuedevents(); ++i) {
            if (plat::queuedevent(i).id == plat::EV_MOUSEDOWN) ++downsleft;
        }
    });
    EXPECT_EQ(game.run(500), 0);
    EXPECT_EQ(downsleft, 0);
}

// A held key repeats through the per-pass work of the play, editor and
// high-score screens only; the key goes through the input tracker either way.
struct repeatcase {
    int screen;
    bool repeats;
};

void PrintTo(const repeatcase& c, std::ostream* out) { *out << "screen " << c.screen; }

class heldkey : public ::testing::TestWithParam<repeatcase> {};

TEST_P(heldkey, repeatsonlywherethescreenwantsit) {
    scenario game;
    const int screen = GetParam().screen;
    int repeatkey = -1, nextrepeat = -1;
    plat::headless::at(50, [screen] { screenstate = screen; });
    // Scroll Lock: no screen acts on it, so each stays on screen while it is held.
    constexpr int key = 145;
    plat::headless::keydown(100, key);
    plat::headless::at(900, [&repeatkey, &nextrepeat] {
        repeatkey = maininput.repeatkey;
        nextrepeat = maininput.nextrepeat;
        screenstate = SCREEN_TITLE;
    });
    EXPECT_EQ(game.run(1000), 0);
    EXPECT_EQ(repeatkey, key);
    if (GetParam().repeats) {
        // First repeat 300 ms after the key went down, then every 50 ms.
        EXPECT_GT(nextrepeat, 850);
    } else {
        EXPECT_LT(nextrepeat, 450);
    }
}

INSTANTIATE_TEST_SUITE_P(screens, heldkey,
                         ::testing::Values(repeatcase{SCREEN_TITLE, false}, repeatcase{SCREEN_EDITOR, true},
                                           repeatcase{SCREEN_PLAY, true}, repeatcase{SCREEN_HIGHSCORES, true},
                                           repeatcase{SCREEN_KEYS, false}),
                         [](const ::testing::TestParamInfo<repeatcase>& info) {
                             return "screen" + std::to_string(info.param.screen);
                         });

TEST(mainloop, windowresizereachescanvasandwindow) {
    scenario game;
    int canvasw = 0, canvash = 0, centrex = 0, clientw = 0, outerw = 0;
    plat::headless::resizewindow(400, 640, 480);
    plat::headless::at(450, [&] {
        canvasw = maincanvas.width;
        canvash = maincanvas.height;
        centrex = maincanvas.centrex;
        clientw = mainwindow.clientw;
        outerw = mainwindow.w;
    });
    EXPECT_EQ(game.run(500), 0);
    EXPECT_EQ(canvasw, 640);
    EXPECT_EQ(canvash, 480);
    EXPECT_EQ(centrex, 320);
    EXPECT_EQ(clientw, 640);
    int x, y, w, h;
    plat::headless::windowshape(mainwindow.gadget, x, y, w, h);
    EXPECT_EQ(outerw, w);
}

// ---------------------------------------------------------------- pass steps

namespace {

// The start-up alone; the test then runs the passes itself, so that it can look
// at the state between two passes.
bool startonly() {
    char arg0[] = "vaxobrisko";
    char* argv[] = {arg0, nullptr};
    return startgame(1, argv) == 0;
}

// A working level with one block in its top-left cell and the player on a
// safe cell in the middle, on the play screen.
void playoneblock() {
    tlevel l;
    l.cells[0][0] = 1;
    l.cells[6][6] = CELL_SAFE;
    l.start[0] = 6;
    l.start[1] = 6;
    levels.assign(1, l);
    copylevel(editor.worklevel, levels[0]);
    game.newgame();
    screenstate = SCREEN_PLAY;
}

bool anylit(int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            int r = 0, g = 0, b = 0;
            plat::readpixel(x, y, r, g, b);
            if (r + g + b != 0) return true;
        }
    return false;
}

// Runs passes until the virtual clock reaches ms.
void passesuntil(int ms) {
    while (plat::headless::clock() < ms) mainpass();
}

}  // namespace

// Which screens show the play picture and which the two small logos (the
// screens' own drawing comes with the screens).
struct paintcase {
    int screen;
    bool board, logos;
};

void PrintTo(const paintcase& c, std::ostream* out) { *out << "screen " << c.screen; }

class painttable : public ::testing::TestWithParam<paintcase> {};

TEST_P(painttable, eachscreendrawsitspartsoftheplaypicture) {
    scenario run;
    ASSERT_TRUE(startonly());
    darksky();
    // The title's logo at rest, clear of the places looked at.
    intro.phase = INTRO_COMPLETE;
    playoneblock();
    screenstate = GetParam().screen;
    const int from = plat::presentcount();
    while (plat::presentcount() < from + 3) mainpass();
    const int lw = plat::imagewidth(logovaxo) / 2, lh = plat::imageheight(logovaxo) / 2;
    EXPECT_EQ(anylit(10, 10, 10 + lw, 10 + lh), GetParam().logos);
    EXPECT_EQ(anylit(originx, originy, originx + cellwidth - 1, originy + cellheight - 1), GetParam().board);
    // Every paint leaves the drawing state as the next one expects it.
    int r = 0, g = 0, b = 0;
    float sx = 0, sy = 0;
    plat::getcolor(r, g, b);
    plat::getscale(sx, sy);
    EXPECT_EQ(r + g + b, 3 * 255);
    EXPECT_EQ(plat::getalpha(), 1.0f);
    EXPECT_EQ(sx, 1.0f);
    EXPECT_EQ(sy, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(screens, painttable,
                         ::testing::Values(paintcase{SCREEN_TITLE, false, false}, paintcase{SCREEN_EDITOR, true, true},
                                           paintcase{SCREEN_PLAY, true, true},
                                           paintcase{SCREEN_HIGHSCORES, false, true},
                                           paintcase{SCREEN_KEYS, false, true}),
                         [](const ::testing::TestParamInfo<paintcase>& info) {
                             return "screen" + std::to_string(info.param.screen);
                         });

// A tick of the game clock runs the level clock in the pass it arrives in,
// whether that pass paints (a frame was due) or takes it as input.
TEST(mainloop, everysecondtickrunsthelevelclockpaintornot) {
    scenario run;
    ASSERT_TRUE(startonly());
    playoneblock();
    const int stop = plat::headless::clock() + 12500;
    int painted = 0, plain = 0;
    while (plat::headless::clock() < stop) {
        const int before = editor.worklevel.time, presents = plat::presentcount();
        mainpass();
        const plat::event& ev = plat::currentevent();
        if (ev.id == plat::EV_TIMERTICK && secondtimer->issource(ev)) {
            ++(plat::presentcount() != presents ? painted : plain);
            EXPECT_EQ(editor.worklevel.time, before - 1) << "at " << plat::headless::clock();
        } else {
            EXPECT_EQ(editor.worklevel.time, before) << "at " << plat::headless::clock();
        }
    }
    EXPECT_EQ(painted + plain, 12);
    EXPECT_GT(painted, 0);
    EXPECT_GT(plain, 0);
}

// The pass that hands the canvas its new size also places the board and the
// status-bar columns for it, before any paint at the new size.
TEST(mainloop, aresizerelaysoutboardandstatusbarinthesamepass) {
    scenario run;
    ASSERT_TRUE(startonly());
    playoneblock();
    const int now = plat::headless::clock();
    plat::headless::resizewindow(now + 50, 1024, 768);
    while (maincanvas.width != 1024 && plat::headless::clock() < now + 500) mainpass();
    ASSERT_EQ(maincanvas.width, 1024);
    EXPECT_EQ(plat::currentevent().id, plat::EV_WINDOWSIZE);
    EXPECT_EQ(originx, 512 - 6 * cellwidth);
    EXPECT_EQ(originy, 384 - 6 * cellheight - hudheight / 2);
    EXPECT_EQ(hudx[2], 1024 - mainfont.maxwidth * static_cast<int>(texts[TEXT_TIME].size() + 3));
    EXPECT_EQ(hudx[1], 150 + (hudx[2] - 150) / 2);
    passesuntil(now + 600);
}

// The close box and Alt+X end even a running game at the end of that pass,
// with the "ask before ending a game" option on: no question, and the
// configuration file is written.
class closing : public ::testing::TestWithParam<bool> {};

TEST_P(closing, endsarunninggamewithoutaquestion) {
    const bool altx = GetParam();
    scenario run;
    bool playing = false;
    plat::headless::at(300, [&playing] {
        playoneblock();
        mainmenu.setstate(OPT_WARNENDGAME, 1);
        playing = true;
    });
    if (altx) {
        plat::headless::keydown(700, 88, plat::MOD_ALT);
    } else {
        plat::headless::closewindow(700);
    }
    EXPECT_EQ(run.run(-1), 0);
    EXPECT_TRUE(playing);
    EXPECT_GE(plat::headless::clock(), 700);
    EXPECT_LE(plat::headless::clock(), 702);
    EXPECT_EQ(screenstate, SCREEN_NONE);
    EXPECT_EQ(game.playstate, PLAY_PLAYING);
    EXPECT_TRUE(plat::headless::boxes().empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(run.configfile()));
}

INSTANTIATE_TEST_SUITE_P(ways, closing, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("altx") : std::string("closebox");
                         });

// Key repeat settings that make no sense (below 0, or so large that the sums
// run past the clock's range) never stop the loop: a key held in the editor
// past the delay, then Esc, ends the game normally and writes the
// configuration file.
struct inicase {
    const char* name;
    const char* text;
};

void PrintTo(const inicase& c, std::ostream* out) { *out << c.name; }

class hostilerepeat : public ::testing::TestWithParam<inicase> {};

TEST_P(hostilerepeat, heldkeythenescendsthegame) {
    scenario run;
    run.limitms = 20000;
    writefile(run.path("vaxobrisko.ini"), GetParam().text);
    plat::headless::at(100, [] { postcommand(CMD_EDITOR); });
    bool editing = false;
    plat::headless::at(200, [&editing] { editing = screenstate == SCREEN_EDITOR; });
    plat::headless::keydown(300, plat::KEY_RIGHT);
    plat::headless::presskey(1500, plat::KEY_ESCAPE);
    EXPECT_EQ(run.run(-1), 0);
    EXPECT_TRUE(editing);
    EXPECT_LE(plat::headless::clock(), 1510);
    EXPECT_TRUE(std::filesystem::is_regular_file(run.configfile()));
}

INSTANTIATE_TEST_SUITE_P(settings, hostilerepeat,
                         ::testing::Values(inicase{"rateminus1", "stars=0\nrate=-1\n"},
                                           inicase{"ratelargest", "stars=0\nrate=2147483647\n"},
                                           inicase{"negativedelayandrate", "stars=0\ndelay=-300\nrate=-50\n"}),
                         [](const ::testing::TestParamInfo<inicase>& info) { return std::string(info.param.name); });
