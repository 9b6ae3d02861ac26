// The play screen as the player sees it: the game runs for real on the
// headless backend, a level and a play state are set up in-process once the
// start-up is done, and the back buffer is read after the paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app.h"
#include "board.h"
#include "editor.h"
#include "game.h"
#include "level.h"
#include "levelfile.h"
#include "platform/draw.h"
#include "platform/headless.h"
#include "resources.h"
#include "backbuffer.h"
#include "scenario.h"
#include "sounds.h"
#include "texts.h"

namespace {

constexpr int SETUPMS = 300;  // the start-up is long done by then

// Width of the unbroken run of lit pixels on row y through x (0 when x is dark).
int litrun(int x, int y) {
    if (!lit(x, y)) return 0;
    int left = x, right = x;
    while (left > 0 && lit(left - 1, y)) --left;
    while (right < maincanvas.width - 1 && lit(right + 1, y)) ++right;
    return right - left + 1;
}

// The screen position of the centre pixel of cell (x, y).
int cellcx(int x) { return originx + x * cellwidth + 15; }
int cellcy(int y) { return originy + y * cellheight + 15; }

// The width of the player piece's row through its centre at scale 1.
int piecerow() {
    const std::uint8_t* p = plat::imagepixels(playerimage, 0);
    const int w = plat::imagewidth(playerimage), row = plat::imageheight(playerimage) / 2;
    int n = 0;
    for (int x = 0; x < w; ++x) n += p[(row * w + x) * 4 + 3] != 0;
    return n;
}

// The level becomes the only level of the list and the working level, a new
// game starts on it and the play screen is shown.
void startplay(const tlevel& l) {
    darksky();
    levels.assign(1, l);
    copylevel(editor.worklevel, levels[0]);
    game.newgame();
    screenstate = SCREEN_PLAY;
}

// Runs check after every paint from the next one on.
void afterpaints(std::function<void()> check) {
    const int from = plat::presentcount();
    auto seen = std::make_shared<int>(from);
    plat::headless::onpump([seen, check] {
        const int n = plat::presentcount();
        if (n == *seen) return;
        *seen = n;
        check();
    });
}

void stopchecks() {
    plat::headless::onpump(nullptr);
}

int barline() { return maincanvas.height - hudheight + 10; }

}  // namespace

TEST(playdrawing, boardcellsstandattheiroriginandpitch) {
    scenario run;
    bool checked = false;
    plat::headless::at(SETUPMS, [] {
        tlevel l;
        const int codes[] = {1, 2, 3, CELL_SAFE, CELL_TELEPORTER, CELL_WORMHOLE};
        for (int i = 0; i < 6; ++i) l.cells[static_cast<std::size_t>(2 * i)][static_cast<std::size_t>(i + 1)] = codes[i];
        l.cells[11][11] = 1;
        l.cells[0][11] = 7;  // a code without an image
        l.start[0] = 11;
        l.start[1] = 0;
        startplay(l);
        // A random wormhole is drawn over whatever its cell holds, a hole too.
        game.wormholetime = 5;
        game.wormhole[0] = 3;
        game.wormhole[1] = 9;
    });
    plat::headless::at(SETUPMS + 100, [&checked] {
        checked = true;
        EXPECT_EQ(cellwidth, plat::imagewidth(playerimage) + 1);
        EXPECT_EQ(cellheight, plat::imageheight(playerimage) + 1);
        EXPECT_EQ(hudheight, std::max(mainfont.maxheight, plat::imageheight(playerimage)) + 20);
        // A 12 x 12 board centred above the status bar.
        EXPECT_EQ(originx, static_cast<int>(maincanvas.centrex - 6.0 * cellwidth));
        EXPECT_EQ(originy, static_cast<int>(maincanvas.centrey - 6.0 * cellheight - hudheight / 2));

        // Each piece image at its cell, checked at two of its pixels.
        for (int i = 0; i < 6; ++i) {
            const int x = originx + 2 * i * cellwidth, y = originy + (i + 1) * cellheight;
            for (auto [ix, iy] : {std::array<int, 2>{15, 2}, std::array<int, 2>{3, 3}}) {
                const rgb want = imagecolour(pieceimages[static_cast<std::size_t>(i)], ix, iy);
                EXPECT_TRUE(near(pixel(x + ix, y + iy), want, 2))
                    << "piece " << i << " at " << ix << "," << iy << ": " << show(pixel(x + ix, y + iy))
                    << " want " << show(want);
            }
        }
        EXPECT_TRUE(near(pixel(cellcx(11), originy + 11 * cellheight + 2), imagecolour(pieceimages[0], 15, 2), 2));
        EXPECT_FALSE(lit(cellcx(0), cellcy(11)));  // code 7 draws nothing
        EXPECT_FALSE(lit(cellcx(4), cellcy(4)));   // a hole
        // The random wormhole over a hole.
        EXPECT_TRUE(near(pixel(originx + 3 * cellwidth + 15, originy + 9 * cellheight + 2),
                         imagecolour(pieceimages[5], 15, 2), 2));
        // The player on the start cell.
        EXPECT_TRUE(near(pixel(cellcx(11), cellcy(0)), imagecolour(playerimage, 15, 15), 2));
        // The lives icon on the status bar line.
        EXPECT_TRUE(near(pixel(10 + 15, barline() + 15), imagecolour(playerimage, 15, 15), 2));
    });
    EXPECT_EQ(run.run(SETUPMS + 200), 0);
    EXPECT_TRUE(checked);
}

