// The platform core: event queue, timers, hot keys, random generator, paths,
// streams and files. Runs on the headless backend (virtual clock).

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/files.h"
#include "platform/gui.h"
#include "platform/headless.h"
#include "../ordinaryuser.h"

namespace {

plat::event ev(int id, const void* source, int data = 0, int x = 0, int y = 0) {
    plat::event e;
    e.id = id;
    e.source = source;
    e.data = data;
    e.x = x;
    e.y = y;
    return e;
}

int srcA, srcB;

// ---------------------------------------------------------------- queue

TEST(EventQueue, SystemEventsOfTakeOverIdsReplaceTheWaitingOneOfTheSameSource) {
    for (int id : {plat::EV_MOUSEMOVE, plat::EV_TIMERTICK, plat::EV_GADGETPAINT, plat::EV_WINDOWMOVE,
                   plat::EV_WINDOWSIZE}) {
        plat::clearevents();
        plat::emitevent(ev(id, &srcA, 1, 10, 20));
        plat::emitevent(ev(plat::EV_KEYDOWN, &srcA, 65));
        plat::emitevent(ev(id, &srcB, 2));
        plat::event newer = ev(id, &srcA, 3, 30, 40);
        newer.mods = 2;
        newer.extra = &srcB;
        plat::emitevent(newer);
        ASSERT_EQ(plat::queuedevents(), 3) << std::hex << id;
        const plat::event& first = plat::queuedevent(0);
        EXPECT_EQ(first.id, id);
        EXPECT_EQ(first.source, &srcA);
        EXPECT_EQ(first.data, 3);
        EXPECT_EQ(first.mods, 2);
        EXPECT_EQ(first.x, 30);
        EXPECT_EQ(first.y, 40);
        EXPECT_EQ(first.extra, &srcB);
        EXPECT_EQ(plat::queuedevent(2).data, 2);  // the other source keeps its own
    }
}

TEST(EventQueue, OtherIdsAndProgramPostsAreAlwaysAppended) {
    plat::clearevents();
    for (int id : {plat::EV_KEYDOWN, plat::EV_MOUSEDOWN, plat::EV_MOUSEWHEEL, plat::EV_WINDOWCLOSE,
                   plat::EV_WINDOWACTIVATE, plat::EV_MENUACTION}) {
        plat::emitevent(ev(id, &srcA, 1));
        plat::emitevent(ev(id, &srcA, 2));
    }
    EXPECT_EQ(plat::queuedevents(), 12);
    plat::clearevents();
    plat::postevent(ev(plat::EV_MOUSEMOVE, &srcA, 1));
    plat::postevent(ev(plat::EV_MOUSEMOVE, &srcA, 2));
    plat::emitevent(ev(plat::EV_TIMERTICK, &srcA, 3));
    plat::postevent(ev(plat::EV_TIMERTICK, &srcA, 4));
    EXPECT_EQ(plat::queuedevents(), 4);
    // A system event may still take over a posted one that waits.
    plat::emitevent(ev(plat::EV_MOUSEMOVE, &srcA, 5));
    EXPECT_EQ(plat::queuedevents(), 4);
    EXPECT_EQ(plat::queuedevent(0).data, 5);
}

TEST(EventQueue, HoldsAtMost255AndLosesWhatComesAfter) {
    plat::clearevents();
    for (int i = 0; i < 300; ++i) plat::postevent(ev(plat::EV_KEYDOWN, nullptr, i));
    ASSERT_EQ(plat::queuedevents(), plat::MAXQUEUE);
    EXPECT_EQ(plat::queuedevent(254).data, 254);
    plat::emitevent(ev(plat::EV_KEYUP, nullptr, 1));
    EXPECT_EQ(plat::queuedevents(), 255);
    EXPECT_EQ(plat::pollevent(), plat::EV_KEYDOWN);
    EXPECT_EQ(plat::currentevent().data, 0);
    plat::postevent(ev(plat::EV_KEYUP, nullptr, 7));
    EXPECT_EQ(plat::queuedevent(254).id, plat::EV_KEYUP);
}

TEST(EventQueue, RemovesAllOfAnIdOrTheOldest) {
    plat::clearevents();
    int ids[] = {0x401, 0x403, 0x401, 0x201, 0x401};
    for (int i = 0; i < 5; ++i) plat::postevent(ev(ids[i], nullptr, i));
    EXPECT_TRUE(plat::removefirstevent(0x401));
    ASSERT_EQ(plat::queuedevents(), 4);
    EXPECT_EQ(plat::queuedevent(0).id, 0x403);
    EXPECT_EQ(plat::queuedevent(1).data, 2);
    EXPECT_FALSE(plat::removefirstevent(0x8001));
    plat::flushevents(0x401);
    ASSERT_EQ(plat::queuedevents(), 2);
    EXPECT_EQ(plat::queuedevent(0).id, 0x403);
    EXPECT_EQ(plat::queuedevent(1).id, 0x201);
}

TEST(EventQueue, PollTakesTheOldestAndPumpsOnceWhenEmpty) {
    plat::clearevents();
    plat::postevent(ev(plat::EV_KEYDOWN, &srcA, 1));
    plat::postevent(ev(plat::EV_KEYUP, &srcA, 2));
    EXPECT_EQ(plat::pollevent(), plat::EV_KEYDOWN);
    EXPECT_EQ(plat::currentevent().data, 1);
    EXPECT_EQ(plat::pollevent(), plat::EV_KEYUP);
    // Empty: one pump pass delivers the due scripted input.
    plat::headless::keydown(plat::millisecs(), 65);
    EXPECT_EQ(plat::pollevent(), plat::EV_KEYDOWN);
    EXPECT_EQ(plat::currentevent().data, 65);
    int pumps = 0;
    plat::headless::onpump([&] { ++pumps; });
    EXPECT_EQ(plat::pollevent(), 0);
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(plat::currentevent().source, nullptr);
    plat::headless::onpump(nullptr);
}

// What the system side reported held and not released comes back as releases,
// to the same source; program posts (key repeats) hold nothing.
TEST(EventQueue, ReleasesWhatTheSystemReportedHeld) {
    plat::clearevents();
    plat::emitevent(ev(plat::EV_KEYDOWN, &srcA, 37));
    plat::emitevent(ev(plat::EV_KEYDOWN, &srcA, 38));
    plat::emitevent(ev(plat::EV_KEYUP, &srcA, 38));
    plat::postevent(ev(plat::EV_KEYDOWN, &srcA, 39));
    plat::emitevent(ev(plat::EV_MOUSEDOWN, &srcA, 1, 3, 4));
    plat::emitevent(ev(plat::EV_MOUSEMOVE, &srcA, 0, 5, 6));
    plat::emitevent(ev(plat::EV_MOUSEDOWN, &srcB, 3, 1, 1));
    plat::emitevent(ev(plat::EV_MOUSEDOWN, &srcB, 2, 1, 1));
    plat::emitevent(ev(plat::EV_MOUSEUP, &srcB, 3, 1, 1));
    while (plat::queuedevents() > 0) plat::pollevent();

    plat::releaseheldinput(false);  // the keys only
    ASSERT_EQ(plat::queuedevents(), 1);
    EXPECT_EQ(plat::queuedevent(0).id, plat::EV_KEYUP);
    EXPECT_EQ(plat::queuedevent(0).source, &srcA);
    EXPECT_EQ(plat::queuedevent(0).data, 37);
    EXPECT_EQ(plat::queuedevent(0).mods, 0);
    plat::pollevent();

    plat::releaseheldinput(true);
    ASSERT_EQ(plat::queuedevents(), 2);
    const plat::event a = plat::queuedevent(0), b = plat::queuedevent(1);
    EXPECT_EQ(a.id, plat::EV_MOUSEUP);
    EXPECT_EQ(a.source, &srcA);
    EXPECT_EQ(a.data, 1);
    EXPECT_EQ(a.x, 5);  // the pointer's last place
    EXPECT_EQ(a.y, 6);
    EXPECT_EQ(b.id, plat::EV_MOUSEUP);
    EXPECT_EQ(b.source, &srcB);
    EXPECT_EQ(b.data, 2);
    plat::clearevents();
    plat::releaseheldinput(true);  // released once only
    EXPECT_EQ(plat::queuedevents(), 0);
}

// ---------------------------------------------------------------- timers

TEST(Timers, PeriodIsTheTruncatedMillisecondCount) {
    struct {
        double hz;
        int period;
    } cases[] = {{60.0, 16}, {1.0, 1000}, {2.5, 400}, {1000.0, 1}, {3000.0, 0}, {0.0, 0}, {-5.0, 0}};
    for (const auto& c : cases) EXPECT_EQ(plat::timerperiod(plat::createtimer(c.hz)), c.period) << c.hz;
}

// The waiting tick events of one timer (other tests' timers may tick too
// when the tests share a process).
std::vector<int> ticksof(const plat::timer* t) {
    std::vector<int> data;
    for (int i = 0; i < plat::queuedevents(); ++i) {
        const plat::event& e = plat::queuedevent(i);
        if (e.source == t) {
            EXPECT_EQ(e.id, plat::EV_TIMERTICK);
            data.push_back(e.data);
        }
    }
    return data;
}

TEST(Timers, ExpiriesAreCountedOnlyInThePumpAndLeaveOneEvent) {
    plat::headless::setclock(1000);
    plat::clearevents();
    plat::timer* t = plat::createtimer(60.0);
    plat::delay(15);
    plat::pumptimers();
    EXPECT_EQ(plat::timerticks(t), 0);
    EXPECT_EQ(ticksof(t), std::vector<int>{});
    plat::delay(1);
    EXPECT_EQ(plat::timerticks(t), 0);  // not counted until the pump runs
    plat::pumptimers();
    EXPECT_EQ(plat::timerticks(t), 1);
    EXPECT_EQ(ticksof(t), std::vector<int>{1});
    // Piled up: 100 ms more hold six expiries (112 ms of 116), one waiting event.
    plat::delay(100);
    plat::pumptimers();
    EXPECT_EQ(plat::timerticks(t), 7);
    EXPECT_EQ(ticksof(t), std::vector<int>{7});
    // The phase is kept: the next expiry is at 8 * 16 ms after the start.
    plat::delay(11);
    plat::pumptimers();
    EXPECT_EQ(plat::timerticks(t), 7);
    plat::delay(1);
    plat::pumptimers();
    EXPECT_EQ(plat::timerticks(t), 8);
    // Once taken, the next tick queues a fresh event.
    plat::clearevents();
    plat::delay(16);
    plat::pumptimers();
    EXPECT_EQ(ticksof(t), std::vector<int>{9});
}

TEST(Timers, OneHertzAndSixtyHertzOverTenSeconds) {
    plat::headless::setclock(0);
    plat::clearevents();
    plat::timer* second = plat::createtimer(1.0);
    plat::timer* frame = plat::createtimer(60.0);
    for (int ms = 0; ms < 10000; ++ms) {
        plat::delay(1);
        plat::pumpmessages();
    }
    EXPECT_EQ(plat::timerticks(second), 10);
    EXPECT_EQ(plat::timerticks(frame), 625);  // 62.5 per second at 16 ms
    EXPECT_EQ(ticksof(second), std::vector<int>{10});  // one waiting event per timer
    EXPECT_EQ(ticksof(frame), std::vector<int>{625});
}

TEST(Timers, CountAcrossTheWrapOfTheClock) {
    plat::headless::setclock(-10);  // 0xFFFFFFF6
    plat::clearevents();
    plat::timer* t = plat::createtimer(60.0);
    plat::delay(40);
    plat::pumptimers();
    EXPECT_EQ(plat::millisecs(), 30);
    EXPECT_EQ(plat::timerticks(t), 2);
}

// ---------------------------------------------------------------- frame hooks

std::vector<int> hookorder;
void hook(void* context) { hookorder.push_back(*static_cast<int*>(context)); }

TEST(FrameHooks, RunLowerPriorityFirstAndInOrderOfAddition) {
    static int a = 1, b = 2, c = 3;
    plat::addfliphook(hook, &a, 5);
    plat::addfliphook(hook, &b, 0);
    plat::addfliphook(hook, &c, 5);
    plat::runfliphooks();
    EXPECT_EQ(hookorder, (std::vector<int>{2, 1, 3}));
}

// ---------------------------------------------------------------- hot keys

TEST(HotKeys, NeedTheExactMaskAndFireOnTheFirstKeyDownOnly) {
    plat::clearevents();
    plat::clearhotkeys();
    plat::sethotkey(68, plat::MOD_CTRL, ev(plat::EV_MENUACTION, nullptr, 9));
    EXPECT_FALSE(plat::matchhotkey(68, 0, false));
    EXPECT_FALSE(plat::matchhotkey(68, plat::MOD_CTRL | plat::MOD_SHIFT, false));
    EXPECT_FALSE(plat::matchhotkey(68, plat::MOD_CTRL | plat::MOD_SUPER, false));
    EXPECT_EQ(plat::queuedevents(), 0);
    EXPECT_TRUE(plat::matchhotkey(68, plat::MOD_CTRL, false));
    ASSERT_EQ(plat::queuedevents(), 1);
    EXPECT_EQ(plat::queuedevent(0).id, plat::EV_MENUACTION);
    EXPECT_EQ(plat::queuedevent(0).data, 9);
    // The system's repeats of the held key are swallowed without firing.
    EXPECT_TRUE(plat::matchhotkey(68, plat::MOD_CTRL, true));
    EXPECT_EQ(plat::queuedevents(), 1);
    // A repeat of a key that was no hot key press is not ours.
    EXPECT_FALSE(plat::matchhotkey(69, plat::MOD_CTRL, true));
}

TEST(HotKeys, SwallowTheKeyUpAndTheCharacterOfThePress) {
    plat::clearevents();
    plat::clearhotkeys();
    plat::sethotkey(88, plat::MOD_ALT, ev(plat::EV_WINDOWCLOSE, &srcA));
    EXPECT_FALSE(plat::hotkeyswallowschar());
    EXPECT_FALSE(plat::hotkeyswallowsup(88));
    ASSERT_TRUE(plat::matchhotkey(88, plat::MOD_ALT, false));
    EXPECT_TRUE(plat::hotkeyswallowschar());
    EXPECT_FALSE(plat::hotkeyswallowschar());  // only the one character
    EXPECT_FALSE(plat::hotkeyswallowsup(65));
    EXPECT_TRUE(plat::hotkeyswallowsup(88));
    EXPECT_FALSE(plat::hotkeyswallowsup(88));
    // A press without a character does not eat the next key's character.
    ASSERT_TRUE(plat::matchhotkey(88, plat::MOD_ALT, false));
    EXPECT_TRUE(plat::hotkeyswallowsup(88));
    EXPECT_FALSE(plat::hotkeyswallowschar());
    ASSERT_TRUE(plat::matchhotkey(88, plat::MOD_ALT, false));
    EXPECT_FALSE(plat::matchhotkey(65, 0, false));
    EXPECT_FALSE(plat::hotkeyswallowschar());
}

TEST(HotKeys, ALaterRegistrationReplacesTheEarlier) {
    plat::clearevents();
    plat::clearhotkeys();
    plat::sethotkey(27, 0, ev(plat::EV_MENUACTION, nullptr, 1));
    plat::sethotkey(27, plat::MOD_SHIFT, ev(plat::EV_MENUACTION, nullptr, 2));
    plat::sethotkey(27, 0, ev(plat::EV_MENUACTION, nullptr, 255));
    ASSERT_TRUE(plat::matchhotkey(27, 0, false));
    ASSERT_EQ(plat::queuedevents(), 1);
    EXPECT_EQ(plat::queuedevent(0).data, 255);
}

TEST(HotKeys, Labels) {
    struct {
        int key, mods;
        const char* label;
    } cases[] = {{119, 0, "F8"},        {112, 0, "F1"},           {123, 0, "F12"},
                 {27, 0, "Esc"},        {68, 2, "Ctrl+D"},        {48, 0, "0"},
                 {90, 7, "Shift+Ctrl+Alt+Z"}, {88, 4, "Alt+X"}, {57, 1, "Shift+9"}};
    for (const auto& c : cases) EXPECT_EQ(plat::hotkeylabel(c.key, c.mods), c.label);
}

// ---------------------------------------------------------------- code page

TEST(CodePage, TextBecomesUtf8AsWindows1252ShowsIt) {
    struct {
        const char* text;
        const char* utf8;
    } cases[] = {
        {"Spiel", "Spiel"},
        {"l\xF6schen", "l\xC3\xB6schen"},                // Latin-1 letters
        {"Fenstergr\xF6\xDF" "e", "Fenstergr\xC3\xB6\xC3\x9F" "e"},
        {"\x80 5", "\xE2\x82\xAC 5"},                   // the euro sign
        {"\x84Hallo\x93", "\xE2\x80\x9EHallo\xE2\x80\x9C"},  // German quotes
        {"a\x96" "b", "a\xE2\x80\x93" "b"},             // en dash
        {"\x9F", "\xC5\xB8"},                            // Y with diaeresis
        {"\x81\x8D", "\xC2\x81\xC2\x8D"},             // codes the page leaves free
        {"\xFF", "\xC3\xBF"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::utf8oftext(c.text), c.utf8) << c.text;
}

TEST(CodePage, EveryCharacterComesBackFromItsUnicode) {
    for (int c = 1; c < 256; ++c)
        EXPECT_EQ(plat::charofunicode(plat::unicodeofchar(static_cast<unsigned char>(c))), c) << c;
    // Typed characters the page does not have give none.
    EXPECT_EQ(plat::charofunicode(0x20AC), 0x80);
    EXPECT_EQ(plat::charofunicode(0x0100), 0);
    EXPECT_EQ(plat::charofunicode(0x4E2D), 0);
}

// Names from the system come as UTF-8, or as any bytes: each character the
// page has becomes that character, one it lacks one stand-in, and a byte of
// no whole character stays one character.
TEST(CodePage, SystemNamesBecomeTheGamesCharacters) {
    struct {
        const char* utf8;
        const char* text;
    } cases[] = {
        {"", ""},
        {"Default.lvl", "Default.lvl"},
        {"pr\xC3\xBC" "fung", "pr\xFC" "fung"},
        {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "\xE4\xF6\xFC\xDF"},  // ä ö ü ß
        {"\xC3\x84\xC3\x96\xC3\x9C", "\xC4\xD6\xDC"},               // Ä Ö Ü
        {"\xE2\x82\xAC \xC5\x93", "\x80 \x9C"},                        // euro sign, oe: in 0x80..0x9F
        {"\xC2\x81", "\x81"},                                          // a code the page leaves free
        {"\xD0\xB4\xD0\xB0.lvl", "??.lvl"},                            // Cyrillic: one stand-in each
        {"\xE4\xB8\xAD", "?"},                                         // Chinese
        {"x\xF0\x9F\x98\x80y", "x?y"},                                  // four bytes, one emoji
        {"\xC2\x85", "?"},                                              // a control the page lacks
        {"\xE4\xF6\xFC.lvl", "\xE4\xF6\xFC.lvl"},                        // Latin-1 bytes, not UTF-8
        {"a\xC3", "a\xC3"},                                             // cut off at the end
        {"\xF0\x9F\x98", "\xF0\x9F\x98"},
        {"\xC3\xBC\xE2\x82" "b", "\xFC\xE2\x82" "b"},                     // cut off inside the name
        {"\x80\xBF", "\x80\xBF"},                                       // continuation bytes alone
        {"\xC0\xAF \xE0\x80\xAF", "\xC0\xAF \xE0\x80\xAF"},              // overlong forms
        {"\xED\xA0\x80", "\xED\xA0\x80"},                               // a surrogate
        {"\xF4\x90\x80\x80 \xFF", "\xF4\x90\x80\x80 \xFF"},              // beyond Unicode, never UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(plat::textofutf8(c.utf8), c.text) << c.utf8;
    // What the game hands the system comes back as it was.
    for (int c = 1; c < 256; ++c) {
        const std::string text(1, static_cast<char>(c));
        EXPECT_EQ(plat::textofutf8(plat::utf8oftext(text)), text) << c;
    }
}

// ---------------------------------------------------------------- random

TEST(Random, FollowsTheMinimalStandardSequence) {
    plat::seedrnd(1);
    // x1 = 48271, x2 = 182605794, x3 = 1291394886: u = x / 2147483647.
    EXPECT_DOUBLE_EQ(plat::rnd(0, 2147483647.0), 48271.0);
    EXPECT_DOUBLE_EQ(plat::rnd(0, 2147483647.0), 182605794.0);
    EXPECT_DOUBLE_EQ(plat::rnd(0, 1), 1291394886.0 / 2147483647.0);
    // The same as the standard library's minstd_rand from any seed.
    plat::seedrnd(123456789);
    std::minstd_rand ref(123456789);
    for (int i = 0; i < 1000; ++i) ASSERT_DOUBLE_EQ(plat::rnd(0, 2147483647.0), static_cast<double>(ref()));
    EXPECT_EQ(plat::rndseed(), 123456789);
}

TEST(Random, IntsIncludeBothBoundsAndRealsStayBelowHigh) {
    plat::seedrnd(42);
    int seen[7] = {};
    for (int i = 0; i < 5000; ++i) {
        int v = plat::rand(-2, 4);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 4);
        seen[v + 2]++;
        double r = plat::rnd(3.0, 5.0);
        ASSERT_GE(r, 3.0);
        ASSERT_LT(r, 5.0);
    }
    for (int n : seen) EXPECT_GT(n, 500);
    EXPECT_EQ(plat::rand(7, 7), 7);
    int wide = plat::rand(-2147483647 - 1, 2147483647);  // no overflow on the widest range
    (void)wide;
    // The drawn int is lo + trunc(u * (hi - lo + 1)).
    plat::seedrnd(1);
    EXPECT_EQ(plat::rand(0, 99999), static_cast<int>(48271.0 / 2147483647.0 * 100000));
}

TEST(Random, SeedZeroAndMultiplesOfTheModulusDoNotStall) {
    for (int seed : {0, 2147483647, -2147483647}) {
        plat::seedrnd(seed);
        double a = plat::rnd(0, 1), b = plat::rnd(0, 1);
        EXPECT_GT(a, 0.0) << seed;
        EXPECT_NE(a, b) << seed;
    }
    plat::seedrnd(0);
    double zero = plat::rnd(0, 1);
    plat::seedrnd(1);
    EXPECT_EQ(plat::rnd(0, 1), zero);  // 0 maps to 1
    plat::seedrnd(-1);                 // negative seeds land in range too
    EXPECT_GT(plat::rnd(0, 1), 0.0);
}

// ---------------------------------------------------------------- paths

TEST(Paths, BackslashesAndSlashesConvert) {
    EXPECT_EQ(plat::ospath("levels\\Default.lvl"), "levels/Default.lvl");
    EXPECT_EQ(plat::ospath("data\\piece 1.png"), "data/piece 1.png");
    EXPECT_EQ(plat::gamepath("/home/x/levels/"), "\\home\\x\\levels\\");
    EXPECT_EQ(plat::gamepath(plat::ospath("a\\b\\c")), "a\\b\\c");
    EXPECT_EQ(plat::ospath(""), "");
}

// A backslash inside a system name would come back from a game path as a
// folder separator: such a path does not fit and is refused where it comes in.
TEST(Paths, ANameWithABackslashDoesNotFitAGamePath) {
    struct row {
        const char* os;
        bool fits;
    };
    const row rows[] = {{"/tmp/sub/x.keb", true}, {"x.keb", true},           {"", true},
                        {"/tmp/sub\\x.keb", false}, {"/tmp/a\\b/x.keb", false}, {"\\", false}};
    for (const row& r : rows) {
        EXPECT_EQ(plat::fitsgamepath(r.os), r.fits) << r.os;
        if (r.fits) {
            EXPECT_EQ(plat::ospath(plat::gamepath(r.os)), r.os);
        }
    }
}

// Messages show paths as the desktop writes them.
TEST(Paths, ShownPathsAreInTheSystemsForm) {
    EXPECT_EQ(plat::shownpath("\\tmp\\x.lvl"), "/tmp/x.lvl");
    EXPECT_EQ(plat::shownpath("levels\\Default.lvl"), "levels/Default.lvl");
    EXPECT_EQ(plat::shownpath(""), "");
    // In the game's characters, for the font and for the boxes that convert them.
    EXPECT_EQ(plat::shownpath("\\tmp\\Pr\xC3\xBC" "fungen\\\xC3\xA4.lvl"), "/tmp/Pr\xFC" "fungen/\xE4.lvl");
}

// ---------------------------------------------------------------- files

// A fresh folder under the temporary directory, entered for the test.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        home = here;
        char tmpl[] = "/tmp/vbcoreXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        if (!home.empty()) {
            EXPECT_EQ(chdir(home.c_str()), 0);
        }
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    static std::string slurp(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void put(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary);
        out << bytes;
    }
    std::string dir, home;
};

