// The level editor through the main loop: its keys by modifier group, the
// walk step, shifting and resizing the board, the level clipboard, painting
// with the mouse and the wheel, the operations on the level list, and the
// editor command that enters and leaves the editor screen.
//
// Every session checks after each pass on the editor screen that the current
// list level is the working level.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app.h"
#include "board.h"
#include "editor.h"
#include "game.h"
#include "level.h"
#include "levelfile.h"
#include "menus.h"
#include "platform/core.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "scenario.h"
#include "settings.h"
#include "../levelrows.h"

namespace {

namespace hl = plat::headless;

// Short aliases for the platform modifier masks and arrow keys keep each case in the tables below
// on one row. Modifier masks are combined with |, as in CTRL | SHIFT, and passed as one argument
// to key().
constexpr int SHIFT = plat::MOD_SHIFT, CTRL = plat::MOD_CTRL, ALT = plat::MOD_ALT, SUPER = plat::MOD_SUPER;
constexpr int LEFT = plat::KEY_LEFT, RIGHT = plat::KEY_RIGHT, UP = plat::KEY_UP, DOWN = plat::KEY_DOWN;
// Function-key codes passed straight to the headless key events. F4 and F2 are the two keys the
// editorleave cases use to leave the editor, and F5 opens the save requester.
constexpr int F2 = 113, F4 = 115, F5 = 116;
// Button numbers handed unchanged to hl::mousedown and hl::mouseup by press() and release().
constexpr int LEFTBUTTON = 1, RIGHTBUTTON = 2, MIDDLEBUTTON = 3;

// Renders a level's cell codes as text for failure messages: one line per board row, each code
// followed by a space.
std::string rowsof(const tlevel& l) {
    std::string text;
    // y is the outer loop so the text reads row by row, in the same order as the row strings given
    // to makelevel.
    for (int y = 0; y < l.height(); ++y) {
        for (int x = 0; x < l.width(); ++x) text += std::to_string(l.at(x, y)) + " ";
        text += "\n";
    }
    return text;
}

// Canvas pixels of the middle of a board cell, as the board lies when the
// event is delivered.
int cellpx(int x) { return originx + x * cellwidth + cellwidth / 2; }
// Same as cellpx for rows. Both read originx, originy and the cell sizes when they are called, so
// they must run inside a lambda delivered with the event; movecell wraps them that way so a board
// re-centred by an earlier key is taken into account.
int cellpy(int y) { return originy + y * cellheight + cellheight / 2; }

// An editor session: the game starts, the list goes in place, command 8
// enters the editor from the title screen; then the current level and the
// cursor are set, and the scripted events follow 20 ms apart.
class session {
public:
    // Drives the game loop; run(t + 50) must return 0 for the session to pass.
    scenario s;
    // Time in ms of the next scripted event. It starts at 300, after the setup steps at 100, 150
    // and 250. Every helper schedules at t and then advances it by at least 20 ms, so events keep
    // their script order.
    int t = 300;
    // Counts pump passes on the editor screen where the current list level and editor.worklevel
    // differ. run() expects it to stay 0.
    int mismatches = 0;

    // level must index into list, and list must not be empty because setup reads levels[0]. A cx
    // or cy of -1 leaves that cursor coordinate as entering the editor set it.
    explicit session(const std::vector<tlevel>& list, int level = 0, int cx = -1, int cy = -1) {
        // list is captured by value because the lambda runs inside s.run, after the constructor
        // has returned and possibly after a temporary list passed by the caller is gone.
        hl::at(100, [list] {
            levels = list;
            game.level = 0;
            // Loading level 0 into the working copy before the editor command keeps the two equal
            // when the editor screen first appears, so the onpump check does not count a mismatch.
            copylevel(editor.worklevel, levels[0]);
        });
        // The editor is entered through the posted command rather than a key, so the title screen
        // takes no key press.
        hl::at(150, [] { postcommand(CMD_EDITOR); });
        hl::at(250, [level, cx, cy] {
            game.level = level;
            // game.level and the working copy change in the same event, so no pump pass can see
            // them differ. If the cursor is given, it is set after the level so it is not
            // overwritten.
            copylevel(editor.worklevel, levels[static_cast<std::size_t>(level)]);
            if (cx >= 0) playerpos[0] = cx;
            if (cy >= 0) playerpos[1] = cy;
        });
        // The hook captures this, so the session must outlive s.run. That holds because run() is a
        // member and is called last.
        hl::onpump([this] {
            if (screenstate == SCREEN_EDITOR && !samelevel(currentlevel(), editor.worklevel)) ++mismatches;
        });
    }

