// Falls, time-outs, restarts and the end of a game, played through the main loop.
#include "test_rules.h"

using namespace rules;

namespace {

// A row with a hole at each end, the player on the 2.
tlevel corridor() {
    return makelevel({".2S1."}, 0, 1, 0);
}

}  // namespace

TEST(rulesfalls, astepintoaholefallsfor50paintsandrestartsthelevel) {
    rulesgame g;
    g.list = {corridor()};
    rulesgame::key(200, vk::right);  // 2 -> S
    rulesgame::key(300, vk::left);   // S -> the 2, now a 1
    rulesgame::key(400, vk::left);   // 1 -> hole
    int scorebefore = -1, stateafter = -1;
    plat::headless::at(350, [&] { scorebefore = game.score; });
    plat::headless::at(405, [&] { stateafter = game.playstate; });
    EXPECT_EQ(g.play(2000), 0);
    EXPECT_EQ(scorebefore, 10);
    EXPECT_EQ(stateafter, PLAY_FALLING);

    const int first = g.firstpaintin(400, PLAY_FALLING);
    ASSERT_GE(first, 0);
    // 49 paints show the fall counting down; the 50th ends it.
    ASSERT_EQ(g.runof(first, PLAY_FALLING), 49);
    for (int i = 0; i < 49; ++i) EXPECT_EQ(g.paints[static_cast<std::size_t>(first + i)].countdown, 49 - i);
    const snapshot& after = g.paints[static_cast<std::size_t>(first + 49)];
    EXPECT_EQ(after.playstate, PLAY_PLAYING);
    EXPECT_EQ(after.lives, 2);
    EXPECT_EQ(after.score, 20);  // a fall keeps the score
    // The level starts again as it is stored: player on the start, blocks whole.
    EXPECT_EQ(after.x, 1);
    EXPECT_EQ(cell(1, 0), 2);
    EXPECT_EQ(cell(3, 0), 1);
    EXPECT_EQ(game.canundo, 0);
    EXPECT_EQ(g.sounds(), soundlist({"move", "move", "fall"}));
}

TEST(rulesfalls, asteppingofftheboardfallstoo) {
    rulesgame g;
    g.list = {makelevel({"S1"}, 0, 0, 0)};
    rulesgame::key(200, vk::up);
    int state = -1, y = 0;
    plat::headless::at(205, [&] {
        state = game.playstate;
        y = playerpos[1];
    });
    EXPECT_EQ(g.play(1500), 0);
    EXPECT_EQ(state, PLAY_FALLING);
    EXPECT_EQ(y, -1);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(playerpos[1], 0);
}

TEST(rulesfalls, thefourthfallendsthegameaftertheframerateby30paints) {
    rulesgame g;
    g.list = {makelevel({"S."}, 0, 0, 0)};
    g.before = [] {
        for (int i = 0; i < scorecount; ++i) highscores[static_cast<std::size_t>(i)].score = 1500 - 100 * i;
    };
    for (int ms : {200, 1200, 2200, 3200}) rulesgame::key(ms, vk::right);
    int screenatend = -1;
    plat::headless::at(35900, [&] { screenatend = screenstate; });
    EXPECT_EQ(g.play(36000), 0);

    const int last = g.firstpaintin(3200, PLAY_FALLING);
    ASSERT_GE(last, 0);
    ASSERT_EQ(g.runof(last, PLAY_FALLING), 49);
    const int over = last + 49;
    // The paint that ends the fall starts the game-over count and already counts once.
    const snapshot& first = g.paints[static_cast<std::size_t>(over)];
    EXPECT_EQ(first.playstate, PLAY_GAMEOVER);
    EXPECT_EQ(first.lives, 0);
    EXPECT_EQ(first.countdown, 60 * 30 - 1);
    EXPECT_EQ(g.runof(over, PLAY_GAMEOVER), 60 * 30 - 1);
    // The 1800th paint of the count ends the game: the high-score table.
    const snapshot& end = g.paints[static_cast<std::size_t>(over + 60 * 30 - 1)];
    EXPECT_EQ(end.playstate, PLAY_PLAYING);
    EXPECT_EQ(end.screen, SCREEN_HIGHSCORES);
    EXPECT_EQ(screenatend, SCREEN_HIGHSCORES);
    EXPECT_EQ(g.paints.back().screen, SCREEN_HIGHSCORES);
    EXPECT_EQ(lastscore, 0);
    EXPECT_EQ(highscorescreen.entryrank, 0);  // 0 points earn no place
    // The table was shown afresh: it counts its own paints from the switch on.
    const std::size_t endindex = static_cast<std::size_t>(over + 60 * 30 - 1);
    EXPECT_EQ(static_cast<std::size_t>(highscorescreen.frames), g.paints.size() - 1 - endindex);
    // Earlier falls restarted the level; the end puts it back as stored, too.
    EXPECT_EQ(playerpos[0], 0);
    EXPECT_EQ(g.sounds(), soundlist({"fall", "fall", "fall", "fall", "gameover"}));
}

