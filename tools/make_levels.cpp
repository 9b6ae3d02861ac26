// Writes the game's own level set, "levels\Default.lvl", from the drawings
// below, through the game's level-file writer, together with a solution of
// every level ("Default.solutions") found by the solver under the default
// options (a cleared level ends only on a block, teleporters count as blocks).
// The solutions stay with the tests that replay them (tests/), apart from the
// levels beside the game (runtime/levels), where they would spoil the puzzles:
//
//     make_levels runtime/levels tests
//
// The output is the same on every run. A level without a solution, or with a
// time limit too short for its solution, stops the program with exit code 1
// and writes nothing.
//
// Drawing characters:
//     ' ' or '.'  hole            1 2 3  block with that many departures
//     S  safe block               T      teleporter       W  wormhole
//     @  start, on a safe block   a b c  start, on a block of 1, 2 or 3
//     +  teleport target, on a safe block
//     x y z  teleport target, on a block of 1, 2 or 3
// Every drawing is centred on a board of 12 by 12 cells.
#include <cstdio>
#include <string>
#include <vector>

#include "game.h"
#include "level.h"
#include "levelfile.h"
#include "menubar.h"
#include "menus.h"
#include "app.h"
#include "platform/files.h"
#include "solver.h"

namespace {

constexpr int boardsize = 12;

struct leveldef {
    const char* name;   // a short title, for the solutions file and the reader
    const char* about;  // one line on what the level asks
    int time;           // seconds
    std::vector<std::string> rows;
};

// clang-format off
const std::vector<leveldef> definitions = {
    {"First steps", "blocks that take one departure: a winding path to the safe block", 30, {
        "@111",
        "   1",
        "   1",
        "   1111S",
    }},
    {"There and back", "blocks that take two departures: out along the arm and home again", 40, {
        "@22222",
        "     2",
        "     2",
        "     1",
    }},
    {"Crossroads", "a block that takes three departures, at a crossing of three dead ends", 40, {
        "  1",
        "@131S",
        "  1",
    }},
    {"Safe ground", "the safe block in the middle can be crossed as often as needed", 50, {
        "   1",
        "   2",
        "@22S221",
        "   2",
        "   1",
    }},
    {"Across the gap", "the teleporter and its target: the way to the second island", 40, {
        "@11T",
        "",
        "",
        "  +111",
        "     1",
        "   S11",
    }},
    {"The way out", "the wormhole ends the level at once and sweeps up the rest", 40, {
        "@1113333",
        "   13333",
        "   1W333",
    }},
    {"Two doors", "two teleporters lead to the same target, which has to be left twice", 60, {
        "@11T",
        "",
        " y11",
        " 1T1",
        " 1S",
    }},
    {"Ladder", "two rails of double blocks joined by single rungs", 60, {
        "@2222",
        " 1  1",
        " 2222S",
    }},
    {"Snake", "a square of single blocks, crossed in one unbroken line", 60, {
        "@1111",
        " 1111",
        " 1111",
        " 1111",
        "   S",
    }},
    {"Labyrinth", "a maze of single blocks: a wrong turn is a fall, the wormhole the way out", 90, {
        "@ 1 1111111",
        "1 1 1 1   1",
        "1 1 1 1 111",
        "1 1 1 1 1",
        "1 111 1 111",
        "1     1   1",
        "1111111 111",
        "        1",
        "1111111 1",
        "1 1     1",
        "1 11111111W",
    }},
    {"Comb", "a spine of threes with a tooth above and below: every tooth before the next step", 80, {
        " 1 1 1 1",
        "@3131313S",
        " 1 1 1 1",
    }},
    {"Looks easy", "the straight way leaves the loops behind; the twos let the path come back", 80, {
        " 1111",
        " 1  1",
        "@2112S2112S",
        "      1  1",
        "      1111",
    }},
    {"Spiral", "round the spiral to the teleporter in its heart, then the inner ring once more", 110, {
        "@1111111",
        "       1",
        " 22222 1",
        " 2   2 1",
        " 2 TS2 1",
        " 2     1",
        " y111111",
    }},
    {"Stepping stones", "back and forth over the stones, home along the bank", 80, {
        "1111111",
        "1     1",
        "@23332S",
    }},
    {"Pinwheel", "four petals around a safe hub; the teleporter beside the hub closes its petal, so it comes last", 120, {
        "1111 1111",
        "1  1 1  1",
        "1  T 1  1",
        "111S@ST11",
        "   S+S",
        "11TSSS111",
        "1  1 T  1",
        "1  1 1  1",
        "1111 1111",
    }},
    {"Butterfly", "two mirrored wings around a body of two safe blocks: one wing on the way down, the other on the way back", 120, {
        "11     11",
        "121   121",
        " 122@221",
        "   2S2",
        " 122 221",
        "121   121",
        "11     11",
    }},
    {"Twin rooms", "the same room twice, mirrored: the teleporter is the door from the first into the second", 100, {
        "@111 111+",
        "1222 2221",
        "1111 1111",
        "111T S111",
    }},
    {"Two wings", "two mazes joined by a teleporter; the wormhole waits in the second", 150, {
        "@1111 11111",
        "    1 1   1",
        "111 1 111 T",
        "  1 1   1",
        "111 111 111",
        "1 1   1   1",
        "1 11W 11111",
        "1         1",
        "1 111 11111",
        "1 1 1",
        "111 111111x",
    }},
    {"Chain", "three linked squares drawn in one stroke; the crossings are passed twice", 120, {
        "@1111",
        "1   1",
        "1 11211",
        "1 1 1 1",
        "112121211",
        "  1 1 1 1",
        "  11211 1",
        "    1   1",
        "    11111",
    }},
    {"Ferry", "a lane of twos between two rooms; the teleporter is the second way across", 90, {
        "111     111",
        "1T2222222S1",
        "11@     1y1",
    }},
    {"Wheel", "spokes of twos from the safe hub to a rim of ones: out along one spoke, home along the next", 140, {
        "111121111",
        "1   2   1",
        "1   2   1",
        "1   2   1",
        "2222@2222",
        "1   2   1",
        "1   2   1",
        "1   2   1",
        "111121111",
    }},
    {"Crown", "three points of a crown over a base with two safe blocks", 130, {
        "2   1   2",
        "32 131 23",
        "122232221",
        "12S @ S21",
    }},
    {"Rainbow", "an arch of threes and twos from one safe foot to the other", 150, {
        "322333223",
        "3       3",
        "22     22",
        " 33   33",
        "  2S@S2",
    }},
    {"Three crossings", "a bridge of threes between two rooms: it carries you three times, so plan the rooms", 130, {
        "111     111",
        "1@3333333S1",
        "111     111",
    }},
    {"Square dance", "a square of ones, twos and threes between the start and the safe block", 120, {
        "1221",
        "2332",
        "2332",
        "1221",
        " @S",
    }},
};
// clang-format on

bool parse(const leveldef& def, tlevel& l, std::string& error) {
    const int rows = static_cast<int>(def.rows.size());
    int cols = 0;
    for (const std::string& r : def.rows) cols = std::max(cols, static_cast<int>(r.size()));
    if (rows > boardsize || cols > boardsize) {
        error = "drawing larger than the board";
        return false;
    }
    const int ox = (boardsize - cols) / 2;
    const int oy = (boardsize - rows) / 2;
    l = tlevel{};
    l.time = def.time;
    int starts = 0;
    int targets = 0;
    for (int y = 0; y < rows; ++y) {
        const std::string& r = def.rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < static_cast<int>(r.size()); ++x) {
            const char c = r[static_cast<std::size_t>(x)];
            int code = CELL_HOLE;
            bool start = false;
            bool target = false;
            switch (c) {
            case ' ': case '.': code = CELL_HOLE; break;
            case '1': case '2': case '3': code = c - '0'; break;
            case 'S': code = CELL_SAFE; break;
            case 'T': code = CELL_TELEPORTER; break;
            case 'W': code = CELL_WORMHOLE; break;
            case '@': code = CELL_SAFE; start = true; break;
            case 'a': case 'b': case 'c': code = c - 'a' + 1; start = true; break;
            case '+': code = CELL_SAFE; target = true; break;
            case 'x': case 'y': case 'z': code = c - 'x' + 1; target = true; break;
            default:
                error = std::string("unknown character '") + c + "'";
                return false;
            }
            const int bx = ox + x;
            const int by = oy + y;
            l.cells[static_cast<std::size_t>(bx)][static_cast<std::size_t>(by)] = code;
            if (start) {
                l.start[0] = bx;
                l.start[1] = by;
                ++starts;
            }
            if (target) {
                l.target[0] = bx;
                l.target[1] = by;
                ++targets;
            }
        }
    }
    if (starts != 1) {
        error = "needs exactly one start";
        return false;
    }
    if (targets > 1) {
        error = "more than one teleport target";
        return false;
    }
    return true;
}

