// The high-score screen through the main loop: where a score lands, the
// name entry with its proposal, what reaches the level file and when, an
// entry whose table goes away, and the way back to the title.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "highscorescreen.h"
#include "intro.h"
#include "levelfile.h"
#include "menus.h"
#include "test_rules.h"

namespace {

namespace hl = plat::headless;

constexpr int ENTER = 13, END = 35, ESC = 27, KEY_Z = 90, F8 = 119;

// 1500 down to 600, named n0 to n9.
void filltable() {
    for (int i = 0; i < scorecount; ++i) {
        highscores[static_cast<std::size_t>(i)].score = 1500 - 100 * i;
        highscores[static_cast<std::size_t>(i)].name = "n" + std::to_string(i);
    }
}

// At 100 ms: the table above, the proposal, a finished game's score offered,
// and the table shown.
void offer(int score, const std::string& proposal, int modified = 0) {
    hl::at(100, [=] {
        darksky();
        filltable();
        highscorescreen.lastname = proposal;
        editor.modified = modified;
        highscorescreen.submit(score);
        runcommand(CMD_HIGHSCORES);
    });
}

void typez(int ms) { hl::presskey(ms, KEY_Z, 0, 'Z'); }

std::vector<std::string> tablenames() {
    std::vector<std::string> out;
    for (const auto& e : highscores) out.push_back(e.name);
    return out;
}

std::vector<int> tablescores() {
    std::vector<int> out;
    for (const auto& e : highscores) out.push_back(e.score);
    return out;
}

struct entrycase {
    const char* what;
    int score, modified;
    std::string proposal;
    void (*keys)();
    int index;          // where the entry lands; -1 none
    std::string name;   // its name at the end
};

void PrintTo(const entrycase& c, std::ostream* out) { *out << c.what; }

class nameentry : public ::testing::TestWithParam<entrycase> {};

}  // namespace

TEST_P(nameentry, landsandtakesitsname) {
    const entrycase c = GetParam();
    scenario s;
    offer(c.score, c.proposal, c.modified);
    c.keys();
    int rank = -1;
    std::vector<std::string> names;
    std::vector<int> scores;
    hl::at(1500, [&] {
        rank = highscorescreen.entryrank;
        names = tablenames();
        scores = tablescores();
    });
    EXPECT_EQ(s.run(1600), 0);
    EXPECT_EQ(rank, 0) << "the entry has ended";
    EXPECT_EQ(lastscore, c.score);

    std::vector<int> wantscores;
    std::vector<std::string> wantnames;
    for (int i = 0; i < scorecount; ++i) {
        wantscores.push_back(1500 - 100 * i);
        wantnames.push_back("n" + std::to_string(i));
    }
    if (c.index >= 0) {
        wantscores.insert(wantscores.begin() + c.index, c.score);
        wantnames.insert(wantnames.begin() + c.index, c.name);
        wantscores.pop_back();
        wantnames.pop_back();
        EXPECT_EQ(highscorescreen.lastname, c.name);
    } else {
        EXPECT_EQ(highscorescreen.lastname, c.proposal);
    }
    EXPECT_EQ(scores, wantscores);
    EXPECT_EQ(names, wantnames);
}

INSTANTIATE_TEST_SUITE_P(
    highscores, nameentry,
    ::testing::Values(
        // Above the old 1400, which moves down; the old 600 drops out.
        entrycase{"rank2enterkeepstheproposal", 1400, 0, "Ann", [] { hl::presskey(300, ENTER); }, 1, "Ann"},
        entrycase{"equaltothelastbeatsit", 600, 0, "Ann", [] { hl::presskey(300, ENTER); }, 9, "Ann"},
        entrycase{"belowallmakesnone", 599, 0, "Ann", [] { hl::presskey(300, ENTER); }, -1, ""},
        entrycase{"modifiedlistmakesnone", 1400, 1, "Ann", [] { typez(300); }, -1, ""},
        entrycase{"firstcharacterreplacestheproposal", 1400, 0, "Ann",
                  [] {
                      typez(300);
                      hl::presskey(400, ENTER);
                  },
                  1, "Z"},
        entrycase{"endthentypeappends", 1400, 0, "Ann",
                  [] {
                      hl::presskey(300, END);
                      typez(400);
                      hl::presskey(500, ENTER);
                  },
                  1, "AnnZ"},
        entrycase{"noseventeenthcharacter", 1400, 0, "ABCDEFGHIJKLMNOP",
                  [] {
                      hl::presskey(300, END);
                      typez(400);
                      hl::presskey(500, ENTER);
                  },
                  1, "ABCDEFGHIJKLMNOP"},
        // A damaged configuration may hold a longer name: it is proposed cut.
        entrycase{"longproposalcut", 1400, 0, "ABCDEFGHIJKLMNOPQRST", [] { hl::presskey(300, ENTER); }, 1,
                  "ABCDEFGHIJKLMNOP"},
        entrycase{"emptyproposal", 1400, 0, "", [] { hl::presskey(300, ENTER); }, 1, ""},
        entrycase{"shiftescapekeepsthename", 1400, 0, "Ann",
                  [] {
                      typez(300);
                      hl::presskey(400, ESC, plat::MOD_SHIFT);
                  },
                  1, "Z"}),
    [](const auto& info) { return std::string(info.param.what); });

// The name goes into the level file it belongs to: bytes 1 to 200 change,
// nothing else. Once the list in memory is not that file's (after a KEB
// import, say), the file stays as it is and the name lives in memory.
class namefile : public ::testing::TestWithParam<bool> {};

