// The editor's random level command (tag 11) on its own: the level it makes
// from a seed, and what every level it makes must satisfy.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "editor.h"
#include "game.h"
#include "level.h"
#include "menus.h"
#include "platform/core.h"
#include "../levelrows.h"

namespace {

// An editor with one level of w x h holes in the list and in the working level.
void prepare(int w, int h) {
    tlevel level;
    level.cells.assign(static_cast<std::size_t>(w), std::vector<int>(static_cast<std::size_t>(h), CELL_HOLE));
    levels.assign(1, level);
    game.level = 0;
    copylevel(editor.worklevel, level);
    editor.modified = 0;
}

}  // namespace

// Seed 1232 on a 3 x 3 board draws, in this order:
//   start x = rand(0, 2) = 0, start y = rand(0, 2) = 2; the start cell is safe
//   rnd(0, 1) = 0.866: n = 8 steps, half = 4
//   step 0: direction 2 (up) to (0, 1), 0 -> 1
//   step 1: 2 (up) to (0, 0), 0 -> 1
//   step 2: 3 (down) to (0, 1), 1 -> 2
//   step 3: 2 (up) to (0, 0), 1 -> 2
//   step 4: 1 (right) to (1, 0), 0 -> 1
//   step 5: 4 on a 1: rand(0, 4) = 0 places the teleporter at (1, 0);
//           rnd(0, 3) = 0.97 and rnd(0, 3) = 1.20 land on the target (0, 1),
//           2 -> 3; the jump does not finish the step, so it tries again:
//           1 (right) to (1, 1), 0 -> 1
//   step 6: 1 (right) to (2, 1), 0 -> 1
//   step 7: 1 (right) off the board: the walker stays on (2, 1), 1 -> 2
//   the end cell (2, 1) becomes safe
// fifteen draws in all.
TEST(randomlevel, seed1232ona3x3boardgivesthelevelworkedoutbyhand) {
    prepare(3, 3);
    plat::seedrnd(1232);
    for (int i = 0; i < 15; ++i) plat::rnd(0.0, 1.0);
    const double sixteenth = plat::rnd(0.0, 1.0);

    plat::seedrnd(1232);
    editor.command(CMD_RANDOMLEVEL);

    tlevel expected = makelevel({"2T.", "31S", "S.."}, 60, 0, 2, 0, 1);
    expected.blocks = 3;
    EXPECT_TRUE(samewithblocks(editor.worklevel, expected));
    EXPECT_EQ(plat::rnd(0.0, 1.0), sixteenth) << "the generator made other than fifteen draws";
}

struct boardsize {
    int w, h;
};

class randomlevelboard : public ::testing::TestWithParam<boardsize> {};

TEST_P(randomlevelboard, everyseedgivesawellformedlevel) {
    const int w = GetParam().w, h = GetParam().h;
    for (int seed = 1; seed <= 3000; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        prepare(w, h);
        playerpos[0] = playerpos[1] = -5;
        plat::seedrnd(seed);
        editor.command(CMD_RANDOMLEVEL);

        const tlevel& l = editor.worklevel;
        ASSERT_EQ(l.width(), w);
        ASSERT_EQ(l.height(), h);
        EXPECT_EQ(l.time, 60);
        ASSERT_TRUE(l.start[0] >= 0 && l.start[0] < w && l.start[1] >= 0 && l.start[1] < h);
        EXPECT_EQ(l.cells[l.start[0]][l.start[1]], CELL_SAFE);
        int safe = 0, teleporters = 0, blocks = 0;
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                const int c = l.cells[x][y];
                EXPECT_TRUE((c >= 0 && c <= 4) || c == CELL_TELEPORTER) << "code " << c;
                safe += c == CELL_SAFE;
                teleporters += c == CELL_TELEPORTER;
                blocks += isblock(c);
            }
        }
        EXPECT_TRUE(safe == 1 || safe == 2) << safe << " safe blocks";
        EXPECT_LE(teleporters, 1);
        EXPECT_EQ(l.blocks, blocks);
        const bool targetset = l.target[0] != 0 || l.target[1] != 0;
        if (targetset) {
            EXPECT_TRUE(l.target[0] >= 0 && l.target[0] < w && l.target[1] >= 0 && l.target[1] < h);
            // A target without its teleporter: the walk ended on the
            // teleporter, which became the second safe block.
            if (teleporters == 0) {
                EXPECT_EQ(safe, 2);
            }
        }
        EXPECT_TRUE(samewithblocks(levels[0], l));
        EXPECT_EQ(playerpos[0], l.start[0]);
        EXPECT_EQ(playerpos[1], l.start[1]);
        EXPECT_EQ(editor.modified, 1);
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(sizes, randomlevelboard,
                         ::testing::Values(boardsize{1, 1}, boardsize{1, 5}, boardsize{2, 4}, boardsize{12, 12}),
                         [](const ::testing::TestParamInfo<boardsize>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });
