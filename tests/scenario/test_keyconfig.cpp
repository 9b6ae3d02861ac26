// The key-assignment screen through the main loop, in the shipped language
// file's texts: entering four keys, the keys it ignores, leaving early, the
// guard during play, the new keys in play and after a restart, a change of
// language during an entry, and the layout of its rows on the back buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "keyconfig.h"
#include "menus.h"
#include "platform/draw.h"
#include "test_rules.h"
#include "texts.h"

namespace {

namespace hl = plat::headless;

// Modifier flags as the headless platform takes them with a key press.
constexpr int CTRL = plat::MOD_CTRL, SHIFT = plat::MOD_SHIFT;
constexpr int KEY_K = 75, F1 = 112, F3 = 114;
constexpr int KEY_A = 65, KEY_D = 68, KEY_W = 87, KEY_S = 83;
// Arrow key codes; the default assignment is made of these.
constexpr int LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;

using keyset = std::array<int, 4>;
// Ordered as keys[0] to keys[3], which is the order currentkeys reads them.
constexpr keyset ARROWS = {LEFT, RIGHT, UP, DOWN};

// Copies the four assigned keys so a lambda can record them at one moment.
keyset currentkeys() { return {keys[0], keys[1], keys[2], keys[3]}; }

// Ctrl+K, then the keys 100 ms apart from ms on.
void enterkeys(int ms, const std::vector<int>& codes) {
    // With ms = 200 and four codes, Ctrl+K lands at 200 and the keys at 300, 400, 500 and 600.
    hl::presskey(ms, KEY_K, CTRL);
    for (int code : codes) hl::presskey(ms += 100, code);
}

}  // namespace

TEST(keyassignment, fourkeysreplacetheassignedkeysatonce) {
    scenario s;
    // The keys arrive at 300, 400, 500 and 600.
    enterkeys(200, {KEY_A, KEY_D, KEY_W, KEY_S});
    int screen = -1, screenafterfour = -1, countafterthree = -1, countafterfour = -1;
    keyset afterthree{}, afterfour{};
    // At 550 three keys have arrived and the fourth has not.
    hl::at(550, [&] {
        screen = screenstate;
        countafterthree = keyconfig.count;
        afterthree = currentkeys();
    });
    hl::at(650, [&] {
        countafterfour = keyconfig.count;
        afterfour = currentkeys();
        screenafterfour = screenstate;
    });
    EXPECT_EQ(s.run(700), 0);
    EXPECT_EQ(screen, SCREEN_KEYS);
    EXPECT_EQ(countafterthree, 3);
    // The assignment changes all at once, only when the fourth key arrives.
    EXPECT_EQ(afterthree, ARROWS) << "three keys change nothing yet";
    EXPECT_EQ(countafterfour, 4);
    EXPECT_EQ(afterfour, (keyset{KEY_A, KEY_D, KEY_W, KEY_S}));
    EXPECT_EQ(screenafterfour, SCREEN_KEYS) << "S, now a movement key, must not also start a game";
}

// ---------------------------------------------------------------- which keys count

struct keycase {
    const char* label;
    int code;
    int mods;
    int entered;  // the key taken for the first movement; 0 when the key is ignored
};

class firstkey : public ::testing::TestWithParam<keycase> {};

TEST_P(firstkey, countsonlywhenithasaname) {
    const keycase c = GetParam();
    scenario s;
    hl::presskey(200, KEY_K, CTRL);
    // One key at 300, read back at 400.
    hl::presskey(300, c.code, c.mods);
    int count = -1, entered = -1;
    keyset after{};
    hl::at(400, [&] {
        count = keyconfig.count;
        entered = keyconfig.entered[0];
        after = currentkeys();
    });
    EXPECT_EQ(s.run(500), 0);
    // Counted keys raise the count to 1. Ignored ones leave it at 0.
    EXPECT_EQ(count, c.entered != 0 ? 1 : 0);
    // An ignored key leaves entered[0] at LEFT, the assigned key the entry started from.
    EXPECT_EQ(entered, c.entered != 0 ? c.entered : LEFT);
    // A single key never changes the assignment, whether it counted or not.
    EXPECT_EQ(after, ARROWS);
}

