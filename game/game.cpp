#include "game.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "app.h"
#include "appwindow.h"
#include "board.h"
#include "editor.h"
#include "encoding.h"
#include "highscorescreen.h"
#include "level.h"
#include "menus.h"
#include "platform/core.h"
#include "settings.h"
#include "sounds.h"
#include "textutil.h"

tgame game;
int keys[4] = {defaultkeys[0], defaultkeys[1], defaultkeys[2], defaultkeys[3]};

namespace {

constexpr int keyundo = 90;       // Ctrl+Z
constexpr int keyclipboard = 67;  // Ctrl+C
constexpr int keyp = 80;
constexpr int keyspace = 32;
constexpr int keypause = 19;

// Truncation toward zero; a value no int can hold gives the lowest int, as
// the processor's own conversion does.
int truncint(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

tlevel& work() {
    return editor.worklevel;
}

int framerate() {
    return frametimer != nullptr ? frametimer->hertz : 60;
}

// Puts a restart or undo record back: the player on its cell, the cell's code
// and the count of blocks. A record whose cell is not on the board (the level
// changed size meanwhile) only moves the player.
void restorerecord(const int (&record)[4]) {
    tlevel& l = work();
    playerpos[0] = record[0];
    playerpos[1] = record[1];
    if (l.onboard(record[0], record[1])) l.at(record[0], record[1]) = record[2];
    l.blocks = record[3];
}

void startwormhole() {
    playsound(sndwormhole);
    game.playstate = PLAY_WORMHOLE;
    game.countdown = wormholeframes;
    game.shownscore = game.score;
    game.sweepx = work().width() - 1;
    game.sweepy = work().height() - 1;
    game.sweepdone = 0;
}

void startsolved() {
    playsound(sndsolved);
    game.playstate = PLAY_SOLVED;
    game.countdown = solvedframes;
    game.shownscore = game.score;
}

void startfall() {
    playsound(sndfall);
    game.playstate = PLAY_FALLING;
    game.countdown = fallframes;
}

// The time bonus of a finished level: the seconds left at scorepersecond.
void addtimebonus() {
    game.score = truncint(game.score + static_cast<double>(game.scorepersecond) * work().time);
}

// Each second: the random wormhole's stay runs out, or a new one may open on
// a block cell.
void randomwormhole() {
    if (game.wormholetime > 0) {
        --game.wormholetime;
        return;
    }
    if (wormholepossibility == 0 || plat::rand(0, wormholepossibility) != 0) return;
    tlevel& l = work();
    const int r = truncint(plat::rnd(0.0, l.blocks));
    int count = 0;
    for (int y = 0; y < l.height(); ++y) {
        for (int x = 0; x < l.width(); ++x) {
            if (!isblock(l.at(x, y))) continue;
            if (count == r) {
                game.wormhole[0] = x;
                game.wormhole[1] = y;
                game.wormholetime = game.wormholestay;
                return;
            }
            ++count;
        }
    }
}

void levelclock() {
    if (currentlevel().time <= 0) return;
    tlevel& l = work();
    l.time = wrapsub(l.time, 1);
    if (l.time < 10) playsound(sndtime);
    if (l.time <= 0) startfall();
}

// Mouse steering: one step toward the pointer's cell, along the axis of the
// larger distance (y on a tie).
void mousestep() {
    if (maininput.buttonspressed != 1 && maininput.buttonspressed != 2) return;
    if (cellwidth <= 0 || cellheight <= 0) return;
    const int cx = wrapsub(maininput.mousex, originx) / cellwidth;
    const int cy = wrapsub(maininput.mousey, originy) / cellheight;
    const std::int64_t dx = static_cast<std::int64_t>(cx) - playerpos[0];
    const std::int64_t dy = static_cast<std::int64_t>(cy) - playerpos[1];
    if (dx == 0 && dy == 0) return;
    if (std::llabs(dx) > std::llabs(dy)) {
        game.step(dx < 0 ? -1 : 1, 0);
    } else {
        game.step(0, dy < 0 ? -1 : 1);
    }
}

void undostep() {
    if (game.canundo != 1) return;
    restorerecord(game.undo);
    if (isblock(game.undo[2])) game.score = wrapsub(game.score, game.scoreperblock);
}

// The level as it stands goes to the clipboard, with its full time limit and
// the player's cell as its start.
void copytoclipboard() {
    tlevel& clip = editor.clipboard;
    clip.copyfrom(work());
    clip.time = currentlevel().time;
    clip.start[0] = playerpos[0];
    clip.start[1] = playerpos[1];
}

}  // namespace

int tgame::newgame() {
    lives = startlives;
    level = 0;
    score = 0;
    shownscore = 0;
    livesgiven = 0;
    playerpos[0] = work().start[0];
    playerpos[1] = work().start[1];
    lap = 0;
    lapmsg = lapmessageframes;
    wormholetime = 0;
    playstate = PLAY_PLAYING;
    countdown = 0;
    canundo = 0;
    return 0;
}

int tgame::write(plat::stream& s) {
    writevarint(s, lives);
    writevarint(s, level);
    writevarint(s, score);
    writevarint(s, shownscore);
    return 0;
}

int tgame::read(plat::stream& s) {
    lives = readvarint(s);
    level = readvarint(s);
    score = readvarint(s);
    shownscore = readvarint(s);
    // A level the list does not have would be indexed on every restart.
    if (level < 0 || static_cast<std::size_t>(level) >= levels.size()) level = 0;
    return 0;
}

int tgame::handleinput() {
    const int key = maininput.keydown;
    switch (playstate) {
    case PLAY_GAMEOVER:
        if (key != 0 || maininput.click != 0) gameover();
        return 0;
    case PLAY_PAUSED:
        if (key != 0 || maininput.click != 0) playstate = PLAY_PLAYING;
        return 0;
    case PLAY_PLAYING:
        break;
    default:
        return 0;
    }
    if (maininput.mods == plat::MOD_CTRL) {
        if (key == keyundo) undostep();
        if (key == keyclipboard) copytoclipboard();
    }
    // A key code of 0 (no key in this event, or an unassigned key) never moves.
    if (key != 0) {
        if (key == keys[0]) {
            step(-1, 0);
        } else if (key == keys[1]) {
            step(1, 0);
        } else if (key == keys[2]) {
            step(0, -1);
        } else if (key == keys[3]) {
            step(0, 1);
        } else if (key == keyp || key == keyspace || key == keypause) {
            playstate = PLAY_PAUSED;
        }
    }
    if (optionon(OPT_MOUSE)) mousestep();
    return 0;
}

int tgame::tick() {
    if (playstate != PLAY_PLAYING) return 0;
    // Extra lives follow the score both ways; without a positive step there are none.
    if (lifeevery > 0) {
        const int g = score / lifeevery;
        if (g != livesgiven) {
            playsound(sndlife);
            lives = wrapadd(lives, wrapsub(g, livesgiven));
            livesgiven = g;
        }
    }
    const plat::event& ev = plat::currentevent();
    if (ev.id != plat::EV_TIMERTICK || secondtimer == nullptr || !secondtimer->issource(ev)) return 0;
    randomwormhole();
    levelclock();
    return 0;
}

int tgame::nextlevel() {
    wormholetime = 0;
    level = (level + 1) % static_cast<int>(levels.size());
    if (level == 0) {
        playsound(sndlevels);
        ++lap;
        lapmsg = 0;
    }
    canundo = 0;
    currentlevel().countblocks();
    copylevel(work(), currentlevel());
    if (optionon(OPT_PAUSEATSTART)) playstate = PLAY_PAUSED;
    return 0;
}

int tgame::leavecell() {
    tlevel& l = work();
    const int x = playerpos[0];
    const int y = playerpos[1];
    if (!l.onboard(x, y)) return 1;
    int& cell = l.at(x, y);
    const int record[4] = {x, y, cell, l.blocks};
    for (int i = 0; i < 4; ++i) {
        deathpoint[i] = record[i];
        undo[i] = record[i];
    }
    canundo = 1;
    if (isblock(cell)) {
        --cell;
        score = wrapadd(score, scoreperblock);
        if (cell == 0) --l.blocks;
    }
    return 0;
}

int tgame::entercell() {
    tlevel& l = work();
    const int x = playerpos[0];
    const int y = playerpos[1];
    const bool on = l.onboard(x, y);
    const int cell = on ? l.at(x, y) : CELL_HOLE;
    if ((wormholetime > 0 && x == wormhole[0] && y == wormhole[1]) || (on && cell == CELL_WORMHOLE)) {
        startwormhole();
        return 0;
    }
    // Without the block option, the departure that clears the last block
    // solves the level wherever the step leads.
    if (!optionon(OPT_ENDONBLOCK) && l.blocks == 0) {
        startsolved();
        return 0;
    }
    if (!on || cell == CELL_HOLE) {
        startfall();
        return 0;
    }
    if (cell == CELL_TELEPORTER) {
        // Every teleporter passed is used up, so a chain of them ends.
        l.at(x, y) = CELL_HOLE;
        playsound(sndteleport);
        playerpos[0] = l.target[0];
        playerpos[1] = l.target[1];
        canundo = 0;
        if (optionon(OPT_TELEPORTERS)) --l.blocks;
        entercell();
        // The held key would otherwise walk on from the target.
        maininput.repeatkey = 0;
        return 0;
    }
    if (optionon(OPT_ENDONBLOCK) && l.blocks == 0) {
        startsolved();
        return 0;
    }
    playsound(sndmove);
    return 0;
}

int tgame::die() {
    playstate = optionon(OPT_PAUSEATSTART) ? PLAY_PAUSED : PLAY_PLAYING;
    --lives;
    if (lives < 0) {
        playsound(sndgameover);
        playstate = PLAY_GAMEOVER;
        countdown = wrapmul(framerate(), gameoverseconds);
        lives = 0;
        return 0;
    }
    const bool timeout = work().time == 0 && currentlevel().time != 0;
    if (optionon(OPT_DEATHPOINT) && !timeout) {
        // Score, time and every other cell stay as they are.
        restorerecord(deathpoint);
    } else {
        copylevel(work(), currentlevel());
        canundo = 0;
    }
    return 0;
}

int tgame::wormholedone() {
    playstate = PLAY_PLAYING;
    sweepdone = 0;
    addtimebonus();
    nextlevel();
    return 0;
}

int tgame::solveddone() {
    playstate = PLAY_PLAYING;
    addtimebonus();
    nextlevel();
    return 0;
}

int tgame::gameover() {
    copylevel(work(), currentlevel());
    playstate = PLAY_PLAYING;
    screenstate = SCREEN_HIGHSCORES;
    highscorescreen.submit(score);
    highscorescreen.show();
    // Keys typed at the end of the game must not reach the name entry.
    plat::flushevents(plat::EV_KEYCHAR);
    return 0;
}

int tgame::step(int dx, int dy) {
    if (leavecell() == 1) return 0;
    playerpos[0] = wrapadd(playerpos[0], dx);
    playerpos[1] = wrapadd(playerpos[1], dy);
    entercell();
    return 0;
}

int tgame::stepanimation() {
    tlevel& l = work();
    switch (playstate) {
    case PLAY_FALLING:
        if (countdown != 0) --countdown;
        break;
    case PLAY_WORMHOLE: {
        if (countdown == 0 && sweepdone != 0) break;
        if (countdown != 0) {
            --countdown;
            const int divisor = 10800 / framerate();
            shownscore = truncint(shownscore + static_cast<double>(scorepersecond) * l.time / divisor);
        }
        if (sweepdone == 0) {
            // The board is cleared one cell per frame from the bottom-right corner.
            if (l.onboard(sweepx, sweepy)) {
                int& cell = l.at(sweepx, sweepy);
                if (isblock(cell)) {
                    score = wrapadd(score, wrapmul(scoreperblock, cell));
                    shownscore = wrapadd(shownscore, wrapmul(scoreperblock, cell));
                }
                cell = CELL_HOLE;
            }
            --sweepx;
            if (sweepx < 0) {
                sweepx = l.width() - 1;
                --sweepy;
                if (sweepy < 0) {
                    sweepdone = 1;
                    sweepy = 0;
                }
            }
        }
        break;
    }
    case PLAY_SOLVED:
        if (countdown != 0) {
            --countdown;
            shownscore = truncint(shownscore + static_cast<double>(scorepersecond) * l.time /
                                                   (4200.0 / framerate()));
        }
        break;
    default:
        break;
    }
    return 0;
}

int tgame::finishanimation() {
    switch (playstate) {
    case PLAY_FALLING:
    case PLAY_SOLVED:
        if (countdown != 0) return 0;
        if (playstate == PLAY_FALLING) {
            die();
        } else {
            solveddone();
        }
        break;
    case PLAY_WORMHOLE:
        if (countdown == 0 && sweepdone == 1) wormholedone();
        break;
    default:
        break;
    }
    return 0;
}

int tgame::stepgameover() {
    if (playstate != PLAY_GAMEOVER) return 0;
    --countdown;
    if (countdown == 0) gameover();
    return 0;
}

int tgame::steplapmessage() {
    if (lapmsg < lapmessageframes) ++lapmsg;
    return 0;
}

int tgame::framestep() {
    stepanimation();
    finishanimation();
    stepgameover();
    steplapmessage();
    return 0;
}
