// The headless backend: virtual clock, scripted input through the hot keys,
// the fake window manager, menus, scripted boxes and requesters.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core.h"
#include "platform/draw.h"
#include "platform/gui.h"
#include "platform/headless.h"

namespace hl = plat::headless;

namespace {

// Every test starts from an empty queue, no hot keys and a fresh script.
class Headless : public ::testing::Test {
protected:
    // The script, the queue and the hot keys are process-wide, so they are wiped here. Timers made
    // by earlier tests are not, which is why some tests below flush EV_TIMERTICK before comparing.
    void SetUp() override {
        hl::reset();
        plat::clearevents();
        plat::clearhotkeys();
    }
    // Moves the clock to ms and runs one pump pass.
    static void pumpat(int ms) {
        // A zero or negative delay leaves the clock alone, so a target already passed just pumps
        // at the current time. From 9, pumpat(30) sleeps 21 ms.
        plat::delay(ms - plat::millisecs());
        plat::pumpmessages();
    }
    // Drains the queue in delivery order, copying each event after pollevent makes it current.
    static std::vector<plat::event> taken() {
        std::vector<plat::event> list;
        while (plat::queuedevents() > 0) {
            plat::pollevent();
            list.push_back(plat::currentevent());
        }
        return list;
    }
    static std::vector<int> ids(const std::vector<plat::event>& list) {
        std::vector<int> v;
        for (const auto& e : list) v.push_back(e.id);
        return v;
    }
};

TEST_F(Headless, TheClockMovesOnlyWhenTheProgramSleeps) {
    hl::setclock(500);
    EXPECT_EQ(plat::millisecs(), 500);
    plat::pumpmessages();
    EXPECT_EQ(plat::millisecs(), 500);
    plat::delay(1);
    EXPECT_EQ(plat::millisecs(), 501);
    plat::delay(0);
    plat::delay(-20);
    EXPECT_EQ(hl::clock(), 501);
    // 2147483647 + 2 is 2^31 + 1, which as a signed 32-bit value is -2147483647.
    hl::setclock(2147483647);
    plat::delay(2);
    EXPECT_EQ(plat::millisecs(), -2147483647);  // wraps like a 32-bit clock
}

TEST_F(Headless, ScriptedInputArrivesWhenTheClockReachesIt) {
    hl::setclock(0);
    plat::gadget* win = plat::createwindow("w", 0, 0, 400, 300, nullptr, 0);
    plat::gadget* canvas = plat::createcanvas(0, 0, 100, 100, win, 0);
    plat::clearevents();
    // The arguments are the due time, then the button, x and y. The canvas made above is where
    // keyboard input goes, as got[0].source shows below.
    hl::mousedown(20, 1, 5, 6);
    hl::keydown(10, 65, plat::MOD_SHIFT);
    hl::keychar(10, 'A', plat::MOD_SHIFT);
    hl::mousewheel(20, -2, 7, 8);
    EXPECT_EQ(hl::pendinginput(), 4);
    // At 9 ms nothing is due yet: the earliest scripted entries are at 10.
    pumpat(9);
    EXPECT_EQ(plat::queuedevents(), 0);
    pumpat(30);  // everything due comes in time order, script order within a time
    auto got = taken();
    // The two 10 ms key entries come first, although they were scripted after the 20 ms press.
    ASSERT_EQ(ids(got), (std::vector<int>{plat::EV_KEYDOWN, plat::EV_KEYCHAR, plat::EV_MOUSEDOWN, plat::EV_MOUSEWHEEL}));
    EXPECT_EQ(got[0].data, 65);
    EXPECT_EQ(got[0].mods, plat::MOD_SHIFT);
    EXPECT_EQ(got[0].source, canvas);
    EXPECT_EQ(got[1].data, 'A');
    EXPECT_EQ(got[2].data, 1);
    EXPECT_EQ(got[2].x, 5);
    EXPECT_EQ(got[2].y, 6);
    EXPECT_EQ(got[3].data, -2);
    EXPECT_EQ(hl::pendinginput(), 0);
}

TEST_F(Headless, MouseMovesCoalesceAndHeldKeysGiveOneKeyDown) {
    plat::gadget* win = plat::createwindow("w", 0, 0, 400, 300, nullptr, 0);
    plat::createcanvas(0, 0, 100, 100, win, 0);
    plat::clearevents();
    const int t = plat::millisecs();
    // Two moves due in one pass are delivered as a single move at the later position, x 2.
    hl::mousemove(t + 1, 1, 1);
    hl::mousemove(t + 2, 2, 2);
    hl::keydown(t + 3, 37);
    // The second key-down of a key already down is not delivered again, so one key-down comes
    // before the key-up.
    hl::keydown(t + 4, 37);  // the system's auto-repeat
    hl::keyup(t + 5, 37);
    pumpat(t + 10);
    auto got = taken();
    ASSERT_EQ(ids(got), (std::vector<int>{plat::EV_MOUSEMOVE, plat::EV_KEYDOWN, plat::EV_KEYUP}));
    EXPECT_EQ(got[0].x, 2);
}

TEST_F(Headless, MenuHotKeysTakeTheWholePress) {
    plat::gadget* win = plat::createwindow("w", 0, 0, 400, 300, nullptr, plat::WS_MENU);
    plat::createcanvas(0, 0, 100, 100, win, 0);
    // createmenu takes text, tag, parent, hot key and the hot key's modifiers. Tag 3 belongs to
    // key 119 with no modifiers, tag 9 to key 68 with Ctrl.
    plat::gadget* top = plat::createmenu("&Spiel", 50, win, 0, 0);
    plat::gadget* item = plat::createmenu("Level &Laden", 3, top, 119, 0);
    plat::createmenu("&Editor an", 9, top, 68, plat::MOD_CTRL);
    plat::enablemenu(item, false);  // hot keys fire for disabled entries too
    plat::clearevents();
    const int t = plat::millisecs();
    // A matching press becomes one EV_MENUACTION with no source. Neither its key-down, its
    // character nor its key-up reaches the queue.
    hl::presskey(t + 1, 119);
    // The fourth argument is the character the press would type; it is swallowed with the press.
    hl::presskey(t + 3, 68, plat::MOD_CTRL, 4);
    // Ctrl plus Shift does not match an entry bound to Ctrl alone, so this press arrives as an
    // ordinary key-down, character and key-up.
    hl::presskey(t + 5, 68, plat::MOD_CTRL | plat::MOD_SHIFT, 'D');  // not exactly Ctrl
    hl::presskey(t + 7, 'A', 0, 'a');
    pumpat(t + 10);
    auto got = taken();
    ASSERT_EQ(ids(got), (std::vector<int>{plat::EV_MENUACTION, plat::EV_MENUACTION, plat::EV_KEYDOWN, plat::EV_KEYCHAR,
                                          plat::EV_KEYUP, plat::EV_KEYDOWN, plat::EV_KEYCHAR, plat::EV_KEYUP}));
    EXPECT_EQ(got[0].data, 3);
    EXPECT_EQ(got[0].source, nullptr);
    EXPECT_EQ(got[1].data, 9);
    EXPECT_EQ(got[2].data, 68);
    EXPECT_EQ(got[6].data, 'a');  // the character after a swallowed press is not eaten
}

TEST_F(Headless, PumpRunsInputThenTimersThenTheHook) {
    hl::setclock(0);
    plat::timer* t = plat::createtimer(60.0);
    std::vector<std::string> order;
    // The scripted callback runs with the 16 ms input and sees no tick yet. The hook runs after
    // the timers and sees the 60 Hz timer's first tick.
    hl::at(16, [&] { order.push_back("at " + std::to_string(plat::timerticks(t))); });
    hl::onpump([&] { order.push_back("pump " + std::to_string(plat::timerticks(t))); });
    pumpat(16);
    EXPECT_EQ(order, (std::vector<std::string>{"at 0", "pump 1"}));
}

TEST_F(Headless, FramesWindowsLikeAWindowManager) {
    // Outer shape given: the client is what the frame leaves.
    plat::gadget* win = plat::createwindow("Vaxo", 10, 20, 800, 600, nullptr, 1 | 2 | 4 | 64);
    EXPECT_EQ(hl::mainwindow(), win);
    EXPECT_FALSE(hl::windowshown(win));
    // With these flags the frame takes 8 pixels of width and 24 + 20 + 4 = 48 of height.
    EXPECT_EQ(plat::clientwidth(win), 800 - 8);
    EXPECT_EQ(plat::clientheight(win), 600 - 24 - 20 - 4);
    EXPECT_EQ(hl::windowtitle(win), "Vaxo");
    // Client shape given: the frame goes around it.
    hl::setframe(2, 10, 3, 5);
    plat::gadget* other = plat::createwindow("Tool", 100, 100, 200, 100, nullptr, plat::WS_CLIENTCOORDS);
    int x, y, w, h;
    hl::windowshape(other, x, y, w, h);
    EXPECT_EQ(x, 98);
    EXPECT_EQ(y, 90);
    EXPECT_EQ(w, 205);
    EXPECT_EQ(h, 115);
    EXPECT_EQ(plat::clientwidth(other), 200);
    EXPECT_EQ(plat::clientheight(other), 100);
    // Unlike the first window, this one is shown on creation, and the main window stays the first
    // one created.
    EXPECT_TRUE(hl::windowshown(other));
    EXPECT_EQ(hl::mainwindow(), win);
    plat::settitle(win, "Neu");
    EXPECT_EQ(hl::windowtitle(win), "Neu");
}

TEST_F(Headless, SetShapeReportsMovesAndSizesAndLaysOutTheCanvas) {
    // A window of 808 x 648 with a menu leaves a client of 800 x 600, which the canvas fills.
    // Layout 1 on all four edges ties each canvas edge to the matching client edge.
    plat::gadget* win = plat::createwindow("w", 0, 0, 808, 648, nullptr, plat::WS_MENU | plat::WS_HIDDEN);
    plat::gadget* canvas = plat::createcanvas(0, 0, 800, 600, win, 0);
    plat::setlayout(canvas, 1, 1, 1, 1);
    EXPECT_EQ(hl::maincanvas(), canvas);
    plat::showgadget(win);  // a hidden window reports nothing
    plat::clearevents();
    plat::setshape(win, 0, 0, 808, 648);  // unchanged: nothing to report
    EXPECT_EQ(plat::queuedevents(), 0);
    // The move and the resize are reported separately: the move carries the new position, the size
    // event carries the new outer size.
    plat::setshape(win, 50, 60, 808, 648);
    plat::setshape(win, 50, 60, 1008, 748);
    plat::flushevents(plat::EV_GADGETPAINT);  // the grown canvas asks for one
    auto got = taken();
    ASSERT_EQ(ids(got), (std::vector<int>{plat::EV_WINDOWMOVE, plat::EV_WINDOWSIZE}));
    EXPECT_EQ(got[0].source, win);
    EXPECT_EQ(got[0].x, 50);
    EXPECT_EQ(got[0].y, 60);
    EXPECT_EQ(got[1].x, 1008);
    EXPECT_EQ(got[1].y, 748);
    // The window grew by 200 x 100, and so does the canvas: 800 + 200 and 600 + 100.
    EXPECT_EQ(plat::clientwidth(canvas), 1000);
    EXPECT_EQ(plat::clientheight(canvas), 700);
    plat::setgraphics(canvas);
    EXPECT_EQ(plat::graphicswidth(), 1000);
    EXPECT_EQ(plat::graphicsheight(), 700);
    // The user drags the frame: the client becomes 640 x 480.
    hl::resizewindow(plat::millisecs(), 640, 480);
    plat::pumpmessages();
    plat::flushevents(plat::EV_GADGETPAINT);
    got = taken();
    ASSERT_EQ(ids(got), (std::vector<int>{plat::EV_WINDOWSIZE}));
    EXPECT_EQ(got[0].x, 648);
    EXPECT_EQ(got[0].y, 528);
    EXPECT_EQ(plat::clientwidth(canvas), 640);
    EXPECT_EQ(plat::clientheight(canvas), 480);
    EXPECT_EQ(plat::graphicswidth(), 640);  // the target follows its canvas
}

TEST_F(Headless, EdgeLayoutModes) {
    // Without a menu the frame is 8 wide and 28 tall.
    plat::gadget* win = plat::createwindow("w", 0, 0, 208, 228, nullptr, 0);  // client 200 x 200
    struct {
        int left, right;
        int x, w;  // after the client grows from 200 to 400 wide
    } cases[] = {{1, 1, 20, 260}, {1, 0, 20, 60}, {0, 1, 220, 60}, {2, 2, 40, 120}, {0, 0, 70, 60}};
    for (const auto& c : cases) {
        plat::gadget* g = plat::createcanvas(20, 0, 60, 200, win, 0);
        plat::setlayout(g, c.left, c.right, 1, 1);
        hl::resizewindow(plat::millisecs(), 400, 200);
        plat::pumpmessages();
        int x, y, w, h;
        hl::windowshape(g, x, y, w, h);  // a canvas's place in the client area
        EXPECT_EQ(x, c.x) << c.left << c.right;
        EXPECT_EQ(w, c.w) << c.left << c.right;
        EXPECT_EQ(h, 200);
        // Shrinking back restores the 200-wide client, so every case starts from the same shape,
        // while the canvases of earlier cases stay in the window.
        hl::resizewindow(plat::millisecs(), 200, 200);
        plat::pumpmessages();
    }
}

// A hidden window takes its shapes silently, as under GTK; its first showing
// reports the shape it then has, however often it changed before.
TEST_F(Headless, ShowingReportsTheShapeAndPaintsAndActivatingReportsOnce) {
    plat::gadget* win = plat::createwindow("w", 0, 0, 400, 300, nullptr, plat::WS_HIDDEN);
    plat::gadget* canvas = plat::createcanvas(0, 0, 100, 100, win, 0);
    plat::setshape(win, 10, 20, 500, 400);
    plat::setshape(win, 30, 40, 400, 300);
    EXPECT_EQ(plat::queuedevents(), 0);  // hidden: nothing to paint or report
    plat::showgadget(win);
    // Activating the canvas twice and then the window yields one EV_WINDOWACTIVATE, and it names
    // the window, not the canvas.
    plat::activategadget(canvas);
    plat::activategadget(canvas);
    plat::activategadget(win);
    auto got = taken();
    ASSERT_EQ(ids(got), (std::vector<int>{plat::EV_WINDOWMOVE, plat::EV_WINDOWSIZE, plat::EV_GADGETPAINT,
                                          plat::EV_WINDOWACTIVATE}));
    EXPECT_EQ(got[0].source, win);
    // Only the last shape set while hidden, (30, 40) at 400 x 300, is reported.
    EXPECT_EQ((std::vector<int>{got[0].x, got[0].y, got[1].x, got[1].y}), (std::vector<int>{30, 40, 400, 300}));
    EXPECT_EQ(got[1].source, win);
    EXPECT_EQ(got[2].source, canvas);
    EXPECT_EQ(got[3].source, win);
    EXPECT_TRUE(hl::windowshown(win));
    // closewindow takes only a time; the close it scripts is reported from win here.
    hl::closewindow(plat::millisecs());
    plat::pumpmessages();
    got = taken();
    ASSERT_EQ(ids(got), (std::vector<int>{plat::EV_WINDOWCLOSE}));
    EXPECT_EQ(got[0].source, win);
}

TEST_F(Headless, MenusAreRecordsAndChoosingOneEmitsItsTag) {
    plat::gadget* win = plat::createwindow("w", 0, 0, 400, 300, nullptr, plat::WS_MENU);
    plat::gadget* top = plat::createmenu("&Spiel", 50, win, 0, 0);
    plat::gadget* a = plat::createmenu("&Pause", 17, top, 80, plat::MOD_CTRL);
    // An empty text with tag 0 makes a separator.
    plat::gadget* sep = plat::createmenu("", 0, top, 0, 0);
    plat::checkmenu(a, true);
    plat::setmenutext(a, "&Halt");
    EXPECT_TRUE(plat::menuchecked(a));
    EXPECT_TRUE(plat::menuenabled(a));
    EXPECT_EQ(plat::menutext(a), "&Halt");
    EXPECT_FALSE(plat::menuchecked(sep));
    plat::updatewindowmenu(win);
    EXPECT_EQ(hl::menurebuilds(), 1);
    // The list has the top entry at depth 0 followed by its children at depth 1, each with its
    // current text, tag, hot key, mods and check mark.
    auto list = hl::menus();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].depth, 0);
    EXPECT_EQ(list[1].depth, 1);
    EXPECT_EQ(list[1].text, "&Halt");
    EXPECT_EQ(list[1].tag, 17);
    EXPECT_EQ(list[1].hotkey, 80);
    EXPECT_EQ(list[1].mods, plat::MOD_CTRL);
    EXPECT_TRUE(list[1].checked);
    plat::clearevents();
    const int t = plat::millisecs();
    hl::chooseMenu(t, 17);
    hl::chooseMenu(t, 0);  // a separator chooses nothing
    pumpat(t);
    auto got = taken();
    ASSERT_EQ(ids(got), (std::vector<int>{plat::EV_MENUACTION}));
    EXPECT_EQ(got[0].data, 17);
    EXPECT_TRUE(plat::menuchecked(a));  // the entry does not toggle itself
    // Hot keys still fire for a disabled entry, but choosing it from the menu does not.
    plat::enablemenu(a, false);
    hl::chooseMenu(t, 17);  // the mouse cannot choose a disabled entry
    pumpat(t);
    EXPECT_EQ(plat::queuedevents(), 0);
}