    // Schedules a full press at t, then leaves 20 ms before the next event.
    void key(int vk, int mods = 0) {
        hl::presskey(t, vk, mods);
        t += 20;
    }
    // A key held for ms, then released.
    void hold(int vk, int ms) {
        // The key stays down for ms, so the platform's repeats can arrive before the release. The
        // heldkey and HOLDDELETE cases rely on this.
        hl::keydown(t, vk);
        t += ms;
        hl::keyup(t, vk);
        t += 20;
    }
    // The pointer to a place worked out when the event is delivered.
    void moveto(std::function<int()> x, std::function<int()> y) {
        // t is copied because it keeps moving. The lambda computes x() and y() only when it runs,
        // so a position tied to the board follows any move of the board made by earlier events.
        const int now = t;
        hl::at(now, [now, x, y] { hl::mousemove(now, x(), y()); });
        t += 20;
    }
    void movecell(int x, int y) {
        moveto([x] { return cellpx(x); }, [y] { return cellpy(y); });
    }
    void press(int button) {
        const int now = t;
        // The press goes to the last pointer position the game received, so a moveto or movecell
        // must come first.
        hl::at(now, [now, button] { hl::mousedown(now, button, maininput.mousex, maininput.mousey); });
        t += 20;
    }
    void release(int button) {
        const int now = t;
        hl::at(now, [now, button] { hl::mouseup(now, button, maininput.mousex, maininput.mousey); });
        t += 20;
    }
    // The notch count is signed. The wheel cases treat positive as away and negative as toward,
    // and apply every notch of one event.
    void wheel(int notches) {
        const int now = t;
        hl::at(now, [now, notches] { hl::mousewheel(now, notches, maininput.mousex, maininput.mousey); });
        t += 20;
    }
    // Runs any code at the scripted time. Tests use it to set editor fields before an event, or to
    // sample state partway through the script.
    void then(std::function<void()> action) {
        hl::at(t, std::move(action));
        t += 20;
    }
    // Runs the game up to the last event, then check() sees the state.
    void run(std::function<void()> check) {
        // The check is the last scheduled event. Running 50 ms past it makes sure it is delivered
        // before the loop stops.
        then(std::move(check));
        EXPECT_EQ(s.run(t + 50), 0);
        EXPECT_EQ(mismatches, 0) << "the list level and the working level differed after a pass";
    }
};

// A 3-by-3 level with time 60, start (1, 0) and target (2, 2). Most key cases start from it with
// the cursor at (1, 1).
const tlevel small = makelevel({"12.", "3S.", "TW."}, 60, 1, 0, 2, 2);

// ---------------------------------------------------------------- keys

struct keycase {
    const char* name;
    tlevel before;
    // The cursor (playerpos) before the key.
    int cx, cy;  // cursor
    int key, mods;
    tlevel after;
    int ax, ay;  // cursor afterwards
    // Expected editor.modified afterwards. It is 1 for any key that changes or re-stores the
    // level, even when the values end up unchanged.
    int modified;
};

// Gives each instance its case name as the test name, so names in the table must be unique and
// valid identifiers.
std::string keyname(const ::testing::TestParamInfo<keycase>& info) { return info.param.name; }
// Makes gtest print only the case name, not the struct's bytes, when a case fails.
void PrintTo(const keycase& c, std::ostream* os) { *os << c.name; }

// Returns a copy of l with only the time changed. The digit, plus and minus keys change nothing
// else, so their expected levels are built this way.
tlevel withtime(tlevel l, int time) {
    l.time = time;
    return l;
}

// The outer vector holds columns: there are w of them, each h cells tall. A board at the largest
// width or height can therefore be built without makelevel.
tlevel wide(int w, int h) {
    tlevel l;
    l.cells.assign(static_cast<std::size_t>(w), std::vector<int>(static_cast<std::size_t>(h), CELL_HOLE));
    l.at(w - 1, h - 1) = 1;
    return l;
}

// A 12-wide, 3-row board. Shifting or resizing it moves the cells, start and target visibly apart
// from their starting columns.
const std::vector<std::string> twelve = {"1.........S2", "..3.....T...", "W..........1"};

class editorkeys : public ::testing::TestWithParam<keycase> {};

// One key on a one-level session, then the level, the cursor and the modified mark are compared
// with the case.
TEST_P(editorkeys, changelevelcursorandmark) {
    const keycase& c = GetParam();
    session e({c.before}, 0, c.cx, c.cy);
    e.key(c.key, c.mods);
    tlevel work;
    int x = -1, y = -1, modified = -1;
    e.run([&] {
        work.copyfrom(editor.worklevel);
        x = playerpos[0];
        y = playerpos[1];
        modified = editor.modified;
    });
    // On failure, prints the cells with the start, target and time, since samelevel compares all
    // of them.
    EXPECT_TRUE(samelevel(work, c.after)) << rowsof(work) << "start " << work.start[0] << "," << work.start[1]
                                          << " target " << work.target[0] << "," << work.target[1] << " time "
                                          << work.time;
    EXPECT_EQ(x, c.ax);
    EXPECT_EQ(y, c.ay);
    EXPECT_EQ(modified, c.modified);
}

// Examples from the table. Ctrl+Left rotates columns, so column 0 wraps to the right, start (1, 0)
// becomes (0, 0) and target (2, 2) becomes (1, 2). Out-of-range start (3, 1) and target (-2, 0) on
// a one-column board become (0, 1) and (0, 0). Alt+Left drops the last column and pulls start,
// target and cursor from 11 to 10. Refused resizes leave modified at 0. Plus at INT_MAX and minus
// from -5 still mark, ending at INT_MAX and 0.
INSTANTIATE_TEST_SUITE_P(
    bygroup, editorkeys,
    ::testing::Values(
        keycase{"plainright", small, 1, 1, RIGHT, 0, small, 2, 1, 0},
        keycase{"ctrlshiftleftisleft", small, 1, 1, LEFT, CTRL | SHIFT, small, 0, 1, 0},
        keycase{"shiftaltleftisleft", small, 1, 1, LEFT, SHIFT | ALT, small, 0, 1, 0},
        keycase{"windowskeyleftisleft", small, 1, 1, LEFT, CTRL | SUPER, small, 0, 1, 0},
        keycase{"plainupclampsatedge", small, 1, 0, UP, 0, small, 1, 0, 0},
        keycase{"shiftdigitnothing", small, 1, 1, '5', SHIFT, small, 1, 1, 0},
        keycase{"altletternothing", small, 1, 1, 'G', ALT, small, 1, 1, 0},
        keycase{"digit", small, 1, 1, '3', 0, withtime(small, 30), 1, 1, 1},
        keycase{"keypaddigit", small, 1, 1, 103, 0, withtime(small, 70), 1, 1, 1},
        keycase{"digitzeronolimit", small, 1, 1, '0', 0, withtime(small, 0), 1, 1, 1},
        keycase{"plus", small, 1, 1, plat::KEY_PLUS, 0, withtime(small, 61), 1, 1, 1},
        keycase{"keypadplus", small, 1, 1, plat::KEY_ADD, 0, withtime(small, 61), 1, 1, 1},
        keycase{"plusstopsatlargest", withtime(small, INT_MAX), 1, 1, plat::KEY_PLUS, 0, withtime(small, INT_MAX), 1,
                1, 1},
        keycase{"minus", small, 1, 1, plat::KEY_MINUS, 0, withtime(small, 59), 1, 1, 1},
        keycase{"keypadminusatzero", withtime(small, 0), 1, 1, plat::KEY_SUBTRACT, 0, withtime(small, 0), 1, 1, 1},
        keycase{"minusfromnegative", withtime(small, -5), 1, 1, plat::KEY_MINUS, 0, withtime(small, 0), 1, 1, 1},
        keycase{"ctrlleftshifts", small, 1, 1, LEFT, CTRL, makelevel({"2.1", "S.3", "W.T"}, 60, 0, 0, 1, 2), 1, 1, 1},
        keycase{"ctrlrightshifts", small, 1, 1, RIGHT, CTRL, makelevel({".12", ".3S", ".TW"}, 60, 2, 0, 0, 2), 1, 1,
                1},
        keycase{"ctrlupshifts", small, 1, 1, UP, CTRL, makelevel({"3S.", "TW.", "12."}, 60, 1, 2, 2, 1), 1, 1, 1},
        keycase{"ctrldownshifts", small, 1, 1, DOWN, CTRL, makelevel({"TW.", "12.", "3S."}, 60, 1, 1, 2, 0), 1, 1,
                1},
        keycase{"ctrlleftatwidthone", makelevel({"1", "2"}, 60, 3, 1, -2, 0), 0, 0, LEFT, CTRL,
                makelevel({"1", "2"}, 60, 0, 1, 0, 0), 0, 0, 1},
        keycase{"ctrlleftstartcolumnzero", makelevel(twelve, 60, 0, 1, 5, 2), 0, 0, LEFT, CTRL,
                makelevel({".........S21", ".3.....T....", "..........1W"}, 60, 11, 1, 4, 2), 0, 0, 1},
        keycase{"altleftpullsinto10", makelevel(twelve, 60, 11, 0, 11, 2), 11, 1, LEFT, ALT,
                makelevel({"1.........S", "..3.....T..", "W.........."}, 60, 10, 0, 10, 2), 10, 1, 1},
        keycase{"altleftatwidthone", makelevel({"1", "2"}, 60, 0, 0), 0, 1, LEFT, ALT, makelevel({"1", "2"}, 60, 0, 0),
                0, 1, 0},
        keycase{"altright", small, 1, 1, RIGHT, ALT, makelevel({"12..", "3S..", "TW.."}, 60, 1, 0, 2, 2), 1, 1, 1},
        keycase{"altup", small, 2, 2, UP, ALT, makelevel({"12.", "3S."}, 60, 1, 0, 2, 1), 2, 1, 1},
        keycase{"altupatheightone", makelevel({"12"}, 60, 0, 0), 0, 0, UP, ALT, makelevel({"12"}, 60, 0, 0), 0, 0, 0},
        keycase{"altdown", small, 1, 1, DOWN, ALT, makelevel({"12.", "3S.", "TW.", "..."}, 60, 1, 0, 2, 2), 1, 1, 1},
        keycase{"altrightatlargestwidth", wide(maxlevelside, 2), 0, 0, RIGHT, ALT, wide(maxlevelside, 2), 0, 0, 0},
        keycase{"altdownatlargestheight", wide(2, maxlevelside), 0, 0, DOWN, ALT, wide(2, maxlevelside), 0, 0, 0},
        keycase{"ctrlcmarksnothing", small, 1, 1, 'C', CTRL, small, 1, 1, 0}),
    keyname);

// Twelve shifts of a twelve-wide board bring back the level it was.
TEST(editorshift, twelvectrlleftrestorethelevel) {
    // Start (0, 1) and target (5, 2) must also come back after twelve single-column rotations.
    const tlevel l = makelevel(twelve, 60, 0, 1, 5, 2);
    session e({l});
    // Each key rotates once, so twelve keys on a 12-wide board complete a full turn.
    for (int i = 0; i < 12; ++i) e.key(LEFT, CTRL);
    bool same = false;
    e.run([&] { same = samelevel(editor.worklevel, l); });
    EXPECT_TRUE(same);
}

// The column added on the right moves the board left by half a cell, so it
// stays centred.
TEST(editorresize, altrightrecentresthebaord) {
    session e({makelevel(twelve, 60, 0, 0)});
    e.key(RIGHT, ALT);
    long long middle = 0;
    int centre = 0;
    e.run([&] {
        // The middle of the new 13-wide board is computed in long long and compared within one
        // pixel of the canvas centre, to allow for rounding half a cell.
        middle = originx + 13LL * cellwidth / 2;
        centre = maincanvas.centrex;
    });
    EXPECT_LE(std::llabs(middle - centre), 1);
}

// ---------------------------------------------------------------- walk

struct walkcase {
    const char* name;
    char code;  // the cell stepped on
    int after;  // its code afterwards
    int x;      // the cursor's x afterwards
    // Expected editor.walkmode and editor.modified after the step.
    int walkmode, modified;
};

void PrintTo(const walkcase& c, std::ostream* os) { *os << c.name; }

class editorwalk : public ::testing::TestWithParam<walkcase> {};

TEST_P(editorwalk, stepsontothecell) {
    const walkcase& c = GetParam();
    // The cursor steps from (0, 0) onto (1, 0); the target is (3, 0).
    session e({makelevel({std::string(".") + c.code + "..", "...."}, 60, 0, 0, 3, 0)});
    // Enter turns walk mode on. The offraisesnothing test shows that without it a step raises
    // nothing.
    e.key(plat::KEY_ENTER);
    e.key(RIGHT);
    int cell = -1, target = -1, x = -1, y = -1, walk = -1, modified = -1;
    e.run([&] {
        cell = editor.worklevel.at(1, 0);
        target = editor.worklevel.at(3, 0);
        x = playerpos[0];
        y = playerpos[1];
        walk = editor.walkmode;
        modified = editor.modified;
    });
    EXPECT_EQ(cell, c.after);
    // The target cell must still hold a hole in every case, including the one where the cursor
    // lands on it.
    EXPECT_EQ(target, CELL_HOLE);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(walk, c.walkmode);
    EXPECT_EQ(modified, c.modified);
}

// Each step raises holes and the three numbered codes by one, up to the safe code 4. A safe cell
// stays 4 without marking. The teleporter case expects the cursor at x 3, the target's column, and
// the wormhole case expects walk mode to be off afterwards.
INSTANTIATE_TEST_SUITE_P(bycode, editorwalk,
                         ::testing::Values(walkcase{"hole", '.', 1, 1, 1, 1}, walkcase{"one", '1', 2, 1, 1, 1},
                                           walkcase{"two", '2', 3, 1, 1, 1}, walkcase{"three", '3', 4, 1, 1, 1},
                                           walkcase{"safe", 'S', 4, 1, 1, 0},
                                           walkcase{"teleporter", 'T', 32, 3, 1, 0},
                                           walkcase{"wormhole", 'W', 64, 1, 0, 0}),
                         [](const ::testing::TestParamInfo<walkcase>& info) { return info.param.name; });

// With walk mode off the cursor moves and nothing is raised.
TEST(editorwalk, offraisesnothing) {
    // No Enter is sent, so walk mode stays off.
    session e({makelevel({"...."}, 60, 0, 0)});
    e.key(RIGHT);
    int cell = -1, modified = -1;
    e.run([&] {
        cell = editor.worklevel.at(1, 0);
        modified = editor.modified;
    });
    EXPECT_EQ(cell, CELL_HOLE);
    EXPECT_EQ(modified, 0);
}

// Against the edge every key-down, repeats included, raises the cell again,
// up to a safe block.
TEST(editorwalk, heldkeyattheedgeraisestosafe) {
    // A one-cell board makes every Right press hit the edge. Over 600 ms of repeats the cell
    // climbs past 3 and must stop at CELL_SAFE.
    session e({makelevel({"."}, 60, 0, 0)});
    e.key(plat::KEY_ENTER);
    e.hold(RIGHT, 600);
    int cell = -1;
    e.run([&] { cell = editor.worklevel.at(0, 0); });
    EXPECT_EQ(cell, CELL_SAFE);
}

// A cursor below a smaller board: Right clamps only x and stands on no cell;
// Up clamps y and raises the corner.
TEST(editorwalk, cursoroffboardreadsnocell) {
    // The cursor is placed at (5, 7), outside the 3-by-3 board.
    session e({makelevel({"...", "...", "..."}, 60, 0, 0)}, 0, 5, 7);
    e.key(plat::KEY_ENTER);
    // Right clamps x to 2, the last column. y stays 7, so the cursor stands on no cell and nothing
    // is raised or marked.
    e.key(RIGHT);
    int x = -1, y = -1, modified = -1, corner = -1, after = -1;
    // Samples the state between the two keys.
    e.then([&] {
        x = playerpos[0];
        y = playerpos[1];
        modified = editor.modified;
    });
    // Up clamps y from 7 to 2, which puts the cursor on corner (2, 2) and raises that hole to 1.
    e.key(UP);
    e.run([&] {
        corner = editor.worklevel.at(2, 2);
        after = playerpos[1];
    });
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 7);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(corner, 1);
}

