// File names as a player types them: names beyond ASCII kept byte for byte
// on disk and in the configuration, and shown in the game's characters on
// the canvas and in messages; a name that cannot be opened is named in a
// warning and changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "backbuffer.h"
#include "test_rules.h"

namespace {

namespace hl = plat::headless;
using rules::makelevel;

constexpr int F1 = 112, F5 = 116, F7 = 118, F8 = 119;

// Whether the play screen draws text as the level name: the lit pixels at the
// top, centred, are those of the text in the game's font.
bool drawsname(const std::string& text) {
    darksky();
    plat::cls();
    game.draw();
    const int tw = mainfont.textwidth(text);
    const int x = maincanvas.centrex - tw / 2;
    const box drawn = litbox(x - 30, 0, x + tw + 30, 10 + mainfont.maxheight + 2);
    const box want = textbox(text);
    return !drawn.empty() && drawn.x0 == x + want.x0 && drawn.x1 == x + want.x1 && drawn.y0 == 10 + want.y0 &&
           drawn.y1 == 10 + want.y1;
}

// "prüfung.lvl" as the system writes it, and as the game shows it.
const std::string savedname = "pr\xC3\xBC" "fung.lvl";
const std::string shownname = "pr\xFC" "fung";

// Saved under a German name, drawn and named as typed, not a level file's
// name in a warning, and taken up again by the next start.
TEST(germannames, aresavedshownwarnedaboutandtakenupagain) {
    scenario run;
    const std::string saved = run.path("levels/" + savedname);
    const std::string damaged = run.path("levels/\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6\xC3\xBC.lvl");  // äöüäöü.lvl
    writefile(damaged, "not a level file");

    std::string pathaftersave, pathafterwarning;
    bool drawn = false;
    auto first = [&] {
        hl::at(100, [] { setlist(twolevels()); });
        hl::answersystempath(saved);
        hl::presskey(300, F5);
        hl::at(400, [&] { pathaftersave = levelpath; });
        hl::answersystempath(damaged);
        hl::answerbox(1);  // the warning
        hl::presskey(500, F8);
        hl::at(600, [&] { pathafterwarning = levelpath; });
        hl::presskey(700, F1);
        hl::at(800, [&] { drawn = drawsname(shownname); });
        hl::at(900, [&] {
            EXPECT_EQ(pathaftersave, plat::gamepath(saved));
            EXPECT_EQ(pathafterwarning, plat::gamepath(saved));
            EXPECT_TRUE(drawn);
            ASSERT_EQ(hl::boxes().size(), 3u);
            EXPECT_EQ(hl::boxes()[0].kind, "save");
            EXPECT_EQ(hl::boxes()[1].kind, "open");
            EXPECT_EQ(hl::boxes()[1].initial, plat::gamepath(saved));  // proposed as stored
            EXPECT_EQ(hl::boxes()[2].kind, "notify");
            EXPECT_EQ(hl::boxes()[2].icon, plat::BOX_WARNING);
            EXPECT_EQ(hl::boxes()[2].text, "Could not read file " + run.folder + "/levels/\xE4\xF6\xFC\xE4\xF6\xFC.lvl");
        });
    };
    ASSERT_EQ(run.runinchild(first, 1000), 0);
    ASSERT_TRUE(std::filesystem::is_regular_file(saved));
    EXPECT_EQ(filebytes(damaged), std::vector<std::uint8_t>({'n', 'o', 't', ' ', 'a', ' ', 'l', 'e', 'v', 'e', 'l',
                                                             ' ', 'f', 'i', 'l', 'e'}));

    std::string pathatstart;
    bool holdslist = false, drawnagain = false, samelist = false;
    hl::at(100, [&] {
        pathatstart = levelpath;
        holdslist = levelfileholdslist() == 1;
        samelist = levels.size() == 2 && samelevel(levels[0], twolevels()[0]) && samelevel(levels[1], twolevels()[1]);
    });
    hl::presskey(200, F1);
    hl::at(300, [&] { drawnagain = drawsname(shownname); });
    EXPECT_EQ(run.run(400), 0);
    EXPECT_EQ(pathatstart, plat::gamepath(saved));
    EXPECT_TRUE(holdslist);
    EXPECT_TRUE(samelist);
    EXPECT_TRUE(drawnagain);
}

// A name the font cannot draw shows one stand-in a character; bytes that are
// not UTF-8 show one character each, as the level name and in a message.
struct showncase {
    const char* label;
    const char* name;   // in the system's bytes, without ".lvl"
    const char* shown;  // in the game's characters
};

void PrintTo(const showncase& c, std::ostream* os) { *os << c.label; }

class shownnames : public ::testing::TestWithParam<showncase> {};

TEST_P(shownnames, standforthenameastyped) {
    const showncase c = GetParam();
    scenario run;
    const std::string file = run.path(std::string("levels/") + c.name + ".lvl");
    writefile(file, "");  // empty: no level file
    bool drawn = false;
    hl::at(100, [&] {
        setlist(twolevels());
        levelpath = plat::gamepath(file);
    });
    hl::presskey(200, F1);
    hl::at(300, [&] { drawn = drawsname(c.shown); });
    hl::answerbox(1);  // the end-game question
    hl::answerrequest(plat::gamepath(file));
    hl::answerbox(1);  // the warning
    hl::presskey(400, F8);
    EXPECT_EQ(run.run(500), 0);
    EXPECT_TRUE(drawn);
    ASSERT_EQ(hl::boxes().size(), 3u);
    EXPECT_EQ(hl::boxes()[2].text, "Could not read file " + run.folder + "/levels/" + c.shown + ".lvl");
}

INSTANTIATE_TEST_SUITE_P(
    names, shownnames,
    ::testing::Values(showncase{"capitals", "\xC3\x84rger \xC3\x96l \xC3\x9C" "bung", "\xC4rger \xD6l \xDC" "bung"},
                      showncase{"cyrillic", "\xD1\x83\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB5\xD0\xBD\xD1\x8C", "???????"},
                      showncase{"emoji", "a\xF0\x9F\x98\x80" "b", "a?b"},
                      showncase{"latin1bytes", "\xE4\xF6\xFC", "\xE4\xF6\xFC"},
                      showncase{"cutoff", "x\xC3", "x\xC3"}),
    [](const ::testing::TestParamInfo<showncase>& info) { return info.param.label; });

// F7 and F8 on a name typed into the requester that cannot be opened: the
// warning a file that cannot be read gets, naming it as typed, and nothing
// in memory changes.
struct unopenedcase {
    const char* label;
    int key;
    bool folder;  // a folder of that name, else nothing there
};

void PrintTo(const unopenedcase& c, std::ostream* os) { *os << c.label; }

class unopenednames : public ::testing::TestWithParam<unopenedcase> {};

TEST_P(unopenednames, arenamedinawarningandchangenothing) {
    const unopenedcase c = GetParam();
    scenario run;
    const std::string typed = run.path("levels/\xC3\xBC" "ber" + std::string(c.key == F7 ? ".keb" : ".lvl"));
    if (c.folder) std::filesystem::create_directory(typed);
    bool kept = false;
    std::string level, keb;
    int modified = -1;
    hl::at(100, [] {
        setlist(twolevels());
        editor.modified = 1;
    });
    hl::answersystempath(typed);
    hl::answerbox(1);  // the warning
    hl::presskey(300, c.key);
    hl::at(400, [&] {
        kept = levels.size() == 2 && samelevel(levels[0], twolevels()[0]) && samelevel(levels[1], twolevels()[1]) &&
               samelevel(editor.worklevel, levels[0]);
        level = levelpath;
        keb = kebpath;
        modified = editor.modified;
    });
    EXPECT_EQ(run.run(500), 0);
    EXPECT_TRUE(kept);
    EXPECT_EQ(level, "levels\\Default.lvl");
    EXPECT_EQ(keb, "levels\\");
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(std::filesystem::is_directory(typed), c.folder);
    ASSERT_EQ(hl::boxes().size(), 2u);
    EXPECT_EQ(hl::boxes()[0].kind, "open");
    EXPECT_EQ(hl::boxes()[1].kind, "notify");
    EXPECT_EQ(hl::boxes()[1].icon, plat::BOX_WARNING);
    EXPECT_EQ(hl::boxes()[1].text,
              "Could not read file " + run.folder + "/levels/\xFC" "ber" + (c.key == F7 ? ".keb" : ".lvl"));
}

INSTANTIATE_TEST_SUITE_P(cases, unopenednames,
                         ::testing::Values(unopenedcase{"loadmissing", F8, false},
                                           unopenedcase{"loadfolder", F8, true},
                                           unopenedcase{"importmissing", F7, false},
                                           unopenedcase{"importfolder", F7, true}),
                         [](const ::testing::TestParamInfo<unopenedcase>& info) { return info.param.label; });

}  // namespace