TEST_F(Headless, BoxesAndRequestersAreAnsweredInOrderAndRecorded) {
    // Answers are taken in the order queued, one per box or requester, and notify consumes one
    // too: five answers meet five calls.
    hl::answerbox(0);
    hl::answerbox(1);
    hl::answerbox(-1);
    hl::answerrequest("levels\\Mine.lvl");
    hl::answerrequest("");
    EXPECT_EQ(hl::pendinganswers(), 5);
    plat::notify("data\\moon.png is missing.", plat::BOX_WARNING);
    EXPECT_EQ(plat::confirm("Sicher?", plat::BOX_INFO), 1);
    EXPECT_EQ(plat::proceed("Leeren?", plat::BOX_INFO), -1);
    EXPECT_EQ(plat::requestfile("Level laden", "Level:lvl;Alle:*", false, "levels\\"), "levels\\Mine.lvl");
    EXPECT_EQ(plat::requestfile("Speichern", "Level:lvl", true, "levels\\a.lvl"), "");
    EXPECT_EQ(hl::pendinganswers(), 0);
    // Every box and requester is recorded with its kind and the arguments it was given.
    const auto& b = hl::boxes();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0].kind, "notify");
    EXPECT_EQ(b[0].text, "data\\moon.png is missing.");
    EXPECT_EQ(b[0].icon, plat::BOX_WARNING);
    EXPECT_EQ(b[1].kind, "confirm");
    EXPECT_EQ(b[2].kind, "proceed");
    EXPECT_EQ(b[3].kind, "open");
    EXPECT_EQ(b[3].text, "Level laden");
    EXPECT_EQ(b[3].filter, "Level:lvl;Alle:*");
    EXPECT_EQ(b[3].initial, "levels\\");
    EXPECT_EQ(b[4].kind, "save");
}