// Whether every cell that is not a hole can be reached from the start,
// walking over cells that are not holes and jumping from every teleporter to
// the target; a cell nobody can reach is clutter.
bool allreachable(const tlevel& l) {
    const int w = l.width();
    const int h = l.height();
    std::vector<int> seen(static_cast<std::size_t>(w * h), 0);
    std::vector<std::pair<int, int>> todo;
    auto code = [&](int x, int y) { return l.cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; };
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || code(x, y) == CELL_HOLE) return;
        int& mark = seen[static_cast<std::size_t>(x * h + y)];
        if (mark) return;
        mark = 1;
        todo.push_back({x, y});
    };
    visit(l.start[0], l.start[1]);
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        if (code(x, y) == CELL_TELEPORTER) {
            visit(l.target[0], l.target[1]);
            continue;
        }
        if (code(x, y) == CELL_WORMHOLE) continue;
        visit(x - 1, y);
        visit(x + 1, y);
        visit(x, y - 1);
        visit(x, y + 1);
    }
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (code(x, y) != CELL_HOLE && !seen[static_cast<std::size_t>(x * h + y)]) return false;
    return true;
}

// A player needs a second per step and some time to look at the board.
bool timeenough(int time, std::size_t steps) {
    return time >= static_cast<int>(steps) + 20;
}