TEST(playdrawing, thepieceshrinksduringafallthenstandsonthestart) {
    scenario run;
    struct frame {
        int countdown, state, run, startrun;
    };
    std::vector<frame> frames;
    plat::headless::at(SETUPMS, [&frames] {
        tlevel l;  // holes only; start at (0, 0)
        startplay(l);
        playerpos[0] = 5;
        playerpos[1] = 5;
        game.playstate = PLAY_FALLING;
        game.countdown = 50;
        afterpaints([&frames] {
            frames.push_back({game.countdown, game.playstate, litrun(cellcx(5), cellcy(5)),
                              litrun(cellcx(0), cellcy(0))});
            if (frames.size() == 52) stopchecks();
        });
    });
    EXPECT_EQ(run.run(SETUPMS + 2000), 0);
    ASSERT_EQ(frames.size(), 52u);
    const int full = piecerow();
    for (int k = 0; k < 49; ++k) {
        const frame& f = frames[static_cast<std::size_t>(k)];
        EXPECT_EQ(f.countdown, 49 - k);
        EXPECT_EQ(f.state, PLAY_FALLING);
        EXPECT_NEAR(f.run, full * f.countdown / 50.0, 2.5) << "countdown " << f.countdown;
        EXPECT_EQ(f.startrun, 0);
    }
    // The 50th frame ends the fall: nothing is left of the piece, a life is gone
    // and the level starts again with the player on its start.
    EXPECT_EQ(frames[49].state, PLAY_PLAYING);
    EXPECT_EQ(frames[49].run, 0);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(frames[50].run, 0);
    EXPECT_NEAR(frames[50].startrun, full, 1);
}

TEST(playdrawing, thepiecegrowswhensolved) {
    scenario run;
    std::vector<std::array<int, 2>> frames;  // countdown, run
    plat::headless::at(SETUPMS, [&frames] {
        tlevel l;
        l.cells[5][5] = CELL_SAFE;
        l.start[0] = 5;
        l.start[1] = 5;
        startplay(l);
        game.playstate = PLAY_SOLVED;
        game.countdown = 70;
        game.shownscore = game.score;
        afterpaints([&frames] {
            frames.push_back({game.countdown, litrun(cellcx(5), cellcy(5))});
            if (frames.size() == 70) stopchecks();
        });
    });
    EXPECT_EQ(run.run(SETUPMS + 2000), 0);
    ASSERT_EQ(frames.size(), 70u);
    const int full = piecerow();
    for (std::size_t k = 0; k + 1 < frames.size(); ++k) {
        const double a = 5.0 - (4 * frames[k][0]) / 70.0;
        EXPECT_EQ(frames[k][0], 69 - static_cast<int>(k));
        EXPECT_NEAR(frames[k][1], full * a, 2.0 + a) << "countdown " << frames[k][0];
    }
    EXPECT_GT(frames[68][1], 4 * full);
    // The last frame ends the level and the game goes on with the next one.
    EXPECT_EQ(game.playstate, PLAY_PLAYING);
}