// The real requester hands over the system's path; the headless one does the
// same for an answer given as one, through the same check.
TEST_F(Headless, ARequesterRefusesANameWithABackslash) {
    // A system path has its slashes turned into backslashes, as the first call shows.
    hl::answersystempath("/tmp/sub/x.keb");
    hl::answersystempath("/tmp/s\xC3\xBC" "b\\x.keb");
    hl::answerbox(1);  // the warning
    hl::answersystempath("");
    bool refused = true;
    // refused ends up false both for an accepted name and for a cancel, and true only when a name
    // was refused after its warning.
    EXPECT_EQ(plat::requestfile("Laden", "*", false, "", &refused), "\\tmp\\sub\\x.keb");
    EXPECT_FALSE(refused);
    EXPECT_EQ(plat::requestfile("Laden", "*", false, "", &refused), "");
    EXPECT_TRUE(refused);
    EXPECT_EQ(plat::requestfile("Laden", "*", false, "", &refused), "");  // a cancel
    EXPECT_FALSE(refused);
    const auto& b = hl::boxes();
    // The warning is recorded between the second and the third requester, four records in all.
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[2].kind, "notify");
    EXPECT_EQ(b[2].icon, plat::BOX_WARNING);
    // The name as typed: the system's UTF-8 in the game's characters.
    EXPECT_EQ(b[2].text,
              "Can not use the name /tmp/s\xFC" "b\\x.keb: a backslash in a file or folder name is not supported");
}

