// The level solver: it plays by the game's own step, finds solutions, proves
// their absence, follows the options, leaves the game as it found it; and the
// shipped level set with its stored solutions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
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
#include "platform/files.h"
#include "solver.h"
#include "../levelrows.h"
#include "../storedsolutions.h"

namespace {

// A level from rows (see makelevel) with the default time limit.
tlevel drawn(const std::vector<std::string>& rows, int sx, int sy, int tx = 0, int ty = 0) {
    return makelevel(rows, 60, sx, sy, tx, ty);
}

tsolveroptions with(int endonblock, int teleporters, int wormholeends = 1) {
    tsolveroptions o;
    o.endonblock = endonblock;
    o.teleporters = teleporters;
    o.wormholeends = wormholeends;
    return o;
}

tsolution solve(const tlevel& l, const tsolveroptions& o = tsolveroptions{}) {
    tsolution s;
    solvelevel(l, o, s);
    return s;
}

// Each case: a level, the options and what the solver must answer.
struct solvecase {
    const char* name;
    std::vector<std::string> rows;
    int sx, sy, tx, ty;
    tsolveroptions options;
    int result;            // 1 solved, 0 no solution
    int endstate;          // when solved
    std::string steps;     // when solved: the shortest steps, "" = not checked
    int score;             // when solved: points without the time bonus; -1 = not checked
};

TEST(Solver, AnswersTableOfLevels) {
    const solvecase cases[] = {
        {"a path of single blocks", {"S11S"}, 0, 0, 0, 0, with(1, 1), 1, PLAY_SOLVED, "RRR", 20},
        {"a gap cannot be crossed", {"S1.1S"}, 0, 0, 0, 0, with(1, 1), 0, 0, "", -1},
        // The spur of one departure is a dead end: the block before it
        // cannot be left both into the spur and on to the safe block.
        {"a dead-end spur", {"S1S", ".1."}, 0, 0, 0, 0, with(1, 1), 0, 0, "", -1},
        {"a block of two out and back", {"S21"}, 0, 0, 0, 0, with(1, 1), 1, PLAY_SOLVED, "RRLL", 30},
        {"a crossing of three", {".1..", "S31S", ".1.."}, 0, 1, 0, 0, with(1, 1), 1, PLAY_SOLVED, "", 60},
        // Item 14: the last block left into a hole is a fall, unless the
        // level may end anywhere.
        {"no block to end on", {"21"}, 0, 0, 0, 0, with(1, 1), 0, 0, "", -1},
        {"no block to end on, ending anywhere", {"21"}, 0, 0, 0, 0, with(0, 1), 1, PLAY_SOLVED, "RLL", 30},  // off the board
        // Item 15: a spare teleporter must be used when teleporters count.
        {"a spare teleporter, not counted", {"TS1S"}, 1, 0, 3, 0, with(1, 0), 1, PLAY_SOLVED, "RL", 10},
        {"a spare teleporter, counted", {"TS1S"}, 1, 0, 3, 0, with(1, 1), 1, PLAY_SOLVED, "LLL", 10},
        // The wormhole ends the level and sweeps the blocks left.
        {"a wormhole", {"S1W3"}, 0, 0, 0, 0, with(1, 1), 1, PLAY_WORMHOLE, "RR", 40},
        {"a wormhole that does not count", {"S1W3"}, 0, 0, 0, 0, with(1, 1, 0), 0, 0, "", -1},
        {"a start off the board", {"S1S"}, 5, 0, 0, 0, with(1, 1), 0, 0, "", -1},
        {"a start on a hole", {".1S"}, 0, 0, 0, 0, with(1, 1), 1, PLAY_SOLVED, "RR", 10},
    };
    for (const solvecase& c : cases) {
        SCOPED_TRACE(c.name);
        const tsolution s = solve(drawn(c.rows, c.sx, c.sy, c.tx, c.ty), c.options);
        EXPECT_EQ(s.result, c.result);
        if (c.result != 1) {
            EXPECT_TRUE(s.steps.empty());
            continue;
        }
        EXPECT_EQ(s.endstate, c.endstate);
        if (!c.steps.empty()) {
            EXPECT_EQ(s.steps, c.steps);
        }
        if (c.score >= 0) {
            EXPECT_EQ(s.score, c.score);
        }
    }
}

// The only way to the safe block leads through the teleporter: the islands
// do not touch.
TEST(Solver, SolvesLevelWhoseOnlyWayPassesTeleporter) {
    const tlevel l = drawn({
                               "S1T...",
                               "......",
                               "...1S.",
                           },
                           0, 0, 3, 2);
    for (int teleporters : {0, 1}) {
        SCOPED_TRACE(teleporters);
        const tsolution s = solve(l, with(1, teleporters));
        ASSERT_EQ(s.result, 1);
        EXPECT_EQ(s.steps, "RRR");
        EXPECT_EQ(s.endstate, PLAY_SOLVED);
        int used = 0;
        int score = 0;
        EXPECT_EQ(playsteps(l, with(1, teleporters), s.steps, &used, &score), PLAY_SOLVED);
        EXPECT_EQ(used, 3);
        EXPECT_EQ(score, 20);
    }
}

// Two teleporters lead to one target, which has to be left twice.
TEST(Solver, UsesTwoTeleportersIntoOneTarget) {
    const tlevel l = drawn({
                               "S11T",
                               "....",
                               ".211",
                               ".1T1",
                               ".1S.",
                           },
                           0, 0, 1, 2);
    const tsolution s = solve(l);
    ASSERT_EQ(s.result, 1);
    EXPECT_EQ(s.steps, "RRRRRDLDDR");
    EXPECT_EQ(playsteps(l, tsolveroptions{}, s.steps, nullptr, nullptr), PLAY_SOLVED);
}

TEST(Solver, ProvesNoSolutionWhereEveryOrderFails) {
    // Each cell of the 3 by 3 field can be left once, so the walk is a path
    // through all nine from a corner; coloured like a chessboard it starts and
    // ends on the corners' colour, and the safe block to end on touches only
    // a cell of the other colour.
    const tlevel l = drawn({
                               "S111.",
                               ".111S",
                               ".111.",
                           },
                           0, 0);
    const tsolution s = solve(l);
    EXPECT_EQ(s.result, 0);
    EXPECT_GT(s.states, 10);
}

TEST(Solver, GivesUpBeyondItsLimit) {
    const tlevel l = drawn({
                               "S2222",
                               "22222",
                               "22222",
                               "2222S",
                           },
                           0, 0);
    tsolveroptions o;
    o.maxbreadthstates = 10;
    o.maxstates = 20;
    const tsolution s = solve(l, o);
    EXPECT_EQ(s.result, -1);
    EXPECT_TRUE(s.steps.empty());
}

// A board of many blocks keeps fewer positions: the memory bound holds
// whatever the level's size.
TEST(Solver, GivesUpWithinItsMemory) {
    std::vector<std::string> rows(60, std::string(60, '2'));
    rows[0][0] = 'S';
    rows[59][59] = 'S';
    tsolveroptions o;
    o.maxmemory = 200 * 1024;
    const tsolution s = solve(drawn(rows, 0, 0), o);
    EXPECT_EQ(s.result, -1);
    // About 3,600 bytes a position: some fifty of them.
    EXPECT_LT(s.states, 100);
}

TEST(Solver, FallsBackToDepthFirstAndStillSolves) {
    const tlevel l = drawn({
                               "S2222",
                               "21112",
                               "22222",
                           },
                           0, 0);
    tsolveroptions narrow;
    narrow.maxbreadthstates = 5;
    const tsolution s = solve(l, narrow);
    ASSERT_EQ(s.result, 1);
    EXPECT_EQ(playsteps(l, narrow, s.steps, nullptr, nullptr), PLAY_SOLVED);
    EXPECT_LE(solve(l).steps.size(), s.steps.size());
}

// A search runs inside the game: the running game, the working level, the
// player's cell and the check marks are as they were before.
TEST(Solver, LeavesGameAsItFoundIt) {
    const tlevel work = drawn({"S3S"}, 2, 0);
    editor.worklevel.copyfrom(work);
    playerpos[0] = 2;
    playerpos[1] = 0;
    game.score = 1234;
    game.lives = 2;
    game.playstate = PLAY_PAUSED;
    game.wormholetime = 5;
    maininput.repeatkey = 39;
    // Searching with item 14 off and item 15 on while the menu has them the
    // other way round.
    tsolution s;
    solvelevel(drawn({"S11T", "....", "S1.."}, 0, 0, 0, 2), with(0, 1), s);
    mainmenu.setstate(OPT_ENDONBLOCK, MENUSTATE_CHECKED);
    mainmenu.setstate(OPT_TELEPORTERS, 0);
    solvelevel(drawn({"S11T", "....", "S1.."}, 0, 0, 0, 2), with(0, 1), s);
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ(mainmenu.getstate(OPT_ENDONBLOCK), MENUSTATE_CHECKED);
    EXPECT_EQ(mainmenu.getstate(OPT_TELEPORTERS), 0);
    EXPECT_EQ(game.score, 1234);
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.playstate, PLAY_PAUSED);
    EXPECT_EQ(game.wormholetime, 5);
    EXPECT_EQ(maininput.repeatkey, 39);
    EXPECT_EQ(playerpos[0], 2);
    EXPECT_EQ(playerpos[1], 0);
    EXPECT_EQ(editor.worklevel.width(), 3);
    EXPECT_EQ(editor.worklevel.cells[1][0], 3);
}