TEST(Streams, ReadOperationsAndReadingPastTheEnd) {
    const unsigned char bytes[] = {0x2A, 0x78, 0x56, 0x34, 0x12, 'a', 'b', 0xFF, 0xFF, 0xFF};
    plat::memstream s(bytes, sizeof bytes);
    EXPECT_EQ(s.readbyte(), 0x2A);
    EXPECT_EQ(s.readint(), 0x12345678);
    EXPECT_EQ(s.readstring(2), "ab");
    EXPECT_FALSE(s.eof());
    EXPECT_EQ(s.remaining(), 3);
    // Three bytes left: the int gets zero high bytes.
    EXPECT_EQ(s.readint(), 0x00FFFFFF);
    EXPECT_TRUE(s.eof());
    EXPECT_EQ(s.remaining(), 0);
    EXPECT_EQ(s.readbyte(), 0);
    EXPECT_EQ(s.readint(), 0);
    EXPECT_EQ(s.readstring(3), std::string(3, '\0'));
    EXPECT_EQ(s.readstring(0), "");
    EXPECT_EQ(s.readstring(-5), "");
    EXPECT_EQ(s.readline(), "");
    ASSERT_TRUE(s.seek(1));
    EXPECT_EQ(s.readstring(6), std::string("\x78\x56\x34\x12" "ab", 6));
    EXPECT_EQ(s.readstring(5), std::string("\xFF\xFF\xFF\0\0", 5));  // zero-filled
    plat::memstream neg;
    neg.writeint(-2);
    neg.seek(0);
    EXPECT_EQ(neg.readint(), -2);
    EXPECT_FALSE(neg.seek(5));
    EXPECT_FALSE(neg.seek(-1));
}

