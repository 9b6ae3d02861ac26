// The pictures of the title and of what lies behind and over every screen,
// read from the back buffer: the logo at rest, the play area's frame, a
// star's grey, the moon's drift and the author logo's pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "backbuffer.h"
#include "background.h"
#include "board.h"
#include "intro.h"
#include "menus.h"
#include "platform/draw.h"
#include "resources.h"
#include "scenario.h"
#include "settings.h"

namespace {

namespace hl = plat::headless;

int opacity(const plat::imageref& img, int ix, int iy) {
    return plat::imagepixels(img, 0)[(iy * plat::imagewidth(img) + ix) * 4 + 3];
}

// Pixels of the image that differ from the back buffer with its top-left
// corner at (x, y), below the frame's lines (which run over the top five
// rows); only fully opaque pixels when opaqueonly.
int mismatches(const plat::imageref& img, int x, int y, bool opaqueonly) {
    int bad = 0;
    for (int iy = std::max(0, 5 - y); iy < plat::imageheight(img); ++iy)
        for (int ix = 0; ix < plat::imagewidth(img); ++ix) {
            if (opaqueonly && opacity(img, ix, iy) != 255) continue;
            if (!near(pixel(x + ix, y + iy), imagecolour(img, ix, iy), 2)) ++bad;
        }
    return bad;
}

// Runs check after each paint, numbered from 1 at the first paint of the
// program; the hook lives for the rest of the process, as the test does.
void everypaint(std::function<void(int)> check) {
    static std::function<void(int)> current;
    static int paints = 0;
    current = std::move(check);
    plat::addfliphook(
        [](void*) {
            ++paints;
            if (current) current(paints);
        },
        nullptr, 1000);
}

}  // namespace

// The three frames at rest are the whole logo at its place, the centres of
// the frames on y 40; the second logo joins under it from phase 4 on.
TEST(sky, thetitlelogosstandattheirplaces) {
    scenario s;
    hl::at(1, [] {
        darksky();
        intro.lines = {};
    });
    int checked3 = 0, checked4 = 0;
    everypaint([&](int) {
        const int fw = plat::imagewidth(logovaxo) / 3;
        const int x = maincanvas.centrex - fw - fw / 2, y = 40 - plat::imageheight(logovaxo) / 2;
        const int bx = maincanvas.centrex - plat::imagewidth(logobrisko) / 2;
        if (intro.phase == INTRO_PAUSE1 && intro.ticks >= 20 && checked3 == 0) {
            checked3 = 1;
            EXPECT_EQ(mismatches(logovaxo, x, y, false), 0);
            // Under the logo: nothing yet.
            for (int row = y + plat::imageheight(logovaxo); row < 60 + plat::imageheight(logobrisko); ++row)
                EXPECT_EQ(pixel(maincanvas.centrex, row), (rgb{0, 0, 0})) << row;
        }
        if (intro.phase == INTRO_PAUSE2 && intro.ticks >= 20 && checked4 == 0) {
            checked4 = 1;
            EXPECT_EQ(mismatches(logobrisko, bx, 60, true), 0);
        }
    });
    EXPECT_EQ(s.run(4500), 0);
    EXPECT_EQ(checked3, 1);
    EXPECT_EQ(checked4, 1);
}

// Three lines frame the play area: white on its edge, red three pixels wide
// inside it, and grey, which the red covers on the top and left.
TEST(sky, theframeoftheplayarea) {
    scenario s;
    hl::at(1, [] {
        darksky();
        intro.phase = INTRO_COMPLETE;
    });
    int checked = 0;
    hl::at(500, [&] {
        checked = 1;
        const int w = maincanvas.width, b = maincanvas.height - hudheight;
        const rgb white{255, 255, 255}, red{255, 0, 0}, grey{128, 128, 128}, black{0, 0, 0};
        // Across the middle of the left and right edges, and down the top
        // and bottom ones left of the logo.
        const rgb across[] = {white, black, red, red, red, black};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(pixel(i, 300), across[i]) << "left " << i;
            EXPECT_EQ(pixel(200, i), across[i]) << "top " << i;
        }
        const rgb back[] = {white, red, red, black, grey, black};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(pixel(w - 1 - i, 300), back[i]) << "right " << i;
            EXPECT_EQ(pixel(200, b - 1 - i), back[i]) << "bottom " << i;
        }
        EXPECT_EQ(pixel(200, b), black) << "the status bar";
    });
    EXPECT_EQ(s.run(600), 0);
    EXPECT_EQ(checked, 1);
}

// A star is tinted grey by its speed: the fastest of the range white, the
// slowest dim; a speed past the range stays white.
struct greycase {
    float speed;
    int grey;
};

class stargreys : public ::testing::TestWithParam<greycase> {};

