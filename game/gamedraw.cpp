// The picture of a game in progress: board, markers, the player piece in the
// animations of the play states, the status bar and the lap message; and the
// two small logos. Drawing a frame also advances the play state's animation.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <string>

#include "app.h"
#include "background.h"
#include "board.h"
#include "editor.h"
#include "game.h"
#include "level.h"
#include "pixels.h"
#include "platform/draw.h"
#include "resources.h"
#include "textutil.h"
#include "texts.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// The canvas coordinate of cell i's edge on one axis. A start or target read
// from a file may lie anywhere, so the sum wraps like 32-bit arithmetic.
int cellcorner(int origin, int i, int pitch) { return wrapadd(origin, wrapmul(i, pitch)); }

int maxpiecewidth() {
    int m = 0;
    for (const auto& img : pieceimages) m = std::max(m, plat::imagewidth(img));
    return m;
}

int maxpieceheight() {
    int m = 0;
    for (const auto& img : pieceimages) m = std::max(m, plat::imageheight(img));
    return m;
}

// The line all status-bar items stand on.
int barline() { return maincanvas.height - hudheight + 10; }

void drawtextat(const std::string& text, int x, int y) { mainfont.draw(text, x, y); }

double sindeg(double a) { return std::sin(a * pi / 180.0); }
double cosdeg(double a) { return std::cos(a * pi / 180.0); }

// The colour the piece cycles through while the wormhole swallows the board:
// three waves of the frame count, lifted so the strongest channel is 255.
void setwormholecolour() {
    const double t = frametimer != nullptr ? frametimer->ticks() : 0;
    int rgb[3] = {static_cast<int>(256.0 * sindeg(5.0 * t + 20.0)), static_cast<int>(256.0 * cosdeg(4.0 * t)),
                  static_cast<int>(256.0 * sindeg(3.0 * t + 75.0))};
    vecaddscalar(rgb, 255 - vecmax(rgb, 3, 0), 3, 0);
    plat::setcolor(rgb[0], rgb[1], rgb[2]);
}

// Text 10 or 11 at twice the size above the centre of the canvas.
void drawbigtext(const std::string& text) {
    const float x = static_cast<float>(maincanvas.centrex - mainfont.textwidth(text));
    mainfont.drawscaled(text, x, maincanvas.centrey - hudheight, 2.0f, 2.0f);
    plat::setscale(1.0f, 1.0f);
}

// The time limit of the current list level; a level index outside the list
// counts as a level without limit.
int listleveltime(int level) {
    if (level < 0 || static_cast<std::size_t>(level) >= levels.size()) return 0;
    return levels[static_cast<std::size_t>(level)].time;
}

}  // namespace

int tgame::drawlogos() {
    plat::setscale(0.5f, 0.5f);
    plat::drawimage(logovaxo, 10.0f, 10.0f, 0);
    plat::drawimage(logobrisko, static_cast<float>(plat::imagewidth(logovaxo) / 4 + 10),
                    static_cast<float>(plat::imageheight(logovaxostrip) / 2 + 10), 0);
    plat::setscale(1.0f, 1.0f);
    return 0;
}

int tgame::draw() {
    const tlevel& work = editor.worklevel;
    const int w = work.width(), h = work.height();
    const int bar = barline();
    double a = 1.0;  // the player piece's scale

    drawlevelname();

    // The board, row by row: only the cells whose images can meet the canvas
    // (a pixel more, for the smoothing of the images).
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    visiblecells(originx, cellwidth, w, maincanvas.width, maxpiecewidth() + 1, x0, x1);
    visiblecells(originy, cellheight, h, maincanvas.height, maxpieceheight() + 1, y0, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int k = pieceindex(work.at(x, y));
            if (k >= 0)
                plat::drawimage(pieceimages[static_cast<std::size_t>(k)],
                                static_cast<float>(cellcorner(originx, x, cellwidth)),
                                static_cast<float>(cellcorner(originy, y, cellheight)), 0);
        }
    if (wormholetime != 0)
        plat::drawimage(pieceimages[5], static_cast<float>(cellcorner(originx, wormhole[0], cellwidth)),
                        static_cast<float>(cellcorner(originy, wormhole[1], cellheight)), 0);

    if (screenstate == SCREEN_EDITOR) {
        drawtextat("X", cellcorner(originx, work.start[0], cellwidth), cellcorner(originy, work.start[1], cellheight));
        drawtextat("W", cellcorner(cellcorner(originx, work.target[0], cellwidth), 1, 10),
                   cellcorner(originy, work.target[1], cellheight));
    }

    // The animation of the play state, one frame on.
    switch (playstate) {
    case PLAY_FALLING:
        if (countdown != 0) {
            stepanimation();
            a = countdown / static_cast<double>(fallframes);
            plat::setscale(static_cast<float>(a), static_cast<float>(a));
            finishanimation();
        }
        break;
    case PLAY_WORMHOLE:
        if (countdown != 0 || sweepdone == 0) {
            stepanimation();
            drawtextat(texts[TEXT_SCORE] + std::to_string(shownscore), hudx[0], bar);
            setwormholecolour();
            finishanimation();
        }
        break;
    case PLAY_SOLVED:
        if (countdown != 0) {
            stepanimation();
            drawtextat(texts[TEXT_SCORE] + std::to_string(shownscore), hudx[0], bar);
            a = 5.0 - (4 * countdown) / static_cast<double>(solvedframes);
            plat::setscale(static_cast<float>(a), static_cast<float>(a));
            finishanimation();
        }
        break;
    default:
        break;
    }

    // The player piece, centred on its cell at any scale; faint in the
    // editor unless the editor walks with it.
    if (playstate != PLAY_GAMEOVER) {
        const bool faint = screenstate == SCREEN_EDITOR && editor.walkmode == 0;
        if (faint) plat::setalpha(0.6f);
        plat::drawimage(playerimage, static_cast<float>(originx + (playerpos[0] + 0.5 - a / 2.0) * cellwidth),
                        static_cast<float>(originy + (playerpos[1] + 0.5 - a / 2.0) * cellheight), 0);
        plat::setalpha(1.0f);
    }
    plat::setcolor(255, 255, 255);
    plat::setscale(1.0f, 1.0f);

    if (playstate == PLAY_PLAYING || playstate == PLAY_FALLING || playstate == PLAY_GAMEOVER ||
        playstate == PLAY_PAUSED)
        drawtextat(texts[TEXT_SCORE] + std::to_string(score), hudx[0], bar);

    if (playstate == PLAY_GAMEOVER) {
        // The text also shows in the frame that ends the state.
        stepgameover();
        drawbigtext(texts[TEXT_GAMEOVER]);
    } else if (playstate == PLAY_PAUSED) {
        drawbigtext(texts[TEXT_PAUSE]);
    }

    // Lives, level and time.
    plat::drawimage(playerimage, 10.0f, static_cast<float>(bar), 0);
    drawtextat("X " + std::to_string(lives), cellwidth + 10, bar);
    drawtextat(texts[TEXT_LEVEL] + std::to_string(level + 1) + "/" + std::to_string(levels.size()), hudx[1], bar);
    const std::string timeleft = listleveltime(level) != 0 ? std::to_string(work.time) : "-";
    drawtextat(texts[TEXT_TIME] + timeleft, hudx[2], bar);

    // The lap message, for a while after the level list has been completed.
    if (lapmsg < lapmessageframes) {
        steplapmessage();
        const std::string message = replacetext(texts[TEXT_LAP], "%1", std::to_string(lap));
        drawtextat(message, maincanvas.centrex - mainfont.textwidth(message) / 2, 50);
    }
    return 0;
}
