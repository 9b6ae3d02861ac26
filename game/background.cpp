#include "background.h"

#include <algorithm>
#include <cmath>

#include "app.h"
#include "board.h"
#include "editor.h"
#include "levelfile.h"
#include "pixels.h"
#include "platform/core.h"
#include "platform/draw.h"
#include "platform/files.h"
#include "resources.h"
#include "settings.h"
#include "textutil.h"

std::vector<tstar> starfield;
float moonx = 0;
float moony = 0;
float logoangle = 90.0f;

namespace {

constexpr float moondx = 0.4f;
constexpr float moondy = 0.5f;
constexpr float logostep = 0.05f;

// The height stars may take: a canvas no taller than the status bar leaves
// them on row 0 rather than drawing from an inverted range.
float playheight() {
    return static_cast<float>(std::max(maincanvas.height - hudheight, 0));
}

float randomrow() {
    return static_cast<float>(plat::rnd(0.0, playheight()));
}

float randomspeed() {
    return starminspeed + static_cast<float>(plat::rnd(0.0, starmaxspeed));
}

// value + step, kept within [0, period) the way the sky's motion wraps; a
// period of 0 (an empty canvas and image) leaves the value alone.
float advance(float value, float step, double period) {
    if (!(period > 0.0)) return value;
    return static_cast<float>(std::fmod(static_cast<double>(value + step), period));
}

}  // namespace

tstar::tstar() {
    x = static_cast<float>(plat::rnd(0.0, maincanvas.width));
    y = randomrow();
    speed = randomspeed();
}

int tstar::move() {
    x += speed;
    if (x > static_cast<float>(maincanvas.width)) {
        x = 0;
        y = randomrow();
        speed = randomspeed();
    }
    return 0;
}

int makestars(int n) {
    n = std::clamp(n, 0, maxstars);
    starfield.clear();
    starfield.shrink_to_fit();
    starfield.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) starfield.emplace_back();
    return 0;
}

int scatterstars() {
    for (tstar& star : starfield) {
        star.x = static_cast<float>(plat::rnd(0.0, maincanvas.width));
        star.y = randomrow();
    }
    return 0;
}

// A settings file may make the speed range empty, negative or not a number:
// every star is then drawn at full brightness.
int stargrey(float speed) {
    const double sum = static_cast<double>(starmaxspeed) + static_cast<double>(starminspeed);
    if (!(sum > 0.0) || !std::isfinite(sum)) return 255;
    const double g = static_cast<double>(speed) * (1.0 / sum) * 255.0;
    if (!std::isfinite(g)) return 255;
    return static_cast<int>(std::clamp(g, 0.0, 255.0));
}

int drawsky() {
    for (tstar& star : starfield) {
        const int g = stargrey(star.speed);
        plat::setcolor(g, g, g);
        plat::drawimage(starimage, star.x, star.y, 0);
        star.move();
    }
    plat::setcolor(255, 255, 255);
    if (showmoon == 0) return 0;
    const int mw = plat::imagewidth(moonimage), mh = plat::imageheight(moonimage);
    moonx = advance(moonx, moondx, 2.0 * maincanvas.width + mw);
    moony = advance(moony, moondy, 2.0 * maincanvas.height + mh);
    plat::drawimage(moonimage, moonx - static_cast<float>(mw), moony - static_cast<float>(mh), 0);
    return 0;
}

int drawauthorlogo() {
    const double alpha = std::max(std::cos(static_cast<double>(logoangle) * M_PI / 180.0) - 0.1, 0.0);
    plat::setalpha(static_cast<float>(alpha));
    const int y = maincanvas.height - 20 - hudheight - plat::imageheight(authorlogo);
    plat::drawimage(authorlogo, 20.0f, static_cast<float>(y), 0);
    plat::setalpha(1.0f);
    logoangle = advance(logoangle, logostep, 360.0);
    return 0;
}

int drawborder() {
    const int b = maincanvas.height - hudheight;
    plat::setcolor(128, 128, 128);
    drawframe(4, 4, maincanvas.width - 8, b - 8);
    plat::setcolor(255, 0, 0);
    plat::setlinewidth(3.0f);
    drawframe(3, 3, maincanvas.width - 4, b - 4);
    plat::setlinewidth(1.0f);
    plat::setcolor(255, 255, 255);
    drawframe(0, 0, maincanvas.width, b);
    return 0;
}

int drawlevelname() {
    // The file's name is the system's (UTF-8); the font draws the game's characters.
    std::string name = plat::shownpath(filebasename(levelpath, 0));
    if (editor.modified != 0) name += "*";
    mainfont.draw(name, maincanvas.centrex - mainfont.textwidth(name) / 2, 10);
    return 0;
}
