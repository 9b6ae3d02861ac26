// Solving levels, wormholes, teleporters and the lap of the level list,
// played through the main loop.
#include "test_rules.h"

using namespace rules;

namespace {

tlevel spare() {
    return makelevel({"S2S"}, 0, 1, 0);
}

}  // namespace

TEST(ruleslevels, solvingcountsthetimebonusupover70paintsandgoesontothenextlevel) {
    rulesgame g;
    g.list = {makelevel({"1S"}, 30, 0, 0), spare()};
    rulesgame::key(200, vk::right);
    EXPECT_EQ(g.play(2000), 0);

    const int first = g.firstpaintin(200, PLAY_SOLVED);
    ASSERT_GE(first, 0);
    ASSERT_EQ(g.runof(first, PLAY_SOLVED), 69);
    // Each paint adds trunc(10 points x 30 s / 70) = 4 to the shown score.
    for (int i = 0; i < 69; ++i) {
        const snapshot& s = g.paints[static_cast<std::size_t>(first + i)];
        EXPECT_EQ(s.countdown, 69 - i);
        EXPECT_EQ(s.shownscore, 10 + 4 * (i + 1));
        EXPECT_EQ(s.score, 10);
    }
    const snapshot& next = g.paints[static_cast<std::size_t>(first + 69)];
    EXPECT_EQ(next.playstate, PLAY_PLAYING);
    EXPECT_EQ(next.level, 1);
    EXPECT_EQ(next.score, 10 + 300);  // the whole bonus, not the counted-up one
    EXPECT_EQ(next.shownscore, 10 + 4 * 70);
    EXPECT_EQ(next.x, 1);
    EXPECT_EQ(next.blocks, 1);
    EXPECT_EQ(g.sounds(), soundlist({"solved"}));
}

TEST(ruleslevels, awormholesweepstheboardandcountsupover180paints) {
    rulesgame g;
    g.list = {makelevel({"1W3", "2.S"}, 30, 0, 0), spare()};
    rulesgame::key(200, vk::right);
    EXPECT_EQ(g.play(4000), 0);

    const int first = g.firstpaintin(200, PLAY_WORMHOLE);
    ASSERT_GE(first, 0);
    ASSERT_EQ(g.runof(first, PLAY_WORMHOLE), 179);
    // The sweep clears a cell a paint from the bottom right, right to left,
    // and pays each block by its departures left: the 2 in the third paint,
    // the 3 in the fourth.
    const int paid[] = {0, 0, 20, 50, 50, 50, 50};
    for (int i = 0; i < 7; ++i) {
        const snapshot& s = g.paints[static_cast<std::size_t>(first + i)];
        EXPECT_EQ(s.score, 10 + paid[i]) << i;
        EXPECT_EQ(s.sweepdone, i >= 5 ? 1 : 0) << i;
        // 10 x 30 / 180 adds one point a paint, on top of the sweep.
        EXPECT_EQ(s.shownscore, 10 + paid[i] + i + 1) << i;
    }
    EXPECT_EQ(g.paints[static_cast<std::size_t>(first + 178)].countdown, 1);
    const snapshot& next = g.paints[static_cast<std::size_t>(first + 179)];
    EXPECT_EQ(next.playstate, PLAY_PLAYING);
    EXPECT_EQ(next.level, 1);
    EXPECT_EQ(next.score, 10 + 50 + 300);
    EXPECT_EQ(next.sweepdone, 0);
    EXPECT_EQ(g.sounds(), soundlist({"wormhole"}));
}

TEST(ruleslevels, aboardofmorethan180cellsmakesthewormholelastitssweep) {
    rulesgame g;
    std::vector<std::string> rows(13, std::string(15, 'S'));
    rows[0][1] = 'W';
    g.list = {makelevel(rows, 0, 0, 0), spare()};
    rulesgame::key(200, vk::right);
    EXPECT_EQ(g.play(5000), 0);
    const int first = g.firstpaintin(200, PLAY_WORMHOLE);
    ASSERT_GE(first, 0);
    EXPECT_EQ(g.runof(first, PLAY_WORMHOLE), 15 * 13 - 1);
    EXPECT_EQ(g.paints[static_cast<std::size_t>(first + 15 * 13 - 1)].level, 1);
    EXPECT_EQ(g.paints[static_cast<std::size_t>(first + 15 * 13 - 1)].score, 0);  // no time limit, no bonus
}

struct lastblockcase {
    const char* name;
    int option;  // finish only on a block
    int vk;
    int state;
    const char* sound;
};

void PrintTo(const lastblockcase& c, std::ostream* os) {
    *os << c.name;
}

