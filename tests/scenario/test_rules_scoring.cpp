// The score at the end of a level, undo records, teleporters counted as
// blocks, the order in which a random wormhole picks its block, the clock's
// warning sound and the sound option, played through the main loop.
#include "test_rules.h"

#include <algorithm>

using namespace rules;

namespace {

struct endcase {
    const char* name;
    const char* row;
    std::vector<int> lastkeys;  // after the score has been driven below 0
    int state;                  // the end-of-level animation
    int frames;
    int scorebefore;  // when the animation starts
    int final;        // after it, with the time bonus
};

void PrintTo(const endcase& c, std::ostream* os) {
    *os << c.name;
}

class rulesendbonus : public testing::TestWithParam<endcase> {};

// A quarter-odd bonus on a negative score: the sum is truncated toward zero as
// a whole, so neither the bonus alone nor the sum is rounded down.
TEST_P(rulesendbonus, thetimebonusisaddedinfloatingpointandtruncatedtowardzero) {
    const endcase& c = GetParam();
    rulesgame g;
    g.list = {makelevel({c.row}, 30, 0, 0), makelevel({"S2S"}, 0, 1, 0)};
    g.before = [] { game.scorepersecond = 0.125f; };
    rulesgame::key(200, vk::right);  // +10 from the 1
    for (int ms : {300, 400, 500, 600}) rulesgame::key(ms, vk::z, plat::MOD_CTRL);  // 10 - 40
    rulesgame::key(2500, vk::right);  // +10 from the 1 again
    int ms = 2600;
    for (int k : c.lastkeys) {
        rulesgame::key(ms, k);
        ms += 100;
    }
    int undone = 0;
    plat::headless::at(650, [&] { undone = game.score; });
    EXPECT_EQ(g.play(ms + 4000), 0);
    EXPECT_EQ(undone, -30);

    const int first = g.firstpaintin(2500, c.state);
    ASSERT_GE(first, 0);
    ASSERT_EQ(g.runof(first, c.state), c.frames - 1);
    // Two seconds went by before the end: the bonus is for the 28 left.
    EXPECT_EQ(g.paints[static_cast<std::size_t>(first)].time, 28);
    // The count-up adds 0.125 x 28 / frames a paint, less than a point: each
    // truncation toward zero lifts a negative shown score by one until it is 0.
    for (int i = 0; i < c.frames - 1; ++i) {
        const snapshot& s = g.paints[static_cast<std::size_t>(first + i)];
        EXPECT_EQ(s.score, c.scorebefore) << i;
        EXPECT_EQ(s.shownscore, std::min(0, c.scorebefore + i + 1)) << i;
    }
    const snapshot& next = g.paints[static_cast<std::size_t>(first + c.frames - 1)];
    EXPECT_EQ(next.level, 1);
    EXPECT_EQ(next.playstate, PLAY_PLAYING);
    EXPECT_EQ(next.score, c.final);
    EXPECT_EQ(game.score, c.final);
}

// Solved: trunc(-10 + 3.5) = -6; wormhole: trunc(-20 + 3.5) = -16 (the teleporter,
// counted as a block by default, keeps the level open and pays nothing in the sweep).
INSTANTIATE_TEST_SUITE_P(rulesscoring, rulesendbonus,
                         testing::Values(endcase{"solved", "1S1", {vk::right, vk::left}, PLAY_SOLVED, 70, -10, -6},
                                         endcase{"wormhole", "1SWT", {vk::right}, PLAY_WORMHOLE, 180, -20, -16}),
                         [](const testing::TestParamInfo<endcase>& info) { return std::string(info.param.name); });

struct undocase {
    const char* row;
    int score;   // after the step
    int blocks;  // after the step
};

void PrintTo(const undocase& c, std::ostream* os) {
    *os << c.row;
}

class rulesundorecord : public testing::TestWithParam<undocase> {};

// Undo puts back the cell left, the count of blocks and the points it paid.
TEST_P(rulesundorecord, undoputsbackthecellthecountofblocksandthepoints) {
    const undocase c = GetParam();
    rulesgame g;
    g.list = {makelevel({c.row}, 0, 0, 0)};
    rulesgame::key(200, vk::right);
    rulesgame::key(300, vk::z, plat::MOD_CTRL);
    int score = -1, blocks = -1, before = -1, code = -1, x = -1;
    plat::headless::at(150, [&] { before = editor.worklevel.blocks; });
    plat::headless::at(250, [&] {
        score = game.score;
        blocks = editor.worklevel.blocks;
    });
    plat::headless::at(350, [&] {
        code = cell(0, 0);
        x = playerpos[0];
    });
    EXPECT_EQ(g.play(400), 0);
    EXPECT_EQ(score, c.score);
    EXPECT_EQ(blocks, c.blocks);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(editor.worklevel.blocks, before);
    EXPECT_EQ(code, makelevel({c.row}, 0, 0, 0).cells[0][0]);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(game.playstate, PLAY_PLAYING);
}

INSTANTIATE_TEST_SUITE_P(rulesscoring, rulesundorecord,
                         testing::Values(undocase{"1S3", 10, 1}, undocase{"3S3", 10, 2}, undocase{"SS3", 0, 1}),
                         [](const testing::TestParamInfo<undocase>& info) {
                             return std::string("from") + info.param.row[0];
                         });

struct teleportcase {
    const char* name;
    int endonblock, teleporters;
    int x;     // where the player stands when the level is solved
    int code;  // what is left of the teleporter
    std::vector<std::string> sounds;
};

void PrintTo(const teleportcase& c, std::ostream* os) {
    *os << c.name;
}

class rulesteleportsolve : public testing::TestWithParam<teleportcase> {};

// Leaving the last block toward a teleporter: solved at once without either
// option; otherwise through the teleporter, whose use under the teleporter
// option is the last block to clear.
TEST_P(rulesteleportsolve, thelastblockbeforeateleporter) {
    const teleportcase& c = GetParam();
    rulesgame g;
    g.list = {makelevel({"1TS"}, 0, 0, 0, 2, 0), makelevel({"S2S"}, 0, 1, 0)};
    g.options = {{OPT_ENDONBLOCK, c.endonblock}, {OPT_TELEPORTERS, c.teleporters}};
    rulesgame::key(200, vk::right);
    int state = -1, x = -1, code = -1, blocks = -1;
    plat::headless::at(205, [&] {
        state = game.playstate;
        x = playerpos[0];
        code = cell(1, 0);
        blocks = editor.worklevel.blocks;
    });
    EXPECT_EQ(g.play(300), 0);
    EXPECT_EQ(state, PLAY_SOLVED);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(g.sounds(), c.sounds);
}

INSTANTIATE_TEST_SUITE_P(
    rulesscoring, rulesteleportsolve,
    testing::Values(teleportcase{"nooption", 0, 0, 1, CELL_TELEPORTER, {"solved"}},
                    teleportcase{"teleporterscount", 0, 1, 2, CELL_HOLE, {"teleport", "solved"}},
                    teleportcase{"endonblock", 1, 0, 2, CELL_HOLE, {"teleport", "solved"}},
                    teleportcase{"both", 1, 1, 2, CELL_HOLE, {"teleport", "solved"}}),
    [](const testing::TestParamInfo<teleportcase>& info) { return std::string(info.param.name); });

TEST(rulesscoring, adeathpointrestartthroughacountedteleportersetstheblocksbackandkeepsitused) {
    rulesgame g;
    g.list = {makelevel({"2T.S"}, 0, 0, 0, 2, 0), makelevel({"S2S"}, 0, 1, 0)};
    g.options = {{OPT_DEATHPOINT, 1}, {OPT_TELEPORTERS, 1}};
    rulesgame::key(200, vk::right);
    int falling = -1, blocksinfall = -1;
    plat::headless::at(205, [&] {
        falling = game.playstate;
        blocksinfall = editor.worklevel.blocks;
    });
    EXPECT_EQ(g.play(1500), 0);
    EXPECT_EQ(falling, PLAY_FALLING);
    EXPECT_EQ(blocksinfall, 1);  // the used teleporter no longer counts
    EXPECT_EQ(game.playstate, PLAY_PLAYING);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(playerpos[0], 0);
    EXPECT_EQ(cell(0, 0), 2);
    EXPECT_EQ(cell(1, 0), CELL_HOLE);
    // The count from before the step, although the teleporter stays used.
    EXPECT_EQ(editor.worklevel.blocks, 2);
}

// The generator's next two draws, seen without using them up: the chance of
// one in two, then the fraction of the count of blocks.
struct nextdraws {
    int chance;
    double fraction;
};

nextdraws peek(int seed, int blocks) {
    plat::seedrnd(seed);
    nextdraws d;
    d.chance = plat::rand(0, 1);
    d.fraction = plat::rnd(0.0, blocks);
    plat::seedrnd(seed);
    return d;
}

struct pickcase {
    int r;      // the count drawn
    int x, y;   // the block cell with that count, rows from the top, left to right
};

void PrintTo(const pickcase& c, std::ostream* os) {
    *os << "count " << c.r;
}

class rulesrandompick : public testing::TestWithParam<pickcase> {};

// The blocks are counted row by row, so the second block is the one of the
// top row, not the one of the left column.
TEST_P(rulesrandompick, therandomwormholegoestotheblockwiththedrawncount) {
    const pickcase c = GetParam();
    rulesgame g;
    g.list = {makelevel({"S.3", "3S.", "SSS"}, 0, 0, 2), makelevel({"S2S"}, 0, 1, 0)};
    g.before = [] {
        wormholepossibility = 0;
        game.wormholestay = 4;
    };
    int seed = 0;
    plat::headless::at(1500, [&] {
        wormholepossibility = 1;
        for (int s = 1; s < 100000 && seed == 0; ++s) {
            const nextdraws d = peek(s, 2);
            if (d.chance == 0 && static_cast<int>(d.fraction) == c.r) seed = s;
        }
        plat::seedrnd(seed);
    });
    int time = -1, wx = -1, wy = -1;
    plat::headless::at(2500, [&] {
        time = game.wormholetime;
        wx = game.wormhole[0];
        wy = game.wormhole[1];
        wormholepossibility = 0;
    });
    EXPECT_EQ(g.play(2600), 0);
    ASSERT_NE(seed, 0);
    EXPECT_EQ(time, 4);
    EXPECT_EQ(wx, c.x);
    EXPECT_EQ(wy, c.y);
}

INSTANTIATE_TEST_SUITE_P(rulesscoring, rulesrandompick, testing::Values(pickcase{0, 2, 0}, pickcase{1, 0, 1}),
                         [](const testing::TestParamInfo<pickcase>& info) {
                             return std::string("count") + std::to_string(info.param.r);
                         });

TEST(rulesscoring, acountedteleporterdrawnasthewormholesblockplacesnone) {
    rulesgame g;
    // Two to clear under the teleporter option, one of them a teleporter: a
    // draw of 1 finds no block cell with that count.
    g.list = {makelevel({"S3T"}, 0, 0, 0, 0, 0), makelevel({"S2S"}, 0, 1, 0)};
    g.options = {{OPT_TELEPORTERS, 1}};
    g.before = [] {
        wormholepossibility = 0;
        game.wormholestay = 4;
    };
    int seed = 0, blocks = -1;
    plat::headless::at(1500, [&] {
        blocks = editor.worklevel.blocks;
        wormholepossibility = 1;
        for (int s = 1; s < 100000 && seed == 0; ++s) {
            const nextdraws d = peek(s, 2);
            if (d.chance == 0 && static_cast<int>(d.fraction) == 1) seed = s;
        }
        plat::seedrnd(seed);
    });
    int time = -1;
    plat::headless::at(2500, [&] {
        time = game.wormholetime;
        wormholepossibility = 0;
    });
    EXPECT_EQ(g.play(2600), 0);
    ASSERT_NE(seed, 0);
    EXPECT_EQ(blocks, 2);
    EXPECT_EQ(time, 0);
}

TEST(rulesscoring, thelevelclockwarnsonlyunder10seconds) {
    rulesgame g;
    g.list = {makelevel({"S2S"}, 11, 1, 0)};
    int at1 = -1, sounds1 = -1;
    plat::headless::at(1500, [&] {
        at1 = editor.worklevel.time;
        sounds1 = static_cast<int>(g.sounds().size());
    });
    EXPECT_EQ(g.play(2500), 0);
    EXPECT_EQ(at1, 10);
    EXPECT_EQ(sounds1, 0);
    EXPECT_EQ(editor.worklevel.time, 9);
    EXPECT_EQ(g.sounds(), soundlist({"time"}));
}

TEST(rulesscoring, withoutthesoundoptiontherulesplaynothing) {
    rulesgame g;
    g.list = {makelevel({"2S.", "SSS"}, 0, 0, 0)};
    g.options = {{OPT_SOUND, 0}};
    rulesgame::key(200, vk::right);  // a move
    rulesgame::key(300, vk::right);  // a fall
    int state = -1;
    plat::headless::at(305, [&] { state = game.playstate; });
    EXPECT_EQ(g.play(1500), 0);
    EXPECT_EQ(state, PLAY_FALLING);
    EXPECT_EQ(game.lives, 2);
    EXPECT_TRUE(g.sounds().empty());
}

}  // namespace