TEST(Streams, LinesEndAtLfNulOrTheEndAndDropCr) {
    const std::string text = std::string("one\r\ntwo\nth\rree\0four\n\nlast", 27);
    plat::memstream s(text.data(), text.size());
    const char* expected[] = {"one", "two", "three", "four", "", "last", "", ""};
    for (const char* line : expected) EXPECT_EQ(s.readline(), line);
}

TEST(Streams, WriteOperations) {
    plat::memstream s;
    s.writebyte(0x1FF);
    s.writeint(-2);
    s.writestring("ab");
    s.writeline("x");
    s.writeline("");
    const std::vector<std::uint8_t> expected = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b', 'x', 13, 10, 13, 10};
    EXPECT_EQ(s.bytes(), expected);
    EXPECT_FALSE(s.failed());
    // Writing inside overwrites, at the end extends.
    ASSERT_TRUE(s.seek(5));
    s.writestring("AB");
    s.seek(12);
    s.writebyte(7);
    EXPECT_EQ(s.size(), 13);
    EXPECT_EQ(s.bytes()[5], 'A');
    EXPECT_EQ(s.bytes()[12], 7);
}

TEST_F(FilesTest, WriteThenReadAFile) {
    {
        auto out = plat::openwrite("sub.txt");
        ASSERT_TRUE(out);
        out->writeline("Hallo");
        out->writeint(300);
        out->writebyte(9);
        EXPECT_EQ(out->size(), 12);
        EXPECT_TRUE(out->flush());
    }
    EXPECT_EQ(slurp("sub.txt"), std::string("Hallo\r\n\x2c\x01\0\0\x09", 12));
    EXPECT_EQ(plat::filesize("sub.txt"), 12);
    auto in = plat::openread("sub.txt");
    ASSERT_TRUE(in);
    EXPECT_EQ(in->size(), 12);
    EXPECT_EQ(in->readline(), "Hallo");
    EXPECT_EQ(in->readint(), 300);
    EXPECT_EQ(in->readbyte(), 9);
    EXPECT_TRUE(in->eof());
    EXPECT_EQ(in->readbyte(), 0);
    EXPECT_EQ(in->readint(), 0);
    EXPECT_EQ(in->readline(), "");
    ASSERT_TRUE(in->seek(2));
    EXPECT_EQ(in->readstring(3), "llo");
    EXPECT_EQ(in->position(), 5);
    // A read-only stream records a write as failed.
    EXPECT_FALSE(in->failed());
    in->writebyte(1);
    EXPECT_TRUE(in->failed());
}

