// The shipped level set played through the whole game: every stored solution
// is typed as arrow keys at virtual times into the running program, on its
// level of "levels\Default.lvl" with the default options, and must take the
// level from its start to its end (solved, or through the wormhole) without a
// fall; the score must be the stored points plus the time bonus.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app.h"
#include "editor.h"
#include "game.h"
#include "level.h"
#include "levelfile.h"
#include "menubar.h"
#include "menus.h"
#include "platform/core.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "scenario.h"
#include "settings.h"
#include "../storedsolutions.h"

namespace {

std::vector<storedsolution> storedsolutions() {
    return readstoredsolutions(std::string(VB_SOURCE_DIR) + "/tests/Default.solutions");
}

// What the paints saw of the level being replayed.
struct replaywatch {
    bool started = false;
    int level = -1;
    int falls = 0;          // paints in the falling state
    int endstate = -1;      // the first end-of-level state painted
    int scoreatend = 0;     // the score when it was first painted
    int timeatend = -1;     // seconds left on the level clock then
    int nextlevel = -1;     // the level played after it
    int finalscore = 0;     // the score once the next level began
    int lives = -1;

    static void onpaint(void* context) {
        auto* w = static_cast<replaywatch*>(context);
        if (!w->started || w->nextlevel >= 0) return;
        if (game.playstate == PLAY_FALLING) ++w->falls;
        if (w->endstate < 0 && (game.playstate == PLAY_SOLVED || game.playstate == PLAY_WORMHOLE)) {
            w->endstate = game.playstate;
            w->scoreatend = game.score;
            w->timeatend = editor.worklevel.time;
        }
        if (w->endstate >= 0 && game.level != w->level) {
            w->nextlevel = game.level;
            w->finalscore = game.score;
            w->lives = game.lives;
        }
    }
};

// The key assigned to a step: keys holds left, right, up, down.
int keyof(char step) {
    const std::string order = "LRUD";
    const std::size_t i = order.find(step);
    return i == std::string::npos ? 0 : keys[i];
}

class DefaultLevels : public testing::TestWithParam<storedsolution> {};

TEST_P(DefaultLevels, StoredSolutionSolvesLevelInTheGame) {
    const storedsolution& solution = GetParam();
    constexpr int startms = 200;
    constexpr int firstkeyms = startms + 300;
    constexpr int keyspacing = 150;  // well apart, and shorter than the key repeat's delay

    scenario run;
    replaywatch watch;
    int levelcount = 0;
    plat::addfliphook(&replaywatch::onpaint, &watch, 1000);
    plat::headless::at(startms, [&] {
        // The default options: a cleared level ends only on a block,
        // teleporters count as blocks; no deathpoint, no pause, no mouse.
        mainmenu.setstate(OPT_ENDONBLOCK, MENUSTATE_CHECKED);
        mainmenu.setstate(OPT_TELEPORTERS, MENUSTATE_CHECKED);
        mainmenu.setstate(OPT_DEATHPOINT, 0);
        mainmenu.setstate(OPT_PAUSEATSTART, 0);
        mainmenu.setstate(OPT_MOUSE, 0);
        plat::streamref in = plat::openread("levels\\Default.lvl");
        ASSERT_TRUE(in != nullptr);
        ASSERT_EQ(readlevelfile(*in), 1);
        levelcount = static_cast<int>(levels.size());
        ASSERT_LE(solution.number, levelcount);
        // A new game, put on the level to replay as the way to the next level does.
        screenstate = SCREEN_PLAY;
        game.newgame();
        game.wormholestay = 0;  // no random wormholes
        game.level = solution.number - 1;
        levels[static_cast<std::size_t>(game.level)].countblocks();
        copylevel(editor.worklevel, levels[static_cast<std::size_t>(game.level)]);
        watch.level = game.level;
        watch.started = true;
    });
    for (std::size_t i = 0; i < solution.steps.size(); ++i) {
        const int vk = keyof(solution.steps[i]);
        ASSERT_NE(vk, 0) << "step " << i;
        plat::headless::presskey(firstkeyms + static_cast<int>(i) * keyspacing, vk);
    }
    // The wormhole's animation is the longest: 180 frames and a sweep of the board.
    const int stopms = firstkeyms + static_cast<int>(solution.steps.size()) * keyspacing + 6000;
    EXPECT_EQ(run.run(stopms), 0);

    ASSERT_TRUE(watch.started);
    EXPECT_EQ(watch.falls, 0);
    ASSERT_EQ(watch.endstate, solution.endstate);
    if (solution.endstate == PLAY_SOLVED) {
        EXPECT_EQ(watch.scoreatend, solution.score);
    }
    // The level clock stops at the end of the level; its seconds left are the bonus.
    EXPECT_GT(watch.timeatend, 0);
    const int limit = levels.empty() ? 0 : levels[static_cast<std::size_t>(solution.number - 1)].time;
    const int elapsed = (firstkeyms + static_cast<int>(solution.steps.size()) * keyspacing - startms) / 1000;
    EXPECT_GE(watch.timeatend, limit - elapsed - 1);
    EXPECT_EQ(watch.nextlevel, solution.number % levelcount);
    EXPECT_EQ(watch.finalscore, solution.score + 10 * watch.timeatend);
    EXPECT_EQ(watch.lives, 3);
}

std::string levelname(const testing::TestParamInfo<storedsolution>& info) {
    return "Level" + std::to_string(info.param.number);
}

INSTANTIATE_TEST_SUITE_P(Replay, DefaultLevels, testing::ValuesIn(storedsolutions()), levelname);

// The whole set in one game, as a player would go through it: the start-up
// reads the level file, F1 starts a new game on the first level, and each
// solved level leads to the next; after the last the game is back on the first.
TEST(DefaultLevelSet, WholeSetInOneGameFromTheNewGameKey) {
    constexpr int f1 = 112;
    constexpr int keyspacing = 150;
    constexpr int levelgap = 4000;  // longer than the wormhole's animation and sweep
    const std::vector<storedsolution> solutions = storedsolutions();
    ASSERT_GE(solutions.size(), 20u);

    struct levelwatch {
        std::vector<int> timeatend;  // per level, seconds left when it ended
        int falls = 0;
        int current = -1;
        bool started = false;
        static void onpaint(void* context) {
            auto* w = static_cast<levelwatch*>(context);
            if (!w->started || screenstate != SCREEN_PLAY) return;
            if (game.playstate == PLAY_FALLING) ++w->falls;
            const bool ended = game.playstate == PLAY_SOLVED || game.playstate == PLAY_WORMHOLE;
            if (ended && w->current != game.level + 1000 * game.lap) {
                w->current = game.level + 1000 * game.lap;
                w->timeatend.push_back(editor.worklevel.time);
            }
        }
    };

    scenario run;
    levelwatch watch;
    plat::addfliphook(&levelwatch::onpaint, &watch, 1000);
    int endonblock = -1, teleporters = -1, pause = -1, count = 0;
    plat::headless::at(200, [&] {
        endonblock = mainmenu.getstate(OPT_ENDONBLOCK);
        teleporters = mainmenu.getstate(OPT_TELEPORTERS);
        pause = mainmenu.getstate(OPT_PAUSEATSTART);
        count = static_cast<int>(levels.size());
        game.wormholestay = 0;  // no random wormholes
        watch.started = true;
    });
    plat::headless::presskey(300, f1);
    int ms = 600;
    for (const storedsolution& s : solutions) {
        for (char step : s.steps) {
            plat::headless::presskey(ms, keyof(step));
            ms += keyspacing;
        }
        ms += levelgap;
    }
    int level = -1, lap = -1, lives = -1, score = 0;
    plat::headless::at(ms, [&] {
        level = game.level;
        lap = game.lap;
        lives = game.lives;
        score = game.score;
    });
    EXPECT_EQ(run.run(ms + 100), 0);

    // The defaults of the menu, and the start-up read the shipped file.
    EXPECT_EQ(endonblock, MENUSTATE_CHECKED);
    EXPECT_EQ(teleporters, MENUSTATE_CHECKED);
    EXPECT_EQ(pause, 0);
    EXPECT_EQ(count, static_cast<int>(solutions.size()));
    EXPECT_EQ(watch.falls, 0);
    ASSERT_EQ(watch.timeatend.size(), solutions.size());
    int expected = 0;
    for (std::size_t i = 0; i < solutions.size(); ++i) {
        EXPECT_GT(watch.timeatend[i], 0) << "level " << i + 1;
        expected += solutions[i].score + 10 * watch.timeatend[i];
    }
    EXPECT_EQ(level, 0);
    EXPECT_EQ(lap, 1);
    EXPECT_EQ(score, expected);
    // No life lost; one more for every lifeevery points.
    EXPECT_EQ(lives, startlives + score / lifeevery);
}

TEST(DefaultLevelSet, HasTwentyLevelsOrMoreWithStoredSolutions) {
    EXPECT_GE(storedsolutions().size(), 20u);
}

}  // namespace
