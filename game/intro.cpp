#include "intro.h"

#include <algorithm>
#include <cstddef>

#include "app.h"
#include "board.h"
#include "game.h"
#include "highscorescreen.h"
#include "menus.h"
#include "platform/core.h"
#include "platform/draw.h"
#include "resources.h"
#include "sounds.h"
#include "texts.h"
#include "textutil.h"

tintro intro;

namespace {

constexpr int KEY_ENTER = 13;
constexpr int KEY_SPACE = 32;
constexpr int KEY_LEFT = 37;
constexpr int KEY_DOWN = 40;

constexpr int flightticks = 50;   // a frame's flight ends at the paint that sees this many ticks
constexpr int pauseticks = 50;    // a pause ends at the paint that sees more
constexpr int typingticks = 2;    // a typing step at the paint that sees more
constexpr int logoy = 40;         // the centres of the logo frames
constexpr int texttop = 110;      // the first line of the title text
constexpr int showseconds = 15;   // the complete text stands this long before the table

// Characters typed without the typing sound.
const std::string silentchars = "e E";

int framewidth() {
    return plat::imagewidth(logovaxostrip);
}

// Row i of the title text, centred.
void drawline(int i, const std::string& text) {
    const int x = maincanvas.centrex - mainfont.textwidth(text) / 2;
    mainfont.draw(text, x, texttop + i * mainfont.maxheight);
}

}  // namespace

int tintro::reset() {
    playsound(sndzoom);
    phase = INTRO_FLIGHT1;
    ticks = 0;
    chars = 0;
    line = 0;
    offset = -framewidth();
    return 0;
}

int tintro::drawanimation() {
    const int fw = framewidth();
    const float cx = static_cast<float>(maincanvas.centrex);
    // The frames already in place: together the whole logo, centred.
    const int placed = std::min(phase, 3);
    for (int k = 0; k < placed; ++k)
        plat::drawimage(logovaxostrip, cx + static_cast<float>((k - 1) * fw), static_cast<float>(logoy), k);

    switch (phase) {
    case INTRO_FLIGHT1:
    case INTRO_FLIGHT2:
    case INTRO_FLIGHT3:
        if (ticks >= flightticks) {
            // The landed frame is missing for this one paint.
            if (phase != INTRO_FLIGHT3) playsound(sndzoom);
            ++phase;
            ticks = 0;
            offset += fw;
        } else {
            const float s = (1.0f - static_cast<float>(ticks) / 50.0f) * 50.0f;
            plat::setscale(s, s);
            plat::drawimage(logovaxostrip, cx + static_cast<float>(offset),
                            static_cast<float>((flightticks - ticks) * 3 + logoy), phase);
            plat::setscale(1.0f, 1.0f);
        }
        break;
    case INTRO_PAUSE1:
        if (ticks > pauseticks) {
            playsound(sndgameover);
            phase = INTRO_PAUSE2;
            ticks = 0;
        }
        break;
    case INTRO_PAUSE2:
        if (ticks > pauseticks) {
            phase = INTRO_TYPING;
            ticks = 0;
        }
        drawlogo();
        break;
    case INTRO_TYPING:
        drawlogo();
        if (ticks > typingticks) {
            ticks = 0;
            ++chars;
            // A language change may have left line past a shorter text: a
            // missing line is the end of the text as well.
            const std::size_t n = lines.size();
            if (static_cast<std::size_t>(line) >= n ||
                static_cast<std::size_t>(chars) >= lines[static_cast<std::size_t>(line)].size()) {
                chars = 0;
                ++line;
                if (static_cast<std::size_t>(line) >= n) {
                    phase = INTRO_COMPLETE;
                    ticks = 0;
                    line = 0;
                }
            }
            // Past the end of a line (an empty one, or the end of the text)
            // nothing is typed, so nothing sounds.
            if (static_cast<std::size_t>(line) < n) {
                const std::string& typed = lines[static_cast<std::size_t>(line)];
                if (static_cast<std::size_t>(chars) < typed.size() &&
                    silentchars.find(typed[static_cast<std::size_t>(chars)]) == std::string::npos)
                    playsound(sndtime);
            }
        }
        for (int i = 0; i <= line && static_cast<std::size_t>(i) < lines.size(); ++i) {
            const std::string& text = lines[static_cast<std::size_t>(i)];
            drawline(i, i < line ? text : text.substr(0, static_cast<std::size_t>(std::max(chars, 0))));
        }
        break;
    default:
        if (ticks > showseconds * frametimer->hertz) {
            screenstate = SCREEN_HIGHSCORES;
            highscorescreen.show();
        }
        drawlogo();
        drawtext();
        break;
    }
    return 0;
}

int tintro::drawfooter() {
    const int y = maincanvas.height - hudheight + 10;
    mainfont.draw(texts[TEXT_FOOTERLEFT], 10, y);
    const std::string& centre = texts[TEXT_FOOTERCENTRE];
    mainfont.draw(centre, maincanvas.centrex - mainfont.textwidth(centre) / 2, y);
    const std::string& right = texts[TEXT_FOOTERRIGHT];
    mainfont.draw(right, maincanvas.width - 10 - mainfont.textwidth(right), y);
    return 0;
}

int tintro::drawlogo() {
    plat::drawimage(logobrisko, static_cast<float>(maincanvas.centrex), 60.0f, 0);
    return 0;
}

int tintro::drawtext() {
    for (std::size_t i = 0; i < lines.size(); ++i) drawline(static_cast<int>(i), lines[i]);
    return 0;
}

int tintro::keyhit() {
    const int key = maininput.keydown;
    // No key went down in this event; an assigned key of 0 must not match that.
    if (key == 0) return 0;
    const bool start = key == KEY_ENTER || key == KEY_SPACE || (key >= KEY_LEFT && key <= KEY_DOWN) ||
                       std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
    if (start) postcommand(CMD_NEWGAME);
    return 0;
}

int tintro::mouseclick() {
    if (maininput.click == 1) postcommand(CMD_NEWGAME);
    if (maininput.click == 2) postcommand(CMD_EDITOR);
    return 0;
}

int tintro::tick() {
    const plat::event& ev = plat::currentevent();
    if (frametimer != nullptr && frametimer->issource(ev)) ticks = wrapadd(ticks, 1);
    return 0;
}
