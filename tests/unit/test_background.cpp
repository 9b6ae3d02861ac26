// The star field on its own: its bounds, a star's wrap at the right edge and
// its grey under whatever speeds a settings file may hold.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app.h"
#include "background.h"
#include "board.h"
#include "settings.h"

namespace {

class starfieldtest : public ::testing::Test {
protected:
    void SetUp() override {
        maincanvas.width = 800;
        maincanvas.height = 600;
        hudheight = 50;
        starminspeed = 0.05f;
        starmaxspeed = 1.0f;
    }
    void TearDown() override { makestars(0); }
};

}  // namespace

TEST_F(starfieldtest, makestarsbuildsfromnonetothelimit) {
    struct countcase {
        int asked, built;
    };
    const countcase cases[] = {{-5, 0}, {0, 0}, {3, 3}, {maxstars, maxstars}, {1000000, maxstars}};
    for (const auto& c : cases) {
        makestars(c.asked);
        EXPECT_EQ(static_cast<int>(starfield.size()), c.built) << c.asked;
    }
    makestars(2000);
    for (const tstar& star : starfield) {
        EXPECT_GE(star.x, 0.0f);
        EXPECT_LT(star.x, 800.0f);
        EXPECT_GE(star.y, 0.0f);
        EXPECT_LT(star.y, 550.0f);
        EXPECT_GE(star.speed, 0.05f);
        EXPECT_LT(star.speed, 1.05f);
    }
}

// A star exactly at the right edge stays; past it, it starts again at the
// left on a new row with a new speed.
TEST_F(starfieldtest, astarwrapsonlypasttherightedge) {
    tstar star;
    star.x = 799.5f;
    star.y = 100;
    star.speed = 0.5f;
    star.move();
    EXPECT_EQ(star.x, 800.0f);
    EXPECT_EQ(star.y, 100.0f);
    star.move();
    EXPECT_EQ(star.x, 0.0f);
    EXPECT_GE(star.speed, 0.05f);
    EXPECT_LT(star.speed, 1.05f);
    EXPECT_LT(star.y, 550.0f);
}

// A canvas no taller than the status bar leaves no room: the stars stand on
// row 0, and nothing draws from an inverted range.
TEST_F(starfieldtest, nocrashwithoutaplayarea) {
    for (int height : {50, 20, 0}) {
        maincanvas.height = height;
        makestars(50);
        scatterstars();
        for (tstar& star : starfield) {
            EXPECT_EQ(star.y, 0.0f) << height;
            star.x = 801;
            star.move();
            EXPECT_EQ(star.y, 0.0f) << height;
        }
    }
}

// Faster is brighter; speeds that make the formula meaningless give white.
TEST_F(starfieldtest, agreyforeveryspeedandrange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct greycase {
        float minspeed, maxspeed, speed;
        int grey;
    };
    const greycase cases[] = {
        {0.05f, 1.0f, 0.05f, 12},   // the slowest of the defaults
        {0.05f, 1.0f, 1.049f, 254}, // the fastest
        {0.05f, 1.0f, 3.0f, 255},   // past the range: clamped
        {0.05f, 1.0f, -1.0f, 0},    // below it: clamped
        {0.0f, 0.0f, 0.0f, 255},    // an empty range
        {-1.0f, 0.5f, 0.2f, 255},   // a negative one
        {nan, 1.0f, 0.5f, 255},
        {0.05f, inf, 0.5f, 255},
        {0.05f, 1.0f, nan, 255},
        {0.05f, 1.0f, inf, 255},
    };
    for (const auto& c : cases) {
        starminspeed = c.minspeed;
        starmaxspeed = c.maxspeed;
        EXPECT_EQ(stargrey(c.speed), c.grey) << c.minspeed << " " << c.maxspeed << " " << c.speed;
    }
}