TEST_P(stargreys, astarsgreyfollowsitsspeed) {
    const greycase c = GetParam();
    scenario s;
    hl::at(1, [] {
        darksky();
        intro.phase = INTRO_COMPLETE;
        intro.lines = {};
    });
    // The star stands at (100, 300) at every paint: put back after its move.
    hl::at(100, [c] {
        starfield.assign(1, tstar{});
        starfield[0].speed = c.speed;
    });
    everypaint([](int) {
        if (starfield.size() == 1) {
            starfield[0].x = 100;
            starfield[0].y = 300;
        }
    });
    rgb seen{};
    hl::at(300, [&] { seen = pixel(100, 300); });
    EXPECT_EQ(s.run(400), 0);
    const int hx = static_cast<int>(plat::imagehandlex(starimage)), hy = static_cast<int>(plat::imagehandley(starimage));
    EXPECT_TRUE(near(seen, imagecolour(starimage, hx, hy, {c.grey, c.grey, c.grey}), 2))
        << seen[0] << " for grey " << c.grey;
}

// The default range: speeds from 0.05 to 1.05 (not included).
INSTANTIATE_TEST_SUITE_P(sky, stargreys,
                         ::testing::Values(greycase{0.05f, 12}, greycase{0.525f, 127}, greycase{1.0f, 242},
                                           greycase{2.0f, 255}),
                         [](const auto& info) { return "grey" + std::to_string(info.param.grey); });

// The moon drifts 0.4 to the right and 0.5 down per paint and is drawn with
// its bottom-right corner at its position; stars and moon move only as
// they are painted.
TEST(sky, themoonafternpaints) {
    scenario s;
    int start = -1;
    float x0 = 0, y0 = 0;
    hl::at(100, [&] {
        darksky();
        showmoon = 1;
        moonx = 500;
        moony = 400;
        x0 = moonx;
        y0 = moony;
        start = plat::presentcount();
    });
    float x = 0, y = 0;
    int n = 0;
    rgb centre{};
    hl::at(1100, [&] {
        n = plat::presentcount() - start;
        x = moonx;
        y = moony;
        centre = pixel(static_cast<int>(std::floor(x)) - 42, static_cast<int>(std::floor(y)) - 42);
    });
    EXPECT_EQ(s.run(1200), 0);
    ASSERT_GT(n, 50);
    float wantx = x0, wanty = y0;
    for (int i = 0; i < n; ++i) {
        wantx += 0.4f;
        wanty += 0.5f;
    }
    EXPECT_FLOAT_EQ(x, wantx);
    EXPECT_FLOAT_EQ(y, wanty);
    EXPECT_TRUE(near(centre, imagecolour(moonimage, 42, 42), 24));
}

// Past its period (twice the canvas and once the image) the moon starts
// again beyond the top and left edges.
TEST(sky, themoonwrapsatitsperiod) {
    scenario s;
    float x = -1, y = -1;
    bool placed = false;
    hl::at(100, [&] {
        darksky();
        showmoon = 1;
        moonx = static_cast<float>(2 * maincanvas.width + plat::imagewidth(moonimage)) - 0.1f;
        moony = 1;
        placed = true;
    });
    everypaint([&](int) {
        if (x < 0 && placed) {
            x = moonx;
            y = moony;
        }
    });
    EXPECT_EQ(s.run(200), 0);
    EXPECT_NEAR(x, 0.3f, 0.01f);
    EXPECT_FLOAT_EQ(y, 1.5f);
}

// The author logo pulses: invisible at the start, at alpha 0.9 at paint 5400
// (half a turn of 0.05 degrees a paint from 90 degrees on).
TEST(sky, theauthorlogopulses) {
    scenario s;
    s.limitms = 30 * 60 * 1000;
    // The key-assignment screen draws nothing near the logo, and stays.
    hl::at(1, [] {
        darksky();
        runcommand(CMD_KEYS);
    });
    int firstlit = -1, mismatched = -1, first = 0;
    everypaint([&](int n) {
        // The first paint after the switch to the quiet screen.
        if (first == 0 && screenstate == SCREEN_KEYS) first = n;
        const int x = 20, y = maincanvas.height - 20 - hudheight - plat::imageheight(authorlogo);
        if (n == first || n == 5400) {
            int lit = 0, bad = 0;
            for (int iy = 0; iy < plat::imageheight(authorlogo); ++iy)
                for (int ix = 0; ix < plat::imagewidth(authorlogo); ++ix) {
                    const rgb p = pixel(x + ix, y + iy);
                    if (p != rgb{0, 0, 0}) ++lit;
                    if (!near(p, imagecolour(authorlogo, ix, iy, {255, 255, 255}, 0.9), 2)) ++bad;
                }
            if (n == first) firstlit = lit;
            if (n == 5400) mismatched = bad;
        }
        if (n == 5400) screenstate = SCREEN_NONE;
    });
    EXPECT_EQ(s.run(-1), 0);
    EXPECT_LE(first, 3);
    EXPECT_EQ(firstlit, 0);
    EXPECT_EQ(mismatched, 0);
}
