// The game's commands through the main loop: new game and its guard, level
// restart, level files, the high-score table, statistics and the teleporter
// option, each by its hot key and by a posted menu action.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "menus.h"
#include "test_rules.h"
#include "texts.h"

namespace {

namespace hl = plat::headless;
using rules::makelevel;

// These are the key codes sent by presskey: F1 to F8 are the hot keys the menu table gives these
// commands, and RIGHT steps the player, after which the tests expect x to be 1.
constexpr int F1 = 112, F2 = 113, F3 = 114, F5 = 116, F6 = 117, F7 = 118, F8 = 119, RIGHT = 39;

enum : int { BYKEY = 0, BYPOST = 1 };
// Names the way-parameterised cases ".../hotkey" or ".../posted".
std::string waylabel(const ::testing::TestParamInfo<int>& info) { return info.param == BYKEY ? "hotkey" : "posted"; }

// Unlike the helper in the menu tests, this one sends press and release together through presskey,
// and mods defaults to none.
void choose(int way, int ms, int tag, int key, int mods = 0) {
    if (way == BYKEY) {
        hl::presskey(ms, key, mods);
    } else {
        hl::at(ms, [tag] { postcommand(tag); });
    }
}

// Reads a level file into the globals (after a run).
bool readback(const std::string& path) {
    // Loads the file into the program's globals, replacing levels and, as the saving tests show,
    // the high-score table. Call it only after run(), since it overwrites the state the run left.
    // It returns false when the file cannot be opened or readlevelfile returns 0.
    plat::streamref in = plat::openread(path);
    return in && readlevelfile(*in) != 0;
}

// The menu states that tell the editor screen from the others.
struct menustates {
    // -1 marks a state that has not been read yet.
    int editor = -1, clear = -1, resetscores = -1;
};
menustates readmenu() {
    // The order is editor, clear, reset, matching the field order of menustates for the aggregate
    // initialisation.
    return {mainmenu.getstate(CMD_EDITOR), mainmenu.getstate(CMD_CLEARLEVEL), mainmenu.getstate(CMD_RESETSCORES)};
}

}  // namespace

// ---------------------------------------------------------------- new game

class newgame : public ::testing::TestWithParam<int> {};

TEST_P(newgame, startsplayonthefirstlevelfromthetitle) {
    // The fixture is named game_ because game is the program's own game state, which the callbacks
    // use.
    scenario game_;
    int screen = -1, level = -1, state = -1;
    bool worklevelisfirst = false;
    menustates menu;
    // Before the command there is a two-level list, level 1 is selected and the working level
    // carries an unsaved change. New game must start level 0 in play, and the working level must
    // be an exact copy of levels[0], which shows the change was dropped.
    hl::at(100, [] {
        setlist(twolevels());
        game.level = 1;
        editor.worklevel.cells[0][0] = 3;  // unstored change, dropped
    });
    choose(GetParam(), 300, CMD_NEWGAME, F1);
    hl::at(400, [&] {
        screen = screenstate;
        level = game.level;
        state = game.playstate;
        worklevelisfirst = samelevel(editor.worklevel, levels[0]);
        menu = readmenu();
    });
    EXPECT_EQ(game_.run(500), 0);
    EXPECT_EQ(screen, SCREEN_PLAY);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(state, PLAY_PLAYING);
    EXPECT_TRUE(worklevelisfirst);
    // Outside the editor, the editor item's state is 0 while clear and reset are disabled.
    EXPECT_EQ(menu.editor, 0);
    EXPECT_EQ(menu.clear, MENUSTATE_DISABLED);
    EXPECT_EQ(menu.resetscores, MENUSTATE_DISABLED);
    EXPECT_TRUE(hl::boxes().empty());
}

// With pause-at-start checked beforehand, the same command must start the game paused instead of
// playing.
TEST_P(newgame, startspausedwiththepauseoption) {
    scenario game_;
    int state = -1;
    hl::at(100, [] {
        setlist(twolevels());
        mainmenu.setstate(OPT_PAUSEATSTART, MENUSTATE_CHECKED);
    });
    choose(GetParam(), 300, CMD_NEWGAME, F1);
    hl::at(400, [&] { state = game.playstate; });
    EXPECT_EQ(game_.run(500), 0);
    EXPECT_EQ(state, PLAY_PAUSED);
}

INSTANTIATE_TEST_SUITE_P(ways, newgame, ::testing::Values(BYKEY, BYPOST), waylabel);

// The guard: option 21 and the answer decide; outside play nobody is asked.
struct guardcase {
    const char* name;
    bool warn;        // option 21
    bool inplay;      // a game runs when F1 comes
    int answer;       // for the question; -1 none expected
    int screenafter;
};

class endgameguard : public ::testing::TestWithParam<guardcase> {};