bool writefile(const std::string& path, const std::string& text) {
    plat::atomicfile f(plat::gamepath(path));
    if (!f.out()) return false;
    f.out()->writestring(text);
    return f.commit();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_levels <folder for Default.lvl> <folder for Default.solutions>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string solutionsfolder = argv[2];
    const tsolveroptions options;  // the game's defaults

    std::vector<tlevel> list;
    std::string solutions =
        "# Solutions of Default.lvl under the default options (a cleared level ends\n"
        "# only on a block, teleporters count as blocks), written by make_levels.\n"
        "# Per level: a comment with its number, name and what it asks, then a line\n"
        "# with the number, the play state the steps end in (3 solved, 2 wormhole),\n"
        "# the points earned without the time bonus, and the steps (L left, R right,\n"
        "# U up, D down).\n";
    int failures = 0;
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const leveldef& def = definitions[i];
        const int number = static_cast<int>(i) + 1;
        tlevel l;
        std::string error;
        if (!parse(def, l, error)) {
            std::fprintf(stderr, "level %d (%s): %s\n", number, def.name, error.c_str());
            ++failures;
            continue;
        }
        if (!allreachable(l)) {
            std::fprintf(stderr, "level %d (%s): a cell cannot be reached\n", number, def.name);
            ++failures;
            continue;
        }
        tsolution s;
        solvelevel(l, options, s);
        if (s.result != 1) {
            std::fprintf(stderr, "level %d (%s): %s\n", number, def.name,
                         s.result == 0 ? "no solution" : "the solver gave up");
            ++failures;
            continue;
        }
        if (!timeenough(def.time, s.steps.size())) {
            std::fprintf(stderr, "level %d (%s): %d s is too short for %zu steps\n", number, def.name, def.time,
                         s.steps.size());
            ++failures;
        }
        std::printf("%2d  %-22s %3zu steps %7lld positions  %3d s  %s\n", number, def.name, s.steps.size(),
                    static_cast<long long>(s.states), def.time,
                    s.endstate == PLAY_WORMHOLE ? "wormhole" : "solved");
        solutions += "# " + std::to_string(number) + " " + def.name + ": " + def.about + "\n";
        solutions += std::to_string(number) + " " + std::to_string(s.endstate) + " " + std::to_string(s.score) +
                     " " + s.steps + "\n";
        list.push_back(l);
    }
    if (failures != 0) return 1;

    // The stored block counts follow the default options too.
    mainmenu.setstate(OPT_TELEPORTERS, MENUSTATE_CHECKED);
    levels = list;
    // A fixed table, so that the file is the same on every run.
    for (int i = 0; i < scorecount; ++i) {
        highscores[static_cast<std::size_t>(i)].score = (10 - i) * 100 + 500;
        highscores[static_cast<std::size_t>(i)].name = defaultnames[static_cast<std::size_t>(i)];
    }
    plat::memstream image;
    if (writelevelfile(image) != 1) {
        std::fprintf(stderr, "make_levels: cannot make the level file\n");
        return 1;
    }
    const std::vector<std::uint8_t>& bytes = image.bytes();
    const std::string lvlpath = folder + "/Default.lvl";
    if (!writefile(lvlpath, std::string(bytes.begin(), bytes.end())) ||
        !writefile(solutionsfolder + "/Default.solutions", solutions)) {
        std::fprintf(stderr, "make_levels: cannot write into %s or %s\n", folder.c_str(), solutionsfolder.c_str());
        return 1;
    }
    std::printf("%zu levels written to %s\n", list.size(), lvlpath.c_str());
    return 0;
}