TEST(Solver, PlayStepsStopsAtTheFirstFall) {
    const tlevel l = drawn({"S1.S"}, 0, 0);
    int used = 0;
    int score = 0;
    EXPECT_EQ(playsteps(l, tsolveroptions{}, "RRRL", &used, &score), PLAY_FALLING);
    EXPECT_EQ(used, 2);
    EXPECT_EQ(score, 10);
    EXPECT_EQ(playsteps(l, tsolveroptions{}, "R", &used, &score), PLAY_PLAYING);
    EXPECT_EQ(stepdirection('U'), 2);
    EXPECT_EQ(stepdirection('x'), -1);
}

// ---------------------------------------------------------------- the shipped set

std::vector<tlevel> shippedlevels(const std::string& path) {
    levels.clear();
    plat::streamref in = plat::openread(plat::gamepath(path));
    if (!in || readlevelfile(*in) != 1) return {};
    return levels;
}

const std::string shippedfolder = std::string(VB_SOURCE_DIR) + "/runtime/levels";
const std::string solutionsfile = std::string(VB_SOURCE_DIR) + "/tests/Default.solutions";

TEST(ShippedLevels, EveryStoredSolutionSolvesItsLevel) {
    const std::vector<tlevel> list = shippedlevels(shippedfolder + "/Default.lvl");
    const std::vector<storedsolution> solutions = readstoredsolutions(solutionsfile);
    ASSERT_GE(list.size(), 20u);
    ASSERT_EQ(solutions.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const storedsolution& s = solutions[i];
        EXPECT_EQ(s.number, static_cast<int>(i) + 1);
        const tlevel& l = list[i];
        EXPECT_EQ(l.width(), 12);
        EXPECT_EQ(l.height(), 12);
        // A time limit that leaves room for thinking.
        EXPECT_GE(l.time, static_cast<int>(s.steps.size()) + 20);
        int used = 0;
        int score = 0;
        EXPECT_EQ(playsteps(l, tsolveroptions{}, s.steps, &used, &score), s.endstate);
        EXPECT_EQ(used, static_cast<int>(s.steps.size()));
        EXPECT_EQ(score, s.score);
        EXPECT_TRUE(s.endstate == PLAY_SOLVED || s.endstate == PLAY_WORMHOLE);
    }
}