class ruleslastblock : public testing::TestWithParam<lastblockcase> {};

TEST_P(ruleslastblock, leavingthelastblocksolvesorfalls) {
    const lastblockcase& c = GetParam();
    rulesgame g;
    g.list = {makelevel({".1S"}, 0, 1, 0), spare()};
    g.options = {{OPT_ENDONBLOCK, c.option}};
    rulesgame::key(200, c.vk);
    int state = -1;
    plat::headless::at(205, [&] { state = game.playstate; });
    EXPECT_EQ(g.play(300), 0);
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(g.sounds(), soundlist({c.sound}));
}

// Without the option the departure from the last block solves wherever the
// step leads; with it only a step onto a block does, and a hole is a fall.
INSTANTIATE_TEST_SUITE_P(ruleslevels, ruleslastblock,
                         testing::Values(lastblockcase{"intoahole", 0, vk::left, PLAY_SOLVED, "solved"},
                                         lastblockcase{"intoaholeonblockonly", 1, vk::left, PLAY_FALLING, "fall"},
                                         lastblockcase{"offtheboard", 0, vk::up, PLAY_SOLVED, "solved"},
                                         lastblockcase{"offtheboardonblockonly", 1, vk::up, PLAY_FALLING, "fall"},
                                         lastblockcase{"ontoablock", 0, vk::right, PLAY_SOLVED, "solved"},
                                         lastblockcase{"ontoablockonblockonly", 1, vk::right, PLAY_SOLVED, "solved"}),
                         [](const testing::TestParamInfo<lastblockcase>& info) { return std::string(info.param.name); });

TEST(ruleslevels, alevelwithoutblocksissolvedbythefirststep) {
    rulesgame g;
    g.list = {makelevel({"S.."}, 0, 0, 0), spare()};
    g.options = {{OPT_ENDONBLOCK, 0}};
    rulesgame::key(200, vk::right);  // even into a hole
    int state = -1;
    plat::headless::at(205, [&] { state = game.playstate; });
    EXPECT_EQ(g.play(300), 0);
    EXPECT_EQ(state, PLAY_SOLVED);
}

TEST(ruleslevels, thelastlevelleadsbacktothefirstwiththelapmessagefor420paints) {
    rulesgame g;
    g.list = {makelevel({"1S"}, 0, 0, 0), makelevel({"S1S"}, 0, 0, 0)};
    rulesgame::key(200, vk::right);   // solves level 1
    rulesgame::key(1700, vk::right);  // onto the 1 of level 2
    rulesgame::key(1800, vk::right);  // solves it
    EXPECT_EQ(g.play(11000), 0);

    int lapstart = -1;
    for (std::size_t i = 1; i < g.paints.size(); ++i) {
        if (g.paints[i].lap == 1 && g.paints[i - 1].lap == 0) lapstart = static_cast<int>(i);
    }
    ASSERT_GE(lapstart, 0);
    const snapshot& s = g.paints[static_cast<std::size_t>(lapstart)];
    EXPECT_EQ(s.level, 0);
    EXPECT_EQ(s.score, 20);  // score and lives carry over
    EXPECT_EQ(s.lives, 3);
    // The message counts up from the paint that ended the level: shown 420 paints.
    EXPECT_EQ(s.lapmsg, 1);
    for (int i = 0; i < 420; ++i) EXPECT_EQ(g.paints[static_cast<std::size_t>(lapstart + i)].lapmsg, i + 1);
    EXPECT_EQ(g.paints[static_cast<std::size_t>(lapstart + 420)].lapmsg, 420);
    EXPECT_EQ(g.paints.back().lapmsg, 420);
    EXPECT_EQ(g.paints.front().lapmsg, 420);  // a new game shows none
    EXPECT_EQ(g.sounds(), soundlist({"solved", "move", "solved", "levels"}));
}

TEST(ruleslevels, withpauseatlevelstartthenextlevelstartspaused) {
    rulesgame g;
    g.list = {makelevel({"1W"}, 0, 0, 0), makelevel({"1S"}, 0, 0, 0), spare()};
    g.options = {{OPT_PAUSEATSTART, 1}, {OPT_ENDONBLOCK, 0}};
    rulesgame::key(150, vk::left + 100);  // goes on
    rulesgame::key(200, vk::right);       // the wormhole
    int afterwormhole = -1;
    plat::headless::at(3400, [&] { afterwormhole = game.playstate; });
    rulesgame::key(3500, vk::p);  // goes on
    rulesgame::key(3600, vk::right);  // solves
    int aftersolved = -1, level = -1;
    plat::headless::at(4900, [&] {
        aftersolved = game.playstate;
        level = game.level;
    });
    EXPECT_EQ(g.play(5000), 0);
    EXPECT_EQ(afterwormhole, PLAY_PAUSED);
    EXPECT_EQ(aftersolved, PLAY_PAUSED);
    EXPECT_EQ(level, 2);
}