TEST(playdrawing, thewormholesweepclearstheboardunderatintedpiece) {
    scenario run;
    struct frame {
        int ticks, sweepdone;
        rgb centre;
        bool cleared, kept;  // the cell swept last is dark, the next one still drawn
    };
    std::vector<frame> frames;
    plat::headless::at(SETUPMS, [&frames] {
        tlevel l;
        for (auto& column : l.cells) std::fill(column.begin(), column.end(), 1);
        l.cells[5][5] = CELL_WORMHOLE;
        l.start[0] = 5;
        l.start[1] = 5;
        startplay(l);
        game.playstate = PLAY_WORMHOLE;
        game.countdown = 180;
        game.shownscore = game.score;
        game.sweepx = 11;
        game.sweepy = 11;
        game.sweepdone = 0;
        afterpaints([&frames] {
            // Frame k (from 1) draws the board before its sweep step: the
            // last k - 1 cells in reading order are gone.
            const int k = static_cast<int>(frames.size()) + 1;
            const int swept = 145 - k, next = swept - 1;
            frame f{frametimer->ticks(), game.sweepdone, pixel(cellcx(5), cellcy(5)), true, true};
            if (swept < 144 && swept != 65)
                f.cleared = !lit(originx + (swept % 12) * cellwidth + 15, originy + (swept / 12) * cellheight + 2);
            if (next != 65)
                f.kept = near(pixel(originx + (next % 12) * cellwidth + 15, originy + (next / 12) * cellheight + 2),
                              imagecolour(pieceimages[0], 15, 2), 2);
            frames.push_back(f);
            if (frames.size() == 100) stopchecks();
        });
    });
    EXPECT_EQ(run.run(SETUPMS + 3000), 0);
    ASSERT_EQ(frames.size(), 100u);

    // The colour cycles with the frame timer; the strongest channel is 255.
    auto tint = [](int t) {
        const double d = 3.14159265358979323846 / 180.0;
        int c[3] = {static_cast<int>(256 * std::sin((5.0 * t + 20) * d)), static_cast<int>(256 * std::cos(4.0 * t * d)),
                    static_cast<int>(256 * std::sin((3.0 * t + 75) * d))};
        const int lift = 255 - std::max({c[0], c[1], c[2]});
        rgb out;
        for (int k = 0; k < 3; ++k) out[k] = std::clamp(c[k] + lift, 0, 255);
        return out;
    };
    std::vector<rgb> seen;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const frame& f = frames[k];
        EXPECT_TRUE(f.cleared) << "frame " << k + 1;
        EXPECT_TRUE(f.kept) << "frame " << k + 1;
        EXPECT_EQ(f.sweepdone, 0);
        const bool now = near(f.centre, imagecolour(playerimage, 15, 15, tint(f.ticks)), 3);
        const bool before = near(f.centre, imagecolour(playerimage, 15, 15, tint(f.ticks - 1)), 3);
        EXPECT_TRUE(now || before) << "frame " << k + 1 << ": " << show(f.centre) << " want "
                                   << show(imagecolour(playerimage, 15, 15, tint(f.ticks)));
        if (std::find(seen.begin(), seen.end(), f.centre) == seen.end()) seen.push_back(f.centre);
    }
    EXPECT_GT(seen.size(), 20u);
}

TEST(playdrawing, pauseandgameovertextsstandabovethecentreattwicethesize) {
    scenario run;
    struct result {
        box drawn, text;
        bool piecedrawn;
    };
    std::vector<result> results;
    auto check = [&results] {
        const std::string& text = game.playstate == PLAY_PAUSED ? texts[TEXT_PAUSE] : texts[TEXT_GAMEOVER];
        const int tw = mainfont.textwidth(text);
        const int x = maincanvas.centrex - tw, y = maincanvas.centrey - hudheight;
        results.push_back({litbox(x - 10, y - 10, x + 2 * tw + 10, y + 2 * mainfont.maxheight + 10), textbox(text),
                           lit(cellcx(0), cellcy(0))});
    };
    plat::headless::at(SETUPMS, [] {
        texts[TEXT_PAUSE] = "Paused";
        texts[TEXT_GAMEOVER] = "All over now";
        startplay(tlevel{});
        game.playstate = PLAY_PAUSED;
    });
    plat::headless::at(SETUPMS + 100, [&check] {
        check();
        game.playstate = PLAY_GAMEOVER;
        game.countdown = 1800;
    });
    plat::headless::at(SETUPMS + 200, [&check] { check(); });
    EXPECT_EQ(run.run(SETUPMS + 300), 0);
    ASSERT_EQ(results.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const result& r = results[i];
        const std::string& text = i == 0 ? texts[TEXT_PAUSE] : texts[TEXT_GAMEOVER];
        const int x = maincanvas.centrex - mainfont.textwidth(text), y = maincanvas.centrey - hudheight;
        ASSERT_FALSE(r.drawn.empty()) << text;
        // Every lit pixel of the plain text lands twice as far from the text's
        // corner; the smoothing of the magnified glyphs may add a pixel.
        EXPECT_NEAR(r.drawn.x0, x + 2 * r.text.x0, 1) << text;
        EXPECT_NEAR(r.drawn.x1, x + 2 * r.text.x1 + 1, 1) << text;
        EXPECT_NEAR(r.drawn.y0, y + 2 * r.text.y0, 1) << text;
        EXPECT_NEAR(r.drawn.y1, y + 2 * r.text.y1 + 1, 1) << text;
    }
    EXPECT_TRUE(results[0].piecedrawn);   // paused: the piece stays
    EXPECT_FALSE(results[1].piecedrawn);  // game over: no piece
    // The scale is back to 1 for what follows.
    float sx = 0, sy = 0;
    plat::getscale(sx, sy);
    EXPECT_EQ(sx, 1.0f);
    EXPECT_EQ(sy, 1.0f);
}

