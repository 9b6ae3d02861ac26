// Keys, undo, the level clipboard, pausing, mouse steering and extra lives,
// played through the main loop; and the game's record in the configuration.
#include "test_rules.h"

#include "platform/files.h"

using namespace rules;

namespace {

// A 5 x 5 board of safe blocks with a 2 in the middle, the player on it.
tlevel field() {
    // The start at (2,2) leaves two cells of board on every side, so no press in the steering test
    // leads off the board.
    return makelevel({"SSSSS", "SSSSS", "SS2SS", "SSSSS", "SSSSS"}, 30, 2, 2);
}

// Each field starts at a value no real probe returns, so a probe whose scheduled callback never
// ran fails its checks instead of passing by chance.
struct probe {
    int x = -1, y = -1, score = -99, state = -1, code = -1;
};

// The player's cell, score, state and a cell's code at a virtual time.
void probeat(int ms, probe& p, int cx = 0, int cy = 0) {
    // The lambda holds p by reference, so each probe must outlive g.play; every test declares its
    // probes before play and reads them after.
    plat::headless::at(ms, [&p, cx, cy] {
        p.x = playerpos[0];
        p.y = playerpos[1];
        p.score = game.score;
        p.state = game.playstate;
        p.code = cell(cx, cy);
    });
}

}  // namespace

TEST(rulesinput, undotwicetakesthepointsofftwiceandrestoresthesamerecord) {
    rulesgame g;
    g.list = {makelevel({"2S"}, 0, 0, 0)};
    // This undo comes before any move; the probe at 160 shows it changed nothing, with score 0 and
    // x 0.
    rulesgame::key(150, vk::z, plat::MOD_CTRL);  // nothing to undo at the start
    rulesgame::key(200, vk::right);
    // Worked score: 0 before the step, 10 after leaving the 2, 0 after this undo and -10 after the
    // next, while the cell goes 2, 1, 2, 2.
    rulesgame::key(300, vk::z, plat::MOD_CTRL);
    rulesgame::key(400, vk::z, plat::MOD_CTRL);
    probe start, stepped, once, twice;
    probeat(160, start);
    probeat(250, stepped);
    probeat(350, once);
    probeat(450, twice);
    EXPECT_EQ(g.play(500), 0);
    EXPECT_EQ(start.score, 0);
    EXPECT_EQ(start.x, 0);
    EXPECT_EQ(stepped.score, 10);
    EXPECT_EQ(stepped.code, 1);
    EXPECT_EQ(once.score, 0);
    EXPECT_EQ(once.x, 0);
    EXPECT_EQ(once.code, 2);
    EXPECT_EQ(twice.score, -10);
    EXPECT_EQ(twice.x, 0);
    EXPECT_EQ(twice.code, 2);
    // Two undos leave canundo at 1, so an undo does not clear it.
    EXPECT_EQ(game.canundo, 1);
    // Neither undo plays a sound; the only one comes from the step.
    EXPECT_EQ(g.sounds(), soundlist({"move"}));
}

TEST(rulesinput, ctrlshiftzdoesnothingandctrlleftstepsleft) {
    rulesgame g;
    g.list = {makelevel({"S2S"}, 0, 1, 0)};
    rulesgame::key(200, vk::right);
    // With Shift added, Ctrl+Z is not undo: the probe at 350 still sees x 2 and score 10.
    rulesgame::key(300, vk::z, plat::MOD_CTRL | plat::MOD_SHIFT);
    // Ctrl does not block a movement key: the player steps back from 2 to 1 and play goes on.
    rulesgame::key(400, vk::left, plat::MOD_CTRL);
    probe afterz, afterleft;
    probeat(350, afterz);
    probeat(450, afterleft);
    EXPECT_EQ(g.play(500), 0);
    EXPECT_EQ(afterz.x, 2);
    EXPECT_EQ(afterz.score, 10);
    EXPECT_EQ(afterleft.x, 1);
    EXPECT_EQ(afterleft.state, PLAY_PLAYING);
}