// ---------------------------------------------------------------- clipboard

TEST(editorclipboard, copythenpasteintoanotherlevel) {
    // a is 2-by-2 with time 45, start (1, 1) and target (0, 1). The paste must reproduce all of
    // these in level 1.
    const tlevel a = makelevel({"12", "S."}, 45, 1, 1, 0, 1);
    const tlevel b = makelevel({"...", "..."}, 30, 2, 0);
    session e({a, b});
    // Copying must not mark the level modified.
    e.key('C', CTRL);
    int copiedmodified = -1;
    e.then([&] { copiedmodified = editor.modified; });
    // PageDown moves to level 1. At the last level it wraps, as the pagedownatlast list case
    // shows.
    e.key(plat::KEY_PAGEDOWN);
    // The paste replaces level 1 with a copy of a, moves the cursor to a's start (1, 1) and marks
    // the level, while the list still holds two levels.
    e.key('V', CTRL);
    bool pasted = false, firstkept = false;
    int level = -1, x = -1, y = -1, modified = -1, count = 0;
    e.run([&] {
        pasted = samelevel(levels[1], a);
        firstkept = samelevel(levels[0], a);
        level = game.level;
        x = playerpos[0];
        y = playerpos[1];
        modified = editor.modified;
        count = static_cast<int>(levels.size());
    });
    EXPECT_EQ(copiedmodified, 0);
    EXPECT_TRUE(pasted);
    EXPECT_TRUE(firstkept);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(modified, 1);
}