TEST(playdrawing, alongertimelabelmovesthetimecolumnleft) {
    scenario run;
    struct snapshot {
        int hud1, hud2;
        box level, time;
        box leveltext, timetext;  // the same texts drawn alone at (0, 0)
    };
    std::vector<snapshot> shots;
    auto take = [&shots] {
        const int bar = barline();
        const std::string time = texts[TEXT_TIME] + (levels[0].time != 0 ? std::to_string(editor.worklevel.time) : "-");
        shots.push_back({hudx[1], hudx[2], litbox(hudx[1] - 5, bar - 2, hudx[2] - 5, bar + mainfont.maxheight + 2),
                         litbox(hudx[2] - 5, bar - 2, maincanvas.width, bar + mainfont.maxheight + 2),
                         textbox(texts[TEXT_LEVEL] + "1/1"), textbox(time)});
    };
    plat::headless::at(SETUPMS, [] {
        texts[TEXT_TIME] = "T";
        layouthud();
        startplay(tlevel{});
    });
    plat::headless::at(SETUPMS + 100, [&take] {
        take();
        // A longer label, laid out again as a change of language does.
        texts[TEXT_TIME] = "Time left:";
        layouthud();
    });
    plat::headless::at(SETUPMS + 200, [&take] {
        take();
        // A level without a time limit shows the label and "-".
        levels[0].time = 0;
    });
    plat::headless::at(SETUPMS + 300, [&take] { take(); });
    EXPECT_EQ(run.run(SETUPMS + 400), 0);
    ASSERT_EQ(shots.size(), 3u);

    EXPECT_EQ(hudx[0], 150);
    EXPECT_EQ(shots[0].hud2, maincanvas.width - mainfont.maxwidth * (1 + 3));
    EXPECT_EQ(shots[1].hud2, maincanvas.width - mainfont.maxwidth * (10 + 3));
    for (const snapshot& s : shots) EXPECT_EQ(s.hud1, 150 + (s.hud2 - 150) / 2);
    EXPECT_LT(shots[1].hud2, shots[0].hud2);
    EXPECT_LT(shots[1].hud1, shots[0].hud1);

    // Each item is drawn with its pen at its column, on the bar line.
    for (const snapshot& s : shots) {
        ASSERT_FALSE(s.time.empty());
        ASSERT_FALSE(s.level.empty());
        EXPECT_EQ(s.time.x0, s.hud2 + s.timetext.x0);
        EXPECT_EQ(s.time.x1, s.hud2 + s.timetext.x1);
        EXPECT_EQ(s.time.y0, barline() + s.timetext.y0);
        EXPECT_EQ(s.level.x0, s.hud1 + s.leveltext.x0);
        EXPECT_EQ(s.level.x1, s.hud1 + s.leveltext.x1);
    }
    // Without a time limit the label is followed by "-".
    const box label = textbox("Time left:"), unlimited = textbox("Time left:-");
    EXPECT_EQ(shots[2].time.x1 - shots[2].time.x0, unlimited.x1 - unlimited.x0);
    EXPECT_GT(unlimited.x1, label.x1);
}

TEST(playdrawing, thelapmessageshowsfor420paints) {
    scenario run;
    std::vector<int> shown;  // per paint: 1 when the message area matched the message
    std::string message;
    plat::headless::at(SETUPMS, [&shown, &message] {
        texts[TEXT_LAP] = "Lap %1 done, %1!";
        startplay(tlevel{});
        game.lap = 1;
        game.lapmsg = 0;
        message = "Lap 1 done, 1!";
        afterpaints([&shown, &message] {
            const int tw = mainfont.textwidth(message);
            const int x = maincanvas.centrex - tw / 2;
            const box drawn = litbox(maincanvas.centrex - 200, 50, maincanvas.centrex + 200, 50 + mainfont.maxheight);
            const box text = textbox(message);
            const bool match = !drawn.empty() && drawn.x0 == x + text.x0 && drawn.x1 == x + text.x1 &&
                               drawn.y0 == 50 + text.y0 && drawn.y1 == 50 + text.y1;
            shown.push_back(match ? 1 : drawn.empty() ? 0 : -1);
            if (shown.size() == 430) stopchecks();
        });
    });
    EXPECT_EQ(run.run(SETUPMS + 9000), 0);
    ASSERT_EQ(shown.size(), 430u);
    for (std::size_t k = 0; k < shown.size(); ++k) EXPECT_EQ(shown[k], k < 420 ? 1 : 0) << "paint " << k + 1;
    EXPECT_EQ(game.lapmsg, 420);
}