TEST(rulesinput, ctrlccopiesthelevelasitstandswithitsfulltimeandtheplayerasstart) {
    rulesgame g;
    g.list = {makelevel({"S2S", "SSS"}, 30, 1, 0)};
    rulesgame::key(200, vk::right);
    // The copy is taken at 1500 ms, after a second of play, so the worklevel's time has already
    // dropped from 30 to 29.
    rulesgame::key(1500, vk::c, plat::MOD_CTRL);
    EXPECT_EQ(g.play(1600), 0);
    const tlevel& clip = editor.clipboard;
    EXPECT_EQ(clip.width(), 3);
    EXPECT_EQ(clip.height(), 2);
    // The cells are indexed column first: the 2 at column 1, row 0 has worn to 1.
    EXPECT_EQ(clip.cells[1][0], 1);  // worn as it stands
    EXPECT_EQ(clip.time, 30);        // the full limit, not the 29 s left
    EXPECT_EQ(editor.worklevel.time, 29);
    // The clipboard's start is the player's cell when copying, (2,0), not the level's start at
    // (1,0).
    EXPECT_EQ(clip.start[0], 2);
    EXPECT_EQ(clip.start[1], 0);
    // Copying leaves the editor unmodified and play running.
    EXPECT_EQ(editor.modified, 0);
    EXPECT_EQ(game.playstate, PLAY_PLAYING);
}

TEST(rulesinput, pausekeysandanykeyorclickgoeson) {
    rulesgame g;
    g.list = {makelevel({"SSSSS", "33333"}, 0, 0, 0)};
    rulesgame::key(200, vk::p);
    // A movement key while paused only resumes; p2 still sees x 0.
    rulesgame::key(300, vk::right);  // goes on without a step
    // Space pauses again; the click at 500 resumes, as p4 shows.
    rulesgame::key(400, vk::space);
    plat::headless::mousedown(500, 1, 5, 5);
    plat::headless::mouseup(520, 1, 5, 5);
    // The Pause key pauses as well; the right at 700 only resumes, so only the one at 800 steps
    // and p6 ends at x 1.
    rulesgame::key(600, vk::pause);
    rulesgame::key(700, vk::right);
    rulesgame::key(800, vk::right);
    probe p1, p2, p3, p4, p5, p6;
    probeat(250, p1);
    probeat(350, p2);
    probeat(450, p3);
    probeat(550, p4);
    probeat(650, p5);
    probeat(850, p6);
    EXPECT_EQ(g.play(900), 0);
    EXPECT_EQ(p1.state, PLAY_PAUSED);
    EXPECT_EQ(p2.state, PLAY_PLAYING);
    EXPECT_EQ(p2.x, 0);
    EXPECT_EQ(p3.state, PLAY_PAUSED);
    EXPECT_EQ(p4.state, PLAY_PLAYING);
    EXPECT_EQ(p5.state, PLAY_PAUSED);
    EXPECT_EQ(p6.state, PLAY_PLAYING);
    EXPECT_EQ(p6.x, 1);
}

TEST(rulesinput, akeythatisbothamovementkeyandpmovesanddoesnotpause) {
    rulesgame g;
    g.list = {makelevel({"SSS", "333"}, 0, 2, 0)};
    // keys[0] is bound to P before play starts; the press then steps the player from 2 to 1 and
    // leaves the game running instead of pausing it.
    g.before = [] { keys[0] = vk::p; };
    rulesgame::key(200, vk::p);
    probe p;
    probeat(250, p);
    EXPECT_EQ(g.play(300), 0);
    EXPECT_EQ(p.state, PLAY_PLAYING);
    EXPECT_EQ(p.x, 1);
}

TEST(rulesinput, anunassignedkeycodeofzeronevermoves) {
    rulesgame g;
    g.list = {makelevel({"SSS", "333"}, 0, 2, 0)};
    // With keys[0] set to 0, events that carry code 0 must not match it; the player stays at x 2
    // and no sound plays.
    g.before = [] { keys[0] = 0; };
    // Mouse moves, button presses, timer ticks and key-ups carry key code 0.
    for (int ms = 200; ms < 2000; ms += 100) plat::headless::mousemove(ms, ms / 10, 20);
    // The mouse option is off here, so the click does not steer either.
    plat::headless::mousedown(2100, 1, 5, 5);
    plat::headless::mouseup(2150, 1, 5, 5);
    probe p;
    probeat(2300, p);
    EXPECT_EQ(g.play(2400), 0);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.state, PLAY_PLAYING);
    EXPECT_TRUE(g.sounds().empty());
}