TEST_F(Headless, UnexpectedBoxesGoToTheHandler) {
    std::vector<std::string> seen;
    hl::setunexpectedhandler([&](const std::string& what) { seen.push_back(what); });
    // With a handler set, an unanswered confirm returns 0 and an unanswered proceed returns -1,
    // and the handler is told about each.
    EXPECT_EQ(plat::confirm("Sicher?", 0), 0);
    EXPECT_EQ(plat::proceed("Leeren?", 0), -1);  // as if cancelled
    hl::answerrequest("x.lvl");
    EXPECT_EQ(plat::confirm("Sicher?", 0), 0);  // the next answer is for a requester
    EXPECT_EQ(hl::pendinganswers(), 1);
    EXPECT_EQ(plat::requestfile("Laden", "*", false, ""), "x.lvl");
    // There are three unexpected boxes, both confirms and the proceed, and the first message
    // includes the box's text.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[0].find("Sicher?"), std::string::npos);
}

TEST_F(Headless, AnUnexpectedBoxFailsByDefault) {
    // Without a handler, an unanswered box ends the process with a message naming its kind and its
    // text.
    EXPECT_DEATH(plat::notify("surprise", 0), "unexpected notify box \"surprise\"");
}

TEST_F(Headless, TimersCountWhileABoxIsOpen) {
    hl::setclock(0);
    plat::timer* t = plat::createtimer(60.0);
    plat::delay(40);
    hl::answerbox(1);
    plat::confirm("?", 0);
    // 40 ms at 60 Hz gives 2 whole ticks, which the timer reports after the box.
    EXPECT_EQ(plat::timerticks(t), 2);
}