TEST_F(FilesTest, ReadWriteKeepsTheContentsAndPatchesInPlace) {
    put("scores.bin", "0123456789");
    auto rw = plat::openreadwrite("scores.bin");
    ASSERT_TRUE(rw);
    EXPECT_EQ(rw->size(), 10);
    EXPECT_EQ(rw->readbyte(), '0');
    rw->writestring("ab");  // right after the read
    ASSERT_TRUE(rw->seek(8));
    EXPECT_EQ(rw->readbyte(), '8');
    rw->writestring("XYZ");
    EXPECT_EQ(rw->size(), 12);
    ASSERT_TRUE(rw->seek(1));
    EXPECT_EQ(rw->readstring(2), "ab");
    rw.reset();
    EXPECT_EQ(slurp("scores.bin"), "0ab345678XYZ");
    EXPECT_FALSE(plat::openreadwrite("absent.bin"));
}

TEST_F(FilesTest, OpenRefusesMissingFilesAndFolders) {
    mkdir("folder", 0777);
    EXPECT_FALSE(plat::openread("absent"));
    EXPECT_FALSE(plat::openread("folder"));
    EXPECT_FALSE(plat::openwrite("folder"));
    EXPECT_FALSE(plat::openwrite("nofolder\\x.txt"));
    ASSERT_EQ(mkfifo("pipe", 0666), 0);
    EXPECT_FALSE(plat::openread("pipe"));  // never blocks on a special file
}