TEST(rulesinput, aplayerwhosestartliesofftheboardcannotmove) {
    rulesgame g;
    g.list = {makelevel({"S2S"}, 0, 5, -3)};
    g.options = {{OPT_MOUSE, 1}};
    rulesgame::key(200, vk::left);
    rulesgame::key(300, vk::down);
    rulesgame::key(400, vk::z, plat::MOD_CTRL);
    // The pointer events are scheduled from inside play, so originx and originy are read after the
    // board has its place.
    plat::headless::at(450, [] {
        plat::headless::mousemove(460, originx + 1, originy + 1);
        plat::headless::mousedown(470, 1, originx + 1, originy + 1);
        plat::headless::mouseup(480, 1, originx + 1, originy + 1);
    });
    probe p;
    probeat(600, p);
    EXPECT_EQ(g.play(700), 0);
    // Keys, undo and mouse steering all leave a player off the board where he is, with no points
    // and no sound.
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, -3);
    EXPECT_EQ(p.state, PLAY_PLAYING);
    EXPECT_EQ(p.score, 0);
    EXPECT_TRUE(g.sounds().empty());
}

TEST(rulesinput, mousesteeringstepstowardthepointeralongthelongerdistancetiesgoingtoy) {
    rulesgame g;
    g.list = {field()};
    g.options = {{OPT_MOUSE, 1}};
    // The origin is set before play starts, so every pixel the presses compute lies a known
    // distance from the board's corner.
    g.before = [] {
        originx = 100;
        originy = 50;
    };
    // Presses aimed at cells, each scheduled when the board's place is known.
    struct press {
        int ms, button, cx, cy, dx;  // dx: pixel offset from the cell's corner
    };
    const press presses[] = {
        {300, 1, 4, 4, 1},    // (2,2) -> dx 2, dy 2: a tie goes to y: (2,3)
        {400, 2, 4, 3, 1},    // the right button: dx 2, dy 0: (3,3)
        {500, 1, 0, 4, 1},    // dx -3, dy 1: (2,3)
        {600, 1, 0, 3, -10},  // the strip left of the board counts as column 0: (1,3)
        {700, 1, 1, 3, 1},    // the player's own cell: no step
        {800, 4, 1, 0, 1},    // the middle button does not steer
    };
    for (const press& p : presses) {
        // Each press is scheduled 50 ms early, from inside play, so cellwidth, cellheight and the
        // origin are read while the game runs.
        plat::headless::at(p.ms - 50, [p] {
            const int x = originx + p.cx * cellwidth + p.dx;
            const int y = originy + p.cy * cellheight + 1;
            plat::headless::mousemove(p.ms, x, y);
            // A 4 in the table is sent as button 3; the other buttons pass through unchanged.
            plat::headless::mousedown(p.ms + 1, p.button == 4 ? 3 : p.button, x, y);
            plat::headless::mouseup(p.ms + 40, p.button == 4 ? 3 : p.button, x, y);
        });
    }
    probe after[6];
    // Each probe runs 20 ms after its press, which is before the mouseup at +40, so it sees the
    // position while the button is still held.
    for (int i = 0; i < 6; ++i) probeat(presses[i].ms + 20, after[i]);
    EXPECT_EQ(g.play(900), 0);
    const int expected[6][2] = {{2, 3}, {3, 3}, {2, 3}, {1, 3}, {1, 3}, {1, 3}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(after[i].x, expected[i][0]) << i;
        EXPECT_EQ(after[i].y, expected[i][1]) << i;
    }
    // Leaving the 2 paid once; holding a button repeats nothing.
    EXPECT_EQ(game.score, 10);
    // Only the first four presses step; the press on the player's own cell and the middle button
    // add no sound.
    EXPECT_EQ(g.sounds(), soundlist({"move", "move", "move", "move"}));
}

