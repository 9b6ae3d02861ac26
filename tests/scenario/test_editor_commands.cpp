// The editor's menu commands through the main loop: clear (Ctrl+D), fill
// (Ctrl+F), random level (Ctrl+R) and the high-score reset (menu tag 12),
// with their questions answered by script.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "texts.h"
#include "test_rules.h"

namespace {

namespace hl = plat::headless;
using rules::makelevel;

constexpr int KEY_D = 'D', KEY_F = 'F', KEY_R = 'R';
constexpr int ANSWER_YES = 1, ANSWER_NO = 0, ANSWER_CANCEL = -1;

// The editor screen on the level, with the kind chosen. The list entry is a
// stale copy (another time limit), so that a store shows in the list.
void openeditor(const tlevel& level, int kind) {
    tlevel stale = level;
    stale.time = 99;
    levels.assign(2, stale);
    game.level = 1;
    copylevel(editor.worklevel, level);
    editor.kind = kind;
    editor.modified = 0;
    screenstate = SCREEN_EDITOR;
    editor.updatemenu();
}

// A block of each count, a safe block, a teleporter and a hole; its four
// blocks count the teleporter, as the option to use up teleporters is on.
tlevel mixed() {
    tlevel l = makelevel({"12S", "T.3"}, 40, 2, 0, 1, 1);
    l.blocks = 4;
    return l;
}

tlevel full() {
    tlevel l = makelevel({"12S", "T23"}, 40, 2, 0, 1, 1);
    l.blocks = 5;
    return l;
}

struct questioncase {
    const char* name;
    int key;  // KEY_D clear, KEY_F fill
    int kind;
    int answer;
    tlevel (*before)();
    std::vector<std::string> after;
    int blocks, time, start[2], target[2];
    bool stored;  // the list entry takes the working level and the list is marked modified
};

const questioncase questioncases[] = {
    {"clearyes", KEY_D, 1, ANSWER_YES, mixed, {".2S", "T.3"}, 3, 40, {2, 0}, {1, 1}, true},
    {"clearno", KEY_D, 1, ANSWER_NO, mixed, {"...", "..."}, 0, 60, {0, 0}, {0, 0}, true},
    {"clearcancel", KEY_D, 1, ANSWER_CANCEL, mixed, {"12S", "T.3"}, 4, 40, {2, 0}, {1, 1}, false},
    {"clearotheranswer", KEY_D, 1, 7, mixed, {"12S", "T.3"}, 4, 40, {2, 0}, {1, 1}, false},
    {"clearyesnomatchingcell", KEY_D, 6, ANSWER_YES, mixed, {"12S", "T.3"}, 4, 40, {2, 0}, {1, 1}, true},
    {"fillyes", KEY_F, 2, ANSWER_YES, mixed, {"222", "222"}, 6, 40, {2, 0}, {1, 1}, true},
    {"fillno", KEY_F, 2, ANSWER_NO, mixed, {"12S", "T23"}, 5, 40, {2, 0}, {1, 1}, true},
    {"fillcancel", KEY_F, 2, ANSWER_CANCEL, mixed, {"12S", "T.3"}, 4, 40, {2, 0}, {1, 1}, false},
    {"fillnoonafullboard", KEY_F, 5, ANSWER_NO, full, {"12S", "T23"}, 5, 40, {2, 0}, {1, 1}, true},
    // A kind no palette has (a damaged configuration) stands for holes.
    {"fillyesunknownkind", KEY_F, 9, ANSWER_YES, mixed, {"...", "..."}, 0, 40, {2, 0}, {1, 1}, true},
    {"clearyesunknownkind", KEY_D, 9, ANSWER_YES, mixed, {"12S", "T.3"}, 4, 40, {2, 0}, {1, 1}, true},
};

class question : public ::testing::TestWithParam<questioncase> {};

TEST_P(question, changesstoresandmarksasanswered) {
    const questioncase& c = GetParam();
    scenario game_;
    tlevel work, listentry;
    int modified = -1;
    std::string asked;
    // The pointer right of the board, where the wheel stage of the editor's
    // input leaves an unknown kind as it is.
    hl::mousemove(50, 790, 590);
    hl::at(100, [&] { openeditor(c.before(), c.kind); });
    hl::answerbox(c.answer);
    hl::presskey(200, c.key, plat::MOD_CTRL);
    hl::at(300, [&] {
        work = editor.worklevel;
        listentry = levels[1];
        modified = editor.modified;
        asked = texts[c.key == KEY_D ? TEXT_CLEARQUESTION : TEXT_FILLQUESTION];
    });
    EXPECT_EQ(game_.run(400), 0);

    tlevel expected = makelevel(c.after, c.time, c.start[0], c.start[1], c.target[0], c.target[1]);
    expected.blocks = c.blocks;
    EXPECT_TRUE(samewithblocks(work, expected));
    if (c.stored) {
        EXPECT_TRUE(samewithblocks(listentry, work));
        EXPECT_EQ(modified, 1);
    } else {
        EXPECT_EQ(listentry.time, 99);
        EXPECT_EQ(modified, 0);
    }
    ASSERT_EQ(hl::boxes().size(), 1u);
    EXPECT_EQ(hl::boxes()[0].kind, "proceed");
    EXPECT_EQ(hl::boxes()[0].text, asked);
    EXPECT_EQ(hl::boxes()[0].icon, plat::BOX_INFO);
}

INSTANTIATE_TEST_SUITE_P(editor, question, ::testing::ValuesIn(questioncases),
                         [](const ::testing::TestParamInfo<questioncase>& info) { return info.param.name; });

// The generated level keeps the size and goes into the list; the cursor
// stands on its start. No question is asked.
TEST(randomlevelcommand, storesthenewlevelandputsthecursoronitsstart) {
    scenario game_;
    tlevel work, listentry;
    int modified = -1, cursor[2] = {-1, -1};
    hl::at(100, [] {
        openeditor(makelevel({"SSSSS", "SSSSS", "SSSSS", "SSSSS"}, 10, 4, 3), 1);
        playerpos[0] = playerpos[1] = 2;
    });
    hl::presskey(200, KEY_R, plat::MOD_CTRL);
    hl::at(300, [&] {
        work = editor.worklevel;
        listentry = levels[1];
        modified = editor.modified;
        cursor[0] = playerpos[0];
        cursor[1] = playerpos[1];
    });
    EXPECT_EQ(game_.run(400), 0);
    EXPECT_EQ(work.width(), 5);
    EXPECT_EQ(work.height(), 4);
    EXPECT_EQ(work.time, 60);
    EXPECT_EQ(work.cells[work.start[0]][work.start[1]], CELL_SAFE);
    EXPECT_TRUE(samewithblocks(listentry, work));
    EXPECT_EQ(cursor[0], work.start[0]);
    EXPECT_EQ(cursor[1], work.start[1]);
    EXPECT_EQ(modified, 1);
    EXPECT_TRUE(hl::boxes().empty());
}

// Off the editor screen the four commands do nothing, asked by hot key or
// chosen from the menu while their items are disabled.
class outsideeditor : public ::testing::TestWithParam<int> {};

TEST_P(outsideeditor, tags9to12changenothing) {
    scenario game_;
    tlevel work, listentry;
    int modified = -1;
    std::vector<int> table;
    hl::at(100, [] {
        openeditor(mixed(), 2);
        screenstate = GetParam();
        editor.updatemenu();
        for (auto& entry : highscores) entry.score = 7;
    });
    hl::presskey(200, KEY_D, plat::MOD_CTRL);
    hl::presskey(210, KEY_F, plat::MOD_CTRL);
    hl::presskey(220, KEY_R, plat::MOD_CTRL);
    hl::chooseMenu(230, CMD_RESETSCORES);
    hl::at(300, [&] {
        work = editor.worklevel;
        listentry = levels[1];
        modified = editor.modified;
        for (const auto& entry : highscores) table.push_back(entry.score);
    });
    EXPECT_EQ(game_.run(400), 0);
    EXPECT_TRUE(samewithblocks(work, mixed()));
    EXPECT_EQ(listentry.time, 99);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(table, std::vector<int>(10, 7));
    EXPECT_TRUE(hl::boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(screens, outsideeditor, ::testing::Values(SCREEN_TITLE, SCREEN_PLAY),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SCREEN_TITLE ? std::string("title") : std::string("play");
                         });

// ---------------------------------------------------------------- high-score reset

enum : int {
    FILE_HOLDSLIST,  // the level file read at start-up, list unchanged
    FILE_OTHERLIST,  // the list in memory is no longer the file's (as after an import)
    FILE_MISSING,    // levelpath names no file
    FILE_UNWRITABLE, // the file holds the list, but its replacement cannot be written
};

struct resetcase {
    const char* name;
    int file;
    int answer;
    bool tablereset;
    bool filerewritten;
    bool warned;
};

const resetcase resetcases[] = {
    {"okrewritesthetable", FILE_HOLDSLIST, 1, true, true, false},
    {"cancelkeepsall", FILE_HOLDSLIST, 0, false, false, false},
    {"otheranswerkeepsall", FILE_HOLDSLIST, 5, false, false, false},
    {"okonanotherlistsfileresetsmemoryonly", FILE_OTHERLIST, 1, true, false, false},
    {"okwithoutafileresetsmemoryonly", FILE_MISSING, 1, true, false, false},
    {"okonafailedwritewarnsandkeepsthefile", FILE_UNWRITABLE, 1, true, false, true},
};

class reset : public ::testing::TestWithParam<resetcase> {};

TEST_P(reset, rewritesonlythefilethatholdsthelist) {
    const resetcase& c = GetParam();
    scenario game_;
    const std::string file = game_.path("levels/Default.lvl");
    const std::vector<std::uint8_t> before = filebytes(file);
    ASSERT_GT(before.size(), 201u);
    filesizelimit limit(100);
    std::vector<int> scores;
    std::vector<std::string> names;
    std::vector<std::uint8_t> block;
    std::string asked;

    hl::at(100, [&] {
        screenstate = SCREEN_EDITOR;
        editor.updatemenu();
        for (auto& entry : highscores) {
            entry.score = 3;
            entry.name = "Tester";
        }
        if (c.file == FILE_OTHERLIST) levels[0].time += 1;
        if (c.file == FILE_MISSING) levelpath = "levels\\Gone.lvl";
        if (c.file == FILE_UNWRITABLE) limit.impose();
    });
    hl::answerbox(c.answer);
    if (c.warned) hl::answerbox(1);
    hl::chooseMenu(200, CMD_RESETSCORES);
    hl::at(300, [&] {
        limit.lift();
        for (const auto& entry : highscores) {
            scores.push_back(entry.score);
            names.push_back(entry.name);
        }
        plat::memstream out;
        writescores(out);
        block = out.bytes();
        asked = texts[TEXT_RESETSCORES];
    });
    EXPECT_EQ(game_.run(400), 0);

    if (c.tablereset) {
        EXPECT_EQ(scores, (std::vector<int>{1500, 1400, 1300, 1200, 1100, 1000, 900, 800, 700, 600}));
        for (const std::string& name : names)
            EXPECT_NE(std::find(defaultnames.begin(), defaultnames.end(), name), defaultnames.end()) << name;
    } else {
        EXPECT_EQ(scores, std::vector<int>(10, 3));
    }

    const std::vector<std::uint8_t> after = filebytes(file);
    if (c.filerewritten) {
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after[0], before[0]);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), after.begin() + 1));
        EXPECT_TRUE(std::equal(after.begin() + 201, after.end(), before.begin() + 201));
        EXPECT_NE(after, before);
    } else {
        EXPECT_EQ(after, before);
    }
    EXPECT_FALSE(std::filesystem::exists(game_.path("levels/Gone.lvl")));

    ASSERT_EQ(hl::boxes().size(), c.warned ? 2u : 1u);
    EXPECT_EQ(hl::boxes()[0].kind, "confirm");
    EXPECT_EQ(hl::boxes()[0].text, asked);
    EXPECT_EQ(hl::boxes()[0].icon, plat::BOX_INFO);
    if (c.warned) {
        EXPECT_EQ(hl::boxes()[1].kind, "notify");
        EXPECT_EQ(hl::boxes()[1].text, "Can not write file levels/Default.lvl");
        EXPECT_EQ(hl::boxes()[1].icon, plat::BOX_WARNING);
    }
}

INSTANTIATE_TEST_SUITE_P(highscores, reset, ::testing::ValuesIn(resetcases),
                         [](const ::testing::TestParamInfo<resetcase>& info) { return info.param.name; });

}  // namespace