// When inplay is set, F1 at 200 ms and RIGHT at 300 ms start a game and wear a block. Blocks are
// sampled at 900 ms, and the reply is queued before the F1 at 1000 ms. The working level must
// match the stored level again exactly when the game ended. After Cancel the player stays at x 1
// with the same block count.
TEST_P(endgameguard, asksonlywhenagamerunsandtheoptionison) {
    const guardcase c = GetParam();
    scenario game_;
    int screen = -1, x = -1, blocksbefore = -1, blocksafter = -1;
    bool worklevelisstored = false;
    hl::at(100, [c] {
        setlist(twolevels());
        // The question text is set here so that the box can be compared with it exactly.
        texts[26] = "Aktuelles Spiel beenden?";
        mainmenu.setstate(OPT_WARNENDGAME, c.warn ? MENUSTATE_CHECKED : 0);
    });
    // Without a running game, the F1 at 1000 ms is the first one and starts play, hence
    // SCREEN_PLAY in that row.
    if (c.inplay) {
        hl::presskey(200, F1);
        hl::presskey(300, RIGHT);
    }
    hl::at(900, [&] { blocksbefore = editor.worklevel.blocks; });
    // A reply is queued only when a box is expected; -1 means none should appear.
    if (c.answer >= 0) hl::answerbox(c.answer);
    hl::presskey(1000, F1);
    hl::at(1100, [&] {
        screen = screenstate;
        x = playerpos[0];
        blocksafter = editor.worklevel.blocks;
        worklevelisstored = editor.worklevel.cells == levels[static_cast<std::size_t>(game.level)].cells;
    });
    EXPECT_EQ(game_.run(1200), 0);
    EXPECT_EQ(screen, c.screenafter);
    // Either way the command goes on, the working level is the list level
    // afresh: the block worn away in play is back.
    EXPECT_EQ(worklevelisstored, c.answer != 0);
    if (c.answer >= 0) {
        ASSERT_EQ(hl::boxes().size(), 1u);
        EXPECT_EQ(hl::boxes()[0].kind, "confirm");
        EXPECT_EQ(hl::boxes()[0].text, "Aktuelles Spiel beenden?");
        EXPECT_EQ(hl::boxes()[0].icon, plat::BOX_INFO);
    } else {
        EXPECT_TRUE(hl::boxes().empty());
    }
    if (c.answer == 0) {
        // Cancel: the game goes on where it was.
        EXPECT_EQ(x, 1);
        EXPECT_EQ(blocksafter, blocksbefore);
    }
}

INSTANTIATE_TEST_SUITE_P(cases, endgameguard,
                         ::testing::Values(guardcase{"cancelkeepsthegame", true, true, 0, SCREEN_PLAY},
                                           guardcase{"okendsit", true, true, 1, SCREEN_TITLE},
                                           guardcase{"optionoffasksnothing", false, true, -1, SCREEN_TITLE},
                                           guardcase{"outsideplayasksnothing", true, false, -1, SCREEN_PLAY}),
                         [](const ::testing::TestParamInfo<guardcase>& info) { return info.param.name; });

// During play with the option on: the commands that end a game ask first and
// change nothing on Cancel; the others never ask.
struct guardedcase {
    const char* name;
    int key, mods;
    bool guarded;
};

class guardedcommands : public ::testing::TestWithParam<guardedcase> {};

// The end-game warning keeps its default, checked. The test starts a game, steps right and sends
// the key at 400 ms. A guarded command gets Cancel and must leave everything as it was: play at x
// 1, full lives, level 0, the worn cell still a hole in the working level, the list untouched and
// the default level path. For the others the test only checks that no confirm box appears and play
// goes on.
TEST_P(guardedcommands, askfirstandcancelchangesnothing) {
    const guardedcase c = GetParam();
    scenario game_;
    int screen = -1, x = -1, lives = -1, level = -1;
    bool worn = false, listkept = false;
    std::string path;
    hl::at(100, [] { setlist(twolevels()); });
    hl::presskey(200, F1);
    hl::presskey(300, RIGHT);
    if (c.guarded) {
        hl::answerbox(0);  // Cancel
    } else if (c.key == F5 || c.key == F6) {
        // Save and export open a requester, and an empty answer cancels it so that they do nothing
        // further.
        hl::answerrequest("");
    }
    hl::presskey(400, c.key, c.mods);
    hl::at(500, [&] {
        screen = screenstate;
        x = playerpos[0];
        lives = game.lives;
        level = game.level;
        worn = editor.worklevel.cells[0][0] == CELL_HOLE;
        // A list cell still at 1 shows that the hole worn in play did not reach the list.
        listkept = levels.size() == 2 && levels[0].cells[0][0] == 1;
        path = levelpath;
    });
    EXPECT_EQ(game_.run(600), 0);
    if (c.guarded) {
        ASSERT_EQ(hl::boxes().size(), 1u);
        EXPECT_EQ(hl::boxes()[0].kind, "confirm");
        EXPECT_EQ(screen, SCREEN_PLAY);
        EXPECT_EQ(x, 1);
        EXPECT_EQ(lives, startlives);
        EXPECT_EQ(level, 0);
        EXPECT_TRUE(worn);
        EXPECT_TRUE(listkept);
        EXPECT_EQ(path, "levels\\Default.lvl");
    } else {
        for (const auto& box : hl::boxes()) EXPECT_NE(box.kind, "confirm");
        EXPECT_EQ(screen, SCREEN_PLAY);
    }
}