TEST(editorclipboard, exchangetwicerestoresboth) {
    // The level and the clip differ in size, time and start, so each swap is visible in samelevel
    // and in the cursor.
    const tlevel a = makelevel({"12", "S."}, 45, 1, 1);
    const tlevel clip = makelevel({"TTT"}, 20, 2, 0);
    session e({a});
    // The clipboard is filled directly, so the first Ctrl+X has known content to exchange with.
    e.then([&] { editor.clipboard.copyfrom(clip); });
    // Ctrl+X swaps the clipboard with the current level, writes the result both to the list and to
    // the working copy, and puts the cursor on the clip's start x, 2.
    e.key('X', CTRL);
    bool once = false, oncecl = false, twice = false, twicecl = false;
    int x = -1, modified = -1;
    e.then([&] {
        once = samelevel(levels[0], clip) && samelevel(editor.worklevel, clip);
        oncecl = samelevel(editor.clipboard, a);
        x = playerpos[0];
        modified = editor.modified;
    });
    e.key('X', CTRL);
    e.run([&] {
        twice = samelevel(levels[0], a);
        twicecl = samelevel(editor.clipboard, clip);
    });
    EXPECT_TRUE(once);
    EXPECT_TRUE(oncecl);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(modified, 1);
    EXPECT_TRUE(twice);
    EXPECT_TRUE(twicecl);
}

// ---------------------------------------------------------------- pointer

TEST(editormouse, leftdragpaintseverycellamovelandson) {
    // Every cell starts as a hole, so each painted cell shows up as 'T' in the expected rows.
    session e({makelevel({"....", "....", "...."}, 60, 0, 0)});
    // Kind 5 is set before any pointer event, so the press already paints with it.
    e.then([] { editor.kind = 5; });
    e.movecell(0, 0);
    e.press(LEFTBUTTON);
    e.movecell(1, 0);
    // Only the cells the pointer lands on are painted: (1, 0) and then (3, 2). The cells in
    // between stay holes.
    e.movecell(3, 2);
    e.release(LEFTBUTTON);
    e.movecell(2, 1);  // not held any more
    tlevel work;
    int modified = -1;
    e.run([&] {
        work.copyfrom(editor.worklevel);
        modified = editor.modified;
    });
    EXPECT_TRUE(samelevel(work, makelevel({"TT..", "....", "...T"}, 60, 0, 0))) << rowsof(work);
    EXPECT_EQ(modified, 1);
}

TEST(editormouse, rightdragerases) {
    // Right drag writes holes: the press erases (1, 0) and the move erases (1, 1).
    session e({makelevel({"111", "111"}, 60, 0, 0)});
    e.movecell(1, 0);
    e.press(RIGHTBUTTON);
    e.movecell(1, 1);
    e.release(RIGHTBUTTON);
    tlevel work;
    e.run([&] { work.copyfrom(editor.worklevel); });
    EXPECT_TRUE(samelevel(work, makelevel({"1.1", "1.1"}, 60, 0, 0))) << rowsof(work);
}

TEST(editormouse, leftandrightheldtogetherchangenothing) {
    session e({makelevel({"...", "..."}, 60, 0, 0)});
    // The press at pixel (2, 2) falls on neither the board nor the list, so it changes nothing.
    // With both buttons down, the moves over cells must paint nothing.
    e.moveto([] { return 2; }, [] { return 2; });  // off the board and off the list
    e.press(RIGHTBUTTON);
    e.press(LEFTBUTTON);
    e.movecell(0, 0);
    e.movecell(2, 1);
    int modified = -1;
    tlevel work;
    e.run([&] {
        work.copyfrom(editor.worklevel);
        modified = editor.modified;
    });
    EXPECT_TRUE(samelevel(work, makelevel({"...", "..."}, 60, 0, 0))) << rowsof(work);
    EXPECT_EQ(modified, 0);
}