TEST(playdrawing, aresizedcanvasrecentrestheboard) {
    scenario run;
    std::array<int, 4> before{}, after{};
    bool cellshown = false;
    plat::headless::at(SETUPMS, [] {
        tlevel l;
        l.cells[0][0] = 2;
        l.start[0] = 11;
        l.start[1] = 11;
        startplay(l);
    });
    plat::headless::at(SETUPMS + 100, [&before] { before = {originx, originy, hudx[1], hudx[2]}; });
    plat::headless::resizewindow(SETUPMS + 150, 1024, 768);
    plat::headless::at(SETUPMS + 300, [&after, &cellshown] {
        after = {originx, originy, hudx[1], hudx[2]};
        cellshown = near(pixel(originx + 15, originy + 2), imagecolour(pieceimages[1], 15, 2), 2);
    });
    EXPECT_EQ(run.run(SETUPMS + 400), 0);
    EXPECT_EQ(before[0], 400 - 6 * cellwidth);
    EXPECT_EQ(before[1], 300 - 6 * cellheight - hudheight / 2);
    ASSERT_EQ(maincanvas.width, 1024);
    ASSERT_EQ(maincanvas.height, 768);
    EXPECT_EQ(after[0], 512 - 6 * cellwidth);
    EXPECT_EQ(after[1], 384 - 6 * cellheight - hudheight / 2);
    EXPECT_EQ(after[3], 1024 - mainfont.maxwidth * static_cast<int>(texts[TEXT_TIME].size() + 3));
    EXPECT_EQ(after[2], 150 + (after[3] - 150) / 2);
    EXPECT_TRUE(cellshown);
}

TEST(playdrawing, thelogosstandathalfsizeinthetopleftcorner) {
    scenario run;
    std::vector<std::array<rgb, 2>> seen;  // drawn, wanted
    plat::headless::at(SETUPMS, [] { startplay(tlevel{}); });
    plat::headless::at(SETUPMS + 100, [&seen] {
        // At half size each screen pixel shows the mean of a 2 x 2 block of
        // the logo, the block's corner twice as far from the logo's corner.
        const double bx = plat::imagewidth(logovaxo) / 4 + 10 - (plat::imagewidth(logobrisko) / 2) * 0.5;
        const double by = plat::imageheight(logovaxostrip) / 2 + 10;
        for (auto [img, x0, y0] : {std::tuple{logovaxo, 10.0, 10.0}, std::tuple{logobrisko, bx, by}}) {
            ASSERT_EQ(x0, std::floor(x0));
            const int w = plat::imagewidth(img), h = plat::imageheight(img);
            const std::uint8_t* px = plat::imagepixels(img, 0);
            int found = 0;
            for (int j = 0; j + 1 < h && found < 20; j += 2)
                for (int i = 0; i + 1 < w && found < 20; i += 2) {
                    int sum[3] = {0, 0, 0}, lo = 255, hi = 0;
                    bool opaque = true;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) {
                            const std::uint8_t* p = px + ((j + dy) * w + i + dx) * 4;
                            opaque = opaque && p[3] == 255;
                            for (int k = 0; k < 3; ++k) sum[k] += p[k];
                            lo = std::min<int>(lo, p[1]);
                            hi = std::max<int>(hi, p[1]);
                        }
                    if (!opaque || hi - lo > 40) continue;
                    seen.push_back({pixel(static_cast<int>(x0) + i / 2, static_cast<int>(y0) + j / 2),
                                    rgb{sum[0] / 4, sum[1] / 4, sum[2] / 4}});
                    ++found;
                }
            EXPECT_EQ(found, 20);
        }
    });
    EXPECT_EQ(run.run(SETUPMS + 200), 0);
    ASSERT_EQ(seen.size(), 40u);
    for (const auto& s : seen) EXPECT_TRUE(near(s[0], s[1], 4)) << show(s[0]) << " want " << show(s[1]);
}

