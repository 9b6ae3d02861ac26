// The start-up and the main loop, run for real on the headless backend.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/gui.h"
#include "scenario.h"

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
    // Something drawn between frames is gone by the next paint.
    plat::headless::at(500, [] {
        plat::setcolor(255, 255, 255);
        plat::drawrect(0, 0, 800, 600);
        plat::setcolor(255, 255, 255);
    });
    EXPECT_EQ(game.run(600), 0);
    maincanvas.select();
    int r, g, b;
    for (auto [x, y] : {std::pair{0, 0}, std::pair{400, 300}, std::pair{799, 599}}) {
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
    plat::headless::keydown(100, 37);
    plat::headless::at(900, [&repeatkey, &nextrepeat] {
        repeatkey = maininput.repeatkey;
        nextrepeat = maininput.nextrepeat;
        screenstate = SCREEN_TITLE;
    });
    EXPECT_EQ(game.run(1000), 0);
    EXPECT_EQ(repeatkey, 37);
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