TEST(rulesinput, withoutthemouseoptionclicksdonotsteer) {
    rulesgame g;
    g.list = {field()};
    // Without OPT_MOUSE, a left click on cell (4,2), two columns right of the player, leaves him
    // at (2,2).
    plat::headless::at(250, [] {
        const int x = originx + 4 * cellwidth + 1, y = originy + 2 * cellheight + 1;
        plat::headless::mousemove(300, x, y);
        plat::headless::mousedown(301, 1, x, y);
        plat::headless::mouseup(320, 1, x, y);
    });
    probe p;
    probeat(400, p);
    EXPECT_EQ(g.play(500), 0);
    EXPECT_EQ(p.x, 2);
    EXPECT_EQ(p.y, 2);
}

TEST(rulesinput, extralivescomewitheverylifeeverypointsandundotakesthemback) {
    rulesgame g;
    g.list = {makelevel({"22S"}, 0, 0, 0)};
    // lifeevery is set before play starts; worked: the score goes 10, then 20, which grants life
    // 4, then undo back to 10, which takes it away again.
    g.before = [] { lifeevery = 20; };
    rulesgame::key(200, vk::right);
    rulesgame::key(300, vk::right);  // 20 points: a life
    rulesgame::key(400, vk::z, plat::MOD_CTRL);  // back to 10: the life goes again
    int lives1 = -1, lives2 = -1, lives3 = -1;
    plat::headless::at(250, [&] { lives1 = game.lives; });
    plat::headless::at(350, [&] { lives2 = game.lives; });
    plat::headless::at(450, [&] { lives3 = game.lives; });
    EXPECT_EQ(g.play(500), 0);
    EXPECT_EQ(lives1, 3);
    EXPECT_EQ(lives2, 4);
    EXPECT_EQ(lives3, 3);
    // After the undo, livesgiven is back at 0, so reaching 20 again would grant the life once
    // more.
    EXPECT_EQ(game.livesgiven, 0);
    // The undo that takes the life back plays "life" a second time.
    EXPECT_EQ(g.sounds(), soundlist({"move", "move", "life", "life"}));
}

class rulesnolifestep : public testing::TestWithParam<int> {};

// A step of 0 or below grants nothing (and divides nothing).
TEST_P(rulesnolifestep, alifestepof0orbelowgrantsnolives) {
    rulesgame g;
    g.list = {makelevel({"22S"}, 0, 0, 0)};
    const int step = GetParam();
    // With a step of 0 or -5, the score reaches 20 yet lives stay at 3 and no "life" sound plays.
    g.before = [step] { lifeevery = step; };
    rulesgame::key(200, vk::right);
    rulesgame::key(300, vk::right);
    EXPECT_EQ(g.play(400), 0);
    EXPECT_EQ(game.score, 20);
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(g.sounds(), soundlist({"move", "move"}));
}

// The two instances are named from their parameter: zero and negative.
INSTANTIATE_TEST_SUITE_P(rulesinput, rulesnolifestep, testing::Values(0, -5),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("zero") : std::string("negative");
                         });

TEST(rulesinput, aheldkeyrepeatsstepsbutateleportstopstherepeat) {
    rulesgame g;
    // The key is held from 200 to 2000 ms; repeats carry the player right across the S cells onto
    // the T at column 6, and he ends at column 9, the board's last.
    g.list = {makelevel({"SSSSSSTS.S", "3333333333"}, 0, 0, 0, 9, 0)};
    plat::headless::keydown(200, vk::right);
    plat::headless::keyup(2000, vk::right);
    probe p;
    probeat(1900, p);
    EXPECT_EQ(g.play(2100), 0);
    // Repeats walk onto the teleporter; from its target the held key stops.
    EXPECT_EQ(p.x, 9);
    // A repeat after the teleport would take the player off the board; the playing state at 1900
    // shows none came.
    EXPECT_EQ(p.state, PLAY_PLAYING);
}

