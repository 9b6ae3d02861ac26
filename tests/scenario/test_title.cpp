// The title screen through the main loop: its animation counted in ticks of
// the frame timer, its sounds, the typewriter over texts that change under
// it, the inputs that leave it, and its way back from play.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "intro.h"
#include "menus.h"
#include "test_rules.h"

namespace {

namespace hl = plat::headless;
using rules::soundname;

// One paint of the title: the state it began with (phase, and the ticks it
// saw) and the state it left, with the sounds it started.
struct titlepaint {
    int phasebefore = 0, seen = 0;
    int phase = 0, ticks = 0, line = 0, chars = 0, screen = 0;
    std::vector<std::string> sounds;
};

// Records every paint from start-up on. The pump runs between passes, so its
// last look before a paint is the state that paint starts from.
class titlewatch {
public:
    std::vector<titlepaint> paints;
    std::function<void()> onpump;  // more for the test to do between passes

    titlewatch() {
        plat::addfliphook(&titlewatch::onpaint, this, 1000);
        hl::onpump([this] {
            if (onpump) onpump();
            phase = intro.phase;
            ticks = intro.ticks;
        });
    }

    // Index of the first paint whose phase went from before to after; -1 none.
    int change(int before, int after) const {
        for (std::size_t i = 0; i < paints.size(); ++i)
            if (paints[i].phasebefore == before && paints[i].phase == after) return static_cast<int>(i);
        return -1;
    }

private:
    int phase = 0, ticks = 0, sounds = 0;

    static void onpaint(void* context) {
        auto* self = static_cast<titlewatch*>(context);
        titlepaint p;
        p.phasebefore = self->phase;
        p.seen = self->ticks;
        p.phase = intro.phase;
        p.ticks = intro.ticks;
        p.line = intro.line;
        p.chars = intro.chars;
        p.screen = screenstate;
        for (; self->sounds < plat::soundsplayed(); ++self->sounds)
            p.sounds.push_back(soundname(plat::soundplayed(self->sounds)));
        self->paints.push_back(p);
    }
};

using names = std::vector<std::string>;

}  // namespace