// Digits, F9, space, Enter, Tab, Shift and a code above 255 are ignored. Arrows, keypad keys and
// letters count, and Ctrl or Shift held with a letter still gives the letter.
INSTANTIATE_TEST_SUITE_P(
    keyassignment, firstkey,
    ::testing::Values(keycase{"digit0", 48, 0, 0}, keycase{"digit5", 53, 0, 0}, keycase{"digit9", 57, 0, 0},
                      keycase{"f9", 120, 0, 0}, keycase{"space", 32, 0, 0}, keycase{"enter", 13, 0, 0},
                      keycase{"tab", 9, 0, 0}, keycase{"leftshift", 160, SHIFT, 0}, keycase{"shift", 16, SHIFT, 0},
                      keycase{"beyondbytes", 300, 0, 0}, keycase{"arrowleft", LEFT, 0, LEFT},
                      keycase{"arrowup", UP, 0, UP}, keycase{"arrowright", RIGHT, 0, RIGHT},
                      keycase{"arrowdown", DOWN, 0, DOWN}, keycase{"keypad0", 96, 0, 96},
                      keycase{"keypad9", 105, 0, 105}, keycase{"ctrla", KEY_A, CTRL, KEY_A},
                      keycase{"shifta", KEY_A, SHIFT, KEY_A}, keycase{"letterz", 90, 0, 90}),
    [](const ::testing::TestParamInfo<keycase>& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- leaving

TEST(keyassignment, leavingbeforethefourthkeykeepstheoldkeysandthenextvisitstartsafresh) {
    scenario s;
    // A, D and W arrive at 300, 400 and 500, then F3 at 600 leaves with one key missing.
    enterkeys(200, {KEY_A, KEY_D, KEY_W});
    hl::presskey(600, F3);
    int screen = -1, countagain = -1;
    keyset afterleaving{};
    hl::at(700, [&] {
        screen = screenstate;
        afterleaving = currentkeys();
    });
    hl::presskey(800, KEY_K, CTRL);
    hl::at(900, [&] { countagain = keyconfig.count; });
    EXPECT_EQ(s.run(1000), 0);
    EXPECT_EQ(screen, SCREEN_HIGHSCORES);
    EXPECT_EQ(afterleaving, ARROWS);
    // A fresh visit counts from 0 again and does not resume at 3.
    EXPECT_EQ(countagain, 0);
}

// A key or a click once three or all four keys are entered.
struct leavecase {
    const char* label;
    int entered;  // keys entered before
    int key;      // the key pressed, or 0
    int button;   // the mouse button clicked, or 0
    int screen;   // where the screen leads
};

class leave : public ::testing::TestWithParam<leavecase> {};

TEST_P(leave, startsagameortheeditorwiththekeysassignedthen) {
    const leavecase c = GetParam();
    scenario s;
    const std::vector<int> codes = {KEY_A, KEY_D, KEY_W, KEY_S};
    // Keys from 300 to at most 600, so the key or click at 700 comes after the last of them.
    enterkeys(200, std::vector<int>(codes.begin(), codes.begin() + c.entered));
    if (c.key != 0) hl::presskey(700, c.key);
    if (c.button != 0) {
        // A press and release 20 ms apart at (400, 300).
        hl::mousedown(700, c.button, 400, 300);
        hl::mouseup(720, c.button, 400, 300);
    }
    int screen = -1;
    keyset after{};
    hl::at(800, [&] {
        screen = screenstate;
        after = currentkeys();
    });
    EXPECT_EQ(s.run(900), 0);
    EXPECT_EQ(screen, c.screen);
    // The keys change only when all four were entered, even if the screen was left on a click.
    EXPECT_EQ(after, c.entered == 4 ? (keyset{KEY_A, KEY_D, KEY_W, KEY_S}) : ARROWS);
}

// With three keys entered, a click still leaves: the left button starts play and the right button
// opens the editor.
INSTANTIATE_TEST_SUITE_P(
    keyassignment, leave,
    ::testing::Values(leavecase{"leftclickmidentry", 3, 0, 1, SCREEN_PLAY},
                      leavecase{"rightclickmidentry", 3, 0, 2, SCREEN_EDITOR},
                      // Keys without a name do nothing until the entry is complete.
                      leavecase{"entermidentry", 3, 13, 0, SCREEN_KEYS},
                      leavecase{"newleft", 4, KEY_A, 0, SCREEN_PLAY}, leavecase{"newdown", 4, KEY_S, 0, SCREEN_PLAY},
                      leavecase{"enter", 4, 13, 0, SCREEN_PLAY}, leavecase{"space", 4, 32, 0, SCREEN_PLAY},
                      leavecase{"leftclick", 4, 0, 1, SCREEN_PLAY}, leavecase{"rightclick", 4, 0, 2, SCREEN_EDITOR}),
    [](const ::testing::TestParamInfo<leavecase>& info) { return std::string(info.param.label); });

struct guardcase {
    const char* label;
    int answer;
    int screen;
};

class guard : public ::testing::TestWithParam<guardcase> {};

TEST_P(guard, asksbeforeendingagame) {
    const guardcase c = GetParam();
    scenario s;
    // F1 starts a game at 200, so Ctrl+K at 300 meets the guard.
    hl::presskey(200, F1);
    // 0 cancels and keeps the game; 1 confirms and opens the key screen.
    hl::answerbox(c.answer);
    hl::presskey(300, KEY_K, CTRL);
    int screen = -1;
    hl::at(400, [&] { screen = screenstate; });
    EXPECT_EQ(s.run(500), 0);
    ASSERT_EQ(hl::boxes().size(), 1U);
    EXPECT_EQ(hl::boxes()[0].kind, "confirm");
    EXPECT_EQ(screen, c.screen);
}

INSTANTIATE_TEST_SUITE_P(keyassignment, guard,
                         ::testing::Values(guardcase{"cancel", 0, SCREEN_PLAY}, guardcase{"ok", 1, SCREEN_KEYS}),
                         [](const ::testing::TestParamInfo<guardcase>& info) { return std::string(info.param.label); });

// ---------------------------------------------------------------- in play

TEST(keyassignment, thenewkeysmovethepieceandthearrowsnolonger) {
    scenario s;
    hl::at(150, [] {
        // A single 3 by 2 level with the piece at (0, 0). It is copied into the editor's work
        // level as well.
        levels = {makelevel({"SSS", "SSS"}, 60, 0, 0)};
        game.level = 0;
        copylevel(editor.worklevel, levels[0]);
    });
    // The new keys are complete by 600, before F1 starts the game at 700.
    enterkeys(200, {KEY_A, KEY_D, KEY_W, KEY_S});
    hl::presskey(700, F1);
    hl::presskey(800, KEY_D);
    int x = -1, y = -1;
    hl::at(900, [&] {
        x = playerpos[0];
        y = playerpos[1];
    });
    hl::presskey(1000, RIGHT);
    hl::presskey(1100, DOWN);
    int xafterarrows = -1, yafterarrows = -1;
    hl::at(1200, [&] {
        xafterarrows = playerpos[0];
        yafterarrows = playerpos[1];
    });
    EXPECT_EQ(s.run(1300), 0);
    // D, now the key for right, moved the piece one cell to the right.
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(xafterarrows, 1);
    // The arrows are no longer assigned, so the piece stays at (1, 0).
    EXPECT_EQ(yafterarrows, 0);
}

TEST(keyassignment, thekeyssurviveexitandrestart) {
    scenario s;
    // The keys are entered in a first run, which must end with status 0 so its configuration is
    // saved.
    ASSERT_EQ(s.runinchild([] { enterkeys(200, {KEY_A, KEY_D, KEY_W, KEY_S}); }, 800), 0);
    // The four key bytes come last but for the language index, one varint byte.
    const std::vector<std::uint8_t> file = filebytes(s.configfile());
    ASSERT_GE(file.size(), 5U);
    // 0x41, 0x44, 0x57 and 0x53 are 65, 68, 87 and 83, the codes of A, D, W and S. The 0x00 that
    // follows is the language index.
    EXPECT_EQ(std::vector<std::uint8_t>(file.end() - 5, file.end()),
              (std::vector<std::uint8_t>{0x41, 0x44, 0x57, 0x53, 0x00}));

    keyset after{};
    std::array<int, 4> entered{};
    // The second run reads the saved configuration at start-up.
    hl::at(100, [&] {
        after = currentkeys();
        entered = keyconfig.entered;
    });
    EXPECT_EQ(s.run(200), 0);
    EXPECT_EQ(after, (keyset{KEY_A, KEY_D, KEY_W, KEY_S}));
    EXPECT_EQ(entered, after) << "the next entry starts from the keys read";
}

// ---------------------------------------------------------------- language

TEST(keyassignment, alanguagechangemidentryrenamesthekeysandkeepsthecount) {
    scenario s;
    hl::presskey(200, KEY_K, CTRL);
    hl::presskey(300, KEY_A);
    std::string arrowbefore;
    // The key name in the first language, read before the switch.
    hl::at(350, [&] { arrowbefore = keyconfig.keyname(LEFT); });
    // Switching to the next language while one key of the entry is in.
    hl::chooseMenu(400, CMD_FIRSTLANGUAGE + 1);
    std::string arrow, pad, label;
    int count = -1, entered = -1, screen = -1;
    hl::at(500, [&] {
        arrow = keyconfig.keyname(LEFT);
        pad = keyconfig.keyname(96);
        label = keyconfig.labels[0];
        count = keyconfig.count;
        entered = keyconfig.entered[0];
        screen = screenstate;
    });
    EXPECT_EQ(s.run(600), 0);
    EXPECT_EQ(arrowbefore, "Pfeiltaste (Links)");
    EXPECT_EQ(arrow, "Arrow (Left)");
    EXPECT_EQ(pad, "Keypad 0");
    EXPECT_EQ(label, "Left:");
    EXPECT_EQ(screen, SCREEN_KEYS);
    EXPECT_EQ(count, 1);
    // The count survives the switch, but entered[0] goes back to the assigned LEFT.
    EXPECT_EQ(entered, LEFT) << "the key entered so far gives way to the assigned one";
}

// ---------------------------------------------------------------- layout

namespace {

// The first lit column in [x0, x1) of the rows [y0, y1); -1 when all are dark.
int firstlit(int x0, int x1, int y0, int y1) {
    // Clamped to the canvas. The outer loop runs over columns, so the first column holding any lit
    // pixel wins.
    for (int x = std::max(x0, 0); x < std::min(x1, maincanvas.width); ++x)
        for (int y = y0; y < y1; ++y) {
            int r = 0, g = 0, b = 0;
            plat::readpixel(x, y, r, g, b);
            if (r != 0 || g != 0 || b != 0) return x;
        }
    return -1;
}

// The screen alone on black, so that nothing else lights a pixel.
void drawalone() {
    // Clears to black first, so only the key screen lights pixels.
    plat::cls();
    keyconfig.draw();
}

struct rowlayout {
    // Each field stays -1 when nothing is lit in its span.
    int label = -1, name = -1, third = -1;
};

// Where the label, the assigned key's name and whatever follows them start on row i.
rowlayout readrow(int i) {
    const int mh = mainfont.maxheight;
    // Rows start at y 200 and stand one font height apart. For example, row 2 covers 200 + 2 × mh
    // up to 200 + 3 × mh.
    const int y0 = 200 + i * mh, y1 = y0 + mh;
    rowlayout r;
    // The label is drawn at x 10, so its span ends at 10 plus the label's width.
    r.label = firstlit(0, 10 + mainfont.textwidth(keyconfig.labels[static_cast<std::size_t>(i)]), y0, y1);
    const int namex = keyconfig.labelwidth + 10;
    // The columns stand a widest cell apart: start looking half of it early.
    r.name = firstlit(namex - mainfont.maxwidth / 2, namex + mainfont.textwidth(keyconfig.keyname(keys[i])), y0, y1);
    const int thirdx = namex + keyconfig.namewidth;
    // The third column runs to the right edge, so anything drawn after the name shows up.
    r.third = firstlit(thirdx - mainfont.maxwidth / 2, maincanvas.width, y0, y1);
    return r;
}

// A glyph's first lit column lies within its outline's reach of where it was drawn.
void expectat(int lit, int x, const std::string& what) {
    // A lit column from x to x + 2 counts as drawn at x.
    EXPECT_GE(lit, x) << what;
    EXPECT_LE(lit, x + 2) << what;
}

}  // namespace

TEST(keyassignment, rowsshowlabelsnamesandtheentryonitsrow) {
    scenario s;
    // The key for "up" has no name, as an edited configuration file could leave it.
    hl::at(150, [] { keys[2] = 7; });
    // Ctrl+K at 200, A at 300 and D at 400, so at 450 two keys are in and row 2 is waiting.
    enterkeys(200, {KEY_A, KEY_D});
    std::array<rowlayout, 4> entering{}, done{};
    int heading = -1;
    hl::at(450, [&] {
        drawalone();
        for (int i = 0; i < 4; ++i) entering[static_cast<std::size_t>(i)] = readrow(i);
        // The heading row begins at y 50.
        heading = firstlit(0, maincanvas.width, 50, 50 + mainfont.maxheight);
    });
    hl::presskey(500, KEY_W);
    // W at 500 and S at 600 complete the entry; the rows are read again at 700.
    hl::presskey(600, KEY_S);
    hl::at(700, [&] {
        drawalone();
        for (int i = 0; i < 4; ++i) done[static_cast<std::size_t>(i)] = readrow(i);
    });
    EXPECT_EQ(s.run(800), 0);

    const int namex = keyconfig.labelwidth + 10, thirdx = namex + keyconfig.namewidth;
    // The heading is centred on the canvas.
    expectat(heading, maincanvas.centrex - mainfont.textwidth(texts[TEXT_KEYSHEADING]) / 2, "heading");
    for (int i = 0; i < 4; ++i) {
        const std::string row = "row " + std::to_string(i);
        const rowlayout& e = entering[static_cast<std::size_t>(i)];
        expectat(e.label, 10, row + " label");
        if (i == 2) {
            EXPECT_EQ(e.name, -1) << row << ": a key without a name shows nothing";
        } else {
            expectat(e.name, namex, row + " name");
        }
        // Two keys entered: their names on rows 0 and 1, the prompt on row 2.
        if (i <= 2) {
            expectat(e.third, thirdx, row + " third column");
        } else {
            EXPECT_EQ(e.third, -1) << row << ": nothing below the prompt";
        }
        const rowlayout& d = done[static_cast<std::size_t>(i)];
        expectat(d.label, 10, row + " label when done");
        // Row 2 now shows W, which has a name, so every name column is lit once the entry is done.
        expectat(d.name, namex, row + " name when done");
        EXPECT_EQ(d.third, -1) << row << ": no third column once done";
    }
}
