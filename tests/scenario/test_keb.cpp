// The KEB commands through the main loop: F6 exports the first twenty levels,
// F7 imports them and starts a new game; requesters, answers and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "keb.h"
#include "platform/files.h"
#include "test_rules.h"
#include "texts.h"

namespace {

namespace hl = plat::headless;
using rules::makelevel;

// Key codes the scenarios press: F1 starts a game, F6 runs the export, F7 runs the import and
// RIGHT moves the piece.
constexpr int F1 = 112, F6 = 117, F7 = 118, RIGHT = 39;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so a
// caller that compares contents must first know the file is there.
std::string filetext(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode keeps the CR LF line ends exactly as given, since KEB files are compared byte for
// byte.
void writetext(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Fixed texts, so the requesters and the lock question can be matched against known strings
// whatever language file is loaded.
void settexts() {
    texts[TEXT_IMPORTTITLE] = "Import title";
    texts[TEXT_IMPORTFILTER] = "KEB:keb";
    texts[TEXT_EXPORTTITLE] = "Export title";
    texts[TEXT_EXPORTFILTER] = "KEB:keb;All:*";
    texts[TEXT_LOCKQUESTION] = "Lock it?";
}

// One character per cell of the 12 by 12 grid, all zero.
const std::string holes(144, '0');
// A line with the same four-character head as the export's second level and no cell set; every
// unused slot of an export has this form.
const std::string emptyline = "0101" + holes + "\r\n";

// Two levels; the first starts at (1, 0) and has a block, a safe block, a
// teleporter and a wormhole in its top-left corner.
std::vector<tlevel> smalllist() {
    return {makelevel({"1S.", "T2W"}, 45, 1, 0), makelevel({"3"}, 10, 0, 0)};
}

// The export of smalllist, written out by hand.
std::string smallexport(bool locked) {
    // Each group of twelve characters is one column of the grid read from the top, so "15", "42"
    // and "04" carry columns 0 to 2 and 108 zeros fill the other nine; 4 + 3 × 12 + 108 = 148
    // characters come before the optional lock byte.
    std::string file = "0201" + std::string("15") + std::string(10, '0') + "42" + std::string(10, '0') + "04" +
                       std::string(10, '0') + std::string(108, '0') + (locked ? "\xFF" : "") + "\r\n";
    file += "0101" + std::string("3") + std::string(143, '0') + "\r\n";
    // The export always writes twenty lines, so slots 2 to 19 are empty because the list holds
    // only two levels.
    for (int j = 2; j < 20; ++j) file += emptyline;
    return file;
}

// ---------------------------------------------------------------- export

struct exportcase {
    const char* name;
    const char* answer;  // the requester's: "" cancel, "@" the file
    int lock;            // the lock question's answer; -2 when it is not asked
    // Whether the file must exist afterwards, and whether its first line must carry the lock byte.
    bool written;
    bool locked;
};

// Gives gtest the case name for its messages in place of a dump of the struct's bytes.
void PrintTo(const exportcase& c, std::ostream* os) { *os << c.name; }

class exporting : public ::testing::TestWithParam<exportcase> {};

TEST_P(exporting, writesthelistasanswered) {
    const exportcase& c = GetParam();
    scenario game_;
    const std::string file = game_.path("levels/mine.keb");
    std::string keb, level;
    hl::at(100, [] {
        setlist(smalllist());
        settexts();
        // A folder that does not exist, so the test can see the export fall back to the nearest
        // existing folder.
        kebpath = "levels\\gone\\";
    });
    // "@" stands for the test file in the game's own path form. The only other answer used is "",
    // the cancel.
    hl::answerrequest(std::string(c.answer) == "@" ? plat::gamepath(file) : c.answer);
    // The lock question comes only after a file is chosen, so no box answer is queued when the
    // requester is cancelled.
    if (c.lock != -2) hl::answerbox(c.lock);
    hl::presskey(200, F6);
    hl::at(300, [&] {
        keb = kebpath;
        level = levelpath;
    });
    // The main loop runs for 400 ms of scripted events; status 0 is a normal end.
    EXPECT_EQ(game_.run(400), 0);
    ASSERT_GE(hl::boxes().size(), 1u);
    EXPECT_EQ(hl::boxes()[0].kind, "save");
    EXPECT_EQ(hl::boxes()[0].text, "Export title");
    EXPECT_EQ(hl::boxes()[0].filter, "KEB:keb;All:*");
    // The proposal already sits in the existing levels folder and not in the missing one kebpath
    // named.
    EXPECT_EQ(hl::boxes()[0].initial, "levels\\Default.keb");
    if (c.lock != -2) {
        ASSERT_EQ(hl::boxes().size(), 2u);
        EXPECT_EQ(hl::boxes()[1].kind, "proceed");
        EXPECT_EQ(hl::boxes()[1].text, "Lock it?");
        EXPECT_EQ(hl::boxes()[1].icon, plat::BOX_INFO);
    } else {
        EXPECT_EQ(hl::boxes().size(), 1u);
    }
    if (c.written) {
        const std::string bytes = filetext(file);
        EXPECT_EQ(bytes, smallexport(c.locked));
        ASSERT_GT(bytes.size(), 148u);
        // Offset 148 lies just past the first line's head and its 144 cells, so this one byte
        // separates the locked form from the unlocked one.
        EXPECT_EQ(static_cast<unsigned char>(bytes[148]), c.locked ? 0xFF : '\r');
        EXPECT_EQ(keb, plat::gamepath(file));
        // The level path takes the KEB file's name with the .lvl ending.
        EXPECT_EQ(level, "levels\\mine.lvl");
    } else {
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(keb, "levels\\");  // only moved to its nearest existing place
        EXPECT_EQ(level, "levels\\Default.lvl");
    }
}

// The four cases cover both lock answers, a cancelled lock question and a cancelled requester.
// Only the first two write a file.
INSTANTIATE_TEST_SUITE_P(cases, exporting,
                         ::testing::Values(exportcase{"unlocked", "@", 0, true, false},
                                           exportcase{"locked", "@", 1, true, true},
                                           exportcase{"cancelledquestion", "@", -1, false, false},
                                           exportcase{"cancelledrequester", "", -2, false, false}),
                         [](const ::testing::TestParamInfo<exportcase>& info) { return info.param.name; });

TEST(exporting, afailedwritekeepstheoldfileandthepaths) {
    scenario game_;
    const std::string file = game_.path("levels/old.keb");
    const std::string old = "an old file the export must not destroy\r\n";
    writetext(file, old);
    // 100 bytes is far below the export's size: each line holds 4 + 144 + 2 = 150 bytes, and there
    // are twenty lines.
    filesizelimit limit(100);
    std::string keb, level;
    hl::at(100, [] {
        setlist(smalllist());
        settexts();
    });
    // Imposed just before F6 at 200 so only the export's write hits it. It is lifted at 300,
    // before the checks read the file.
    hl::at(190, [&] { limit.impose(); });
    hl::answerrequest(plat::gamepath(file));
    // Answers the lock question with 0, an unlocked export.
    hl::answerbox(0);
    hl::answerbox(1);  // the warning
    hl::presskey(200, F6);
    hl::at(300, [&] {
        limit.lift();
        keb = kebpath;
        level = levelpath;
    });
    EXPECT_EQ(game_.run(400), 0);
    // The failed export must leave the earlier contents whole, not truncated or partly
    // overwritten.
    EXPECT_EQ(filetext(file), old);
    EXPECT_EQ(keb, "levels\\");
    EXPECT_EQ(level, "levels\\Default.lvl");
    ASSERT_EQ(hl::boxes().size(), 3u);
    EXPECT_EQ(hl::boxes()[2].kind, "notify");
    EXPECT_EQ(hl::boxes()[2].text, "Can not write file " + file);
    EXPECT_EQ(hl::boxes()[2].icon, plat::BOX_WARNING);
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(game_.path("levels")))
        entries.push_back(entry.path().filename().string());
    // The folder must still hold exactly one old.keb, with no file left behind that has ".tmp" in
    // its name.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "old.keb"), 1);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const std::string& name) { return name.find(".tmp") != std::string::npos; }),
              0);
}

// ---------------------------------------------------------------- import

// A KEB file of the given lines, each ended with CR LF.
std::string kebtext(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Column 0 reads 1, 2, 3, 4 from the top. The values the test expects for level 0's start, target,
// time and block count come from this line.
const std::string firstline = "0302" + std::string("1234") + std::string(140, '0');

struct importcase {
    const char* name;
    std::size_t before;  // levels in the list
    std::size_t after;
};

void PrintTo(const importcase& c, std::ostream* os) { *os << c.name; }

class importing : public ::testing::TestWithParam<importcase> {};

TEST_P(importing, replacesthefirsttwentylevels) {
    const importcase& c = GetParam();
    scenario game_;
    const std::string file = game_.path("levels/set.keb");
    // Only two lines. The check on level 2 shows that the slots past the file's end come out with
    // every cell 0.
    writetext(file, kebtext({firstline, "0101" + std::string(144, '3')}));
    std::size_t size = 0;
    std::vector<int> column0;
    int start0 = -1, start1 = -1, target0 = -1, time = -1, blocks = -1;
    bool level1three = false, level2holes = false, keptafter20 = true;
    std::string keb, level;
    hl::at(100, [&] {
        // c.before copies of one 2 by 2 level; its cell [1][1] lets the test spot levels that the
        // import must leave untouched.
        std::vector<tlevel> list(c.before, makelevel({"SS", "2T"}, 30, 1, 1));
        setlist(list);
        settexts();
    });
    hl::answerrequest(plat::gamepath(file));
    hl::presskey(200, F7);
    hl::at(300, [&] {
        size = levels.size();
        column0 = levels[0].cells[0];
        start0 = levels[0].start[0];
        start1 = levels[0].start[1];
        target0 = levels[0].target[0];
        time = levels[0].time;
        blocks = levels[0].blocks;
        // Level 1 must become the full 12 by 12 grid of 3s from the file's second line.
        level1three = levels[1].cells == std::vector<std::vector<int>>(12, std::vector<int>(12, 3));
        level2holes = levels[2].cells == std::vector<std::vector<int>>(2, std::vector<int>(2, 0)) ||
                      (c.before <= 2 && levels[2].cells == tlevel().cells);
        // Levels from index 20 on lie outside the import's range and must keep their original
        // cell.
        for (std::size_t j = 20; j < levels.size(); ++j) keptafter20 = keptafter20 && levels[j].cells[1][1] == 32;
        keb = kebpath;
        level = levelpath;
    });
    EXPECT_EQ(game_.run(400), 0);
    // With 3 levels before, the list grows to 20. With 25, its length stays at 25.
    EXPECT_EQ(size, c.after);
    EXPECT_EQ(column0, (std::vector<int>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(start0, 2);
    EXPECT_EQ(start1, 1);
    EXPECT_EQ(target0, 0);
    EXPECT_EQ(time, 60);
    EXPECT_EQ(blocks, 3);
    EXPECT_TRUE(level1three);
    EXPECT_TRUE(level2holes);
    EXPECT_TRUE(keptafter20);
    EXPECT_EQ(keb, plat::gamepath(file));
    EXPECT_EQ(level, "levels\\set.lvl");
    ASSERT_EQ(hl::boxes().size(), 1u);
    EXPECT_EQ(hl::boxes()[0].kind, "open");
    EXPECT_EQ(hl::boxes()[0].text, "Import title");
    EXPECT_EQ(hl::boxes()[0].filter, "KEB:keb");
    EXPECT_EQ(hl::boxes()[0].initial, "levels\\");
}

INSTANTIATE_TEST_SUITE_P(cases, importing,
                         ::testing::Values(importcase{"intothreelevels", 3, 20},
                                           importcase{"intotwentyfivelevels", 25, 25}),
                         [](const ::testing::TestParamInfo<importcase>& info) { return info.param.name; });

// After an import the game starts afresh on the first level: new lives,
// score 0, the default table, nothing modified; paused when the option says
// so, except in the editor. The screen stays as it was.
struct aftercase {
    const char* name;
    bool pauseoption;
    int screen;
    int playstate;
};

void PrintTo(const aftercase& c, std::ostream* os) { *os << c.name; }

class afterimport : public ::testing::TestWithParam<aftercase> {};

TEST_P(afterimport, anewgamestartsonthefirstlevel) {
    const aftercase& c = GetParam();
    scenario game_;
    const std::string file = game_.path("levels/set.keb");
    // The player starts on the block in the top-left corner.
    writetext(file, kebtext({"0101" + std::string("1234") + std::string(140, '0')}));
    int lives = -1, score = -1, level = -1, modified = -1, state = -1, screen = -1, x = -1, y = -1;
    std::vector<int> table;
    bool worklevelisfirst = false;
    hl::at(100, [&] {
        setlist({makelevel({"S1", "11"}, 60, 0, 0), makelevel({"S1"}, 60, 0, 0)});
        settexts();
        // The pause option is set for each case, since it decides the play state the import must
        // leave.
        mainmenu.setstate(OPT_PAUSEATSTART, c.pauseoption ? MENUSTATE_CHECKED : 0);
        mainmenu.setstate(OPT_WARNENDGAME, 0);
    });
    hl::presskey(150, F1);
    // F1 at 150 starts a game, and RIGHT at 200 moves the piece, so the game state differs from a
    // fresh start.
    hl::presskey(200, RIGHT);  // a score, a block worn, a life spent below
    hl::at(300, [&] {
        // Every value the import must reset is spoiled first: level 1, one life, score 55, a
        // modified editor and a table of 7s.
        game.level = 1;
        game.lives = 1;
        game.score = 55;
        editor.modified = 1;
        for (auto& entry : highscores) entry.score = 7;
        // The screen each case sets must still be showing after the import.
        screenstate = c.screen;
    });
    hl::answerrequest(plat::gamepath(file));
    hl::presskey(400, F7);
    hl::at(500, [&] {
        lives = game.lives;
        score = game.score;
        level = game.level;
        modified = editor.modified;
        state = game.playstate;
        screen = screenstate;
        x = playerpos[0];
        y = playerpos[1];
        // The editor's work level must now be a copy of the imported first level.
        worklevelisfirst = editor.worklevel.cells == levels[0].cells;
        for (const auto& entry : highscores) table.push_back(entry.score);
    });
    EXPECT_EQ(game_.run(600), 0);
    EXPECT_EQ(lives, startlives);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(level, 0);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(state, c.playstate);
    EXPECT_EQ(screen, c.screen);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_TRUE(worklevelisfirst);
    // The default table holds ten entries, from 1500 down in steps of 100.
    EXPECT_EQ(table, (std::vector<int>{1500, 1400, 1300, 1200, 1100, 1000, 900, 800, 700, 600}));
}

// In the editor the game runs unpaused even with the option on. On the title screen and in play,
// the option decides.
INSTANTIATE_TEST_SUITE_P(cases, afterimport,
                         ::testing::Values(aftercase{"inplay", false, SCREEN_PLAY, PLAY_PLAYING},
                                           aftercase{"pausedinplay", true, SCREEN_PLAY, PLAY_PAUSED},
                                           aftercase{"pausedonthetitle", true, SCREEN_TITLE, PLAY_PAUSED},
                                           aftercase{"notpausedintheeditor", true, SCREEN_EDITOR, PLAY_PLAYING}),
                         [](const ::testing::TestParamInfo<aftercase>& info) { return info.param.name; });

// A cancelled requester ends the import silently, a chosen path that does not
// open as a file with a warning naming it; only the KEB path has moved to its
// nearest existing place.
class importnothing : public ::testing::TestWithParam<const char*> {};

TEST_P(importnothing, changesnothingbutthekebpath) {
    scenario game_;
    // A folder named like a KEB file: the path exists but cannot be opened as a file.
    std::filesystem::create_directories(game_.path("levels/afolder.keb"));
    std::string keb, level;
    bool listkept = false;
    hl::at(100, [] {
        setlist(smalllist());
        settexts();
        // Two missing folders deep. The expected "levels\x.keb" shows the path climbs to the
        // nearest existing folder and keeps its file name.
        kebpath = "levels\\gone\\deeper\\x.keb";
    });
    const std::string chosen = GetParam();
    hl::answerrequest(chosen);
    // Only a chosen path leads to a warning that needs an answer.
    if (!chosen.empty()) hl::answerbox(1);  // the warning
    hl::presskey(200, F7);
    hl::at(300, [&] {
        keb = kebpath;
        level = levelpath;
        listkept = levels.size() == 2 && levels[0].cells == smalllist()[0].cells;
    });
    EXPECT_EQ(game_.run(400), 0);
    EXPECT_EQ(keb, "levels\\x.keb");
    EXPECT_EQ(level, "levels\\Default.lvl");
    EXPECT_TRUE(listkept);
    ASSERT_EQ(hl::boxes().size(), chosen.empty() ? 1u : 2u);
    EXPECT_EQ(hl::boxes()[0].initial, "levels\\x.keb");
    if (!chosen.empty()) {
        // The warning shows the path with forward slashes: "levels\missing.keb" gives "Could not
        // read file levels/missing.keb".
        EXPECT_EQ(hl::boxes()[1].text, "Could not read file levels/" + chosen.substr(std::string("levels\\").size()));
    }
}

INSTANTIATE_TEST_SUITE_P(cases, importnothing,
                         ::testing::Values("", "levels\\afolder.keb", "levels\\missing.keb"));

}  // namespace

// The import names the level file after the KEB file: importing the export
// of the start list, levels\Default.keb, points the level path at
// levels\Default.lvl, which holds another list. A good score then stays in
// memory and the file is left as it is.
TEST(importing, thedefaultexportleavesthedefaultlevelfilealone) {
    scenario game_;
    const std::string levelfile = game_.path("levels/Default.lvl");
    const std::string before = filetext(levelfile);
    // Without a non-empty default level file, the final comparison would prove nothing.
    ASSERT_FALSE(before.empty());
    std::string level;
    int holds = -1, entry = -1;
    hl::at(100, [] { settexts(); });
    // Export at 200 and import at 300 both use the same path, so the import reads exactly what the
    // export wrote.
    hl::answerrequest("levels\\Default.keb");  // the proposal, accepted
    hl::answerbox(0);                           // unlocked
    hl::presskey(200, F6);
    hl::answerrequest("levels\\Default.keb");
    hl::presskey(300, F7);
    hl::at(400, [&] {
        level = levelpath;
        // The test records 0 from levelfileholdslist once the import has loaded a list that the
        // level file does not hold.
        holds = levelfileholdslist();
        postcommand(CMD_HIGHSCORES);
    });
    hl::at(500, [&] {
        // A score of 100000 beats the whole default table. Rank 1 corresponds to highscores[0].
        highscorescreen.submit(100000);
        entry = highscorescreen.entryrank;
    });
    hl::presskey(600, 'Z', 0, 'Z');
    // Finishing the name entry is the point where a score could be written out, so the level file
    // is checked after it.
    hl::presskey(700, 13);  // Enter ends the name entry
    EXPECT_EQ(game_.run(900), 0);
    EXPECT_EQ(level, "levels\\Default.lvl");
    EXPECT_EQ(holds, 0);
    EXPECT_EQ(entry, 1);
    EXPECT_EQ(highscores[0].score, 100000);
    EXPECT_EQ(filetext(levelfile), before);
    // Three boxes: two requesters and one lock question. A warning would make a fourth.
    EXPECT_EQ(hl::boxes().size(), 3u);  // two requesters and the lock question, no warning
}