// The palette lies off the board: a press chooses and paints nothing.
TEST(editormouse, palettepresschoosesthekind) {
    session e({makelevel({"...", "..."}, 60, 0, 0)});
    // One pixel into the fourth palette slot horizontally and inside its first row vertically. The
    // expected kind 4 shows that slot index 3 gives kind 4.
    e.moveto([] { return palettex() + 3 * cellwidth + 1; }, [] { return palettey() + cellheight - 1; });
    e.press(LEFTBUTTON);
    int kind = -1, modified = -1;
    e.run([&] {
        kind = editor.kind;
        modified = editor.modified;
    });
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(modified, 0);
}

TEST(editormouse, middlepresspicksthekindunlessahole) {
    // Cell (0, 0) holds a teleporter and (1, 1) holds a hole.
    session e({makelevel({"T.", "2."}, 60, 0, 0)});
    int first = -1, second = -1, modified = -1;
    e.movecell(0, 0);
    e.press(MIDDLEBUTTON);
    e.release(MIDDLEBUTTON);
    e.then([&] { first = editor.kind; });
    e.movecell(1, 1);
    e.press(MIDDLEBUTTON);
    e.run([&] {
        second = editor.kind;
        modified = editor.modified;
    });
    // The first press picks kind 5 from the teleporter. The press on the hole leaves kind 5 in
    // place.
    EXPECT_EQ(first, 5);
    EXPECT_EQ(second, 5);
    EXPECT_EQ(modified, 0);
}

// The key resizes and re-centres the board first; the held button then
// paints the cell under the pointer on the new board in the same event.
TEST(editormouse, keywhileleftheldtakeseffectfirst) {
    // Every cell starts as a hole, so each cell painted with the starting kind shows as 1 in the
    // expected rows.
    session e({makelevel({"...", "...", "..."}, 60, 0, 0)});
    // Near the right edge of cell (1, 1): half a cell to the left it lies in (2, 1).
    e.moveto([] { return originx + 2 * cellwidth - 2; }, [] { return cellpy(1); });
    e.press(LEFTBUTTON);
    e.key(RIGHT, ALT);
    tlevel work;
    e.run([&] { work.copyfrom(editor.worklevel); });
    EXPECT_TRUE(samelevel(work, makelevel({"....", ".11.", "...."}, 60, 0, 0))) << rowsof(work);
}

// A kind outside 1 to 6 (a damaged configuration file) paints nothing, yet
// stores and marks; the same event brings the kind back into range.
TEST(editormouse, kindoutsiderangepaintsnothingyetmarks) {
    // Cell (0, 0) holds 2, so an unchanged cell is visible.
    session e({makelevel({"2.", ".."}, 60, 0, 0)});
    e.movecell(0, 0);
    // Any event over the board would bring the kind back: it is set as the
    // press is sent.
    const int now = e.t;
    // The kind is set and the press is sent in the same action, so no pump pass comes between them
    // that could correct the kind first.
    e.then([now] {
        editor.kind = 9;
        hl::mousedown(now, LEFTBUTTON, maininput.mousex, maininput.mousey);
    });
    int cell = -1, modified = -1, kind = -1;
    e.run([&] {
        cell = editor.worklevel.at(0, 0);
        modified = editor.modified;
        kind = editor.kind;
    });
    // The cell keeps its 2 and the level is still marked. Afterwards the kind reads 3.
    EXPECT_EQ(cell, 2);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(kind, 3);
}

// ---------------------------------------------------------------- held through a dialog

// A button or key that goes up while a box or requester has the input never
// comes to the window; the game must not go on holding it afterwards.

TEST(editordialog, buttonreleasedinthequestionpaintsnomore) {
    // Every cell starts as a hole, so only the cell painted before the question shows a 1.
    session e({makelevel({"....", "....", "...."}, 60, 0, 0)});
    e.movecell(0, 0);
    e.press(LEFTBUTTON);
    // Ctrl+D asks what to clear; the button goes up meanwhile; then Cancel.
    hl::answerbox(-1, 200);
    e.key('D', CTRL);
    // The release is scheduled while the box is still open.
    e.release(LEFTBUTTON);
    // Skips past the time the box stays open, so the moves that follow arrive after it closes.
    e.t += 200;
    e.movecell(1, 0);
    e.movecell(3, 2);
    tlevel work;
    int buttons = -1;
    e.run([&] {
        work.copyfrom(editor.worklevel);
        buttons = maininput.buttons;
    });
    // Exactly one box, the proceed question from Ctrl+D, must have been shown.
    ASSERT_EQ(hl::boxes().size(), 1U);
    EXPECT_EQ(hl::boxes()[0].kind, "proceed");
    EXPECT_EQ(buttons, 0);
    // Only (0, 0), painted by the press, holds a 1. The later moves paint nothing and no button is
    // still held.
    EXPECT_TRUE(samelevel(work, makelevel({"1...", "....", "...."}, 60, 0, 0))) << rowsof(work);
}

TEST(editordialog, keyreleasedintherequesterwalksnomore) {
    // A 12-wide single row leaves room to walk right for a long time.
    session e({makelevel({"............"}, 60, 0, 0)});
    e.key(plat::KEY_ENTER);
    // Right held in walk mode until it repeats, then F5; Right goes up in the
    // save requester, which is cancelled.
    hl::keydown(e.t, RIGHT);
    e.t += 400;
    // The empty answer is queued before F5, so the save requester takes it after 300 ms.
    hl::answerrequest("", 300);
    e.key(F5);
    // The key-up falls while the requester is open.
    hl::keyup(e.t, RIGHT);
    e.t += 20;
    int x = -1;
    // Samples the cursor while the requester is still open.
    e.then([&] { x = playerpos[0]; });  // the requester is still open
    // Leaves 1000 ms after the requester, enough for several repeats if the key were still held.
    e.t += 1000;
    int after = -1, repeatkey = -1;
    tlevel work;
    e.run([&] {
        after = playerpos[0];
        repeatkey = maininput.repeatkey;
        work.copyfrom(editor.worklevel);
    });
    ASSERT_EQ(hl::boxes().size(), 1U);
    EXPECT_EQ(hl::boxes()[0].kind, "save");
    EXPECT_GT(x, 1) << "the key did not repeat before F5";
    EXPECT_EQ(after, x);
    EXPECT_EQ(repeatkey, 0);
    // If walking had gone on, the cell to the right of the cursor would have been raised.
    EXPECT_EQ(work.at(x + 1, 0), CELL_HOLE) << rowsof(work);
}