TEST(playdrawing, theeditorshowsmarkersandafaintpiece) {
    scenario run;
    rgb faint{}, solid{};
    box start, target;
    plat::headless::at(SETUPMS, [&] {
        tlevel l;
        l.start[0] = 2;
        l.start[1] = 3;
        l.target[0] = 7;
        l.target[1] = 8;
        startplay(l);
        playerpos[0] = 5;
        playerpos[1] = 5;
        // The editor's own drawing comes with the editor; here the play
        // picture is drawn as the editor screen asks for it.
        screenstate = SCREEN_EDITOR;
        plat::cls();
        game.draw();
        faint = pixel(cellcx(5), cellcy(5));
        start = litbox(originx + 2 * cellwidth - 2, originy + 3 * cellheight - 2, originx + 3 * cellwidth,
                       originy + 4 * cellheight);
        target = litbox(originx + 7 * cellwidth - 2, originy + 8 * cellheight - 2, originx + 8 * cellwidth + 10,
                        originy + 9 * cellheight);
        editor.walkmode = 1;
        plat::cls();
        game.draw();
        solid = pixel(cellcx(5), cellcy(5));
        editor.walkmode = 0;
        screenstate = SCREEN_TITLE;
    });
    EXPECT_EQ(run.run(SETUPMS + 100), 0);
    const rgb full = imagecolour(playerimage, 15, 15);
    EXPECT_TRUE(near(solid, full, 2)) << show(solid);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(faint[k], full[k] * 0.6, 3) << show(faint);
    const box x = textbox("X"), w = textbox("W");
    ASSERT_FALSE(start.empty());
    ASSERT_FALSE(target.empty());
    EXPECT_EQ(start.x0, originx + 2 * cellwidth + x.x0);
    EXPECT_EQ(start.y0, originy + 3 * cellheight + x.y0);
    EXPECT_EQ(target.x0, originx + 7 * cellwidth + 10 + w.x0);
    EXPECT_EQ(target.y0, originy + 8 * cellheight + w.y0);
}

TEST(playdrawing, imagescarrytheirhandlesandthesizesfollowtheplayer) {
    scenario run;
    plat::headless::at(SETUPMS, [] {
        EXPECT_EQ(plat::imagehandlex(playerimage), 0.0f);
        for (const auto& piece : pieceimages) {
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(plat::imagehandlex(piece), 0.0f);
            EXPECT_EQ(plat::imagehandley(piece), 0.0f);
        }
        EXPECT_EQ(plat::imagehandlex(logobrisko), static_cast<float>(plat::imagewidth(logobrisko) / 2));
        EXPECT_EQ(plat::imagehandley(logobrisko), 0.0f);
        EXPECT_EQ(plat::imageframes(logovaxostrip), 3);
        EXPECT_EQ(plat::imagewidth(logovaxostrip), plat::imagewidth(logovaxo) / 3);
        EXPECT_EQ(plat::imageheight(logovaxostrip), plat::imageheight(logovaxo));
        EXPECT_EQ(plat::imagehandlex(logovaxostrip), static_cast<float>(plat::imagewidth(logovaxostrip) / 2));
        EXPECT_EQ(plat::imagehandley(logovaxostrip), static_cast<float>(plat::imageheight(logovaxostrip) / 2));
        EXPECT_EQ(plat::imagehandlex(starimage), static_cast<float>(plat::imagewidth(starimage) / 2));
        EXPECT_EQ(plat::imagehandley(starimage), static_cast<float>(plat::imageheight(starimage) / 2));
        EXPECT_NE(moonimage, nullptr);
        EXPECT_EQ(plat::imagewidth(authorlogo), 52);
        EXPECT_EQ(plat::imageheight(authorlogo), 47);
        const std::array<std::array<int, 3>, 6> colours = {
            {{0, 0, 255}, {0, 255, 0}, {0, 255, 255}, {255, 0, 0}, {255, 0, 255}, {255, 255, 255}}};
        EXPECT_EQ(blockcolours, colours);
    });
    EXPECT_EQ(run.run(SETUPMS + 100), 0);
}