// Flights end at the paint that sees 50 ticks, pauses at the one that sees
// 51; the text is typed a step per 3 ticks, an empty line costing one step;
// the complete text stands until the paint that sees 901 ticks.
TEST(title, eachphasechangesanditssoundsatitstick) {
    scenario s;
    titlewatch w;
    hl::at(1, [] {
        darksky();
        intro.lines = {"ab", "", "ec"};
    });
    int zoomatstart = 0;
    hl::at(2, [&] { zoomatstart = plat::soundsplayed() > 0 && soundname(plat::soundplayed(0)) == "zoom"; });
    EXPECT_EQ(s.run(22000), 0);
    EXPECT_EQ(zoomatstart, 1);

    struct step {
        int before, after, seen;
        names sounds;
    };
    const step steps[] = {
        {INTRO_FLIGHT1, INTRO_FLIGHT2, 50, {"zoom"}},
        {INTRO_FLIGHT2, INTRO_FLIGHT3, 50, {"zoom"}},
        {INTRO_FLIGHT3, INTRO_PAUSE1, 50, {}},
        {INTRO_PAUSE1, INTRO_PAUSE2, 51, {"gameover"}},
        {INTRO_PAUSE2, INTRO_TYPING, 51, {}},
    };
    for (const step& st : steps) {
        const int i = w.change(st.before, st.after);
        ASSERT_GE(i, 0) << st.before;
        const titlepaint& p = w.paints[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.seen, st.seen) << st.before;
        EXPECT_EQ(p.ticks, 0) << st.before;
        EXPECT_EQ(p.sounds, st.sounds) << st.before;
        // The paint before it saw one tick less and changed nothing.
        EXPECT_EQ(w.paints[static_cast<std::size_t>(i - 1)].phase, st.before);
    }

    // The typing steps: the paints that saw 3 ticks, with what they left.
    struct typed {
        int line, chars;
        names sounds;
    };
    const typed expected[] = {
        {0, 1, {"time"}},  // "a" shown, "b" next
        {1, 0, {}},        // "ab" done; the empty line has nothing to type
        {2, 0, {}},        // the empty line took one step; "e" types silently
        {2, 1, {"time"}},  // "c"
        {0, 0, {"time"}},  // the end: line 0 again, whose "a" is looked up
    };
    std::vector<titlepaint> stepped;
    for (const titlepaint& p : w.paints) {
        if (p.phasebefore != INTRO_TYPING) continue;
        if (p.seen > 2) stepped.push_back(p);
        else EXPECT_TRUE(p.sounds.empty());
        EXPECT_LE(p.seen, 3);
    }
    ASSERT_EQ(stepped.size(), std::size(expected));
    for (std::size_t k = 0; k < stepped.size(); ++k) {
        EXPECT_EQ(stepped[k].seen, 3) << k;
        EXPECT_EQ(stepped[k].line, expected[k].line) << k;
        EXPECT_EQ(stepped[k].chars, expected[k].chars) << k;
        EXPECT_EQ(stepped[k].sounds, expected[k].sounds) << k;
    }
    EXPECT_EQ(stepped.back().phase, INTRO_COMPLETE);

    // The table follows at the paint that sees 901 ticks.
    int table = -1;
    for (std::size_t i = 0; i < w.paints.size() && table < 0; ++i)
        if (w.paints[i].screen == SCREEN_HIGHSCORES) table = static_cast<int>(i);
    ASSERT_GE(table, 0);
    EXPECT_EQ(w.paints[static_cast<std::size_t>(table)].seen, 901);
    EXPECT_EQ(w.paints[static_cast<std::size_t>(table)].phase, INTRO_COMPLETE);
    EXPECT_EQ(w.paints[static_cast<std::size_t>(table - 1)].screen, SCREEN_TITLE);
}

// A language change during the typing replaces the text under the
// typewriter: a shorter text, or none, ends the typing at the next step.
class titlelanguage : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(titlelanguage, changewhiletypingendsthetextatthenextstep) {
    const std::vector<std::string> replacement = GetParam();
    scenario s;
    titlewatch w;
    hl::at(1, [] {
        darksky();
        intro.lines = {"a", "b", "cdef"};
    });
    int replacedat = -1;
    w.onpump = [&] {
        if (replacedat < 0 && intro.phase == INTRO_TYPING && intro.line == 2 && intro.chars == 2) {
            intro.lines = replacement;
            replacedat = static_cast<int>(w.paints.size());
        }
    };
    EXPECT_EQ(s.run(8000), 0);
    ASSERT_GE(replacedat, 0);
    // The paints up to the next step draw what is left; that step ends the text.
    std::size_t i = static_cast<std::size_t>(replacedat);
    while (i < w.paints.size() && w.paints[i].phase == INTRO_TYPING) ++i;
    ASSERT_LT(i, w.paints.size());
    EXPECT_EQ(w.paints[i].seen, 3);
    EXPECT_EQ(w.paints[i].phase, INTRO_COMPLETE);
    EXPECT_EQ(w.paints[i].line, 0);
    // Line 0 again: its first character sounds, an empty text has none.
    EXPECT_EQ(w.paints[i].sounds, replacement.empty() ? names{} : names{"time"});
    EXPECT_EQ(intro.phase, INTRO_COMPLETE);
}

INSTANTIATE_TEST_SUITE_P(texts, titlelanguage,
                         ::testing::Values(std::vector<std::string>{"x"}, std::vector<std::string>{}),
                         [](const auto& info) { return info.param.empty() ? std::string("empty") : "shorter"; });

// Which inputs leave the title and the high-score screens, and where to.
struct startinput {
    const char* what;
    void (*script)(int ms);
    int screen;  // the screen after it
};