// An open box has the keyboard and the mouse: what was held goes up for the
// program as it opens, and the input scripted while it is open goes to it.
TEST_F(Headless, ABoxTakesTheInputWhileItIsOpen) {
    plat::gadget* win = plat::createwindow("w", 0, 0, 400, 300, nullptr, plat::WS_MENU);
    plat::gadget* canvas = plat::createcanvas(0, 0, 100, 100, win, 0);
    plat::gadget* top = plat::createmenu("&Spiel", 50, win, 0, 0);
    plat::createmenu("Level &Speichern", 5, top, 116, 0);
    plat::clearevents();
    const int t = plat::millisecs();
    hl::keydown(t + 1, 37);
    hl::mousedown(t + 1, 1, 5, 6);
    hl::mousemove(t + 2, 7, 8);
    // A full press is over before the box opens, so key 65 gets no key-up.
    hl::presskey(t + 3, 65);
    hl::keydown(t + 4, 116);  // a hot key: its press is the menu's
    pumpat(t + 5);
    taken();

    // The second argument keeps the box open for 50 ms: from t + 5 the clock ends at t + 55.
    hl::answerbox(1, 50);
    // Everything scripted between t + 10 and t + 20 falls while the box is open and is consumed by
    // it.
    hl::keyup(t + 10, 37);
    hl::mouseup(t + 10, 1, 7, 8);
    hl::keyup(t + 10, 116);
    hl::mousemove(t + 20, 9, 9);
    hl::keydown(t + 20, 66);
    EXPECT_EQ(plat::confirm("?", 0), 1);
    EXPECT_EQ(plat::millisecs(), t + 55);
    EXPECT_EQ(hl::pendinginput(), 0);
    plat::flushevents(plat::EV_TIMERTICK);  // of timers that earlier tests left running
    auto got = taken();
    // Only the key and the button held when the box opened come up. Hot key 116, whose press was
    // the menu's, gets no key-up.
    ASSERT_EQ(ids(got), (std::vector<int>{plat::EV_KEYUP, plat::EV_MOUSEUP}));
    EXPECT_EQ(got[0].data, 37);
    EXPECT_EQ(got[0].source, canvas);
    EXPECT_EQ(got[1].data, 1);
    EXPECT_EQ(got[1].x, 7);
    EXPECT_EQ(got[1].y, 8);

    // A key still down as the box closes is pressed anew.
    hl::keydown(t + 60, 37);
    pumpat(t + 60);
    plat::flushevents(plat::EV_TIMERTICK);
    got = taken();
    ASSERT_EQ(ids(got), (std::vector<int>{plat::EV_KEYDOWN}));
}