TEST(playdrawing, amissingimagewarnsandendstheprogrambeforethewindowshows) {
    for (const char* name : {"piece 2.png", "logo brisko.png"}) {
        SCOPED_TRACE(name);
        scenario run;  // its folder is removed here, after the child has ended
        EXPECT_EXIT(
            {
                std::filesystem::remove(run.path(std::string("data/") + name));
                plat::headless::answerbox(1);
                plat::headless::setendhandler([](int code) {
                    const auto& boxes = plat::headless::boxes();
                    // Nothing after the images has been made yet.
                    std::fprintf(stderr, "box: %s (%d boxes, icon %d, shown %d, sounds %d)\n",
                                 boxes.empty() ? "" : boxes.back().text.c_str(), static_cast<int>(boxes.size()),
                                 boxes.empty() ? -1 : boxes.back().icon,
                                 plat::headless::windowshown(plat::headless::mainwindow()) ? 1 : 0,
                                 channels[0] != nullptr || sndmove != nullptr ? 1 : 0);
                    std::fflush(stderr);
                    std::_Exit(code);
                });
                run.run(1000);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(1),
            std::string("box: data/") + (name[0] == 'p' ? "piece 2" : "logo brisko") +
                "\\.png is missing\\. \\(1 boxes, icon 1, shown 0, sounds 0\\)");
    }
}

TEST(playdrawing, alargerboardmovestheoriginleftandup) {
    scenario run;
    struct sized {
        int w, h, originx, originy;
    };
    std::vector<sized> seen;
    plat::headless::at(SETUPMS, [&seen] {
        for (auto [w, h] : {std::array<int, 2>{12, 12}, {20, 15}, {41, 3}, {1, 1}}) {
            tlevel l;
            l.cells.assign(static_cast<std::size_t>(w), std::vector<int>(static_cast<std::size_t>(h), 0));
            copylevel(editor.worklevel, l);  // copying places the board
            seen.push_back({w, h, originx, originy});
        }
    });
    EXPECT_EQ(run.run(SETUPMS + 100), 0);
    ASSERT_EQ(seen.size(), 4u);
    // Computed in floating point and truncated toward zero, also below zero.
    for (const sized& s : seen) {
        EXPECT_EQ(s.originx, static_cast<int>(400 - (s.w / 2.0) * cellwidth)) << s.w << " x " << s.h;
        EXPECT_EQ(s.originy, static_cast<int>(300 - (s.h / 2.0) * cellheight - hudheight / 2)) << s.w << " x " << s.h;
    }
    EXPECT_LT(seen[1].originx, seen[0].originx);
    EXPECT_LT(seen[1].originy, seen[0].originy);
    EXPECT_EQ(seen[2].originx, 400 - static_cast<int>(20.5 * cellwidth));  // -235.5 gives -235
}

// Whatever a frame of each play state changes on the way (the scale of a
// falling or growing piece, the wormhole tint, the faint editor piece, the big
// texts), the play picture and the logos hand the next drawing white, alpha 1
// and scale 1.
struct statecase {
    const char* name;
    int screen, playstate, countdown;
};

void PrintTo(const statecase& c, std::ostream* out) { *out << c.name; }

class drawingstate : public ::testing::TestWithParam<statecase> {};

TEST_P(drawingstate, isrestoredaftertheplaypictureandthelogos) {
    const statecase c = GetParam();
    scenario run;
    std::vector<std::string> faults;
    plat::headless::at(SETUPMS, [&c, &faults] {
        texts[TEXT_PAUSE] = "Paused";
        texts[TEXT_GAMEOVER] = "Over";
        tlevel l;
        l.cells[5][5] = CELL_SAFE;
        l.start[0] = 5;
        l.start[1] = 5;
        startplay(l);
        screenstate = c.screen;
        auto check = [&faults](const char* after) {
            int r = 0, g = 0, b = 0;
            float sx = 0, sy = 0;
            plat::getcolor(r, g, b);
            plat::getscale(sx, sy);
            if (r != 255 || g != 255 || b != 255 || plat::getalpha() != 1.0f || sx != 1.0f || sy != 1.0f)
                faults.push_back(std::string(after) + ": colour " + show({r, g, b}) + " alpha " +
                                 std::to_string(plat::getalpha()) + " scale " + std::to_string(sx) + "," +
                                 std::to_string(sy));
        };
        // Two frames: the state as set, and the one after its first step.
        for (int frame = 0; frame < 2; ++frame) {
            if (frame == 0) {
                game.playstate = c.playstate;
                game.countdown = c.countdown;
                game.sweepx = 11;
                game.sweepy = 11;
                game.sweepdone = 0;
                game.lapmsg = 0;  // the lap message too
            }
            game.draw();
            check("draw");
            game.drawlogos();
            check("drawlogos");
        }
        screenstate = SCREEN_TITLE;
    });
    EXPECT_EQ(run.run(SETUPMS + 100), 0);
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

INSTANTIATE_TEST_SUITE_P(states, drawingstate,
                         ::testing::Values(statecase{"playing", SCREEN_PLAY, PLAY_PLAYING, 0},
                                           statecase{"falling", SCREEN_PLAY, PLAY_FALLING, 30},
                                           statecase{"wormhole", SCREEN_PLAY, PLAY_WORMHOLE, 100},
                                           statecase{"solved", SCREEN_PLAY, PLAY_SOLVED, 40},
                                           statecase{"gameover", SCREEN_PLAY, PLAY_GAMEOVER, 100},
                                           statecase{"paused", SCREEN_PLAY, PLAY_PAUSED, 0},
                                           statecase{"editorfaint", SCREEN_EDITOR, PLAY_PLAYING, 0}),
                         [](const ::testing::TestParamInfo<statecase>& info) { return std::string(info.param.name); });

// A level file may put start and target anywhere in the int range; the editor
// still draws its markers (their corners wrap like 32-bit arithmetic) and the
// rest of its picture.
TEST(playdrawing, markersofastartandtargetfarofftheboarddrawwithoutharm) {
    scenario run;
    bool drawn = false;
    plat::headless::at(SETUPMS, [&drawn] {
        tlevel l;
        l.cells[0][0] = 1;
        startplay(l);
        playerpos[0] = 5;
        playerpos[1] = 5;
        editor.walkmode = 1;
        screenstate = SCREEN_EDITOR;
        for (auto [x, y] : {std::array<int, 2>{2147483647, -2147483647 - 1}, {-2147483647 - 1, 2147483647},
                            {1 << 30, 1 << 29}, {2147483647 - 10, 5}}) {
            editor.worklevel.start[0] = x;
            editor.worklevel.start[1] = y;
            editor.worklevel.target[0] = y;
            editor.worklevel.target[1] = x;
            plat::cls();
            game.draw();
            drawn = near(pixel(cellcx(0), originy + 2), imagecolour(pieceimages[0], 15, 2), 2) &&
                    near(pixel(cellcx(5), cellcy(5)), imagecolour(playerimage, 15, 15), 2);
            if (!drawn) break;
        }
        screenstate = SCREEN_TITLE;
    });
    EXPECT_EQ(run.run(SETUPMS + 100), 0);
    EXPECT_TRUE(drawn);
}

// The strip of the first logo is cut into three frames without the missing
// check; a logo picture narrower than three pixels leaves it empty, and the
// logos are drawn without it.
TEST(playdrawing, alogotoonarrowforitsstripstilldraws) {
    scenario run;
    {
        plat::imageref narrow = plat::createimage(2, 6);
        std::uint8_t* p = plat::lockimage(narrow);
        for (int i = 0; i < 2 * 6 * 4; ++i) p[i] = 200;
        plat::unlockimage(narrow);
        ASSERT_TRUE(plat::saveimagepng(narrow, run.path("data/logo vaxo.png"), 6));
    }
    bool drawn = false;
    plat::headless::at(SETUPMS, [] { startplay(tlevel{}); });
    plat::headless::at(SETUPMS + 100, [&drawn] {
        EXPECT_EQ(plat::imageframes(logovaxostrip), 0);
        EXPECT_EQ(plat::imagewidth(logovaxo), 2);
        // The half-size logo at (10, 10) and the second logo under it.
        drawn = lit(10, 10) && lit(plat::imagewidth(logovaxo) / 4 + 10, 10 + 1);
    });
    EXPECT_EQ(run.run(SETUPMS + 200), 0);
    EXPECT_TRUE(drawn);
}

// The level file's name, without folder and last extension, centred at the
// top; "*" follows it while the editor has unsaved changes.
struct namecase {
    const char* path;
    int modified;
    const char* shown;
};

class levelname : public ::testing::TestWithParam<namecase> {};

TEST_P(levelname, standscentredatthetop) {
    const namecase c = GetParam();
    scenario run;
    box drawn, text;
    int x = 0;
    plat::headless::at(SETUPMS, [&] {
        startplay(tlevel{});
        levelpath = c.path;
        editor.modified = c.modified;
        plat::cls();
        game.draw();
        const int tw = mainfont.textwidth(c.shown);
        x = maincanvas.centrex - tw / 2;
        drawn = litbox(x - 30, 0, x + tw + 30, 10 + mainfont.maxheight + 2);
        text = textbox(c.shown);
        editor.modified = 0;
    });
    EXPECT_EQ(run.run(SETUPMS + 100), 0);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.x0, x + text.x0);
    EXPECT_EQ(drawn.x1, x + text.x1);
    EXPECT_EQ(drawn.y0, 10 + text.y0);
    EXPECT_EQ(drawn.y1, 10 + text.y1);
}

INSTANTIATE_TEST_SUITE_P(paths, levelname,
                         ::testing::Values(namecase{"levels\\Default.lvl", 0, "Default"},
                                           namecase{"C:\\My levels\\Set.two.lvl", 1, "Set.two*"},
                                           namecase{"levels\\plain", 0, "plain"},
                                           namecase{"levels\\Pr\xC3\xBC" "fung.lvl", 1, "Pr\xFC" "fung*"}));