TEST(rulesgamerecord, writesandreadsfourvarintsandtakesanunknownlevelas0) {
    // Three levels are made so that level 2 is in range when the record is read back.
    levels.assign(3, tlevel());
    game.lives = 2;
    game.level = 2;
    game.score = -7;
    game.shownscore = 300;
    plat::memstream out;
    game.write(out);
    const std::vector<std::uint8_t> expected = {0x02, 0x02, 0xF9, 0xFF, 0xFF, 0xFF, 0x0F, 0xAC, 0x02};
    EXPECT_EQ(out.bytes(), expected);

    tgame back;
    plat::memstream in(out.bytes());
    // Reading the bytes back restores all four fields, including the negative score.
    back.read(in);
    EXPECT_EQ(back.lives, 2);
    EXPECT_EQ(back.level, 2);
    EXPECT_EQ(back.score, -7);
    EXPECT_EQ(back.shownscore, 300);

    // Each of the three damaged streams must leave level at 0, replacing the 1 set before the
    // read.
    for (std::vector<std::uint8_t> bytes : {std::vector<std::uint8_t>{0x01, 0x03, 0x00, 0x00},
                                            std::vector<std::uint8_t>{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F},
                                            std::vector<std::uint8_t>{0x01}}) {
        plat::memstream damaged(bytes);
        tgame g;
        g.level = 1;
        g.read(damaged);
        EXPECT_EQ(g.level, 0);
    }
}

TEST(rulesgamerecord, anewgameresetsthegamebutkeepsthesettings) {
    tgame g;
    g.scoreperblock = 25;
    g.wormholestay = 4;
    g.level = 3;
    g.score = 99;
    g.playstate = PLAY_GAMEOVER;
    g.lap = 2;
    // newgame takes the player's cell from editor.worklevel.start and the lives from startlives,
    // while scoreperblock and wormholestay keep their values.
    editor.worklevel.start[0] = 4;
    editor.worklevel.start[1] = 5;
    startlives = 6;
    g.newgame();
    EXPECT_EQ(g.lives, 6);
    EXPECT_EQ(g.level, 0);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.playstate, PLAY_PLAYING);
    EXPECT_EQ(g.lap, 0);
    // lapmsg starts at 420, the count at which the lap message has run its course, so a new game
    // shows none.
    EXPECT_EQ(g.lapmsg, 420);
    EXPECT_EQ(g.scoreperblock, 25);
    EXPECT_EQ(g.wormholestay, 4);
    EXPECT_EQ(playerpos[0], 4);
    EXPECT_EQ(playerpos[1], 5);
}

TEST(rulesgamerecord, submitplacesascoreandleavesthetablealonewhilethelistismodified) {
    struct row {
        int score, modified, rank;
    };
    // The table holds 1500 down to 600 in steps of 100; a score equal to an entry goes ahead of
    // it, so 1400 gets rank 2 and 600 gets rank 10, while 599 misses the table.
    const row rows[] = {{1400, 0, 2}, {600, 0, 10}, {599, 0, 0}, {5000, 1, 0}, {1500, 0, 1}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.score);
        for (int i = 0; i < scorecount; ++i) {
            highscores[static_cast<std::size_t>(i)].score = 1500 - 100 * i;
            highscores[static_cast<std::size_t>(i)].name = std::string(1, static_cast<char>('a' + i));
        }
        editor.modified = r.modified;
        highscorescreen.lastname = "Me";
        // submit sets lastscore in every case, even when the list is modified and nothing is
        // placed.
        highscorescreen.submit(r.score);
        EXPECT_EQ(lastscore, r.score);
        EXPECT_EQ(highscorescreen.entryrank, r.rank);
        // Rank 0 means no place was given; the table's last entry stays at 600.
        if (r.rank == 0) {
            EXPECT_EQ(highscores[9].score, 600);
            continue;
        }
        EXPECT_EQ(highscorescreen.entryindex, r.rank - 1);
        EXPECT_EQ(highscores[static_cast<std::size_t>(r.rank - 1)].score, r.score);
        EXPECT_EQ(highscores[static_cast<std::size_t>(r.rank - 1)].name, "Me");
        if (r.rank < scorecount) {
            EXPECT_EQ(highscores[static_cast<std::size_t>(r.rank)].name,
                      std::string(1, static_cast<char>('a' + r.rank - 1)));
        }
        // Placing a score moves the lower entries down one, so the last slot holds "i" unless the
        // new score took that slot itself.
        EXPECT_EQ(highscores[9].name, r.rank == 10 ? "Me" : "i");
    }
}
