// Languages at start-up and on a change from the menu; the settings file at
// start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "background.h"
#include "board.h"
#include "game.h"
#include "intro.h"
#include "language.h"
#include "menus.h"
#include "platform/audio.h"
#include "resources.h"
#include "scenario.h"
#include "settings.h"
#include "sounds.h"
#include "textutil.h"

namespace {

namespace hl = plat::headless;

// Finds the entry's text by taking the position mainmenu gives for the tag and indexing the
// headless menu list with it.
std::string label(int tag) { return hl::menus()[static_cast<std::size_t>(mainmenu.indexof(tag))].text; }

// The label of the "&Language" menu: the top menu of tag 0.
std::string languagemenulabel() {
    // Takes the first entry at depth 0 with tag 0.
    for (const auto& m : hl::menus())
        if (m.depth == 0 && m.tag == 0) return m.text;
    // A missing menu yields "?", which fails the label checks instead of passing as empty text.
    return "?";
}

// The tags of the checked language items.
std::vector<int> checkedlanguages() {
    std::vector<int> tags;
    // Gathers every checked item whose tag is at or above CMD_FIRSTLANGUAGE; the tests expect
    // exactly one, 256 for language 0 and 257 for language 1.
    for (const auto& m : hl::menus())
        if (m.tag >= CMD_FIRSTLANGUAGE && m.checked) tags.push_back(m.tag);
    return tags;
}

// What a language puts in place, taken after start-up.
struct wording {
    std::string newgame, keys, languagemenu, score, endgame;
    std::vector<std::string> lines;
    std::vector<int> checked;
    int selected = -1;
    // Left edge of the status bar's time column, from hudx[2].
    int hud2 = 0;
};

// The braced list fills the members in declaration order, so it must follow the order of the
// struct wording.
wording takewording() {
    return {label(CMD_NEWGAME),      label(CMD_KEYS),      languagemenulabel(),         texts[TEXT_SCORE],
            texts[TEXT_ENDGAME],     intro.lines,          checkedlanguages(), language.selected,
            hudx[2]};
}

}  // namespace

TEST(language, germanatstartenglishfromitsmenuitem) {
    scenario run;
    wording german, english;
    // Snapshot at 200 ms, after the start-up; the menu choice comes at 300 ms and the second
    // snapshot at 400 ms, all before the run stops at 500 ms.
    hl::at(200, [&] { german = takewording(); });
    hl::chooseMenu(300, CMD_FIRSTLANGUAGE + 1);
    hl::at(400, [&] { english = takewording(); });
    EXPECT_EQ(run.run(500), 0);

    EXPECT_EQ(german.newgame, "&Neues Spiel starten");
    EXPECT_EQ(german.score, "Punkte: ");
    // The "~n" marks of the file are turned into real line breaks.
    EXPECT_EQ(german.endgame.find("~n"), std::string::npos);
    EXPECT_NE(german.endgame.find('\n'), std::string::npos);
    EXPECT_EQ(german.lines.front(), "Willkommen bei Vaxo Brisko!");
    EXPECT_EQ(german.checked, std::vector<int>{256});
    EXPECT_EQ(german.selected, 0);

    EXPECT_EQ(english.newgame, "&New game");
    EXPECT_EQ(english.score, "Score: ");
    EXPECT_EQ(english.lines.front(), "Welcome to Vaxo Brisko!");
    EXPECT_EQ(english.checked, std::vector<int>{257});
    EXPECT_EQ(english.selected, 1);
    // The key-assignment item and the language menu keep their built labels.
    for (const wording* w : {&german, &english}) {
        EXPECT_EQ(w->keys, "&Tastaturbelegung");
        EXPECT_EQ(w->languagemenu, "&Language");
    }
    // The time column moved for the shorter label "Time: " against "Zeit: ".
    EXPECT_EQ(german.hud2, 800 - mainfont.maxwidth * static_cast<int>(std::string("Zeit: ").size() + 3));
    EXPECT_EQ(english.hud2, 800 - mainfont.maxwidth * static_cast<int>(std::string("Time: ").size() + 3));
}

TEST(language, pickingthelanguageonviewkeepsitchecked) {
    scenario run;
    std::vector<int> checked;
    // Choosing the item already checked must leave it checked, not toggle it off.
    hl::chooseMenu(300, CMD_FIRSTLANGUAGE);  // the toggle would uncheck it
    hl::at(400, [&] { checked = checkedlanguages(); });
    EXPECT_EQ(run.run(500), 0);
    EXPECT_EQ(checked, std::vector<int>{256});
}