// Lowers the file size limit for one test, so that writes fail part-way.
class SizeLimit {
public:
    explicit SizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lim = saved_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~SizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

TEST_F(FilesTest, WriteFailuresAreRecordedAndAFailedCommitKeepsTheOldFile) {
    put("game.cfg", "old contents");
    SizeLimit limit(100);
    {
        auto out = plat::openwrite("big.bin");
        ASSERT_TRUE(out);
        out->writestring(std::string(50, 'a'));
        EXPECT_TRUE(out->flush());
        out->writestring(std::string(100000, 'b'));
        out->flush();
        EXPECT_TRUE(out->failed());
    }
    {
        plat::atomicfile f("game.cfg");
        ASSERT_NE(f.out(), nullptr);
        for (int i = 0; i < 1000; ++i) f.out()->writeline("a line of the configuration");
        EXPECT_FALSE(f.commit());
    }
    EXPECT_EQ(slurp("game.cfg"), "old contents");
}

TEST_F(FilesTest, GamePathsOpenSystemPaths) {
    mkdir("levels", 0777);
    put("levels/Default.lvl", "L");
    EXPECT_EQ(plat::filetype("levels\\Default.lvl"), 1);
    EXPECT_EQ(plat::filetype("levels"), 2);
    EXPECT_EQ(plat::filetype("levels\\"), 2);
    EXPECT_EQ(plat::filetype("nothing"), 0);
    auto in = plat::openread("levels\\Default.lvl");
    ASSERT_TRUE(in);
    EXPECT_EQ(in->readbyte(), 'L');
    EXPECT_EQ(plat::filesize("levels"), -1);
    EXPECT_EQ(plat::filesize("nothing"), -1);
}

TEST_F(FilesTest, DeleteRenameAndDirectories) {
    put("a.keb", "1");
    EXPECT_TRUE(plat::renamefile("a.keb", "b.keb"));
    EXPECT_EQ(plat::filetype("a.keb"), 0);
    EXPECT_EQ(slurp("b.keb"), "1");
    EXPECT_FALSE(plat::renamefile("a.keb", "c.keb"));
    EXPECT_TRUE(plat::deletefile("b.keb"));
    EXPECT_FALSE(plat::deletefile("b.keb"));
    mkdir("sub", 0777);
    const std::string here = plat::currentdirectory();
    EXPECT_EQ(here, plat::gamepath(dir));
    EXPECT_EQ(here.find('/'), std::string::npos);
    EXPECT_TRUE(plat::changedirectory("sub"));
    EXPECT_EQ(plat::currentdirectory(), here + "\\sub");
    EXPECT_TRUE(plat::changedirectory(here));  // a backslash path back
    EXPECT_EQ(plat::currentdirectory(), here);
    EXPECT_FALSE(plat::changedirectory("nowhere"));
    // A folder whose name holds a backslash cannot be told as a game path.
    ASSERT_EQ(mkdir("a\\b", 0777), 0);
    ASSERT_EQ(chdir("a\\b"), 0);
    EXPECT_EQ(plat::currentdirectory(), "");
}

TEST_F(FilesTest, ReadWholeFileWithinTheLimit) {
    put("f.bin", std::string(1000, 'x'));
    std::vector<std::uint8_t> data{1, 2, 3};
    EXPECT_TRUE(plat::readwholefile("f.bin", data, 1000));
    EXPECT_EQ(data.size(), 1000u);
    EXPECT_FALSE(plat::readwholefile("f.bin", data, 999));
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(plat::readwholefile("absent", data, 1000));
    put("empty", "");
    EXPECT_TRUE(plat::readwholefile("empty", data, 0));
}

TEST_F(FilesTest, AtomicFileReplacesOnlyOnCommit) {
    put("game.cfg", "old");
    chmod("game.cfg", 0640);
    {
        plat::atomicfile f("game.cfg");
        ASSERT_NE(f.out(), nullptr);
        f.out()->writestring("half");
        // No commit: the old file stays, the temporary file goes.
    }
    EXPECT_EQ(slurp("game.cfg"), "old");
    auto listing = [] {
        std::vector<std::string> names;
        for (FILE* p = popen("ls -A", "r"); p;) {
            char line[256];
            if (!fgets(line, sizeof line, p)) {
                pclose(p);
                break;
            }
            names.push_back(line);
        }
        return names;
    };
    EXPECT_EQ(listing().size(), 1u);
    {
        plat::atomicfile f("game.cfg");
        ASSERT_NE(f.out(), nullptr);
        f.out()->writeline("new");
        EXPECT_EQ(slurp("game.cfg"), "old");
        EXPECT_TRUE(f.commit());
        EXPECT_FALSE(f.commit());
    }
    EXPECT_EQ(slurp("game.cfg"), "new\r\n");
    EXPECT_EQ(listing().size(), 1u);
    struct stat st;
    ASSERT_EQ(stat("game.cfg", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the permissions of the replaced file
    // A new file in a backslash path.
    mkdir("levels", 0777);
    {
        plat::atomicfile f("levels\\new.lvl");
        ASSERT_NE(f.out(), nullptr);
        f.out()->writebyte(0);
        EXPECT_TRUE(f.commit());
    }
    EXPECT_EQ(plat::filesize("levels\\new.lvl"), 1);
    // A folder that does not exist: nothing to write to, nothing committed.
    plat::atomicfile bad("missing\\x.cfg");
    EXPECT_EQ(bad.out(), nullptr);
    EXPECT_FALSE(bad.commit());
}

// A write to a symbolic link replaces the file at the end of its chain, with
// the temporary file beside that file (the rename cannot cross folders or
// file systems); the links stay links.
TEST_F(FilesTest, AtomicFileWritesThroughLinks) {
    struct row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link, where it points
        std::string target;                                       // the file that takes the contents
        bool exists;
    };
    mkdir("store", 0777);
    mkdir("store/deeper", 0777);
    const std::vector<row> rows = {
        {"besideit", {{"game.cfg", "real.cfg"}}, "real.cfg", true},
        {"anotherfolder", {{"game.cfg", dir + "/store/real.cfg"}}, "store/real.cfg", true},
        // A relative link counts from its own folder, not from the current one.
        {"chain", {{"game.cfg", "store/deeper/next"}, {"store/deeper/next", "../real.cfg"}}, "store/real.cfg", true},
        {"newtarget", {{"game.cfg", "store/new.cfg"}}, "store/new.cfg", false},
    };
    auto leftovers = [] {
        int n = 0;
        for (FILE* p = popen("find . -name '*tmp*' -o -name '*$$$'", "r"); p;) {
            char line[512];
            if (!fgets(line, sizeof line, p)) {
                pclose(p);
                break;
            }
            ++n;
        }
        return n;
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        if (r.exists) {
            put(r.target, "old");
            chmod(r.target.c_str(), 0640);
        }
        for (const auto& [link, to] : r.links) ASSERT_EQ(symlink(to.c_str(), link.c_str()), 0);
        for (int withsuffix = 0; withsuffix < 2; ++withsuffix) {
            {
                auto f = withsuffix ? std::make_unique<plat::atomicfile>("game.cfg", "$$$")
                                    : std::make_unique<plat::atomicfile>("game.cfg");
                ASSERT_NE(f->out(), nullptr);
                f->out()->writestring(withsuffix ? "second" : "first");
                EXPECT_TRUE(f->commit());
            }
            EXPECT_EQ(slurp(r.target), withsuffix ? "second" : "first");
            for (const auto& [link, to] : r.links) {
                char buf[512] = {};
                EXPECT_EQ(readlink(link.c_str(), buf, sizeof buf - 1), static_cast<ssize_t>(to.size())) << link;
                EXPECT_EQ(std::string(buf), to) << link;
            }
            struct stat st;
            ASSERT_EQ(lstat(r.target.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            if (r.exists) {
                EXPECT_EQ(st.st_mode & 0777, 0640u);
            }
            EXPECT_EQ(leftovers(), 0);
        }
        for (const auto& link : r.links) unlink(link.first.c_str());
        unlink(r.target.c_str());
    }
    // Links in a loop lead to no file: nothing is written.
    ASSERT_EQ(symlink("b.cfg", "a.cfg"), 0);
    ASSERT_EQ(symlink("a.cfg", "b.cfg"), 0);
    plat::atomicfile loop("a.cfg");
    EXPECT_EQ(loop.out(), nullptr);
    EXPECT_FALSE(loop.commit());
    EXPECT_EQ(leftovers(), 0);
}

// Renaming over a file needs only the folder's permission; a file its user
// may not write must stay as it is all the same.
TEST_F(FilesTest, AtomicFileLeavesAFileItsUserMayNotWrite) {
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);  // nobody may make files here
    put("game.cfg", "old");
    ASSERT_TRUE(testuser::givetoordinaryuser("game.cfg"));
    ASSERT_EQ(chmod("game.cfg", 0444), 0);
    const int result = testuser::asordinaryuser([] {
        int r = 0;
        for (int withsuffix = 0; withsuffix < 2; ++withsuffix) {
            auto f = withsuffix ? std::make_unique<plat::atomicfile>("game.cfg", "$$$")
                                : std::make_unique<plat::atomicfile>("game.cfg");
            if (f->out()) {
                r |= 1;
                f->out()->writestring("new");
            }
            if (f->commit()) r |= 2;
        }
        return r;
    });
    ASSERT_NE(result, 126) << "could not become user nobody";
    EXPECT_EQ(result, 0) << "1: a temporary file was made, 2: the file was replaced";
    EXPECT_EQ(slurp("game.cfg"), "old");
    struct stat st;
    ASSERT_EQ(stat("game.cfg", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(slurp("game.cfg$$$"), "");
    EXPECT_EQ(access("game.cfg$$$", F_OK), -1);
}

// Root replacing another user's file gives the new file back to that user.
TEST_F(FilesTest, AtomicFileKeepsTheOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    const testuser::ids nobody = testuser::nobody();
    put("game.cfg", "old");
    ASSERT_EQ(chown("game.cfg", nobody.uid, nobody.gid), 0);
    ASSERT_EQ(chmod("game.cfg", 0640), 0);
    {
        plat::atomicfile f("game.cfg");
        ASSERT_NE(f.out(), nullptr);
        f.out()->writestring("new");
        EXPECT_TRUE(f.commit());
    }
    EXPECT_EQ(slurp("game.cfg"), "new");
    struct stat st;
    ASSERT_EQ(stat("game.cfg", &st), 0);
    EXPECT_EQ(st.st_uid, nobody.uid);
    EXPECT_EQ(st.st_gid, nobody.gid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// ---------------------------------------------------------------- program

TEST_F(FilesTest, ProgramPathAndItsFolder) {
    EXPECT_FALSE(plat::programospath().empty());  // from the system
    mkdir("bin", 0777);
    plat::setprogrampath(dir + "/bin/vaxobrisko");
    EXPECT_EQ(plat::programospath(), dir + "/bin/vaxobrisko");
    EXPECT_TRUE(plat::enterprogramdirectory());
    EXPECT_EQ(plat::currentdirectory(), plat::gamepath(dir + "/bin"));
    plat::setprogrampath(dir + "/gone/vaxobrisko");
    EXPECT_FALSE(plat::enterprogramdirectory());
    plat::setapptitle("Vaxo Brisko");
    EXPECT_EQ(plat::apptitle(), "Vaxo Brisko");
}

}  // namespace