INSTANTIATE_TEST_SUITE_P(cases, guardedcommands,
                         ::testing::Values(guardedcase{"newgame", F1, 0, true},
                                           guardedcase{"restart", F2, 0, true},
                                           guardedcase{"load", F8, 0, true},
                                           guardedcase{"table", F3, 0, true},
                                           guardedcase{"kebimport", F7, 0, true},
                                           guardedcase{"save", F5, 0, false},
                                           guardedcase{"kebexport", F6, 0, false},
                                           guardedcase{"screenshot", 'O', plat::MOD_CTRL, false}),
                         [](const ::testing::TestParamInfo<guardedcase>& info) { return info.param.name; });

// ---------------------------------------------------------------- requesters

// Both level-file requesters take their title and filter from the language
// texts and open at the nearest existing place of the level path, which the
// path keeps even when nothing is chosen or the file does not open (which a
// warning says).
struct requestcase {
    const char* name;
    int key;
    const char* kind;
    const char* title;
    const char* filter;
    const char* answer;
    // An empty warning means the case expects no second box.
    const char* warning = "";  // "" none
};

class requesters : public ::testing::TestWithParam<requestcase> {};

TEST_P(requesters, usetheirtextsandthenearestexistingpath) {
    const requestcase c = GetParam();
    scenario game_;
    std::filesystem::create_directories(game_.path("levels"));
    std::string path;
    bool listkept = false;
    hl::at(100, [] {
        setlist(twolevels());
        texts[4] = "Open title";
        texts[5] = "Open filter:lvl";
        texts[6] = "Save title";
        texts[7] = "Save filter:lvl;All:*";
        levelpath = "levels\\gone\\deeper\\mine.lvl";
    });
    hl::answerrequest(c.answer);
    // OK is queued for the warning box, but only in the case that expects one.
    if (*c.warning != '\0') hl::answerbox(1);
    hl::presskey(300, c.key);
    hl::at(400, [&] {
        path = levelpath;
        listkept = levels.size() == 2 && samelevel(levels[1], twolevels()[1]);
    });
    EXPECT_EQ(game_.run(500), 0);
    // Box 0 is the requester itself, and no confirm box comes first because no game is running.
    // The expected warning writes the path with '/' although the level path uses '\'.
    ASSERT_EQ(hl::boxes().size(), *c.warning != '\0' ? 2u : 1u);  // no guard outside play
    if (*c.warning != '\0') {
        EXPECT_EQ(hl::boxes()[1].text, c.warning);
    }
    EXPECT_EQ(hl::boxes()[0].kind, c.kind);
    EXPECT_EQ(hl::boxes()[0].text, c.title);
    EXPECT_EQ(hl::boxes()[0].filter, c.filter);
    EXPECT_EQ(hl::boxes()[0].initial, "levels\\mine.lvl");
    EXPECT_EQ(path, "levels\\mine.lvl");
    EXPECT_TRUE(listkept);
}

INSTANTIATE_TEST_SUITE_P(
    cases, requesters,
    ::testing::Values(requestcase{"loadcancelled", F8, "open", "Open title", "Open filter:lvl", ""},
                      requestcase{"loadmissingfile", F8, "open", "Open title", "Open filter:lvl",
                                  "levels\\nothere.lvl", "Could not read file levels/nothere.lvl"},
                      requestcase{"savecancelled", F5, "save", "Save title", "Save filter:lvl;All:*", ""}),
    [](const ::testing::TestParamInfo<requestcase>& info) { return info.param.name; });

// ---------------------------------------------------------------- restart

class restart : public ::testing::TestWithParam<int> {};

// The level is built so that the step right at 300 ms leads to a fall, confirmed at 500 ms. The
// guard is answered OK, and the restart at 510 ms must bring back play with lives unchanged, the
// player at x 0 and cell 0,0 back at 1. The block count must be the list level's stored value.
TEST_P(restart, duringafallgivesthelevelbackwithoutlosingalife) {
    scenario game_;
    int stateinfall = -1, state = -1, lives = -1, x = -1, cell = -1, blocks = -1, storedblocks = -2;
    hl::at(100, [] { setlist({makelevel({"1.", "SS"}, 60, 0, 0)}); });
    hl::presskey(200, F1);
    hl::presskey(300, RIGHT);
    hl::at(500, [&] { stateinfall = game.playstate; });
    hl::answerbox(1);  // the guard: end the running game
    choose(GetParam(), 510, CMD_RESTARTLEVEL, F2);
    hl::at(600, [&] {
        state = game.playstate;
        lives = game.lives;
        x = playerpos[0];
        cell = rules::cell(0, 0);
        blocks = editor.worklevel.blocks;
        storedblocks = levels[0].blocks;
    });
    EXPECT_EQ(game_.run(700), 0);
    EXPECT_EQ(stateinfall, PLAY_FALLING);
    EXPECT_EQ(state, PLAY_PLAYING);
    EXPECT_EQ(lives, startlives);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(cell, 1);
    EXPECT_EQ(blocks, storedblocks);  // the list level's count, not counted anew
}