TEST(rulesfalls, akeyendsgameoverandthetypedcharacterneverreachesthetable) {
    rulesgame g;
    g.list = {makelevel({"3S."}, 0, 0, 0)};
    g.before = [] {
        startlives = 0;
        game.scoreperblock = 700;
        for (int i = 0; i < scorecount; ++i) highscores[static_cast<std::size_t>(i)].score = 1500 - 100 * i;
        highscorescreen.lastname = "Zed";
    };
    rulesgame::key(200, vk::right);  // +700
    rulesgame::key(300, vk::left);
    rulesgame::key(400, vk::right);  // +700
    rulesgame::key(500, vk::right);  // into the hole: no life left
    int stateinover = -1, screenbefore = -1, keychar = -1, screenafter = -1;
    plat::headless::at(2400, [&] {
        stateinover = game.playstate;
        screenbefore = screenstate;
    });
    plat::headless::presskey(2500, 'A', 0, 'a');
    plat::headless::at(2501, [&] {
        keychar = maininput.keychar;
        screenafter = screenstate;
    });
    EXPECT_EQ(g.play(3000), 0);
    EXPECT_EQ(stateinover, PLAY_GAMEOVER);
    EXPECT_EQ(screenbefore, SCREEN_PLAY);
    EXPECT_EQ(screenafter, SCREEN_HIGHSCORES);
    EXPECT_EQ(keychar, 0);
    EXPECT_EQ(lastscore, 1400);
    // Ranked above the old 1400, which moves down; the old 600 drops out.
    EXPECT_EQ(highscorescreen.entryrank, 2);
    EXPECT_EQ(highscorescreen.entryindex, 1);
    EXPECT_EQ(highscores[1].score, 1400);
    EXPECT_EQ(highscores[1].name, "Zed");
    EXPECT_EQ(highscores[2].score, 1400);
    EXPECT_EQ(highscores[9].score, 700);
    EXPECT_EQ(highscorescreen.nameedit.cursor, 3);
    EXPECT_EQ(highscorescreen.nameedit.touched, 0);
}

TEST(rulesfalls, aclickendsgameovertoo) {
    rulesgame g;
    g.list = {makelevel({"S."}, 0, 0, 0)};
    g.before = [] { startlives = 0; };
    rulesgame::key(200, vk::right);
    plat::headless::mousedown(2000, 1, 10, 10);
    plat::headless::mouseup(2020, 1, 10, 10);
    int after = -1, before = -1;
    plat::headless::at(2010, [&] { before = screenstate; });
    plat::headless::at(2030, [&] { after = screenstate; });
    EXPECT_EQ(g.play(2500), 0);
    EXPECT_EQ(before, SCREEN_PLAY);
    EXPECT_EQ(after, SCREEN_HIGHSCORES);
}

TEST(rulesfalls, deathpointrestartputstheplayerbackonthecellfallenfrom) {
    rulesgame g;
    g.list = {makelevel({"S2S2."}, 30, 0, 0)};
    g.options = {{OPT_DEATHPOINT, 1}};
    for (int ms : {200, 250, 300, 350}) rulesgame::key(ms, vk::right);  // the last one falls
    int blocksbefore = -1;
    plat::headless::at(340, [&] { blocksbefore = editor.worklevel.blocks; });
    EXPECT_EQ(g.play(1500), 0);
    EXPECT_EQ(game.playstate, PLAY_PLAYING);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(playerpos[0], 3);
    // The cell fallen from is as it was before the fatal step; the rest stays worn.
    EXPECT_EQ(cell(3, 0), 2);
    EXPECT_EQ(cell(1, 0), 1);
    EXPECT_EQ(editor.worklevel.blocks, blocksbefore);
    EXPECT_EQ(game.score, 20);                // the score is kept
    EXPECT_EQ(editor.worklevel.time, 30);     // and the time left: the clock stood still in the fall
}