TEST(ruleslevels, ateleporterisusedupandleadstothetarget) {
    rulesgame g;
    g.list = {makelevel({"2TS1"}, 0, 0, 0, 3, 0), spare()};
    rulesgame::key(200, vk::right);
    rulesgame::key(300, vk::z, plat::MOD_CTRL);  // no undo after a teleport
    int x = -1, t = -1, blocks = -1, canundo = -1;
    plat::headless::at(400, [&] {
        x = playerpos[0];
        t = cell(1, 0);
        blocks = editor.worklevel.blocks;
        canundo = game.canundo;
    });
    EXPECT_EQ(g.play(500), 0);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(t, CELL_HOLE);
    EXPECT_EQ(blocks, 2);  // the 2 and the 1 are left; the teleporter counted and is used
    EXPECT_EQ(canundo, 0);
    EXPECT_EQ(game.score, 10);
    EXPECT_EQ(g.sounds(), soundlist({"teleport", "move"}));
}

TEST(ruleslevels, ateleporterontoaholefallsatthetarget) {
    rulesgame g;
    g.list = {makelevel({"ST.S"}, 0, 0, 0, 2, 0), spare()};
    rulesgame::key(200, vk::right);
    int x = -1, t = -1, state = -1;
    plat::headless::at(205, [&] {
        x = playerpos[0];
        t = cell(1, 0);
        state = game.playstate;
    });
    EXPECT_EQ(g.play(1500), 0);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(t, CELL_HOLE);
    EXPECT_EQ(state, PLAY_FALLING);
    EXPECT_EQ(cell(1, 0), CELL_TELEPORTER);  // the restart brings it back
    EXPECT_EQ(g.sounds(), soundlist({"teleport", "fall"}));
}

TEST(ruleslevels, ateleporterleadingtoateleporterusesbothandfalls) {
    rulesgame g;
    g.list = {makelevel({"1TTS"}, 0, 0, 0, 2, 0), spare()};
    rulesgame::key(200, vk::right);
    int x = -1, state = -1, blocks = -1;
    plat::headless::at(205, [&] {
        x = playerpos[0];
        state = game.playstate;
        blocks = editor.worklevel.blocks;
    });
    EXPECT_EQ(g.play(300), 0);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(state, PLAY_FALLING);
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(cell(1, 0), CELL_HOLE);
    EXPECT_EQ(cell(2, 0), CELL_HOLE);
    EXPECT_EQ(g.sounds(), soundlist({"teleport", "teleport", "fall"}));
}

TEST(ruleslevels, achainthatusesthelastblockssolveswithoutthefinishonablockoption) {
    rulesgame g;
    g.list = {makelevel({"1TTS"}, 0, 0, 0, 2, 0), spare()};
    g.options = {{OPT_ENDONBLOCK, 0}};
    rulesgame::key(200, vk::right);
    int state = -1;
    plat::headless::at(205, [&] { state = game.playstate; });
    EXPECT_EQ(g.play(300), 0);
    EXPECT_EQ(state, PLAY_SOLVED);
    EXPECT_EQ(g.sounds(), soundlist({"teleport", "teleport", "solved"}));
}

class rulesteleportcount : public testing::TestWithParam<int> {};