struct wheelcase {
    const char* name;
    // notches: positive is away, negative is toward.
    int kind, notches;
    bool rightofboard;
    // rightofboard puts the pointer on the board's right edge pixel, off the board, instead of one
    // pixel inside the last column.
    int kindafter, levelafter;
};

void PrintTo(const wheelcase& c, std::ostream* os) { *os << c.name; }

class editorwheel : public ::testing::TestWithParam<wheelcase> {};

// Three levels, the second current; the pointer at the canvas top, just
// left of or at the board's right edge.
TEST_P(editorwheel, turnsthekindorthelevel) {
    const wheelcase& c = GetParam();
    std::vector<tlevel> list = {makelevel({"..."}, 100, 0, 0), makelevel({"..."}, 101, 0, 0),
                                makelevel({"..."}, 102, 2, 0)};
    // Level 1 is current and the cursor is at (1, 0).
    session e(list, 1, 1, 0);
    e.then([&] { editor.kind = c.kind; });
    const bool right = c.rightofboard;
    // originx + 3 * cellwidth is the first pixel past the 3-wide board. One pixel less lies in its
    // last column.
    e.moveto([right] { return originx + 3 * cellwidth - (right ? 0 : 1); }, [] { return 1; });
    e.wheel(c.notches);
    int kind = -1, level = -1, x = -1, modified = -1;
    e.run([&] {
        kind = editor.kind;
        level = game.level;
        x = playerpos[0];
        modified = editor.modified;
    });
    EXPECT_EQ(kind, c.kindafter);
    EXPECT_EQ(level, c.levelafter);
    // The cursor stays at x 1 when the level is unchanged. A new level puts it at that level's
    // start x: 0 for level 0 and 2 for level 2.
    EXPECT_EQ(x, c.levelafter == 1 ? 1 : list[static_cast<std::size_t>(c.levelafter)].start[0]);
    // Turning the wheel never marks the level in these cases.
    EXPECT_EQ(modified, 0);
}

// On the board the wheel turns the kind cyclically through 1 to 6, e.g. kind 2 with -15 notches
// goes to 2 + 15 = 17, and 17 wraps back into 1 to 6 as 5. Off the board each away notch goes one
// level back: from level 1, one notch reaches 0, and two reach -1, which wraps to 2 of three
// levels.
INSTANTIATE_TEST_SUITE_P(bysides, editorwheel,
                         ::testing::Values(wheelcase{"forwardwraps", 6, 1, false, 1, 1},
                                           wheelcase{"backwardwraps", 1, -1, false, 6, 1},
                                           wheelcase{"manynotches", 2, -15, false, 5, 1},
                                           wheelcase{"awaygoestoprevious", 2, 1, true, 2, 0},
                                           wheelcase{"towardgoestonext", 2, -1, true, 2, 2},
                                           wheelcase{"wrapsbelowfirst", 2, 2, true, 2, 2}),
                         [](const ::testing::TestParamInfo<wheelcase>& info) { return info.param.name; });

struct pointerkeycase {
    const char* name;
    int key;
    bool onboard;
    // The expected cursor (cx, cy), start (sx, sy), target (tx, ty), kind and modified mark after
    // the key.
    int cx, cy, sx, sy, tx, ty, kind, modified;
};

void PrintTo(const pointerkeycase& c, std::ostream* os) { *os << c.name; }

class editorpointerkeys : public ::testing::TestWithParam<pointerkeycase> {};

// The cursor at (0, 0), start (0, 1), target (1, 0), kind 1; the pointer on
// cell (2, 1), a teleporter, or above the board.
TEST_P(editorpointerkeys, actonthepointercell) {
    const pointerkeycase& c = GetParam();
    // The level is 3-by-2 with a teleporter at (2, 1), start (0, 1) and target (1, 0). The cursor
    // starts at (0, 0).
    session e({makelevel({"...", "..T"}, 60, 0, 1, 1, 0)}, 0, 0, 0);
    const bool on = c.onboard;
    // On the board the pointer is at the middle of cell (2, 1). Off the board it is one pixel
    // above the top row.
    e.moveto([] { return cellpx(2); }, [on] { return on ? cellpy(1) : originy - 1; });
    e.key(c.key);
    // The eight values are stored in the same order as want, so the failure message names the
    // index that differs.
    int got[8] = {};
    e.run([&] {
        const tlevel& l = editor.worklevel;
        const int values[8] = {playerpos[0], playerpos[1], l.start[0], l.start[1], l.target[0], l.target[1],
                               editor.kind, editor.modified};
        std::copy(values, values + 8, got);
    });
    const int want[8] = {c.cx, c.cy, c.sx, c.sy, c.tx, c.ty, c.kind, c.modified};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], want[i]) << "value " << i;
}

// On the board, T moves the cursor to the pointer cell, X moves the start there and W moves the
// target there, the last two marking the level. G picks kind 5 from the teleporter without
// marking. Above the board, T and X change nothing.
INSTANTIATE_TEST_SUITE_P(bykey, editorpointerkeys,
                         ::testing::Values(pointerkeycase{"cursor", 'T', true, 2, 1, 0, 1, 1, 0, 1, 0},
                                           pointerkeycase{"start", 'X', true, 0, 0, 2, 1, 1, 0, 1, 1},
                                           pointerkeycase{"target", 'W', true, 0, 0, 0, 1, 2, 1, 1, 1},
                                           pointerkeycase{"pick", 'G', true, 0, 0, 0, 1, 1, 0, 5, 0},
                                           pointerkeycase{"cursoroff", 'T', false, 0, 0, 0, 1, 1, 0, 1, 0},
                                           pointerkeycase{"startoff", 'X', false, 0, 0, 0, 1, 1, 0, 1, 0}),
                         [](const ::testing::TestParamInfo<pointerkeycase>& info) { return info.param.name; });

// ---------------------------------------------------------------- level list

// One input of a list case: a key, a press in a list row, or Delete held.
struct listinput {
    enum { KEY, LEFTROW, RIGHTROW, HOLDDELETE } what;
    // value is a key code for KEY, a list row for LEFTROW and RIGHTROW, and a hold time in ms for
    // HOLDDELETE. mods applies only to KEY.
    int value, mods = 0;
};

struct listcase {
    const char* name;
    int count, index;
    std::vector<listinput> inputs;
    int warn;                  // option 20
    std::vector<int> answers;  // to the boxes shown
    std::vector<int> order;    // the list afterwards, by time (new levels have 60)
    int index_after;
    bool cursortostart;
    int modified;
};