// Lives are set to 0 at 250 ms, and the step at 300 ms ends in game over by 2000 ms. The warning
// is turned off at 1900 ms so that the restart at 2010 ms does not ask. The restart returns to
// play on the same screen, with lives still 0.
TEST_P(restart, duringgameoverreturnstoplaywithnolivesleft) {
    scenario game_;
    int stateover = -1, state = -1, lives = -1, screen = -1;
    hl::at(100, [] { setlist({makelevel({"1.", "SS"}, 60, 0, 0)}); });
    hl::presskey(200, F1);
    hl::at(250, [] { game.lives = 0; });
    hl::presskey(300, RIGHT);
    hl::at(2000, [&] { stateover = game.playstate; });
    hl::at(1900, [] { mainmenu.setstate(OPT_WARNENDGAME, 0); });
    choose(GetParam(), 2010, CMD_RESTARTLEVEL, F2);
    hl::at(2100, [&] {
        state = game.playstate;
        lives = game.lives;
        screen = screenstate;
    });
    EXPECT_EQ(game_.run(2200), 0);
    EXPECT_EQ(stateover, PLAY_GAMEOVER);
    EXPECT_EQ(state, PLAY_PLAYING);
    EXPECT_EQ(lives, 0);
    EXPECT_EQ(screen, SCREEN_PLAY);
}

// On the title screen, with level 1 selected, restart acts like new game: play begins at level 0
// and no box is shown.
TEST_P(restart, onthetitlescreenstartsanewgameapasslater) {
    scenario game_;
    int screen = -1, level = -1;
    hl::at(100, [] {
        setlist(twolevels());
        game.level = 1;
    });
    choose(GetParam(), 300, CMD_RESTARTLEVEL, F2);
    hl::at(400, [&] {
        screen = screenstate;
        level = game.level;
    });
    EXPECT_EQ(game_.run(500), 0);
    EXPECT_EQ(screen, SCREEN_PLAY);
    EXPECT_EQ(level, 0);
    EXPECT_TRUE(hl::boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(ways, restart, ::testing::Values(BYKEY, BYPOST), waylabel);

// ---------------------------------------------------------------- saving

class saving : public ::testing::TestWithParam<int> {};

// Starting and stepping right wears cell 0,0 into a hole. The save at 500 ms must put the worn
// working level into levels[0] and set the level path to the chosen file. It must show only the
// save requester, since saving is not guarded. Reading the file back must give the hole and the
// untouched cell 1,0.
TEST_P(saving, duringplaystoresthewornlevelinlistandfile) {
    scenario game_;
    const std::string file = game_.path("mine.lvl");
    bool listhasworn = false;
    std::string pathafter;
    hl::at(100, [] { setlist(twolevels()); });
    hl::presskey(200, F1);
    hl::presskey(300, RIGHT);
    // gamepath turns the test's system path into the game's path form, which the requester returns
    // and the level path keeps.
    hl::answerrequest(plat::gamepath(file));
    choose(GetParam(), 500, CMD_SAVELEVELS, F5);
    hl::at(600, [&] {
        listhasworn = samelevel(levels[0], editor.worklevel) && levels[0].cells[0][0] == CELL_HOLE;
        pathafter = levelpath;
    });
    EXPECT_EQ(game_.run(700), 0);
    EXPECT_TRUE(listhasworn);
    EXPECT_EQ(pathafter, plat::gamepath(file));
    ASSERT_EQ(hl::boxes().size(), 1u);
    EXPECT_EQ(hl::boxes()[0].kind, "save");
    ASSERT_TRUE(readback(file));
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].cells[0][0], CELL_HOLE);
    EXPECT_EQ(levels[0].cells[1][0], 1);
}

INSTANTIATE_TEST_SUITE_P(ways, saving, ::testing::Values(BYKEY, BYPOST), waylabel);

// chosen is the name given to the requester, and written is the file name that must appear.
struct namecase {
    const char* label;
    const char* chosen;
    const char* written;
};

class savenames : public ::testing::TestWithParam<namecase> {};

// The extension test ignores case: LIST.LVL and List.LvL are kept as they are, plain becomes
// plain.lvl, and list.txt becomes list.txt.lvl. The case labelled german checks that non-ASCII
// bytes pass through unchanged. Whenever a name was extended, the unextended name must not exist.
TEST_P(savenames, getthelevelextensionunlesstheyhaveit) {
    scenario game_;
    const namecase c = GetParam();
    hl::at(100, [] { setlist(twolevels()); });
    hl::answerrequest(plat::gamepath(game_.path(c.chosen)));
    hl::presskey(300, F5);
    EXPECT_EQ(game_.run(400), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(game_.path(c.written))) << c.written;
    EXPECT_EQ(levelpath, plat::gamepath(game_.path(c.written)));
    if (std::string(c.chosen) != c.written) {
        EXPECT_FALSE(std::filesystem::exists(game_.path(c.chosen)));
    }
}