// With the option, an unused teleporter is a block still to clear.
TEST_P(rulesteleportcount, teleporterscountasblocksonlyundertheoption) {
    const int option = GetParam();
    rulesgame g;
    g.list = {makelevel({"1S.T"}, 0, 0, 0), spare()};
    g.options = {{OPT_TELEPORTERS, option}};
    rulesgame::key(200, vk::right);
    int state = -1, blocks = -1;
    plat::headless::at(205, [&] {
        state = game.playstate;
        blocks = editor.worklevel.blocks;
    });
    EXPECT_EQ(g.play(300), 0);
    EXPECT_EQ(state, option == 1 ? PLAY_PLAYING : PLAY_SOLVED);
    EXPECT_EQ(blocks, option == 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(ruleslevels, rulesteleportcount, testing::Values(1, 0),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? std::string("optionon") : std::string("optionoff");
                         });

TEST(ruleslevels, adeathpointrestartafterateleportkeepsitusedandtheoldblockcount) {
    rulesgame g;
    g.list = {makelevel({"2T.S"}, 0, 0, 0, 2, 0), spare()};
    g.options = {{OPT_DEATHPOINT, 1}};
    rulesgame::key(200, vk::right);
    EXPECT_EQ(g.play(1500), 0);
    EXPECT_EQ(game.playstate, PLAY_PLAYING);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(playerpos[0], 0);
    EXPECT_EQ(cell(0, 0), 2);
    EXPECT_EQ(cell(1, 0), CELL_HOLE);
    EXPECT_EQ(editor.worklevel.blocks, 2);
    EXPECT_EQ(game.score, 10);
}

struct nowormholecase {
    int possibility, stay;
};

void PrintTo(const nowormholecase& c, std::ostream* os) {
    *os << "possibility " << c.possibility << " stay " << c.stay;
}

class rulesnowormhole : public testing::TestWithParam<nowormholecase> {};

TEST_P(rulesnowormhole, norandomwormholeeveropens) {
    const nowormholecase c = GetParam();
    rulesgame g;
    g.list = {makelevel({"333", "333"}, 0, 0, 0), spare()};
    g.before = [c] {
        wormholepossibility = c.possibility;
        game.wormholestay = c.stay;
    };
    int seen = 0, ticks = 0;
    plat::headless::onpump([&] { seen |= game.wormholetime != 0 ? 1 : 0; });
    plat::headless::at(29900, [&] { ticks = secondtimer->ticks(); });
    EXPECT_EQ(g.play(30000), 0);
    EXPECT_GE(ticks, 29);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(game.playstate, PLAY_PLAYING);
}

// A stay of 0 keeps the wormhole from ever staying, even at a chance of one
// in two a second; a possibility of 0 keeps it from opening.
INSTANTIATE_TEST_SUITE_P(ruleslevels, rulesnowormhole,
                         testing::Values(nowormholecase{1, 0}, nowormholecase{0, 5}),
                         [](const testing::TestParamInfo<nowormholecase>& info) {
                             return info.param.stay == 0 ? std::string("stay0") : std::string("possibility0");
                         });

TEST(ruleslevels, arandomwormholeopensonablockstaysitssecondsandtakestheplayerin) {
    rulesgame g;
    g.list = {makelevel({"333"}, 0, 0, 0), spare()};
    g.before = [] {
        wormholepossibility = 1;
        game.wormholestay = 3;
    };
    int placedat = -1, placedx = -1, placedcode = -1;
    plat::headless::onpump([&] {
        const int now = plat::headless::clock();
        if (placedat < 0 && game.wormholetime > 0) {
            placedat = now;
            placedx = game.wormhole[0];
            placedcode = cell(game.wormhole[0], game.wormhole[1]);
            // Walk onto it; on the player's own cell, step off and back on.
            if (placedx == 0) {
                rulesgame::key(now + 10, vk::right);
                rulesgame::key(now + 20, vk::left);
            } else {
                for (int i = 0; i < placedx; ++i) rulesgame::key(now + 10 * (i + 1), vk::right);
            }
        }
    });
    EXPECT_EQ(g.play(40000), 0);
    ASSERT_GE(placedat, 0) << "no random wormhole opened in 40 s at a chance of one in two a second";
    EXPECT_EQ(placedcode, 3);
    // It went to the wormhole state: the level after it is the spare one.
    EXPECT_EQ(game.level, 1);
    const auto s = g.sounds();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back(), "wormhole");
}

TEST(ruleslevels, arandomwormholeundertheplayertakeshiminonlywhenhestepsbackonevenontoahole) {
    rulesgame g;
    g.list = {makelevel({"1S3"}, 0, 0, 0), spare()};
    // Opened under the player, as the draw may do.
    plat::headless::at(150, [] {
        game.wormhole[0] = 0;
        game.wormhole[1] = 0;
        game.wormholetime = 5;
    });
    rulesgame::key(200, vk::right);  // leaves the 1: a hole now
    rulesgame::key(300, vk::left);   // back onto the hole under the wormhole
    int standing = -1, stepped = -1, back = -1, code = -1;
    plat::headless::at(190, [&] { standing = game.playstate; });
    plat::headless::at(250, [&] {
        stepped = game.playstate;
        code = cell(0, 0);
    });
    plat::headless::at(305, [&] { back = game.playstate; });
    EXPECT_EQ(g.play(400), 0);
    EXPECT_EQ(standing, PLAY_PLAYING);
    EXPECT_EQ(stepped, PLAY_PLAYING);
    EXPECT_EQ(code, CELL_HOLE);
    EXPECT_EQ(back, PLAY_WORMHOLE);
    EXPECT_EQ(g.sounds(), soundlist({"move", "wormhole"}));
}