void PrintTo(const listcase& c, std::ostream* os) { *os << c.name; }

class editorlist : public ::testing::TestWithParam<listcase> {};

// Level i has time 100 + i and its start at (0, 1); the cursor starts at (2, 2).
TEST_P(editorlist, changesthelist) {
    const listcase& c = GetParam();
    std::vector<tlevel> list;
    // Times 100 + i make each level identifiable, so the list order can be read back from the
    // times.
    for (int i = 0; i < c.count; ++i) list.push_back(makelevel({"...", "...", "..."}, 100 + i, 0, 1));
    session e(list, c.index, 2, 2);
    const int warn = c.warn;
    // Sets option 20 at the first scripted time, before any input.
    e.then([warn] { mainmenu.setstate(OPT_WARNDELETE, warn ? MENUSTATE_CHECKED : 0); });
    // Answers are queued in order before the inputs, one for each box expected. The final check
    // also requires exactly that many boxes.
    for (int answer : c.answers) hl::answerbox(answer);
    for (const listinput& in : c.inputs) {
        const int row = in.value;
        switch (in.what) {
        case listinput::KEY:
            e.key(in.value, in.mods);
            break;
        case listinput::LEFTROW:
        case listinput::RIGHTROW:
            // One pixel inside the list horizontally and one pixel inside the given row
            // vertically.
            e.moveto([] { return listx() + 1; }, [row] { return listrowy(row) + 1; });
            e.press(in.what == listinput::LEFTROW ? LEFTBUTTON : RIGHTBUTTON);
            break;
        case listinput::HOLDDELETE:
            e.hold(plat::KEY_DELETE, in.value);
            break;
        }
    }
    std::vector<int> order;
    int index = -1, x = -1, y = -1, modified = -1;
    e.run([&] {
        for (const tlevel& l : levels) order.push_back(l.time);
        index = game.level;
        x = playerpos[0];
        y = playerpos[1];
        modified = editor.modified;
    });
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(index, c.index_after);
    EXPECT_EQ(x, c.cursortostart ? 0 : 2);
    EXPECT_EQ(y, c.cursortostart ? 1 : 2);
    EXPECT_EQ(modified, c.modified);
    EXPECT_EQ(hl::boxes().size(), c.answers.size());
}

using L = listinput;

// Examples from the table. From [100, 101, 102] at index 1, Shift+Left swaps back to [101, 100,
// 102] at index 0, then Shift+Up at the first level swaps with the last, giving [102, 100, 101] at
// index 2. A left press goes to the row's level without moving the cursor to its start. A right
// press on row 0 from level 5 swaps levels 2 and 5 and follows to index 2. With no question,
// holding Delete removes levels down to one.
INSTANTIATE_TEST_SUITE_P(
    operations, editorlist,
    ::testing::Values(
        listcase{"shiftlefttwice", 3, 1, {{L::KEY, LEFT, SHIFT}, {L::KEY, UP, SHIFT}}, 1, {}, {102, 100, 101}, 2,
                 false, 1},
        listcase{"shiftdownatlast", 3, 2, {{L::KEY, DOWN, SHIFT}}, 1, {}, {102, 101, 100}, 0, false, 1},
        listcase{"shiftwithonelevel", 1, 0, {{L::KEY, RIGHT, SHIFT}}, 1, {}, {100}, 0, false, 1},
        listcase{"pageupatfirst", 3, 0, {{L::KEY, plat::KEY_PAGEUP}}, 1, {}, {100, 101, 102}, 2, true, 0},
        listcase{"pagedownatlast", 3, 2, {{L::KEY, plat::KEY_PAGEDOWN}}, 1, {}, {100, 101, 102}, 0, true, 0},
        listcase{"home", 3, 2, {{L::KEY, plat::KEY_HOME}}, 1, {}, {100, 101, 102}, 0, true, 0},
        listcase{"end", 3, 0, {{L::KEY, plat::KEY_END}}, 1, {}, {100, 101, 102}, 2, true, 0},
        listcase{"leftpressfirstrow", 10, 5, {{L::LEFTROW, 0}}, 1, {},
                 {100, 101, 102, 103, 104, 105, 106, 107, 108, 109}, 2, false, 0},
        listcase{"leftpressundrawnrow", 3, 0, {{L::LEFTROW, 5}}, 1, {}, {100, 101, 102}, 2, false, 0},
        listcase{"rightpressfirstrow", 10, 5, {{L::RIGHTROW, 0}}, 1, {},
                 {100, 101, 105, 103, 104, 102, 106, 107, 108, 109}, 2, false, 1},
        listcase{"rightpressownrow", 3, 1, {{L::RIGHTROW, 3}}, 1, {}, {100, 101, 102}, 1, false, 1},
        listcase{"insertatfirst", 3, 0, {{L::KEY, plat::KEY_INSERT}}, 1, {}, {60, 100, 101, 102}, 0, false, 1},
        listcase{"deletelast", 5, 4, {{L::KEY, plat::KEY_DELETE}}, 1, {1}, {100, 101, 102, 103}, 3, false, 1},
        listcase{"deletesecond", 5, 1, {{L::KEY, plat::KEY_DELETE}}, 1, {1}, {100, 102, 103, 104}, 1, false, 1},
        listcase{"deletecancelled", 3, 1, {{L::KEY, plat::KEY_DELETE}}, 1, {0}, {100, 101, 102}, 1, false, 0},
        listcase{"deleteonlylevel", 1, 0, {{L::KEY, plat::KEY_DELETE}}, 1, {}, {100}, 0, false, 0},
        listcase{"deleteheldwithoutquestion", 5, 1, {{L::HOLDDELETE, 800}}, 0, {}, {100}, 0, false, 1},
        listcase{"deleteheldthroughquestion", 5, 1, {{L::HOLDDELETE, 800}}, 1, {1}, {100, 102, 103, 104}, 1, false,
                 1}),
    [](const ::testing::TestParamInfo<listcase>& info) { return info.param.name; });