TEST_P(namefile, rewritesonlythetableofthefilethatholdsthelist) {
    const bool otherlist = GetParam();
    {
        scenario s;
        std::vector<std::uint8_t> before;
        hl::at(50, [&] {
            before = filebytes(s.path("levels/Default.lvl"));
            if (otherlist) levels[0].time += 1;
        });
        offer(1400, "Ann");
        typez(300);
        hl::presskey(400, ENTER);
        EXPECT_EQ(s.run(600), 0);
        EXPECT_EQ(highscores[1].name, "Z");
        EXPECT_EQ(highscorescreen.lastname, "Z");
        const std::vector<std::uint8_t> after = filebytes(s.path("levels/Default.lvl"));
        ASSERT_EQ(after.size(), before.size());
        ASSERT_GT(before.size(), 201u);
        if (otherlist) {
            EXPECT_EQ(after, before);
            return;
        }
        EXPECT_EQ(after[0], before[0]);
        EXPECT_NE(std::vector<std::uint8_t>(after.begin() + 1, after.begin() + 201),
                  std::vector<std::uint8_t>(before.begin() + 1, before.begin() + 201));
        EXPECT_TRUE(std::equal(after.begin() + 201, after.end(), before.begin() + 201));
        // The file's table is the one in memory.
        const auto table = highscores;
        plat::memstream in(after);
        ASSERT_EQ(readlevelfile(in), 1);
        for (int i = 0; i < scorecount; ++i) {
            EXPECT_EQ(highscores[static_cast<std::size_t>(i)].name, table[static_cast<std::size_t>(i)].name) << i;
            EXPECT_EQ(highscores[static_cast<std::size_t>(i)].score, table[static_cast<std::size_t>(i)].score) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(highscores, namefile, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "otherlist" : "thefileslist"; });

// A name the level file cannot take is reported, the file stays whole and
// the entry lives on in memory.
TEST(highscores, anamethatcannotbewrittenwarnsandkeepsthefilewhole) {
    scenario s;
    filesizelimit limit(100);
    std::vector<std::uint8_t> before, after;
    hl::at(50, [&] { before = filebytes(s.path("levels/Default.lvl")); });
    offer(1400, "Ann");
    typez(300);
    hl::at(350, [&] { limit.impose(); });
    hl::answerbox(1);  // the warning
    hl::presskey(400, ENTER);
    hl::at(500, [&] {
        limit.lift();
        after = filebytes(s.path("levels/Default.lvl"));
    });
    EXPECT_EQ(s.run(600), 0);
    ASSERT_GT(before.size(), 100u);
    EXPECT_EQ(after, before);
    ASSERT_EQ(hl::boxes().size(), 1u);
    EXPECT_EQ(hl::boxes()[0].kind, "notify");
    EXPECT_EQ(hl::boxes()[0].text, "Can not write file levels/Default.lvl");
    EXPECT_EQ(hl::boxes()[0].icon, plat::BOX_WARNING);
    EXPECT_EQ(highscores[1].name, "Z");
    EXPECT_EQ(highscorescreen.lastname, "Z");
    for (const auto& entry : std::filesystem::directory_iterator(s.path("levels")))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// A level file read during an entry brings its own table: the entry ends
// unsaved and the typing that follows lands in no table.
TEST(highscores, anentrywhosetableisreplacedendsunsaved) {
    scenario s;
    offer(1400, "Ann");
    typez(300);
    hl::answerrequest("levels\\Default.lvl");
    hl::presskey(400, F8);
    std::vector<std::string> loaded;
    hl::at(500, [&] { loaded = tablenames(); });
    typez(600);
    hl::presskey(700, END);
    std::vector<std::uint8_t> file;
    int rank = -1;
    hl::at(900, [&] {
        file = filebytes(s.path("levels/Default.lvl"));
        rank = highscorescreen.entryrank;
    });
    EXPECT_EQ(s.run(1000), 0);
    EXPECT_EQ(rank, 0);
    EXPECT_EQ(tablenames(), loaded);
    EXPECT_EQ(highscorescreen.lastname, "Ann");
    EXPECT_EQ(filebytes(s.path("levels/Default.lvl")), file);
}

// Without an entry the title returns at the 1801st paint of the table, its
// animation started over; an entry keeps the table up however long it takes.
class tabletimeout : public ::testing::TestWithParam<bool> {};

TEST_P(tabletimeout, thetitlereturnsafter1800paintsbutnotduringanentry) {
    const bool entry = GetParam();
    {
        scenario s;
        struct seen {
            int frames, screen, phase;
        };
        static std::vector<seen> paints;
        paints.clear();
        static bool counting = false;
        counting = false;
        plat::addfliphook(
            [](void*) {
                if (counting) paints.push_back({highscorescreen.frames, screenstate, intro.phase});
            },
            nullptr, 1000);
        hl::at(100, [entry] {
            darksky();
            if (entry) highscorescreen.submit(100000);
            runcommand(CMD_HIGHSCORES);
            counting = true;
        });
        EXPECT_EQ(s.run(40000), 0);
        int back = -1;
        for (std::size_t i = 0; i < paints.size() && back < 0; ++i)
            if (paints[i].screen == SCREEN_TITLE) back = static_cast<int>(i);
        if (entry) {
            EXPECT_EQ(back, -1);
            EXPECT_GT(paints.size(), 2000u);
            return;
        }
        ASSERT_EQ(back, 1800);
        EXPECT_EQ(paints[1799].frames, 1800);
        EXPECT_EQ(paints[1799].screen, SCREEN_HIGHSCORES);
        EXPECT_EQ(paints[1800].frames, 1801);
        EXPECT_EQ(paints[1800].phase, INTRO_FLIGHT1);
    }
}

INSTANTIATE_TEST_SUITE_P(highscores, tabletimeout, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "entry" : "noentry"; });
