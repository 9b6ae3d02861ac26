// Playing real levels through the main loop on the headless backend.
//
// A rulesgame starts the game program, and at startms puts it into play on
// the levels the test gives through the new-game command: the options, keys
// and settings the test chose are set first. Input is scripted at
// virtual times; every paint leaves a snapshot of the game, so animation
// lengths are counted in paints; every sound started is kept by name.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app.h"
#include "board.h"
#include "editor.h"
#include "game.h"
#include "highscorescreen.h"
#include "level.h"
#include "levelfile.h"
#include "menubar.h"
#include "menus.h"
#include "platform/audio.h"
#include "platform/core.h"
#include "platform/headless.h"
#include "scenario.h"
#include "settings.h"
#include "sounds.h"
#include "../levelrows.h"

// Puts the list in place on the title screen, as a level file read at
// start-up would.
inline void setlist(const std::vector<tlevel>& list) {
    levels = list;
    game.level = 0;
    copylevel(editor.worklevel, levels[0]);
}

// Two levels: the first wears its left block away on the first step right.
inline std::vector<tlevel> twolevels() {
    return {makelevel({"11S", "SSS"}, 60, 0, 0), makelevel({"S22", "TS."}, 40, 1, 1, 0, 1)};
}

namespace rules {

// Virtual-key codes.
namespace vk {
constexpr int pause = 19;
constexpr int space = 32;
constexpr int left = 37;
constexpr int up = 38;
constexpr int right = 39;
constexpr int down = 40;
constexpr int c = 67;
constexpr int p = 80;
constexpr int z = 90;
}  // namespace vk

// Levels drawn as rows (levelrows.h), also as rules::makelevel.
using ::makelevel;

// What a paint left behind.
struct snapshot {
    int ms = 0;
    int playstate = 0, countdown = 0, lives = 0, score = 0, shownscore = 0, level = 0;
    int x = 0, y = 0, time = 0, blocks = 0, lapmsg = 0, lap = 0, sweepdone = 0;
    int screen = 0;
};

inline int cell(int x, int y) {
    return editor.worklevel.cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

// The sound names a test expects, in the form rulesgame::sounds gives them.
inline std::vector<std::string> soundlist(std::initializer_list<const char*> names) {
    return std::vector<std::string>(names.begin(), names.end());
}

inline std::string soundname(const plat::sound* s) {
    const std::pair<const plat::soundref*, const char*> names[] = {
        {&sndmove, "move"},         {&sndfall, "fall"},   {&sndteleport, "teleport"}, {&sndsolved, "solved"},
        {&sndwormhole, "wormhole"}, {&sndtime, "time"},   {&sndlife, "life"},         {&sndzoom, "zoom"},
        {&sndgameover, "gameover"}, {&sndlevels, "levels"},
    };
    for (const auto& [ref, name] : names) {
        if (s != nullptr && ref->get() == s) return name;
    }
    return "?";
}

class rulesgame {
public:
    scenario run;
    std::vector<tlevel> list;                  // the levels played
    std::vector<std::pair<int, int>> options;  // tag, state set before the game starts
    std::function<void()> before;              // more set-up, just before the game starts
    int startms = 100;                         // when the game starts
    std::vector<snapshot> paints;              // one per paint since the game started
    int firstsound = 0;                        // sounds started before the game started

    rulesgame() {
        plat::addfliphook(&rulesgame::onpaint, this, 1000);
    }

    // Runs until stopms; returns the program's exit code.
    int play(int stopms) {
        plat::headless::at(startms, [this] { start(); });
        return run.run(stopms);
    }

    // The names of the sounds started since the game started, in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (int n = firstsound; n < plat::soundsplayed(); ++n) out.push_back(soundname(plat::soundplayed(n)));
        return out;
    }

    // The sounds started from virtual time ms on (sampled by at()).
    void marksounds(int ms) {
        plat::headless::at(ms, [this] { firstsound = plat::soundsplayed(); });
    }

    // Index of the first paint at or after ms; -1 when none.
    int paintat(int ms) const {
        for (std::size_t i = 0; i < paints.size(); ++i)
            if (paints[i].ms >= ms) return static_cast<int>(i);
        return -1;
    }

    // Number of consecutive paints from index i on whose play state is state.
    int runof(int i, int state) const {
        int n = 0;
        while (i >= 0 && static_cast<std::size_t>(i + n) < paints.size() &&
               paints[static_cast<std::size_t>(i + n)].playstate == state)
            ++n;
        return n;
    }

    // Index of the first paint at or after ms in the play state; -1 when none.
    int firstpaintin(int ms, int state) const {
        for (std::size_t i = 0; i < paints.size(); ++i)
            if (paints[i].ms >= ms && paints[i].playstate == state) return static_cast<int>(i);
        return -1;
    }

    static void key(int ms, int vk, int mods = 0) { plat::headless::presskey(ms, vk, mods); }

private:
    bool started = false;

    void start() {
        darksky();
        for (const auto& [tag, state] : options) mainmenu.setstate(tag, state);
        if (before) before();
        levels = list;
        game.level = 0;
        runcommand(CMD_NEWGAME);
        firstsound = plat::soundsplayed();
        started = true;
    }

    static void onpaint(void* context) {
        auto* self = static_cast<rulesgame*>(context);
        if (!self->started) return;
        snapshot s;
        s.ms = plat::headless::clock();
        s.playstate = game.playstate;
        s.countdown = game.countdown;
        s.lives = game.lives;
        s.score = game.score;
        s.shownscore = game.shownscore;
        s.level = game.level;
        s.x = playerpos[0];
        s.y = playerpos[1];
        s.time = editor.worklevel.time;
        s.blocks = editor.worklevel.blocks;
        s.lapmsg = game.lapmsg;
        s.lap = game.lap;
        s.sweepdone = game.sweepdone;
        s.screen = screenstate;
        self->paints.push_back(s);
    }
};

}  // namespace rules