// A press in the list goes to the level the row shows: the current one in
// the fourth row, the others taken cyclically.
TEST(editorlist, rowsshowthelevelsaroundthecurrentone) {
    // Ten default levels with level 5 current.
    std::vector<tlevel> list(10);
    session e(list, 5);
    std::vector<int> rows;
    int drawn = -1;
    e.run([&] {
        for (int r = 0; r < levellistlength; ++r) rows.push_back(listrowlevel(r));
        drawn = listrowsdrawn();
    });
    // The expected rows run from the current level minus 3 to plus 3, and the vector has seven
    // entries. This checks levellistlength as well as the cycle.
    EXPECT_EQ(rows, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(drawn, 7);
}

// ---------------------------------------------------------------- entering and leaving

TEST(editorcommand, entersfromthetitleonthefirstlevel) {
    // The session helper is not used, because this test must start from the title screen and enter
    // the editor by key.
    scenario s;
    std::vector<tlevel> list = {makelevel({"1S"}, 60, 1, 0), makelevel({"S2"}, 40, 0, 0)};
    hl::at(100, [&] {
        levels = list;
        // Level 1 is current before the key, yet entering from the title must switch to level 0.
        game.level = 1;
    });
    hl::presskey(200, F4);
    int screen = -1, level = -1, x = -1, item = -1, clear = -1;
    bool work = false;
    hl::at(300, [&] {
        screen = screenstate;
        level = game.level;
        work = samelevel(editor.worklevel, list[0]);
        x = playerpos[0];
        item = mainmenu.getstate(CMD_EDITOR);
        clear = mainmenu.getstate(CMD_CLEARLEVEL);
    });
    EXPECT_EQ(s.run(400), 0);
    EXPECT_EQ(screen, SCREEN_EDITOR);
    EXPECT_EQ(level, 0);
    EXPECT_TRUE(work);
    // The cursor is on level 0's start x, 1. The editor menu item is checked and the clear-level
    // item's state is 0.
    EXPECT_EQ(x, 1);
    EXPECT_EQ(item, MENUSTATE_CHECKED);
    EXPECT_EQ(clear, 0);
}

// From play the guard asks first: Cancel keeps the game, OK edits the level
// being played.
class editorfromplay : public ::testing::TestWithParam<int> {};

TEST_P(editorfromplay, keepsthelevelafterthequestion) {
    scenario s;
    const int answer = GetParam();
    std::vector<tlevel> list = {makelevel({"1S"}, 60, 0, 0), makelevel({"S2"}, 40, 1, 0)};
    hl::at(100, [&] { levels = list; });
    // The game starts at 200 so that F4 at 400 comes during play.
    hl::presskey(200, 112);  // F1
    hl::at(300, [] {
        // game.level and the working copy are set together to level 1. Both answers expect that
        // working copy to be unchanged afterwards.
        game.level = 1;
        copylevel(editor.worklevel, levels[1]);
    });
    // Queued before F4, so the guard's one box takes this answer: 1 is OK and 0 is Cancel.
    hl::answerbox(answer);
    hl::presskey(400, F4);
    int screen = -1, level = -1, item = -1;
    bool work = false;
    hl::at(500, [&] {
        screen = screenstate;
        level = game.level;
        work = samelevel(editor.worklevel, list[1]);
        item = mainmenu.getstate(CMD_EDITOR);
    });
    EXPECT_EQ(s.run(600), 0);
    EXPECT_EQ(screen, answer == 1 ? SCREEN_EDITOR : SCREEN_PLAY);
    EXPECT_EQ(item, answer == 1 ? MENUSTATE_CHECKED : 0);  // the mark follows the screen
    EXPECT_EQ(level, 1);
    EXPECT_TRUE(work);
    EXPECT_EQ(hl::boxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(answers, editorfromplay, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 1 ? "ok" : "cancel"; });

// F4 and F2 (one pass later, through the posted command) both leave into
// play on the edited level, stored back with its blocks counted.
class editorleave : public ::testing::TestWithParam<int> {};

TEST_P(editorleave, playstheeditedlevel) {
    std::vector<tlevel> list = {makelevel({"1S"}, 60, 0, 0), makelevel({"S2."}, 40, 1, 0)};
    session e(list, 1, 0, 0);
    // The digit sets the time of level 1 to 30, as in the digit key case.
    e.key('3');
    e.key(GetParam());
    // An empty step gives the command posted by F2 one more pass before the check runs.
    e.then([] {});
    int screen = -1, level = -1, time = -1, blocks = -1, x = -1, item = -1, clear = -1;
    e.run([&] {
        screen = screenstate;
        level = game.level;
        time = levels[1].time;
        blocks = levels[1].blocks;
        x = playerpos[0];
        item = mainmenu.getstate(CMD_EDITOR);
        clear = mainmenu.getstate(CMD_CLEARLEVEL);
    });
    EXPECT_EQ(screen, SCREEN_PLAY);
    EXPECT_EQ(level, 1);
    // Leaving stores the working copy back into levels[1] with time 30 and a block count of 1.
    // Play starts on level 1 with the cursor on its start x, 1. The editor item is unchecked and
    // clear-level is disabled.
    EXPECT_EQ(time, 30);
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(item, 0);
    EXPECT_EQ(clear, MENUSTATE_DISABLED);
}

INSTANTIATE_TEST_SUITE_P(keys, editorleave, ::testing::Values(F4, F2),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == F4 ? "F4" : "F2"; });

// The largest level the editor makes is saved and read back whole.
TEST(editorsize, largestlevelsavesandreadsback) {
    // maxlevelside - 1 columns, each maxlevelside tall, filled with the repeating codes (x * 7 +
    // y) % 5. One Alt+Right is left before the width limit.
    tlevel l;
    l.cells.assign(maxlevelside - 1, std::vector<int>(maxlevelside, CELL_HOLE));
    for (int x = 0; x < l.width(); ++x)
        for (int y = 0; y < l.height(); ++y) l.at(x, y) = (x * 7 + y) % 5;
    session e({l});
    e.key(RIGHT, ALT);
    e.key(RIGHT, ALT);  // refused: the width is the largest
    // The path given to the requester has its slashes turned into backslashes. The read below
    // opens the same file by its unchanged path.
    std::string path = e.s.path("big.lvl");
    for (char& c : path)
        if (c == '/') c = '\\';
    // Queued before F5, so the save requester takes this path.
    hl::answerrequest(path);
    e.key(F5);
    tlevel expected;
    expected.copyfrom(l);
    // The expected level is the original with one hole column added on the right, as Alt+Right
    // adds it.
    expected.cells.emplace_back(maxlevelside, CELL_HOLE);
    bool same = false;
    int count = 0;
    // The check is empty because the file is read only after the loop has ended and the save is
    // complete.
    e.run([] {});
    plat::streamref in = plat::openread(e.s.path("big.lvl"));
    ASSERT_TRUE(in);
    // The read must report 1 and leave exactly one level in levels, equal to the widened board.
    ASSERT_EQ(readlevelfile(*in), 1);
    count = static_cast<int>(levels.size());
    same = samelevel(levels[0], expected);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(same);
}

}  // namespace