TEST(language, withoutalanguagefilethegameneverstarts) {
    scenario run;
    // EXPECT_EXIT runs the block in a child process; only the exit code and the stderr text reach
    // the parent.
    EXPECT_EXIT(
        {
            std::filesystem::remove(run.path("vaxobrisko.lng"));
            hl::answerbox(1);
            hl::setendhandler([](int code) {
                // An empty box list prints empty text and icon -1, so the regex fails rather than
                // the child crashing.
                const auto& boxes = hl::boxes();
                std::fprintf(stderr, "box: %s (icon %d, boxes %d, shown %d)\n",
                             boxes.empty() ? "" : boxes.back().text.c_str(), boxes.empty() ? -1 : boxes.back().icon,
                             static_cast<int>(boxes.size()), hl::windowshown(hl::mainwindow()) ? 1 : 0);
                // std::_Exit does not flush stdio buffers, so the line must be flushed first or
                // the parent sees nothing.
                std::fflush(stderr);
                // Ends the child at once with the game's end code, skipping destructors and atexit
                // handlers.
                std::_Exit(code);
            });
            run.run(1000);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "box: vaxobrisko\\.lng is missing\\. \\(icon 1, boxes 1, shown 0\\)");
    // Checked in the parent after the child ended: a start-up that stops at the language file
    // leaves no configuration file behind.
    EXPECT_FALSE(std::filesystem::exists(run.path("vaxobrisko.cfg")));
}

TEST(language, abrokendefaultsectionendsthestartup) {
    scenario run;
    EXPECT_EXIT(
        {
            writefile(run.path("vaxobrisko.lng"), "!Deutsch\r\nTitel ohne Ende\r\n");
            hl::answerbox(1);
            hl::setendhandler([](int code) {
                const auto& boxes = hl::boxes();
                std::fprintf(stderr, "box: %s (icon %d, shown %d)\n", boxes.empty() ? "" : boxes.back().text.c_str(),
                             boxes.empty() ? -1 : boxes.back().icon, hl::windowshown(hl::mainwindow()) ? 1 : 0);
                std::fflush(stderr);
                std::_Exit(code);
            });
            run.run(1000);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "box: Error in vaxobrisko\\.lng \\(icon 0, shown 0\\)");
    EXPECT_FALSE(std::filesystem::exists(run.path("vaxobrisko.cfg")));
}

// The language file gone, broken or grown too large before a later change:
// the box, and the language on view stays whole.
enum : int { LNG_REMOVED, LNG_BROKEN, LNG_TOOLARGE };

class laterchange : public ::testing::TestWithParam<int> {};

TEST_P(laterchange, keepsthelanguageonview) {
    scenario run;
    // One of LNG_REMOVED, LNG_BROKEN or LNG_TOOLARGE.
    const int how = GetParam();
    wording before, after;
    // The German wording is taken first, and the file is damaged in the same callback, before the
    // change at 300 ms reads it.
    hl::at(200, [&] {
        before = takewording();
        const std::string path = run.path("vaxobrisko.lng");
        if (how == LNG_REMOVED) {
            std::filesystem::remove(path);
        } else if (how == LNG_BROKEN) {
            // English is now a header with an unclosed title block.
            writefile(path, "!Deutsch\n.\n!English\nno end\n");
        } else {
            // Whole sections, behind a comment that takes the file past its limit.
            const std::vector<std::uint8_t> bytes = filebytes(path);
            const std::string shipped(bytes.begin(), bytes.end());
            // A leading comment of languagefilelimit 'x' characters alone reaches the limit, so
            // the whole file is past it.
            writefile(path, ";" + std::string(static_cast<std::size_t>(languagefilelimit), 'x') + "\n" + shipped);
        }
    });
    // Prepares the answer for the warning box that the failed change shows.
    hl::answerbox(1);
    hl::chooseMenu(300, CMD_FIRSTLANGUAGE + 1);
    hl::at(400, [&] { after = takewording(); });
    EXPECT_EQ(run.run(500), 0);

    // Exactly one box: the failed change warns once.
    ASSERT_EQ(hl::boxes().size(), 1u);
    EXPECT_EQ(hl::boxes()[0].text, how == LNG_REMOVED ? "vaxobrisko.lng is missing." : "Error in vaxobrisko.lng");
    EXPECT_EQ(hl::boxes()[0].icon, plat::BOX_WARNING);
    // The selection and check mark stay on German, and every text and the time column are
    // unchanged.
    EXPECT_EQ(after.selected, 0);
    EXPECT_EQ(after.checked, std::vector<int>{256});
    EXPECT_EQ(after.newgame, before.newgame);
    EXPECT_EQ(after.score, before.score);
    EXPECT_EQ(after.lines, before.lines);
    EXPECT_EQ(after.hud2, before.hud2);
}

// The names are indexed by the enum's order, so the two lists must stay in step.
static std::string lngcase(const ::testing::TestParamInfo<int>& info) {
    const char* const names[] = {"removed", "broken", "toolarge"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(language, laterchange, ::testing::Values(LNG_REMOVED, LNG_BROKEN, LNG_TOOLARGE), lngcase);

// Every text of both shipped languages fits its place on the 800 x 600 canvas.
TEST(language, theshippedtextsfittheirplaces) {
    scenario run;
    std::vector<std::string> faults;
    // Failures are gathered with the language index in front and reported only after the run.
    auto check = [&faults](bool fits, const std::string& what) {
        if (!fits) faults.push_back(std::to_string(language.selected) + ": " + what);
    };
    // Selects a language by index and applies it; apply must return 1.
    auto pick = [&check](int index) {
        language.selected = index;
        // In this void lambda a failing ASSERT_EQ returns from pick only, not from the test.
        ASSERT_EQ(language.apply(), 1);
        auto w = [](const std::string& t) { return mainfont.textwidth(t); };
        const int width = maincanvas.width, cx = maincanvas.centrex;
        for (const std::string& line : intro.lines) check(w(line) <= width - 20, "title line " + line);
        // The game-over and pause texts must fit at twice their normal width.
        check(2 * w(texts[TEXT_GAMEOVER]) <= width, "game over");
        check(2 * w(texts[TEXT_PAUSE]) <= width, "pause");
        for (int t : {TEXT_WALKBANNER, TEXT_KEYSHEADING}) check(w(texts[t]) <= width - 20, texts[t]);
        check(w(texts[TEXT_SCOREHEADING] + texts[TEXT_MODIFIEDMARK]) <= width - 20, "heading");
        // The lap text is measured with a two-digit lap in place of "%1".
        check(w(replacetext(texts[TEXT_LAP], "%1", "99")) <= width - 20, "lap");
        // The last score, with seven digits, must stay in the left half with 20 pixels to spare.
        check(w(texts[TEXT_LASTSCORE] + "9999999") <= cx - 20, "last score");
        // The footer: left, centre and right do not meet.
        const int left = 10 + w(texts[TEXT_FOOTERLEFT]);
        // The centre text runs from centre0 to centre1, centred on cx.
        const int centre0 = cx - w(texts[TEXT_FOOTERCENTRE]) / 2, centre1 = centre0 + w(texts[TEXT_FOOTERCENTRE]);
        // Each gap between the three footer parts must be more than 10 pixels.
        check(left + 10 < centre0 && centre1 + 10 < width - 10 - w(texts[TEXT_FOOTERRIGHT]), "footer");
        // The help line stands left of a 12 x 12 board.
        check(10 + w(texts[TEXT_EDITORHELP]) < width / 2 - 6 * cellwidth, "help line");
        // The status bar: a long score before the level column, 25/25 before the time.
        check(hudx[0] + w(texts[TEXT_SCORE] + "9999999") < hudx[1], "score");
        check(hudx[1] + w(texts[TEXT_LEVEL] + "25/25") < hudx[2], "level");
        check(hudx[2] + w(texts[TEXT_TIME] + "999") <= width, "time");
        // The key screen: label, name and prompt columns.
        int labelwidth = 0, namewidth = 0;
        // The four key names follow one another from TEXT_KEYLEFT.
        for (int i = 0; i < 4; ++i) {
            labelwidth = std::max(labelwidth, w(texts[TEXT_KEYLEFT + i] + ":"));
            namewidth = std::max(namewidth, w(texts[TEXT_CURSORKEYS] + "(" + texts[TEXT_KEYLEFT + i] + ")"));
        }
        namewidth = std::max(namewidth, w(texts[TEXT_KEYPAD] + " 9"));
        // The widest label, a 10-pixel gap, two name columns, two character widths and the prompt
        // must fit side by side.
        check(labelwidth + 10 + 2 * namewidth + 2 * mainfont.maxwidth + w(texts[TEXT_KEYSPROMPT]) <= width,
              "key screen");
    };
    // English is checked first and German second, so the run ends on language 0.
    hl::at(200, [&] { pick(1); });
    hl::at(300, [&] { pick(0); });
    EXPECT_EQ(run.run(400), 0);
    // Checked after the run, because the limits above rest on an 800-pixel canvas and a font of
    // non-zero width.
    ASSERT_EQ(maincanvas.width, 800);
    ASSERT_GT(mainfont.maxwidth, 0);
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

// ---------------------------------------------------------------- the settings file

// The values the settings file reaches.
struct settingsvalues {
    float minspeed, maxspeed;
    int lives, possibility, stay, lifeevery, delay, rate, moon;
    float persecond;
    int perblock, listlength;
    float volume;
    // One red, green and blue triple for each piece.
    std::array<std::array<int, 3>, piececount> colours;
    std::size_t stars;
    // The defaulted comparison checks every member, floats exactly.
    bool operator==(const settingsvalues&) const = default;
};

// The braced list fills settingsvalues in member order.
settingsvalues takesettings() {
    return {starminspeed,      starmaxspeed,
            startlives,        wormholepossibility,
            game.wormholestay, lifeevery,
            maininput.repeatdelay, maininput.repeatinterval,
            showmoon,          game.scorepersecond,
            game.scoreperblock, levellistlength,
            plat::channelvolume(channels[0]), blockcolours,
            starfield.size()};
}

// What the start-up leaves when there is no settings file: the built-in
// values, key repeat after 300 ms every 50 ms, full volume, the start-up's
// block colours, 400 stars.
settingsvalues builtin() {
    // Starts from the values in place before the start-up and overrides those the start-up itself
    // sets; it must be called before run.
    settingsvalues v = takesettings();
    v.colours = {{{0, 0, 255}, {0, 255, 0}, {0, 255, 255}, {255, 0, 0}, {255, 0, 255}, {255, 255, 255}}};
    v.delay = 300;
    v.rate = 50;
    v.volume = 1.0f;
    v.stars = 400;
    return v;
}

// No settings file, the shipped one, and one past the size limit (read as
// none, whatever it says).
enum : int { INI_NONE, INI_SHIPPED, INI_TOOLARGE };

class settingsfile : public ::testing::TestWithParam<int> {};

TEST_P(settingsfile, changesnothingagainstnone) {
    scenario run;
    const std::string path = run.path("vaxobrisko.ini");
    if (GetParam() == INI_NONE) std::filesystem::remove(path);
    if (GetParam() == INI_TOOLARGE)
        writefile(path, "stars=5\nlives=9\n;" + std::string(static_cast<std::size_t>(settingsfilelimit), 'x') + "\n");
    // Computed before the run so that the start-up cannot change what is expected.
    const settingsvalues expected = builtin();  // before the start-up
    settingsvalues seen{};
    hl::at(200, [&] { seen = takesettings(); });
    EXPECT_EQ(run.run(300), 0);
    EXPECT_TRUE(seen == expected);
    EXPECT_EQ(seen.stars, 400u);
    // Spelled out as well, so that a failure names the value that moved.
    EXPECT_EQ(seen.lives, 3);
}

static std::string inicase(const ::testing::TestParamInfo<int>& info) {
    const char* const names[] = {"none", "shipped", "toolarge"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(settings, settingsfile, ::testing::Values(INI_NONE, INI_SHIPPED, INI_TOOLARGE), inicase);

TEST(settings, amoonlinealoneclearsthesky) {
    scenario run;
    // Only the moon is switched off; the test expects the star field to be empty too.
    writefile(run.path("vaxobrisko.ini"), "moon=0\r\n");
    // Starting values the snapshot must overwrite, so an untaken snapshot fails.
    int moon = -1;
    std::size_t stars = 1;
    hl::at(200, [&] {
        moon = showmoon;
        stars = starfield.size();
    });
    EXPECT_EQ(run.run(300), 0);
    EXPECT_EQ(moon, 0);
    EXPECT_EQ(stars, 0u);
}

TEST(settings, valuesreachtheirtargets) {
    scenario run;
    // "STARS" in capitals is still read, "$20" must give 32, and "rate=   20" with its spaces must
    // give 20.
    writefile(run.path("vaxobrisko.ini"),
              "STARS=50\nvolume=0.5\nscore per second=7.9\nscore per block=$20\nlives=%11\ndelay=500\n"
              "rate=   20\nwormhole stay=4\nuse block colors=1\n");
    settingsvalues seen{};
    // The built-in colours, taken before the start-up can change them.
    const auto colours = builtin().colours;
    hl::at(200, [&] { seen = takesettings(); });
    EXPECT_EQ(run.run(300), 0);
    EXPECT_EQ(seen.stars, 50u);
    // The volume reaches every channel, not only the first.
    for (plat::channel* ch : channels) EXPECT_EQ(plat::channelvolume(ch), 0.5f);
    // 7.9 is cut to 7.
    EXPECT_EQ(seen.persecond, 7.0f);
    EXPECT_EQ(seen.perblock, 32);
    EXPECT_EQ(seen.lives, 3);
    EXPECT_EQ(seen.delay, 500);
    EXPECT_EQ(seen.rate, 20);
    EXPECT_EQ(seen.stay, 4);
    // Taken from the block images: at least one differs from the built-in set.
    EXPECT_NE(seen.colours, colours);
    // Every colour taken from the images has 255 as its brightest component.
    for (const auto& c : seen.colours) EXPECT_EQ(std::max({c[0], c[1], c[2]}), 255);
}