TEST(rulesfalls, thelevelclocktimesoutintoafallthatrestartsfromscratchevenwithdeathpoint) {
    rulesgame g;
    g.list = {makelevel({"S2."}, 2, 0, 0)};
    g.options = {{OPT_DEATHPOINT, 1}};
    rulesgame::key(300, vk::right);
    int at1 = -1, at2 = -1, state2 = -1;
    plat::headless::at(1500, [&] { at1 = editor.worklevel.time; });
    plat::headless::at(2500, [&] {
        at2 = editor.worklevel.time;
        state2 = game.playstate;
    });
    EXPECT_EQ(g.play(3800), 0);
    EXPECT_EQ(at1, 1);
    EXPECT_EQ(at2, 0);
    EXPECT_EQ(state2, PLAY_FALLING);
    // Restarted with the full time and the player on the start, one life less.
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(playerpos[0], 0);
    EXPECT_EQ(game.playstate, PLAY_PLAYING);
    // 2 s after the restart (at about 3.05 s) the clock has taken one second again.
    EXPECT_EQ(editor.worklevel.time, 1);
    // Under ten seconds every second ticks; at 0 the fall sounds too.
    const auto s = g.sounds();
    ASSERT_GE(s.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(s.begin(), s.begin() + 4), soundlist({"move", "time", "time", "fall"}));
}

TEST(rulesfalls, thelevelclockstandsstillwhilepausedandinanimations) {
    rulesgame g;
    g.list = {makelevel({"S."}, 30, 0, 0)};
    g.options = {{OPT_PAUSEATSTART, 1}};
    int paused = -1, timepaused = -1, timelater = -1;
    plat::headless::at(2500, [&] {
        paused = game.playstate;
        timepaused = editor.worklevel.time;
    });
    rulesgame::key(2600, vk::p + 1);  // any key goes on
    plat::headless::at(3700, [&] { timelater = editor.worklevel.time; });
    EXPECT_EQ(g.play(3800), 0);
    EXPECT_EQ(paused, PLAY_PAUSED);
    EXPECT_EQ(timepaused, 30);
    EXPECT_EQ(timelater, 29);
}

TEST(rulesfalls, withpauseatlevelstartafallendspaused) {
    rulesgame g;
    g.list = {makelevel({"S."}, 0, 0, 0)};
    g.options = {{OPT_PAUSEATSTART, 1}};
    rulesgame::key(200, vk::space);  // goes on, does not step
    rulesgame::key(300, vk::right);
    int x = -1;
    plat::headless::at(250, [&] { x = playerpos[0]; });
    EXPECT_EQ(g.play(1500), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.playstate, PLAY_PAUSED);
}

TEST(rulesfalls, anewgameduringafallplaysonwithfreshlivesandscore) {
    rulesgame g;
    g.list = {makelevel({"2S."}, 0, 0, 0)};
    rulesgame::key(200, vk::right);
    rulesgame::key(300, vk::right);
    plat::headless::at(400, [] {
        game.lives = 1;
        game.newgame();
        copylevel(editor.worklevel, levels[0]);
    });
    EXPECT_EQ(g.play(1500), 0);
    EXPECT_EQ(game.playstate, PLAY_PLAYING);
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.lapmsg, 420);
}

TEST(rulesfalls, anewgamefromthetableafteralapandgameoverstartsafresh) {
    rulesgame g;
    g.list = {makelevel({"2S."}, 0, 0, 0)};
    g.before = [] { startlives = 0; };
    rulesgame::key(200, vk::right);  // +10
    rulesgame::key(300, vk::left);
    rulesgame::key(400, vk::right);  // +10, solved: the only level again, lap 1
    rulesgame::key(1700, vk::right);  // +10
    rulesgame::key(1800, vk::right);  // into the hole with no life left
    rulesgame::key(2800, vk::p + 1);  // ends the game-over display
    int lap = -1, over = -1, canundo = -1, screen = -1;
    plat::headless::at(1650, [&] { lap = game.lap; });
    plat::headless::at(2750, [&] {
        over = game.playstate;
        canundo = game.canundo;
    });
    plat::headless::at(2850, [&] { screen = screenstate; });
    plat::headless::at(2900, [] { runcommand(CMD_NEWGAME); });
    int screenafter = -1;
    plat::headless::at(2990, [&] { screenafter = screenstate; });
    EXPECT_EQ(g.play(3000), 0);
    EXPECT_EQ(lap, 1);
    EXPECT_EQ(over, PLAY_GAMEOVER);
    EXPECT_EQ(canundo, 1);
    EXPECT_EQ(screen, SCREEN_HIGHSCORES);
    EXPECT_EQ(lastscore, 30);
    EXPECT_EQ(screenafter, SCREEN_PLAY);
    EXPECT_EQ(game.playstate, PLAY_PLAYING);
    EXPECT_EQ(game.lives, 0);  // startlives
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.level, 0);
    EXPECT_EQ(game.lap, 0);
    EXPECT_EQ(game.lapmsg, 420);
    EXPECT_EQ(game.canundo, 0);
    EXPECT_EQ(playerpos[0], 0);
    EXPECT_EQ(cell(0, 0), 2);
}