INSTANTIATE_TEST_SUITE_P(cases, savenames,
                         ::testing::Values(namecase{"none", "plain", "plain.lvl"},
                                           namecase{"other", "list.txt", "list.txt.lvl"},
                                           namecase{"capitals", "LIST.LVL", "LIST.LVL"},
                                           namecase{"mixed", "List.LvL", "List.LvL"},
                                           namecase{"lower", "list.lvl", "list.lvl"},
                                           namecase{"german", "pr\xC3\xBC" "fung", "pr\xC3\xBC" "fung.lvl"}),
                         [](const ::testing::TestParamInfo<namecase>& info) { return info.param.label; });

// With the modified flag set, the save writes the current table, with every score 7, into the file
// and then resets the table in memory. Afterwards the first entry is 1500, the last 600 and the
// flag 0. readback loads the file's table, so matching tablebefore shows that the 7s were written.
TEST(saving, withthemodifiedflagwritesthetableandthenresetsit) {
    scenario game_;
    const std::string file = game_.path("edited.lvl");
    std::vector<int> tablebefore, tableafter;
    int modifiedafter = -1;
    hl::at(100, [&] {
        setlist(twolevels());
        editor.modified = 1;
        for (auto& entry : highscores) entry.score = 7;
        for (const auto& entry : highscores) tablebefore.push_back(entry.score);
    });
    hl::answerrequest(plat::gamepath(file));
    hl::presskey(300, F5);
    hl::at(400, [&] {
        for (const auto& entry : highscores) tableafter.push_back(entry.score);
        modifiedafter = editor.modified;
    });
    EXPECT_EQ(game_.run(500), 0);
    EXPECT_EQ(modifiedafter, 0);
    EXPECT_EQ(tableafter.front(), 1500);
    EXPECT_EQ(tableafter.back(), 600);
    ASSERT_TRUE(readback(file));
    std::vector<int> intable;
    for (const auto& entry : highscores) intable.push_back(entry.score);
    EXPECT_EQ(intable, tablebefore);
}

// The old file holds 40 levels, far over the 100-byte limit imposed at 290 ms, just before the
// save at 300 ms. The failed save must leave the old bytes, the modified flag, the table, the
// level path and the list as they were. It must show a warning that names the file, and the folder
// listing must stay the same.
TEST(saving, afailedsavekeepstheoldfileflagtableandpath) {
    scenario game_;
    const std::string file = game_.path("levels/Default.lvl");
    std::filesystem::create_directories(game_.path("levels"));
    // An old file far larger than the size limit below, so that writing its
    // replacement fails part-way.
    std::vector<tlevel> big(40, makelevel({"1111111111", "2222222222", "3333333333"}, 60, 0, 0));
    const std::vector<std::uint8_t> old = levelfilebytes(big);
    writebytes(file, old);
    std::vector<std::string> entriesbefore;
    for (const auto& entry : std::filesystem::directory_iterator(game_.path("levels")))
        entriesbefore.push_back(entry.path().filename().string());
    filesizelimit limit(100);
    int modifiedafter = -1;
    std::string pathafter;
    std::vector<int> tablebefore, tableafter;
    bool listkept = false;
    hl::at(100, [&] {
        setlist(twolevels());
        // Scheduled from inside this callback, so the F1 lands at 150 ms, after the list is set.
        hl::presskey(150, F1);
        editor.modified = 1;
        for (auto& entry : highscores) entry.score = 9;
        for (const auto& entry : highscores) tablebefore.push_back(entry.score);
    });
    hl::presskey(200, RIGHT);
    hl::at(290, [&] { limit.impose(); });
    hl::answerrequest(plat::gamepath(file));
    // The save is not guarded, so this reply goes to the warning box after the requester.
    hl::answerbox(1);
    hl::presskey(300, F5);
    hl::at(400, [&] {
        limit.lift();
        modifiedafter = editor.modified;
        pathafter = levelpath;
        for (const auto& entry : highscores) tableafter.push_back(entry.score);
        listkept = levels[0].cells[0][0] == 1;  // the worn level did not go into the list
    });
    EXPECT_EQ(game_.run(500), 0);
    EXPECT_EQ(filebytes(file), old);
    EXPECT_EQ(modifiedafter, 1);
    EXPECT_EQ(tableafter, tablebefore);
    EXPECT_EQ(pathafter, "levels\\Default.lvl");
    EXPECT_TRUE(listkept);
    ASSERT_EQ(hl::boxes().size(), 2u);
    EXPECT_EQ(hl::boxes()[1].kind, "notify");
    EXPECT_EQ(hl::boxes()[1].icon, plat::BOX_WARNING);
    EXPECT_NE(hl::boxes()[1].text.find(file), std::string::npos) << hl::boxes()[1].text;
    // Nothing but the old file is left in its folder.
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(game_.path("levels")))
        entries.push_back(entry.path().filename().string());
    EXPECT_EQ(entries, entriesbefore);
}