TEST(ShippedLevels, SolverSolvesEveryLevel) {
    const std::vector<tlevel> list = shippedlevels(shippedfolder + "/Default.lvl");
    ASSERT_GE(list.size(), 20u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const tsolution s = solve(list[i]);
        EXPECT_EQ(s.result, 1);
    }
}

std::string filebytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The committed level set is what its maker writes, byte for byte.
TEST(ShippedLevels, MakerReproducesTheCommittedFiles) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/vaxobrisko-levels-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    const std::string folder = made;
    // The levels into a folder of their own, the solutions beside it.
    ASSERT_TRUE(fs::create_directory(folder + "/levels"));
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(VB_BIN_DIR) + "/../tools/make_levels " +
                                folder + "/levels " + folder + " > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::pair<std::string, std::string> outputs[] = {{"levels/Default.lvl", shippedfolder + "/Default.lvl"},
                                                           {"Default.solutions", solutionsfile}};
    for (const auto& [name, committed] : outputs) {
        SCOPED_TRACE(name);
        const std::string fresh = filebytes(folder + "/" + name);
        EXPECT_FALSE(fresh.empty());
        EXPECT_EQ(fresh, filebytes(committed));
    }
    std::error_code error;
    fs::remove_all(folder, error);
}

// The run-time files go beside the game: none of them may give a level's
// solution away.
TEST(ShippedLevels, NoRunTimeFileHoldsASolution) {
    namespace fs = std::filesystem;
    const std::vector<storedsolution> solutions = readstoredsolutions(solutionsfile);
    ASSERT_GE(solutions.size(), 20u);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(VB_SOURCE_DIR) + "/runtime")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string bytes = filebytes(entry.path().string());
        for (const storedsolution& s : solutions) {
            // Short ones could turn up in any binary file by chance.
            if (s.steps.size() < 16) continue;
            EXPECT_EQ(bytes.find(s.steps), std::string::npos)
                << entry.path() << " holds the solution of level " << s.number;
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