TEST_F(Headless, DesktopAndEnd) {
    int w = 0, h = 0;
    plat::desktopsize(w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 1024);
    hl::setdesktop(1024, 768);
    plat::desktopsize(w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(plat::initbackend(0, nullptr), "");
    EXPECT_EXIT(plat::endprogram(3), ::testing::ExitedWithCode(3), "");
    // With an end handler set, the handler runs with the code and the process then exits with that
    // same code. The flushed text is what the death test matches.
    EXPECT_EXIT(
        {
            hl::setendhandler([](int code) {
                std::fprintf(stderr, "ending with %d\n", code);
                std::fflush(stderr);
            });
            plat::endprogram(5);
        },
        ::testing::ExitedWithCode(5), "ending with 5");
}

// Counts runs of the flip hook across the whole test program.
int hookruns = 0;
void countrun(void*) { ++hookruns; }

TEST_F(Headless, PresentRunsTheFrameHooksAndPresents) {
    plat::gadget* win = plat::createwindow("w", 0, 0, 400, 300, nullptr, 0);
    plat::gadget* canvas = plat::createcanvas(0, 0, 100, 100, win, 0);
    plat::setgraphics(canvas);
    plat::addfliphook(countrun, nullptr, 0);
    // presentcount is cumulative, so it is compared with its value before the two flips.
    const int before = plat::presentcount();
    plat::flip();
    plat::flip();
    EXPECT_EQ(plat::presentcount(), before + 2);
    EXPECT_EQ(hookruns, 2);
}

}  // namespace