// An empty answer cancels the save, so the modified flag stays set. The requester must have opened
// at the default level path.
TEST(saving, acancelledrequesterchangesnothing) {
    scenario game_;
    int modifiedafter = -1;
    hl::at(100, [] {
        setlist(twolevels());
        editor.modified = 1;
    });
    hl::answerrequest("");
    hl::presskey(300, F5);
    hl::at(400, [&] { modifiedafter = editor.modified; });
    EXPECT_EQ(game_.run(500), 0);
    EXPECT_EQ(modifiedafter, 1);
    ASSERT_EQ(hl::boxes().size(), 1u);
    EXPECT_EQ(hl::boxes()[0].initial, "levels\\Default.lvl");
}

// ---------------------------------------------------------------- loading

class loading : public ::testing::TestWithParam<int> {};

// A two-level file is written, pause-at-start is on, the modified flag is set, a game is started
// and level 1 is selected. Loading at 300 ms, after OK to the guard, must give the file's two
// levels, clear the flag, and start level 0 paused because of the option. The working level must
// equal the file's first level, with the player at x 1. The path becomes the chosen file, and the
// boxes must be confirm then open.
TEST_P(loading, readsthelistandstartsitsfirstlevel) {
    scenario game_;
    const std::string file = game_.path("other.lvl");
    const std::vector<tlevel> list = {makelevel({"2S", "SS"}, 33, 1, 0), makelevel({"S3"}, 20, 0, 0)};
    writebytes(file, levelfilebytes(list));
    int count = -1, modified = -1, level = -1, state = -1, screen = -1, x = -1;
    bool workisfirst = false;
    std::string path;
    hl::at(100, [] {
        setlist(twolevels());
        mainmenu.setstate(OPT_PAUSEATSTART, MENUSTATE_CHECKED);
        editor.modified = 1;
    });
    hl::presskey(200, F1);
    hl::at(250, [] { game.level = 1; });
    hl::answerbox(1);  // the guard: end the running game
    hl::answerrequest(plat::gamepath(file));
    choose(GetParam(), 300, CMD_LOADLEVELS, F8);
    hl::at(400, [&] {
        count = static_cast<int>(levels.size());
        modified = editor.modified;
        level = game.level;
        state = game.playstate;
        screen = screenstate;
        workisfirst = samelevel(editor.worklevel, list[0]);
        x = playerpos[0];
        path = levelpath;
    });
    EXPECT_EQ(game_.run(500), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(state, PLAY_PAUSED);
    EXPECT_EQ(screen, SCREEN_PLAY);
    EXPECT_TRUE(workisfirst);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(path, plat::gamepath(file));
    ASSERT_EQ(hl::boxes().size(), 2u);
    EXPECT_EQ(hl::boxes()[0].kind, "confirm");
    EXPECT_EQ(hl::boxes()[1].kind, "open");
}

INSTANTIATE_TEST_SUITE_P(ways, loading, ::testing::Values(BYKEY, BYPOST), waylabel);

TEST(loading, adamagedfilechangesnothingandisnamed) {
    scenario game_;
    const std::string file = game_.path("broken.lvl");
    std::vector<std::uint8_t> bytes = levelfilebytes(twolevels());
    // Dropping three bytes leaves the last level incomplete. The whole load must be rejected: the
    // one-level list, the flag, the path and the working level all stay, and a warning names the
    // file.
    bytes.resize(bytes.size() - 3);  // the last level is cut short
    writebytes(file, bytes);
    int count = -1, modified = -1;
    std::string path;
    bool worklevelkept = false;
    hl::at(100, [] {
        setlist({makelevel({"SSS"}, 10, 2, 0)});
        editor.modified = 1;
    });
    hl::answerrequest(plat::gamepath(file));
    // No game is running, so this reply goes to the warning and not to a guard.
    hl::answerbox(1);
    hl::presskey(300, F8);
    hl::at(400, [&] {
        count = static_cast<int>(levels.size());
        modified = editor.modified;
        path = levelpath;
        worklevelkept = editor.worklevel.width() == 3 && editor.worklevel.time == 10;
    });
    EXPECT_EQ(game_.run(500), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(path, "levels\\Default.lvl");
    EXPECT_TRUE(worklevelkept);
    ASSERT_EQ(hl::boxes().size(), 2u);
    EXPECT_EQ(hl::boxes()[1].icon, plat::BOX_WARNING);
    EXPECT_NE(hl::boxes()[1].text.find(file), std::string::npos) << hl::boxes()[1].text;
}

// ---------------------------------------------------------------- names with a backslash

// A name that holds a backslash cannot be kept as a game path: turned into a
// folder separator it would name the file in a folder beside it. The game
// refuses it with a warning naming it, and neither file is read or written.
struct refusedcase {
    const char* label;
    int key;
    const char* name;  // in the folder "sub", beside the file of the refused name
    const char* kind;  // the requester
};

// gtest calls this when it prints a parameter, so failures show the label instead of the struct's
// raw bytes.
void PrintTo(const refusedcase& c, std::ostream* os) { *os << c.label; }

class refusednames : public ::testing::TestWithParam<refusedcase> {};

// victim is sub/name, an existing readable file. chosen is one name holding a backslash, in the
// test folder itself, and answersystempath hands it over unconverted. Afterwards the victim's
// bytes must be unchanged and chosen must not exist. The list, the working level and both paths
// must stay at their defaults. The two boxes must be the requester and a warning with exactly this
// text.
TEST_P(refusednames, warnandneitherfileisreadnorwritten) {
    const refusedcase c = GetParam();
    scenario game_;
    std::filesystem::create_directory(game_.path("sub"));
    const std::string victim = game_.path(std::string("sub/") + c.name);
    const std::string chosen = game_.path(std::string("sub\\") + c.name);
    // A file the commands could read: levels for F8, twenty KEB lines for F7.
    std::vector<std::uint8_t> bytes = levelfilebytes({makelevel({"3"}, 10, 0, 0)});
    // For import and export the file is twenty KEB lines instead, each "0101", then 144 '2'
    // characters, then CRLF.
    if (c.key == F7 || c.key == F6) {
        const std::string line = "0101" + std::string(144, '2') + "\r\n";
        bytes.clear();
        for (int j = 0; j < 20; ++j) bytes.insert(bytes.end(), line.begin(), line.end());
    }
    writebytes(victim, bytes);
    std::size_t count = 0;
    bool listkept = false;
    std::string level, keb;
    hl::at(100, [] { setlist(twolevels()); });
    hl::answersystempath(chosen);
    hl::answerbox(1);  // the warning
    hl::presskey(300, c.key);
    hl::at(400, [&] {
        count = levels.size();
        listkept = count == 2 && samelevel(levels[0], twolevels()[0]) && samelevel(editor.worklevel, levels[0]);
        level = levelpath;
        keb = kebpath;
    });
    EXPECT_EQ(game_.run(500), 0);
    EXPECT_EQ(filebytes(victim), bytes);
    EXPECT_FALSE(std::filesystem::exists(chosen));
    EXPECT_TRUE(listkept) << count;
    EXPECT_EQ(level, "levels\\Default.lvl");
    EXPECT_EQ(keb, "levels\\");
    ASSERT_EQ(hl::boxes().size(), 2u);
    EXPECT_EQ(hl::boxes()[0].kind, c.kind);
    EXPECT_EQ(hl::boxes()[1].kind, "notify");
    EXPECT_EQ(hl::boxes()[1].icon, plat::BOX_WARNING);
    EXPECT_EQ(hl::boxes()[1].text,
              "Can not use the name " + chosen + ": a backslash in a file or folder name is not supported");
}

INSTANTIATE_TEST_SUITE_P(keys, refusednames,
                         ::testing::Values(refusedcase{"save", F5, "victim.lvl", "save"},
                                           refusedcase{"export", F6, "victim.keb", "save"},
                                           refusedcase{"import", F7, "victim.keb", "open"},
                                           refusedcase{"load", F8, "victim.lvl", "open"}),
                         [](const ::testing::TestParamInfo<refusedcase>& info) { return info.param.label; });

// ---------------------------------------------------------------- table, statistics, teleporters

class tablecommand : public ::testing::TestWithParam<int> {};

// The frame counter is set to 55 beforehand. Read 1 ms after the command, it must be at most 1,
// which shows the screen restarts its counter. The menu states must be those outside the editor.
TEST_P(tablecommand, showsthehighscorescreen) {
    scenario game_;
    int screen = -1, frames = -1;
    menustates menu;
    hl::at(100, [] { highscorescreen.frames = 55; });
    choose(GetParam(), 300, CMD_HIGHSCORES, F3);
    hl::at(301, [&] {
        screen = screenstate;
        frames = highscorescreen.frames;
        menu = readmenu();
    });
    EXPECT_EQ(game_.run(400), 0);
    EXPECT_EQ(screen, SCREEN_HIGHSCORES);
    EXPECT_LE(frames, 1);
    EXPECT_EQ(menu.editor, 0);
    EXPECT_EQ(menu.clear, MENUSTATE_DISABLED);
}

INSTANTIATE_TEST_SUITE_P(ways, tablecommand, ::testing::Values(BYKEY, BYPOST), waylabel);

// Text 13 is the level prefix and text 22 the template, whose %0 to %5 are replaced by counts,
// with %0 used twice. The first line is the path with '/'; the next is the prefix and the
// one-based level number, so level 0 shows 1. In the grid "123S", "T.W1", "11SW", '1' appears 4
// times, '2' and '3' once each, 'S' twice, 'T' once and 'W' twice, giving A4 B1 C1 S2 T1 W2.
TEST(statistics, countsthecellsofthepiecesintheboxtext) {
    scenario game_;
    hl::at(100, [] {
        texts[13] = "Level ";
        texts[22] = "A%0 B%1 C%2 S%3 T%4 W%5 again %0";
        setlist({makelevel({"123S", "T.W1", "11SW"}, 60, 0, 0)});
        game.level = 0;
        levelpath = "levels\\Test.lvl";
    });
    hl::presskey(200, F1);
    // The queued reply is taken by the statistics box itself, which the check below shows is the
    // only one.
    hl::answerbox(1);
    hl::at(300, [] { postcommand(CMD_STATISTICS); });
    EXPECT_EQ(game_.run(400), 0);
    ASSERT_EQ(hl::boxes().size(), 1u);  // no guard, even in play
    EXPECT_EQ(hl::boxes()[0].kind, "notify");
    EXPECT_EQ(hl::boxes()[0].icon, plat::BOX_INFO);
    EXPECT_EQ(hl::boxes()[0].text, "levels/Test.lvl\nLevel 1\n\nA4 B1 C1 S2 T1 W2 again 4");
}

// Three empty levels are set, and index 2 is shown as level 3. All six counts are 0, and the path
// is the default, written with '/'.
TEST(statistics, ofalevelofholesareallzeroandshowthelevelnumber) {
    scenario game_;
    hl::at(100, [] {
        texts[13] = "L";
        texts[22] = "%0%1%2%3%4%5";
        levels = {tlevel(), tlevel(), tlevel()};
        game.level = 2;
        copylevel(editor.worklevel, levels[2]);
    });
    hl::answerbox(1);
    hl::at(300, [] { postcommand(CMD_STATISTICS); });
    EXPECT_EQ(game_.run(400), 0);
    ASSERT_EQ(hl::boxes().size(), 1u);
    EXPECT_EQ(hl::boxes()[0].text, "levels/Default.lvl\nL3\n\n000000");
}

// The level "1TT", "S2T" has three T cells. Switching the teleporter option off lowers the working
// level's block count by exactly 3 in the same pass, and switching it back restores the first
// count.
TEST(teleporteroption, recountstheworkinglevelatonce) {
    scenario game_;
    int on = -1, off = -1, again = -1;
    hl::at(100, [] { setlist({makelevel({"1TT", "S2T"}, 60, 0, 0)}); });
    hl::presskey(200, F1);
    hl::at(250, [&] { on = editor.worklevel.blocks; });
    hl::at(300, [] { postcommand(OPT_TELEPORTERS); });
    hl::at(350, [&] { off = editor.worklevel.blocks; });
    hl::at(400, [] { postcommand(OPT_TELEPORTERS); });
    hl::at(450, [&] { again = editor.worklevel.blocks; });
    EXPECT_EQ(game_.run(500), 0);
    EXPECT_EQ(on - off, 3);
    EXPECT_EQ(again, on);
}

// Ctrl+D, Ctrl+F and Ctrl+R are the hot keys the menu table gives the clear, fill and random-level
// items. During play they must leave the working level equal to the list level and the modified
// flag at 0.
TEST(editorkeys, outsidetheeditorchangenothing) {
    scenario game_;
    bool same = false;
    int modified = -1;
    hl::at(100, [] { setlist(twolevels()); });
    hl::presskey(200, F1);
    hl::presskey(300, 'D', plat::MOD_CTRL);
    hl::presskey(320, 'F', plat::MOD_CTRL);
    hl::presskey(340, 'R', plat::MOD_CTRL);
    hl::at(400, [&] {
        same = samelevel(editor.worklevel, levels[0]);
        modified = editor.modified;
    });
    EXPECT_EQ(game_.run(500), 0);
    EXPECT_TRUE(same);
    EXPECT_EQ(modified, 0);
}

// Without any command, at 100 ms, the menu must show the outside-editor states. The working level
// must equal the list level at game.level, and the player must stand on that level's start.
TEST(startup, editormenuisdisabledandtheworkinglevelistheliststart) {
    scenario game_;
    menustates menu;
    bool workisstart = false;
    int x = -1, y = -1;
    hl::at(100, [&] {
        menu = readmenu();
        workisstart = samelevel(editor.worklevel, levels[static_cast<std::size_t>(game.level)]);
        x = playerpos[0];
        y = playerpos[1];
    });
    EXPECT_EQ(game_.run(200), 0);
    EXPECT_EQ(menu.editor, 0);
    EXPECT_EQ(menu.clear, MENUSTATE_DISABLED);
    EXPECT_EQ(menu.resetscores, MENUSTATE_DISABLED);
    EXPECT_TRUE(workisstart);
    EXPECT_EQ(x, editor.worklevel.start[0]);
    EXPECT_EQ(y, editor.worklevel.start[1]);
}

// A Default.lvl in the levels folder is read at start-up. The list has its two levels, and the
// player stands at 1,1, the start given to the first level when it was made.
TEST(startup, readsthestartlevelfile) {
    scenario game_;
    std::filesystem::create_directories(game_.path("levels"));
    const std::vector<tlevel> list = {makelevel({"S1", "2S"}, 45, 1, 1), makelevel({"3"}, 20, 0, 0)};
    writebytes(game_.path("levels/Default.lvl"), levelfilebytes(list));
    int count = -1, x = -1, y = -1;
    bool workisfirst = false;
    hl::at(100, [&] {
        count = static_cast<int>(levels.size());
        workisfirst = samelevel(editor.worklevel, list[0]);
        x = playerpos[0];
        y = playerpos[1];
    });
    EXPECT_EQ(game_.run(200), 0);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(workisfirst);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
}