void PrintTo(const startinput& c, std::ostream* out) { *out << c.what; }

class titleinputs : public ::testing::TestWithParam<std::tuple<int, startinput>> {};

TEST_P(titleinputs, startagameortheeditorornothing) {
    const auto& [screen, input] = GetParam();
    scenario s;
    hl::at(1, [screen] {
        keys[0] = 65;  // A, for the left
        if (screen == SCREEN_HIGHSCORES) runcommand(CMD_HIGHSCORES);
    });
    input.script(100);
    int after = -1;
    hl::at(400, [&] { after = screenstate; });
    EXPECT_EQ(s.run(500), 0);
    EXPECT_EQ(after, input.screen == 0 ? screen : input.screen) << input.what;
}

const startinput startinputs[] = {
    {"space", [](int ms) { hl::presskey(ms, 32, 0, ' '); }, SCREEN_PLAY},
    {"enter", [](int ms) { hl::presskey(ms, 13); }, SCREEN_PLAY},
    {"left", [](int ms) { hl::presskey(ms, 37); }, SCREEN_PLAY},
    {"up", [](int ms) { hl::presskey(ms, 38); }, SCREEN_PLAY},
    {"right", [](int ms) { hl::presskey(ms, 39); }, SCREEN_PLAY},
    {"down", [](int ms) { hl::presskey(ms, 40); }, SCREEN_PLAY},
    {"assigned", [](int ms) { hl::presskey(ms, 65, 0, 'a'); }, SCREEN_PLAY},
    {"leftclick",
     [](int ms) {
         hl::mousedown(ms, 1, 200, 200);
         hl::mouseup(ms + 30, 1, 200, 200);
     },
     SCREEN_PLAY},
    {"rightclick",
     [](int ms) {
         hl::mousedown(ms, 2, 200, 200);
         hl::mouseup(ms + 30, 2, 200, 200);
     },
     SCREEN_EDITOR},
    {"middleclick",
     [](int ms) {
         hl::mousedown(ms, 3, 200, 200);
         hl::mouseup(ms + 30, 3, 200, 200);
     },
     0},
    {"otherkey", [](int ms) { hl::presskey(ms, 66, 0, 'b'); }, 0},
    // An assigned key of 0 would match every event that brings no key.
    {"keyzero",
     [](int ms) {
         hl::at(ms - 10, [] { keys[1] = 0; });
         hl::mousemove(ms, 300, 300);
         hl::keyup(ms + 10, 66);
     },
     0},
};

INSTANTIATE_TEST_SUITE_P(screens, titleinputs,
                         ::testing::Combine(::testing::Values(SCREEN_TITLE, SCREEN_HIGHSCORES),
                                            ::testing::ValuesIn(startinputs)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == SCREEN_TITLE ? "title_" : "table_") +
                                    std::get<1>(info.param).what;
                         });

// F1 during play goes back to the title, whose animation starts over.
TEST(title, fonefromplayrestartsthetitle) {
    scenario s;
    hl::at(1, [] { mainmenu.setstate(OPT_WARNENDGAME, 0); });
    hl::presskey(100, 32, 0, ' ');
    int inplay = -1, zooms = 0;
    hl::at(2000, [&] {
        inplay = screenstate;
        zooms = plat::soundsplayed();
    });
    hl::presskey(2100, 112);
    int screen = -1, phase = -1, newsounds = -1;
    std::string sound;
    hl::at(2150, [&] {
        screen = screenstate;
        phase = intro.phase;
        newsounds = plat::soundsplayed() - zooms;
        sound = soundname(plat::lastsoundplayed());
    });
    EXPECT_EQ(s.run(2200), 0);
    EXPECT_EQ(inplay, SCREEN_PLAY);
    EXPECT_EQ(screen, SCREEN_TITLE);
    EXPECT_EQ(phase, INTRO_FLIGHT1);
    EXPECT_GE(newsounds, 1);
    EXPECT_EQ(sound, "zoom");
}
